/*
 * Checks the small arithmetic, string and rectangle helpers with fixed inputs, many of them at the
 * edges: halves, values outside the int range, full buffers and touching borders.
 */
#include "uibase/KeHelpers.h"
#include "uibase/KePoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DoubleToInt, RoundsHalfAwayFromZero)
{
    // Values beyond int are clamped to its limits and NaN gives 0, because a plain cast of either
    // is undefined in C++.
    struct { double in; int out; } cases[] = {
        {2.5, 3}, {-2.5, -3}, {-0.4, 0}, {1.49, 1}, {0.5, 1}, {-0.5, -1}, {0.0, 0},
        {1e12, std::numeric_limits<int>::max()}, {-1e12, std::numeric_limits<int>::min()},
        {std::nan(""), 0}, {INFINITY, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DoubleToInt(c.in), c.out) << c.in;
    EXPECT_EQ(DoubleToOrdinate(-7.5), -8);
}

TEST(RotateCoord, QuarterTurnsExactOthersRounded)
{
    // Each row holds centre, point, angle and expected point. With y growing downwards a positive
    // angle turns anticlockwise on screen: (100, 0) by 30 gives 86.6 and -50, rounded to (87,
    // -50).
    struct { const char* name; LONG cx, cy, x, y; int degrees; LONG ex, ey; } cases[] = {
        {"90", 0, 0, 10, 0, 90, 0, -10},
        {"450 is 90", 0, 0, 10, 0, 450, 0, -10},
        {"-90 is 270", 0, 0, 10, 0, -90, 0, 10},
        {"180 about a centre", 5, 5, 10, 5, 180, 0, 5},
        {"270", 0, 0, 0, 10, 270, -10, 0},
        {"0", 3, 3, 7, 9, 0, 7, 9},
        {"360", 3, 3, 7, 9, 360, 7, 9},
        {"45", 0, 0, 10, 0, 45, 7, -7},
        {"30", 0, 0, 100, 0, 30, 87, -50},
        {"-400 goes through as -40", 0, 0, 100, 0, -400, 77, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LONG x = c.x, y = c.y;
        RotateCoord(c.cx, c.cy, &x, &y, c.degrees);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
    }
}

TEST(CStringHelpers, BoundedCopyAndAppend)
{
    char dst[6] = "zzzzz";
    // The limit excludes the terminator, so 5 characters need the 6 bytes of dst.
    StrnCpy(dst, "abcdefgh", 5);
    EXPECT_STREQ(dst, "abcde");
    StrnCpy(dst, "ab", 5);
    EXPECT_STREQ(dst, "ab");

    char cat[8] = "abc";
    // Here the limit is the length of the whole result, not of the appended part: "abc" has room
    // for two more, and a full string takes none.
    StrTCat(cat, "defgh", 5);
    EXPECT_STREQ(cat, "abcde");
    StrTCat(cat, "x", 5);
    EXPECT_STREQ(cat, "abcde");
}

TEST(RectHelpers, OrderAndContainment)
{
    RECT r{9, 8, 1, 2};
    OrderRect(&r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 8);

    // Each coordinate is ordered on its own, so the results (2, 1) and (5, 7) are corners that
    // neither input point had.
    KePoint pts[2] = {KePoint(5, 1), KePoint(2, 7)};
    OrderRectPts(pts);
    EXPECT_EQ(pts[0], KePoint(2, 1));
    EXPECT_EQ(pts[1], KePoint(5, 7));
    SwapPts(&pts[0], &pts[1]);
    EXPECT_EQ(pts[0], KePoint(5, 7));

    // Shared edges count as inside; across fails because its right edge, 11, passes 10.
    const RECT outer{0, 0, 10, 10}, inner{0, 2, 10, 9}, across{5, 5, 11, 6};
    EXPECT_TRUE(IsRectInRect(&inner, &outer));
    EXPECT_TRUE(IsRectInRect(&outer, &outer));
    EXPECT_FALSE(IsRectInRect(&across, &outer));
}

} // namespace
