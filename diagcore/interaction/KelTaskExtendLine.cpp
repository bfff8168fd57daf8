#include "diagcore/interaction/KelTaskExtendLine.h"

#include "diagcore/interaction/KelTaskDelete.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/shell/KelDoc.h"

namespace {

// The copy is of the target's own class where the tool makes that class.
KelGraphicLine* CopyOf(KelGraphicLine* target, KelGraphicLine* made)
{
    *made = *target;
    return made;
}

} // namespace

KelTaskExtendLine::KelTaskExtendLine(KelView* view, KelGraphicLine* target, KePoint, int atTail)
    : KelTaskLine(view, CopyOf(target, CreateLineForView(view)), atTail),
      m_pTarget(target),
      m_targetRect(target->GetDisplayEnclosure()),
      m_bWasSelected(target->IsSelected())
{
    DeselectDocument();
    GetLine()->SetSelected(TRUE);
    DrawLineGraphic(FALSE);
    if (KelGrLineVertx* end = GetEndVertx())
        SetBandEnd(end->GetPoint());
}

void KelTaskExtendLine::OnLButtonDown(UINT flags, KePoint& point)
{
    if (m_bStartPressPending) {
        // The press that chose the end adds nothing.
        if (KelGrLineVertx* end = GetEndVertx())
            SetBandEnd(end->GetPoint());
        m_bStartPressPending = FALSE;
        return;
    }
    KelTaskLine::OnLButtonDown(flags, point);
}

void KelTaskExtendLine::Finish()
{
    if (IsComplete())
        return;
    PrepareFinish();
    KelGraphicLine* copy = GetLine();
    KelDoc* doc = GetDocument();
    if (!doc || !copy) {
        DiscardAndComplete();
        return;
    }
    // The target may have lost vertices: where it stood is repainted.
    GetBag().AddRegionLP(m_targetRect);
    const DWORD n = AllocActionNum();
    if (copy->GetLineVertxCount() < 2) {
        // Deleted down to one point: the line goes, undoably.
        KelGraphicList gone;
        gone.AddTail(m_pTarget);
        KelTaskDelete remove(GetView());
        remove.DeleteList(n, gone);
    } else {
        m_pTarget->CreateUndoObject(n);
        copy->Defrag();
        *m_pTarget = *copy;
        m_pTarget->SetSelected(m_bWasSelected);
        MeasureAtCentre(GetDraw(), *m_pTarget);
        ShowFinishedLine(m_pTarget);
    }
    DeleteLine();
    Completion();
}

void KelTaskExtendLine::Terminate(BOOL redraw)
{
    if (redraw) {
        RemoveUIFeedback();
        EraseLineGraphic();
        // The copy lay over the line: erasing it took the line's pixels.
        if (Kel2Draw* draw = GetDraw())
            m_pTarget->Draw(draw, FALSE);
    }
    KelTaskLine::Terminate(FALSE);
}
