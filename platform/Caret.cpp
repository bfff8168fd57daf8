#include "platform/Caret.h"

#include "platform/intern/QtHost.h"
#include "platform/UiScript.h"

#include <QApplication>

#include <cmath>
#include <set>
#include <utility>

namespace {

// The platform's border sizes, which a width or height of 0 takes.
constexpr int kBorderWidth = 1;
constexpr int kBorderHeight = 1;

// A caret made larger than any window could show is refused: its pixels
// are listed one by one. A resource limit of ours.
constexpr int kMaxCaretSide = 4096;

constexpr COLORREF kInvertAll = RGB(255, 255, 255);
constexpr COLORREF kInvertGrey = RGB(128, 128, 128);

#define GREY_CARET_BITMAP (reinterpret_cast<HBITMAP>(1))

// One pixel of the shape and what drawing it exclusive-ors in.
struct CaretPixel {
    int dx, dy;          ///< from the caret's position
    COLORREF mask;
};

struct Caret {
    CaretState state;
    std::vector<CaretPixel> shape;
    std::vector<std::pair<POINT, COLORREF>> drawnAt;   ///< what is inverted on the image now
    HWND hiddenForPaint = nullptr;                     ///< BeginPaint hid it, EndPaint shows it
};

// The caret, gone with its window: the window's image went too, so there
// is nothing to take off it.
Caret& TheCaret()
{
    static Caret caret;
    if (caret.state.window && !IsWindow(caret.state.window))
        caret = Caret();
    return caret;
}

std::vector<UINT>& Beeps()
{
    static std::vector<UINT> beeps;
    return beeps;
}

// Exclusive-ors the pixels into the owner's image; drawing the same list
// twice leaves the image as it was.
bool Toggle(HWND window, const std::vector<std::pair<POINT, COLORREF>>& pixels)
{
    HDC dc = GetDC(window);
    if (!dc)
        return false;
    // A window's DC may be its own, kept between uses: its mapping is
    // given back as it was.
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    for (const auto& [p, mask] : pixels) {
        const COLORREF c = GetPixel(dc, p.x, p.y);
        if (c != CLR_INVALID)
            SetPixel(dc, p.x, p.y, c ^ mask);
    }
    RestoreDC(dc, saved);
    ReleaseDC(window, dc);
    return true;
}

void Undraw(Caret& c)
{
    if (c.state.drawn)
        Toggle(c.state.window, c.drawnAt);
    c.drawnAt.clear();
    c.state.drawn = FALSE;
}

void DrawIfShown(Caret& c)
{
    if (!c.state.window || c.state.hideLevel != 0 || c.state.drawn)
        return;
    std::vector<std::pair<POINT, COLORREF>> pixels;
    pixels.reserve(c.shape.size());
    for (const CaretPixel& p : c.shape)
        pixels.push_back({POINT{c.state.pos.x + p.dx, c.state.pos.y + p.dy}, p.mask});
    if (Toggle(c.state.window, pixels)) {
        c.drawnAt = std::move(pixels);
        c.state.drawn = TRUE;
    }
}

// The pixels of a solid bar turned by angle: each point of the unturned
// bar is carried over and rounded; a pixel two points land on is listed
// once, so that inverting the list twice restores every pixel.
std::vector<CaretPixel> TurnedBar(int width, int height, int angle)
{
    std::vector<CaretPixel> shape;
    if (angle % 360 == 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                shape.push_back({x, y, kInvertAll});
        return shape;
    }
    const double r = angle * std::acos(-1.0) / 180;
    const double s = std::sin(r), co = std::cos(r);
    std::set<std::pair<int, int>> seen;
    for (int t = 0; t < height; ++t)
        for (int u = 0; u < width; ++u) {
            // Along the baseline (cos, -sin), down across it (sin, cos):
            // the screen's y runs downwards.
            const int x = int(std::lround(u * co + t * s));
            const int y = int(std::lround(-u * s + t * co));
            if (seen.insert({x, y}).second)
                shape.push_back({x, y, kInvertAll});
        }
    return shape;
}

// The shape of a bitmap caret: a set pixel inverts the screen's, a clear
// one leaves it. The bitmap is read once; the caller may delete it.
bool BitmapShape(HBITMAP bitmap, std::vector<CaretPixel>& shape, int& width, int& height)
{
    BITMAP info{};
    if (GetObject(bitmap, sizeof info, &info) != int(sizeof info) || info.bmWidth <= 0 || info.bmHeight <= 0 ||
        info.bmWidth > kMaxCaretSide || info.bmHeight > kMaxCaretSide)
        return false;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (!old) {
        DeleteDC(dc);
        return false;
    }
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            if (c != CLR_INVALID && (c & 0xFFFFFF) != 0)
                shape.push_back({x, y, c & 0xFFFFFF});
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    width = info.bmWidth;
    height = info.bmHeight;
    return true;
}

bool Owns(const Caret& c, HWND window)
{
    return c.state.window && (!window || window == c.state.window);
}

BOOL MakeCaret(HWND window, HBITMAP bitmap, int width, int height, int angle)
{
    if (!IsWindow(window) || width < 0 || height < 0)
        return FALSE;
    width = width == 0 ? kBorderWidth : width;
    height = height == 0 ? kBorderHeight : height;
    std::vector<CaretPixel> shape;
    if (bitmap && bitmap != GREY_CARET_BITMAP) {
        if (!BitmapShape(bitmap, shape, width, height))
            return FALSE;
    } else {
        if (width > kMaxCaretSide || height > kMaxCaretSide)
            return FALSE;
        shape = TurnedBar(width, height, angle);
        if (bitmap == GREY_CARET_BITMAP)
            for (CaretPixel& p : shape)
                p.mask = kInvertGrey;
    }
    DestroyCaret();
    Caret& c = TheCaret();
    c.state.window = window;
    c.state.bitmap = bitmap;
    c.state.width = width;
    c.state.height = height;
    c.state.angle = angle;
    c.state.pos = POINT{0, 0};
    c.state.hideLevel = 1;
    c.state.drawn = FALSE;
    c.shape = std::move(shape);
    return TRUE;
}

} // namespace

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height)
{
    return MakeCaret(window, bitmap, width, height, 0);
}

