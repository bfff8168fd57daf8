// The handle table, stock objects, pens, brushes, bitmaps and regions.
#include "platform/intern/GdiInternal.h"
#include "platform/GdiTestHooks.h"

#include <cassert>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace gdi {

namespace {

// Handles are serial numbers, never reused in a run, so a stale handle can
// only miss, never hit an object made later.
struct HandleTable {
    std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
    uintptr_t next = 0x10000;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable;   // outlives every static user
    return *table;
}

} // namespace

HGDIOBJ Register(std::shared_ptr<Object> object)
{
    HandleTable& t = Table();
    const uintptr_t id = t.next;
    t.next += 4;
    auto handle = reinterpret_cast<HGDIOBJ>(id);
    object->handle = handle;
    [[maybe_unused]] const bool fresh = t.objects.emplace(id, std::move(object)).second;
    assert(fresh && t.objects.at(id)->handle == handle);   // serials are never handed out twice
    return handle;
}

void Unregister(HGDIOBJ handle)
{
    auto& objects = Table().objects;
    [[maybe_unused]] auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    // An entry is filed under its own handle; the stock objects are never removed.
    assert(it == objects.end() || (it->second->handle == handle && !it->second->stock));
    objects.erase(reinterpret_cast<uintptr_t>(handle));
}

std::shared_ptr<Object> FindShared(HGDIOBJ handle)
{
    auto& objects = Table().objects;
    auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == objects.end() ? nullptr : it->second;
}

Object* Find(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    auto& objects = Table().objects;
    auto it = objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == objects.end() ? nullptr : it->second.get();
}

Dc* FindDc(HDC dc)
{
    Object* o = Find(dc);
    return o && (o->type == OBJ_DC || o->type == OBJ_MEMDC) ? static_cast<Dc*>(o) : nullptr;
}

namespace {

std::shared_ptr<Pen> MakePen(int style, int width, COLORREF colour)
{
    auto p = std::make_shared<Pen>();
    p->style = style;
    p->width = width;
    p->colour = colour & 0x00FFFFFF;
    return p;
}

std::shared_ptr<Brush> MakeSolidBrush(UINT style, COLORREF colour)
{
    auto b = std::make_shared<Brush>();
    b->style = style;
    b->colour = colour & 0x00FFFFFF;
    return b;
}

std::shared_ptr<Font> MakeStockFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face)
{
    auto f = std::make_shared<Font>();
    f->lf.lfHeight = height;
    f->lf.lfWeight = weight;
    f->lf.lfCharSet = ANSI_CHARSET;
    f->lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
    f->family = MapFaceToFamily(f->lf);
    return f;
}

std::shared_ptr<Object> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return MakeSolidBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return MakeSolidBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return MakeSolidBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return MakeSolidBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return MakeSolidBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return MakeSolidBrush(BS_NULL, 0);
    case WHITE_PEN: return MakePen(PS_SOLID, 0, RGB(255, 255, 255));
    case BLACK_PEN: return MakePen(PS_SOLID, 0, RGB(0, 0, 0));
    case NULL_PEN: return MakePen(PS_NULL, 0, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: return MakeStockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New");
    case ANSI_VAR_FONT: return MakeStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return MakeStockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    case DEFAULT_GUI_FONT: return MakeStockFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg");
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Object> StockObject(int index)
{
    constexpr int kStockCount = DEFAULT_GUI_FONT + 1;
    static std::shared_ptr<Object>* stock = new std::shared_ptr<Object>[kStockCount];
    if (index < 0 || index >= kStockCount)
        return nullptr;
    if (!stock[index]) {
        std::shared_ptr<Object> o = MakeStock(index);
        if (!o)
            return nullptr;
        o->stock = true;
        Register(o);
        stock[index] = o;
    }
    return stock[index];
}

std::shared_ptr<Font> DefaultFont()
{
    return std::static_pointer_cast<Font>(StockObject(SYSTEM_FONT));
}

void ReleaseSelections(Dc& dc)
{
    for (Object* o : {static_cast<Object*>(dc.s.pen.get()), static_cast<Object*>(dc.s.brush.get()),
                      static_cast<Object*>(dc.s.font.get())})
        if (o)
            --o->selections;
    if (dc.s.bitmap) {
        --dc.s.bitmap->selections;
        if (dc.s.bitmap->selectedInto == &dc)
            dc.s.bitmap->selectedInto = nullptr;
    }
}

void AcquireSelections(Dc& dc)
{
    for (Object* o : {static_cast<Object*>(dc.s.pen.get()), static_cast<Object*>(dc.s.brush.get()),
                      static_cast<Object*>(dc.s.font.get())})
        if (o)
            ++o->selections;
    if (dc.s.bitmap) {
        ++dc.s.bitmap->selections;
        if (!dc.s.bitmap->stock)
            dc.s.bitmap->selectedInto = &dc;
    }
}

} // namespace gdi

using namespace gdi;

