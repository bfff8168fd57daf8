#include "diagcore/interaction/KelTaskFlip.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/model/KelGraphicRef.h"

KelTaskFlip::KelTaskFlip(KelView* view, BOOL vertical) : KelTask(view), m_bVertical(vertical)
{
}

void KelTaskFlip::DoTask()
{
    if (KelGraphicRef* ref = GetRefPoint())
        m_axis1 = ref->GetPosition();
    // Points of equal x mirror y: the vertical flip turns upside down.
    m_axis2 = m_bVertical ? KePoint(m_axis1.x, m_axis1.y + 1) : KePoint(m_axis1.x + 1, m_axis1.y);
    KelGraphicList& list = GetGraphicList();
    list.RemoveAll();
    GetListOfSelectedGraphics(list);
    AddAssociates(list, KelGraphic::GetGrTypeAll());
    Finish();
}

void KelTaskFlip::Finish()
{
    if (IsComplete())
        return;
    KelGraphicList& list = GetGraphicList();
    if (list.IsEmpty() || !GetDraw()) {
        // Nothing selected: nothing changed.
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    const DWORD n = AllocActionNum();
    list.CreateUndoObjects(n);
    EraseGraphics();
    ScheduleGraphicsRefresh();
    if (!m_bNoRouting)
        SetupForAutoRouting(n, FALSE);
    list.Flip(GetDraw(), m_axis1, m_axis2);
    FinishAutoRouting();
    ReSnapArrows(list);
    if (KelSelectMgr* enc = GetSelectionMgr())
        enc->Update();
    DrawGraphics();
    ScheduleGraphicsRefresh();
    Completion();
}
