#include "diagcore/model/KelOptions.h"

COLORREF GetWindowEraseColor()
{
    return KelPaletteRGB(255, 255, 255);
}

KelOptions::~KelOptions() = default;

BOOL KelOptions::SetDrawLayer(KelLayer* layer)
{
    if (layer == m_pDrawLayer)
        return FALSE;
    m_pDrawLayer = layer;
    return TRUE;
}
