// The objects built at launch: menus, status item, web view and both windows, with their exact
// properties; and what exists before launch.
#include "app/shell_objects.h"
#include "garden_fixture.h"

namespace {

// A null title marks a row that must be a separator; action and key are then unused.
struct ExpectedItem {
    const char* title;
    const char* action;
    const char* key;
};

// Checks the item count first, then each row in order. targetsGarden applies to every
// non-separator row, and no row may have a submenu.
void expectItems(const Menu& menu, const std::vector<ExpectedItem>& expected, bool targetsGarden)
{
    ASSERT_EQ(menu.items.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        const MenuItem& item = menu.items[i];
        if (expected[i].title == nullptr) {
            EXPECT_TRUE(item.separator);
            continue;
        }
        EXPECT_FALSE(item.separator);
        EXPECT_EQ(item.title, expected[i].title);
        EXPECT_EQ(item.action, expected[i].action);
        EXPECT_EQ(item.keyEquivalent, expected[i].key);
        EXPECT_EQ(item.targetsGarden, targetsGarden);
        EXPECT_EQ(item.submenu, nullptr);
    }
}

}  // namespace

TEST(ShellObjects, ActionsMenuHoldsSevenCommandsAndTwoSeparatorsInOrder)
{
    const Menu menu = actionsMenu();
    EXPECT_EQ(menu.title, "花信");
    // Nine rows: seven commands and two separators. Only compose has a key equivalent, "n".
    expectItems(menu,
                {{"制作一份花信", "compose", "n"},
                 {"回看收藏的花信", "readAgain", ""},
                 {"显示桌面挂饰", "showSaved", ""},
                 {"收起桌面挂饰", "hidePendant", ""},
                 {nullptr, nullptr, nullptr},
                 {"导入收藏码…", "importCode", ""},
                 {"导出送给朋友的网页…", "exportCard", ""},
                 {nullptr, nullptr, nullptr},
                 {"退出琥珀灯笺", "quit", ""}},
                true);
}

TEST(ShellObjects, MainMenuHasApplicationActionsAndEditMenus)
{
    const Menu menu = mainMenu();
    // Three top-level items: the application menu, the actions menu and the edit menu.
    ASSERT_EQ(menu.items.size(), 3u);

    // The application item has an empty title and no action; it exists only to hold its submenu.
    const MenuItem& application = menu.items[0];
    EXPECT_EQ(application.title, "");
    EXPECT_EQ(application.action, "");
    ASSERT_TRUE(application.submenu);
    EXPECT_EQ(application.submenu->title, "琥珀灯笺");
    // Quit here has the key "q"; the actions menu's quit has none.
    expectItems(*application.submenu, {{"退出琥珀灯笺", "quit", "q"}}, true);

    EXPECT_EQ(menu.items[1].title, "花信");
    EXPECT_EQ(menu.items[1].action, "");
    ASSERT_TRUE(menu.items[1].submenu);
    // The 花信 submenu must equal actionsMenu() exactly.
    EXPECT_EQ(*menu.items[1].submenu, actionsMenu());

    // Edit actions are the colon-ended selectors, checked with targetsGarden false.
    EXPECT_EQ(menu.items[2].title, "编辑");
    ASSERT_TRUE(menu.items[2].submenu);
    EXPECT_EQ(menu.items[2].submenu->title, "编辑");
    // Editing goes to the focused view: no target.
    expectItems(*menu.items[2].submenu,
                {{"撤销", "undo:", "z"}, {"剪切", "cut:", "x"}, {"复制", "copy:", "c"}, {"粘贴", "paste:", "v"},
                 {"全选", "selectAll:", "a"}},
                false);
}

TEST(ShellObjects, EditorWindowProperties)
{
    // A 790 by 660 editor window with a minimum size of 370 by 480 at normal window level.
    const WindowSpec spec = editorWindowSpec();
    EXPECT_EQ(spec.kind, WindowKind::Window);
    EXPECT_EQ(spec.contentRect, (Rect{{0, 0}, {790, 660}}));
    EXPECT_EQ(spec.styleMask, 15u);
    EXPECT_EQ(spec.backing, 2);
    EXPECT_FALSE(spec.defer);
    EXPECT_EQ(spec.title, "琥珀灯笺");
    EXPECT_FALSE(spec.releasedWhenClosed);
    EXPECT_EQ(spec.minSize, (Size{370, 480}));
    EXPECT_EQ(spec.level, kNormalWindowLevel);
}

