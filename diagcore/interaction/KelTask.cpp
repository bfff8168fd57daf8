/*
 * Gives the editing operations of a view their common ground: a device context and drawing context
 * of their own, a bag of regions to repaint, an action number for undo, and access to the document
 * and its managers. A change to graphics typically queues their regions and erases them in the old
 * state, alters them, updates the selection enclosure and then the reference point, and draws
 * again. Completion hands the queued regions to the view. The getters cope with an absent view or
 * document by giving null, zero or a default, so the helpers test their results before use.
 */
#include "diagcore/interaction/KelTask.h"

#include "diagcore/interaction/KelAction.h"
#include "diagcore/interaction/KelAutoRouting.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSnap.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CCmdTarget.h"
#include "platform/CException.h"
#include "uibase/KeClientDC.h"

#include <algorithm>

// Sets up the contexts in order of dependence: the drawing context is built on the device context,
// and the bag needs the drawing context before the first region goes in.
KelTask::KelTask(KelView* view) : m_pView(view)
{
    if (KelTaskMgr* mgr = GetTaskMgr())
        m_pHitTest = mgr->GetHitTest();
    if (view) {
        try {
            m_pDC = new KeClientDC(view, TRUE);
        } catch (const CResourceException&) {
            // Running out of device contexts does not stop the task. No drawing context is made
            // then, and the drawing helpers below return early or skip their output.
            m_pDC = nullptr;
        }
        if (m_pDC)
            m_pDraw = new Kel2Draw(m_pDC, view->GetOptions());
    }
    m_bag.SetDraw(m_pDraw);
    // Null stands for the current selection's rectangle, so the outline present at the start is
    // queued for repainting.
    ScheduleSelOutlineRefresh(nullptr);
}

// The drawing context refers to the device context and therefore goes first. The action number is
// given back just when one was taken, 0 meaning none.
KelTask::~KelTask()
{
    delete m_pAutoRouter;
    delete m_pDraw;
    delete m_pDC;
    if (m_actionNo != 0)
        if (KelTaskMgr* mgr = GetTaskMgr())
            mgr->ReleaseActionNum();
}

// ---- Virtual operations

BOOL KelTask::OnCommandMsg(UINT id)
{
    // The base claims this one command and does nothing else with it.
    return id == kIdRemoveLastPoint;
}

BOOL KelTask::OnCommandUpdate(UINT id, CCmdUI* ui)
{
    if (id != kIdRemoveLastPoint)
        return FALSE;
    // With a null ui the command is still reported as known.
    if (ui)
        ui->Enable(TRUE);
    return TRUE;
}

// The task keeps its own device context for its whole life, so after a change of the view's
// mapping that context has to be prepared again for the conversions below to agree with the view.
void KelTask::OnChangeDCAttrib()
{
    if (m_pDC && m_pView)
        m_pView->OnPrepareDC(m_pDC, nullptr);
}

void KelTask::SetDocObjectsHiddenForEdit(BOOL hidden)
{
    m_workList.SetHiddenForEdit(hidden);
}

// ---- Members

void KelTask::SetTaskSignalOnCompletion(KelTask* task)
{
    // Passing null withdraws an earlier request, as pointer and flag are set together.
    m_pTaskToSignal = task;
    m_bSignal = task != nullptr;
}

DWORD KelTask::AllocActionNum()
{
    // Asking again must not count this task twice: its one release would
    // leave the number held, and the next operation would share it.
    if (m_actionNo == 0)
        if (KelTaskMgr* mgr = GetTaskMgr())
            m_actionNo = mgr->AllocActionNum();
    // Without a manager this is still 0, the same as holding no number, so a later call tries
    // again.
    return m_actionNo;
}

void KelTask::SetGraphicList(KelGraphicList& list)
{
    m_workList.RemoveAll();
    m_workList.AddTail(&list);
}

KelOptions* KelTask::GetOptions() const
{
    return m_pView ? m_pView->GetOptions() : nullptr;
}

KelLayer* KelTask::GetDrawLayer() const
{
    KelOptions* options = GetOptions();
    return options ? options->GetDrawLayer() : nullptr;
}

// The member is appended without looking for an earlier entry, so calling this twice for one pair
// appends it twice.
void KelTask::CreateGrAssociation(KelGraphic* leader, KelGraphic* member)
{
    if (KelGrAssociationMgr* mgr = GetAssociationMgr())
        if (KelGraphicAssociation* a = mgr->FindOrCreateAssociationByLeader(leader))
            a->GetMembers().AddTail(member);
}

