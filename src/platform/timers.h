#pragma once

#include <functional>
#include <memory>

// A repeating timer on the main loop. It fires first one interval after it is scheduled.
class Timer {
public:
    virtual ~Timer() = default;
    // How late the platform may fire it, in seconds.
    virtual void setTolerance(double seconds) = 0;
    // Adds it to the main loop in every mode, menus and modal loops included.
    virtual void schedule() = 0;
    // It never fires again.
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
};

class Timers {
public:
    virtual ~Timers() = default;
    // An unscheduled repeating timer.
    virtual std::shared_ptr<Timer> repeatingTimer(double intervalSeconds, std::function<void()> tick) = 0;
};
