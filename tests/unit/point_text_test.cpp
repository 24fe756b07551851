// The stored text form of the pendant's position.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pendant/point_text.h"

TEST(PointText, WritesTheBraceAndCommaForm)
{
    EXPECT_EQ(pointText({1200, 23}), "{1200, 23}");
    EXPECT_EQ(pointText({-12.5, 300.25}), "{-12.5, 300.25}");
    // Negative zero is written as plain 0.
    EXPECT_EQ(pointText({0, -0.0}), "{0, 0}");
    // Very small values use exponent form with a two-digit exponent.
    EXPECT_EQ(pointText({0.1, 1e-7}), "{0.1, 1e-07}");
}

TEST(PointText, ReadsBackEveryWrittenPointExactly)
{
    // These values need every significant digit or sit at the ends of the double range, so a close
    // round trip would fail; it must be exact.
    const double values[] = {0, 1, -1, 0.1, 1.0 / 3, -2.0 / 3, 1166.0000000000002, 1e21, -1e-300, 4503599627370497.0,
                             std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (const double x : values) {
        for (const double y : values) {
            const auto read = pointFromText(pointText({x, y}));
            ASSERT_TRUE(read) << pointText({x, y});
            // All 144 pairs of the 12 values must read back bit-for-bit equal, not merely near.
            EXPECT_EQ(*read, (Point{x, y})) << pointText({x, y});
        }
    }
}

TEST(PointText, ReadsStoredFormsTolerantOfSpaces)
{
    // Spaces, tabs and newlines are allowed around each part, as are a leading plus sign, a number
    // starting with a dot and exponents in either case. The last row's longer digit string rounds
    // to the same double as 1166.0000000000002.
    const struct {
        const char* text;
        Point point;
    } cases[] = {
        {"{1200, 23}", {1200, 23}},
        {"{-12.5, 300.25}", {-12.5, 300.25}},
        {"{1200,23}", {1200, 23}},
        {"  { 1200 ,\t23 }\n", {1200, 23}},
        {"{+5, .5}", {5, 0.5}},
        {"{1e3, -2E-1}", {1000, -0.2}},
        {"{1166.000000000000227, 82}", {1166.0000000000002, 82}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(pointFromText(row.text), row.point);
    }
}

TEST(PointText, AnythingElseReadsAsNoPoint)
{
    // Refused forms include missing braces, a separator other than a comma, extra or missing
    // numbers, trailing text, NaN, infinities, overflow to infinity (1e999), hex, doubled signs
    // and a space inside a number.
    for (const char* text : {"", "{}", "{1}", "{1, }", "{, 2}", "1200, 23", "{1200, 23", "1200, 23}", "{1200; 23}",
                             "{a, b}", "{1, 2, 3}", "{1, 2}x", "{nan, 1}", "{inf, 1}", "{1, -infinity}", "{1e999, 0}",
                             "{0x10, 1}", "{+-5, 1}", "{1 2, 3}"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(pointFromText(text));
    }
}
