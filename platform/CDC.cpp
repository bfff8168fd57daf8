#include "platform/CDC.h"

#include <memory>
#include <unordered_map>

namespace {

std::unordered_map<HDC, CDC*>& Permanent()
{
    static auto* map = new std::unordered_map<HDC, CDC*>;
    return *map;
}

std::unordered_map<HDC, std::unique_ptr<CDC>>& Temporary()
{
    static auto* map = new std::unordered_map<HDC, std::unique_ptr<CDC>>;
    return *map;
}

} // namespace

CDC::~CDC()
{
    if (m_hDC)
        ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    auto p = Permanent().find(dc);
    if (p != Permanent().end())
        return p->second;
    auto& temp = Temporary();
    auto t = temp.find(dc);
    if (t != temp.end())
        return t->second.get();
    auto wrapper = std::make_unique<CDC>();
    wrapper->m_hDC = wrapper->m_hAttribDC = dc;
    CDC* result = wrapper.get();
    temp.emplace(dc, std::move(wrapper));
    return result;
}

void CDC::DeleteTempMap()
{
    auto& temp = Temporary();
    for (auto& entry : temp)
        entry.second->m_hDC = entry.second->m_hAttribDC = nullptr;   // owns nothing
    temp.clear();
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc || m_hDC)
        return FALSE;
    m_hDC = m_hAttribDC = dc;
    Permanent()[dc] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h) {
        auto p = Permanent().find(h);
        if (p != Permanent().end() && p->second == this)
            Permanent().erase(p);
    }
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

void CDC::SetAttribDC(HDC dc)
{
    m_hAttribDC = dc;
}

void CDC::SetOutputDC(HDC dc)
{
    m_hDC = dc;
}

void CDC::ReleaseAttribDC()
{
    m_hAttribDC = nullptr;
}

