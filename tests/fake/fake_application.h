/*
 * Plays the application object. Each call appends a fixed entry to the shared log and keeps what
 * it was given (menu, activation policy, termination) in public fields a test can inspect, while
 * sendAction forwards to the delegate set earlier.
 */
#pragma once

#include <optional>

#include "fake/call_log.h"
#include "platform/application.h"
#include "platform/menu.h"

class FakeApplication final : public Application {
public:
    /* The log is held by reference, so it must outlive this object. */
    explicit FakeApplication(CallLog& log) : log_(log) {}

    void setDelegate(ApplicationDelegate* delegate) override
    {
        log_.add("app.setDelegate");
        delegate_ = delegate;
    }
    int run() override
    {
        log_.add("app.run");
        /* Returns 0 at once and runs no event loop, so tests deliver events themselves. */
        return 0;
    }
    void setMainMenu(const Menu& menu) override
    {
        log_.add("app.setMainMenu");
        mainMenu = menu;
    }
    void setActivationPolicy(ActivationPolicy policy) override
    {
        log_.add(policy == ActivationPolicy::Regular ? "app.setActivationPolicy regular"
                                                     : "app.setActivationPolicy accessory");
        activationPolicy = policy;
    }
    void activateIgnoringOtherApps() override { log_.add("app.activate"); }
    void terminate() override
    {
        log_.add("app.terminate");
        terminated = true;
    }
    bool sendAction(std::string_view action) override
    {
        log_.add("app.sendAction " + std::string(action));
        /* False when no delegate has been set; otherwise whatever the delegate answers. */
        return delegate_ && delegate_->perform(action);
    }

    ApplicationDelegate* delegate() const { return delegate_; }

    /* Empty until setMainMenu is called, so a test can tell a menu that was never set from one
       that was set. */
    std::optional<Menu> mainMenu;
    std::optional<ActivationPolicy> activationPolicy;
    bool terminated = false;

private:
    CallLog& log_;
    ApplicationDelegate* delegate_ = nullptr;
};