// The order matters: the graphics' enclosures are measured anew before Update unites them, and the
// selection rectangle is erased while the old one is still known.
void KelTask::UpdateEnclosuresAndRefresh()
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return;
    if (m_pDraw) {
        doc->GetGraphicList().CalcAndUpdateDisplayEnclosure(m_pDraw);
        EraseSelectionRect(m_pDraw);
    }
    doc->GetSelectionMgr().Update();
    // The view needs no check of its own, since GetDocument gives a document just when there is a
    // view.
    m_pView->ScheduleFullBkgndRefresh();
}

// Numbers the snap graphics from 0 in list order, passing over those hidden or outside the active
// view. With three in the list and the second hidden, the first gets 0 and the third gets 1, so
// hiding one renumbers those after it.
void KelTask::UpdateSnapTips()
{
    KelDoc* doc = GetDocument();
    KelOptions* options = GetOptions();
    if (!doc || !options)
        return;
    KelLayerView* active = options->GetActiveView();
    WORD number = 0;
    KelGraphicList& graphics = doc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (!g || !g->IsType(KelGraphic::typeSnap) || !g->IsVisibleForDraw() ||
            !options->IsLayerInView(g->GetLayer(), active))
            continue;
        if (auto* snap = dynamic_cast<KelGraphicSnap*>(g)) {
            snap->SetTipNum(number++);
            snap->UpdateToolTips(m_pView, m_pDraw);
        }
    }
    m_pView->ScheduleFullBkgndRefresh();
}

// Without a device context the point comes back unconverted, and the caller gets no sign of it.
void KelTask::DPtoLP(KePoint& point) const
{
    if (m_pDC)
        m_pDC->DPtoLP(&point);
}

void KelTask::LPtoDP(KePoint& point) const
{
    if (m_pDC)
        m_pDC->LPtoDP(&point);
}

// No device context counts as not visible.
BOOL KelTask::PtVisible(KePoint& point) const
{
    return m_pDC && m_pDC->PtVisible(point);
}

// One counter serves all tasks and starts at 1, so 0 does not come up until the 32-bit value wraps
// round.
DWORD KelTask::GetUniqueTag()
{
    static DWORD next = 1;
    return next++;
}

// ---- Arrows back on their lines

namespace {

BOOL IsHorizontalOrient(int o)
{
    return o == 0 || o == 180;
}

// Downward is expected as -90; an angle given as 270 would be treated as slanted.
BOOL IsVerticalOrient(int o)
{
    return o == 90 || o == -90;
}

// The one line that leads the arrow's association; a leader read from a
// file may be anything.
KelGraphicLine* LeaderLine(KelDoc* doc, KelGraphic* arrow)
{
    KelGraphicAssociation* a = doc->GetAssociationMgr().GetAssociateAssociation(arrow);
    // The association counts just when it has members and is led by some other graphic than the
    // arrow itself.
    if (!a || a->GetMembers().IsEmpty())
        return nullptr;
    KelGraphic* leader = a->GetLeader();
    if (!leader || leader == arrow || !leader->IsType(KelGraphic::typeStream))
        return nullptr;
    return dynamic_cast<KelGraphicLine*>(leader);
}

// The attempts in turn, until one snaps; the line action of the one that
// did, or null.
KelActionSnapLine* SnapArrowToLine(KelSnap& snap, KePoint& point, short orientation, BOOL taskCall)
{
    const BOOL rightAngle = IsHorizontalOrient(orientation) || IsVerticalOrient(orientation);
    // Attempt 0 is for a right-angled arrow outside a task call. An arrow at 90 degrees then goes
    // through attempts 0 to 3, while one at 45 degrees, or any arrow in a task call, begins at 1.
    for (int attempt = taskCall || !rightAngle ? 1 : 0; attempt < 4; ++attempt) {
        // A fresh option for each attempt keeps the flags of the one before from carrying over.
        KelLineSnapOption option;
        option.SetRange(snap.GetSnapRange());
        option.SetOrientation(orientation);
        switch (attempt) {
        case 0:
            option.SetEitherDirection(TRUE);
            break;
        case 1:
            option.SetExactOrientation(TRUE);
            break;
        case 2:
            option.SetProject(TRUE);
            option.SetEitherDirection(TRUE);
            option.SetMinLengthCheck(TRUE);
            break;
        default:
            option.SetProject(TRUE);
            break;
        }
        // Each attempt starts from the arrow's own point, whatever the previous one did to its
        // copy.
        KePoint p = point;
        WORD mask = kFreeAxisX | kFreeAxisY;
        if (snap.SnapToLine(p, mask, &option)) {
            point = p;
            // The last action is the one the point moved to because a new option is nearest-only
            // by default, which prunes the other actions of the call. Switching that off here
            // could return the wrong segment.
            return static_cast<KelActionSnapLine*>(snap.GetActionLog().GetLastAction());
        }
    }
    return nullptr;
}

// Takes the ends in either order and includes them: 5 lies between 9 and 2, and so does 9.
// Segments may run in either direction, so callers need not sort.
BOOL Between(LONG v, LONG a, LONG b)
{
    return std::min(a, b) <= v && v <= std::max(a, b);
}

} // namespace

