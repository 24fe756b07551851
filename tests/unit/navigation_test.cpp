// The web view never leaves its page; a crashed page comes back with the kept letter.
#include "garden_fixture.h"

using Navigation = GardenTest;

TEST_F(Navigation, OnlyThePageItselfMayLoad)
{
    launch();
    // Each row is a URL the web view might be asked to load and the policy the garden must answer.
    // Allowed rows all name the same page file: dot segments, a localhost host, a percent-escaped
    // dot and an uppercase scheme. Cancelled rows are a missing or empty URL, other schemes,
    // another file or the bare folder, a query or fragment, another host, and a name differing
    // only in case.
    const struct {
        std::optional<std::string> url;
        NavigationPolicy policy;
    } cases[] = {
        {kFakePageURL, NavigationPolicy::Allow},
        {"file:///usr/share/amber-lantern/./garden.html", NavigationPolicy::Allow},
        {"file:///usr/share/amber-lantern/../amber-lantern/garden.html", NavigationPolicy::Allow},
        {"file://localhost/usr/share/amber-lantern/garden.html", NavigationPolicy::Allow},
        {"file:///usr/share/amber-lantern/garden%2Ehtml", NavigationPolicy::Allow},
        {"FILE:///usr/share/amber-lantern/garden.html", NavigationPolicy::Allow},
        {std::nullopt, NavigationPolicy::Cancel},
        {"", NavigationPolicy::Cancel},
        {"https://example.com/", NavigationPolicy::Cancel},
        {std::string("quillmoor://keep?gift=") + kSnowCode, NavigationPolicy::Cancel},
        {"file:///usr/share/amber-lantern/other.html", NavigationPolicy::Cancel},
        {"file:///usr/share/amber-lantern/", NavigationPolicy::Cancel},
        {"file:///usr/share/amber-lantern/garden.html?x=1", NavigationPolicy::Cancel},
        {"file:///usr/share/amber-lantern/garden.html#top", NavigationPolicy::Cancel},
        {"file://otherhost/usr/share/amber-lantern/garden.html", NavigationPolicy::Cancel},
        {"file:///usr/share/amber-lantern/Garden.html", NavigationPolicy::Cancel},
        {"about:blank", NavigationPolicy::Cancel},
        {"javascript:alert(1)", NavigationPolicy::Cancel},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.url.value_or("(none)"));
        // navigate hands the request to the garden as its navigation delegate and returns the
        // policy it chose.
        EXPECT_EQ(fake.web().navigate(row.url), row.policy);
    }
    // A gift link inside the page is not an opened link.
    EXPECT_FALSE(g->saved);
    // The cancelled keep link also wrote nothing to the store.
    EXPECT_FALSE(fake.defaults.values.contains("keptFlower"));
}

TEST_F(Navigation, CrashOnThePendantReloadsAndShowsTheKeptLetterAgain)
{
    storeKept(snowLetter(), true);
    launchReady();
    fake.log.clear();
    // Because the show-on-launch flag was stored true, the crash parks the kept letter in pendant
    // mode. The only logged action is reloading the page file.
    fake.web().terminateContentProcess();
    EXPECT_FALSE(g->isReady());
    EXPECT_EQ(g->pendingGift(), (PendingGift{snowLetter(), "pendant"}));
    EXPECT_EQ(fake.log.entries(),
              std::vector<std::string>{std::string("web.loadFileURL ") + kFakePageURL + " " + kFakePageURL});
    // Once the reloaded page reports ready, the parked letter is opened again and the pendant is
    // back on screen.
    pageReady();
    EXPECT_EQ(openedLetters().back(), (PendingGift{snowLetter(), "pendant"}));
    EXPECT_TRUE(g->isShowingPendant());
}

TEST_F(Navigation, CrashInTheEditorReopensTheKeptLetterForReading)
{
    // With the flag false and the editor in front after compose, the crash parks the kept letter
    // in "read" mode instead of "pendant".
    storeKept(snowLetter(), false);
    launchReady();
    g->compose();
    fake.web().terminateContentProcess();
    EXPECT_EQ(g->pendingGift(), (PendingGift{snowLetter(), "read"}));
    pageReady();
    EXPECT_EQ(openedLetters().back(), (PendingGift{snowLetter(), "read"}));
    EXPECT_FALSE(g->isShowingPendant());
}

TEST_F(Navigation, CrashWithoutAKeptLetterKeepsWhatWasParked)
{
    launch();
    // Nothing is kept here, so the crash leaves the letter present parked before the page was
    // ready. That letter is opened exactly once.
    g->present(winterLetter(), "read");
    fake.web().terminateContentProcess();
    EXPECT_EQ(g->pendingGift(), (PendingGift{winterLetter(), "read"}));
    pageReady();
    EXPECT_EQ(openedLetters(), (std::vector<PendingGift>{{winterLetter(), "read"}}));
}

TEST_F(Navigation, AfterACrashLettersAreParkedAndExportDoesNothing)
{
    launchReady();
    fake.web().terminateContentProcess();
    fake.log.clear();
    g->present(snowLetter(), "read");
    // After a crash the page is not ready. present therefore only parks, and exportCard, which
    // needs the page, makes no call at all.
    g->exportCard();
    EXPECT_TRUE(fake.log.entries().empty());
    EXPECT_EQ(g->pendingGift(), (PendingGift{snowLetter(), "read"}));
}
