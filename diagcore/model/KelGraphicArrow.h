// An arrow on a stream: a small filled triangle whose tip is the position
// and whose direction is the orientation. Unscaled it is 80 units (8 mm)
// long and 40 wide; the horizontal scale stretches its length, the
// vertical scale its width. It is drawn in the option colours for arrows,
// never in its style's colour.
//
// Stored record: the graphic's, nothing more.
#pragma once

#include "diagcore/model/KelGraphic.h"

class KelGraphicArrow : public KelGraphic {
    KE_DECLARE_CLASS(KelGraphicArrow)
public:
    KelGraphicArrow() = default;
    KelGraphicArrow(const KelGraphicArrow& other) : KelGraphic(other) {}
    // The graphic only.
    KelGraphicArrow& operator=(const KelGraphicArrow& other);

    // ---- Overrides
    KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelGraphicArrow() override;
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    DWORD GetGraphicType() const override { return typeArrow; }
    // The box of the three vertices.
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    void Rotate(Kel2Draw* draw, const KePoint& centre, short degrees) override;
    KelGraphic* Clone() const override { return new KelGraphicArrow(*this); }

    // ---- Its own
    // The tip, then the two corners of the base, in the drawing.
    void Calc3Vertices(KePoint vertices[3]) const;
    // The same arrow unflipped: a flipped arrow's orientation is mirrored
    // instead.
    void FlipToOrient();
    BOOL IsVertical() const { return GetOrientation() == 90 || GetOrientation() == -90; }
    BOOL IsHorizontal() const { return GetOrientation() == 0 || GetOrientation() == 180; }

protected:
    COLORREF GetPenColor(Kel2Draw* draw) const;
};
