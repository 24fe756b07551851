// The page's messages: where they may come from, their shapes, and what each action does.
#include "garden_fixture.h"

namespace {

// Copies the dictionary inside a letter's object value, so a test can add or change keys before
// posting it.
Value::Dictionary letterObject(const Gift& letter)
{
    return *letter.object().dictionary();
}

// Builds a keep message body: action "keep" plus whatever value is given as the gift, valid or
// not.
Value keepMessage(Value gift) { return Value::Dictionary{{"action", "keep"}, {"gift", std::move(gift)}}; }

}  // namespace

using ScriptMessages = GardenTest;

TEST_F(ScriptMessages, MessagesOfTheWrongOriginOrShapeAreDropped)
{
    // A second factory supplies a web view that is not the garden's, for the origin checks.
    FakeWebViews otherFactory(fake.log);
    const auto other = otherFactory.makeWebView({}, {});
    Value::Dictionary invalid = letterObject(snowLetter());
    // A day of 0 makes the letter invalid.
    invalid["day"] = 0;
    Value::Dictionary stringVersion = letterObject(snowLetter());
    // "v" given as text instead of a number.
    stringVersion["v"] = "1";

    struct Dropped {
        const char* name;
        Value body;
        // Messages are from the main frame unless a row says otherwise. A null sender leaves the
        // choice of web view to postMessage.
        bool mainFrame = true;
        const WebView* from = nullptr;
    };
    const std::vector<Dropped> cases{
        {"ready from a sub-frame", message("ready"), false},
        {"keep from a sub-frame", keepMessage(letterObject(snowLetter())), false},
        {"ready from another web view", message("ready"), true, other.get()},
        {"keep from another web view", keepMessage(letterObject(snowLetter())), true, other.get()},
        {"text body", Value("ready")},
        {"array body", Value(Value::Array{Value("ready")})},
        {"number body", Value(1)},
        {"null body", Value()},
        {"empty dictionary", Value(Value::Dictionary{})},
        {"action missing", Value(Value::Dictionary{{"gift", letterObject(snowLetter())}})},
        {"action is a number", Value(Value::Dictionary{{"action", 1}})},
        {"action in other case", message("Ready")},
        {"action with a space", message("ready ")},
        {"unknown action", message("open")},
        {"keep without gift", message("keep")},
        {"keep with the gift as JSON text", keepMessage(*snowLetter().json())},
        {"keep with an array", keepMessage(Value::Array{})},
        {"keep with an invalid letter", keepMessage(invalid)},
        {"keep with a text version", keepMessage(stringVersion)},
        {"keep with a letter too large", keepMessage([] {
             Value::Dictionary big = letterObject(snowLetter());
             // Padding of 9000 characters makes the letter too large to be accepted.
             big["padding"] = std::string(9000, 'x');
             return big;
         }())},
    };

    // Setup gives a distinct stored letter, a page that is not ready and a parked letter, so any
    // effect of a dropped message would show.
    storeKept(winterLetter(), false);
    launch();
    g->present(snowLetter(), "pendant");
    const auto parked = g->pendingGift();
    const auto stored = fake.defaults.values;
    for (const Dropped& row : cases) {
        SCOPED_TRACE(row.name);
        fake.log.clear();
        fake.web().postMessage(row.body, row.mainFrame, row.from);
        // For every row, readiness, the parked letter, the saved letter and the store are
        // unchanged, and nothing is logged.
        EXPECT_FALSE(g->isReady());
        EXPECT_EQ(g->pendingGift(), parked);
        EXPECT_EQ(g->saved, winterLetter());
        EXPECT_EQ(fake.defaults.values, stored);
        EXPECT_TRUE(fake.log.entries().empty());
    }
}

TEST_F(ScriptMessages, ReadyEmptiesPendingBeforeHandingTheLetterOver)
{
    storeKept(snowLetter(), true);
    launch();
    std::optional<bool> pendingAtCall;
    // The hook runs when the page is called and records whether a letter was still parked at that
    // moment.
    fake.web().onScriptCall = [&](const std::string&) { pendingAtCall = g->pendingGift().has_value(); };
    pageReady();
    EXPECT_TRUE(g->isReady());
    // false means pending was emptied before openGift ran.
    EXPECT_EQ(pendingAtCall, false);
    EXPECT_EQ(openedLetters(), (std::vector<PendingGift>{{snowLetter(), "pendant"}}));
    EXPECT_TRUE(g->isShowingPendant());
}

TEST_F(ScriptMessages, ReadyWithNothingParkedOnlyMarksThePageReady)
{
    launch();
    fake.log.clear();
    pageReady();
    EXPECT_TRUE(g->isReady());
    // Ready with nothing parked makes no call and writes nothing.
    EXPECT_TRUE(fake.log.entries().empty());
    g->present(snowLetter(), "read");
    // present after ready opened the letter directly, so this second ready finds nothing parked
    // and the count stays at one.
    pageReady();
    EXPECT_EQ(openedLetters().size(), 1u);
}

TEST_F(ScriptMessages, KeepDecodesTheLetterDroppingUnknownKeysAndSettingSeed)
{
    launchReady();
    Value::Dictionary posted = letterObject(snowLetter());
    // Keys the letter does not know are dropped, so the decoded letter equals the original.
    posted["entrance"] = "bell";
    posted["colour"] = "red";
    fake.web().postMessage(keepMessage(posted));
    EXPECT_EQ(g->saved, snowLetter());
    EXPECT_EQ(storedLetter(), snowLetter());
    EXPECT_EQ(openedLetters(), (std::vector<PendingGift>{{snowLetter(), "pendant"}}));
}

TEST_F(ScriptMessages, KeepBeforeReadyIsKeptAndParked)
{
    launch();
    fake.web().postMessage(keepMessage(letterObject(snowLetter())));
    EXPECT_EQ(storedLetter(), snowLetter());
    EXPECT_EQ(g->pendingGift(), (PendingGift{snowLetter(), "pendant"}));
    // Before ready, keep stores the letter and parks it, but calls nothing in the page.
    EXPECT_TRUE(fake.web().calls.empty());
}

TEST_F(ScriptMessages, ExportAsksThePageForItsLetterOnlyWhenReady)
{
    launch();
    // Export before ready is ignored rather than queued.
    fake.web().postMessage(message("export"));
    EXPECT_TRUE(fake.web().calls.empty());
    pageReady();
    // Once ready, export makes exactly one call asking the page for its letter.
    fake.web().postMessage(message("export"));
    EXPECT_EQ(fake.web().callsOf("return window.brevinGarden.gift()").size(), 1u);
}
