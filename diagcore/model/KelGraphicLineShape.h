// The polygon shapes: a rectangle (five vertices, the first repeated last)
// and a triangle (four, likewise), drawn as a closed polyline in the used
// line style, which fills them first when it fills.
//
// A polygon read from a file may have fewer vertices than it should; with
// fewer than two it draws nothing, has an empty enclosure (so it is never
// hit) and counts as flat.
#pragma once

#include "diagcore/model/KelGraphicShape.h"

class KelGraphicLineShape : public KelGraphicShape {
public:
    KelGraphicLineShape() = default;
    KelGraphicLineShape(const KelGraphicLineShape& other) = default;
    KelGraphicLineShape& operator=(const KelGraphicLineShape& other) = default;

    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    // The box of the vertices, grown by the style's half width.
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    // All vertices share the first one's x, or (when the second does not)
    // its y.
    BOOL IsFlat() const override;
};

class KelGraphicRect : public KelGraphicLineShape {
    KE_DECLARE_CLASS(KelGraphicRect)
public:
    KelGraphicRect() = default;
    KelGraphicRect(const KelGraphicRect& other) = default;
    KelGraphicRect& operator=(const KelGraphicRect& other) = default;

    KeRuntimeClass* GetKeRuntimeClass() const override;
    DWORD GetGraphicType() const override { return typeRect; }
    KelGraphic* Clone() const override { return new KelGraphicRect(*this); }
};

class KelGraphicTriangle : public KelGraphicLineShape {
    KE_DECLARE_CLASS(KelGraphicTriangle)
public:
    KelGraphicTriangle() = default;
    KelGraphicTriangle(const KelGraphicTriangle& other) = default;
    KelGraphicTriangle& operator=(const KelGraphicTriangle& other) = default;

    KeRuntimeClass* GetKeRuntimeClass() const override;
    DWORD GetGraphicType() const override { return typeTriangle; }
    KelGraphic* Clone() const override { return new KelGraphicTriangle(*this); }
};
