#include "diagcore/model/KelGrid.h"

#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

KE_IMPLEMENT_CLASS(KelGrid, "KelGrid")

namespace {

constexpr BYTE kOnBit = 0x01;

BOOL FitsInt(double v)
{
    return std::isfinite(v) && v >= double(std::numeric_limits<int>::min()) &&
           v <= double(std::numeric_limits<int>::max());
}

// The nearer of a and b to v; a tie goes to a.
LONG Nearer(LONG v, LONG a, LONG b)
{
    return std::llabs(LONGLONG(b) - v) < std::llabs(LONGLONG(v) - a) ? b : a;
}

BOOL InSpan(LONG v, LONG lo, LONG hi)
{
    return v >= lo && v < hi;
}

} // namespace

void KelGrid::Load(KeArchive& ar)
{
    ar.ReadDouble(m_spacing);
    BYTE bits = 0;
    ar.ReadByte(bits);
    m_bOn = (bits & kOnBit) ? TRUE : FALSE;
}

void KelGrid::Store(KeArchive& ar) const
{
    ar.WriteDouble(m_spacing);
    ar.WriteByte(m_bOn ? kOnBit : 0);
}

BOOL KelGrid::Bracket(LONG v, int& lo, int& hi) const
{
    const double s = m_spacing;
    if (!(std::isfinite(s) && s > 0))
        return FALSE;
    const double q = double(v) / s;
    const double dlo = std::floor(q) * s;
    const double dhi = std::ceil(q) * s;
    if (!FitsInt(dlo) || !FitsInt(dhi))
        return FALSE;
    lo = DoubleToInt(dlo);
    hi = DoubleToInt(dhi);
    return TRUE;
}

BOOL KelGrid::Constrain(KePoint* p, int, WORD, WORD flags, int& distance) const
{
    distance = 0;
    int xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    const BOOL doX = (flags & constrainX) != 0;
    const BOOL doY = (flags & constrainY) != 0;
    if ((!doX && !doY) || (doX && !Bracket(p->x, xlo, xhi)) || (doY && !Bracket(p->y, ylo, yhi)))
        return FALSE;
    LONGLONG dx = 0;
    if (doX) {
        const LONG x = Nearer(p->x, xlo, xhi);
        dx = std::llabs(LONGLONG(x) - p->x);
        p->x = x;
        distance = int(dx);
    }
    if (doY) {
        const LONG y = Nearer(p->y, ylo, yhi);
        const LONGLONG dy = std::llabs(LONGLONG(y) - p->y);
        p->y = y;
        distance = int(doX ? (dx + dy) / 2 : dy);
    }
    return TRUE;
}

BOOL KelGrid::ConstrainOutsideRect(KePoint* p, int, WORD, WORD flags, int&, KeRect& rect) const
{
    const BOOL doX = (flags & constrainX) != 0;
    const BOOL doY = (flags & constrainY) != 0;
    if (InSpan(p->x, rect.left, rect.right) && InSpan(p->y, rect.top, rect.bottom)) {
        // A tie goes to the far edge.
        if (doX)
            p->x = Nearer(p->x, rect.right, rect.left);
        if (doY)
            p->y = Nearer(p->y, rect.bottom, rect.top);
    }
    int lo = 0, hi = 0;
    if (doX && Bracket(p->x, lo, hi)) {
        if (InSpan(lo, rect.left, rect.right))
            p->x = hi;
        else if (InSpan(hi, rect.left, rect.right))
            p->x = lo;
        else
            p->x = Nearer(p->x, lo, hi);
    }
    if (doY && Bracket(p->y, lo, hi)) {
        if (InSpan(lo, rect.top, rect.bottom))
            p->y = hi;
        else if (InSpan(hi, rect.top, rect.bottom))
            p->y = lo;
        else
            p->y = Nearer(p->y, lo, hi);
    }
    return TRUE;
}
