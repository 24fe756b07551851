/*
 * Bundles one fake per platform service around a single CallLog, so one log shows the order of
 * calls across all services. Each accessor returns its member fake, and the helpers below find
 * objects the application created and deliver application events to its delegate.
 */
#pragma once

#include "fake/call_log.h"
#include "fake/fake_application.h"
#include "fake/fake_defaults_store.h"
#include "fake/fake_desktop.h"
#include "fake/fake_dialogs.h"
#include "fake/fake_files.h"
#include "fake/fake_timers.h"
#include "fake/fake_views.h"
#include "fake/fake_web_view.h"
#include "fake/fake_windows.h"
#include "platform/platform.h"

// A recording stand-in for the whole desktop. Every call lands in `log`, in order; tests deliver
// the desktop's events through the fake objects (web view, windows, timers, the application).
class FakePlatform final : public Platform {
public:
    // Returns the same objects on every call, so whatever a test sets on a fake is what the
    // application sees.
    Application& application() override { return app; }
    DefaultsStore& standardUserDefaults() override { return defaults; }
    Windows& windows() override { return windowFactory; }
    Views& views() override { return viewFactory; }
    WebViews& webViews() override { return webViewFactory; }
    Timers& timers() override { return timerFactory; }
    Menus& menus() override { return menuPresenter; }
    StatusBar& statusBar() override { return bar; }
    Alerts& alerts() override { return alertPresenter; }
    SavePanels& savePanels() override { return savePanelPresenter; }
    Screens& screens() override { return displays; }
    Resources& resources() override { return bundle; }
    Files& files() override { return fileSystem; }

    // The objects the application made, by the names the log uses.
    FakeWindow& editor() const { return window("editor"); }
    FakeWindow& pendant() const { return window("pendant"); }
    // Takes the first web view made; at(0) throws when none has been made yet.
    FakeWebView& web() const { return *webViewFactory.made.at(0); }
    FakeHostView& host(std::string_view name) const;
    FakeSurfaceView& dragSurface() const { return *viewFactory.surfaces.at(0); }
    // back() on an empty list is undefined, so call this only after a timer exists.
    FakeTimer& lastTimer() const { return *timerFactory.made.back(); }

    // Application events.
    void openURLs(const std::vector<std::string>& urls) { app.delegate()->openURLs(urls); }
    // These event helpers use the delegate without a null check, so the application must have
    // called setDelegate first.
    bool reopen(bool hasVisibleWindows) { return app.delegate()->applicationShouldHandleReopen(hasVisibleWindows); }
    void changeScreens(std::vector<Screen> screens)
    {
        // Replaces the screen list before telling the delegate, so the delegate reads the new
        // screens.
        displays.list = std::move(screens);
        app.delegate()->applicationDidChangeScreenParameters();
    }

    // Declared first so it is built before the fakes that keep a reference to it and destroyed
    // after them.
    CallLog log;
    FakeApplication app{log};
    FakeDefaultsStore defaults{log};
    FakeWindows windowFactory{log};
    FakeViews viewFactory{log};
    FakeWebViews webViewFactory{log};
    FakeTimers timerFactory{log};
    FakeMenus menuPresenter{log};
    FakeStatusBar bar{log};
    FakeAlerts alertPresenter{log};
    FakeSavePanels savePanelPresenter{log};
    FakeScreens displays;
    FakeResources bundle{log};
    FakeFiles fileSystem{log};

private:
    FakeWindow& window(std::string_view name) const;
};
