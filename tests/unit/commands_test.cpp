// The letter commands and the two application events, in both surfaces, with and without a
// kept letter.
#include <functional>

#include "garden_fixture.h"

namespace {

// Where each case starts: editor or pendant on screen, with or without a kept letter.
enum class Start { EditorKept, EditorEmpty, PendantKept, PendantEmpty };

// Brings a fresh world, with a ready page, to the starting state.
void bringTo(GardenWorld& world, Start start)
{
    switch (start) {
    case Start::EditorKept:
        // The second argument to storeKept decides whether the kept letter starts on the pendant
        // or in the editor.
        world.storeKept(snowLetter(), false);
        world.launchReady();
        break;
    case Start::EditorEmpty:
        world.launchReady();
        break;
    case Start::PendantKept:
        world.storeKept(snowLetter(), true);
        world.launchReady();
        break;
    case Start::PendantEmpty:
        // A letter shown on the pendant without being kept.
        world.launchReady();
        // winterLetter is shown but never stored, so saved stays empty while the pendant is on
        // screen.
        world.g->present(winterLetter(), "pendant");
        break;
    }
}

using Event = std::function<std::optional<bool>(GardenWorld&)>;

// Wraps a named command as an event. It requires perform to accept the name, and the event gives
// no answer because commands have none.
Event command(const char* name)
{
    return [name](GardenWorld& world) {
        EXPECT_TRUE(world.g->perform(name));
        return std::optional<bool>();
    };
}
// The event's answer is whatever the editor's close request returns, that is, whether the window
// may close.
const Event closeEditor = [](GardenWorld& world) { return std::optional<bool>(world.fake.editor().userClose()); };
// The event's answer is the result of the application's reopen event.
const Event reopen = [](GardenWorld& world) { return std::optional<bool>(world.fake.reopen(true)); };

struct CommandCase {
    const char* name;
    Start start;
    // A value here is stored with setShowOnLaunch after bringTo, so the launch itself does not see
    // it.
    std::optional<bool> showOnLaunch;  // set before the event
    Event event;
    // What follows.
    bool pendantAfter;
    // The mode the letter is opened in. Empty means no letter is opened.
    std::optional<std::string> openedMode;
    // Whether the page is asked for exactly one new letter.
    bool composes;
    // Whether the application is terminated.
    bool terminates;
    // The text of the only alert expected, or none.
    std::optional<std::string> alert;
    // The answer the event returns. Commands never answer, while close and reopen answer false in
    // every row.
    std::optional<bool> answer;
};

}  // namespace

