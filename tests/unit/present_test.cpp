// present: parking until the page is ready, the surface chosen by the mode, and failures.
#include "garden_fixture.h"

using Present = GardenTest;

TEST_F(Present, OnlyTheLastParkedLetterIsSentWithItsOwnMode)
{
    launch();
    g->present(snowLetter(), "pendant");
    EXPECT_FALSE(g->isShowingPendant());  // parking moves nothing
    g->present(winterLetter(), "read");
    // Nothing reaches the page while it is not ready.
    EXPECT_TRUE(fake.web().calls.empty());
    pageReady();
    // Only the second letter is opened, with its own mode. The first letter's "pendant" mode is
    // dropped with it, so the pendant never shows.
    EXPECT_EQ(openedLetters(), (std::vector<PendingGift>{{winterLetter(), "read"}}));
    EXPECT_FALSE(g->isShowingPendant());
}

TEST_F(Present, MovesToTheSurfaceBeforeCallingThePage)
{
    launchReady();
    fake.log.clear();
    g->present(snowLetter(), "pendant");
    // The pendant is ordered front before the script call that opens the letter.
    EXPECT_TRUE(inOrder(fake.log, {"pendant.orderFrontRegardless",
                                   "web.callAsyncJavaScript return window.brevinGarden.openGift(gift,mode)"}));
    fake.log.clear();
    g->present(snowLetter(), "read");
    EXPECT_TRUE(inOrder(fake.log, {"editor.makeKeyAndOrderFront",
                                   "web.callAsyncJavaScript return window.brevinGarden.openGift(gift,mode)"}));
    // "read" mode uses the editor window, which ends up on screen.
    EXPECT_TRUE(fake.editor().onScreen);
}

TEST_F(Present, PassesTheLetterAndModeAsArgumentsOnly)
{
    launchReady();
    Gift tricky = snowLetter();
    // The note holds quotes and script text to prove it never becomes part of the script.
    tricky.note = "\");alert(1);//<b>";
    g->present(tricky, "read");
    const ScriptCall& call = fake.web().calls.back();
    EXPECT_EQ(call.script, "return window.brevinGarden.openGift(gift,mode)");
    // The script text is fixed; the letter and mode travel only as named arguments.
    EXPECT_EQ(call.arguments, (Value::Dictionary{{"gift", tricky.object()}, {"mode", "read"}}));
}

TEST_F(Present, FailureIsShownWithTheErrorAndLeavesTheSurface)
{
    launchReady();
    g->present(snowLetter(), "pendant");
    fake.log.clear();
    // completeLast finishes the pending script call with a null value and this error text.
    fake.web().completeLast({Value(), "TypeError: openGift is not a function"});
    // A failure brings the app forward and shows an alert whose detail is the page's error and
    // whose only button is 好.
    EXPECT_EQ(fake.log.entries(), (std::vector<std::string>{"app.activate", "alert 花信暂时无法显示"}));
    const AlertSpec& alert = fake.alertPresenter.shown.at(0);
    EXPECT_EQ(alert.informativeText, "TypeError: openGift is not a function");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"好"});
    // The pendant stays on screen after the failure.
    EXPECT_TRUE(g->isShowingPendant());
}

TEST_F(Present, SuccessIsSilent)
{
    launchReady();
    g->present(snowLetter(), "read");
    fake.log.clear();
    // A true result with no error logs nothing.
    fake.web().completeLast({Value(true), std::nullopt});
    EXPECT_TRUE(fake.log.entries().empty());
}

TEST_F(Present, CompletionAfterGardenIsGoneDoesNothing)
{
    launchReady();
    g->present(snowLetter(), "read");
    // The delegate is cleared and the garden destroyed before the script call completes.
    fake.app.setDelegate(nullptr);
    g.reset();
    fake.log.clear();
    fake.web().completeLast({Value(), "failed"});
    // A completion arriving after that logs nothing.
    EXPECT_TRUE(fake.log.entries().empty());
}
