// Device contexts: making them, their state, the mapping of logical to
// device units, saved states and clipping.
#include "platform/intern/GdiInternal.h"
#include "platform/intern/QtHost.h"
#include "platform/WinUser.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

namespace gdi {

namespace {

WindowGetDcHook g_getWindowDc = nullptr;
WindowReleaseDcHook g_releaseWindowDc = nullptr;

LONG Saturate(__int128 v)
{
    if (v > std::numeric_limits<LONG>::max())
        return std::numeric_limits<LONG>::max();
    if (v < std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::min();
    return LONG(v);
}

// num / den with the quotient's halves rounded away from zero.
__int128 DivRound(__int128 num, LONGLONG den)
{
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0)
        r = -r;
    const __int128 d = den < 0 ? -__int128(den) : __int128(den);
    if (2 * r >= d)
        q += ((num < 0) != (den < 0)) ? -1 : 1;
    return q;
}

// (v - from) * num / den + to, the common shape of the four conversions.
LONG Convert(LONG v, LONG from, LONG num, LONG den, LONG to)
{
    const LONGLONG d = LONGLONG(v) - from;
    if (num == den)
        return Saturate(__int128(d) + to);
    if (d > -0x7FFFFFFFLL && d < 0x7FFFFFFFLL) {
        // Both factors below 2^31: the product fits 64 bits.
        const LONGLONG p = d * num;
        LONGLONG q = p / den;
        LONGLONG r = p % den;
        if (r < 0)
            r = -r;
        if (2 * r >= (den < 0 ? -LONGLONG(den) : LONGLONG(den)))
            q += ((p < 0) != (den < 0)) ? -1 : 1;
        return Saturate(__int128(q) + to);
    }
    return Saturate(DivRound(__int128(d) * num, den) + to);
}

QImage& ScreenImage()
{
    static QImage* image = nullptr;
    if (!image) {
        const DeviceCaps caps = ScreenCaps();
        image = new QImage(std::max(1, caps.horzRes), std::max(1, caps.vertRes), QImage::Format_RGB32);
        image->fill(0xFFFFFFFFu);
    }
    return *image;
}

std::shared_ptr<Bitmap> DefaultBitmap()
{
    static std::shared_ptr<Bitmap>* bitmap = nullptr;
    if (!bitmap) {
        auto b = std::make_shared<Bitmap>();
        b->image = QImage(1, 1, QImage::Format_RGB32);
        b->image.fill(0xFF000000u);
        b->stock = true;
        Register(b);
        bitmap = new std::shared_ptr<Bitmap>(b);
    }
    return *bitmap;
}

// The window DCs alive, and what those deleted meanwhile drew, for the
// window layer to take.
std::vector<Dc*>& WindowDcs()
{
    static std::vector<Dc*> dcs;
    return dcs;
}

std::vector<WindowDrawing>& LeftDrawing()
{
    static std::vector<WindowDrawing> left;
    return left;
}

HDC MakeDc(Dc::Kind kind, const DeviceCaps& caps, QImage* image, HWND window)
{
    auto dc = std::make_shared<Dc>(kind);
    dc->caps = caps;
    dc->external = image;
    dc->window = window;
    if (window)
        WindowDcs().push_back(dc.get());
    dc->s.pen = std::static_pointer_cast<Pen>(StockObject(BLACK_PEN));
    dc->s.brush = std::static_pointer_cast<Brush>(StockObject(WHITE_BRUSH));
    dc->s.font = DefaultFont();
    if (kind == Dc::Kind::Memory)
        dc->s.bitmap = DefaultBitmap();
    AcquireSelections(*dc);
    return static_cast<HDC>(Register(dc));
}

int ClipType(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

QRect NormalDeviceRect(QPoint a, QPoint b)
{
    return HalfOpenRect(a, b);
}

// In the isotropic mode one logical unit is as long in x as in y: the
// viewport extent that gives more device units per logical unit is
// shortened, its sign kept. The pixels' aspect (the dots per inch in x
// and y) takes part, as on a printer they need not be square.
void AdjustIsotropic(Dc& dc)
{
    Mapping& m = dc.s.map;
    if (m.mode != MM_ISOTROPIC)
        return;
    const __int128 wx = std::llabs(m.windowExt.cx), wy = std::llabs(m.windowExt.cy);
    const __int128 vx = std::llabs(m.viewportExt.cx), vy = std::llabs(m.viewportExt.cy);
    const __int128 dx = dc.caps.dpiX > 0 ? dc.caps.dpiX : 96, dy = dc.caps.dpiY > 0 ? dc.caps.dpiY : 96;
    // Inches per logical unit, x against y, cross-multiplied.
    const __int128 xPerUnit = vx * wy * dy, yPerUnit = vy * wx * dx;
    if (xPerUnit > yPerUnit) {
        const __int128 nx = DivRound(vy * wx * dx, LONGLONG(wy * dy));
        m.viewportExt.cx = Saturate(m.viewportExt.cx < 0 ? -nx : nx);
    } else if (yPerUnit > xPerUnit) {
        const __int128 ny = DivRound(vx * wy * dy, LONGLONG(wx * dx));
        m.viewportExt.cy = Saturate(m.viewportExt.cy < 0 ? -ny : ny);
    }
    // A viewport shortened to nothing would make the mapping singular.
    if (m.viewportExt.cx == 0)
        m.viewportExt.cx = 1;
    if (m.viewportExt.cy == 0)
        m.viewportExt.cy = 1;
}

// The DC's own clip, or the whole surface when it has none; the system
// clip stays apart.
QRegion OwnClip(Dc& dc)
{
    const QImage* img = dc.Surface();
    const QRegion surface(0, 0, img->width(), img->height());
    return dc.s.hasClip ? dc.s.clip.intersected(surface) : surface;
}

bool Scalable(const Mapping& m)
{
    return m.mode == MM_ISOTROPIC || m.mode == MM_ANISOTROPIC;
}

} // namespace

Dc::~Dc()
{
    if (!window)
        return;
    auto& dcs = WindowDcs();
    dcs.erase(std::remove(dcs.begin(), dcs.end(), this), dcs.end());
    if (!drawn.isEmpty())
        LeftDrawing().push_back(WindowDrawing{window, drawn});
}

void NoteDrawn(Dc& dc, const QRect& r)
{
    if (dc.window && !r.isEmpty())
        dc.drawn |= r;
}

QImage* Dc::Surface()
{
    switch (kind) {
    case Kind::Memory: return &s.bitmap->image;
    case Kind::Image: return external;
    case Kind::Screen: return &ScreenImage();
    }
    return external;
}

DeviceCaps ScreenCaps()
{
    // The screen's size is a system metric, so tests that set the metrics
    // set the millimetres (HORZSIZE, VERTSIZE) too.
    DeviceCaps c;
    c.horzRes = GetSystemMetrics(SM_CXSCREEN);
    c.vertRes = GetSystemMetrics(SM_CYSCREEN);
    return c;
}

LONG MapX(const Mapping& m, LONG x)
{
    return Convert(x, m.windowOrg.x, m.viewportExt.cx, m.windowExt.cx, m.viewportOrg.x);
}
LONG MapY(const Mapping& m, LONG y)
{
    return Convert(y, m.windowOrg.y, m.viewportExt.cy, m.windowExt.cy, m.viewportOrg.y);
}
LONG UnmapX(const Mapping& m, LONG x)
{
    return Convert(x, m.viewportOrg.x, m.windowExt.cx, m.viewportExt.cx, m.windowOrg.x);
}
LONG UnmapY(const Mapping& m, LONG y)
{
    return Convert(y, m.viewportOrg.y, m.windowExt.cy, m.viewportExt.cy, m.windowOrg.y);
}

QPoint ToDevice(const Dc& dc, LONG x, LONG y)
{
    return QPoint(MapX(dc.s.map, x), MapY(dc.s.map, y));
}

double DeviceLengthX(const Mapping& m, double logical)
{
    return std::fabs(logical * double(m.viewportExt.cx) / double(m.windowExt.cx));
}
double DeviceLengthY(const Mapping& m, double logical)
{
    return std::fabs(logical * double(m.viewportExt.cy) / double(m.windowExt.cy));
}
LONG LogicalLengthX(const Mapping& m, LONG device)
{
    return Saturate(DivRound(__int128(device) * std::llabs(m.windowExt.cx), std::llabs(m.viewportExt.cx)));
}
LONG LogicalLengthY(const Mapping& m, LONG device)
{
    return Saturate(DivRound(__int128(device) * std::llabs(m.windowExt.cy), std::llabs(m.viewportExt.cy)));
}

QRegion EffectiveClip(Dc& dc)
{
    const QImage* img = dc.Surface();
    QRegion visible(0, 0, img->width(), img->height());
    if (dc.hasSystemClip)
        visible = visible.intersected(dc.systemClip);
    return dc.s.hasClip ? dc.s.clip.intersected(visible) : visible;
}

} // namespace gdi

using namespace gdi;

HDC CreateImageDC(QImage* image, const DeviceCaps* caps, HWND window)
{
    if (!image)
        return nullptr;
    if (image->format() != QImage::Format_RGB32)
        *image = image->convertToFormat(QImage::Format_RGB32);
    DeviceCaps c = caps ? *caps : ScreenCaps();
    if (c.horzRes <= 0 || c.vertRes <= 0) {
        const DeviceCaps screen = ScreenCaps();
        c.horzRes = screen.horzRes;
        c.vertRes = screen.vertRes;
    }
    return MakeDc(Dc::Kind::Image, c, image, window);
}

QImage* GetImageOfDC(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->Surface() : nullptr;
}

std::vector<WindowDrawing> TakeWindowDrawing()
{
    std::vector<WindowDrawing> out;
    out.swap(LeftDrawing());
    for (Dc* dc : WindowDcs()) {
        if (dc->drawn.isEmpty())
            continue;
        out.push_back(WindowDrawing{dc->window, dc->drawn});
        dc->drawn = QRect();
    }
    return out;
}

QRect TakeDrawingOfDC(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return QRect();
    return std::exchange(dc->drawn, QRect());
}

HWND GetWindowOfDC(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->window : nullptr;
}

BOOL SetSystemClipOfDC(HDC hdc, const QRegion* clip)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    dc->hasSystemClip = clip != nullptr;
    dc->systemClip = clip ? *clip : QRegion();
    ClipChanged(*dc);
    return TRUE;
}

