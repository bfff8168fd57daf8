// The 28 colours of a drawing. The getters give references, so callers
// change a colour in place. Defaults are palette-relative (high byte 2)
// except those the system gives.
//
// Stored form: the 28 colours as DWORDs, in the order of the members.
#pragma once

#include "platform/CObject.h"
#include "platform/wingdi.h"
#include "uibase/KeRuntimeClass.h"

class KeArchive;

// A colour given relative to the palette (high byte 2).
constexpr COLORREF KelPaletteRGB(BYTE r, BYTE g, BYTE b)
{
    return 0x02000000 | RGB(r, g, b);
}

// Each getter and its place in the stored order (from 0).
#define KEL_COLOR_GETTERS(X)                                                  \
    X(GetGridColor, 0) X(GetEnclosureColor, 1) X(GetHandleColor, 2)          \
    X(GetRubberBandColor, 3) X(GetSymbolColor_ActiveLayer, 4)                 \
    X(GetSnapColor_ActiveLayer, 5) X(GetLineColor_ActiveLayer, 6)             \
    X(GetShapeColor_ActiveLayer, 7) X(GetTextColor_ActiveLayer, 8)            \
    X(GetArrowColor_ActiveLayer, 9) X(GetSymbolColor_InactiveLayer, 10)       \
    X(GetSnapColor_InactiveLayer, 11) X(GetLineColor_InactiveLayer, 12)       \
    X(GetShapeColor_InactiveLayer, 13) X(GetTextColor_InactiveLayer, 14)      \
    X(GetArrowColor_InactiveLayer, 15) X(GetSelectedSymbolColor, 16)          \
    X(GetSelectedSnapColor, 17) X(GetSelectedLineColor, 18)                   \
    X(GetSelectedShapeColor, 19) X(GetSelectedTextColor, 20)                  \
    X(GetTextEditColor, 20) X(GetSelectedArrowColor, 21)                      \
    X(GetSelectedRefColor, 22) X(GetUnselectedRefColor, 23)                   \
    X(GetRulerTextColor, 24) X(GetRulerDivisionsColor, 25)                    \
    X(GetRulerSlidersColor, 26)

class KelColors : public CObject {
    KE_DECLARE_CLASS(KelColors)
public:
    enum { kCount = 28 };

    KelColors();
    KelColors(const KelColors&) = default;
    KelColors& operator=(const KelColors&) = default;

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;

#define KEL_DECLARE_COLOR(name, index) \
    COLORREF& name() { return m_c[index]; }
    KEL_COLOR_GETTERS(KEL_DECLARE_COLOR)
#undef KEL_DECLARE_COLOR
    // The 28th has no getter: kept and stored, read by nothing.

    // In stored order.
    COLORREF GetAt(int index) const { return m_c[index]; }

private:
    COLORREF m_c[kCount];
};