TEST(ShellObjects, PendantPanelProperties)
{
    // The panel's content is the same 258 by 366 as the pendant size used for placement. It is
    // transparent, has no shadow and sits one level above desktop icons.
    const WindowSpec spec = pendantPanelSpec();
    EXPECT_EQ(spec.kind, WindowKind::Panel);
    EXPECT_EQ(spec.contentRect, (Rect{{0, 0}, {258, 366}}));
    EXPECT_EQ(spec.styleMask, 128u);
    EXPECT_EQ(spec.backing, 2);
    EXPECT_FALSE(spec.defer);
    EXPECT_EQ(spec.title, "生日花圣诞树");
    EXPECT_FALSE(spec.opaque);
    EXPECT_TRUE(spec.clearBackground);
    EXPECT_FALSE(spec.hasShadow);
    EXPECT_FALSE(spec.releasedWhenClosed);
    EXPECT_FALSE(spec.hidesOnDeactivate);
    EXPECT_FALSE(spec.floatingPanel);
    EXPECT_EQ(spec.level, kDesktopIconWindowLevel + 1);
    EXPECT_EQ(spec.collectionBehavior, 81u);
}

using GardenConstruction = GardenTest;

// Before launch there is no editor, pendant, web view or saved letter, the page is not ready and
// nothing is parked.
TEST_F(GardenConstruction, HoldsNothingVisibleAndTwoDistinctHosts)
{
    EXPECT_FALSE(g->editor);
    EXPECT_FALSE(g->pendant);
    EXPECT_FALSE(g->web);
    EXPECT_FALSE(g->saved);
    EXPECT_FALSE(g->isReady());
    EXPECT_FALSE(g->pendingGift());
    EXPECT_FALSE(g->isShowingPendant());
    // The two host views already exist and are different objects, one for each window.
    ASSERT_TRUE(g->editorHostView() && g->pendantHostView());
    EXPECT_NE(g->editorHostView(), g->pendantHostView());
    EXPECT_EQ(g->pageURL(), kFakePageURL);
    // Construction reads no setting and makes no window.
    EXPECT_TRUE(fake.log.startingWith("defaults.").empty());
    EXPECT_TRUE(fake.log.startingWith("windows.").empty());
}

TEST_F(GardenConstruction, WithoutAStoreUsesTheStandardOne)
{
    FakeDefaultsStore other(fake.log);
    // create without a store uses fake.defaults; given a store, it uses that one.
    EXPECT_EQ(&Garden::create(fake)->defaults(), &fake.defaults);
    EXPECT_EQ(&Garden::create(fake, &other)->defaults(), &other);
}

using Launch = GardenTest;

TEST_F(Launch, BuildsMenuStatusItemWebViewEditorPendantInOrderThenLoadsThePage)
{
    launch();
    // Launch order: main menu, status item (length −1), web view, editor, pendant, then a read of
    // the kept letter, then loading the page.
    EXPECT_TRUE(inOrder(fake.log, {"app.setMainMenu", "statusBar.statusItemWithLength -1",
                                   "webViews.makeWebView 0x0", "windows.makeWindow editor",
                                   "windows.makeWindow pendant", "defaults.dataForKey keptFlower",
                                   std::string("web.loadFileURL ") + kFakePageURL + " " + kFakePageURL}));
    ASSERT_TRUE(fake.app.mainMenu);
    EXPECT_EQ(*fake.app.mainMenu, mainMenu());
}

TEST_F(Launch, StatusItemHasImageToolTipAndActionsMenu)
{
    launch();
    // The button gets its image and tooltip before the status item gets its menu.
    EXPECT_TRUE(inOrder(fake.log, {"statusItem.setButtonImage sparkles 琥珀灯笺", "statusItem.setToolTip 琥珀灯笺",
                                   "statusItem.setMenu 花信"}));
    EXPECT_EQ(fake.bar.made.at(0)->menu, actionsMenu());
}

TEST_F(Launch, StatusItemWithoutButtonStillGetsItsMenu)
{
    // Without a button, image and tooltip are skipped but the menu is still set.
    fake.bar.itemsHaveButton = false;
    launch();
    EXPECT_TRUE(fake.log.startingWith("statusItem.setButtonImage").empty());
    EXPECT_TRUE(fake.log.startingWith("statusItem.setToolTip").empty());
    EXPECT_TRUE(fake.log.contains("statusItem.setMenu 花信"));
}

