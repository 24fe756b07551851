/*
 * Gathers the GTK implementation of every Platform interface into one object. Each accessor
 * returns a member by reference, so those objects live exactly as long as the GtkPlatform. Members
 * are built in declaration order, which the constructor relies on.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/file_defaults_store.h"
#include "platform/gtk/action_router.h"
#include "platform/gtk/desktop_application.h"
#include "platform/gtk/desktop_web_view.h"
#include "platform/gtk/dialog_alerts.h"
#include "platform/gtk/file_chooser_save_panels.h"
#include "platform/gtk/indicator_status_item.h"
#include "platform/gtk/installed_resources.h"
#include "platform/gtk/main_loop_timer.h"
#include "platform/gtk/monitor_screens.h"
#include "platform/gtk/popup_menus.h"
#include "platform/gtk/window_list.h"
#include "platform/platform.h"
#include "platform/posix_files.h"

// Has no state; each call makes a new shared view.
class DesktopViews final : public Views {
public:
    std::shared_ptr<HostView> makeHostView() override;
    std::shared_ptr<SurfaceView> makeDragSurface(const Rect& frame) override;
};

// Every platform interface on GTK; GTK must be initialised before it is made.
class GtkPlatform final : public Platform {
public:
    GtkPlatform(std::vector<std::string> arguments, std::filesystem::path resourceDirectory,
                std::filesystem::path defaultsFile);

    Application& application() override { return application_; }
    DefaultsStore& standardUserDefaults() override { return defaults_; }
    Windows& windows() override { return windows_; }
    Views& views() override { return views_; }
    WebViews& webViews() override { return webViews_; }
    Timers& timers() override { return timers_; }
    Menus& menus() override { return menus_; }
    StatusBar& statusBar() override { return statusBar_; }
    Alerts& alerts() override { return alerts_; }
    SavePanels& savePanels() override { return savePanels_; }
    Screens& screens() override { return screens_; }
    Resources& resources() override { return resources_; }
    Files& files() override { return files_; }

private:
    // router_ and windowList_ are declared before every member built from them. Members initialise
    // in declaration order, not initialiser-list order, so moving these two lower would hand null
    // pointers to application_, windows_, menus_ and statusBar_.
    std::shared_ptr<ActionRouter> router_;
    std::shared_ptr<WindowList> windowList_;
    DesktopApplication application_;
    FileDefaultsStore defaults_;
    DesktopWindows windows_;
    DesktopViews views_;
    DesktopWebViews webViews_;
    MainLoopTimers timers_;
    PopupMenus menus_;
    IndicatorStatusBar statusBar_;
    DialogAlerts alerts_;
    FileChooserSavePanels savePanels_;
    MonitorScreens screens_;
    // resources_ must stay below statusBar_. The constructor moves resourceDirectory into
    // resources_, while statusBar_ derives its icon path from that same parameter, so statusBar_
    // has to read it before the move.
    InstalledResources resources_;
    PosixFiles files_;
};
