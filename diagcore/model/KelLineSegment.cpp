#include "diagcore/model/KelLineSegment.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "uibase/KeHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;

LONG AddWrapped(LONG a, LONG b)
{
    return LONG(DWORD(a) + DWORD(b));
}

int ClampToInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int64_t Diff(LONG a, LONG b)
{
    return int64_t(a) - int64_t(b);
}

KePoint ToDevice(Kel2Draw* draw, const KePoint& p)
{
    POINT d = p;
    draw->GetDC()->LPtoDP(&d);
    return d;
}

// p onto the horizontal through a, within a.x..b.x; see
// ConstrainPointToSegment.
int ProjectOntoHorizontal(const KePoint& a, const KePoint& b, KePoint& p)
{
    const int64_t across = std::abs(Diff(p.y, a.y));
    p.y = a.y;
    const LONG lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
    if (p.x >= lo && p.x <= hi)
        return ClampToInt(across);
    int64_t along;
    if (p.x < lo) {
        along = Diff(lo, p.x);
        p.x = lo;
    } else {
        along = Diff(p.x, hi);
        p.x = hi;
    }
    return ClampToInt((across + along) / 2);
}

// The same with the axes exchanged.
int ProjectOntoVertical(const KePoint& a, const KePoint& b, KePoint& p)
{
    KePoint ta(a.y, a.x), tb(b.y, b.x), tp(p.y, p.x);
    const int d = ProjectOntoHorizontal(ta, tb, tp);
    p = KePoint(tp.y, tp.x);
    return d;
}

// HitTestSegment with the point already in device units.
BOOL HitTestSegmentAt(Kel2Draw* draw, const KelHitSegment& segment, const KePoint& pd, WORD range, int& distance)
{
    KeRect r = GetSegmentEnclosure(segment, 0);
    CDC* dc = draw->GetDC();
    // Half of no width is no width at any zoom.
    const int half = segment.EffectiveWidth() / 2;
    const int reach = int(range) + (half ? LengthLPtoDP(dc, half) : 0);
    dc->LPtoDP(&r);
    if (!PtInInflatedRect(r, pd, reach))
        return FALSE;
    distance = GetPointToLineDistance(ToDevice(draw, segment.a), ToDevice(draw, segment.b), pd);
    return std::abs(int64_t(distance)) <= reach;
}

// Device units a logical unit is at least: the mapping rounds each
// ordinate, so a logical distance d is at least d s - 1 pixels.
double LeastScale(LONG delta)
{
    return (std::abs(double(delta)) - 1) / double(1 << 20);
}

} // namespace

BOOL HitTestSegment(Kel2Draw* draw, const KelHitSegment& segment, const KePoint& p, WORD range, int& distance)
{
    return HitTestSegmentAt(draw, segment, ToDevice(draw, p), range, distance);
}

KelSegmentHitTest::KelSegmentHitTest(Kel2Draw* draw, const KePoint& p, WORD range)
    : m_pDraw(draw), m_p(p), m_range(range), m_bPrefilter(FALSE), m_reachX(0), m_reachY(0)
{
    // The point and, a step of 2^20 units on, the probe of the scale, in
    // one conversion.
    constexpr LONG kSafe = 1 << 30;
    const BOOL inRange = std::abs(int64_t(p.x)) < kSafe && std::abs(int64_t(p.y)) < kSafe;
    POINT probe[2] = {p, {LONG(p.x + (1 << 20)), LONG(p.y + (1 << 20))}};
    draw->GetDC()->LPtoDP(probe, inRange ? 2 : 1);
    m_pDevice = KePoint(probe[0]);
    if (!inRange)
        return;
    const double sx = LeastScale(probe[1].x - probe[0].x);
    const double sy = LeastScale(probe[1].y - probe[0].y);
    // A device point near the limits may have been saturated, and a scale
    // this small leaves no useful bound: then every segment asks the DC.
    if (sx <= 1e-6 || sy <= 1e-6 || std::abs(int64_t(m_pDevice.x)) >= kSafe ||
        std::abs(int64_t(m_pDevice.y)) >= kSafe)
        return;
    // Beyond reach + 2 pixels at the least scale, plus a unit for the
    // truncation: at least reach + 1 pixels off in device units.
    m_reachX = int64_t((range + 2) / sx) + 2;
    m_reachY = int64_t((range + 2) / sy) + 2;
    m_bPrefilter = TRUE;
}

BOOL KelSegmentHitTest::Hit(const KelHitSegment& segment, int& distance) const
{
    if (segment.EffectiveWidth() / 2 == 0 && IsOutOfReach(segment.a, segment.b))
        return FALSE;
    return HitTestSegmentAt(m_pDraw, segment, m_pDevice, m_range, distance);
}

int GetPointToLineDistance(const KePoint& a, const KePoint& b, const KePoint& p)
{
    if (a.y == b.y)
        return ClampToInt(Diff(p.y, a.y));
    if (a.x == b.x)
        return ClampToInt(Diff(p.x, a.x));
    // The slope in doubles: integer division loses it for sloping lines.
    const double g = double(Diff(b.y, a.y)) / double(Diff(b.x, a.x));
    // a.y - a.x g + g p.x - p.y, with the two products taken as one so a
    // steep slope does not cancel two large terms.
    const double d = double(Diff(a.y, p.y)) + g * double(Diff(p.x, a.x));
    return DoubleToInt(d / std::sqrt(g * g + 1));
}