TEST_F(Launch, WebViewIsConfiguredForThePage)
{
    launch();
    const FakeWebView& web = fake.web();
    EXPECT_EQ(g->web.get(), &web);
    // Non-persistent data store, exactly one script handler named brevinGift with the garden as
    // handler, and the garden as navigation delegate.
    EXPECT_TRUE(web.configuration.nonPersistentDataStore);
    ASSERT_EQ(web.configuration.scriptMessageHandlers.size(), 1u);
    EXPECT_EQ(web.configuration.scriptMessageHandlers[0].first, "brevinGift");
    EXPECT_EQ(web.configuration.scriptMessageHandlers[0].second, g.get());
    EXPECT_EQ(web.navigationDelegate, g.get());
    EXPECT_FALSE(web.drawsBackground);
    EXPECT_TRUE(web.underPageBackgroundClear);
}

TEST_F(Launch, WindowsHaveGardenAsDelegateAndTheHostsAsContent)
{
    launch();
    EXPECT_EQ(fake.editor().delegate, g.get());
    EXPECT_EQ(fake.pendant().delegate, g.get());
    EXPECT_EQ(fake.editor().content, g->editorHostView());
    EXPECT_EQ(fake.pendant().content, g->pendantHostView());
    EXPECT_EQ(fake.editor().spec.title, editorWindowSpec().title);
    EXPECT_EQ(fake.pendant().spec.collectionBehavior, pendantPanelSpec().collectionBehavior);
    // Each window gets its delegate and content view right after it is made, and the editor is
    // centered before the pendant is built.
    EXPECT_TRUE(inOrder(fake.log, {"windows.makeWindow editor", "editor.setDelegate", "editor.setContentView editorHost",
                                   "editor.center", "windows.makeWindow pendant", "pendant.setDelegate",
                                   "pendant.setContentView pendantHost"}));
}

TEST_F(Launch, WithoutThePageStopsBeforeAnyWindowWithAMessage)
{
    // With no page in the bundle, launch shows one alert and terminates before making a main menu,
    // web view or window.
    fake.bundle.page.reset();
    auto pageless = Garden::create(fake);
    pageless->applicationDidFinishLaunching();
    EXPECT_TRUE(fake.app.terminated);
    EXPECT_EQ(fake.alertPresenter.shown.size(), 1u);
    EXPECT_TRUE(fake.windowFactory.made.empty());
    EXPECT_TRUE(fake.webViewFactory.made.empty());
    EXPECT_FALSE(fake.app.mainMenu);
}

TEST_F(Launch, PerformReachesEverySevenCommandsByName)
{
    launchReady();
    // A selector from the edit menu and a wrong-case name are both refused.
    EXPECT_FALSE(g->perform("undo:"));
    EXPECT_FALSE(g->perform("Compose"));

    fake.log.clear();
    EXPECT_TRUE(g->perform("compose"));
    EXPECT_EQ(composeCalls(), 1u);
    EXPECT_TRUE(g->perform("readAgain"));
    // readAgain goes through compose too, so the count reaches 2.
    EXPECT_EQ(composeCalls(), 2u);
    EXPECT_TRUE(g->perform("showSaved"));
    // With nothing kept, showSaved shows an alert instead of the pendant.
    EXPECT_TRUE(fake.log.contains("alert 还没有收藏的树"));
    EXPECT_TRUE(g->perform("hidePendant"));
    EXPECT_TRUE(fake.log.contains("defaults.setBool showOnLaunch false"));
    // An answer is queued so the import dialog that perform opens gets a reply.
    fake.alertPresenter.answers.push_back({1001, ""});
    EXPECT_TRUE(g->perform("importCode"));
    EXPECT_TRUE(fake.log.contains("alert 导入收藏码"));
    EXPECT_TRUE(g->perform("exportCard"));
    EXPECT_TRUE(fake.log.contains("web.callAsyncJavaScript return window.brevinGarden.gift()"));
    EXPECT_TRUE(g->perform("quit"));
    // quit terminates the app.
    EXPECT_TRUE(fake.app.terminated);
}