void SetWindowDcHooks(WindowGetDcHook getDc, WindowReleaseDcHook releaseDc)
{
    g_getWindowDc = getDc;
    g_releaseWindowDc = releaseDc;
}

HDC GetDC(HWND window)
{
    if (window)
        return g_getWindowDc ? g_getWindowDc(window) : nullptr;
    return MakeDc(Dc::Kind::Screen, ScreenCaps(), nullptr, nullptr);
}

// Windows here have no frame of their own: the window's DC is the
// client's, its origin at the window's top-left corner.
HDC GetWindowDC(HWND window)
{
    return window ? GetDC(window) : nullptr;
}

int ReleaseDC(HWND window, HDC hdc)
{
    if (window)
        return g_releaseWindowDc ? g_releaseWindowDc(window, hdc) : 0;
    Dc* dc = FindDc(hdc);
    if (!dc || dc->kind != Dc::Kind::Screen)
        return 0;
    return DeleteDC(hdc) ? 1 : 0;
}

HDC CreateCompatibleDC(HDC hdc)
{
    DeviceCaps caps;
    if (hdc) {
        Dc* ref = FindDc(hdc);
        if (!ref)
            return nullptr;
        caps = ref->caps;
    } else {
        caps = ScreenCaps();
    }
    return MakeDc(Dc::Kind::Memory, caps, nullptr, nullptr);
}

