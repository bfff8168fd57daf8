/*
 * Keeps rectangles ordered by starting each from one point and stretching it, which lets Extend
 * change only one side per axis.
 */
#include "cadimport/CadExtents.h"

#include <cmath>
#include <initializer_list>

CadExtents CadExtents::Box(double x1, double y1, double x2, double y2)
{
    // Corners (5, 1) and (2, 8) give 2, 1, 5, 8.
    CadExtents e = At(x1, y1);
    e.Extend(x2, y2);
    return e;
}

void CadExtents::Extend(double x, double y)
{
    if (x < minX)
        minX = x;
    else if (x > maxX)
        maxX = x;
    if (y < minY)
        minY = y;
    else if (y > maxY)
        maxY = y;
}

void CadExtents::Extend(const CadExtents& box)
{
    Extend(box.minX, box.minY);
    Extend(box.maxX, box.maxY);
}

BOOL CadExtents::IsWithin(double limit) const
{
    // The negated comparison makes NaN fail too.
    for (double v : {minX, minY, maxX, maxY})
        if (!(std::fabs(v) <= limit))
            return FALSE;
    return TRUE;
}

void CadExtentsWalk::Add(const CadExtents& box)
{
    // Without the flag, the zeros of an unused rectangle would draw the origin in.
    if (any) {
        extents.Extend(box);
    } else {
        extents = box;
        any = TRUE;
    }
}

void CadExtentsWalk::Add(double x, double y) { Add(CadExtents::At(x, y)); }
