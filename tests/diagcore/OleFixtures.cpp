#include "OleFixtures.h"

#include "platform/CFile.h"

namespace ole_test {

Canvas::Canvas(int w, int h) : width(w), height(h), draw(&dc, &options)
{
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    m_old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, kWhite);
}

Canvas::~Canvas()
{
    dc.SelectObject(m_old);
}

void Canvas::Zoom2()
{
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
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

RECT Canvas::InkBox()
{
    RECT r{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y) != kWhite) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r.right == 0 ? RECT{0, 0, 0, 0} : r;
}

Bytes& ItemRecord(Bytes& b, const ItemFields& f)
{
    const std::vector<BYTE> record = WriteItemRecord(f);
    return b.raw(record.data(), record.size());
}

Bytes& NewOleGraphicHead(Bytes& b, LONG x, LONG y)
{
    b.u8(0x80).className("KelGraphicOle");
    GraphicRecord r;
    r.x = x;
    r.y = y;
    GraphicHead(b, r);
    return b.u8(0x00).u8(0x00);   // used and base style: none
}

KelContainer* ItemFromRecord(COleDocument& document, const ItemFields& f)
{
    Bytes b;
    ItemRecord(b, f);
    CMemFile file(b.v.data(), UINT(b.v.size()));
    CArchive ar(&file, CArchive::load);
    auto* item = new KelContainer(&document);
    item->Serialize(ar);
    return item;
}

} // namespace ole_test
