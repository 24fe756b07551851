/*
 * Fakes repeating timers. The factory names each timer timerN in creation order and logs it, and
 * each timer logs its tolerance, scheduling and invalidation under that name. A timer's action
 * runs only when a test calls fire while the timer is both scheduled and still valid.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "fake/call_log.h"
#include "platform/timers.h"

class FakeTimer final : public Timer {
public:
    // The interval is only stored; nothing fires on its own.
    FakeTimer(CallLog& log, std::string timerName, double intervalSeconds, std::function<void()> action)
        : name(std::move(timerName)), interval(intervalSeconds), log_(log), tick_(std::move(action))
    {
    }

    void setTolerance(double seconds) override
    {
        log_.add(name + ".setTolerance " + formatNumber(seconds));
        tolerance = seconds;
    }
    void schedule() override
    {
        log_.add(name + ".schedule");
        scheduled = true;
    }
    void invalidate() override
    {
        log_.add(name + ".invalidate");
        // Nothing sets valid back to true, so after invalidate a later schedule still logs but
        // fire does nothing.
        valid = false;
    }
    bool isValid() const override { return valid; }

    // Event: the run loop fires the timer; only a scheduled, valid timer runs its action.
    void fire()
    {
        if (scheduled && valid) tick_();
    }

    std::string name;
    double interval;
    double tolerance = 0;
    bool scheduled = false;
    bool valid = true;

private:
    CallLog& log_;
    std::function<void()> tick_;
};

class FakeTimers final : public Timers {
public:
    explicit FakeTimers(CallLog& log) : log_(log) {}
    std::shared_ptr<Timer> repeatingTimer(double intervalSeconds, std::function<void()> tick) override
    {
        // Names count from one: the third timer made is "timer3".
        const std::string name = "timer" + std::to_string(made.size() + 1);
        log_.add("timers.repeatingTimer " + name + " " + formatNumber(intervalSeconds));
        made.push_back(std::make_shared<FakeTimer>(log_, name, intervalSeconds, std::move(tick)));
        return made.back();
    }
    std::size_t liveTimers() const
    {
        std::size_t live = 0;
        // Counts the timers a fire would run; a timer that was made but never scheduled is not
        // live.
        for (const auto& timer : made) live += timer->scheduled && timer->valid ? 1 : 0;
        return live;
    }
    std::vector<std::shared_ptr<FakeTimer>> made;

private:
    CallLog& log_;
};
