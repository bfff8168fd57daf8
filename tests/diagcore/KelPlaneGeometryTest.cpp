/*
 * Checks the geometry of points and arcs: turning, scaling and flipping points, telling whether a
 * point's direction lies in an arc, and finding the box around an arc. Page coordinates are used,
 * with y growing downwards and positive angles turning counter-clockwise, so a quarter turn takes
 * (10, 0) to (0, -10). Most tests run through a table of named cases. Point results are given as
 * numbers or by formula, while most arc boxes are compared with AnalyticArcBox, which works them
 * out in doubles from the equation of the ellipse.
 */
#include "diagcore/model/KelPlaneGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Written out because standard C++ does not define M_PI.
constexpr double kPi = 3.14159265358979323846;

TEST(KelPlaneGeometry, RotatePointAboutCentre)
{
    // The expected points are whole numbers after rounding. At 45 degrees, (10, 0) gives 10 *
    // 0.7071 = 7.07 in x and the negative of that in y, hence (7, -7).
    const struct {
        const char* name;
        POINT p, centre;
        short degrees;
        POINT result;
    } cases[] = {
        {"a quarter turn", {10, 0}, {0, 0}, 90, {0, -10}},
        {"minus a quarter turn", {10, 0}, {0, 0}, -90, {0, 10}},
        {"270 through the sine and cosine", {10, 0}, {0, 0}, 270, {0, 10}},
        {"a half turn", {10, 3}, {0, 0}, 180, {-10, -3}},
        {"no turn", {10, 3}, {0, 0}, 0, {10, 3}},
        {"a full turn", {10, 3}, {0, 0}, 360, {10, 3}},
        {"the centre itself", {4, 4}, {4, 4}, 45, {4, 4}},
        {"about another centre", {10, 0}, {5, 5}, 90, {0, 0}},
        {"45 degrees, rounded", {10, 0}, {0, 0}, 45, {7, -7}},
        {"30 degrees", {100, 0}, {0, 0}, 30, {87, -50}},
        {"-30 degrees about a negative centre", {-100, -100}, {-200, -100}, -30, {-113, -50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KePoint p(c.p);
        const KePoint centre(c.centre);
        // The turn works on the offset from the centre and adds the centre back. For (10, 0) about
        // (5, 5) by 90 degrees the offset (5, -5) becomes (-5, -5), which gives (0, 0). For the
        // last row the offset (100, 0) becomes (87, 50), which gives (-113, -50).
        RotatePointAboutCentre(&p, &centre, c.degrees);
        EXPECT_EQ(p.x, c.result.x);
        EXPECT_EQ(p.y, c.result.y);
    }
}

TEST(KelPlaneGeometry, QuarterTurnsBringPointsBack)
{
    for (short step : {90, -90, 180}) {
        SCOPED_TRACE(step);
        // Large uneven coordinates and a centre off the origin, so that an error of a single unit
        // in one of the turns would remain visible at the end.
        KePoint p(123457, -98765);
        const KePoint centre(-3001, 17);
        // Makes one full circle: four steps of 90 or -90 degrees, or two of 180. Integer points
        // would gather rounding errors here if quarter turns were not exact.
        for (int i = 0; i < 360 / std::abs(step); ++i)
            RotatePointAboutCentre(&p, &centre, step);
        EXPECT_EQ(p.x, 123457);
        EXPECT_EQ(p.y, -98765);
    }
}

TEST(KelPlaneGeometry, RotatePointByDegreesInSinglePrecision)
{
    const struct {
        float x, y;
        short degrees;
    } cases[] = {{10, 0, 90}, {10, 0, -90}, {3, 4, 180}, {10, 0, 270}, {7.5f, -2.25f, 30}, {100, 50, -135}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        float x = c.x, y = c.y;
        // The coordinates are changed in place, so the formulas below start from the values kept
        // in the row.
        RotatePointByDegrees(&x, &y, c.degrees);
        // Counter-clockwise on the page, where y grows downwards.
        const double r = c.degrees * kPi / 180;
        // For (10, 0) at 90 degrees these give x = 0 and y = -10. The largest result in the table
        // is about 106, where neighbouring floats lie some 7.6e-6 apart, so 1e-5 leaves room for
        // about one step of single precision.
        EXPECT_NEAR(x, std::sin(r) * c.y + std::cos(r) * c.x, 1e-5);
        EXPECT_NEAR(y, std::cos(r) * c.y - std::sin(r) * c.x, 1e-5);
    }
}

TEST(KelPlaneGeometry, QuarterTurnsAreExact)
{
    // (x, y) turned by 90 is (y, -x), by 180 (-x, -y), by -90 (-y, x),
    // with no trace of a sine or cosine that is almost 0.
    const struct {
        short degrees;
        float x, y, rx, ry;
    } cases[] = {
        {90, 10, 0, 0, -10},  {90, 0, 10, 10, 0},  {180, 10, 0, -10, 0}, {180, 0, 10, 0, -10},
        {-90, 10, 0, 0, 10},  {-90, 0, 10, -10, 0}, {90, 10, 5, 5, -10},  {0, 10, 5, 10, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " of (" << c.x << ", " << c.y << ")");
        float x = c.x, y = c.y;
        RotatePointByDegrees(&x, &y, c.degrees);
        // Compared for equality and not within a tolerance, since exactness is the point. A result
        // of -0 still passes, because it compares equal to 0.
        EXPECT_EQ(x, c.rx);
        EXPECT_EQ(y, c.ry);
    }
}

// Placement scales first, then turns and flips last. The way back has to undo the flip before the
// turn, and it does not undo the scale.
TEST(KelPlaneGeometry, ScaleRotateFlipAndBack)
{
    const struct {
        const char* name;
        POINT p;
        float sx, sy;
        short degrees;
        BOOL flipped;
        POINT placed;
    } cases[] = {
        {"scaled and flipped", {10, 5}, 2, 1, 0, TRUE, {-20, 5}},
        {"a quarter turn", {10, 0}, 1, 1, 90, FALSE, {0, -10}},
        {"a quarter turn, flipped", {10, 0}, 1, 1, 90, TRUE, {0, -10}},
        {"scaled, turned, flipped, rounded away from zero", {3, 4}, 1.5f, 2, 90, TRUE, {-8, -5}},
        {"a half turn", {-7, 2}, 1, 3, 180, FALSE, {7, -6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KePoint p(c.p);
        KePoint placed;
        // For (3, 4) with factors 1.5 and 2, the scaled point is (4.5, 8), the quarter turn makes
        // it (8, -4.5) and the flip (-8, -4.5), which rounds to (-8, -5). The function also
        // returns its first argument.
        EXPECT_EQ(ScaleRotateFlipPoint(&placed, &p, c.sx, c.sy, c.degrees, c.flipped), &placed);
        EXPECT_EQ(placed.x, c.placed.x);
        EXPECT_EQ(placed.y, c.placed.y);
    }

    // At 0 degrees only the flip is left to undo, which changes the sign of x.
    KePoint back(-20, 5);
    UnRotateAndUnFlipPoint(&back, 0, TRUE);
    EXPECT_EQ(back.x, 20);
    EXPECT_EQ(back.y, 5);

    // Unscaled, the way back undoes the placement (within rounding).
    for (short degrees : {0, 90, -90, 180, 37, 270, -300}) {
        for (BOOL flipped : {FALSE, TRUE}) {
            SCOPED_TRACE(std::to_string(degrees) + (flipped ? " flipped" : ""));
            const KePoint p(120, -45);
            KePoint q;
            ScaleRotateFlipPoint(&q, &p, 1, 1, degrees, flipped);
            // The scale was 1 in both directions, because this function takes no factors and so
            // could not return to p otherwise.
            UnRotateAndUnFlipPoint(&q, degrees, flipped);
            // Both ways round to whole units. At angles such as 37 degrees the two roundings can
            // add up, so a difference of one unit is allowed.
            EXPECT_NEAR(q.x, p.x, 1);
            EXPECT_NEAR(q.y, p.y, 1);
        }
    }
}

// The segment from a to b only chooses the direction of the mirror; the axis itself passes through
// a. A vertical segment mirrors y about a.y and a horizontal one mirrors x about a.x.
TEST(KelPlaneGeometry, FlipPoints)
{
    const struct {
        const char* name;
        POINT a, b;
        POINT p, result;
    } cases[] = {
        {"a vertical a-b mirrors y", {5, 0}, {5, 10}, {1, 2}, {1, -2}},
        {"a horizontal a-b mirrors x", {5, 0}, {9, 0}, {1, 2}, {9, 2}},
        {"a slanted a-b leaves it", {0, 0}, {1, 1}, {1, 2}, {1, 2}},
        {"a and b the same point: vertical", {3, 4}, {3, 4}, {1, 2}, {1, 6}},
        {"on the axis", {5, 2}, {9, 2}, {5, 7}, {5, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three equal points, of which only two are passed on; the third shows whether the
        // function keeps to its count.
        KePoint points[3] = {KePoint(c.p), KePoint(c.p), KePoint(c.p)};
        const KePoint a(c.a), b(c.b);
        // Mirroring takes twice the axis less the coordinate: x = 2 * 5 - 1 = 9 for the horizontal
        // segment. When a and b coincide at (3, 4) the vertical case applies, giving y = 2 * 4 - 2
        // = 6.
        FlipPoints(points, 2, &a, &b);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(points[i].x, c.result.x);
            EXPECT_EQ(points[i].y, c.result.y);
        }
        EXPECT_EQ(points[2].x, c.p.x);   // beyond the count: untouched
        EXPECT_EQ(points[2].y, c.p.y);
    }
}

// The point at angle degrees on a circle of radius 100 about (0, 0), in
// page coordinates (y downwards, angles counter-clockwise).
void OnCircle(double degrees, double& x, double& y)
{
    x = 100 * std::cos(degrees * kPi / 180);
    // Negated because y grows downwards: 90 degrees is the top of the circle, at (0, -100).
    y = -100 * std::sin(degrees * kPi / 180);
}

TEST(KelPlaneGeometry, IsAngleInArc)
{
    // An arc runs counter-clockwise from start to end. If start is the larger angle, as with 350
    // and 10, it passes through 0 and holds the angles above 350 and those below 10. Both ends are
    // excluded, unless they coincide and stand for the whole ellipse.
    const struct {
        const char* name;
        double start, end, at;
        BOOL in;
    } cases[] = {
        {"across 0: at 0", 350, 10, 0, TRUE},
        {"across 0: at 355", 350, 10, 355, TRUE},
        {"across 0: at 5", 350, 10, 5, TRUE},
        {"across 0: at 180", 350, 10, 180, FALSE},
        {"across 0: at 20", 350, 10, 20, FALSE},
        {"plain: inside", 10, 90, 45, TRUE},
        {"plain: outside", 10, 90, 200, FALSE},
        {"plain: the start excluded", 10, 90, 10, FALSE},
        {"plain: the end excluded", 10, 90, 90, FALSE},
        {"start and end coincide: the whole ellipse", 30, 30, 200, TRUE},
        {"start and end coincide: at the start", 30, 30, 30, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double sx, sy, ex, ey, x, y;
        // Equal angles go through the same calculation and give identical doubles, so the rows
        // that ask about the start or the end itself do not depend on rounding.
        OnCircle(c.start, sx, sy);
        OnCircle(c.end, ex, ey);
        OnCircle(c.at, x, y);
        EXPECT_EQ(IsAngleInArc(x, y, 0, 0, sx, sy, ex, ey), c.in);
    }
}

// The box of the arc worked out from the ellipse: its two ends where the
// radials meet it and the ends of its axes that lie on the arc.
struct Box {
    // Kept in doubles, so that the expected box adds no rounding of its own to the one unit
    // allowed.
    double left, top, right, bottom;
};

// Independent of the code under test. An arc reaches its limits either at its two ends or where it
// crosses an axis of the ellipse, so at most six points need to be looked at. The ellipse must
// have an extent: with rx and ry both 0 the radius below would be 0 / 0.
Box AnalyticArcBox(double l, double t, double r, double b, double sx, double sy, double ex, double ey)
{
    const double rx = (r - l) / 2, ry = (b - t) / 2, cx = l + rx, cy = t + ry;
    auto angle = [&](double x, double y) {
        // The difference in y is taken as cy - y to make angles counter-clockwise on the page.
        // atan2 gives values from -pi to pi, and the negative ones are moved up so that angles
        // compare from 0 to 2 pi.
        const double a = std::atan2(cy - y, x - cx);
        return a < 0 ? a + 2 * kPi : a;
    };
    auto at = [&](double a, double& x, double& y) {
        // The distance from the centre to the ellipse in the true direction a, which is where a
        // radial cuts it; the usual rx * cos(a), ry * sin(a) would take a as a parameter and miss
        // that point. With rx = 200 and ry = 100 at angle 0 this is 200 * 100 / 100 = 200.
        const double radius = rx * ry / std::hypot(ry * std::cos(a), rx * std::sin(a));
        x = cx + radius * std::cos(a);
        y = cy - radius * std::sin(a);
    };
    const double s = angle(sx, sy), e = angle(ex, ey);
    double x, y;
    at(s, x, y);
    // Starts as the single point at the start of the arc and only grows from there.
    Box box{x, y, x, y};
    auto take = [&](double px, double py) {
        box.left = std::min(box.left, px);
        box.right = std::max(box.right, px);
        box.top = std::min(box.top, py);
        box.bottom = std::max(box.bottom, py);
    };
    at(e, x, y);
    take(x, y);
    // The four ends of the axes, at 0, 90, 180 and 270 degrees.
    for (int q = 0; q < 4; ++q) {
        const double a = q * kPi / 2;
        // The same three cases as in IsAngleInArc: whole ellipse, plain arc, and arc across angle
        // 0. With s at 350 and e at 10 degrees, angle 0 counts because it is below e. Strict
        // comparison loses nothing, as both ends have been taken already.
        const bool on = s == e || (s < e ? s < a && a < e : a > s || a < e);
        if (on) {
            at(a, x, y);
            take(x, y);
        }
    }
    return box;
}

TEST(KelPlaneGeometry, CalcArcEnclosureIsWithinAUnitOfTheArcsBox)
{
    // The start and end points need not lie on the ellipse; only their direction from the centre
    // matters. In the first row the centre is (100, 100), so (300, 100) is angle 0 and (100, -50)
    // is 90 degrees, and the box runs from 100 to 200 across and from 0 to 100 down.
    const struct {
        const char* name;
        RECT r;
        POINT start, end;
    } cases[] = {
        {"a quarter of a circle", {0, 0, 200, 200}, {300, 100}, {100, -50}},
        {"half an ellipse over the top", {0, 0, 400, 200}, {400, 100}, {0, 100}},
        {"an arc across angle 0", {-300, -100, 300, 100}, {300, 150}, {300, -150}},
        {"three quarters, radials from far off", {10, 20, 410, 120}, {210, -1000}, {5000, 70}},
        {"a small arc", {0, 0, 21, 9}, {20, 0}, {0, 0}},
        {"start and end coincide: the whole ellipse", {0, 0, 200, 100}, {200, 50}, {200, 50}},
        {"start and end on one radial: the whole ellipse", {0, 0, 200, 100}, {150, 50}, {300, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeRect box;
        CalcArcEnclosure(c.r.left, c.r.top, c.r.right, c.r.bottom, c.start.x, c.start.y, c.end.x, c.end.y, &box);
        const Box want = AnalyticArcBox(c.r.left, c.r.top, c.r.right, c.r.bottom, c.start.x, c.start.y, c.end.x,
                                        c.end.y);
        // One unit of difference is allowed because the function answers in whole units while the
        // ellipse meets its radials anywhere between them.
        EXPECT_NEAR(box.left, want.left, 1);
        EXPECT_NEAR(box.right, want.right, 1);       // the last column itself
        EXPECT_NEAR(box.top, want.top, 1);
        EXPECT_NEAR(box.bottom - 1, want.bottom, 1); // one past the last row
    }
}

TEST(KelPlaneGeometry, HugeArcsAreMeasuredFromTheirExtremesAtOnce)
{
    // Boxes a file may name, far beyond what a unit-by-unit scan can cover
    // in reasonable time: the answer stays within a unit of the true box.
    const struct {
        const char* name;
        RECT r;
        POINT start, end;
    } cases[] = {
        {"a quarter of a huge circle", {0, 0, 4000000, 4000000}, {6000000, 2000000}, {2000000, -1000000}},
        {"half a wide ellipse", {-1000000000, 0, 1000000000, 200}, {1000000000, 100}, {-1000000000, 100}},
        {"the whole huge ellipse", {0, 0, 300000, 100000}, {300000, 50000}, {300000, 50000}},
        {"across angle 0", {-300000, -100000, 300000, 100000}, {300000, 150000}, {300000, -150000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeRect box;
        CalcArcEnclosure(c.r.left, c.r.top, c.r.right, c.r.bottom, c.start.x, c.start.y, c.end.x, c.end.y, &box);
        // The sides are converted to double on the way in, so the subtractions there cannot
        // overflow even for these boxes.
        const Box want = AnalyticArcBox(c.r.left, c.r.top, c.r.right, c.r.bottom, c.start.x, c.start.y, c.end.x,
                                        c.end.y);
        EXPECT_NEAR(box.left, want.left, 1);
        EXPECT_NEAR(box.right, want.right, 1);
        EXPECT_NEAR(box.top, want.top, 1);
        EXPECT_NEAR(box.bottom - 1, want.bottom, 1);
    }
}

TEST(KelPlaneGeometry, CalcArcEnclosureOfTheWholeEllipseIsItsScanBox)
{
    // Start equal to end draws the full ellipse; its box is the limits of
    // the scan, with the bottom one past the last row.
    KeRect box;
    // Start and end are both the right end of the horizontal axis, seen from the centre (50, 50).
    // The rows run from 10 to 90, so the bottom is 91, while the right side stays at 150.
    CalcArcEnclosure(-50, 10, 150, 90, 150, 50, 150, 50, &box);
    EXPECT_EQ(box.left, -50);
    EXPECT_EQ(box.right, 150);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.bottom, 91);
}

TEST(KelPlaneGeometry, CalcArcEnclosureOfADegenerateEllipseIsTheScanLimits)
{
    // No width: no column to scan, so left and right keep their limits.
    KeRect box;
    // Only left and right are checked here: with both sides at 40, no column exists that could
    // narrow them.
    CalcArcEnclosure(40, 0, 40, 100, 100, 50, 40, -100, &box);
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.right, 40);
    // No height at all: no row either.
    CalcArcEnclosure(0, 30, 0, 30, 10, 30, 0, 0, &box);
    // The bottom is one past the last row here too, so a height of 0 gives 30 and 31.
    EXPECT_EQ(box.top, 30);
    EXPECT_EQ(box.bottom, 31);
}

} // namespace
