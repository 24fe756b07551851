// The pendant's frame pump: its rate, and never two frame calls outstanding.
#include "garden_fixture.h"

namespace {

// The script text the pump evaluates on each tick; frameCalls and completeLastFrame find frame
// calls by comparing against exactly this string.
constexpr char kFrame[] = "window.brevinGarden.desktopFrame()";

}  // namespace

class FramePump : public GardenTest {
protected:
    // Keeps the snow letter with showOnLaunch set, so launching and the page's ready message leave
    // the pendant on screen with its frame timer running.
    void showPendant()
    {
        storeKept(snowLetter(), true);
        launchReady();
    }
    std::size_t frameCalls() const { return fake.web().callsOf(kFrame).size(); }
    // Scans the recorded calls from the newest back and completes only the most recent frame call;
    // if no frame call was made, nothing is completed.
    void completeLastFrame(const ScriptResult& result)
    {
        for (std::size_t i = fake.web().calls.size(); i-- > 0;) {
            if (fake.web().calls[i].script == kFrame) return fake.web().complete(i, result);
        }
    }
};

TEST_F(FramePump, RateFollowsThePendantsVisibility)
{
    showPendant();
    ASSERT_TRUE(g->frameTimer());
    // A visible pendant ticks 12 times a second, and the tolerance is 12% of the interval: 0.01 /
    // (1/12) = 0.12.
    EXPECT_DOUBLE_EQ(fake.lastTimer().interval, 1.0 / 12);
    EXPECT_NEAR(fake.lastTimer().tolerance, 0.01, 1e-12);

    fake.pendant().setOcclusionVisible(false);
    // Hidden, the interval stretches to 0.9 s with the same 12% tolerance, 0.9 × 0.12 = 0.108, and
    // the old timer is replaced rather than joined by a second one.
    EXPECT_DOUBLE_EQ(fake.lastTimer().interval, 0.9);
    EXPECT_NEAR(fake.lastTimer().tolerance, 0.108, 1e-12);
    EXPECT_EQ(fake.timerFactory.liveTimers(), 1u);

    fake.pendant().setOcclusionVisible(true);
    EXPECT_DOUBLE_EQ(fake.lastTimer().interval, 1.0 / 12);
    EXPECT_EQ(fake.timerFactory.liveTimers(), 1u);
    // After the pendant becomes visible again, the Garden holds the newest timer, not an earlier
    // one.
    EXPECT_EQ(g->frameTimer().get(), &fake.lastTimer());
}

TEST_F(FramePump, OcclusionOfTheEditorOrWhileTheEditorShowsChangesNothing)
{
    showPendant();
    fake.log.clear();
    fake.editor().setOcclusionVisible(false);
    EXPECT_TRUE(fake.log.entries().empty());
    // With the editor showing, pendant occlusion must not rebuild the timer either.
    g->readAgain();
    fake.log.clear();
    fake.pendant().setOcclusionVisible(false);
    EXPECT_TRUE(fake.log.entries().empty());
}

TEST_F(FramePump, SchedulingWhileTheEditorShowsOnlyStopsTheTimer)
{
    showPendant();
    g->readAgain();
    g->schedulePendantFrames();
    EXPECT_FALSE(g->frameTimer());
    EXPECT_EQ(fake.timerFactory.liveTimers(), 0u);
}

TEST_F(FramePump, SchedulingTwiceLeavesOneLiveTimer)
{
    showPendant();
    g->schedulePendantFrames();
    g->schedulePendantFrames();
    EXPECT_EQ(fake.timerFactory.liveTimers(), 1u);
}

TEST_F(FramePump, TicksWaitForThePage)
{
    storeKept(snowLetter(), true);
    launch();
    // The timer already exists before the page is ready, but its ticks make no frame call.
    for (int i = 0; i < 3; ++i) fake.lastTimer().fire();
    EXPECT_EQ(frameCalls(), 0u);
    pageReady();
    fake.lastTimer().fire();
    EXPECT_EQ(frameCalls(), 1u);
}

TEST_F(FramePump, NeverTwoCallsOutstanding)
{
    showPendant();
    // Three ticks while the first call is unanswered still give one call.
    fake.lastTimer().fire();
    fake.lastTimer().fire();
    fake.lastTimer().fire();
    EXPECT_EQ(frameCalls(), 1u);
    EXPECT_TRUE(g->isFrameInFlight());

    completeLastFrame({});
    EXPECT_FALSE(g->isFrameInFlight());
    fake.lastTimer().fire();
    EXPECT_EQ(frameCalls(), 2u);

    // A failed call frees the pump just the same.
    completeLastFrame({Value(), "ReferenceError: brevinGarden is not defined"});
    EXPECT_FALSE(g->isFrameInFlight());
    fake.lastTimer().fire();
    EXPECT_EQ(frameCalls(), 3u);
    EXPECT_TRUE(fake.alertPresenter.shown.empty());
}

TEST_F(FramePump, RebuildingTheTimerDoesNotFreeAnOutstandingCall)
{
    showPendant();
    fake.lastTimer().fire();
    // Occlusion rebuilds the timer, but the in-flight state carries over, so the new timer's tick
    // adds no call.
    fake.pendant().setOcclusionVisible(false);
    fake.lastTimer().fire();
    EXPECT_EQ(frameCalls(), 1u);
}

TEST_F(FramePump, AfterACrashTicksAreSkippedUntilTheReloadedPageIsReady)
{
    showPendant();
    // A content-process crash blocks ticks until the reloaded page sends ready again.
    fake.web().terminateContentProcess();
    fake.lastTimer().fire();
    EXPECT_EQ(frameCalls(), 0u);
    pageReady();
    fake.lastTimer().fire();
    EXPECT_EQ(frameCalls(), 1u);
}

TEST_F(FramePump, TicksAndCompletionsAfterGardenIsGoneDoNothing)
{
    showPendant();
    fake.lastTimer().fire();
    // The reference is taken before the Garden is released so the old timer can still be fired
    // afterwards.
    FakeTimer& timer = fake.lastTimer();
    // The delegate the fixture set is cleared before the Garden is released.
    fake.app.setDelegate(nullptr);
    g.reset();
    fake.log.clear();
    completeLastFrame({});
    timer.fire();
    EXPECT_TRUE(fake.log.entries().empty());
}
