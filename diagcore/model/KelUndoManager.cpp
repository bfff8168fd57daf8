#include "diagcore/model/KelUndoManager.h"

#include "diagcore/model/KelGraphicList.h"
#include "diagcore/shell/KelDoc.h"

void KelUndoManager::Reset()
{
    m_current = 0;
    m_undoStart = 0;
    m_redoCount = 0;
}

void KelUndoManager::Attach(KelDoc* doc, KelGraphicList* graphics)
{
    m_pDoc = doc;
    m_pGraphics = graphics;
}

template <class F>
void KelUndoManager::ForEachGraphic(F f)
{
    auto walk = [&](KelGraphicList& list) {
        for (POSITION p = list.GetHeadPosition(); p;) {
            // A list read from a file may hold null entries.
            if (auto* g = static_cast<KelGraphic*>(list.GetNext(p)))
                f(g);
        }
    };
    if (m_pGraphics)
        walk(*m_pGraphics);
    if (m_pDoc)
        walk(m_pDoc->GetAssociationMgr());
}

DWORD KelUndoManager::GetActionNo()
{
    if (m_redoCount != 0) {
        DeleteAllRedoGraphics();
        m_redoCount = 0;
    }
    return ++m_current;
}

BOOL KelUndoManager::GetUndoLevel(DWORD& level)
{
    if (m_undoStart >= m_current)
        return FALSE;
    ++m_redoCount;
    level = --m_current;
    return TRUE;
}

BOOL KelUndoManager::GetRedoLevel(DWORD& level)
{
    if (m_redoCount == 0)
        return FALSE;
    --m_redoCount;
    level = ++m_current;
    return TRUE;
}

void KelUndoManager::SetUndoStartAsCurrentActionNo()
{
    // The newer versions go too: with the redo count at 0 no later action
    // would free them, and a version left ahead of the numbers handed out
    // next would come back on a later redo.
    if (m_redoCount != 0)
        DeleteAllRedoGraphics();
    m_undoStart = m_current;
    m_redoCount = 0;
    DeleteAllUndoGraphics();
}

void KelUndoManager::DeleteRedoGraphics(KelGraphic* g)
{
    g->DeleteRedoGraphics();
}

void KelUndoManager::DeleteUndoGraphics(KelGraphic* g)
{
    g->DeleteUndoGraphics();
}

// Most graphics have no version on the side being freed: reading the link
// spares them the call and the write, which would dirty every graphic's
// memory in a long list.
void KelUndoManager::DeleteAllRedoGraphics()
{
    ForEachGraphic([](KelGraphic* g) {
        if (g->GetGraphicLink_Next())
            g->DeleteRedoGraphics();
    });
}

void KelUndoManager::DeleteAllUndoGraphics()
{
    ForEachGraphic([](KelGraphic* g) {
        if (g->GetGraphicLink_Prev())
            g->DeleteUndoGraphics();
    });
}

void KelUndoManager::DeleteAllLinkedGraphics()
{
    ForEachGraphic([](KelGraphic* g) { g->DeleteAllLinkedGraphics(); });
}
