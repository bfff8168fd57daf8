// An existing text edited in place, the Text tool released on it: typing
// goes into a working copy drawn where the text stood, which is hidden
// meanwhile. The finish records the text's state and gives it the copy's
// under one action number; an emptied text is deleted, undoably.
//
// The second form (KelTaskMgr::EditText) sets a text's string at once,
// with no undo record.
#pragma once

#include "diagcore/interaction/KelTaskText.h"

class KelTaskEditText : public KelTaskText {
public:
    // The caret at the position nearest the cursor.
    KelTaskEditText(KelView* view, KelGraphicText* text);
    // Sets text's string to string when started.
    KelTaskEditText(KelView* view, KelGraphicText* text, KeString* string);

    void Terminate(BOOL redraw) override;
    void Finish() override;
    void DoTask() override;
    void OnLButtonUp(UINT flags, KePoint& point) override;
    void SetDocObjectsHiddenForEdit(BOOL hidden) override;

    KelGraphicText* GetEditedText() const { return m_pEdited; }

private:
    KelGraphicText* m_pEdited;        ///< the drawing's
    BOOL m_bWasSelected = FALSE;
    KeString* m_pNewString = nullptr; ///< the second form's, not owned
};