// One measurement serves twice: its centre becomes the position, and the same rectangle is stored
// without measuring again after the position has changed.
void KelTask::MeasureAtCentre(Kel2Draw* draw, KelGraphic& graphic)
{
    KeRect r(0, 0, 0, 0);
    graphic.CalculateDisplayEnclosure(draw, r);
    graphic.SetPosition(r.Centre());
    graphic.SetDisplayEnclosure(r);
}

// Puts each arrow of the list back on the line that leads its association and skips arrows without
// such a line or without a snap. taskCall tells an editing operation from a call that must respect
// the arrow's direction: it decides the first attempt, the grid step and whether arrow or line
// gives way.
void KelTask::ReSnapArrows(KelDoc* doc, Kel2Draw* draw, KelGraphicList& list, BOOL taskCall)
{
    if (!doc || !draw)
        return;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(pos));
        if (!g || !g->IsType(KelGraphic::typeArrow))
            continue;
        auto* arrow = dynamic_cast<KelGraphicArrow*>(g);
        if (!arrow)
            continue;
        // Comes before the position and orientation are read, since both are used below as the
        // starting state, and it happens even for arrows that turn out to have no line.
        arrow->FlipToOrient();
        const KePoint at = arrow->GetPosition();
        KelGraphicLine* line = LeaderLine(doc, arrow);
        if (!line)
            continue;
        // The leader is the sole candidate, so a nearer line that has nothing to do with the arrow
        // cannot attract it.
        KelGraphicList candidates;
        candidates.AddTail(line);
        KelSnap snap(draw, candidates, nullptr);
        KePoint p = at;
        const KelActionSnapLine* action = SnapArrowToLine(snap, p, arrow->GetOrientation(), taskCall);
        if (!action)
            continue;
        const short segment = action->GetOrientation();
        // Already on the spot and aligned with the segment, so there is nothing to move or measure
        // again.
        if (p == at && arrow->GetOrientation() == segment)
            continue;
        const KelGrLineVertx* a = action->GetVertx1();
        const KelGrLineVertx* b = action->GetVertx2();
        // An arrow on a vertex stays there; the grid step below is for points in the middle of a
        // segment.
        const BOOL onEnd = (a && a->GetPoint() == p) || (b && b->GetPoint() == p);
        if (taskCall && !onEnd && a && b) {
            // Along the segment only, and only while the point stays on
            // it: a coarse grid would carry the arrow off a short segment.
            KePoint q = p;
            // One axis is freed, so the grid slides the arrow along the segment and not off it
            // sideways. With ends at x 100 and 130, a grid point at 125 is taken and one at 140 is
            // not.
            if (IsHorizontalOrient(segment) && snap.SnapToGrid(q, 0, kFreeAxisX) &&
                Between(q.x, a->GetPoint().x, b->GetPoint().x))
                p = q;
            else if (IsVerticalOrient(segment) && snap.SnapToGrid(q, 0, kFreeAxisY) &&
                     Between(q.y, a->GetPoint().y, b->GetPoint().y))
                p = q;
        }
        // Move takes an offset, here from the position read after FlipToOrient to the snapped
        // point.
        arrow->Move(KePoint(p.x - at.x, p.y - at.y));
        arrow->SetFlipped(FALSE);
        // Suppose the arrow points to 0 and the segment to 180. In a task call the arrow turns to
        // 180; otherwise it stays at 0 and the line's flow is toggled. On a slanted segment the
        // arrow takes the segment's angle in both cases.
        if (taskCall)
            arrow->SetOrientation(segment);
        else if (IsHorizontalOrient(segment) || IsVerticalOrient(segment)) {
            // The arrow read from the file keeps its direction; the
            // stream's flow follows it.
            if (segment != arrow->GetOrientation())
                line->ToggleForwardFlow();
        } else
            arrow->SetOrientation(segment);
        // Measured last, as both the move and the new orientation affect the enclosure.
        arrow->CalcAndUpdateDisplayEnclosure(draw);
    }
}

