#include "app/garden.h"
#include "bridge/bridge_texts.h"

namespace {

// Frames while any part of the pendant can be seen, and the trickle while it is covered.
constexpr double kVisibleFrameInterval = 1.0 / 12;
constexpr double kCoveredFrameInterval = 0.9;
constexpr double kToleranceRatio = 0.12;

}  // namespace

void Garden::schedulePendantFrames()
{
    if (pendantTimer_) pendantTimer_->invalidate();
    pendantTimer_.reset();
    if (!showingPendant_ || !pendant) return;

    const double interval = pendant->occlusionVisible() ? kVisibleFrameInterval : kCoveredFrameInterval;
    auto timer = platform_.timers().repeatingTimer(interval, [weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->tick();
    });
    timer->setTolerance(interval * kToleranceRatio);
    pendantTimer_ = timer;
    timer->schedule();
}

void Garden::tick()
{
    // A tick that finds a call outstanding is dropped, not queued: a slow page gets fewer frames.
    if (!showingPendant_ || !ready_ || frameInFlight_ || !web) return;
    frameInFlight_ = true;
    web->evaluateJavaScript(kDesktopFrameScript, [weak = weak_from_this()](const ScriptResult&) {
        if (const auto self = weak.lock()) self->frameInFlight_ = false;
    });
}

void Garden::windowDidChangeOcclusionState(Window& window)
{
    if (!showingPendant_) return;
    if (!window.isPanel() || &window != pendant.get()) return;
    schedulePendantFrames();
}
