#include "diagcore/model/KelPlaneGeometry.h"

#include "uibase/KeHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// The degree as the original files' geometry was computed with it (its pi
// is short by about 2e-10), so stored results stay the same.
constexpr double kRadiansPerDegree = 0.017453292520882225;
constexpr double kTwoPi = 6.283185307;

// Sine and cosine of a whole-degree angle; the quarter turns exact.
void RotationFactors(short degrees, double& s, double& c)
{
    switch (degrees) {
    case 90:
        s = 1, c = 0;
        return;
    case 180:
        s = 0, c = -1;
        return;
    case -90:
        s = -1, c = 0;
        return;
    default: {
        const double r = degrees * kRadiansPerDegree;
        s = std::sin(r);
        c = std::cos(r);
    }
    }
}

// Ordinates wrap as 32-bit integers do, so far-off points cannot make the
// arithmetic undefined.
LONG AddWrapped(LONG a, LONG b)
{
    return LONG(DWORD(a) + DWORD(b));
}

LONG Mirrored(LONG axis, LONG v)
{
    return LONG(DWORD(axis) * 2 - DWORD(v));
}

double ArcAngle(double px, double py, double cx, double cy)
{
    const double a = std::atan2(cy - py, px - cx);   // y grows downwards
    return a < 0 ? a + kTwoPi : a;
}

} // namespace

void RotatePointByDegrees(float* x, float* y, short degrees)
{
    if (degrees == 0)
        return;
    double s, c;
    RotationFactors(degrees, s, c);
    const float fs = float(s), fc = float(c);
    // Float operands, each operation rounded to double, the result to float.
    const double x0 = *x, y0 = *y;
    *x = float(double(fs) * y0 + double(fc) * x0);
    *y = float(double(fc) * y0 - double(fs) * x0);
}

void RotatePointAboutCentre(KePoint* p, const KePoint* centre, short degrees)
{
    if (degrees == 0 || (p->x == centre->x && p->y == centre->y))
        return;
    double s, c;
    RotationFactors(degrees, s, c);
    const double dx = double(p->x) - centre->x, dy = double(p->y) - centre->y;
    p->x = AddWrapped(centre->x, DoubleToOrdinate(s * dy + c * dx));
    p->y = AddWrapped(centre->y, DoubleToOrdinate(c * dy - s * dx));
}

KePoint* ScaleRotateFlipPoint(KePoint* result, const KePoint* p, float sx, float sy, short degrees,
                              BOOL flipped)
{
    float x = float(p->x) * sx;
    float y = float(p->y) * sy;
    RotatePointByDegrees(&x, &y, degrees);
    if (flipped)
        x = -x;
    result->x = DoubleToInt(x);
    result->y = DoubleToInt(y);
    return result;
}

void UnRotateAndUnFlipPoint(KePoint* p, short degrees, BOOL flipped)
{
    float x = float(p->x);
    float y = float(p->y);
    if (flipped)
        x = -x;
    RotatePointByDegrees(&x, &y, short(-degrees));
    p->x = DoubleToInt(x);
    p->y = DoubleToInt(y);
}

void FlipPoints(KePoint* points, WORD count, const KePoint* a, const KePoint* b)
{
    if (a->x == b->x) {
        for (WORD i = 0; i < count; ++i)
            points[i].y = Mirrored(a->y, points[i].y);
    } else if (a->y == b->y) {
        for (WORD i = 0; i < count; ++i)
            points[i].x = Mirrored(a->x, points[i].x);
    }
}

BOOL IsAngleInArc(double x, double y, double cx, double cy, double sx, double sy, double ex,
                  double ey)
{
    const double a = ArcAngle(x, y, cx, cy);
    const double s = ArcAngle(sx, sy, cx, cy);
    const double e = ArcAngle(ex, ey, cx, cy);
    if (s == e)
        return TRUE;
    if (s < e)
        return s < a && a < e;
    return (a > s && a < kTwoPi) || a < e;   // the arc passes angle 0
}

namespace {

// Resource limit, not a format maximum: a box wider or taller than this is
// measured from the arc's extreme points rather than unit by unit, since a
// file can name a box of any size and the scan would take minutes.
constexpr double kMaxScannedArcSide = 65536;

// The box of the arc from its end points and the ends of the axes that lie
// on it, in the scan's form: left and top inclusive, right as the last
// column, bottom one past the last row.
void ArcEnclosureFromExtremes(double cx, double cy, double rx, double ry, LONG sx, LONG sy, LONG ex, LONG ey,
                              KeRect* result)
{
    double minX = cx, maxX = cx, minY = cy, maxY = cy;
    bool any = false;
    auto take = [&](double x, double y) {
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    const double axes[4][2] = {{cx - rx, cy}, {cx + rx, cy}, {cx, cy - ry}, {cx, cy + ry}};
    for (const auto& p : axes)
        if (IsAngleInArc(p[0], p[1], cx, cy, sx, sy, ex, ey))
            take(p[0], p[1]);
    for (const LONG* end : {&sx, &ex}) {
        const double dx = end[0] - cx, dy = (end == &sx ? sy : ey) - cy;
        const double q = std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
        if (q > 0 && std::isfinite(q))
            take(cx + dx / q, cy + dy / q);
    }
    result->left = DoubleToInt(std::floor(minX));
    result->top = DoubleToInt(std::floor(minY));
    result->right = DoubleToInt(std::floor(maxX));
    result->bottom = DoubleToInt(std::floor(maxY) + 1);
}

} // namespace

void CalcArcEnclosure(LONG left, LONG top, LONG right, LONG bottom, LONG sx, LONG sy, LONG ex, LONG ey,
                      KeRect* result)
{
    const double rx = (double(right) - left) / 2, ry = (double(bottom) - top) / 2;
    const double cx = left + rx, cy = top + ry;
    if (std::fabs(rx) * 2 > kMaxScannedArcSide || std::fabs(ry) * 2 > kMaxScannedArcSide) {
        ArcEnclosureFromExtremes(cx, cy, rx, ry, sx, sy, ex, ey, result);
        return;
    }
    auto onArc = [&](double x, double y) { return IsAngleInArc(x, y, cx, cy, sx, sy, ex, ey); };
    // Half the chord of the ellipse at offset t from the centre along the
    // axis of radius r, the other radius being q.
    auto halfChord = [](double t, double r, double q) { return std::trunc(std::sqrt(q * q * (1 - t * t / (r * r)))); };

    const double y1 = std::trunc(cy), x1 = std::trunc(cx);
    LONGLONG i = left;
    for (; i < right; ++i) {
        const double d = halfChord(double(i) - cx, rx, ry);
        if (onArc(double(i), y1 + d) || onArc(double(i), y1 - d))
            break;
    }
    LONGLONG j = right;
    for (; j > left; --j) {
        const double d = halfChord(double(j) - cx, rx, ry);
        if (onArc(double(j), y1 + d) || onArc(double(j), y1 - d))
            break;
    }
    LONGLONG k = top;
    for (; k < bottom; ++k) {
        const double d = halfChord(double(k) - cy, ry, rx);
        if (onArc(x1 + d, double(k)) || onArc(x1 - d, double(k)))
            break;
    }
    LONGLONG m = bottom;
    for (; m > top; --m) {
        const double d = halfChord(double(m) - cy, ry, rx);
        if (onArc(x1 + d, double(m)) || onArc(x1 - d, double(m)))
            break;
    }
    result->left = LONG(i);
    result->right = LONG(j);
    result->top = LONG(k);
    result->bottom = LONG(DWORD(m) + 1);
}
