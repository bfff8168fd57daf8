#include "uibase/KePoint.h"

#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

namespace {
LONG Add(LONG a, LONG b) { return LONG(DWORD(a) + DWORD(b)); }
LONG Sub(LONG a, LONG b) { return LONG(DWORD(a) - DWORD(b)); }
} // namespace

KePoint& KePoint::operator+=(const CPoint& p)
{
    x = Add(x, p.x);
    y = Add(y, p.y);
    return *this;
}

KePoint& KePoint::operator-=(const CPoint& p)
{
    x = Sub(x, p.x);
    y = Sub(y, p.y);
    return *this;
}

void KePoint::Size(const KePoint& origin, const double& sx, const double& sy)
{
    x = Add(origin.x, DoubleToInt(Sub(x, origin.x) * sx));
    y = Add(origin.y, DoubleToInt(Sub(y, origin.y) * sy));
}

void KePoint::Load(KeArchive& ar)
{
    ar.FastReadOrdinate(x);
    ar.FastReadOrdinate(y);
}

void KePoint::Store(KeArchive& ar) const
{
    ar.FastWriteOrdinate(x);
    ar.FastWriteOrdinate(y);
}

KePoint operator+(const CPoint& a, const CPoint& b) { return KePoint(Add(a.x, b.x), Add(a.y, b.y)); }

KePoint operator-(const CPoint& a, const CPoint& b) { return KePoint(Sub(a.x, b.x), Sub(a.y, b.y)); }
