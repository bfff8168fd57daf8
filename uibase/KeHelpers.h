// Rounding, rotation by whole degrees, bounded C-string copying and
// rectangle ordering: the small helpers every stored geometry uses.
#pragma once

#include "platform/windef.h"

class KePoint;

// Rounds half away from zero. Values beyond the 32-bit range (and NaN, as 0)
// saturate rather than being undefined, so no stored double can make the
// conversion fault. DoubleToOrdinate is the same for coordinates.
int DoubleToInt(double v);
inline LONG DoubleToOrdinate(double v) { return DoubleToInt(v); }

// Rotates (*x, *y) about (cx, cy) by degrees in place: quarter turns exact.
void RotateCoord(LONG cx, LONG cy, LONG* x, LONG* y, int degrees);

// Copies up to n characters and a terminator; dst holds n + 1 bytes.
void StrnCpy(char* dst, const char* src, WORD n);
// Appends so that dst holds at most n characters and a terminator.
void StrTCat(char* dst, const char* src, WORD n);

BOOL IsRectInRect(const RECT* a, const RECT* b);
void OrderRect(RECT* r);
void OrderRectPts(KePoint* p);   // p[0], p[1] as opposite corners
void OrderRectPts(LONG* left, LONG* top, LONG* right, LONG* bottom);
void SwapPts(KePoint* a, KePoint* b);
