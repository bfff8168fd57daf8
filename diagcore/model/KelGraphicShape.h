// The base of the geometric shapes of a drawing: rectangles, triangles,
// ellipses and arcs. A shape is drawn with a line style, fill included;
// its base and used styles are line styles or null, and a file that gives
// it any other style is refused (badClass). A shape without a used style
// draws nothing and measures by its vertices alone.
//
// Stored record: the graphic's, nothing more.
#pragma once

#include "diagcore/model/KelGraphic.h"

class KelLineStyle;

class KelGraphicShape : public KelGraphic {
public:
    KelGraphicShape() = default;
    KelGraphicShape(const KelGraphicShape& other) = default;
    KelGraphicShape& operator=(const KelGraphicShape& other) = default;
    ~KelGraphicShape() override;

    // ---- Storing
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;

    // ---- Measuring
    // The display enclosure without the line's width.
    void CalculateBasicEnclosure(Kel2Draw* draw, KeRect& rect) override;
    // Grows (or shrinks) r on every side by the used style's largest half
    // width, ticks included; nothing for a hairline or without a style.
    void InflateRectForStyle(KeRect& r, BOOL grow) const;

    // ---- Styles
    // The used style becomes a copy of the base line style, name kept.
    void CreatePrivateStyleFromBase() override;
    // The used style when it is a line style, else null.
    KelLineStyle* GetUsedLineStyle() const;

protected:
    // Chooses the colour into the drawing context (its own style colour, or
    // a chosen one); always 0.
    COLORREF GetPenColor(Kel2Draw* draw, BOOL erase);
    // The colour the context's choice means for the used style.
    COLORREF ChosenColor(const Kel2Draw* draw) const;

    // ---- For the shapes held as a box (vertices 0 and 1 opposite corners)
    static BOOL IsRightAngle(short orientation);
    // Vertex 0 takes the smaller x and y, vertex 1 the larger.
    void OrderBoxCorners();
    // Vertices and position turn by d about the centre, the orientation
    // by exactly d (the other way when flipped); the enclosure is left.
    void TurnBy(Kel2Draw* draw, const KePoint& centre, short d);
    // The base class's mirroring, the enclosure left.
    void MirrorAbout(Kel2Draw* draw, KePoint& a, KePoint& b);
    // The base class's sizing of vertices, position and scales, the
    // enclosure left.
    void SizeAbout(Kel2Draw* draw, const KePoint& anchor, float fx, float fy);
    // p - origin and offset + origin, wrapping as ordinates do.
    static KePoint OffsetFrom(const KePoint& p, const KePoint& origin);
    static KePoint PlacedAt(const KePoint& offset, const KePoint& origin);
    // The vertex's point, or the origin past the list.
    KePoint VertexPoint(int index) const;
    // (P0.x, P0.y, P1.x + 1, P1.y + 1) of vertices 0 and 1 as they stand.
    KeRect CornerRect() const;
    // The smallest half-open rectangle holding the points.
    static KeRect BoxOfPoints(const KePoint* points, int count);
    // The closed outline through the four points, in a hairline of the
    // colour GetPenColor chose.
    void DrawOutline(Kel2Draw* draw, const KePoint corners[4]) const;
};
