// Moving the one web view between the editor and the pendant.
#include "garden_fixture.h"

namespace {

// Names the views in the host's order, read through each fake view's state; the order shows which
// view lies below the other.
std::vector<std::string> subviewNames(const FakeHostView& host)
{
    std::vector<std::string> names;
    for (const auto& view : host.children) names.push_back(fakeState(*view)->name);
    return names;
}

}  // namespace

using Handoff = GardenTest;

TEST_F(Handoff, ToThePendantInOrder)
{
    launch();
    fake.log.clear();
    g->present(snowLetter(), "pendant");
    pageReady();
    // The web view leaves the editor before it is sized for the pendant, and the drag surface is
    // layered above it. The app becomes an accessory before the pendant is ordered front and the
    // frame timer starts at 1/12 s.
    EXPECT_TRUE(inOrder(fake.log, {"editor.orderOut", "web.removeFromSuperview", "web.setFrame {0, 0} 258x366",
                                   "web.setAutoresizingMask 18", "pendantHost.addSubview web below",
                                   "views.makeDragSurface 258x366", "dragSurface.setAutoresizingMask 18",
                                   "dragSurface.setMenu 花信",
                                   "dragSurface.setAccessibilityLabel 生日花桌面挂饰，拖动可移动，右键打开菜单",
                                   "pendantHost.addSubview dragSurface above web", "pendant.setFrameOrigin {1166, 82}",
                                   "app.setActivationPolicy accessory", "pendant.orderFrontRegardless",
                                   "timers.repeatingTimer timer1 0.0833333", "timer1.schedule"}));
    // The pendant is brought forward without activating the app.
    EXPECT_FALSE(fake.log.contains("app.activate"));
    EXPECT_EQ(subviewNames(fake.host("pendantHost")), (std::vector<std::string>{"web", "dragSurface"}));
    EXPECT_EQ(fake.dragSurface().frame(), (Rect{{0, 0}, {258, 366}}));
    // The drag surface carries the same menu as the Garden's actions and has a handler installed.
    EXPECT_EQ(*fake.dragSurface().menu(), g->actions());
    EXPECT_TRUE(fake.dragSurface().handler);
}

TEST_F(Handoff, ToTheEditorInOrder)
{
    storeKept(snowLetter(), true);
    launchReady();
    fake.log.clear();
    // The name of the running frame timer, taken before compose so that its invalidate can be
    // expected first.
    const std::string timer = fake.lastTimer().name;
    g->compose();
    // The timer stops before the pendant leaves, and the compose script runs only after the app is
    // activated and the editor is key.
    EXPECT_TRUE(inOrder(fake.log, {timer + ".invalidate", "pendant.orderOut", "web.removeFromSuperview",
                                   "web.setFrame {0, 0} 790x660", "web.setAutoresizingMask 18",
                                   "editorHost.addSubview web below", "app.setActivationPolicy regular",
                                   "editor.makeKeyAndOrderFront", "app.activate",
                                   "web.callAsyncJavaScript window.brevinGarden.compose()"}));
    EXPECT_FALSE(g->frameTimer());
    EXPECT_EQ(fake.timerFactory.liveTimers(), 0u);
    EXPECT_EQ(subviewNames(fake.host("editorHost")), std::vector<std::string>{"web"});
    // The drag surface stays behind on its own.
    EXPECT_EQ(subviewNames(fake.host("pendantHost")), std::vector<std::string>{"dragSurface"});
}

TEST_F(Handoff, BackAndForthKeepsOneDragSurfaceOneTimerAndPlacesAgain)
{
    storeKept(snowLetter(), true);
    launchReady();
    g->readAgain();
    // Moves the pendant away so that showSaved must place it back at {1166, 82}.
    fake.pendant().windowFrame.origin = {5, 5};
    g->showSaved();
    g->showSaved();
    // Two showSaved calls still make only one drag surface and one live timer, and the surface is
    // not added to the host twice.
    EXPECT_EQ(fake.viewFactory.surfaces.size(), 1u);
    EXPECT_EQ(subviewNames(fake.host("pendantHost")), (std::vector<std::string>{"web", "dragSurface"}));
    EXPECT_EQ(fake.timerFactory.liveTimers(), 1u);
    EXPECT_EQ(fake.pendant().frame().origin, (Point{1166, 82}));
    EXPECT_EQ(fake.app.activationPolicy, ActivationPolicy::Accessory);
}

TEST_F(Handoff, OutstandingFrameCallSurvivesTheHandoffAndStillClears)
{
    storeKept(snowLetter(), true);
    launchReady();
    fake.lastTimer().fire();
    ASSERT_TRUE(g->isFrameInFlight());
    g->readAgain();
    EXPECT_TRUE(g->isFrameInFlight());
    // The test expects exactly one script call after the frame call, made during readAgain, so the
    // frame call sits second from the end; completing it clears the flag even though the web view
    // has moved to the editor.
    fake.web().complete(fake.web().calls.size() - 2, {});
    EXPECT_FALSE(g->isFrameInFlight());
}
