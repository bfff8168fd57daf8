/*
 * Walks an option list in order and moves one point onto a line, a symbol or the grid, with the
 * axes still free carried from one option to the next in a mask. The searches share one log and
 * one iterator over the candidates, so each line or symbol search starts the iterator afresh. Line
 * candidates write their own actions to the log, whereas the symbol and grid searches add theirs
 * once the target is settled. Callers read the log before the next walk, which empties it.
 */
#include "diagcore/interaction/KelSnap.h"

#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"

// The range is read through m_pViewOptions, which works because that member is declared ahead of
// m_range: initialisers run in declaration order, not in the order written here. The drawing's
// options must exist, as they are used at once.
KelSnap::KelSnap(Kel2Draw* draw, const KelGraphicList& candidates, KeObjList<KelSnapOption>* options)
    : m_pDraw(draw),
      m_pViewOptions(&KelOptionsOf(draw)),
      m_iterator(candidates),
      m_pOptions(options),
      m_range(m_pViewOptions->GetSnapRange())
{
}

// With both axes free the mask is 0x6. A hit along a horizontal segment clears 0x4 and leaves 0x2,
// so a grid option later in the list may still shift x while y stays on the line.
BOOL KelSnap::Snap(KePoint& point, WORD mask)
{
    // Emptied ahead of the list check, so that a snap without options does not show the actions of
    // the previous one.
    m_log.Reset();
    if (!m_pOptions)
        return FALSE;
    BOOL snapped = FALSE;
    for (POSITION p = m_pOptions->GetHeadPosition(); p && mask != 0;) {
        KelSnapOption* option = static_cast<KelSnapOption*>(m_pOptions->GetNext(p));
        if (!option)
            continue;
        switch (option->GetType()) {
        case KelSnapOption::typeLine: {
            auto* line = static_cast<KelLineSnapOption*>(option);
            // This writes into the option held by the list, so the range stays there after the
            // walk.
            line->SetRange(m_range);
            // The action the point moved to, the nearest, whether or not
            // the option keeps the others.
            const KelActionSnapLine* action = SnapToNearestLine(point, mask, *line);
            if (!action)
                break;
            snapped = TRUE;
            const KelGrLineVertx* a = action->GetVertx1();
            const KelGrLineVertx* b = action->GetVertx2();
            const KePoint& at = action->GetPoint();
            // The action may lack either vertex. A point equal to a vertex counts as an end even
            // on a horizontal or vertical segment, and then nothing is left free.
            const BOOL atEnd = (a && a->GetPoint() == at) || (b && b->GetPoint() == at);
            const short o = action->GetOrientation();
            if (!atEnd && (o == 0 || o == 180))
                mask &= WORD(~kFreeAxisY);
            else if (!atEnd && (o == 90 || o == -90))
                mask &= WORD(~kFreeAxisX);
            else
                mask = 0;
            break;
        }
        case KelSnapOption::typeSymbol:
            // Without an option the search uses the snap's own range and weighs all the symbols.
            if (SnapToSymbol(point, mask, nullptr)) {
                snapped = TRUE;
                mask = 0;
            }
            break;
        case KelSnapOption::typeGrid:
            if (SnapToGrid(point, 0, mask)) {
                snapped = TRUE;
                mask = 0;
            }
            break;
        default:
            break;
        }
    }
    return snapped;
}

// The list set here stays in place for later calls of Snap. With no manager Snap is not reached,
// hence the separate reset of the log.
BOOL KelSnap::SnapShape(KePoint& point, WORD mask)
{
    KelSnapMgr* mgr = m_pViewOptions->GetSnapMgr();
    if (!mgr) {
        m_log.Reset();
        return FALSE;
    }
    SetSnapOptionsList(mgr->GetSnapShapeOptionList());
    return Snap(point, mask);
}

BOOL KelSnap::SnapToLine(KePoint& point, WORD& mask, KelLineSnapOption* option)
{
    return option && SnapToNearestLine(point, mask, *option);
}

