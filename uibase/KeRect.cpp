#include "uibase/KeRect.h"

#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

void KeRect::OrderRect()
{
    ::OrderRect(this);
}

KeRect& KeRect::operator|=(const RECT& r)
{
    ::UnionRect(this, this, &r);
    return *this;
}

namespace {
// One past a coordinate, wrapping as a 32-bit value at the top of the range.
LONG OnePast(LONG v) { return LONG(DWORD(v) + 1); }
} // namespace

KeRect& KeRect::operator|=(const POINT& p)
{
    if (IsRectNull()) {
        SetRect(p.x, p.y, OnePast(p.x), OnePast(p.y));
        return *this;
    }
    if (p.x < left)
        left = p.x;
    else if (p.x >= right)
        right = OnePast(p.x);
    if (p.y < top)
        top = p.y;
    else if (p.y >= bottom)
        bottom = OnePast(p.y);
    return *this;
}

BOOL KeRect::IsIntersect(const KeRect& r) const
{
    KeRect a(this), b(&r);
    a.OrderRect();
    b.OrderRect();
    const KeRect& first = a.left >= b.left ? a : b;    // the one further right
    const KeRect& second = a.left >= b.left ? b : a;
    if (first.left >= second.right)
        return FALSE;
    const KeRect& lower = a.top >= b.top ? a : b;
    const KeRect& upper = a.top >= b.top ? b : a;
    return lower.top < upper.bottom;
}

void KeRect::Load(KeArchive& ar)
{
    ar.FastReadOrdinate(left);
    ar.FastReadOrdinate(top);
    ar.FastReadOrdinate(right);
    ar.FastReadOrdinate(bottom);
}

void KeRect::Store(KeArchive& ar) const
{
    ar.FastWriteOrdinate(left);
    ar.FastWriteOrdinate(top);
    ar.FastWriteOrdinate(right);
    ar.FastWriteOrdinate(bottom);
}
