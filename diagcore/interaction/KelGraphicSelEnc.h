// The enclosure drawn around selected graphics: a rectangle (its display
// enclosure, with the position kept at 0,0) with up to eight handles, the
// corners and the middles of the sides, by which the selection is sized.
// A flat enclosure (under 2 units high or wide) shows no corner handles,
// and no side handles across its thin direction, which would lie on top
// of one another.
//
// Never stored: the document's selection manager is one, made again from
// the selected graphics whenever the selection changes.
#pragma once

#include "diagcore/model/KelGraphic.h"

class KelGraphicSelEnc : public KelGraphic {
public:
    // Handles enabled, selected, at 0,0 with an empty rectangle.
    KelGraphicSelEnc();
    KelGraphicSelEnc(const KelGraphicSelEnc& other);
    // The graphic's assignment and the handles switch.
    KelGraphicSelEnc& operator=(const KelGraphicSelEnc& other);
    ~KelGraphicSelEnc() override;

    // ---- Overrides
    // Nothing for an empty rectangle; the dotted outline when the drawing
    // shows enclosures, then the handles when they are enabled.
    void Draw(Kel2Draw* draw, BOOL erase) override;
    // Corner handles unless flat; side handles as DrawSideHandles allows.
    void DrawHandles(Kel2Draw* draw, BOOL erase) override;
    // Top and bottom unless flat horizontally, left and right unless flat
    // vertically.
    void DrawSideHandles(Kel2Draw* draw, BOOL erase) override;
    // The first handle drawn whose square holds the point, in the order
    // 1 to 8; FALSE, type untouched, when none or handles are disabled.
    BOOL HitTestHandles(Kel2Draw* draw, const KelOptions* options, const KePoint& point, int& type) override;
    BOOL IsFlat() const override { return IsFlatHorizontal() || IsFlatVertical(); }

    // ---- Its own
    KeRect GetRect() const { return GetDisplayEnclosure(); }
    void SetRect(const KeRect& rect) { SetDisplayEnclosure(rect); }
    void SetEmpty() { SetRect(KeRect(0, 0, 0, 0)); }
    // No area: a rectangle of no width or no height.
    BOOL IsEmpty() const { return GetRect().IsRectEmpty(); }
    // Less than 2 units high, respectively wide.
    BOOL IsFlatHorizontal() const;
    BOOL IsFlatVertical() const;
    void SetHandlesEnabled(BOOL enabled);
    BOOL IsHandlesEnabled() const { return (m_selFlags & kHandlesEnabled) != 0; }

private:
    static constexpr BYTE kHandlesEnabled = 0x01;

    struct Handle {
        KePoint point;
        int type;
    };
    // The side handles the enclosure shows, in the order 5 to 8; their count.
    int SideHandles(Handle out[4]) const;

    BYTE m_selFlags = kHandlesEnabled;   ///< the k... bits
};
