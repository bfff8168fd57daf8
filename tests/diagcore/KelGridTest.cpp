/*
 * Checks how a grid moves points onto multiples of its spacing, and how its spacing and on/off
 * switch survive copying and storing. One table serves both Constrain and ConstrainOutsideRect,
 * with a field in the row choosing the method. Unusable spacings are accepted by the setter and
 * kept through Store and Load; it is the constraining that has to cope with them.
 */
#include "diagcore/model/KelGrid.h"

#include "../uibase/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr WORD X = KelGrid::constrainX, Y = KelGrid::constrainY;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct Row {
    double spacing;
    LONG x, y;
    WORD flags;
    BOOL outside;    ///< ConstrainOutsideRect over (0, 0, 100, 100)
    LONG toX, toY;
    BOOL result;
    int distance;    ///< Constrain only
};

TEST(KelGrid, Constraints)
{
    // Ties go to the lower multiple: 75 becomes 50, -75 becomes -100. With both axes the distance
    // is the mean: (74, 130) moves by 24 and 20, giving 22. In the outside rows a point within the
    // rectangle goes to the nearer edge, the middle to the far one, then outward to a multiple:
    // with spacing 30, 90 goes to 100 and on to 120. Without a usable spacing it stops at the
    // edge, and a point already outside stays put.
    const Row rows[] = {
        {50, 74, 0, X, FALSE, 50, 0, TRUE, 24},
        {50, 76, 0, X, FALSE, 100, 0, TRUE, 24},
        {50, 75, 0, X, FALSE, 50, 0, TRUE, 25},
        {50, -74, 0, X, FALSE, -50, 0, TRUE, 24},
        {50, -75, 0, X, FALSE, -100, 0, TRUE, 25},
        {50, 74, 0, X | Y, FALSE, 50, 0, TRUE, 12},
        {50, 74, 130, X | Y, FALSE, 50, 150, TRUE, 22},
        {50, 3, 130, Y, FALSE, 3, 150, TRUE, 20},
        {50, 74, 0, 0, FALSE, 74, 0, FALSE, 0},
        {50, 74, 0, 1, FALSE, 74, 0, FALSE, 0},
        {127, 200, 0, X, FALSE, 254, 0, TRUE, 54},
        {0, 74, 9, X | Y, FALSE, 74, 9, FALSE, 0},
        {-50, 74, 9, X, FALSE, 74, 9, FALSE, 0},
        {kNaN, 74, 9, X, FALSE, 74, 9, FALSE, 0},
        {kInf, 74, 9, Y, FALSE, 74, 9, FALSE, 0},
        {1e300, 74, 9, X, FALSE, 74, 9, FALSE, 0},
        {3e9, 74, -9, X | Y, FALSE, 74, -9, FALSE, 0},
        {1e-320, 74, 9, X, FALSE, 74, 9, FALSE, 0},
        {50, -30, 50, X, TRUE, -50, 50, TRUE, 0},
        {50, 130, 50, X, TRUE, 150, 50, TRUE, 0},
        {50, 60, 50, X, TRUE, 100, 50, TRUE, 0},
        {50, 20, 50, X, TRUE, 0, 50, TRUE, 0},
        {50, 50, 50, X, TRUE, 100, 50, TRUE, 0},
        {50, 50, 20, Y, TRUE, 50, 0, TRUE, 0},
        {50, 50, 130, Y, TRUE, 50, 150, TRUE, 0},
        {50, 60, 40, X | Y, TRUE, 100, 0, TRUE, 0},
        {50, 60, 50, 0, TRUE, 60, 50, TRUE, 0},
        {30, 90, 50, X, TRUE, 120, 50, TRUE, 0},
        {30, 40, 50, X, TRUE, 0, 50, TRUE, 0},
        {0, 60, 50, X, TRUE, 100, 50, TRUE, 0},
        {kNaN, 20, 50, X | Y, TRUE, 0, 100, TRUE, 0},
        {1e300, -30, 50, X, TRUE, -30, 50, TRUE, 0},
        {-50, 130, 50, X, TRUE, 130, 50, TRUE, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.outside ? "outside " : "plain ") + std::to_string(r.spacing) + " (" +
                     std::to_string(r.x) + ", " + std::to_string(r.y) + ") flags " + std::to_string(r.flags));
        KelGrid grid;
        grid.SetGridSpacing(r.spacing);
        KePoint p(r.x, r.y);
        // Refused rows expect 0, so starting at -1 shows that Constrain writes the distance even
        // when it returns FALSE.
        int distance = -1;
        BOOL result;
        if (r.outside) {
            KeRect rect(0, 0, 100, 100);
            result = grid.ConstrainOutsideRect(&p, 0, 0, r.flags, distance, rect);
        } else {
            result = grid.Constrain(&p, 0, 0, r.flags, distance);
            // Compared for Constrain alone; the outside rows carry a filler 0.
            EXPECT_EQ(distance, r.distance);
        }
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(p.x, r.toX);
        EXPECT_EQ(p.y, r.toY);
    }
}

TEST(KelGrid, DefaultsCopiesAndStoredForm)
{
    KelGrid grid;
    EXPECT_EQ(grid.GetGridSpacing(), 50.0);
    EXPECT_TRUE(grid.IsGrid());
    grid.SetDefaultUSSpacing();
    EXPECT_EQ(grid.GetGridSpacing(), 127.0);
    grid.SetDefaultMetricSpacing();
    EXPECT_EQ(grid.GetGridSpacing(), 50.0);

    const struct { double spacing; BOOL on; BYTE bits; } rows[] = {
        {25.5, FALSE, 0x00}, {127.0, TRUE, 0x01}, {kInf, TRUE, 0x01}, {-3.0, FALSE, 0x00},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.spacing);
        KelGrid g;
        g.SetGridSpacing(r.spacing);
        g.SetGrid(r.on);
        KelGrid copy(g);
        EXPECT_EQ(copy.GetGridSpacing(), r.spacing);
        EXPECT_EQ(copy.IsGrid(), r.on);
        const ByteVec bytes = StoreBytes([&](KeArchive& ar) { g.Store(ar); });
        Bytes expected;
        // Nine bytes: the spacing as a raw eight-byte double, then one byte whose lowest bit is
        // the switch.
        expected.raw(&r.spacing, 8).u8(r.bits);
        EXPECT_EQ(bytes, expected.v);
        KelGrid back;
        LoadBytes(bytes, [&](KeArchive& ar) { back.Load(ar); });
        EXPECT_EQ(back.GetGridSpacing(), r.spacing) << "kept as read";
        EXPECT_EQ(back.IsGrid(), r.on);
    }

    // The reserved bit and the others are not the switch.
    double s = 50.0;
    Bytes reserved;
    // 0xFE sets every bit but the lowest. A new grid is on, so FALSE afterwards must come from the
    // byte read.
    reserved.raw(&s, 8).u8(0xFE);
    KelGrid back;
    LoadBytes(reserved.v, [&](KeArchive& ar) { back.Load(ar); });
    EXPECT_FALSE(back.IsGrid());
}

} // namespace
