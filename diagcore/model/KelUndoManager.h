// The document's action numbers. Every change of a graphic is recorded in
// its undo chain under the number of the user operation that made it; the
// manager hands out those numbers and keeps how far the drawing may go
// back (down to the undo start) and forward again (the redo count).
//
// Numbers are unsigned and compared unsigned. The undo start never passes
// the current number. The chains it walks belong to the graphic list and,
// with a document, to the document's associations too: an association's
// versions must go when its graphics' go, or a stale one would return
// with a later number. Without a list the counters still move and nothing
// is freed.
//
// The redo count is a DWORD (it is never stored): as a WORD, 65,536 undos
// would wrap it to 0 and lose the redo history.
#pragma once

#include "platform/windef.h"

class KelDoc;
class KelGraphic;
class KelGraphicList;

class KelUndoManager {
public:
    KelUndoManager() = default;
    KelUndoManager(const KelUndoManager& other) = default;
    // Copies the counters and the document.
    KelUndoManager& operator=(const KelUndoManager& other) = default;

    // Every counter back to 0.
    void Reset();
    // The document and the list of graphics whose chains are walked.
    void Attach(KelDoc* doc, KelGraphicList* graphics);
    KelDoc* GetDoc() const { return m_pDoc; }

    // A new action: it ends the redo history (the newer versions of every
    // graphic are deleted) and takes the number after the current one.
    DWORD GetActionNo();
    // One step back or forward: TRUE with the level to restore, FALSE when
    // there is nothing to undo or redo (nothing changes then).
    BOOL GetUndoLevel(DWORD& level);
    BOOL GetRedoLevel(DWORD& level);
    // For changes that cannot be undone: the history so far is forgotten
    // and the older and newer versions of every graphic freed.
    void SetUndoStartAsCurrentActionNo();

    void DeleteRedoGraphics(KelGraphic* g);
    void DeleteUndoGraphics(KelGraphic* g);
    void DeleteAllRedoGraphics();
    void DeleteAllUndoGraphics();
    void DeleteAllLinkedGraphics();

    DWORD GetCurrentActionNo() const { return m_current; }
    DWORD GetUndoStart() const { return m_undoStart; }
    DWORD GetRedoCount() const { return m_redoCount; }

private:
    template <class F>
    void ForEachGraphic(F f);

    DWORD m_current = 0;
    DWORD m_undoStart = 0;
    DWORD m_redoCount = 0;
    KelDoc* m_pDoc = nullptr;
    KelGraphicList* m_pGraphics = nullptr;
};
