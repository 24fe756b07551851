// Presses over the pendant: drag, read again, context menu.
#include "garden_fixture.h"
#include "pendant/drag_surface.h"

// Only a click count of exactly 2 sends readAgain. Every other count starts a window drag,
// including counts 3 and 4.
TEST(DragSurfaceAlone, PressesByClickCount)
{
    const struct {
        int clickCount;
        bool readsAgain;
    } cases[] = {{1, false}, {2, true}, {3, false}, {4, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.clickCount);
        FakePlatform fake;
        WindowSpec panel;
        panel.kind = WindowKind::Panel;
        // Builds the view tree the handler expects: a panel window, a host view as its content,
        // and the drag surface above it.
        auto pendant = fake.windowFactory.makeWindow(panel);
        auto host = fake.viewFactory.makeHostView();
        pendant->setContentView(host);
        auto surface = std::static_pointer_cast<FakeSurfaceView>(fake.viewFactory.makeDragSurface({}));
        host->addSubview(surface, Placement::Above, nullptr);
        // The handler reaches the app and the menu presenter, and sends readAgain as an app action
        // rather than calling the garden directly.
        surface->setHandler(std::make_unique<DragSurface>(fake.app, fake.menuPresenter));
        fake.log.clear();

        surface->press(row.clickCount);
        EXPECT_EQ(fake.log.entries(), std::vector<std::string>{row.readsAgain ? "app.sendAction readAgain"
                                                                               : "pendant.performDrag"});
    }
}

// The surface is never added to a window, so neither a left press nor a right press produces any
// log entry.
TEST(DragSurfaceAlone, WithoutWindowOrMenuNothingHappens)
{
    FakePlatform fake;
    auto surface = std::static_pointer_cast<FakeSurfaceView>(fake.viewFactory.makeDragSurface({}));
    surface->setHandler(std::make_unique<DragSurface>(fake.app, fake.menuPresenter));
    fake.log.clear();
    surface->press(1);
    surface->rightPress();
    EXPECT_TRUE(fake.log.entries().empty());
}

using DragSurfaceOverPendant = GardenTest;

TEST_F(DragSurfaceOverPendant, DoubleClickReadsTheKeptLetterInTheEditor)
{
    storeKept(snowLetter(), true);
    launchReady();
    // The first press of a double click already drags. The second sends readAgain once, which
    // moves the kept letter from the pendant into the editor.
    fake.dragSurface().press(1);
    fake.dragSurface().press(2);
    EXPECT_EQ(fake.log.count("app.sendAction readAgain"), 1u);
    EXPECT_EQ(openedLetters().back(), (PendingGift{snowLetter(), "read"}));
    EXPECT_FALSE(g->isShowingPendant());
    EXPECT_TRUE(fake.editor().onScreen);
}

TEST_F(DragSurfaceOverPendant, TripleClickReadsAgainOnceAndDragsOnTheThirdPress)
{
    launchReady();
    // The letter is presented on the pendant but never kept, so reading it again has to compose a
    // new letter instead.
    g->present(snowLetter(), "pendant");
    fake.log.clear();
    fake.dragSurface().press(1);
    fake.dragSurface().press(2);
    // Presses 1 and 3 each drag, and press 2 reads again, which accounts for the counts below.
    fake.dragSurface().press(3);
    EXPECT_EQ(fake.log.count("app.sendAction readAgain"), 1u);
    EXPECT_EQ(fake.log.count("pendant.performDrag"), 2u);
    // Nothing kept: the editor opens on a new letter.
    EXPECT_EQ(composeCalls(), 1u);
}

TEST_F(DragSurfaceOverPendant, RightPressOpensTheActionsMenuAtTheSurface)
{
    storeKept(snowLetter(), true);
    launchReady();
    fake.log.clear();
    fake.dragSurface().rightPress();
    // The menu pops up with the surface as its anchor.
    EXPECT_EQ(fake.log.entries(), std::vector<std::string>{"menus.popUpContextMenu 花信 dragSurface"});
}
