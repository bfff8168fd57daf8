#include "diagcore/interaction/KelTaskNewLine.h"

#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"

KelTaskNewLine::KelTaskNewLine(KelView* view, KePoint start)
    : KelTaskLine(view, CreateLineForView(view), TRUE)
{
    GetLine()->SetID(AllocUniqueGraphicID());
    DeselectDocument();
    GetLine()->SetSelected(TRUE);
    SetBandEnd(start);
}

void KelTaskNewLine::OnLButtonDown(UINT flags, KePoint& point)
{
    if (!m_bFirstPending) {
        KelTaskLine::OnLButtonDown(flags, point);
        return;
    }
    KelGraphicLine* line = GetLine();
    if (!line)
        return;
    KePoint p = point;
    WORD free = 0;
    ConstrainAndSnap(p, free);
    if (!IsSymbolSnapped())
        ShowSnapWarning();
    line->SetLayer(GetDrawLayer());
    KelOptions* options = GetOptions();
    if (KelGraphicLine* def = options ? options->GetDefaultLine() : nullptr) {
        KelGraphicStyle *base = nullptr, *used = nullptr;
        def->GetStyles(base, used);
        line->SetStyles(base, used);
    }
    line->AddVertx(p, TRUE);
    SetBandEnd(p);
    m_bFirstPending = FALSE;
    UpdateUIFeedback();
}

void KelTaskNewLine::Finish()
{
    if (IsComplete())
        return;
    PrepareFinish();
    KelGraphicLine* line = GetLine();
    KelDoc* doc = GetDocument();
    if (!line || line->GetLineVertxCount() < 2 || !doc) {
        // Nothing reaches the drawing.
        DiscardAndComplete();
        return;
    }
    MeasureAtCentre(GetDraw(), *line);
    // The vertices added since the start take the line's state.
    line->SetSelected(TRUE);
    line->CreateUndoDeletedObject(AllocActionNum());
    doc->GetGraphicList().AddTail(ReleaseLine());
    ShowFinishedLine(line);
    Completion();
}
