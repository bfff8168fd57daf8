#include "diagcore/interaction/KelTaskSetHidden.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/shell/KelDoc.h"

KelTaskSetHidden::KelTaskSetHidden(KelView* view, KelGraphic* graphic, BOOL hide) : KelTask(view), m_bHide(hide)
{
    if (graphic)
        GetGraphicList().AddTail(graphic);
}

void KelTaskSetHidden::DoTask()
{
    KelDoc* doc = GetDocument();
    KelGraphicList& work = GetGraphicList();
    if (!doc || work.IsEmpty()) {
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    if (m_bHide)
        EraseGraphics();
    ScheduleGraphicsRefresh();
    work.SetHidden(m_bHide);
    if (m_bHide)
        work.SetSelected(FALSE);
    doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    if (m_bHide) {
        // What stays selected may now show handles of its own.
        KelGraphicList none;
        DrawGraphics(nullptr, &none);
    } else {
        DrawGraphics();
    }
    ScheduleGraphicsRefresh();
    Completion();
}
