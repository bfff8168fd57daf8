#include "ShapeFixtures.h"

Canvas::Canvas(int width, int height, COLORREF background)
    : MemoryCanvas(width, height, background), draw(&dc, &options)
{
    dc.SetBkColor(kWhite);
    dc.SelectStockObject(NULL_BRUSH);
}

std::unique_ptr<KelLineStyle> SolidStyle(std::initializer_list<std::pair<WORD, SHORT>> strokes)
{
    auto style = std::make_unique<KelLineStyle>();
    for (auto [width, offset] : strokes)
        style->GetList().AddTail(new KelLineStylePrimitive(KelLineStylePrimitive::penSolid, width, offset));
    style->SetColor(kInk);
    style->SetName("Pipe");
    return style;
}

void SetVertices(KelGraphic& g, std::initializer_list<KePoint> points)
{
    g.GetListOfVertx().DeleteAll();
    for (const KePoint& p : points)
        g.AddVertx(p, TRUE);
}

KelGraphicRect Rectangle(const KeRect& r, KelLineStyle* style)
{
    KelGraphicRect g;
    SetVertices(g, {KePoint(r.left, r.top), KePoint(r.left, r.bottom), KePoint(r.right, r.bottom),
                    KePoint(r.right, r.top), KePoint(r.left, r.top)});
    g.SetBaseStyle(style);
    return g;
}

KelGraphicEllipse Ellipse(const KePoint& a, const KePoint& b, KelLineStyle* style)
{
    KelGraphicEllipse g;
    SetVertices(g, {a, b});
    g.SetBaseStyle(style);
    return g;
}

KelGraphicArc Arc(const KePoint& a, const KePoint& b, const KePoint& start, const KePoint& end, KelLineStyle* style)
{
    KelGraphicArc g;
    SetVertices(g, {a, b, start, end});
    g.SetBaseStyle(style);
    return g;
}
