// Moves one point onto the nearest suitable target among a list of
// candidate graphics: a line's segment or end, a symbol's snap point, or
// the view's grid, trying the targets of an option list in priority order.
// Every snap that moves the point is logged, so the caller can learn what
// it landed on (the line and segment, the symbol and snap point) before
// the snap goes.
//
// Made by a task for one operation, often one mouse message. It names the
// drawing context, the candidates and the option list without owning them.
// Free-axes masks: kFreeAxisX (0x2) x may move, kFreeAxisY (0x4) y may.
#pragma once

#include "diagcore/interaction/KeCyclicListIterator.h"
#include "diagcore/interaction/KelActionLog.h"
#include "diagcore/model/KeObjList.h"
#include "uibase/KeRect.h"

class Kel2Draw;
class KelOptions;
class KelSnapOption;
class KelLineSnapOption;
class KelSymbolSnapOption;

class KelSnap {
public:
    // The snap range is the drawing's, as it stands now.
    KelSnap(Kel2Draw* draw, const KelGraphicList& candidates, KeObjList<KelSnapOption>* options);
    // The log's actions are copied.
    KelSnap(const KelSnap& other) = default;
    KelSnap& operator=(const KelSnap& other) = default;
    ~KelSnap() = default;

    // Each operation moves the point only when it returns TRUE.

    // Empties the log and tries the options in order while an axis is
    // free: a line along a horizontal or vertical segment fixes one axis
    // and the walk goes on; a line's end or a slanted segment, a symbol or
    // the grid ends it. TRUE when any target snapped.
    BOOL Snap(KePoint& point, WORD mask);
    // Snap with the drawing's option list for shapes, which becomes this
    // snap's list.
    BOOL SnapShape(KePoint& point, WORD mask);
    // The nearest of the candidate lines (the first of equals) as the
    // option asks; with the option's nearest-only, the other actions this
    // call logged go again. mask is read, not changed.
    BOOL SnapToLine(KePoint& point, WORD& mask, KelLineSnapOption* option);
    // The nearest snap point of the candidate symbols within the option's
    // range (the snap's own without one), the first of equals; the
    // option's first-hit-only stops at the first. Both axes move.
    BOOL SnapToSymbol(KePoint& point, WORD mask, KelSymbolSnapOption* option);
    // Only while the view shows its grid.
    BOOL SnapToGrid(KePoint& point, int a, WORD mask);
    BOOL SnapToGridOutsideRect(KePoint& point, int a, WORD mask, KeRect& rect);

    void SetSnapOptionsList(KeObjList<KelSnapOption>& options) { m_pOptions = &options; }
    KeObjList<KelSnapOption>* GetOptions() const { return m_pOptions; }
    KelActionLog& GetActionLog() { return m_log; }
    KeObjList<KelAction>& GetActionList() { return m_log.GetActionList(); }
    KelAction* GetSingleAction() const { return m_log.GetSingleAction(); }
    void ResetActionLog() { m_log.Reset(); }
    WORD GetSnapRange() const { return m_range; }

private:
    // SnapToLine, giving the action the point moved to (null: no snap).
    KelActionSnapLine* SnapToNearestLine(KePoint& point, WORD& mask, KelLineSnapOption& option);
    // The grid's constraint (grid, point, distance) moves the point, and
    // the snap is logged, only while the view shows its grid.
    template <class F>
    BOOL SnapToGridWith(KePoint& point, F constrain);

    Kel2Draw* m_pDraw;                       ///< not owned
    KelOptions* m_pViewOptions;              ///< the context's; not owned
    KelActionLog m_log;
    KeCyclicListIterator m_iterator;         ///< over the candidates
    KeObjList<KelSnapOption>* m_pOptions;    ///< not owned; may be null
    WORD m_range;                            ///< device pixels
};
