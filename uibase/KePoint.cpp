#include "uibase/KePoint.h"

#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

void KePoint::Size(const KePoint& origin, const double& sx, const double& sy)
{
    x = origin.x + DoubleToInt((x - origin.x) * sx);
    y = origin.y + DoubleToInt((y - origin.y) * sy);
}

void KePoint::Load(KeArchive& ar)
{
    ar.ReadOrdinate(x);
    ar.ReadOrdinate(y);
}

void KePoint::Store(KeArchive& ar) const
{
    ar.WriteOrdinate(x);
    ar.WriteOrdinate(y);
}

KePoint operator+(const CPoint& a, const CPoint& b) { return KePoint(a.x + b.x, a.y + b.y); }

KePoint operator-(const CPoint& a, const CPoint& b) { return KePoint(a.x - b.x, a.y - b.y); }
