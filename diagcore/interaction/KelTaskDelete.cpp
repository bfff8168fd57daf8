#include "diagcore/interaction/KelTaskDelete.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/shell/KelDoc.h"

KelTaskDelete::KelTaskDelete(KelView* view, KelGraphic* graphic, BOOL ownUndoNumber)
    : KelTask(view), m_pGraphic(graphic)
{
    m_bOwnUndoNumber = ownUndoNumber;
}

void KelTaskDelete::DeleteList(DWORD actionNo, const KelGraphicList& list)
{
    m_bOwnUndoNumber = TRUE;
    m_givenNo = actionNo;
    GetGraphicList().RemoveAll();
    GetGraphicList().AddTail(&list);
    DoTask();
}

void KelTaskDelete::DoTask()
{
    KelDoc* doc = GetDocument();
    KelGraphicList& work = GetGraphicList();
    if (m_pGraphic) {
        work.RemoveAll();
        work.AddTail(m_pGraphic);
    } else if (work.IsEmpty()) {
        GetListOfSelectedGraphicsAndAssociates(work);
    }
    if (!doc || work.IsEmpty()) {
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    const DWORD n = m_givenNo ? m_givenNo : m_bOwnUndoNumber ? AllocActionNum() : 0;
    EraseGraphics();
    ScheduleGraphicsRefresh();
    if (m_bOwnUndoNumber)
        doc->DeleteGraphics(work, n);
    else
        doc->KillGraphics(work);
    doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    Completion();
}
