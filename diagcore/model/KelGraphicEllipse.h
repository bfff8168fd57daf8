// An ellipse, held as the rectangle of its own, unrotated frame: vertex 0
// is the anchor corner, vertex 1 the opposite one. At a right-angle
// orientation (0, 90, 180, -90) the corners are kept ordered (vertex 0 the
// smaller x and y) and it draws as a true ellipse in its line style; at
// any other angle it draws the outline of its turned box, in a hairline of
// the colour it chose, and sizing leaves it as it is.
//
// A file must give it at least its two corners; one with fewer is refused
// as damaged.
#pragma once

#include "diagcore/model/KelGraphicShape.h"

// Transforms of a point's offset from an anchor, in float arithmetic and
// rounded: turned by the degrees, then x negated when flipped; and the way
// back, x negated when flipped, then turned by minus the degrees.
KePoint RotateFlipPoint(const KePoint& offset, short degrees, BOOL flipped);
KePoint UnflipUnrotatePoint(const KePoint& offset, short degrees, BOOL flipped);

class KelGraphicEllipse : public KelGraphicShape {
    KE_DECLARE_CLASS(KelGraphicEllipse)
public:
    KelGraphicEllipse() = default;
    KelGraphicEllipse(const KelGraphicEllipse& other) = default;
    KelGraphicEllipse& operator=(const KelGraphicEllipse& other) = default;

    KeRuntimeClass* GetKeRuntimeClass() const override;
    void Load(KeArchive& ar) override;
    DWORD GetGraphicType() const override { return typeEllipse; }
    KelGraphic* Clone() const override { return new KelGraphicEllipse(*this); }

    // ---- Drawing and measuring
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    // The two corners share an x or a y (or are missing).
    BOOL IsFlat() const override;

    // ---- Transforms: the box is reordered at right angles
    void Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy) override;
    void Rotate(Kel2Draw* draw, const KePoint& centre, short degrees) override;
    void Flip(Kel2Draw* draw, KePoint& a, KePoint& b) override;

    // ---- The corners
    KePoint GetTopLeft() const { return VertexPoint(0); }
    KePoint GetBottomRight() const { return VertexPoint(1); }
    KelGrLineVertx* GetpTopLeft() const { return GetVertx(0); }
    KelGrLineVertx* GetpBottomRight() const { return GetVertx(1); }
    void OrderRectPts() { OrderBoxCorners(); }
    // The corners of the turned box, in drawing order.
    void Calc4RectVertices(KePoint corners[4]) const;
};
