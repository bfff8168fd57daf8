// Undo or redo of one operation: every graphic of the document, and every
// association, is exchanged in place for its version at the level the
// undo manager names; the screen areas of both versions are repainted.
// It takes no action number of its own. With nothing to undo or redo it
// beeps and changes nothing, not even the modified flag.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelTaskUndoRedo : public KelTask {
public:
    // undo TRUE: one step back; FALSE: one forward.
    KelTaskUndoRedo(KelView* view, BOOL undo);

    void DoTask() override;

    BOOL IsUndo() const { return m_bUndo; }
    DWORD GetLevel() const { return m_level; }

private:
    void AddEnclosure(const KelGraphicList& list);

    BOOL m_bUndo;
    DWORD m_level = 0;
};
