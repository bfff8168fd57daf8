// Device contexts over images, for the window and printing parts of the
// layer. Internal to the platform layer: the system's code reaches DCs
// through GetDC, CreateCompatibleDC and the CDC classes only.
#pragma once

#include "platform/wingdi.h"

#include <QRect>

#include <vector>

class QImage;
class QRegion;

namespace gdi {

// What GetDeviceCaps answers for a DC.
struct DeviceCaps {
    int dpiX = 96;
    int dpiY = 96;
    int horzRes = 0;           ///< pixels of the whole device; 0 takes the screen's
    int vertRes = 0;
    int technology = DT_RASDISPLAY;
    int physicalWidth = 0;     ///< printers only
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;
};

// The capabilities of the screen: 96 dots per inch, its size in pixels.
DeviceCaps ScreenCaps();

} // namespace gdi

// A DC that draws into image, which it does not own: the image must stay
// alive (it may be resized or refilled in between calls) until the DC is
// deleted with DeleteDC. The image is kept in Format_RGB32 (converted in
// place when it is not). Null caps: the screen's. A window DC names its
// window, so that the window layer can find it again in ReleaseDC.
HDC CreateImageDC(QImage* image, const gdi::DeviceCaps* caps = nullptr, HWND window = nullptr);

// The window system's own clip of a DC (a window's update region while it
// paints, in device units): every drawing stays inside it whatever the
// DC's own clip, and SelectClipRgn(NULL) does not lift it; SaveDC and
// RestoreDC leave it. Null lifts it. FALSE for a handle that is no DC.
BOOL SetSystemClipOfDC(HDC dc, const QRegion* clip);

// The region behind a region handle, in device units; false (and out left
// as it was) for a handle that is no region.
bool QRegionOfRgn(HRGN rgn, QRegion& out);
// Replaces the region behind a handle; its kind (NULLREGION...), or ERROR
// for a handle that is no region.
int SetQRegionOfRgn(HRGN rgn, const QRegion& value);

// The image a DC draws into (the selected bitmap's for a memory DC); null
// for a handle that is not a DC.
QImage* GetImageOfDC(HDC dc);
// The window a DC was made for, or null.
HWND GetWindowOfDC(HDC dc);

// The box of what window DCs drew since last asked, each in its window's
// client pixels; they forget it. A DC deleted meanwhile still counts. A
// box, not the pixels' region: the window system copies one rectangle of
// the image the fast way, and a region of many pieces far more slowly.
struct WindowDrawing {
    HWND window;
    QRect drawn;
};
std::vector<WindowDrawing> TakeWindowDrawing();
// The same for one DC.
QRect TakeDrawingOfDC(HDC dc);

// GetDC and ReleaseDC answer the screen (a null window) themselves and ask
// the window layer for everything else; without hooks they fail.
typedef HDC (*WindowGetDcHook)(HWND window);
typedef int (*WindowReleaseDcHook)(HWND window, HDC dc);
void SetWindowDcHooks(WindowGetDcHook getDc, WindowReleaseDcHook releaseDc);
