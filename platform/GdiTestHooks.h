// The layer's own seams into the GDI, for tests: a lower bitmap limit to
// force the paths that work without an off-screen image, and a count of
// block copies onto windows to see how often the screen changes.
// Code lives in intern/GdiObjects.cpp and intern/GdiRaster.cpp.
#pragma once

#include "platform/windef.h"

// Sets the most pixels a bitmap may have; returns the limit it replaced,
// for the caller to put back.
LONGLONG GdiSetMaxBitmapPixels(LONGLONG pixels);

// BitBlt calls with a source whose destination is a window DC, since the
// last reset; whether anything landed inside the clip does not matter.
DWORD GdiWindowCopyCount();
void GdiResetWindowCopyCount();
