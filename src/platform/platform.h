/*
 * Declares the abstract entry point through which the application reaches every desktop service.
 */
#pragma once

#include "platform/alerts.h"
#include "platform/application.h"
#include "platform/defaults_store.h"
#include "platform/files.h"
#include "platform/menus.h"
#include "platform/resources.h"
#include "platform/save_panel.h"
#include "platform/screens.h"
#include "platform/status_item.h"
#include "platform/timers.h"
#include "platform/views.h"
#include "platform/web_view.h"
#include "platform/windows.h"

// Everything the application needs from the desktop, one interface per concern.
class Platform {
public:
    // A virtual destructor lets the owner delete a concrete platform through this interface.
    virtual ~Platform() = default;
    // Each accessor returns a reference, so a service is never absent, and callers use it without
    // owning it.
    virtual Application& application() = 0;
    virtual DefaultsStore& standardUserDefaults() = 0;
    virtual Windows& windows() = 0;
    virtual Views& views() = 0;
    virtual WebViews& webViews() = 0;
    virtual Timers& timers() = 0;
    virtual Menus& menus() = 0;
    virtual StatusBar& statusBar() = 0;
    virtual Alerts& alerts() = 0;
    virtual SavePanels& savePanels() = 0;
    virtual Screens& screens() = 0;
    virtual Resources& resources() = 0;
    virtual Files& files() = 0;
};
