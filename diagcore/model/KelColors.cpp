/*
 * Fills the 28 colours with their defaults and moves them to and from an archive as a bare run of
 * 112 bytes, with no count in front.
 */
#include "diagcore/model/KelColors.h"

#include "uibase/KeArchive.h"

KE_IMPLEMENT_CLASS(KelColors, "KelColors")

KelColors::KelColors()
{
    const COLORREF blue = KelPaletteRGB(0, 0, 255), black = KelPaletteRGB(0, 0, 0);
    // Red is the low byte of a COLORREF, so orange comes out as 0x020255FF.
    const COLORREF orange = KelPaletteRGB(255, 85, 2), grey = KelPaletteRGB(192, 192, 192);
    const COLORREF green = KelPaletteRGB(0, 255, 0);
    // The system colours are sampled once, here; a later change in the system does not reach m_c.
    const COLORREF defaults[kCount] = {
        GetSysColor(COLOR_WINDOWTEXT), blue, black, KelPaletteRGB(128, 128, 128),
        blue, blue, orange, orange, black, orange,
        grey, grey, grey, grey, grey, grey,
        green, green, green, green, green, green,
        green, KelPaletteRGB(255, 0, 255), black,
        GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_MENUTEXT), KelPaletteRGB(193, 193, 193),
    };
    for (int i = 0; i < kCount; ++i)
        m_c[i] = defaults[i];
}

void KelColors::Load(KeArchive& ar)
{
    for (COLORREF& c : m_c) {
        DWORD v = 0;
        ar.ReadDWord(v);
        c = v;
    }
}

void KelColors::Store(KeArchive& ar) const
{
    for (const COLORREF& c : m_c)
        ar.WriteDWord(c);
}