// Relies on Constrain having appended a KelActionSnapLine whenever it returns TRUE, as the last
// action is then cast and weighed. The action returned belongs to the log and is gone once the log
// is reset.
KelActionSnapLine* KelSnap::SnapToNearestLine(KePoint& point, WORD& mask, KelLineSnapOption& option)
{
    // Only what this call logs is weighed and pruned: an earlier option of
    // the same walk keeps its actions.
    const POSITION before = m_log.GetActionList().GetTailPosition();
    KelActionSnapLine* nearest = nullptr;
    for (m_iterator.Start(); !m_iterator.IsDone(); m_iterator.Advance()) {
        KelGraphic* g = m_iterator.GetCurrent();
        if (!g || !g->IsType(KelGraphic::typeStream))
            continue;
        auto* line = dynamic_cast<KelGraphicLine*>(g);
        if (!line || !line->Constrain(m_pDraw, point, m_log, option, mask))
            continue;
        auto* action = static_cast<KelActionSnapLine*>(m_log.GetLastAction());
        // Strictly less, so with distances 5, 3 and 3 the second line wins and the third does not
        // replace it.
        if (!nearest || action->GetDistance() < nearest->GetDistance())
            nearest = action;
    }
    if (!nearest)
        return nullptr;
    point = nearest->GetPoint();
    if (option.IsNearestOnly()) {
        KeObjList<KelAction>& actions = m_log.GetActionList();
        // A null position means the log was empty on entry, and pruning starts at the head.
        // Otherwise one GetNext steps over the last older action to the first new one.
        POSITION p = before;
        if (p)
            actions.GetNext(p);
        else
            p = actions.GetHeadPosition();
        while (p) {
            // The position is kept before GetNext moves p on, so that removing this entry does not
            // disturb the walk.
            const POSITION at = p;
            auto* action = static_cast<KelAction*>(actions.GetNext(p));
            if (action == nearest)
                continue;
            // Taken off the list before it is deleted, so the log holds no pointer to a dead
            // action.
            actions.RemoveAt(at);
            delete action;
        }
    }
    return nearest;
}

// Gathers the best hit in locals and logs one action at the end, so symbols that were in range but
// farther away leave no trace in the log.
BOOL KelSnap::SnapToSymbol(KePoint& point, WORD, KelSymbolSnapOption* option)
{
    const WORD range = option ? option->GetRange() : m_range;
    const BOOL firstOnly = option && option->IsFirstHitOnly();
    KelGraphicSymbol* best = nullptr;
    KePoint bestPoint;
    int bestDistance = 0;
    WORD bestIndex = 0;
    for (m_iterator.Start(); !m_iterator.IsDone(); m_iterator.Advance()) {
        KelGraphic* g = m_iterator.GetCurrent();
        if (!g || !g->IsType(KelGraphic::typeSymbol))
            continue;
        auto* symbol = dynamic_cast<KelGraphicSymbol*>(g);
        KePoint out;
        int distance = 0;
        WORD index = 0;
        if (!symbol || !symbol->Constrain(m_pDraw, point, out, range, kFreeAxisX | kFreeAxisY, distance, index))
            continue;
        // The test of best lets the first hit in whatever its distance, since bestDistance starts
        // at 0 and could not be beaten.
        if (!best || distance < bestDistance) {
            best = symbol;
            bestPoint = out;
            bestDistance = distance;
            bestIndex = index;
        }
        if (firstOnly)
            break;
    }
    if (!best)
        return FALSE;
    point = bestPoint;
    m_log.AddAction(new KelActionSnapSymbol(point, bestDistance, best, bestIndex));
    return TRUE;
}

// Shared frame of both grid snaps: the caller's lambda supplies the constraint, and the check of
// the grid, the move and the logging happen here once.
template <class F>
BOOL KelSnap::SnapToGridWith(KePoint& point, F constrain)
{
    if (!m_pViewOptions->IsGrid())
        return FALSE;
    // The constraint works on a copy, so a refusal leaves the caller's point as it was.
    KePoint p = point;
    int distance = 0;
    if (!constrain(m_pViewOptions->GetGrid(), p, distance))
        return FALSE;
    point = p;
    m_log.AddAction(new KelActionSnapGrid(point, distance));
    return TRUE;
}

BOOL KelSnap::SnapToGrid(KePoint& point, int a, WORD mask)
{
    // Capturing by reference is fine here because the lambda is called before SnapToGridWith
    // returns.
    return SnapToGridWith(point, [&](const KelGrid& grid, KePoint& p, int& distance) {
        return grid.Constrain(&p, a, m_range, mask, distance);
    });
}

BOOL KelSnap::SnapToGridOutsideRect(KePoint& point, int a, WORD mask, KeRect& rect)
{
    return SnapToGridWith(point, [&](const KelGrid& grid, KePoint& p, int& distance) {
        return grid.ConstrainOutsideRect(&p, a, m_range, mask, distance, rect);
    });
}