BOOL DeleteDC(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    ReleaseSelections(*dc);
    Unregister(hdc);
    return TRUE;
}

int SaveDC(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->s);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const int n = int(dc->saved.size());
    const int target = level < 0 ? n + 1 + level : level;
    if (target < 1 || target > n)
        return FALSE;
    DcState& back = dc->saved[size_t(target - 1)];
    if (back.bitmap && back.bitmap->selectedInto && back.bitmap->selectedInto != dc)
        return FALSE;   // its bitmap went into another DC meanwhile
    ReleaseSelections(*dc);
    dc->s = std::move(back);
    dc->saved.resize(size_t(target - 1));
    AcquireSelections(*dc);
    ClipChanged(*dc);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return 0;
    const DeviceCaps& c = dc->caps;
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return c.technology;
    // Whole millimetres of the device at its resolution.
    case HORZSIZE: return MulDiv(c.horzRes, 254, c.dpiX * 10);
    case VERTSIZE: return MulDiv(c.vertRes, 254, c.dpiY * 10);
    case HORZRES: return c.horzRes;
    case VERTRES: return c.vertRes;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case CURVECAPS: return 0x01FF;
    case LINECAPS: return 0x00FE;
    case POLYGONALCAPS: return 0x00FF;
    case TEXTCAPS: return 0x7E07;
    case CLIPCAPS: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case ASPECTX:
    case ASPECTY:
    case ASPECTXY: {
        // Relative pixel sizes for line drawing: 36 for square pixels.
        const double ax = 36.0 * c.dpiY / std::min(c.dpiX, c.dpiY);
        const double ay = 36.0 * c.dpiX / std::min(c.dpiX, c.dpiY);
        if (index == ASPECTX)
            return int(std::lround(ax));
        if (index == ASPECTY)
            return int(std::lround(ay));
        return int(std::lround(std::hypot(ax, ay)));
    }
    case LOGPIXELSX: return c.dpiX;
    case LOGPIXELSY: return c.dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return c.physicalWidth;
    case PHYSICALHEIGHT: return c.physicalHeight;
    case PHYSICALOFFSETX: return c.physicalOffsetX;
    case PHYSICALOFFSETY: return c.physicalOffsetY;
    }
    return 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    Dc* dc = FindDc(hdc);
    std::shared_ptr<Object> o = FindShared(object);
    if (!dc || !o)
        return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->type) {
    case OBJ_PEN:
        old = dc->s.pen->handle;
        Reselect(dc->s.pen, std::static_pointer_cast<Pen>(o));
        return old;
    case OBJ_BRUSH:
        old = dc->s.brush->handle;
        Reselect(dc->s.brush, std::static_pointer_cast<Brush>(o));
        return old;
    case OBJ_FONT:
        old = dc->s.font->handle;
        Reselect(dc->s.font, std::static_pointer_cast<Font>(o));
        return old;
    case OBJ_BITMAP: {
        auto bitmap = std::static_pointer_cast<Bitmap>(o);
        if (dc->kind != Dc::Kind::Memory)
            return nullptr;
        if (bitmap->selectedInto && bitmap->selectedInto != dc)
            return nullptr;   // a bitmap is in one DC at a time
        old = dc->s.bitmap->handle;
        if (dc->s.bitmap->selectedInto == dc)
            dc->s.bitmap->selectedInto = nullptr;
        Reselect(dc->s.bitmap, bitmap);
        if (!bitmap->stock)
            bitmap->selectedInto = dc;
        return old;
    }
    case OBJ_REGION: {
        const int type = SelectClipRgn(hdc, static_cast<HRGN>(object));
        return type == ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(intptr_t(type));
    }
    }
    return nullptr;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->s.pen->handle;
    case OBJ_BRUSH: return dc->s.brush->handle;
    case OBJ_FONT: return dc->s.font->handle;
    case OBJ_BITMAP: return dc->s.bitmap ? dc->s.bitmap->handle : nullptr;
    }
    return nullptr;
}

