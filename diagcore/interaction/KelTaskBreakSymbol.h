// Replaces the selected symbols by graphics made from their definitions'
// primitives and snap points, placed where the symbol drew them, selected
// and on the symbol's layer, as one undo step. Kinds of primitive that
// have no graphic are left out.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelGraphicSymbol;

class KelTaskBreakSymbol : public KelTask {
public:
    static constexpr UINT kId = 32858;

    explicit KelTaskBreakSymbol(KelView* view) : KelTask(view) {}
    void DoTask() override;

    // The graphics of symbol's definition, appended to out, owned by the
    // caller, neither measured nor numbered.
    static void MakeGraphics(const KelGraphicSymbol& symbol, KelGraphicList& out);
};
