#pragma once

#include <functional>
#include <memory>

#include "platform/gtk/glib_handles.h"
#include "platform/timers.h"

// A repeating timer as a GLib timeout on the main context. Modal dialogs run nested loops on
// that same context, so it keeps firing while they are open.
class MainLoopTimer final : public Timer {
public:
    MainLoopTimer(double intervalSeconds, std::function<void()> tick);

    // GLib fires a timeout when it comes due, never earlier; a tolerance has nothing to map to.
    void setTolerance(double seconds) override { tolerance_ = seconds; }
    void schedule() override;
    void invalidate() override;
    bool isValid() const override { return valid_; }
    double tolerance() const { return tolerance_; }

private:
    static gboolean onTick(gpointer self);

    double interval_;
    double tolerance_ = 0;
    std::function<void()> tick_;
    bool valid_ = true;
    MainLoopSource source_;
};

class MainLoopTimers final : public Timers {
public:
    std::shared_ptr<Timer> repeatingTimer(double intervalSeconds, std::function<void()> tick) override;
};
