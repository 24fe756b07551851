// The small decisions of the window layer that need no display: click counts, the echo of the
// application's own moves, and the conversion between X11's and the application's coordinates.
#include <gtest/gtest.h>

#include "platform/gtk/click_counter.h"
#include "platform/gtk/move_echo_filter.h"
#include "platform/gtk/occlusion_state.h"
#include "platform/gtk/screen_geometry.h"

namespace {

struct Press {
    int button;
    double x, y;
    std::uint32_t timeMs;
    int expectedCount;
};

TEST(ClickCounterTest, CountsQuickPressesOfOneButtonInOnePlace)
{
    const Press series[] = {
        {1, 100, 100, 1000, 1},  // first press
        {1, 102, 101, 1200, 2},  // double click
        {1, 101, 100, 1500, 3},  // triple click
        {1, 101, 100, 2000, 1},  // too late: a new series
        {1, 120, 100, 2100, 1},  // too far
        {3, 120, 100, 2200, 1},  // another button
        {1, 120, 100, 2300, 1},  // back to the left button
        {1, 120, 100, 2300, 2},  // same instant still counts
        {1, 120, 100, 2299, 1},  // a clock that went back starts over
    };
    ClickCounter counter(400, 5);
    for (const Press& press : series) {
        SCOPED_TRACE(press.timeMs);
        EXPECT_EQ(counter.press(press.button, press.x, press.y, press.timeMs), press.expectedCount);
    }
}

TEST(MoveEchoFilterTest, RecognisesTheReportOfAnOwnMoveOnce)
{
    MoveEchoFilter filter;
    filter.expect({500, 300}, {0, 0}, 0);
    EXPECT_TRUE(filter.isEcho({500, 300}, 50));
    // The same position reported again later is the user's doing.
    EXPECT_FALSE(filter.isEcho({500, 300}, 60));
}

TEST(MoveEchoFilterTest, UserMovesAreNeverTakenForEchoes)
{
    MoveEchoFilter filter;
    EXPECT_FALSE(filter.isEcho({10, 10}, 0));

    // A move to where the window already stands causes no report; nothing is waited for.
    filter.expect({40, 40}, {40, 40}, 0);
    EXPECT_FALSE(filter.isEcho({40, 40}, 10));

    // A report of another place ends the wait: a later drag to that place is the user's.
    filter.expect({70, 70}, {40, 40}, 0);
    EXPECT_FALSE(filter.isEcho({90, 90}, 10));
    EXPECT_FALSE(filter.isEcho({70, 70}, 20));

    // An answer that never came is forgotten after a while.
    filter.expect({80, 80}, {70, 70}, 0);
    EXPECT_FALSE(filter.isEcho({80, 80}, 5000));
}

TEST(MoveEchoFilterTest, SeveralOwnMovesInARowAreAllEchoes)
{
    MoveEchoFilter filter;
    filter.expect({1, 1}, {0, 0}, 0);
    filter.expect({2, 2}, {1, 1}, 0);
    filter.expect({3, 3}, {2, 2}, 0);
    // The server may fold the first moves into the last.
    EXPECT_TRUE(filter.isEcho({2, 2}, 10));
    EXPECT_TRUE(filter.isEcho({3, 3}, 10));
    EXPECT_FALSE(filter.isEcho({1, 1}, 10));
}

TEST(OcclusionStateTest, VisibleWhileMappedNotIconifiedAndNotFullyCovered)
{
    OcclusionState state;
    EXPECT_FALSE(state.visible());
    EXPECT_FALSE(state.obscured(false));  // no change: still unmapped
    EXPECT_TRUE(state.mapped());
    EXPECT_TRUE(state.visible());
    EXPECT_TRUE(state.obscured(true));
    EXPECT_FALSE(state.visible());
    EXPECT_FALSE(state.iconified(true));  // already not visible: no change to tell
    EXPECT_FALSE(state.iconified(false));
    EXPECT_TRUE(state.obscured(false));
    EXPECT_TRUE(state.iconified(true));
    EXPECT_TRUE(state.iconified(false));
    // Covered, then hidden and shown again: uncovered until the server says otherwise.
    EXPECT_TRUE(state.obscured(true));
    EXPECT_FALSE(state.unmapped());
    EXPECT_TRUE(state.mapped());
    EXPECT_TRUE(state.visible());
}

struct RectCase {
    PixelRect pixels;
    PixelRect primary;
    Rect expected;
};

TEST(ScreenGeometryTest, ConvertsBetweenTopLeftPixelsAndBottomLeftPoints)
{
    const RectCase cases[] = {
        {{1166, 522, 258, 366}, {0, 0, 1440, 900}, {{1166, 12}, {258, 366}}},
        {{0, 0, 1440, 900}, {0, 0, 1440, 900}, {{0, 0}, {1440, 900}}},
        // A second monitor to the right of a primary that does not start at the origin.
        {{1920, 0, 1280, 1024}, {0, 56, 1920, 1080}, {{1920, 112}, {1280, 1024}}},
        // A monitor above the primary has positive y.
        {{0, -768, 1024, 768}, {0, 0, 1440, 900}, {{0, 900}, {1024, 768}}},
    };
    for (const RectCase& c : cases) {
        const Rect rect = toAppRect(c.pixels, c.primary);
        EXPECT_EQ(rect, c.expected);
        EXPECT_EQ(toPixelOrigin(rect.origin, rect.height(), c.primary), (PixelPoint{c.pixels.x, c.pixels.y}));
    }
    // Fractions of a point land on the nearest pixel.
    EXPECT_EQ(toPixelOrigin({100.4, 200.6}, 366, {0, 0, 1440, 900}), (PixelPoint{100, 333}));
}

}  // namespace