namespace {

// A bitmap's pixels are allocated at once: a size read from a file or
// computed from a wild zoom must not exhaust memory. A resource limit of
// ours, not the platform's.
constexpr LONGLONG kMaxBitmapPixels = 64LL * 1024 * 1024;
LONGLONG g_maxBitmapPixels = kMaxBitmapPixels;   // lowered by tests only

Region* FindRegion(HRGN h) { return FindAs<Region>(h, OBJ_REGION); }

int RegionType(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect DeviceRect(int left, int top, int right, int bottom)
{
    return HalfOpenRect(left, top, right, bottom);
}

HBITMAP MakeBitmap(int width, int height)
{
    if (width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        width = height = 1;
    if (LONGLONG(width) * height > g_maxBitmapPixels)
        return nullptr;
    auto b = std::make_shared<Bitmap>();
    b->image = QImage(width, height, QImage::Format_RGB32);
    if (b->image.isNull())
        return nullptr;
    b->image.fill(0xFF000000u);
    return static_cast<HBITMAP>(Register(b));
}

} // namespace

LONGLONG GdiSetMaxBitmapPixels(LONGLONG pixels)
{
    return std::exchange(g_maxBitmapPixels, pixels);
}

HGDIOBJ GetStockObject(int index)
{
    std::shared_ptr<Object> o = StockObject(index);
    return o ? o->handle : nullptr;
}

BOOL DeleteObject(HGDIOBJ object)
{
    Object* o = Find(object);
    if (!o || o->type == OBJ_DC || o->type == OBJ_MEMDC)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (o->selections > 0)
        return FALSE;
    Unregister(object);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    Object* o = Find(object);
    return o ? o->type : 0;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer)
{
    Object* o = Find(object);
    if (!o)
        return 0;
    auto answer = [&](const auto& record) {
        const int n = int(sizeof(record));
        if (!buffer)
            return n;
        if (size < n)
            return 0;
        std::memcpy(buffer, &record, size_t(n));
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: {
        auto* p = static_cast<Pen*>(o);
        LOGPEN lp{UINT(p->style), POINT{p->width, 0}, p->colour};
        return answer(lp);
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<Brush*>(o);
        LOGBRUSH lb{b->style, b->colour, ULONG_PTR(b->hatch)};
        return answer(lb);
    }
    case OBJ_FONT:
        return answer(static_cast<Font*>(o)->lf);
    case OBJ_BITMAP: {
        const QImage& img = static_cast<Bitmap*>(o)->image;
        BITMAP bm{0, img.width(), img.height(), LONG(img.bytesPerLine()), 1, 32, nullptr};
        return answer(bm);
    }
    }
    return 0;
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    const int kind = style & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME)
        return nullptr;
    return static_cast<HPEN>(Register(MakePen(kind, width < 0 ? -width : width, colour)));
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return static_cast<HBRUSH>(Register(MakeSolidBrush(BS_SOLID, colour)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto b = MakeSolidBrush(BS_HATCHED, colour);
    b->hatch = hatch;
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto* bm = FindAs<Bitmap>(bitmap, OBJ_BITMAP);
    if (!bm)
        return nullptr;
    auto b = MakeSolidBrush(BS_PATTERN, 0);
    b->pattern = bm->image.copy();
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(Register(MakeSolidBrush(BS_NULL, 0)));
    case BS_HATCHED: return CreateHatchBrush(int(brush->lbHatch), brush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    }
    return nullptr;
}

HFONT CreateFontIndirectA(const LOGFONT* font)
{
    if (!font)
        return nullptr;
    auto f = std::make_shared<Font>();
    f->lf = *font;
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    f->family = MapFaceToFamily(f->lf);
    return static_cast<HFONT>(Register(f));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    if (!FindDc(dc))
        return nullptr;
    return MakeBitmap(width, height);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32))
        return nullptr;
    HBITMAP h = MakeBitmap(width, height);
    if (!h || !bits)
        return h;
    QImage& img = FindAs<Bitmap>(h, OBJ_BITMAP)->image;
    const auto* src = static_cast<const BYTE*>(bits);
    if (bitsPerPixel == 32) {
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x, src += 4)
                line[x] = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
        }
    } else {
        // Rows of 1-bit pixels padded to 16 bits, as the platform lays them
        // out: a set bit is white.
        const int rowBytes = ((img.width() + 15) / 16) * 2;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] = (src[y * rowBytes + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    return h;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto r = std::make_shared<Region>();
    r->region = QRegion(DeviceRect(left, top, right, bottom));
    return static_cast<HRGN>(Register(r));
}

HRGN CreateRectRgnIndirect(const RECT* r)
{
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    Region* r = FindRegion(rgn);
    if (!r)
        return FALSE;
    r->region = QRegion(DeviceRect(left, top, right, bottom));
    return TRUE;
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode)
{
    Region* d = FindRegion(dst);
    Region* a = FindRegion(src1);
    if (!d || !a)
        return ERROR;
    if (mode == RGN_COPY) {
        d->region = a->region;
        return RegionType(d->region);
    }
    Region* b = FindRegion(src2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    default: return ERROR;
    }
    return RegionType(d->region);
}

int GetRgnBox(HRGN rgn, LPRECT box)
{
    Region* r = FindRegion(rgn);
    if (!r || !box)
        return ERROR;
    const QRect b = r->region.boundingRect();
    if (b.isEmpty())
        *box = RECT{0, 0, 0, 0};
    else
        *box = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return RegionType(r->region);
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    Region* r = FindRegion(rgn);
    if (!r)
        return ERROR;
    r->region.translate(dx, dy);
    return RegionType(r->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    Region* r = FindRegion(rgn);
    return r && r->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* rect)
{
    Region* r = FindRegion(rgn);
    if (!r || !rect)
        return FALSE;
    const QRect q = DeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    return !q.isEmpty() && r->region.intersects(q);
}

bool QRegionOfRgn(HRGN rgn, QRegion& out)
{
    Region* r = FindRegion(rgn);
    if (!r)
        return false;
    out = r->region;
    return true;
}

int SetQRegionOfRgn(HRGN rgn, const QRegion& value)
{
    Region* r = FindRegion(rgn);
    if (!r)
        return ERROR;
    r->region = value;
    return RegionType(value);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    Region* ra = FindRegion(a);
    Region* rb = FindRegion(b);
    return ra && rb && ra->region == rb->region;
}
