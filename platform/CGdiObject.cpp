/*
 * Keeps wrappers and graphics handles matched through two maps: one of wrappers that own their
 * handle, one of temporary wrappers made on demand for the rest. The creation methods make a
 * platform object and hand it to Attach, which records the owner; Detach removes that record, and
 * both DeleteObject and the destructor go through it. FromHandle looks among the owners, then the
 * temporaries, and only then makes a new temporary. Pointers to temporaries die at DeleteTempMap,
 * so they must not be kept.
 */
#include "platform/CGdiObject.h"

#include "platform/CDC.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// Handles owned by a wrapper, and the temporary wrappers of the others.
std::unordered_map<HGDIOBJ, CGdiObject*>& Permanent()
{
    // Allocated once and left alive, so that wrappers with static lifetime can still detach in
    // their destructors.
    static auto* map = new std::unordered_map<HGDIOBJ, CGdiObject*>;
    return *map;
}

std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>& Temporary()
{
    static auto* map = new std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>;
    return *map;
}

// The class made must match the object's type, because the typed FromHandle methods downcast with
// static_cast and check nothing. Types not listed, and the 0 that GetObjectType gives for an
// invalid handle, yield null.
std::unique_ptr<CGdiObject> WrapperFor(DWORD type)
{
    switch (type) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    }
    return nullptr;
}

} // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    auto p = Permanent().find(object);
    if (p != Permanent().end())
        return p->second;
    auto& temp = Temporary();
    auto t = temp.find(object);
    if (t != temp.end())
        return t->second.get();
    std::unique_ptr<CGdiObject> wrapper = WrapperFor(::GetObjectType(object));
    if (!wrapper)
        return nullptr;
    // Set directly, since Attach would record the temporary as an owner.
    wrapper->m_hObject = object;
    CGdiObject* result = wrapper.get();
    temp.emplace(object, std::move(wrapper));
    return result;
}

void CGdiObject::DeleteTempMap()
{
    auto& temp = Temporary();
    // The handles are cleared first because the destructor deletes whatever a wrapper still holds;
    // clearing the map alone would destroy objects that belong to others.
    for (auto& entry : temp)
        entry.second->m_hObject = nullptr;   // a temporary wrapper owns nothing
    temp.clear();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    // An occupied wrapper refuses a second handle, so reusing one for a new object takes a
    // DeleteObject or Detach first.
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object;
    // Assignment replaces an earlier entry: when two wrappers attach the same stock object,
    // FromHandle returns the later one.
    Permanent()[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        // The entry goes only if it is this wrapper's own; a later wrapper attached to the same
        // handle keeps its record.
        auto p = Permanent().find(h);
        if (p != Permanent().end() && p->second == this)
            Permanent().erase(p);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs before the platform call, so the record is gone before the handle's value can be
    // reused for a new object.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index)
{
    return Attach(::GetStockObject(index));
}

int CGdiObject::GetObject(int size, LPVOID buffer) const
{
    return ::GetObject(m_hObject, size, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

CPen::CPen(int style, int width, COLORREF colour)
{
    // A constructor returns no result; a failed creation shows as a null m_hObject.
    CreatePen(style, width, colour);
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    return Attach(::CreatePen(style, width, colour));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen)
{
    return Attach(::CreatePenIndirect(pen));
}

CBrush::CBrush(COLORREF colour)
{
    CreateSolidBrush(colour);
}

CBrush::CBrush(int hatch, COLORREF colour)
{
    CreateHatchBrush(hatch, colour);
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    return Attach(::CreateSolidBrush(colour));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour)
{
    return Attach(::CreateHatchBrush(hatch, colour));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush(*bitmap)) : FALSE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush)
{
    return Attach(::CreateBrushIndirect(brush));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font)
{
    return Attach(::CreateFontIndirect(font));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCSTR face)
{
    // The zero fill also ends the face name: at most LF_FACESIZE - 1 characters are copied,
    // leaving the last one 0.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc)
{
    // Tenths of a point to the DC's logical units, as a character height.
    HDC hdc = dc ? dc->m_hAttribDC : ::GetDC(nullptr);
    // 720 is 72 points to the inch times ten: a pointSize of 120 (12 points) at 96 pixels per inch
    // gives 120 * 96 / 720 = 16 pixels.
    POINT p{0, MulDiv(pointSize, ::GetDeviceCaps(hdc, LOGPIXELSY), 720)};
    // Converting the origin too and subtracting it cancels any window or viewport offset, leaving
    // a pure distance.
    POINT origin{0, 0};
    ::DPtoLP(hdc, &p, 1);
    ::DPtoLP(hdc, &origin, 1);
    if (!dc)
        ::ReleaseDC(nullptr, hdc);
    LOGFONT lf{};
    // Negative asks for character height rather than cell height; abs covers mapping modes whose y
    // axis points up.
    lf.lfHeight = -std::abs(p.y - origin.y);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height)) : FALSE;
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* r)
{
    return Attach(::CreateRectRgnIndirect(r));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    ::SetRectRgn(*this, left, top, right, bottom);
}

int CRgn::CombineRgn(CRgn* a, CRgn* b, int mode)
{
    // The result replaces this wrapper's region, which must already exist. A null operand is
    // passed on as a null handle, which CopyRgn relies on for its unused second source.
    return ::CombineRgn(*this, a ? HRGN(*a) : nullptr, b ? HRGN(*b) : nullptr, mode);
}

int CRgn::GetRgnBox(LPRECT box) const
{
    return ::GetRgnBox(*this, box);
}

int CRgn::OffsetRgn(int dx, int dy)
{
    return ::OffsetRgn(*this, dx, dy);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(*this, x, y);
}

BOOL CRgn::RectInRegion(const RECT* r) const
{
    return ::RectInRegion(*this, r);
}

BOOL CRgn::EqualRgn(CRgn* other) const
{
    return other && ::EqualRgn(*this, *other);
}
