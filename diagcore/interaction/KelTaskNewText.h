// A new text typed in place: the Text tool's release away from a text,
// or a printable character with no task (which starts the text without
// being typed). A click off the text, or a finish, hands the text to the
// drawing as one undo step (an empty one adds nothing).
//
// The second form makes a text without typing (KelTaskMgr::CreateText),
// optionally placed by the user with a move-only drag first.
#pragma once

#include "diagcore/interaction/KelTaskText.h"

class KelTaskNewText : public KelTaskText {
public:

    explicit KelTaskNewText(KelView* view);
    // A text of string text at at, in the style named styleName (else the
    // default text's), on graphic's layer (else the draw layer), led by
    // graphic with keepLeader. graphic is set to the new text, or to null
    // when it did not reach the drawing.
    KelTaskNewText(KelView* view, const KePoint& at, const KeString& styleName, const KeString& text,
                   KelGraphic*& graphic, int isStatic, int keepLeader, int fixed, int placeByUser);

    void Terminate(BOOL redraw) override;
    void Finish() override;
    // Only the second form does anything here: placed, drawn, finished.
    void DoTask() override;
    void OnLButtonUp(UINT flags, KePoint& point) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    // The placing drag ended.
    void Signal() override;

private:
    // What both forms share: the class factory's text on the draw layer,
    // selected, in the default text's styles, the buffer and the font.
    void Init(const char* text);
    // The user drags the work list into place; FALSE when no drag began.
    void PlaceByUser();
    void LoseText();

    BOOL m_bSignalled = FALSE;
    KelGraphic** m_ppOut = nullptr;   ///< the caller's, told what became of the text
};