// ---- Forwarders

KelDoc* KelTask::GetDocument() const
{
    // The getters for the undo manager, reference point, selection, graphics and associations all
    // go through here, so without a view they give null too. What they return belongs to the
    // document and must not be deleted.
    return m_pView ? m_pView->GetDocument() : nullptr;
}

KelTaskMgr* KelTask::GetTaskMgr() const
{
    return m_pView ? m_pView->GetTaskMgr() : nullptr;
}

KelUndoManager* KelTask::GetUndoMgr() const
{
    KelDoc* doc = GetDocument();
    return doc ? &doc->GetUndoMgr() : nullptr;
}

KelGraphicRef* KelTask::GetRefPoint() const
{
    KelDoc* doc = GetDocument();
    return doc ? &doc->GetRefPoint() : nullptr;
}

KelSelectMgr* KelTask::GetGrSelectionEnc() const
{
    KelDoc* doc = GetDocument();
    return doc ? &doc->GetSelectionMgr() : nullptr;
}

KelGraphicList* KelTask::GetListOfGraphics() const
{
    KelDoc* doc = GetDocument();
    return doc ? &doc->GetGraphicList() : nullptr;
}

KelGrAssociationMgr* KelTask::GetAssociationMgr() const
{
    KelDoc* doc = GetDocument();
    return doc ? &doc->GetAssociationMgr() : nullptr;
}

// This and the similar getters below reach their managers through the view's options, not through
// the document.
KelLayerMgr* KelTask::GetLayerMgr() const
{
    KelOptions* options = GetOptions();
    return options ? options->GetLayerMgr() : nullptr;
}

KelSymLibMgr* KelTask::GetDocSymLibMgr() const
{
    KelOptions* options = GetOptions();
    return options ? options->GetDocSymLibMgr() : nullptr;
}

// Goes one step further than GetDocSymLibMgr, to the global options, and gives null if any link of
// the chain is absent.
KelSymLibMgr* KelTask::GetSymLibMgr() const
{
    KelOptions* options = GetOptions();
    KelGlobalOptions* global = options ? options->GetGlobalOptions() : nullptr;
    return global ? global->GetSymLibMgr() : nullptr;
}

KelLineStyleMgr* KelTask::GetLineStyleMgr() const
{
    KelOptions* options = GetOptions();
    return options ? options->GetLineStyleMgr() : nullptr;
}

KelTextStyleMgr* KelTask::GetTextStyleMgr() const
{
    KelOptions* options = GetOptions();
    return options ? options->GetTextStyleMgr() : nullptr;
}

// Without a manager the selection tool is reported, so callers have a valid tool to compare with.
WORD KelTask::GetToolInUse() const
{
    KelTaskMgr* mgr = GetTaskMgr();
    return mgr ? mgr->GetToolInUse() : WORD(KelTaskMgr::toolSelect);
}

// The origin doubles as the answer without a manager and cannot be told from a cursor that is
// really there.
KePoint KelTask::GetCursorPosDP() const
{
    KelTaskMgr* mgr = GetTaskMgr();
    return mgr ? mgr->GetCursorPosDP() : KePoint(0, 0);
}

KePoint KelTask::GetCursorPosLP() const
{
    KelTaskMgr* mgr = GetTaskMgr();
    return mgr ? mgr->GetCursorPos() : KePoint(0, 0);
}

BOOL KelTask::IsTaskEnabled() const
{
    KelTaskMgr* mgr = GetTaskMgr();
    return mgr && mgr->IsTaskEnabled();
}

void KelTask::UpdateTimeStamp()
{
    if (KelTaskMgr* mgr = GetTaskMgr())
        mgr->UpdateTimeStamp();
}

// 0 means there was no document to give out a number.
DWORD KelTask::AllocUniqueGraphicID()
{
    KelDoc* doc = GetDocument();
    return doc ? doc->AllocUniqueGraphicID() : 0;
}

