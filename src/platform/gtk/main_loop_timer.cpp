#include "platform/gtk/main_loop_timer.h"

#include <algorithm>
#include <cmath>

MainLoopTimer::MainLoopTimer(double intervalSeconds, std::function<void()> tick)
    : interval_(intervalSeconds), tick_(std::move(tick))
{
}

void MainLoopTimer::schedule()
{
    if (!valid_ || source_.active()) return;
    const auto intervalMs = guint(std::clamp(std::lround(interval_ * 1000), 1L, long(G_MAXINT)));
    source_ = MainLoopSource(attachTimeout(intervalMs, G_PRIORITY_DEFAULT, onTick, this));
}

void MainLoopTimer::invalidate()
{
    valid_ = false;
    source_.reset();
}

gboolean MainLoopTimer::onTick(gpointer self)
{
    // The tick may invalidate or even release this timer; it runs from a copy and nothing here
    // touches the timer after it.
    const std::function<void()> tick = static_cast<MainLoopTimer*>(self)->tick_;
    if (tick) tick();
    return G_SOURCE_CONTINUE;
}

std::shared_ptr<Timer> MainLoopTimers::repeatingTimer(double intervalSeconds, std::function<void()> tick)
{
    return std::make_shared<MainLoopTimer>(intervalSeconds, std::move(tick));
}
