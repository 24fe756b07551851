// Where the pendant goes, and when its position is remembered.
#include "garden_fixture.h"
#include "pendant/placement.h"

namespace {

// A visible frame with origin (0, 70) and size 1440 by 805, so its top edge is at y = 875. Larger
// y is higher on screen, as the "above" case shows.
const Rect kLaptop{{0, 70}, {1440, 805}};
// The pendant's size, the same as the pendant panel's 258 by 366 content rect.
const Size kPendant{258, 366};

}  // namespace

TEST(Placement, DefaultPlaceIsTheBottomRightCornerOfTheMainVisibleFrame)
{
    // The expected point lies 16 left of flush right (1440 − 258 − 16 = 1166) and 12 above the
    // frame's bottom edge (70 + 12 = 82).
    EXPECT_EQ(defaultPendantPlace(kLaptop, 258), (Point{1166, 82}));
}

TEST(Placement, SavedPointIsClampedIntoTheFirstScreenItOverlapsEnough)
{
    const Rect right{{1440, 0}, {1920, 1080}};
    // The saved point counts for a screen only when the pendant overlaps that screen's visible
    // frame by more than 80 wide and more than 60 high; it is then clamped fully inside. For
    // example, x = 1359 spans 1359 to 1617, overlapping 81, so it is clamped to 1440 − 258 = 1182.
    // At (1300, 300) the pendant overlaps both screens enough, and the first screen listed
    // decides. A screen smaller than the pendant clamps it to the screen's origin.
    const struct {
        const char* name;
        Point saved;
        std::vector<Rect> screens;
        std::optional<Point> place;
    } cases[] = {
        {"whole pendant inside", {100, 200}, {kLaptop}, Point{100, 200}},
        {"50 past the right edge", {1440 - 258 + 50, 200}, {kLaptop}, Point{1440 - 258, 200}},
        {"below the visible frame", {100, 0}, {kLaptop}, Point{100, 70}},
        {"above the visible frame", {100, 700}, {kLaptop}, Point{100, 875 - 366}},
        {"overlap exactly 80 wide", {1440 - 80, 200}, {kLaptop}, std::nullopt},
        {"overlap 81 wide", {1440 - 81, 200}, {kLaptop}, Point{1440 - 258, 200}},
        {"overlap exactly 60 high", {100, 875 - 60}, {kLaptop}, std::nullopt},
        {"overlap 61 high", {100, 875 - 61}, {kLaptop}, Point{100, 875 - 366}},
        {"on no screen", {5000, 5000}, {kLaptop, right}, std::nullopt},
        {"on the second screen", {2000, 500}, {kLaptop, right}, Point{2000, 500}},
        {"over both: the first in order wins", {1300, 300}, {kLaptop, right}, Point{1440 - 258, 300}},
        {"over both, order reversed", {1300, 300}, {right, kLaptop}, Point{1440, 300}},
        {"screen smaller than the pendant", {10, 10}, {Rect{{0, 0}, {200, 300}}}, Point{0, 0}},
        {"no screens", {100, 200}, {}, std::nullopt},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // No screen overlapping enough, or no screens at all, gives nullopt rather than a clamped
        // point.
        EXPECT_EQ(savedPendantPlace(row.saved, kPendant, row.screens), row.place);
    }
}

using PendantPlacement = GardenTest;

TEST_F(PendantPlacement, WorkedExampleWithNothingSaved)
{
    storeKept(snowLetter(), true);
    launch();
    // With no stored position, launch uses the same default point as the pure function example
    // above.
    EXPECT_EQ(fake.pendant().frame().origin, (Point{1166, 82}));
}

TEST_F(PendantPlacement, SavedTextIsUsedUnroundedAndNeverRewrittenByPlacement)
{
    // The stored text is parsed to the exact fractional point. Placing the pendant there writes no
    // setString, so the stored text stays as it was.
    fake.defaults.values["glimmetPosition"] = std::string("{100.25, 200.5}");
    storeKept(snowLetter(), true);
    launch();
    EXPECT_EQ(fake.pendant().frame().origin, (Point{100.25, 200.5}));
    EXPECT_TRUE(fake.log.startingWith("defaults.setString").empty());
    EXPECT_EQ(std::get<std::string>(fake.defaults.values["glimmetPosition"]), "{100.25, 200.5}");
}

TEST_F(PendantPlacement, UnreadableSavedTextGoesToTheDefaultPlace)
{
    // Text that does not parse falls back to the default place instead of stopping placement.
    fake.defaults.values["glimmetPosition"] = std::string("garbage");
    storeKept(snowLetter(), true);
    launch();
    EXPECT_EQ(fake.pendant().frame().origin, (Point{1166, 82}));
}

TEST_F(PendantPlacement, UserMovesOfThePendantAreSavedAndNothingElse)
{
    launch();
    fake.pendant().userMove({10, 10});  // ordered out: the editor shows
    fake.editor().userMove({300, 300});
    // Neither a move of the hidden pendant nor any move of the editor saves a position.
    EXPECT_TRUE(fake.log.startingWith("defaults.setString").empty());

    g->present(snowLetter(), "pendant");
    pageReady();
    fake.editor().userMove({301, 301});
    EXPECT_TRUE(fake.log.startingWith("defaults.setString").empty());
    // Each user move of the shown pendant is saved in brace form, and negative or fractional
    // values are kept as they are.
    fake.pendant().userMove({1200, 23});
    fake.pendant().userMove({-12.5, 300.25});
    EXPECT_EQ(fake.log.startingWith("defaults.setString"),
              (std::vector<std::string>{"defaults.setString glimmetPosition {1200, 23}",
                                        "defaults.setString glimmetPosition {-12.5, 300.25}"}));
}

TEST_F(PendantPlacement, ScreenChangesReplaceThePendantOnlyWhileItShows)
{
    fake.defaults.values["glimmetPosition"] = std::string("{2000, 500}");
    launch();
    fake.log.clear();
    fake.changeScreens({Screen{{{0, 0}, {1440, 900}}, kLaptop}});
    // While the pendant is hidden, a screen change makes no pendant calls at all.
    EXPECT_TRUE(fake.log.startingWith("pendant.").empty());

    g->present(snowLetter(), "pendant");
    pageReady();
    EXPECT_EQ(fake.pendant().frame().origin, (Point{1166, 82}));  // the saved point is on no screen
    fake.changeScreens({Screen{{{0, 0}, {1440, 900}}, kLaptop}, Screen{{{1440, 0}, {1920, 1080}}, {{1440, 0}, {1920, 1080}}}});
    // Adding a screen that covers the saved point moves the shown pendant back to that point.
    EXPECT_EQ(fake.pendant().frame().origin, (Point{2000, 500}));
    // Re-placing the pendant after a screen change does not rewrite the stored text.
    EXPECT_EQ(std::get<std::string>(fake.defaults.values["glimmetPosition"]), "{2000, 500}");
}

TEST_F(PendantPlacement, WithoutAMainScreenNothingMovesAndLaterMovesAreStillSaved)
{
    // With the display list empty there is no main screen to place against.
    fake.displays.list.clear();
    storeKept(snowLetter(), true);
    launch();
    // So launch sets no origin for the pendant.
    EXPECT_TRUE(fake.log.startingWith("pendant.setFrameOrigin").empty());
    fake.pendant().userMove({40, 50});
    // A user move is still saved even though launch placed nothing.
    EXPECT_EQ(std::get<std::string>(fake.defaults.values["glimmetPosition"]), "{40, 50}");
}
