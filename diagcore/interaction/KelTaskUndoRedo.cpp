#include "diagcore/interaction/KelTaskUndoRedo.h"

#include "diagcore/model/KelUndoManager.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CWinApp.h"
#include "platform/MessageBox.h"
#include "platform/WinUser.h"

KelTaskUndoRedo::KelTaskUndoRedo(KelView* view, BOOL undo) : KelTask(view), m_bUndo(undo)
{
}

void KelTaskUndoRedo::AddEnclosure(const KelGraphicList& list)
{
    const KeRect r = list.GetDisplayEnclosure();
    if (!r.IsRectEmpty())
        GetBag().AddRegionLP(r);
}

void KelTaskUndoRedo::DoTask()
{
    KelDoc* doc = GetDocument();
    KelUndoManager* undo = GetUndoMgr();
    const BOOL found = undo && (m_bUndo ? undo->GetUndoLevel(m_level) : undo->GetRedoLevel(m_level));
    if (!found) {
        ::MessageBeep(MB_ICONASTERISK);
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }

    CWaitCursor wait;
    KelGraphicList before, after;
    KelGraphicList& graphics = doc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        const POSITION at = p;
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (!g)
            continue;
        if (KelGraphic* version = g->GetUndoRedoGraphic(m_level)) {
            graphics.SetAt(at, version);
            before.AddTail(g);
            after.AddTail(version);
        }
    }
    doc->GetAssociationMgr().UndoRedo(m_level);

    EraseGraphics(nullptr, &before);
    AddEnclosure(before);
    ScheduleSelOutlineRefresh(nullptr);

    doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    DrawGraphics(nullptr, &after);
    AddEnclosure(after);
    ScheduleSelOutlineRefresh(nullptr);

    Completion();
}
