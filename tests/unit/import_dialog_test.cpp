// Importing a pasted collection code.
#include "garden_fixture.h"

class ImportDialog : public GardenTest {
protected:
    // Queues the dialog's answer, a button and the field's text, before importCode runs; the
    // default button is kAlertFirstButtonReturn.
    void importText(const std::string& text, int button = kAlertFirstButtonReturn)
    {
        fake.alertPresenter.answers.push_back({button, text});
        g->importCode();
    }
};

TEST_F(ImportDialog, AsksForTheCodeInAFocusedField)
{
    launchReady();
    fake.log.clear();
    // 1001 is the answer these tests use to dismiss the dialog without importing, as the cancel
    // test relies on.
    importText("", 1001);
    // The app is activated before the dialog is shown, and nothing else is logged.
    EXPECT_EQ(fake.log.entries(), (std::vector<std::string>{"app.activate", "alert 导入收藏码"}));
    const AlertSpec& dialog = fake.alertPresenter.shown.at(0);
    EXPECT_EQ(dialog.informativeText, "粘贴读信后复制的收藏码，这棵树会落在你的桌面。");
    EXPECT_EQ(dialog.buttons, (std::vector<std::string>{"收藏到桌面", "取消"}));
    ASSERT_TRUE(dialog.field);
    EXPECT_EQ(dialog.field->size, (Size{340, 28}));
    EXPECT_EQ(dialog.field->placeholder, "KQ1.…");
    EXPECT_TRUE(dialog.field->initialFirstResponder);
}

TEST_F(ImportDialog, CancelChangesNothingEvenWithAReadableCode)
{
    storeKept(winterLetter(), false);
    launchReady();
    const auto stored = fake.defaults.values;
    // Even a readable code is ignored when the dialog is cancelled, and no second alert follows.
    importText(kSnowCode, 1001);
    EXPECT_EQ(g->saved, winterLetter());
    EXPECT_EQ(fake.defaults.values, stored);
    EXPECT_EQ(fake.alertPresenter.shown.size(), 1u);
}

TEST_F(ImportDialog, PastedTextsAndTheirOutcome)
{
    const std::string code = kSnowCode;
    Gift bell = winterLetter();
    bell.entrance = "bell";
    // The rows show that ASCII and ideographic white space around the code is trimmed, and that a
    // bell letter is kept with entrance seed and so equals winterLetter. A missing character, a
    // lower-case prefix or a line break inside the code makes it unreadable.
    const struct {
        const char* name;
        std::string text;
        std::optional<Gift> kept;
    } cases[] = {
        {"the code", code, snowLetter()},
        {"spaces and a line break around it", "  " + code + "\n", snowLetter()},
        {"ideographic spaces around it", "\u3000" + code + "\u3000", snowLetter()},
        {"a bell letter is kept as seed", *bell.code(), winterLetter()},
        {"empty field", "", std::nullopt},
        {"one character missing", code.substr(0, code.size() - 1), std::nullopt},
        {"two characters missing", code.substr(0, code.size() - 2), std::nullopt},
        {"prefix in lower case", "kq1." + code.substr(4), std::nullopt},
        {"line break inside", code.substr(0, 20) + "\n" + code.substr(20), std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh world for each row with nothing kept beforehand, so a failing row must leave
        // keptFlower absent.
        GardenWorld world;
        world.launchReady();
        world.fake.alertPresenter.answers.push_back({kAlertFirstButtonReturn, row.text});
        world.g->importCode();
        EXPECT_EQ(world.g->saved, row.kept);
        if (row.kept) {
            EXPECT_EQ(world.storedLetter(), row.kept);
            // A successful import also sets showOnLaunch, though the world started without that
            // key.
            EXPECT_TRUE(world.showOnLaunch());
            EXPECT_EQ(world.openedLetters(), (std::vector<PendingGift>{{*row.kept, "pendant"}}));
            EXPECT_EQ(world.fake.alertPresenter.shown.size(), 1u);
        } else {
            EXPECT_FALSE(world.fake.defaults.values.contains("keptFlower"));
            // On failure the app is activated again before the second alert, which reports the
            // unreadable code and has one button.
            EXPECT_TRUE(inOrder(world.fake.log, {"alert 导入收藏码", "app.activate", "alert 收藏码不完整"}));
            const AlertSpec& unreadable = world.fake.alertPresenter.shown.at(1);
            EXPECT_EQ(unreadable.informativeText, "请重新复制整段收藏码。");
            EXPECT_EQ(unreadable.buttons, std::vector<std::string>{"好"});
            EXPECT_EQ(world.fake.alertPresenter.shown.size(), 2u);
        }
    }
}

TEST_F(ImportDialog, ReplacesTheKeptLetterAndShowsItOnThePendant)
{
    // Winter is kept and already showing on the pendant, so the import must replace what is
    // displayed.
    storeKept(winterLetter(), true);
    launchReady();
    importText(kSnowCode);
    EXPECT_EQ(g->saved, snowLetter());
    EXPECT_EQ(storedLetter(), snowLetter());
    EXPECT_TRUE(g->isShowingPendant());
    // back() is used because the launch already opened winter on the pendant.
    EXPECT_EQ(openedLetters().back(), (PendingGift{snowLetter(), "pendant"}));
}

TEST_F(ImportDialog, WhileThePageLoadsTheLetterIsStoredAndShownWhenReady)
{
    // Without pageReady the letter is stored at once but held as the pending gift.
    launch();
    importText(kSnowCode);
    EXPECT_EQ(storedLetter(), snowLetter());
    EXPECT_EQ(g->pendingGift(), (PendingGift{snowLetter(), "pendant"}));
    pageReady();
    // Once the page is ready, the pending letter is opened exactly once.
    EXPECT_EQ(openedLetters(), (std::vector<PendingGift>{{snowLetter(), "pendant"}}));
}
