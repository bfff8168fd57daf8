/*
 * Stateless helpers for rounding, rotation, bounded strings and rectangles. RotateCoord rounds
 * through DoubleToInt, and the ordering overloads end in the one taking four pointers.
 */
#include "uibase/KeHelpers.h"

#include "uibase/KePoint.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

int DoubleToInt(double v)
{
    if (std::isnan(v))
        return 0;
    // Adding the half away from zero before truncating turns 2.5 into 3 and -2.5 into -3.
    const double r = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
    // The limits are tested before the cast, since converting an out-of-range double to int is
    // undefined.
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

void RotateCoord(LONG cx, LONG cy, LONG* x, LONG* y, int a)
{
    // -90 becomes 270 and takes the exact branch; an angle below -360 stays negative and goes
    // through sine and cosine.
    if (a < 0)
        a += 360;
    if (a >= 360)
        a %= 360;
    if (a == 0)
        return;
    const LONG dx = *x - cx, dy = *y - cy;
    // About the origin, 90 takes (10, 0) to (0, -10), which is upwards where y grows downwards.
    switch (a) {
    case 90:
        *x = cx + dy;
        *y = cy - dx;
        return;
    case 180:
        *x = cx - dx;
        *y = cy - dy;
        return;
    case 270:
        *x = cx - dy;
        *y = cy + dx;
        return;
    }
    const double r = a * std::acos(-1.0) / 180;
    const double s = std::sin(r), c = std::cos(r);
    *x = cx + DoubleToInt(dy * s + dx * c);
    *y = cy + DoubleToInt(dy * c - dx * s);
}

void StrnCpy(char* dst, const char* src, WORD n)
{
    WORD i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = '\0';
}

void StrTCat(char* dst, const char* src, WORD n)
{
    size_t used = std::strlen(dst);
    for (; used < n && *src; ++used, ++src)
        dst[used] = *src;
    // A dst already longer than n is cut to n characters.
    dst[used <= n ? used : n] = '\0';
}

BOOL IsRectInRect(const RECT* a, const RECT* b)
{
    return a->left >= b->left && a->right <= b->right && a->top >= b->top && a->bottom <= b->bottom;
}

void OrderRectPts(LONG* left, LONG* top, LONG* right, LONG* bottom)
{
    if (*left > *right)
        std::swap(*left, *right);
    if (*top > *bottom)
        std::swap(*top, *bottom);
}

void OrderRect(RECT* r)
{
    OrderRectPts(&r->left, &r->top, &r->right, &r->bottom);
}

void OrderRectPts(KePoint* p)
{
    OrderRectPts(&p[0].x, &p[0].y, &p[1].x, &p[1].y);
}

void SwapPts(KePoint* a, KePoint* b)
{
    std::swap(*a, *b);
}
