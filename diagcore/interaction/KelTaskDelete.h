// Deletes graphics from the drawing: the selection with the associates of
// its leaders (an arrow goes with its stream), or one given graphic. With
// its own undo number the deletion is one undo step; without, the
// graphics are killed and no undo brings them back. Other tasks run one
// in place on a list of their own under their own number.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelTaskDelete : public KelTask {
public:
    // "Delete the selection".
    static constexpr UINT kIdDeleteSelection = 32843;

    // graphic null: the selection. ownUndoNumber FALSE kills.
    explicit KelTaskDelete(KelView* view, KelGraphic* graphic = nullptr, BOOL ownUndoNumber = TRUE);

    void DoTask() override;
    // Deletes list, undoably, under the caller's action number.
    void DeleteList(DWORD actionNo, const KelGraphicList& list);

private:
    KelGraphic* m_pGraphic;   ///< the document's; null for the selection
    DWORD m_givenNo = 0;      ///< the caller's number, 0 when none
};