// ---- Mapping

int SetMapMode(HDC hdc, int mode)
{
    Dc* dc = FindDc(hdc);
    if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC))
        return 0;
    Mapping& m = dc->s.map;
    const int old = m.mode;
    m.mode = mode;
    if (mode == MM_TEXT) {
        m.windowExt = SIZE{1, 1};
        m.viewportExt = SIZE{1, 1};
    }
    AdjustIsotropic(*dc);
    return old;
}

int GetMapMode(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->s.map.mode : 0;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->s.map.windowOrg;
    dc->s.map.windowOrg = POINT{x, y};
    return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->s.map.viewportOrg;
    dc->s.map.viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->s.map.windowOrg;
    dc->s.map.windowOrg.x += dx;
    dc->s.map.windowOrg.y += dy;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->s.map.viewportOrg;
    dc->s.map.viewportOrg.x += dx;
    dc->s.map.viewportOrg.y += dy;
    return TRUE;
}

// In MM_TEXT the extents are fixed at 1 and setting them is ignored, as
// documented; a zero extent is refused.
BOOL SetWindowExtEx(HDC hdc, int cx, int cy, LPSIZE old)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->s.map.windowExt;
    if (!Scalable(dc->s.map))
        return TRUE;
    if (cx == 0 || cy == 0)
        return FALSE;
    dc->s.map.windowExt = SIZE{cx, cy};
    AdjustIsotropic(*dc);
    return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int cx, int cy, LPSIZE old)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->s.map.viewportExt;
    if (!Scalable(dc->s.map))
        return TRUE;
    if (cx == 0 || cy == 0)
        return FALSE;
    dc->s.map.viewportExt = SIZE{cx, cy};
    AdjustIsotropic(*dc);
    return TRUE;
}

