// A point of the drawing in logical units, stored as two ordinates.
#pragma once

#include "platform/CRect.h"

class KeArchive;

class KePoint : public CPoint {
public:
    KePoint() { /* left unset, as the platform's point */ }
    KePoint(LONG x0, LONG y0) : CPoint(x0, y0) {}
    KePoint(POINT p) : CPoint(p) {}
    KePoint(SIZE s) : CPoint(s.cx, s.cy) {}
    // x is the low 16 bits and y the high 16 bits, both signed.
    explicit KePoint(DWORD packed) : CPoint(packed) {}

    KePoint& operator=(const CPoint& p) { x = p.x; y = p.y; return *this; }
    // Coordinates from files can be extreme: sums wrap as 32-bit values, as
    // they did where those files were written, instead of overflowing.
    KePoint& operator+=(const CPoint& p);
    KePoint& operator-=(const CPoint& p);
    // A new point (cx, cy); this one is left as it is.
    KePoint operator=(const CSize& s) const { return KePoint(s.cx, s.cy); }

    // Scales the offset from origin: x = origin.x + round((x - origin.x) * sx).
    void Size(const KePoint& origin, const double& sx, const double& sy);

    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;
};

KePoint operator+(const CPoint& a, const CPoint& b);
KePoint operator-(const CPoint& a, const CPoint& b);
