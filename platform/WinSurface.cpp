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

} // namespace wincore