TEST(Commands, EveryEventInBothSurfaces)
{
    using enum Start;
    // Each row lists, in order: name, start, flag, event, pendant afterwards, opened mode,
    // composes, terminates, alert and answer. For example, closing the editor with a kept letter
    // and the flag set moves the letter to the pendant and answers false, so the window stays
    // open. With the flag cleared, the same close terminates the app.
    const std::vector<CommandCase> cases{
        {"close editor, kept, flag true", EditorKept, true, closeEditor, true, "pendant", false, false, {}, false},
        {"close editor, kept, flag false", EditorKept, false, closeEditor, false, {}, false, true, {}, false},
        {"close editor, nothing kept, flag true", EditorEmpty, true, closeEditor, false, {}, false, true, {}, false},
        {"reopen in editor, kept", EditorKept, {}, reopen, false, {}, false, false, {}, false},
        {"reopen in editor, nothing kept", EditorEmpty, {}, reopen, false, {}, false, false, {}, false},
        {"reopen on pendant, kept", PendantKept, {}, reopen, false, "read", false, false, {}, false},
        {"reopen on pendant, nothing kept", PendantEmpty, {}, reopen, false, {}, true, false, {}, false},
        {"readAgain in editor, kept", EditorKept, {}, command("readAgain"), false, "read", false, false, {}, {}},
        {"readAgain in editor, nothing kept", EditorEmpty, {}, command("readAgain"), false, {}, true, false, {}, {}},
        {"readAgain on pendant, kept", PendantKept, {}, command("readAgain"), false, "read", false, false, {}, {}},
        {"readAgain on pendant, nothing kept", PendantEmpty, {}, command("readAgain"), false, {}, true, false, {}, {}},
        {"showSaved in editor, kept", EditorKept, {}, command("showSaved"), true, "pendant", false, false, {}, {}},
        {"showSaved on pendant, kept", PendantKept, {}, command("showSaved"), true, "pendant", false, false, {}, {}},
        {"showSaved in editor, nothing kept", EditorEmpty, {}, command("showSaved"), false, {}, false, false,
         "还没有收藏的树", {}},
        {"showSaved on pendant, nothing kept", PendantEmpty, {}, command("showSaved"), true, {}, false, false,
         "还没有收藏的树", {}},
        {"compose in editor", EditorKept, {}, command("compose"), false, {}, true, false, {}, {}},
        {"compose on pendant", PendantKept, {}, command("compose"), false, {}, true, false, {}, {}},
        {"hidePendant in editor, kept", EditorKept, true, command("hidePendant"), false, {}, false, false, {}, {}},
        {"hidePendant in editor, nothing kept", EditorEmpty, {}, command("hidePendant"), false, {}, false, false, {},
         {}},
        {"hidePendant on pendant, kept", PendantKept, {}, command("hidePendant"), false, "read", false, false, {}, {}},
        {"hidePendant on pendant, nothing kept", PendantEmpty, {}, command("hidePendant"), false, {}, true, false, {},
         {}},
        {"quit in editor", EditorKept, {}, command("quit"), false, {}, false, true, {}, {}},
        {"quit on pendant", PendantKept, {}, command("quit"), true, {}, false, true, {}, {}},
    };

    for (const CommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh world for each row, so no state leaks from one case into the next.
        GardenWorld world;
        bringTo(world, row.start);
        if (row.showOnLaunch) world.setShowOnLaunch(*row.showOnLaunch);
        // Baselines are taken after setup, so only the effects of the event itself are compared.
        const auto openedBefore = world.openedLetters().size();
        const auto composedBefore = world.composeCalls();
        const auto savedBefore = world.g->saved;
        // The log is cleared so the alert check sees only alerts raised by the event.
        world.fake.log.clear();

        const std::optional<bool> answer = row.event(world);

        EXPECT_EQ(answer, row.answer);
        EXPECT_EQ(world.g->isShowingPendant(), row.pendantAfter);
        EXPECT_EQ(world.fake.pendant().onScreen, row.pendantAfter);
        const auto opened = world.openedLetters();
        if (row.openedMode) {
            ASSERT_EQ(opened.size(), openedBefore + 1);
            // Only rows that start with snowLetter kept expect an opened letter, so the letter
            // must always be snowLetter.
            EXPECT_EQ(opened.back(), (PendingGift{snowLetter(), *row.openedMode}));
        } else {
            EXPECT_EQ(opened.size(), openedBefore);
        }
        EXPECT_EQ(world.composeCalls(), composedBefore + (row.composes ? 1 : 0));
        EXPECT_EQ(world.fake.app.terminated, row.terminates);
        EXPECT_EQ(world.fake.log.startingWith("alert "),
                  row.alert ? std::vector<std::string>{"alert " + *row.alert} : std::vector<std::string>{});
        // No command forgets or replaces the kept letter.
        EXPECT_EQ(world.g->saved, savedBefore);
        // The editor window is never closed for good.
        EXPECT_FALSE(world.fake.log.contains("editor.close"));
    }
}

using CommandDetails = GardenTest;

