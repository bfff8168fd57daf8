// The graphics objects behind the handles, and the device context's state.
// Internal to the platform layer (it includes Qt).
//
// Every object lives in one handle table and is reached by its handle, so a
// stale or foreign handle is refused instead of being dereferenced. Objects
// selected into a device context are also held by it (shared ownership), so
// deleting a handle never pulls data from under a drawing or a saved state.
#pragma once

#include "platform/intern/QtDC.h"
#include "platform/wingdi.h"

#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QRegion>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace gdi {

struct Dc;

struct Object {
    explicit Object(DWORD objectType) : type(objectType) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const DWORD type;          ///< OBJ_PEN, OBJ_BRUSH...
    HGDIOBJ handle = nullptr;  ///< its entry in the table
    bool stock = false;        ///< never deleted
    int selections = 0;        ///< device contexts whose current state holds it
};

struct Pen final : Object {
    Pen() : Object(OBJ_PEN) {}
    int style = PS_SOLID;      ///< PS_SOLID ... PS_INSIDEFRAME
    int width = 0;             ///< logical units; 0 is one pixel
    COLORREF colour = 0;
};

struct Brush final : Object {
    Brush() : Object(OBJ_BRUSH) {}
    UINT style = BS_SOLID;
    COLORREF colour = 0;
    int hatch = 0;
    QImage pattern;            ///< BS_PATTERN: a copy of the bitmap, RGB32
};

struct Font final : Object {
    Font() : Object(OBJ_FONT) {}
    LOGFONT lf{};
    QString family;            ///< the installed family the face maps to
};

struct Bitmap final : Object {
    Bitmap() : Object(OBJ_BITMAP) {}
    QImage image;              ///< RGB32
    Dc* selectedInto = nullptr;
};

struct Region final : Object {
    Region() : Object(OBJ_REGION) {}
    QRegion region;            ///< device units, half-open rectangles
};

struct Mapping {
    int mode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
};

// A figure of a path, in device units.
struct Figure {
    std::vector<QPoint> points;
    bool closed = false;
};

// Everything SaveDC keeps.
struct DcState {
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    std::shared_ptr<Bitmap> bitmap;   ///< memory DCs only
    Mapping map;
    COLORREF bkColour = RGB(255, 255, 255);
    COLORREF textColour = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int fillMode = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    POINT position{0, 0};             ///< logical
    int stylePhase = 0;               ///< where a styled pen's pattern stands
    bool hasClip = false;
    QRegion clip;                     ///< device units
    bool inPath = false;              ///< between BeginPath and EndPath
    bool pathReady = false;           ///< EndPath done, path not yet used
    std::vector<Figure> path;
};

// A font realised for one device size, with its metrics in device pixels.
struct RealizedFont {
    HGDIOBJ font = nullptr;           ///< the key: the font and the two sizes
    LONG deviceHeight = 0;
    LONG deviceWidth = 0;
    QFont qfont;                      ///< sized for a 96-dpi paint device
    QRawFont raw;                     ///< the same at the pixel size, for glyph runs
    double em = 0;                    ///< pixels per em
    TEXTMETRIC tm{};                  ///< device pixels
    QString family;                   ///< the family that draws it
};

