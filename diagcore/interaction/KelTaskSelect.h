// Selection changes by the Select tool and by commands. Interactively a
// click chooses the graphic under the cursor and a drag a rubber band's
// graphics; the drawing's select mode (Set, Add, Remove, Toggle) then
// decides which of them change, and Ctrl or Shift held at the release
// toggles them whatever the mode. The list-driven forms give one graphic
// or a list a target state.
//
// Every form ends by toggling one list of graphics, so a selection change
// erases and redraws only what changes. Membership is tested by the
// graphics' marks, never by searching a list for each graphic, so a band
// over thousands of graphics stays linear.
#pragma once

#include "diagcore/interaction/KelTask.h"
#include "platform/CGdiObject.h"

class KelTaskSelect : public KelTask {
public:
    // By the mouse: the presses and moves the task manager passes on.
    explicit KelTaskSelect(KelView* view);
    // graphic takes the target state; keepOthers FALSE leaves it the only
    // selected graphic (target TRUE) or nothing selected (FALSE).
    KelTaskSelect(KelView* view, KelGraphic* graphic, BOOL target, BOOL keepOthers);
    // The list's graphics become selected; keepOthers FALSE: only they.
    KelTaskSelect(KelView* view, KelGraphicList& list, BOOL keepOthers);
    ~KelTaskSelect() override;

    // The list-driven forms do their work here; the interactive one waits
    // for its press.
    void DoTask() override;
    // flags are the message's MK_ bits: Ctrl or Shift at the release
    // toggles the candidates whatever the select mode.
    void OnLButtonDown(UINT flags, KePoint& pointLP) override;
    void OnMouseMove(UINT flags, KePoint& pointLP) override;
    void OnLButtonUp(UINT flags, KePoint& pointLP) override;
    void Terminate(BOOL) override;
    // A repaint copied over the band: it is drawn again where it was, so
    // the next move erases what it drew and leaves no trail.
    void Draw() override;

    BOOL IsBandMode() const { return m_bBandMode; }
    // The normalized band, logical, once released.
    const KeRect& GetBandRect() const { return m_bandRect; }

protected:
    // Narrows candidates to the graphics whose state the select mode
    // changes, so that toggling them leaves the mode's result. keyFlags
    // are MK_ bits; with Ctrl or Shift (when the task honours them) every
    // candidate is toggled.
    void ApplySelectMode(KelGraphicList& candidates, UINT keyFlags);
    // Flips the state of each graphic of list, erasing and redrawing it
    // with the enclosure and scheduling both enclosures' refresh. The one
    // graphic that became selected, or null when none or several did.
    KelGraphic* ToggleSelection(KelGraphicList& list);
    // The reference point and the enclosure, and the graphics of a list
    // short enough to be drawn one by one.
    void EraseBeforeChange(KelGraphicList& list);
    // The band from at, on the screen at once.
    void StartBandAt(const KePoint& at) { StartBand(at); }
    // Erases the band and keeps its rectangle to corner, normalized.
    KeRect FinishBand(const KePoint& corner);

private:
    void StartBand(const KePoint& at);
    // Inverts the band's outline from the anchor to corner.
    void DrawBand(const KePoint& corner);
    void EndBand();

    BOOL m_bBandMode = FALSE;        ///< the band is on the screen
    KePoint m_press{0, 0};           ///< logical, of a press on a graphic
    KeRect m_bandRect{0, 0, 0, 0};   ///< normalized at the release
    BOOL m_bKeepOthers = TRUE;       ///< list-driven: FALSE selects exactly the list
    BOOL m_bTarget = TRUE;           ///< list-driven: TRUE select, FALSE deselect
    KePoint m_anchor{0, 0};          ///< the band's fixed corner
    KePoint m_current{0, 0};         ///< the cursor's last point
    KePoint m_lastDrawn{0, 0};       ///< the band's corner on the screen
    CPen m_pen;                      ///< dotted, black, width 0
};

// Everything of the types the selection filter allows, by the select mode;
// modifier keys play no part.
class KelTaskSelectAll : public KelTaskSelect {
public:
    explicit KelTaskSelectAll(KelView* view);
    void DoTask() override;
};

// Nothing stays selected.
class KelTaskDeselectAll : public KelTaskSelect {
public:
    explicit KelTaskDeselectAll(KelView* view) : KelTaskSelect(view) {}
    void DoTask() override;
};
