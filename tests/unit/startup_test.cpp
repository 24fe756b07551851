// The start-up sequence: which surface opens and what is parked, for every kind of stored letter,
// flag and letter that arrived before launch finished.
#include "garden_fixture.h"

namespace {

// One start-up scenario. An empty optional leaves that part unset. "kept" goes under the
// "keptFlower" key, and "parkedBeforeLaunch" is handed to present() before launch. The rest are
// the expected surface, pending gift, saved letter, and whether the flag was read.
struct StartupCase {
    const char* name;
    std::optional<FakeDefaultsStore::Stored> kept;
    std::optional<bool> showOnLaunch;
    std::optional<PendingGift> parkedBeforeLaunch;
    bool opensOnPendant;
    std::optional<PendingGift> pendingAfter;
    std::optional<Gift> savedAfter;
    bool readsFlag;
};

// Stores the letter's JSON as the Data alternative. The "text instead of data" row stores the same
// JSON as a std::string and expects it ignored.
FakeDefaultsStore::Stored data(const Gift& letter) { return FakeDefaultsStore::Data{*letter.json()}; }

// The row using this expects it back equal to winterLetter(), so the stored entrance is not kept
// as written.
Gift bellLetter()
{
    Gift letter = winterLetter();
    letter.entrance = "bell";
    return letter;
}

}  // namespace

TEST(Startup, FirstSurfaceAndParkedLetterFollowTheStoreAndEarlyLinks)
{
    const Gift snow = snowLetter();
    const Gift winter = winterLetter();
    // The flag is read only after a stored letter decodes, and never when a letter arrived before
    // launch. That early letter replaces the stored one in saved and stays pending whatever its
    // mode. The pendant opens for an early "pendant" letter, or for a stored letter with the flag
    // true. The 8192-byte row pads valid JSON with spaces to exactly 8192 bytes and expects it
    // treated as no letter.
    const std::vector<StartupCase> cases{
        {"empty store", std::nullopt, std::nullopt, std::nullopt, false, std::nullopt, std::nullopt, false},
        {"empty store, flag true", std::nullopt, true, std::nullopt, false, std::nullopt, std::nullopt, false},
        {"undecodable bytes, flag true", FakeDefaultsStore::Data{"{\"v\":1"}, true, std::nullopt, false,
         std::nullopt, std::nullopt, false},
        {"invalid letter, flag true", FakeDefaultsStore::Data{R"({"v":1,"month":2,"day":30,"who":"","note":"","entrance":"seed"})"},
         true, std::nullopt, false, std::nullopt, std::nullopt, false},
        {"text instead of data", std::string(*snow.json()), true, std::nullopt, false, std::nullopt, std::nullopt,
         false},
        {"8192 bytes", FakeDefaultsStore::Data{*snow.json() + std::string(8192 - snow.json()->size(), ' ')}, true,
         std::nullopt, false, std::nullopt, std::nullopt, false},
        {"letter, flag not stored", data(snow), std::nullopt, std::nullopt, false, std::nullopt, snow, true},
        {"letter, flag false", data(snow), false, std::nullopt, false, std::nullopt, snow, true},
        {"letter, flag true", data(snow), true, std::nullopt, true, PendingGift{snow, "pendant"}, snow, true},
        {"bell letter is restored as seed", data(bellLetter()), true, std::nullopt, true,
         PendingGift{winter, "pendant"}, winter, true},
        {"early pendant letter wins over the store", data(winter), false, PendingGift{snow, "pendant"}, true,
         PendingGift{snow, "pendant"}, snow, false},
        {"early pendant letter, empty store", std::nullopt, std::nullopt, PendingGift{snow, "pendant"}, true,
         PendingGift{snow, "pendant"}, snow, false},
        {"early letter in another mode", data(winter), true, PendingGift{snow, "read"}, false,
         PendingGift{snow, "read"}, snow, false},
    };

    // A fresh GardenWorld per row keeps store, log and surfaces from leaking between rows.
    for (const StartupCase& row : cases) {
        SCOPED_TRACE(row.name);
        GardenWorld world;
        if (row.kept) world.fake.defaults.values["keptFlower"] = *row.kept;
        if (row.showOnLaunch) world.setShowOnLaunch(*row.showOnLaunch);
        // With no surface yet, presenting only parks the gift, which is why pendingAfter repeats
        // it.
        if (row.parkedBeforeLaunch) world.g->present(row.parkedBeforeLaunch->gift, row.parkedBeforeLaunch->mode);
        const auto storedBefore = world.fake.defaults.values;

        world.launch();

        // Exactly one surface is up: the pendant or else the editor.
        EXPECT_EQ(world.g->isShowingPendant(), row.opensOnPendant);
        EXPECT_EQ(world.fake.pendant().onScreen, row.opensOnPendant);
        EXPECT_EQ(world.fake.editor().onScreen, !row.opensOnPendant);
        EXPECT_EQ(world.g->pendingGift(), row.pendingAfter);
        EXPECT_EQ(world.g->saved, row.savedAfter);
        EXPECT_EQ(world.fake.log.contains("defaults.boolForKey showOnLaunch"), row.readsFlag);
        // Start-up reads the store and never writes it.
        EXPECT_EQ(world.fake.defaults.values, storedBefore);
        // Launch alone never makes the page ready or sends anything to it. Readiness waits for the
        // page.
        EXPECT_FALSE(world.g->isReady());
        EXPECT_TRUE(world.fake.web().calls.empty());
    }
}

using StartupOrder = GardenTest;

TEST_F(StartupOrder, PageLoadsAfterThePendantIsOnScreenWithAccessToThePageAlone)
{
    // The page load comes after the accessory policy and the pendant. It is logged once, and the
    // editor is never keyed. The page URL doubles as the access argument, so read access covers
    // the page alone.
    storeKept(snowLetter(), true);
    launch();
    const std::string load = std::string("web.loadFileURL ") + kFakePageURL + " " + kFakePageURL;
    EXPECT_TRUE(inOrder(fake.log, {"app.setActivationPolicy accessory", "pendant.orderFrontRegardless", load}));
    EXPECT_FALSE(fake.log.contains("editor.makeKeyAndOrderFront"));
    EXPECT_EQ(fake.log.count(load), 1u);
}

TEST_F(StartupOrder, PageLoadsAfterTheEditorIsOnScreen)
{
    // With an empty store the editor path runs: regular policy, key window, activate, and only
    // then the page load.
    launch();
    EXPECT_TRUE(inOrder(fake.log, {"app.setActivationPolicy regular", "editor.makeKeyAndOrderFront", "app.activate",
                                   std::string("web.loadFileURL ") + kFakePageURL + " " + kFakePageURL}));
    EXPECT_FALSE(fake.log.contains("pendant.orderFrontRegardless"));
}

TEST_F(StartupOrder, LetterLinkedBeforeLaunchIsShownOnThePendantWhenThePageIsReady)
{
    // Unlike launch, a link handled before launch saves and stores the letter at once.
    fake.openURLs({std::string("quillmoor://keep?gift=") + kSnowCode});
    EXPECT_EQ(g->saved, snowLetter());
    EXPECT_EQ(storedLetter(), snowLetter());
    launch();
    EXPECT_TRUE(g->isShowingPendant());
    EXPECT_TRUE(openedLetters().empty());
    // The parked letter opens only on pageReady, and is then no longer pending.
    pageReady();
    EXPECT_EQ(openedLetters(), (std::vector<PendingGift>{{snowLetter(), "pendant"}}));
    EXPECT_FALSE(g->pendingGift());
}