KeRect GetSegmentEnclosure(const KelHitSegment& segment, WORD margin)
{
    LONG left = std::min(segment.a.x, segment.b.x), right = std::max(segment.a.x, segment.b.x);
    LONG top = std::min(segment.a.y, segment.b.y), bottom = std::max(segment.a.y, segment.b.y);
    right = AddWrapped(right, 1);
    bottom = AddWrapped(bottom, 1);
    LONG grow = 0;
    if (const int w = segment.EffectiveWidth())
        grow += LONG((int64_t(w) + 1) / 2);
    grow = AddWrapped(grow, margin);
    return KeRect(AddWrapped(left, -grow), AddWrapped(top, -grow), AddWrapped(right, grow), AddWrapped(bottom, grow));
}

int LengthLPtoDP(CDC* dc, int length)
{
    RECT r{0, 0, length, 10};
    dc->LPtoDP(&r);
    return int(r.right - r.left);
}

BOOL PtInInflatedRect(const KeRect& r, const KePoint& p, int margin)
{
    const int64_t left = std::min(r.left, r.right) - int64_t(margin);
    const int64_t right = std::max(r.left, r.right) + int64_t(margin);
    const int64_t top = std::min(r.top, r.bottom) - int64_t(margin);
    const int64_t bottom = std::max(r.top, r.bottom) + int64_t(margin);
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

int GetSegmentOrientation(const KePoint& a, const KePoint& b)
{
    if (a.y == b.y)
        return b.x < a.x ? 180 : 0;
    if (a.x == b.x)
        return a.y < b.y ? -90 : 90;
    return DoubleToInt(std::atan2(double(Diff(a.y, b.y)), double(Diff(b.x, a.x))) * 57.29577951);
}

double GetSegmentAngle(const KePoint& a, const KePoint& b)
{
    if (a.y == b.y)
        return b.x < a.x ? 180.0 : 0.0;
    if (a.x == b.x)
        return a.y < b.y ? -90.0 : 90.0;
    return std::atan2(double(Diff(a.y, b.y)), double(Diff(b.x, a.x))) * 57.29577951;
}

short ReverseOrientation(int degrees)
{
    int v = degrees + 180;
    if (v > 180)
        v -= 360;
    else if (v <= -180)
        v += 360;
    return short(v);
}

void RotatePointByAngle(LONG cx, LONG cy, KePoint& point, double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360.0;
    if (!(d < 360.0))
        d = 0;   // a tiny negative angle rounds up to a whole turn
    const double r = d * kPi / 180.0;
    const double s = std::sin(r), c = std::cos(r);
    const double dx = double(Diff(point.x, cx)), dy = double(Diff(point.y, cy));
    point.x = AddWrapped(cx, DoubleToInt(dy * s + dx * c));
    point.y = AddWrapped(cy, DoubleToInt(c * dy - s * dx));
}

int ConstrainPointToSegment(const KePoint& a, const KePoint& b, KePoint& p)
{
    if (a.y == b.y)
        return ProjectOntoHorizontal(a, b, p);
    if (a.x == b.x)
        return ProjectOntoVertical(a, b, p);
    // Turned about a until the segment lies along x, projected, turned back.
    const double t = GetSegmentAngle(a, b);
    KePoint turnedB = b, turnedP = p;
    RotatePointByAngle(a.x, a.y, turnedB, -t);
    RotatePointByAngle(a.x, a.y, turnedP, -t);
    const int d = ProjectOntoHorizontal(a, turnedB, turnedP);
    RotatePointByAngle(a.x, a.y, turnedP, t);
    p = turnedP;
    return d;
}

BOOL IsNearAlongAxisDP(Kel2Draw* draw, const KePoint& p, const KePoint& q, WORD range)
{
    const KePoint pd = ToDevice(draw, p), qd = ToDevice(draw, q);
    if (pd.y == qd.y && pd.x != qd.x)
        return std::abs(Diff(pd.x, qd.x)) <= range;
    if (pd.x == qd.x && pd.y != qd.y)
        return std::abs(Diff(pd.y, qd.y)) <= range;
    return FALSE;
}

double GetSegmentLength(const KePoint& a, const KePoint& b)
{
    const double dx = double(Diff(b.x, a.x)), dy = double(Diff(b.y, a.y));
    if (a.x == b.x)
        return std::fabs(dy);
    if (a.y == b.y)
        return std::fabs(dx);
    return std::sqrt(dx * dx + dy * dy);
}

void ConstrainToOrtho(const KelOptions* options, KePoint& point, const KePoint& previous, WORD& flags)
{
    if (!options || !options->IsOrthoLines())
        return;
    if (std::abs(Diff(point.x, previous.x)) < std::abs(Diff(point.y, previous.y))) {
        point.x = previous.x;
        flags = WORD(flags & ~kFreeAxisX);
    } else {
        point.y = previous.y;
        flags = WORD(flags & ~kFreeAxisY);
    }
}

int GetOrthoDirection(const KePoint& from, const KePoint& to)
{
    if (from.x == to.x && from.y == to.y)
        return 0;
    if (from.x == to.x)
        return to.y > from.y ? 3 : 1;
    if (from.y == to.y)
        return to.x > from.x ? 2 : 4;
    return -1;
}
