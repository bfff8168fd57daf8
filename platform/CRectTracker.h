// The platform's tracker rectangle around an embedded item: its frame
// tells how the item is held (solid embedded, dotted linked) and a hatched
// inside that it is open in its program. Only the drawing exists here;
// the item is never resized in place.
#pragma once

#include "platform/CRect.h"

class CDC;

class CRectTracker {
public:
    // Style bits, the platform's values.
    enum StyleFlags : UINT {
        solidLine = 1,
        dottedLine = 2,
        hatchInside = 32,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}

    // Draws in device units whatever the DC's mapping: the frame on the
    // rectangle's edge pixels (a 1-pixel black pen, dotted or solid), and
    // for hatchInside black diagonal hatching over the rectangle that lets
    // what lies under it show between the lines. The DC is left as it was.
    void Draw(CDC* dc) const;

    CRect m_rect{0, 0, 0, 0};   ///< device units, half-open
    UINT m_nStyle = 0;          ///< StyleFlags
};
