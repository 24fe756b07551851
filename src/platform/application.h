#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Menu;

// Whether the application shows as an ordinary application (taskbar, focus) or runs as an
// accessory with no presence of its own besides its windows.
enum class ActivationPolicy { Regular = 0, Accessory = 1 };

// What the application object tells its delegate. Everything arrives on the main thread.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching() = 0;
    // URLs handed to the application, byte for byte as given, in order.
    virtual void openURLs(const std::vector<std::string>& urls) = 0;
    // The user started the application again while it runs. The answer is whether the platform
    // should do its own reopen handling afterwards.
    virtual bool applicationShouldHandleReopen(bool hasVisibleWindows) = 0;
    virtual void applicationDidChangeScreenParameters() = 0;
    // A command sent without an explicit target (a menu item, the pendant's double click).
    // Answers whether the delegate knows the action.
    virtual bool perform(std::string_view action) = 0;
};

// The application object: its delegate, event loop, main menu and presence on the desktop.
class Application {
public:
    virtual ~Application() = default;
    virtual void setDelegate(ApplicationDelegate* delegate) = 0;
    // Runs the event loop until terminate(); returns the process exit status.
    virtual int run() = 0;
    virtual void setMainMenu(const Menu& menu) = 0;
    virtual void setActivationPolicy(ActivationPolicy policy) = 0;
    // Brings the application to the front even while another application is active.
    virtual void activateIgnoringOtherApps() = 0;
    virtual void terminate() = 0;
    // Sends an action with no explicit target: it reaches the delegate's perform().
    virtual bool sendAction(std::string_view action) = 0;
};