BOOL ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old)
{
    Dc* dc = FindDc(hdc);
    if (!dc || xDenom == 0 || yDenom == 0)
        return FALSE;
    const SIZE e = dc->s.map.windowExt;
    return SetWindowExtEx(hdc, int(LONGLONG(e.cx) * xNum / xDenom), int(LONGLONG(e.cy) * yNum / yDenom), old);
}

BOOL ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old)
{
    Dc* dc = FindDc(hdc);
    if (!dc || xDenom == 0 || yDenom == 0)
        return FALSE;
    const SIZE e = dc->s.map.viewportExt;
    return SetViewportExtEx(hdc, int(LONGLONG(e.cx) * xNum / xDenom), int(LONGLONG(e.cy) * yNum / yDenom), old);
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT org)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !org)
        return FALSE;
    *org = dc->s.map.windowOrg;
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT org)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !org)
        return FALSE;
    *org = dc->s.map.viewportOrg;
    return TRUE;
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE ext)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !ext)
        return FALSE;
    *ext = dc->s.map.windowExt;
    return TRUE;
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE ext)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !ext)
        return FALSE;
    *ext = dc->s.map.viewportExt;
    return TRUE;
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    Dc* dc = FindDc(hdc);
    if (!dc || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = POINT{MapX(dc->s.map, points[i].x), MapY(dc->s.map, points[i].y)};
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    Dc* dc = FindDc(hdc);
    if (!dc || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = POINT{UnmapX(dc->s.map, points[i].x), UnmapY(dc->s.map, points[i].y)};
    return TRUE;
}

// ---- Attributes

COLORREF SetBkColor(HDC hdc, COLORREF colour)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    const COLORREF old = dc->s.bkColour;
    dc->s.bkColour = colour & 0x00FFFFFF;
    return old;
}

COLORREF GetBkColor(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->s.bkColour : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode)
{
    Dc* dc = FindDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int old = dc->s.bkMode;
    dc->s.bkMode = mode;
    return old;
}

int GetBkMode(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->s.bkMode : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    const COLORREF old = dc->s.textColour;
    dc->s.textColour = colour & 0x00FFFFFF;
    return old;
}

COLORREF GetTextColor(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->s.textColour : CLR_INVALID;
}

int SetROP2(HDC hdc, int rop)
{
    Dc* dc = FindDc(hdc);
    if (!dc || rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    const int old = dc->s.rop2;
    dc->s.rop2 = rop;
    return old;
}

int GetROP2(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->s.rop2 : 0;
}

int SetPolyFillMode(HDC hdc, int mode)
{
    Dc* dc = FindDc(hdc);
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    const int old = dc->s.fillMode;
    dc->s.fillMode = mode;
    return old;
}

int GetPolyFillMode(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->s.fillMode : 0;
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return GDI_ERROR;
    const UINT old = dc->s.textAlign;
    dc->s.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    return dc ? dc->s.textAlign : GDI_ERROR;
}

// ---- Clipping

int SelectClipRgn(HDC hdc, HRGN rgn)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    if (!rgn) {
        dc->s.hasClip = false;
        dc->s.clip = QRegion();
        ClipChanged(*dc);
        return SIMPLEREGION;
    }
    auto* r = FindAs<Region>(rgn, OBJ_REGION);
    if (!r)
        return ERROR;
    dc->s.hasClip = true;
    dc->s.clip = r->region;
    ClipChanged(*dc);
    return ClipType(EffectiveClip(*dc));
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    const QRect r = NormalDeviceRect(ToDevice(*dc, left, top), ToDevice(*dc, right, bottom));
    dc->s.clip = OwnClip(*dc).intersected(QRegion(r));
    dc->s.hasClip = true;
    ClipChanged(*dc);
    return ClipType(EffectiveClip(*dc));
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    const QRect r = NormalDeviceRect(ToDevice(*dc, left, top), ToDevice(*dc, right, bottom));
    dc->s.clip = OwnClip(*dc).subtracted(QRegion(r));
    dc->s.hasClip = true;
    ClipChanged(*dc);
    return ClipType(EffectiveClip(*dc));
}