void CDC::ReleaseOutputDC()
{
    m_hDC = nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

int CDC::SaveDC()
{
    int level = 0;
    if (m_hAttribDC)
        level = ::SaveDC(m_hAttribDC);
    if (m_hDC != m_hAttribDC && m_hDC) {
        const int out = ::SaveDC(m_hDC);
        if (!m_hAttribDC)
            level = out;
    }
    return level;
}

BOOL CDC::RestoreDC(int saved)
{
    BOOL ok = TRUE;
    if (m_hDC != m_hAttribDC && m_hDC)
        ok = ::RestoreDC(m_hDC, saved);
    if (m_hAttribDC)
        ok = ::RestoreDC(m_hAttribDC, saved) && ok;
    return ok;
}

int CDC::GetDeviceCaps(int index) const
{
    return ::GetDeviceCaps(m_hAttribDC, index);
}


namespace {

HGDIOBJ SelectInBoth(HDC out, HDC attr, HGDIOBJ object)
{
    HGDIOBJ old = nullptr;
    if (out != attr && out)
        old = ::SelectObject(out, object);
    if (attr)
        old = ::SelectObject(attr, object);
    return old;
}

} // namespace

CPen* CDC::SelectObject(CPen* pen)
{
    return CPen::FromHandle(static_cast<HPEN>(SelectInBoth(m_hDC, m_hAttribDC, pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return CBrush::FromHandle(static_cast<HBRUSH>(SelectInBoth(m_hDC, m_hAttribDC, brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font)
{
    return CFont::FromHandle(static_cast<HFONT>(SelectInBoth(m_hDC, m_hAttribDC, font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    // A bitmap goes into the output DC only: it can be in one DC at a time.
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

int CDC::SelectObject(CRgn* rgn)
{
    return SelectClipRgn(rgn);
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    if (!object)
        return nullptr;
    if (object->GetObjectType() == OBJ_BITMAP)
        return SelectObject(static_cast<CBitmap*>(object));
    return CGdiObject::FromHandle(SelectInBoth(m_hDC, m_hAttribDC, object->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    HGDIOBJ stock = ::GetStockObject(index);
    return stock ? CGdiObject::FromHandle(SelectInBoth(m_hDC, m_hAttribDC, stock)) : nullptr;
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// ---- Mapping

int CDC::SetMapMode(int mode)
{
    if (m_hDC != m_hAttribDC && m_hDC)
        ::SetMapMode(m_hDC, mode);
    return ::SetMapMode(m_hAttribDC ? m_hAttribDC : m_hDC, mode);
}

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hAttribDC);
}

namespace {

template <class F>
CPoint PointOnBoth(HDC out, HDC attr, F set)
{
    POINT old{0, 0};
    if (out != attr && out)
        set(out, &old);
    if (attr)
        set(attr, &old);
    return CPoint(old);
}

template <class F>
CSize SizeOnBoth(HDC out, HDC attr, F set)
{
    SIZE old{0, 0};
    if (out != attr && out)
        set(out, &old);
    if (attr)
        set(attr, &old);
    return CSize(old);
}

} // namespace

CPoint CDC::SetWindowOrg(int x, int y)
{
    return PointOnBoth(m_hDC, m_hAttribDC, [&](HDC h, POINT* old) { ::SetWindowOrgEx(h, x, y, old); });
}

CPoint CDC::GetWindowOrg() const
{
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &p);
    return CPoint(p);
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    return PointOnBoth(m_hDC, m_hAttribDC, [&](HDC h, POINT* old) { ::OffsetWindowOrgEx(h, dx, dy, old); });
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    return SizeOnBoth(m_hDC, m_hAttribDC, [&](HDC h, SIZE* old) { ::SetWindowExtEx(h, cx, cy, old); });
}

CSize CDC::GetWindowExt() const
{
    SIZE s{0, 0};
    ::GetWindowExtEx(m_hAttribDC, &s);
    return CSize(s);
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return SizeOnBoth(m_hDC, m_hAttribDC,
                      [&](HDC h, SIZE* old) { ::ScaleWindowExtEx(h, xNum, xDenom, yNum, yDenom, old); });
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    return PointOnBoth(m_hDC, m_hAttribDC, [&](HDC h, POINT* old) { ::SetViewportOrgEx(h, x, y, old); });
}

CPoint CDC::GetViewportOrg() const
{
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &p);
    return CPoint(p);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    return PointOnBoth(m_hDC, m_hAttribDC, [&](HDC h, POINT* old) { ::OffsetViewportOrgEx(h, dx, dy, old); });
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    return SizeOnBoth(m_hDC, m_hAttribDC, [&](HDC h, SIZE* old) { ::SetViewportExtEx(h, cx, cy, old); });
}

CSize CDC::GetViewportExt() const
{
    SIZE s{0, 0};
    ::GetViewportExtEx(m_hAttribDC, &s);
    return CSize(s);
}

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    return SizeOnBoth(m_hDC, m_hAttribDC,
                      [&](HDC h, SIZE* old) { ::ScaleViewportExtEx(h, xNum, xDenom, yNum, yDenom, old); });
}

void CDC::LPtoDP(LPPOINT points, int count) const
{
    ::LPtoDP(m_hAttribDC, points, count);
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    ::DPtoLP(m_hAttribDC, points, count);
}

// A size is the difference of two converted points, as the platform's.
void CDC::LPtoDP(LPSIZE size) const
{
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::LPtoDP(m_hAttribDC, p, 2);
    size->cx = p[1].x - p[0].x;
    size->cy = p[1].y - p[0].y;
}

void CDC::DPtoLP(LPSIZE size) const
{
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::DPtoLP(m_hAttribDC, p, 2);
    size->cx = p[1].x - p[0].x;
    size->cy = p[1].y - p[0].y;
}

// ---- Attributes

// State goes to both DCs; the attribute DC's previous value is answered.
#define TW_SET_BOTH_VALUE(function, value)          \
    if (m_hDC != m_hAttribDC && m_hDC)              \
        (void)::function(m_hDC, value);             \
    return ::function(m_hAttribDC ? m_hAttribDC : m_hDC, value)

COLORREF CDC::SetBkColor(COLORREF colour) { TW_SET_BOTH_VALUE(SetBkColor, colour); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
int CDC::SetBkMode(int mode) { TW_SET_BOTH_VALUE(SetBkMode, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
COLORREF CDC::SetTextColor(COLORREF colour) { TW_SET_BOTH_VALUE(SetTextColor, colour); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
int CDC::SetROP2(int rop) { TW_SET_BOTH_VALUE(SetROP2, rop); }
int CDC::GetROP2() const { return ::GetROP2(m_hAttribDC); }
int CDC::SetPolyFillMode(int mode) { TW_SET_BOTH_VALUE(SetPolyFillMode, mode); }
int CDC::GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
UINT CDC::SetTextAlign(UINT align) { TW_SET_BOTH_VALUE(SetTextAlign, align); }
UINT CDC::GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }

// ---- Lines and shapes

CPoint CDC::MoveTo(int x, int y)
{
    return PointOnBoth(m_hDC, m_hAttribDC, [&](HDC h, POINT* old) { ::MoveToEx(h, x, y, old); });
}

CPoint CDC::GetCurrentPosition() const
{
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hAttribDC, &p);
    return CPoint(p);
}

BOOL CDC::LineTo(int x, int y)
{
    // The attribute DC keeps the current position with the output's.
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
BOOL CDC::Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
BOOL CDC::Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
BOOL CDC::Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }

BOOL CDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    return ::Arc(m_hDC, l, t, r, b, xs, ys, xe, ye);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

// ---- Fills and block transfers

void CDC::FillRect(const RECT* r, CBrush* brush)
{
    ::FillRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

void CDC::FillSolidRect(const RECT* r, COLORREF colour)
{
    ::SetBkColor(m_hDC, colour);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, colour);
}

void CDC::InvertRect(const RECT* r) { ::InvertRect(m_hDC, r); }
void CDC::DrawFocusRect(const RECT* r) { ::DrawFocusRect(m_hDC, r); }
BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xSrc, int ySrc, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xSrc, ySrc, rop);
}

// ---- Clipping

int CDC::SelectClipRgn(CRgn* rgn)
{
    HRGN h = rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr;
    int type = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC)
        type = ::SelectClipRgn(m_hDC, h);
    if (m_hAttribDC)
        type = ::SelectClipRgn(m_hAttribDC, h);
    return type;
}

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    int type = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC)
        type = ::IntersectClipRect(m_hDC, l, t, r, b);
    if (m_hAttribDC)
        type = ::IntersectClipRect(m_hAttribDC, l, t, r, b);
    return type;
}

int CDC::ExcludeClipRect(int l, int t, int r, int b)
{
    int type = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC)
        type = ::ExcludeClipRect(m_hDC, l, t, r, b);
    if (m_hAttribDC)
        type = ::ExcludeClipRect(m_hAttribDC, l, t, r, b);
    return type;
}

int CDC::GetClipBox(LPRECT box) const { return ::GetClipBox(m_hDC, box); }
BOOL CDC::PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
BOOL CDC::RectVisible(const RECT* r) const { return ::RectVisible(m_hDC, r); }

// ---- Paths

BOOL CDC::BeginPath() { return ::BeginPath(m_hDC); }
BOOL CDC::EndPath() { return ::EndPath(m_hDC); }
BOOL CDC::AbortPath() { return ::AbortPath(m_hDC); }
BOOL CDC::CloseFigure() { return ::CloseFigure(m_hDC); }
BOOL CDC::FillPath() { return ::FillPath(m_hDC); }
BOOL CDC::StrokePath() { return ::StrokePath(m_hDC); }
BOOL CDC::StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }

// ---- Text

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length)
{
    return ::TextOut(m_hDC, x, y, text, length);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, const RECT* r, LPCSTR text, UINT length, const INT* dx)
{
    return ::ExtTextOut(m_hDC, x, y, options, r, text, length, dx);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT r, UINT format)
{
    return ::DrawText(m_hDC, text, length, r, format);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const
{
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hAttribDC, text, length, &s);
    return CSize(s);
}

CSize CDC::GetOutputTextExtent(LPCSTR text, int length) const
{
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hDC, text, length, &s);
    return CSize(s);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    return ::GetTextMetrics(m_hAttribDC, metrics);
}

BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC metrics) const
{
    return ::GetTextMetrics(m_hDC, metrics);
}

int CDC::GetTextFace(int size, LPSTR name) const
{
    return ::GetTextFace(m_hAttribDC, size, name);
}
