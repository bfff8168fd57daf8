// An elliptic arc: vertices 0 and 1 are the corners of its ellipse, held
// as an ellipse's are (ordered at right angles, the anchor corner and the
// opposite one in the unrotated frame otherwise), vertex 2 the start point
// and vertex 3 the end point. The arc runs counter-clockwise from the
// start to the end; the two points sit on the ellipse once its enclosure
// is calculated. Flipping exchanges them, so the arc keeps its shape.
//
// A file must give it all four vertices; one with fewer is refused as
// damaged.
#pragma once

#include "diagcore/model/KelGraphicShape.h"

class KelGraphicArc : public KelGraphicShape {
    KE_DECLARE_CLASS(KelGraphicArc)
public:
    // The handles of the two ends (HitTestHandles).
    enum : int {
        handleStart = 10,
        handleEnd = 11,
    };

    KelGraphicArc() = default;
    KelGraphicArc(const KelGraphicArc& other) = default;
    KelGraphicArc& operator=(const KelGraphicArc& other) = default;

    KeRuntimeClass* GetKeRuntimeClass() const override;
    void Load(KeArchive& ar) override;
    DWORD GetGraphicType() const override { return typeArc; }
    KelGraphic* Clone() const override { return new KelGraphicArc(*this); }

    // ---- Drawing and measuring
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    // At right angles this also moves the start and end points onto the
    // ellipse.
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    // At right angles: handle 10 on the start point, 11 on the end point,
    // each a square centred on it.
    BOOL HitTestHandles(Kel2Draw* draw, const KelOptions* options, const KePoint& point, int& handle) override;
    // The corners share an x or a y, or a vertex is missing.
    BOOL IsFlat() const override;

    // ---- Transforms
    void Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy) override;
    void Rotate(Kel2Draw* draw, const KePoint& centre, short degrees) override;
    void Flip(Kel2Draw* draw, KePoint& a, KePoint& b) override;

    // ---- The vertices
    KePoint GetTopLeft() const { return VertexPoint(0); }
    KePoint GetBottomRight() const { return VertexPoint(1); }
    KePoint GetStart() const { return VertexPoint(2); }
    KePoint GetEnd() const { return VertexPoint(3); }
    KelGrLineVertx* GetpTopLeft() const { return GetVertx(0); }
    KelGrLineVertx* GetpBottomRight() const { return GetVertx(1); }
    KelGrLineVertx* GetpStart() const { return GetVertx(2); }
    KelGrLineVertx* GetpEnd() const { return GetVertx(3); }
    void OrderRectPts() { OrderBoxCorners(); }
    // Moves the start, then the end point along the radial from the
    // ellipse's centre onto the ellipse. A flat box leaves them alone.
    void EvaluateStartEndPoints();
    void SwapStartEndPts();
    // The corners of the arc's own box, turned as the arc is.
    void Calc4VerticesStartEnd(KePoint corners[4]) const;
};
