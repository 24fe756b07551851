#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "platform/application.h"
#include "platform/gtk/action_router.h"
#include "platform/gtk/glib_handles.h"
#include "platform/gtk/monitor_screens.h"
#include "platform/gtk/window_list.h"

// The application object on GtkApplication, one instance per user session: a later launch hands
// its arguments to the running instance and ends. The arguments reach the delegate as given,
// byte for byte, since they travel as the command line rather than as files; a later launch
// without any is the request to reopen.
class DesktopApplication final : public Application {
public:
    static constexpr char kApplicationId[] = "io.github.amberlantern";

    DesktopApplication(std::vector<std::string> arguments, std::shared_ptr<ActionRouter> router,
                       std::shared_ptr<WindowList> windows);
    DesktopApplication(const DesktopApplication&) = delete;
    DesktopApplication& operator=(const DesktopApplication&) = delete;

    void setDelegate(ApplicationDelegate* delegate) override { router_->setDelegate(delegate); }
    int run() override;
    void setMainMenu(const Menu& menu) override { windows_->showMainMenu(menu); }
    // X11 has no application-wide presence to switch: the pendant's own hints keep it out of
    // the taskbar, and the editor is hidden while it shows.
    void setActivationPolicy(ActivationPolicy policy) override { policy_ = policy; }
    void activateIgnoringOtherApps() override;
    void terminate() override;
    bool sendAction(std::string_view action) override { return router_->sendToDelegate(action); }

    ActivationPolicy activationPolicy() const { return policy_; }

private:
    static int onCommandLine(GApplication*, GApplicationCommandLine* commandLine, gpointer self);
    static void onActivate(GApplication*, gpointer self);
    void receive(const std::vector<std::string>& urls);
    void finishLaunching(const std::vector<std::string>& urls);

    std::vector<std::string> arguments_;
    std::shared_ptr<ActionRouter> router_;
    std::shared_ptr<WindowList> windows_;
    GObjectRef<GtkApplication> application_;
    SignalConnection commandLine_, activate_;
    std::unique_ptr<ScreenWatcher> screenWatcher_;
    ActivationPolicy policy_ = ActivationPolicy::Regular;
    bool launched_ = false, running_ = false, quitRequested_ = false;
};
