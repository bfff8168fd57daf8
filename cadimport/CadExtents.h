// A rectangle of the import's geometry in doubles, as the extents of a
// block, a table or the whole drawing keep it: min x, min y, max x, max y.
// The first box or point of a walk starts it; each later one extends it.
#pragma once

#include "platform/windef.h"

struct CadExtents {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;

    static CadExtents At(double x, double y) { return {x, y, x, y}; }
    // The two corners in any order.
    static CadExtents Box(double x1, double y1, double x2, double y2);

    // A point left of the rectangle becomes its left, otherwise one right
    // of it its right; the same for y.
    void Extend(double x, double y);
    // Both corners of the box.
    void Extend(const CadExtents& box);

    BOOL IsAllZero() const { return minX == 0 && minY == 0 && maxX == 0 && maxY == 0; }
    // Every value finite and within limit either way.
    BOOL IsWithin(double limit) const;
    CadExtents Scaled(double f) const { return {minX * f, minY * f, maxX * f, maxY * f}; }
};

// A first box starts the walk's rectangle, each later one extends it.
struct CadExtentsWalk {
    CadExtents extents;
    BOOL any = FALSE;

    void Add(const CadExtents& box);
    void Add(double x, double y);
};
