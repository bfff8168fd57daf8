// One crossing of two streams: the gap cut out of the stream whose
// vertical segment crosses a horizontal segment of another. Held by a
// clash manager from one detection to the next; never stored.
//
// The limits are logical units about the crossing: top and bottom span the
// crossing stream's thickness plus the gap distance on either side, left
// and right the cut stream's own thickness.
#pragma once

#include "uibase/KeRect.h"

class Kel2Draw;
class KelGraphicLine;

class KelClashGap {
public:
    KelClashGap() : m_clipRect(0, 0, 0, 0) {}
    // Every field but the clip rectangle, which belongs to one drawing
    // context.
    KelClashGap(const KelClashGap& other);
    KelClashGap& operator=(const KelClashGap& other);

    KePoint GetPosition() const { return KePoint(m_x, m_y); }
    void SetPosition(LONG x, LONG y)
    {
        m_x = x;
        m_y = y;
    }
    LONG GetTop() const { return m_top; }
    LONG GetBottom() const { return m_bottom; }
    LONG GetLeft() const { return m_left; }
    LONG GetRight() const { return m_right; }
    KelGraphicLine* GetGapLine() const { return m_pGapLine; }
    void SetGapLine(KelGraphicLine* line) { m_pGapLine = line; }
    // The logical rectangle clipped out of the gap line, as last computed.
    const KeRect& GetGapEncDP() const { return m_clipRect; }

    // top := y + neg - gap, bottom := y + pos + gap.
    void CalcTopAndBottom(LONG neg, LONG pos, LONG gap);
    // left := x + neg, right := x + pos.
    void CalcLeftAndRight(LONG neg, LONG pos);
    // The limits as a half-open logical rectangle, widened left and right
    // by one device pixel of the context's attribute DC, so the cut shows
    // at any zoom.
    void CalcAndSetGapEncDP(Kel2Draw* draw);

private:
    KelGraphicLine* m_pGapLine = nullptr;   ///< the stream that is cut; not owned
    LONG m_x = 0;                           ///< x of the vertical segment
    LONG m_y = 0;                           ///< y of the horizontal one
    LONG m_top = 0;
    LONG m_bottom = 0;
    LONG m_left = 0;
    LONG m_right = 0;
    KeRect m_clipRect;                      ///< for the current drawing context
};
