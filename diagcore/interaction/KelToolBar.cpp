#include "diagcore/interaction/KelToolBar.h"

#include "platform/CDC.h"
#include "platform/wingdi.h"

BEGIN_MESSAGE_MAP(KelToolBar, CToolBar)
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

void KelToolBar::OnNcPaint()
{
    EraseNonClient();
}

void KelToolBar::EraseNonClient()
{
    HDC hdc = ::GetWindowDC(m_hWnd);
    if (!hdc)
        return;
    CDC dc;
    dc.Attach(hdc);
    RECT client{}, window{};
    GetClientRect(&client);
    ClientToScreen(&client);
    GetWindowRect(&window);
    ::OffsetRect(&client, -window.left, -window.top);
    ::OffsetRect(&window, -window.left, -window.top);
    dc.ExcludeClipRect(&client);
    dc.FillSolidRect(&window, RGB(0xFF, 0xFF, 0xFF));
    // The bar's border lines, by its CBRS_BORDER_ styles.
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const DWORD style = GetBarStyle();
    const LONG w = window.right - window.left, h = window.bottom - window.top;
    if (style & CBRS_BORDER_TOP)
        dc.FillSolidRect(0, 0, int(w), 1, shadow);
    if (style & CBRS_BORDER_BOTTOM)
        dc.FillSolidRect(0, int(h - 1), int(w), 1, shadow);
    if (style & CBRS_BORDER_LEFT)
        dc.FillSolidRect(0, 0, 1, int(h), shadow);
    if (style & CBRS_BORDER_RIGHT)
        dc.FillSolidRect(int(w - 1), 0, 1, int(h), shadow);
    dc.IntersectClipRect(&window);
    SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc));
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);
}
