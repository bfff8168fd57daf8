#include "diagcore/interaction/KelTaskShowSnapPoints.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayerView.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CWinApp.h"

void KelTaskShowSnapPoints::DoTask()
{
    KelDoc* doc = GetDocument();
    KelOptions* options = GetOptions();
    if (m_bDone || !doc || !options) {
        Completion();
        return;
    }
    m_bDone = TRUE;
    Kel2Draw* draw = GetDraw();
    KelLayerView* shown = options->GetActiveView();
    KelGraphicList symbols;
    KelGraphicList& graphics = doc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (g && g->IsType(KelGraphic::typeSymbol) && g->IsVisibleForDraw() &&
            (!shown || shown->IsInView(g->GetLayer())))
            symbols.AddTail(g);
    }
    if (m_bToggle) {
        if (draw && options->IsShowSnapPoints())
            symbols.DrawSnapPoints(draw, TRUE);
        options->ToggleShowSnapPoints();
        if (draw && options->IsShowSnapPoints())
            symbols.DrawSnapPoints(draw, FALSE);
    } else {
        options->SetShowSnapPoints(m_bValue);
        if (draw)
            symbols.DrawSnapPoints(draw, !m_bValue);
    }
    {
        CWaitCursor wait;
        symbols.CalcAndUpdateDisplayEnclosure(draw);
    }
    GetView()->ScheduleFullBkgndRefresh();
    doc->GetSelectionMgr().Update();
    // A display switch, which the tools also throw: not an edit.
    SetModifiesDocument(FALSE);
    Completion();
}