// Checks the exact order, with activation before the alert, and that the alert has one button, no
// text field, and leaves no letter parked.
TEST_F(CommandDetails, ShowSavedWithoutALetterActivatesThenAlertsAndChangesNothing)
{
    launchReady();
    fake.log.clear();
    g->showSaved();
    EXPECT_EQ(fake.log.entries(), (std::vector<std::string>{"app.activate", "alert 还没有收藏的树"}));
    ASSERT_EQ(fake.alertPresenter.shown.size(), 1u);
    const AlertSpec& alert = fake.alertPresenter.shown[0];
    EXPECT_EQ(alert.informativeText, "打开花信，读完留言后点「留在 Mac 桌面」。");
    EXPECT_EQ(alert.buttons, std::vector<std::string>{"好"});
    EXPECT_FALSE(alert.field);
    EXPECT_FALSE(g->pendingGift());
}

// Hiding clears showOnLaunch, and showSaved sets it again while keeping the stored letter.
TEST_F(CommandDetails, ShowSavedAfterHidingPutsTheLetterBackForTheNextLaunch)
{
    storeKept(snowLetter(), true);
    launchReady();
    g->hidePendant();
    EXPECT_FALSE(showOnLaunch());
    EXPECT_FALSE(g->isShowingPendant());
    g->showSaved();
    EXPECT_TRUE(showOnLaunch());
    EXPECT_EQ(storedLetter(), snowLetter());
    EXPECT_TRUE(g->isShowingPendant());
}

// readAgain moves the letter into the editor first, so when hidePendant runs, the defaults write
// is its only effect.
TEST_F(CommandDetails, HidePendantInTheEditorOnlyClearsTheFlag)
{
    storeKept(snowLetter(), true);
    launchReady();
    g->readAgain();
    fake.log.clear();
    g->hidePendant();
    EXPECT_EQ(fake.log.entries(), std::vector<std::string>{"defaults.setBool showOnLaunch false"});
}

// launch without pageReady leaves the kept letter parked as pending. Compose must discard it, so
// that nothing is opened once the page becomes ready.
TEST_F(CommandDetails, ComposeDropsTheParkedLetterAndCallsThePageOnce)
{
    storeKept(snowLetter(), true);
    launch();
    ASSERT_TRUE(g->pendingGift());
    g->compose();
    EXPECT_FALSE(g->pendingGift());
    EXPECT_FALSE(g->isShowingPendant());
    EXPECT_EQ(composeCalls(), 1u);
    EXPECT_TRUE(fake.web().calls.back().arguments.empty());
    // The compose call carries neither arguments nor a completion, so the page returns nothing to
    // it.
    EXPECT_FALSE(fake.web().calls.back().completion);
    pageReady();
    EXPECT_TRUE(openedLetters().empty());
}

TEST_F(CommandDetails, ClosingTheEditorBeforeThePageIsReadyParksTheLetterAndKeepsTheEditor)
{
    storeKept(snowLetter(), false);
    launch();
    setShowOnLaunch(true);
    // Returning false keeps the editor window. The letter is parked in pendant mode until the page
    // is ready, and only then does the pendant replace the editor.
    EXPECT_FALSE(fake.editor().userClose());
    EXPECT_FALSE(fake.app.terminated);
    EXPECT_FALSE(g->isShowingPendant());
    EXPECT_EQ(g->pendingGift(), (PendingGift{snowLetter(), "pendant"}));
    pageReady();
    EXPECT_TRUE(g->isShowingPendant());
    EXPECT_FALSE(fake.editor().onScreen);
}

TEST_F(CommandDetails, OnlyTheEditorsCloseRequestIsAnswered)
{
    launchReady();
    fake.log.clear();
    // The pendant's close is allowed without side effects, since only the editor's close request
    // goes to the garden.
    EXPECT_TRUE(fake.pendant().userClose());
    EXPECT_TRUE(fake.log.entries().empty());
}

TEST_F(CommandDetails, ReopenBeforeLaunchDoesNothing)
{
    EXPECT_FALSE(fake.reopen(false));
    EXPECT_TRUE(fake.log.startingWith("app.").size() == 1);  // only the delegate was set
}
