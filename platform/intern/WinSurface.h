// Inside the layer only: where windows meet the drawing context. A window
// DC draws into the window's backing image; regions and brushes are the
// drawing context's objects.
#pragma once

#include "platform/intern/WinCore.h"

namespace wincore {

// A DC over the window's backing image, clipped to `clip` (client pixels)
// when given; null when none can be made.
HDC MakeWindowDC(Window& w, const QRegion* clip);
// Deletes it; the window system is shown what it drew.
void FreeWindowDC(HWND hwnd, HDC dc);
// Fills the DC's clip with the window class's background brush; false
// when the class has none.
bool EraseWithClassBrush(Window& w, HDC dc);
// The brush a control is painted with when its parent says nothing.
HBRUSH DefaultControlBrush(UINT ctlColorMessage, HDC dc);

// GetDC and ReleaseDC of a window. What a window DC draws is shown when
// the queue next looks for input, and at its release.
HDC WindowGetDC(HWND hwnd);
int WindowReleaseDC(HWND hwnd, HDC dc);

} // namespace wincore

class CDC;
class CFont;
class CRgn;
// The drawing context's objects as handles and back, for the window layer.
HFONT AfxFontHandle(CFont* font);
CFont* AfxFontFromHandle(HFONT font);
HRGN AfxRgnHandle(CRgn* region);
HDC AfxDCHandle(CDC* dc);