BOOL CreateTurnedCaret(HWND window, int width, int height, int angle)
{
    return MakeCaret(window, nullptr, width, height, angle);
}

BOOL DestroyCaret()
{
    Caret& c = TheCaret();
    if (!c.state.window)
        return FALSE;
    Undraw(c);
    c = Caret();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    Caret& c = TheCaret();
    if (!c.state.window)
        return FALSE;
    if (c.state.pos.x == x && c.state.pos.y == y)
        return TRUE;
    Undraw(c);
    c.state.pos = POINT{x, y};
    DrawIfShown(c);
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point)
{
    const Caret& c = TheCaret();
    if (!c.state.window || !point)
        return FALSE;
    *point = c.state.pos;
    return TRUE;
}

BOOL ShowCaret(HWND window)
{
    Caret& c = TheCaret();
    if (!Owns(c, window))
        return FALSE;
    if (c.state.hideLevel > 0)
        --c.state.hideLevel;
    DrawIfShown(c);
    return TRUE;
}

BOOL HideCaret(HWND window)
{
    Caret& c = TheCaret();
    if (!Owns(c, window))
        return FALSE;
    Undraw(c);
    ++c.state.hideLevel;
    return TRUE;
}

BOOL GetCaretState(CaretState* state)
{
    if (!state)
        return FALSE;
    *state = TheCaret().state;
    return state->window != nullptr;
}

std::vector<POINT> GetCaretPixels()
{
    const Caret& c = TheCaret();
    std::vector<POINT> pixels;
    if (!c.state.window)
        return pixels;
    pixels.reserve(c.shape.size());
    for (const CaretPixel& p : c.shape)
        pixels.push_back(POINT{c.state.pos.x + p.dx, c.state.pos.y + p.dy});
    return pixels;
}

void CaretPaintBegins(HWND window)
{
    Caret& c = TheCaret();
    if (c.state.window == window && !c.hiddenForPaint && HideCaret(window))
        c.hiddenForPaint = window;
}

void CaretPaintEnds(HWND window)
{
    Caret& c = TheCaret();
    if (c.hiddenForPaint == window) {
        c.hiddenForPaint = nullptr;
        ShowCaret(window);
    }
}

BOOL MessageBeep(UINT type)
{
    // Kept for tests only: a program that runs for days beeps as often
    // as it likes.
    if (UiScript::Running())
        Beeps().push_back(type);
    if (!QtHostIsHeadless())
        QApplication::beep();
    return TRUE;
}

std::vector<UINT> TakeMessageBeeps()
{
    std::vector<UINT> beeps;
    beeps.swap(Beeps());
    return beeps;
}
