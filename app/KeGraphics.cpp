#include "app/KeGraphics.h"

// A clone is a default object of the program's class given the source's
// contents by the base class's assignment, so the copy keeps the class.
#define KE_GRAPHIC_OF_THE_PROGRAM(cls, base, name)          \
    KE_IMPLEMENT_CLASS(cls, name)                             \
    cls::~cls() = default;                                    \
    KelGraphic* cls::Clone() const                            \
    {                                                         \
        auto* copy = new cls;                                 \
        static_cast<base&>(*copy) = static_cast<const base&>(*this); \
        return copy;                                          \
    }

KE_GRAPHIC_OF_THE_PROGRAM(KeGraphicArrow, KelGraphicArrow, "KeGraphicArrow")
KE_GRAPHIC_OF_THE_PROGRAM(KeGraphicText, KelGraphicText, "KeGraphicText")
KE_GRAPHIC_OF_THE_PROGRAM(KeGraphicLine, KelGraphicLine, "KeGraphicLine")
KE_GRAPHIC_OF_THE_PROGRAM(KeGraphicSymbol, KelGraphicSymbol, "KeGraphicSymbol")
