/*
 * Each operation walks the shared vertex list afresh and keeps nothing between calls, so a moved
 * vertex shows at the next call. Drawing and bounding both depend on the used line style, while
 * the flatness test reads coordinates alone.
 */
#include "diagcore/model/KelGraphicLineShape.h"

#include "diagcore/model/KelLineStyle.h"

#include <vector>

KE_IMPLEMENT_CLASS(KelGraphicRect, "KelGraphicRect")
KE_IMPLEMENT_CLASS(KelGraphicTriangle, "KelGraphicTriangle")

void KelGraphicLineShape::DrawObject(Kel2Draw* draw, BOOL erase)
{
    const KelLineStyle* style = GetUsedLineStyle();
    if (!style || GetLineVertxCount() < 2)
        return;
    // The result is dropped: the call is there for the colour it sets in draw, so it has to come
    // before the style draws.
    GetPenColor(draw, erase);
    style->DrawObject(draw, &GetListOfVertx(), 0);
}

void KelGraphicLineShape::CalculateDisplayEnclosure(Kel2Draw*, KeRect& rect)
{
    rect = KeRect(0, 0, 0, 0);
    if (GetLineVertxCount() < 2)
        return;
    std::vector<KePoint> points;
    points.reserve(size_t(GetLineVertxCount()));
    const KelGrLineVertxList& vertices = GetListOfVertx();
    for (POSITION p = vertices.GetHeadPosition(); p;)
        if (const auto* v = static_cast<const KelGrLineVertx*>(vertices.GetNext(p)))
            points.push_back(v->GetPoint());
    rect = BoxOfPoints(points.data(), int(points.size()));
    InflateRectForStyle(rect, TRUE);
}

BOOL KelGraphicLineShape::IsFlat() const
{
    if (GetLineVertxCount() < 2)
        return TRUE;
    const KePoint first = VertexPoint(0);
    const KePoint second = VertexPoint(1);
    // With (5,0), (5,9), (5,3) each x is 5, so the shape is flat; with (5,0), (7,0), (5,2) the y
    // values are compared and the third vertex fails.
    const BOOL alongY = second.x == first.x;   // then every x must match
    const KelGrLineVertxList& vertices = GetListOfVertx();
    for (POSITION p = vertices.GetHeadPosition(); p;) {
        const auto* v = static_cast<const KelGrLineVertx*>(vertices.GetNext(p));
        if (!v)
            continue;
        if (alongY ? v->GetPoint().x != first.x : v->GetPoint().y != first.y)
            return FALSE;
    }
    return TRUE;
}
