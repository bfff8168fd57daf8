// The program's four graphic kinds. They add nothing to the framework's
// but their class names, which drawings of every release store: a graphic
// read by one of these names, or made by a tool through the program's
// factory, is of the program's class, and a clone stays so.
#pragma once

#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"

class KeGraphicArrow : public KelGraphicArrow {
    KE_DECLARE_CLASS(KeGraphicArrow)
public:
    KeGraphicArrow() = default;
    ~KeGraphicArrow() override;
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphic* Clone() const override;
};

class KeGraphicText : public KelGraphicText {
    KE_DECLARE_CLASS(KeGraphicText)
public:
    KeGraphicText() = default;
    ~KeGraphicText() override;
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphic* Clone() const override;
};

class KeGraphicLine : public KelGraphicLine {
    KE_DECLARE_CLASS(KeGraphicLine)
public:
    KeGraphicLine() = default;
    ~KeGraphicLine() override;
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphic* Clone() const override;
};

class KeGraphicSymbol : public KelGraphicSymbol {
    KE_DECLARE_CLASS(KeGraphicSymbol)
public:
    KeGraphicSymbol() = default;
    ~KeGraphicSymbol() override;
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphic* Clone() const override;
};
