#include "ShapeFixtures.h"

Canvas::Canvas(int width, int height, COLORREF background)
    : width(width), height(height), draw(&dc, &options)
{
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    m_old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, background);
    dc.SetBkColor(kWhite);
    dc.SelectStockObject(NULL_BRUSH);
}

Canvas::~Canvas()
{
    dc.SelectObject(m_old);
}

void Canvas::Map(int scale, POINT origin)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(scale, scale);
    dc.SetViewportOrg(origin.x, origin.y);
}

COLORREF Canvas::At(int x, int y)
{
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    const COLORREF c = dc.GetPixel(x, y);
    dc.RestoreDC(saved);
    return c;
}

int Canvas::Count(COLORREF c)
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += At(x, y) == c;
    return n;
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