int GetClipBox(HDC hdc, LPRECT box)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !box)
        return ERROR;
    const QRegion clip = EffectiveClip(*dc);
    const QRect b = clip.boundingRect();
    if (b.isEmpty()) {
        *box = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    const Mapping& m = dc->s.map;
    LONG l = UnmapX(m, b.left()), r = UnmapX(m, b.right() + 1);
    LONG t = UnmapY(m, b.top()), bt = UnmapY(m, b.bottom() + 1);
    *box = RECT{std::min(l, r), std::min(t, bt), std::max(l, r), std::max(t, bt)};
    return ClipType(clip);
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    Dc* dc = FindDc(hdc);
    return dc && EffectiveClip(*dc).contains(ToDevice(*dc, x, y));
}

BOOL RectVisible(HDC hdc, const RECT* r)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !r)
        return FALSE;
    const QRect d = NormalDeviceRect(ToDevice(*dc, r->left, r->top), ToDevice(*dc, r->right, r->bottom));
    return !d.isEmpty() && EffectiveClip(*dc).intersects(d);
}

// ---- Helpers

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const __int128 q = DivRound(__int128(a) * b, c);
    if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min())
        return -1;
    return int(q);
}

DWORD GetSysColor(int index)
{
    // One fixed scheme, the same on every machine: the classic grey one.
    static const COLORREF kColours[] = {
        RGB(192, 192, 192),   // COLOR_SCROLLBAR
        RGB(0, 128, 128),     // COLOR_BACKGROUND
        RGB(0, 0, 128),       // COLOR_ACTIVECAPTION
        RGB(128, 128, 128),   // COLOR_INACTIVECAPTION
        RGB(192, 192, 192),   // COLOR_MENU
        RGB(255, 255, 255),   // COLOR_WINDOW
        RGB(0, 0, 0),         // COLOR_WINDOWFRAME
        RGB(0, 0, 0),         // COLOR_MENUTEXT
        RGB(0, 0, 0),         // COLOR_WINDOWTEXT
        RGB(255, 255, 255),   // COLOR_CAPTIONTEXT
        RGB(192, 192, 192),   // COLOR_ACTIVEBORDER
        RGB(192, 192, 192),   // COLOR_INACTIVEBORDER
        RGB(128, 128, 128),   // COLOR_APPWORKSPACE
        RGB(0, 0, 128),       // COLOR_HIGHLIGHT
        RGB(255, 255, 255),   // COLOR_HIGHLIGHTTEXT
        RGB(192, 192, 192),   // COLOR_BTNFACE
        RGB(128, 128, 128),   // COLOR_BTNSHADOW
        RGB(128, 128, 128),   // COLOR_GRAYTEXT
        RGB(0, 0, 0),         // COLOR_BTNTEXT
        RGB(192, 192, 192),   // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255),   // COLOR_BTNHIGHLIGHT
        RGB(0, 0, 0),         // COLOR_3DDKSHADOW
        RGB(223, 223, 223),   // COLOR_3DLIGHT
        RGB(0, 0, 0),         // COLOR_INFOTEXT
        RGB(255, 255, 225),   // COLOR_INFOBK
    };
    if (index < 0 || index >= int(sizeof(kColours) / sizeof(kColours[0])))
        return 0;
    return kColours[index];
}

HBRUSH GetSysColorBrush(int index)
{
    // Made once and kept like a stock object: never deleted.
    static std::map<int, HBRUSH> brushes;
    if (index < 0 || index > COLOR_INFOBK)
        return nullptr;
    auto it = brushes.find(index);
    if (it != brushes.end())
        return it->second;
    HBRUSH b = CreateSolidBrush(GetSysColor(index));
    brushes.emplace(index, b);
    return b;
}

HBRUSH SysColorBrushOf(HBRUSH brush)
{
    // (HBRUSH)(COLOR_x + 1) names a system colour, as the platform allows.
    const ULONG_PTR v = reinterpret_cast<ULONG_PTR>(brush);
    return v > 0 && v <= COLOR_INFOBK + 1 ? GetSysColorBrush(int(v - 1)) : brush;
}
