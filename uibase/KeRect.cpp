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

KeRect& KeRect::operator|=(const POINT& p)
{
    if (IsRectNull()) {
        SetRect(p.x, p.y, p.x + 1, p.y + 1);
        return *this;
    }
    if (p.x < left)
        left = p.x;
    else if (p.x >= right)
        right = p.x + 1;
    if (p.y < top)
        top = p.y;
    else if (p.y >= bottom)
        bottom = p.y + 1;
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
    ar.ReadOrdinate(left);
    ar.ReadOrdinate(top);
    ar.ReadOrdinate(right);
    ar.ReadOrdinate(bottom);
}

void KeRect::Store(KeArchive& ar) const
{
    ar.WriteOrdinate(left);
    ar.WriteOrdinate(top);
    ar.WriteOrdinate(right);
    ar.WriteOrdinate(bottom);
}