void KelTask::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    if (KelDoc* doc = GetDocument())
        doc->UpdateAllViews(sender, hint, hintObject);
}

// Without a document the output list is left as it came, which holds for the other list queries
// below as well.
void KelTask::GetListOfSelectedGraphics(KelGraphicList& out) const
{
    if (KelGraphicList* graphics = GetListOfGraphics())
        graphics->GetListOfSelectedGraphics(out);
}

void KelTask::GetListOfSelectedByType(KelGraphicList& out, DWORD mask) const
{
    if (KelGraphicList* graphics = GetListOfGraphics())
        graphics->GetListOfSelectedByType(out, mask);
}

void KelTask::GetListOfGraphicsByType(KelGraphicList& out, DWORD mask) const
{
    if (KelGraphicList* graphics = GetListOfGraphics())
        graphics->GetListOfGraphicsByType(out, mask);
}

BOOL KelTask::IsAnythingSelected() const
{
    KelGraphicList* graphics = GetListOfGraphics();
    return graphics && graphics->IsAnythingSelected();
}

void KelTask::GetListOfEnclosedGraphicsByType(KelGraphicList& out, const KeRect& region, DWORD mask,
                                              BOOL allCorners) const
{
    if (KelDoc* doc = GetDocument())
        doc->GetListOfEnclosedGraphicsByType(out, region, mask, allCorners);
}

void KelTask::GetListOfGraphicsOutsideRegion(KelGraphicList& out, KeRect region, BOOL allCorners) const
{
    if (KelDoc* doc = GetDocument())
        doc->GetListOfGraphicsOutsideRegion(out, region, allCorners);
}

void KelTask::InvalidateUpdateRgn()
{
    m_bag.InvalidateRgnArray(m_pView);
}

void KelTask::DrawSelectionRect(Kel2Draw* draw, BOOL erase)
{
    if (KelSelectMgr* enc = GetGrSelectionEnc(); enc && draw)
        enc->Draw(draw, erase);
}

// Active handles of either kind, at corners or sides, select 3. Missing options give 1, since the
// whole && expression is the condition of the choice.
int KelTask::GetUpdateRgnFlags() const
{
    KelOptions* options = GetOptions();
    return options && (options->IsCornerHandlesActive() || options->IsSideHandlesActive()) ? 3 : 1;
}

// The flag is cleared after the removal, so RemoveUIFeedback still finds it set, and a second call
// in a row removes nothing.
void KelTask::EnsureUIFeedbackIsRemoved()
{
    if (m_bUIFeedback)
        RemoveUIFeedback();
    m_bUIFeedback = FALSE;
}

// All three conditions have to hold: on display, window in focus and not paused.
BOOL KelTask::IsSafeToOutputUIFeedback() const
{
    return m_bOnDisplay && m_bWndInFocus && !m_bPaused;
}

// Works as a latch: once the cursor has gone beyond the jitter limit the mode stays on, even if it
// comes back to where it started.
void KelTask::CheckClickHoldMode()
{
    KelTaskMgr* mgr = GetTaskMgr();
    if (!m_bClickHold && mgr && mgr->IsBeyondJitter())
        m_bClickHold = TRUE;
}

// ---- Refresh, drawing and the selection

KelSelectMgr* KelTask::SelectionOr(KelGraphicSelEnc* enc) const
{
    // A caller's enclosure has to be a KelSelectMgr, as the downcast is not checked at run time.
    if (enc)
        return static_cast<KelSelectMgr*>(enc);
    return GetGrSelectionEnc();
}

// The rectangle is the caller's, or else the selection's, or else empty. It is not worked out from
// the list, so graphics outside the selection need a rectangle passed in that covers them.
void KelTask::ScheduleGraphicsRefresh(KeRect* rect, KelGraphicList* list)
{
    KelSelectMgr* enc = GetGrSelectionEnc();
    KeRect r = rect ? *rect : enc ? enc->GetRect() : KeRect(0, 0, 0, 0);
    KelGraphicList& graphics = ListOr(list);
    // From this count on, one region over the whole rectangle replaces the outline strips and the
    // separate region of each graphic. A list of exactly kManyGraphics already goes this way.
    if (graphics.GetCount() >= kManyGraphics) {
        m_bag.AddRegionLP(r);
        return;
    }
    ScheduleSelOutlineRefresh(&r);
    graphics.AddUpdateRgns(m_bag, GetUpdateRgnFlags());
}

