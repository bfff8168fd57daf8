#include "platform/WinSurface.h"

namespace wincore {

HDC MakeWindowDC(Window&, const QRegion*)
{
    return nullptr;
}

void FreeWindowDC(HWND, HDC)
{
}

bool RegionOfHandle(HRGN, QRegion&)
{
    return false;
}

int SetRegionOfHandle(HRGN, const QRegion&)
{
    return 0;
}

bool EraseWithClassBrush(Window&, HDC)
{
    return false;
}

HBRUSH DefaultControlBrush(UINT, HDC)
{
    return nullptr;
}

HDC WindowGetDC(HWND)
{
    return nullptr;
}

int WindowReleaseDC(HWND, HDC)
{
    return 0;
}

} // namespace wincore

CDC* AfxDCFromHandle(HDC)
{
    return nullptr;
}

HDC AfxDCHandle(CDC*)
{
    return nullptr;
}

HFONT AfxFontHandle(CFont*)
{
    return nullptr;
}

CFont* AfxFontFromHandle(HFONT)
{
    return nullptr;
}

HRGN AfxRgnHandle(CRgn*)
{
    return nullptr;
}
