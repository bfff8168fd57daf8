// What the tasks that change the selection's geometry share: move,
// rotate, size and flip. Each works on the selection with its associates,
// may show an outline that follows the pointer (inverted, so that drawing
// it twice takes it off), and ends in one step under one undo action
// number: the undo state recorded, the streams the change disturbs
// re-routed, the arrows put back on their lines, the selection updated
// and the screen repainted.
#pragma once

#include "diagcore/interaction/KelTask.h"
#include "platform/CGdiObject.h"

#include <functional>

class CDC;

class KelTaskReshape : public KelTask {
public:
    // The outline once more: after a repaint it is back.
    void Draw() override;
    BOOL IsOutlineShown() const { return m_bOutlineShown; }

    // option, inverted while the key is held, as the keyboard stands now.
    static BOOL InvertedWhileHeld(BOOL option, int virtKey);

protected:
    explicit KelTaskReshape(KelView* view);

    // The work list becomes the selected graphics with every associate;
    // FALSE when nothing is selected.
    BOOL TakeSelectionWithAssociates();
    // change applied to the work list as one step, then Completion.
    // checkSnapConnections: streams that go with both their symbols get
    // their ends attached; routing: FALSE leaves the streams as they lie;
    // erase: FALSE when the list is off the screen, its area scheduled,
    // already.
    void ChangeWorkList(BOOL checkSnapConnections, BOOL routing, BOOL erase, const std::function<void()>& change);

    // Starts showing outlines in the window-text pen.
    void BeginOutline();
    // Inverts the outline that DrawOutline draws on the task's context.
    void ToggleOutline();
    // Takes the outline off when shown and lets the pen go.
    void EndOutline();
    // In the pen and raster operation set, no fill; nothing here, for a
    // task without an outline.
    virtual void DrawOutline(CDC*) {}

private:
    BOOL m_bOutlineShown = FALSE;
    CPen m_pen;   ///< solid, width 0, window text
};