// Queues four strips along the edges, wide enough for the handles, and leaves the inside alone. It
// works on a copy, so the caller's rectangle stays in logical units.
void KelTask::ScheduleSelOutlineRefresh(KeRect* rect)
{
    KelSelectMgr* enc = GetGrSelectionEnc();
    KeRect r = rect ? *rect : enc ? enc->GetRect() : KeRect(0, 0, 0, 0);
    if (r.IsRectEmpty() || !m_pDraw)
        return;
    m_pDC->LPtoDP(&r);
    // Conversion can swap top and bottom when the two y axes run in opposite directions, and the
    // strips below count on ordered edges.
    r.OrderRect();
    // With a half size of 3 this is 7. A rectangle from 10,10 to 110,60 then gives strips 10 to 18
    // at the top and left, 51 to 60 at the bottom and 101 to 110 at the right.
    const int w = 2 * GetHandleHalfSizeDP(m_pDraw) + 1;
    m_bag.AddRegionDP(KeRect(r.left, r.top, r.right, r.top + w + 1));
    m_bag.AddRegionDP(KeRect(r.left, r.bottom - w - 2, r.right, r.bottom));
    m_bag.AddRegionDP(KeRect(r.left, r.top, r.left + w + 1, r.bottom));
    m_bag.AddRegionDP(KeRect(r.right - w - 2, r.top, r.right, r.bottom));
}

// The selected graphics are listed first because clearing the flags would lose track of them.
// Queuing and erasing come next, while the enclosure still has its old rectangle.
void KelTask::DeselectDocument()
{
    KelDoc* doc = GetDocument();
    if (!doc || !doc->IsAnythingSelected())
        return;
    KelGraphicList selected;
    doc->GetGraphicList().GetListOfSelectedGraphics(selected);
    ScheduleGraphicsRefresh(nullptr, &selected);
    EraseGraphics(nullptr, &selected);
    selected.SetSelected(FALSE);
    // Update must precede MaintainRefPoint, which hides the reference point because the enclosure
    // is now empty.
    doc->GetSelectionMgr().Update();
    MaintainRefPoint(nullptr);
    DrawGraphics(nullptr, &selected);
}

// Erases the reference point and the selection handles as well as the graphics, so it has to run
// before any of them moves or changes state.
void KelTask::EraseGraphics(KelGraphicSelEnc* enc, KelGraphicList* list)
{
    if (!m_pDraw)
        return;
    if (KelGraphicRef* ref = GetRefPoint())
        ref->Draw(m_pDraw, TRUE);
    if (KelGraphicSelEnc* e = SelectionOr(enc))
        e->Draw(m_pDraw, TRUE);
    ListOr(list).FastErase(m_pDraw);
}

void KelTask::DrawGraphics(KelGraphicSelEnc* enc, KelGraphicList* list)
{
    if (!m_pDraw)
        return;
    if (KelGraphicSelEnc* e = SelectionOr(enc))
        e->Draw(m_pDraw, FALSE);
    if (KelGraphicRef* ref = GetRefPoint())
        ref->Draw(m_pDraw, FALSE);
    KelGraphicList& graphics = ListOr(list);
    // Long lists are not drawn directly. Their region has to be in the bag, as
    // ScheduleGraphicsRefresh puts it, for them to appear with the repaint.
    if (graphics.GetCount() < kManyGraphics)
        graphics.Draw(m_pDraw, FALSE);
}

// Needs no drawing context: without one the graphic still enters the document, and just the
// immediate drawing is left out.
void KelTask::AppendNewGraphic(KelGraphic* g)
{
    KelDoc* doc = GetDocument();
    if (!doc || !g)
        return;
    // The task's number is taken on first use and repeated afterwards, so several graphics
    // appended by one task share one undo action.
    g->CreateUndoDeletedObject(AllocActionNum());
    doc->GetGraphicList().AddTail(g);
    if (m_pDraw)
        g->Draw(m_pDraw, FALSE);
    // The enclosure is brought up to date before the reference point, which takes its visibility
    // and perhaps its place from it.
    doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    if (m_pDraw)
        doc->GetRefPoint().Draw(m_pDraw, FALSE);
    g->AddUpdateRgn(m_bag, GetUpdateRgnFlags());
}

