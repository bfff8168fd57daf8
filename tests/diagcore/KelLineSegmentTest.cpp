// The segment functions of streams and lines: orientations with y growing
// downwards, distances against an independent formula, projection onto a
// segment, the segment hit test in device pixels and the orthogonal
// helpers.
#include "diagcore/model/KelLineSegment.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

// The y difference is negated, so a segment going up the screen has a positive angle, and results
// run from above -180 up to 180. Straight left must give 180, although atan2 on a negated
// floating-point zero would give -180.
TEST(KelLineSegment, Orientation)
{
    const struct {
        const char* name;
        KePoint a, b;
        int want;
    } rows[] = {
        {"right", {0, 0}, {100, 0}, 0},
        {"left", {100, 0}, {0, 0}, 180},
        {"down the screen", {0, 0}, {0, 50}, -90},
        {"up the screen", {0, 50}, {0, 0}, 90},
        {"one point", {7, 7}, {7, 7}, 0},
        {"up and right", {0, 0}, {10, -10}, 45},
        {"down and right", {0, 0}, {10, 10}, -45},
        {"up and left", {0, 0}, {-10, -10}, 135},
        {"down and left", {0, 0}, {-10, 10}, -135},
        {"steep, rounded", {0, 0}, {10, -20}, 63},
        {"shallow, rounded", {0, 0}, {-30, 1}, -178},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GetSegmentOrientation(row.a, row.b), row.want);
        EXPECT_NEAR(GetSegmentAngle(row.a, row.b), row.want, 0.5);
    }
    // The unrounded angle of a sloping segment keeps its fraction.
    EXPECT_NEAR(GetSegmentAngle(KePoint(0, 0), KePoint(10, -20)), 63.4349, 1e-3);
}

// Turning by half a circle folds back into the range of the orientations: 45 becomes -135 instead
// of 225, and 0 and 180 swap, so -180 does not appear.
TEST(KelLineSegment, ReverseOrientationStaysInRange)
{
    const struct {
        int in, want;
    } rows[] = {{0, 180}, {180, 0}, {90, -90}, {-90, 90}, {45, -135}, {-179, 1}, {1, -179}};
    for (const auto& row : rows)
        EXPECT_EQ(ReverseOrientation(row.in), row.want) << row.in;
}

