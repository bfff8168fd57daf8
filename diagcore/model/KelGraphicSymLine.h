// A polyline drawn while a symbol is edited: a stream in every respect but
// its class and its type, so streams, snapping and clash detection, which
// look for type 4, pass it by.
#pragma once

#include "diagcore/model/KelGraphicLine.h"

class KelGraphicSymLine : public KelGraphicLine {
    KE_DECLARE_CLASS(KelGraphicSymLine)
public:
    KelGraphicSymLine() = default;
    KelGraphicSymLine(const KelGraphicSymLine& other) = default;
    KelGraphicSymLine& operator=(const KelGraphicSymLine& other) = default;

    KeRuntimeClass* GetKeRuntimeClass() const override;
    DWORD GetGraphicType() const override { return typeSymLine; }
    KelGraphic* Clone() const override { return new KelGraphicSymLine(*this); }
};
