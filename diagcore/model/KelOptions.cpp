#include "diagcore/model/KelOptions.h"

COLORREF GetWindowEraseColor()
{
    return KelPaletteRGB(255, 255, 255);
}

KelOptions::~KelOptions() = default;