struct Dc final : Object {
    enum class Kind { Memory, Image, Screen };
    explicit Dc(Kind k) : Object(k == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind(k) {}
    ~Dc() override;

    // The image drawn on: the selected bitmap's, the outside image, or the
    // screen's. Never null.
    QImage* Surface();

    const Kind kind;
    QImage* external = nullptr;       ///< Kind::Image: not owned
    DeviceCaps caps;
    DcState s;
    std::vector<DcState> saved;       ///< SaveDC levels 1..n
    HWND window = nullptr;            ///< the window a window DC belongs to
    bool hasSystemClip = false;       ///< the window system's clip, not saved with the state
    QRegion systemClip;
    RealizedFont realized;            ///< the last font realised here

    // The clip as rectangles, kept until the clip or the surface changes.
    std::vector<QRect> clipRects;
    QRect clipBox;
    QSize clipFor;
    bool clipValid = false;

    // The box of a window DC's pixels drawn since the window layer last
    // took them, in device pixels.
    QRect drawn;
};

inline void ClipChanged(Dc& dc)
{
    dc.clipValid = false;
}

// Adds device pixels a window DC drew (nothing for other DCs), so that the
// window system is shown that much of the window's image and no more.
// Every writer of a DC's surface calls it, with at least what it changed.
void NoteDrawn(Dc& dc, const QRect& r);

// ---- The handle table

HGDIOBJ Register(std::shared_ptr<Object> object);
void Unregister(HGDIOBJ handle);
std::shared_ptr<Object> FindShared(HGDIOBJ handle);
Object* Find(HGDIOBJ handle);

template <class T>
T* FindAs(HGDIOBJ handle, DWORD type)
{
    Object* o = Find(handle);
    return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
Dc* FindDc(HDC dc);
std::shared_ptr<Object> StockObject(int index);

// Moves a DC's current selection from one object to another, keeping the
// objects' selection counts and a bitmap's owner right.
template <class T>
void Reselect(std::shared_ptr<T>& slot, std::shared_ptr<T> next)
{
    if (slot)
        --slot->selections;
    slot = std::move(next);
    if (slot)
        ++slot->selections;
}
void ReleaseSelections(Dc& dc);
void AcquireSelections(Dc& dc);

// ---- Shared helpers

// Device rectangles are QRects, whose arithmetic must stay inside an int:
// their corners are held within +-(2^30 - 1), far beyond any surface, so
// a wild zoom or a damaged file cannot overflow it. A limit of the
// representation, not of the platform.
constexpr LONG kDeviceLimit = (1 << 30) - 1;

// The half-open rectangle between two corners given in any order, its
// corners held to the limit; empty when it covers nothing.
inline QRect HalfOpenRect(LONG x0, LONG y0, LONG x1, LONG y1)
{
    auto c = [](LONG v) { return std::clamp(v, -kDeviceLimit, kDeviceLimit); };
    const LONG l = c(std::min(x0, x1)), r = c(std::max(x0, x1)), t = c(std::min(y0, y1)), b = c(std::max(y0, y1));
    if (l == r || t == b)
        return QRect();
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}
inline QRect HalfOpenRect(QPoint a, QPoint b)
{
    return HalfOpenRect(a.x(), a.y(), b.x(), b.y());
}

// Sizes of a rectangle that may span more than the int range.
inline LONGLONG Width64(const QRect& r) { return r.isEmpty() ? 0 : LONGLONG(r.right()) - r.left() + 1; }
inline LONGLONG Height64(const QRect& r) { return r.isEmpty() ? 0 : LONGLONG(r.bottom()) - r.top() + 1; }

inline uint32_t ToPixel(COLORREF c)
{
    return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF FromPixel(uint32_t p)
{
    return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
}

// Logical to device and back, by the documented formula, the quotient's
// halves rounded away from zero; saturates at the 32-bit range.
LONG MapX(const Mapping& m, LONG x);
LONG MapY(const Mapping& m, LONG y);
LONG UnmapX(const Mapping& m, LONG x);
LONG UnmapY(const Mapping& m, LONG y);
QPoint ToDevice(const Dc& dc, LONG x, LONG y);
// A length along x or y in device units (absolute value).
double DeviceLengthX(const Mapping& m, double logical);
double DeviceLengthY(const Mapping& m, double logical);
LONG LogicalLengthX(const Mapping& m, LONG device);
LONG LogicalLengthY(const Mapping& m, LONG device);

// The clip in force intersected with the surface, in device units.
QRegion EffectiveClip(Dc& dc);

// The stock DC font, made on first use.
std::shared_ptr<Font> DefaultFont();
// Maps a LOGFONT's face to an installed family (see GdiText.cpp).
QString MapFaceToFamily(const LOGFONT& lf);

// Fills device pixels with a colour, clipped, ignoring the raster
// operation (the opaque box of text, FillSolidRect).
void FillDeviceRect(Dc& dc, const QRect& r, uint32_t pixel);
// The selected font realised at the DC's present mapping.
const RealizedFont& Realize(Dc& dc);

} // namespace gdi