TEST(KelLineSegment, PointToLineDistanceAgreesWithCrossProduct)
{
    // The distance is to the endless line, not to the segment: (30, 30) lies well beyond the end
    // (10, 10) and must still count as 0.
    const struct {
        const char* name;
        KePoint a, b, p;
    } rows[] = {
        {"horizontal", {0, 0}, {100, 0}, {30, 12}},
        {"vertical", {5, 0}, {5, 100}, {-20, 40}},
        // A slope of 2/3 truncates to 0 in integers, which gives 10 here.
        {"shallow slope", {0, 0}, {3, 2}, {0, 10}},
        {"steep slope", {0, 0}, {2, 7}, {10, 0}},
        {"slope down to the left", {40, 40}, {-60, 10}, {0, 90}},
        {"far from the segment's ends", {100, 100}, {110, 125}, {-400, 300}},
        {"on the line", {0, 0}, {10, 10}, {30, 30}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const double dx = row.b.x - row.a.x, dy = row.b.y - row.a.y;
        // The cross product is the area of the parallelogram on the segment; divided by the
        // segment's length it gives the height, which is the wanted distance. For the shallow
        // slope, 3 * 10 - 2 * 0 is 30, over 3.606 about 8.32, too far from the truncated 10 to
        // pass within 1.
        const double cross = dx * (row.p.y - row.a.y) - dy * (row.p.x - row.a.x);
        const double independent = std::fabs(cross) / std::hypot(dx, dy);
        EXPECT_NEAR(std::abs(GetPointToLineDistance(row.a, row.b, row.p)), independent, 1.0);
    }
}

TEST(KelLineSegment, ConstrainPointToSegment)
{
    // Within the segment the distance is the perpendicular one: (0, -100) drops onto (50, -50),
    // 70.7 away, rounded to 71. Past an end the point moves to that end and the distance is the
    // mean of the overshoot and the sideways offset, so (-2, 20) gives (10 + 2) / 2 = 6, not the
    // straight 10.2.
    const struct {
        const char* name;
        KePoint a, b, p;
        KePoint want;
        int distance;
    } rows[] = {
        {"across a horizontal", {0, 0}, {10, 0}, {5, 7}, {5, 0}, 7},
        {"beyond its end: across and along averaged", {0, 0}, {10, 0}, {14, 4}, {10, 0}, 4},
        {"beyond the start of a reversed one", {10, 0}, {0, 0}, {-6, 2}, {0, 0}, 4},
        {"on an end", {0, 0}, {10, 0}, {10, 0}, {10, 0}, 0},
        {"across a vertical", {0, 0}, {0, 10}, {3, 5}, {0, 5}, 3},
        {"beyond a vertical's end", {0, 0}, {0, 10}, {-2, 20}, {0, 10}, 6},
        {"onto a sloping segment", {0, 0}, {100, -100}, {0, -100}, {50, -50}, 71},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KePoint p = row.p;
        EXPECT_EQ(ConstrainPointToSegment(row.a, row.b, p), row.distance);
        EXPECT_EQ(p, row.want);
    }
}

TEST(KelLineSegment, RotatePointByAngle)
{
    // The centre is (10, 10) and the point starts 20 units to its right. Positive degrees turn it
    // against the clock as seen on the screen, so 90 puts it 20 above, at (10, -10), and 450 comes
    // down to the same quarter turn.
    const struct {
        const char* name;
        double degrees;
        KePoint want;
    } rows[] = {
        {"a quarter turn", 90, {10, -10}},
        {"a negative quarter turn is three quarters", -90, {10, 30}},
        {"a whole turn", 360, {30, 10}},
        {"half a turn", 180, {-10, 10}},
        {"beyond a turn", 450, {10, -10}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KePoint p(30, 10);
        RotatePointByAngle(10, 10, p, row.degrees);
        EXPECT_EQ(p, row.want);
    }
}

TEST(KelLineSegment, EnclosureAndInflatedRect)
{
    // The rectangle is half-open, so right and bottom lie one past the last covered unit. A width
    // of 5 adds half of it rounded up, 3 on each side: x runs from -3 to 10 + 3 + 1 = 14. With the
    // last field TRUE the width drops out and just the margin of 2 is added.
    EXPECT_EQ(GetSegmentEnclosure(KelHitSegment{{10, 20}, {0, 5}, 0, FALSE}, 0), KeRect(0, 5, 11, 21));
    EXPECT_EQ(GetSegmentEnclosure(KelHitSegment{{0, 0}, {10, 0}, 5, FALSE}, 0), KeRect(-3, -3, 14, 4));
    EXPECT_EQ(GetSegmentEnclosure(KelHitSegment{{0, 0}, {10, 0}, 5, TRUE}, 2), KeRect(-2, -2, 13, 3));

    // Ordered first, this is (0, 0) to (10, 20); inflated by 2 it covers x from -2 to 11 and y
    // from -2 to 21.
    const KeRect r(10, 20, 0, 0);   // not ordered
    EXPECT_TRUE(PtInInflatedRect(r, KePoint(-2, -2), 2));
    EXPECT_FALSE(PtInInflatedRect(r, KePoint(-3, 0), 2));
    EXPECT_TRUE(PtInInflatedRect(r, KePoint(11, 21), 2));
    EXPECT_FALSE(PtInInflatedRect(r, KePoint(12, 0), 2));   // half-open
}

TEST(KelLineSegment, HitTestSegmentInDevicePixels)
{
    // Coordinates and width are logical units, while the range of 5 passed below and the returned
    // distance are device pixels. At scale 2 an offset of 3 units is 6 pixels and misses. A
    // counted width of 6 adds 3 to the range, so 8 still hits. The sloping row lies 6 / sqrt(2),
    // about 4.2, away.
    const struct {
        const char* name;
        int scale;
        KelHitSegment segment;
        KePoint p;
        BOOL hit;
        int distance;   ///< when hit, absolute
    } rows[] = {
        {"on the segment", 1, {{0, 0}, {100, 0}, 0, TRUE}, {50, 0}, TRUE, 0},
        {"at the range", 1, {{0, 0}, {100, 0}, 0, TRUE}, {50, 5}, TRUE, 5},
        {"past the range", 1, {{0, 0}, {100, 0}, 0, TRUE}, {50, 6}, FALSE, 0},
        {"past an end", 1, {{0, 0}, {100, 0}, 0, TRUE}, {106, 0}, FALSE, 0},
        {"range counts pixels: 3 units at scale 2", 2, {{0, 0}, {40, 0}, 0, TRUE}, {20, 3}, FALSE, 0},
        {"2 units at scale 2", 2, {{0, 0}, {40, 0}, 0, TRUE}, {20, 2}, TRUE, 4},
        {"half the width widens the range", 1, {{0, 0}, {100, 0}, 6, FALSE}, {50, 8}, TRUE, 8},
        {"unless the width is taken as zero", 1, {{0, 0}, {100, 0}, 6, TRUE}, {50, 8}, FALSE, 0},
        {"near a sloping segment", 1, {{0, 0}, {40, 40}, 0, TRUE}, {20, 26}, TRUE, 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(10, 10);
        canvas.Map(row.scale, POINT{0, 0});
        // No row expects a distance of 1, so a hit that leaves this value unset fails the check
        // below.
        int distance = -1;
        EXPECT_EQ(HitTestSegment(&canvas.draw, row.segment, row.p, 5, distance), row.hit);
        if (row.hit) {
            EXPECT_EQ(std::abs(distance), row.distance);
        }
    }
}

TEST(KelLineSegment, NearAlongAxisInDevicePixels)
{
    Canvas canvas(10, 10);
    // At 2 pixels to the unit, the limit of 7 pixels falls between 3 units (6 pixels) and 4 units
    // (8).
    canvas.Map(2, POINT{0, 0});
    EXPECT_TRUE(IsNearAlongAxisDP(&canvas.draw, KePoint(0, 0), KePoint(3, 0), 7));
    EXPECT_FALSE(IsNearAlongAxisDP(&canvas.draw, KePoint(0, 0), KePoint(4, 0), 7));   // 8 pixels
    EXPECT_TRUE(IsNearAlongAxisDP(&canvas.draw, KePoint(5, 1), KePoint(5, -2), 7));
    EXPECT_FALSE(IsNearAlongAxisDP(&canvas.draw, KePoint(5, 1), KePoint(5, 1), 7));    // the same point
    EXPECT_FALSE(IsNearAlongAxisDP(&canvas.draw, KePoint(0, 0), KePoint(1, 1), 7));    // off the axes
}

TEST(KelLineSegment, LengthAndOrthoDirection)
{
    EXPECT_EQ(GetSegmentLength(KePoint(0, 0), KePoint(0, -7)), 7.0);
    EXPECT_EQ(GetSegmentLength(KePoint(3, 0), KePoint(-7, 0)), 10.0);
    EXPECT_EQ(GetSegmentLength(KePoint(0, 0), KePoint(3, 4)), 5.0);

    // The codes run clockwise on the screen: 1 up, 2 right, 3 down, 4 left; 0 stands for no
    // movement and -1 for a segment off both axes.
    const struct {
        KePoint from, to;
        int want;
    } rows[] = {{{1, 1}, {1, 1}, 0}, {{0, 0}, {0, 5}, 3}, {{0, 5}, {0, 0}, 1},
                {{0, 0}, {5, 0}, 2}, {{5, 0}, {0, 0}, 4}, {{0, 0}, {1, 1}, -1}};
    for (const auto& row : rows)
        EXPECT_EQ(GetOrthoDirection(row.from, row.to), row.want) << row.to.x << "," << row.to.y;
}

TEST(KelLineSegment, ConstrainToOrtho)
{
    // Offsets are measured from the previous point (10, 20), and the smaller one is dropped: (13,
    // 40) is 3 off in x and 20 in y, so x snaps to 10. The flags that remain name the axes still
    // free to move.
    const struct {
        const char* name;
        BOOL ortho;
        KePoint point;
        KePoint want;
        WORD flags;
    } rows[] = {
        {"further off in y: takes the previous x", TRUE, {13, 40}, {10, 40}, kFreeAxisY},
        {"further off in x: takes the previous y", TRUE, {50, 22}, {50, 20}, kFreeAxisX},
        {"a tie takes the previous y", TRUE, {15, 25}, {15, 20}, kFreeAxisX},
        {"orthogonal lines off", FALSE, {13, 40}, {13, 40}, kFreeAxisX | kFreeAxisY},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelOptions options;
        options.SetOrthoLines(row.ortho);
        KePoint p = row.point;
        WORD flags = kFreeAxisX | kFreeAxisY;
        ConstrainToOrtho(&options, p, KePoint(10, 20), flags);
        EXPECT_EQ(p, row.want);
        EXPECT_EQ(flags, row.flags);
    }
}

// The walk over many segments passes some over in logical units; it must
// answer exactly as the device test at every zoom, flipped axes included.
TEST(KelLineSegment, ManySegmentsAnswerAsOne)
{
    // The range is in pixels, so its logical reach changes with the mapping and between the axes:
    // at 7 units to 2 pixels in x and 5 units to 1 in y, 4 pixels span 14 units across but 20
    // down. A shortcut in logical units has to allow for both, and for negative extents.
    const struct {
        const char* name;
        SIZE window, viewport;
    } mappings[] = {
        {"one to one", {1, 1}, {1, 1}},
        {"zoomed in", {1, 1}, {3, 3}},
        {"zoomed out, unevenly", {7, 5}, {2, 1}},
        {"y flipped, as millimetres", {10, -10}, {4, 4}},
        {"both flipped, fractional", {-3, -7}, {2, 5}},
    };
    const KelHitSegment segments[] = {
        {{0, 0}, {30, 0}, 0, TRUE},
        {{10, -20}, {10, 25}, 0, TRUE},
        {{-15, -15}, {20, 10}, 0, TRUE},
        {{5, 5}, {5, 5}, 0, TRUE},
        {{0, 0}, {30, 0}, 8, FALSE},
    };
    for (const auto& m : mappings) {
        SCOPED_TRACE(m.name);
        Canvas canvas(10, 10);
        // Separate scales and signs for the two axes need the anisotropic mode; the fixed modes
        // ignore the extents set next.
        canvas.dc.SetMapMode(MM_ANISOTROPIC);
        canvas.dc.SetWindowExt(m.window.cx, m.window.cy);
        canvas.dc.SetViewportExt(m.viewport.cx, m.viewport.cy);
        canvas.dc.SetViewportOrg(3, 4);
        int hits = 0, misses = 0;
        for (int y = -60; y <= 60; y += 1)
            for (int x = -60; x <= 70; x += 1) {
                const KePoint p(x, y);
                const KelSegmentHitTest walk(&canvas.draw, p, 4);
                for (const KelHitSegment& s : segments) {
                    int one = 0, many = 0;
                    const BOOL single = HitTestSegment(&canvas.draw, s, p, 4, one);
                    // The first disagreement ends the test, as one wrong mapping could otherwise
                    // report thousands. Distances are compared just on a hit, here with their
                    // sign.
                    ASSERT_EQ(walk.Hit(s, many), single) << x << "," << y;
                    if (single) {
                        EXPECT_EQ(many, one);
                        ++hits;
                    } else {
                        ++misses;
                    }
                }
            }
        // Both answers occur at every zoom, so the comparison means something.
        EXPECT_GT(hits, 0);
        EXPECT_GT(misses, 0);
    }
}
