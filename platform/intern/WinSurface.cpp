#include "platform/intern/WinSurface.h"

#include "platform/CDC.h"
#include "platform/CGdiObject.h"
#include "platform/intern/QtDC.h"
#include "platform/intern/QtWindow.h"
#include "platform/wingdi.h"


namespace wincore {

namespace {

const bool kHooked = [] {
    SetWindowDcHooks(&WindowGetDC, &WindowReleaseDC);
    return true;
}();

} // namespace

HDC MakeWindowDC(Window& w, const QRegion* clip)
{
    HDC dc = CreateImageDC(&w.backing, nullptr, w.hwnd);
    if (dc && clip)
        SetSystemClipOfDC(dc, clip);
    return dc;
}

void FreeWindowDC(HWND hwnd, HDC dc)
{
    if (!dc)
        return;
    const QRect drawn = TakeDrawingOfDC(dc);
    DeleteDC(dc);
    if (Window* w = Find(hwnd))
        qtwindow::Repaint(*w, QRegion(drawn));
}

HDC WindowGetDC(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w)
        return nullptr;
    return MakeWindowDC(*w, nullptr);
}

int WindowReleaseDC(HWND hwnd, HDC dc)
{
    if (!dc || GetWindowOfDC(dc) != hwnd)
        return 0;
    FreeWindowDC(hwnd, dc);
    return 1;
}

bool EraseWithClassBrush(Window& w, HDC dc)
{
    HBRUSH b = w.cls->background;
    if (!b || !dc)
        return false;
    QSize s = w.ClientInWindow().size();
    RECT r{0, 0, s.width(), s.height()};
    FillRect(dc, &r, b);
    return true;
}

HBRUSH DefaultControlBrush(UINT ctlColorMessage, HDC dc)
{
    bool window = ctlColorMessage == WM_CTLCOLOREDIT || ctlColorMessage == WM_CTLCOLORLISTBOX;
    int back = window ? COLOR_WINDOW : COLOR_BTNFACE;
    if (dc) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(back));
    }
    return GetSysColorBrush(back);
}

} // namespace wincore

CDC* AfxDCFromHandle(HDC dc)
{
    return dc ? CDC::FromHandle(dc) : nullptr;
}

HDC AfxDCHandle(CDC* dc)
{
    return dc ? dc->GetSafeHdc() : nullptr;
}

HFONT AfxFontHandle(CFont* font)
{
    return font ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr;
}

CFont* AfxFontFromHandle(HFONT font)
{
    return font ? CFont::FromHandle(font) : nullptr;
}

HRGN AfxRgnHandle(CRgn* region)
{
    return region ? static_cast<HRGN>(region->GetSafeHandle()) : nullptr;
}
