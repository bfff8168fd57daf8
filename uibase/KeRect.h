// A half-open rectangle of the drawing: (x, y) lies in it when
// left <= x < right and top <= y < bottom; its inclusive edges are
// right - 1 and bottom - 1. All four values zero count as empty.
// Stored as left, top, right, bottom ordinates.
#pragma once

#include "uibase/KePoint.h"

class KeRect : public CRect {
public:
    KeRect() { /* left unset, as the platform's rectangle */ }
    KeRect(LONG l, LONG t, LONG r, LONG b) : CRect(l, t, r, b) {}
    explicit KeRect(const KeRect* r) : CRect(*r) {}
    KeRect(POINT p, SIZE s) : CRect(p, s) {}
    KeRect(const CRect& r) : CRect(r) {}
    KeRect(const RECT& r) : CRect(r) {}

    KeRect(const KeRect& r) = default;
    KeRect& operator=(const KeRect& r) = default;
    KeRect& operator=(const CRect& r) { CRect::operator=(r); return *this; }

    LONG Left() const { return left; }
    LONG LeftEdge() const { return left; }
    LONG Top() const { return top; }
    LONG TopEdge() const { return top; }
    LONG Right() const { return right; }
    LONG Bottom() const { return bottom; }
    LONG RightEdge() const { return right - 1; }
    LONG BottomEdge() const { return bottom - 1; }
    using CRect::TopLeft;
    using CRect::BottomRight;
    KePoint TopLeftCorner() const { return KePoint(left, top); }
    KePoint TopRightCorner() const { return KePoint(right - 1, top); }
    KePoint BottomLeftCorner() const { return KePoint(left, bottom - 1); }
    KePoint BottomRightCorner() const { return KePoint(right - 1, bottom - 1); }
    // Wide sums: a rectangle read from a file may span the whole range.
    KePoint Centre() const
    {
        return KePoint(LONG((int64_t(left) + right - 1) / 2), LONG((int64_t(top) + bottom - 1) / 2));
    }

    void OrderRect();
    KeRect& operator|=(const RECT& r);
    // Grows to take in p; an empty rectangle becomes the one-unit square at p.
    KeRect& operator|=(const POINT& p);
    // Overlap with positive area; touching edges do not intersect.
    BOOL IsIntersect(const KeRect& r) const;

    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;
};
