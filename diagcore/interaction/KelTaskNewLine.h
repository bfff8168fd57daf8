// A new stream, line or symbol line from the press that starts it: the
// first press places the first vertex, then the base adds the others.
// A finish with two or more vertices hands the line to the document as
// one undo step, selected; fewer add nothing.
#pragma once

#include "diagcore/interaction/KelTaskLine.h"

class KelTaskNewLine : public KelTaskLine {
public:
    // The line for the tool in use, under the drawing's next identifier;
    // everything else is deselected.
    KelTaskNewLine(KelView* view, KePoint start);

    void OnLButtonDown(UINT flags, KePoint& point) override;
    void Finish() override;

    BOOL IsFirstPointPending() const { return m_bFirstPending; }

private:
    BOOL m_bFirstPending = TRUE;
};
