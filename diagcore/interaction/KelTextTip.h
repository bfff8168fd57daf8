// The numbered box shown beside a snap point: its text in a small
// sans-serif font on the tip colour of the system, in a black frame. Made
// and owned by the graphic it labels; drawn in device units, so it keeps
// its size at every zoom.
#pragma once

#include "uibase/KePoint.h"
#include "uibase/KeRect.h"
#include "uibase/KeString.h"

class CWnd;
class Kel2Draw;

class KelTextTip {
public:
    KelTextTip();
    KelTextTip(const KelTextTip&) = delete;
    KelTextTip& operator=(const KelTextTip&) = delete;

    // The tip needs nothing of the window it is shown on: TRUE.
    BOOL Create(CWnd* window);

    void SetText(const KeString& text) { m_text = text; }
    const KeString& GetText() const { return m_text; }
    // Where it was last drawn, in device units; empty before.
    const KeRect& GetBox() const { return m_box; }

    // The box with its top-left corner at the logical anchor, sized to the
    // text and a margin; nothing for an empty text.
    void Draw(Kel2Draw* draw, const KePoint& anchor);
    // Fills the last box drawn with the window's erase colour; nothing
    // before the first drawing.
    void Erase(Kel2Draw* draw);

private:
    KeString m_text;   ///< shown as it stands
    KeRect m_box;      ///< device units; empty until drawn
};
