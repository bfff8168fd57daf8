// Helpers with which the model draws in logical units of 0.1 mm while
// some operations (fills, block transfers, rectangle conversion) work in
// device pixels. Rectangles are half-open: their inclusive right and
// bottom edges are right - 1 and bottom - 1.
#pragma once

#include "platform/CDC.h"

// One polyline of five points: (left, top), (left, bottom), (right,
// bottom), (right, top) and back to (left, top).
BOOL LineRect(HDC dc, int left, int top, int right, int bottom);

// Stores the viewport origin and extent, then sets them equal to the
// window's, so that logical and device units coincide.
void SetVPortOrgAndExtEqualToWnd(HDC dc, POINT* oldOrg, SIZE* oldExt);
void SetVPortOrgAndExt(HDC dc, POINT org, SIZE ext);

// Converts a half-open rectangle: its inclusive edges are converted, then
// right and bottom are raised by one again. An edge of INT32_MIN is one
// past INT32_MAX, as the graphics' wrapped sums leave it; a converted edge
// at INT32_MAX stays there.
void KelLPRecttoDP(CDC* dc, RECT* r);
void KelDPRecttoLP(CDC* dc, RECT* r);

// Stores the four values and sets the unit mapping (origins (0, 0),
// extents (1, 1)); the restore sets them back in the same order. A pair
// of calls on one DC, with nothing drawn in logical units between.
void KelSetUnityDC(CDC* dc, CPoint& windowOrg, CPoint& viewportOrg, CSize& windowExt, CSize& viewportExt);
void KelRestoreFromUnityDC(CDC* dc, CPoint& windowOrg, CPoint& viewportOrg, CSize& windowExt, CSize& viewportExt);

// Fills the device pixels of a logical rectangle with a colour. As
// FillSolidRect, it leaves the DC's background colour set to colour.
void KelFillSolidRect(CDC* dc, const RECT* r, COLORREF colour);

// A block transfer between two DCs, positions and size in each one's
// logical units, carried out in device units. dst and src may be the same
// DC; each gets its own mapping back.
BOOL BitBltDP(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, DWORD rop);

// Draws text of several lines, separated by carriage returns (13), about
// an anchor: hAlign 1 left, 2 centre, 3 right; vAlign 4 top, 5 middle,
// 6 bottom (others as 1 and 4). The lines' offsets turn by angle degrees
// about the anchor; the characters do not (the caller's font turns them).
void KelDrawText(CDC* dc, const char* text, POINT anchor, WORD hAlign, WORD vAlign, int angle, COLORREF colour);
