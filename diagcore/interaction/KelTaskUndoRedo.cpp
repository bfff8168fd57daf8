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
    // One walk serves the exchange and what the selection manager's Update
    // and the reference point would each walk the list again for: the
    // selected graphics among those now in place.
    KelGraphicList before, after;
    KeRect selected(0, 0, 0, 0);
    int selectedCount = 0;
    KelGraphic* single = nullptr;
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
            g = version;
        }
        if (g->IsSelected()) {
            const KeRect r = g->GetDisplayEnclosure();
            selected.UnionRect(&selected, &r);
            single = ++selectedCount == 1 ? g : nullptr;
        }
    }
    doc->GetAssociationMgr().UndoRedo(m_level);

    EraseGraphics(nullptr, &before);
    AddEnclosure(before);
    ScheduleSelOutlineRefresh(nullptr);

    // The document's own manager, so this is what its Update would set.
    doc->GetSelectionMgr().SetRect(selected);
    MaintainRefPoint(single);
    DrawGraphics(nullptr, &after);
    AddEnclosure(after);
    ScheduleSelOutlineRefresh(nullptr);

    Completion();
}
