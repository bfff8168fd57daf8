#include "MemoryCanvas.h"

#include <algorithm>

RECT BoxWhere(int width, int height, const std::function<bool(int x, int y)>& inked)
{
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (inked(x, y)) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right == 0 ? RECT{0, 0, 0, 0} : r;
}

MemoryCanvas::MemoryCanvas(int width, int height, COLORREF background)
    : width(width), height(height), background(background)
{
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    m_old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, background);
}

MemoryCanvas::~MemoryCanvas()
{
    dc.SelectObject(m_old);
}

void MemoryCanvas::Map(int scale, POINT origin)
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(scale, scale);
    dc.SetViewportOrg(origin.x, origin.y);
}

void MemoryCanvas::Device(const std::function<void()>& f)
{
    const int saved = dc.SaveDC();
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    f();
    dc.RestoreDC(saved);
}

COLORREF MemoryCanvas::At(int x, int y)
{
    COLORREF c = 0;
    Device([&] { c = dc.GetPixel(x, y); });
    return c;
}

int MemoryCanvas::Count(COLORREF c)
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += At(x, y) == c;
    return n;
}

RECT MemoryCanvas::InkBox()
{
    return BoxWhere(width, height, [&](int x, int y) { return At(x, y) != background; });
}

RECT MemoryCanvas::BoxOf(COLORREF c)
{
    return BoxWhere(width, height, [&](int x, int y) { return At(x, y) == c; });
}