void KelTask::MaintainRefPoint()
{
    KelDoc* doc = GetDocument();
    // Nothing selected needs no walk for the single one.
    if (doc)
        MaintainRefPoint(doc->GetSelectionMgr().IsEmpty() ? nullptr : doc->GetSingleSelectedGraphic());
}

// Expects an enclosure that is up to date, since an empty one hides the point and leaves its
// position alone. A single graphic lends its own position, and otherwise the centre of the
// enclosure is used.
void KelTask::MaintainRefPoint(KelGraphic* single)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return;
    KelGraphicRef& ref = doc->GetRefPoint();
    KelSelectMgr& enc = doc->GetSelectionMgr();
    ref.SetHidden(enc.IsEmpty());
    if (ref.IsHidden())
        return;
    if (single) {
        ref.SetPosition(single->GetPosition());
        return;
    }
    KePoint centre = enc.GetRect().Centre();
    if (m_pDraw) {
        // The snap is used for the grid alone, hence the empty candidate list and the null
        // options.
        KelGraphicList none;
        KelSnap snap(m_pDraw, none, nullptr);
        // The result can be ignored: if the grid is off or does not take the point, the centre
        // stays unrounded and is still a usable position.
        snap.SnapToGrid(centre, 0, kFreeAxisX | kFreeAxisY);
    }
    ref.SetPosition(centre);
}

// Ends the operation. A task that does not modify the document skips the modified flag and the
// notice to linked or embedded items, but its queued regions are still invalidated.
void KelTask::Completion()
{
    m_bComplete = TRUE;
    KelDoc* doc = GetDocument();
    if (doc && m_bModifiesDoc) {
        doc->SetModifiedFlag(TRUE);
        doc->NotifyAllItems(OLE_CHANGED, 1);
    }
    if (!m_bag.IsEmpty())
        m_bag.InvalidateRgnArray(m_pView);
    KelOptions* options = GetOptions();
    // Renumbering the tips also schedules a full background refresh, so it is done just while the
    // tips are shown.
    if (options && options->IsShowSGSnapTips())
        UpdateSnapTips();
}

// Adds to whatever the list already holds. The marks do two jobs: they tell the association
// manager which leaders to look at, and they keep the merge from adding a graphic twice. If a
// leader and its member are both selected, the member is already marked and enters once.
void KelTask::GetListOfSelectedGraphicsAndAssociates(KelGraphicList& list)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return;
    KelGraphicList& graphics = doc->GetGraphicList();
    graphics.SetMarked_Selected(TRUE);
    KelGraphicList selected;
    graphics.GetListOfSelectedGraphics(selected);
    list.AddTail(&selected);
    // Marks the whole list and not just the selected graphics, so entries the caller had put in
    // beforehand take part too.
    list.SetMarked(TRUE);
    KelGraphicList associates;
    doc->GetAssociationMgr().GetAssociatsOfMarkedLeaders(associates);
    list.Merge_AvoidMarkDuplicates(associates);
}

void KelTask::AddAssociates(KelGraphicList& list, DWORD typeMask)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return;
    // Marks left by an earlier operation would make unrelated graphics count as leaders, so they
    // are cleared before the list is marked.
    doc->GetGraphicList().SetMarked(FALSE);
    list.SetMarked(TRUE);
    KelGraphicList associates;
    doc->GetAssociationMgr().GetAssociatsOfMarkedLeaders(associates);
    KelGraphicList wanted;
    // The type filter applies to the associates found; graphics already in the list stay there
    // whatever their type.
    for (POSITION p = associates.GetHeadPosition(); p;)
        if (auto* g = static_cast<KelGraphic*>(associates.GetNext(p)); g && g->IsType(typeMask))
            wanted.AddTail(g);
    list.Merge_AvoidMarkDuplicates(wanted);
}

// Wraps the graphic in a list to use the document's deletion of several. The action number is the
// caller's, so the task's own number is neither taken nor used here.
void KelTask::DeleteGraphic(KelGraphic* graphic, DWORD actionNo)
{
    KelDoc* doc = GetDocument();
    if (!doc || !graphic)
        return;
    KelGraphicList one;
    one.AddTail(graphic);
    doc->DeleteGraphics(one, actionNo);
}

void KelTask::ReSnapArrows(KelGraphicList& list)
{
    // TRUE selects the rules for an editing operation: arrows may slide to the grid and turn to
    // match their line.
    ReSnapArrows(GetDocument(), m_pDraw, list, TRUE);
}
