// keep: the one way a letter becomes the kept letter.
#include "garden_fixture.h"

using KeptLetter = GardenTest;

TEST_F(KeptLetter, StoresEverythingBeforeShowingTheLetter)
{
    launchReady();
    // Clearing the log after launch means the order check below sees only what keep itself logged.
    fake.log.clear();
    g->keep(snowLetter());
    EXPECT_EQ(g->saved, snowLetter());
    EXPECT_EQ(storedLetter(), snowLetter());
    EXPECT_TRUE(showOnLaunch());
    // Both settings are written before the pendant comes forward and the page is asked to open the
    // letter, so storage comes first in the order.
    EXPECT_TRUE(inOrder(fake.log, {"defaults.setData keptFlower", "defaults.setBool showOnLaunch true",
                                   "pendant.orderFrontRegardless",
                                   "web.callAsyncJavaScript return window.brevinGarden.openGift(gift,mode)"}));
    EXPECT_EQ(openedLetters(), (std::vector<PendingGift>{{snowLetter(), "pendant"}}));
}

TEST_F(KeptLetter, SecondLetterReplacesTheFirst)
{
    launchReady();
    g->keep(snowLetter());
    // A second keep overwrites both the in-memory saved letter and the stored one; nothing of the
    // snow letter is left.
    g->keep(winterLetter());
    EXPECT_EQ(g->saved, winterLetter());
    EXPECT_EQ(storedLetter(), winterLetter());
}

TEST_F(KeptLetter, BeforeThePageIsReadyOnlyTheShowingWaits)
{
    launch();
    g->keep(snowLetter());
    EXPECT_EQ(storedLetter(), snowLetter());
    EXPECT_TRUE(showOnLaunch());
    EXPECT_FALSE(g->isShowingPendant());
    // Before the page reports ready, keep still stores the letter and sets the launch flag, but
    // the pendant stays hidden and the letter waits, parked with mode "pendant".
    EXPECT_EQ(g->pendingGift(), (PendingGift{snowLetter(), "pendant"}));
}

TEST_F(KeptLetter, ALetterThatCannotBeWrittenIsRemovedFromTheStoreButStillShown)
{
    storeKept(snowLetter(), false);
    launchReady();
    Gift broken = winterLetter();
    broken.who = "\xff";  // not UTF-8: the JSON writer refuses it
    g->keep(broken);
    // The snow letter stored at setup is not left behind: the key is removed, and the fake logs
    // the write as none.
    EXPECT_FALSE(fake.defaults.values.contains("keptFlower"));
    EXPECT_TRUE(fake.log.contains("defaults.setData keptFlower none"));
    EXPECT_EQ(g->saved, broken);
    EXPECT_TRUE(showOnLaunch());
    EXPECT_TRUE(g->isShowingPendant());
}
