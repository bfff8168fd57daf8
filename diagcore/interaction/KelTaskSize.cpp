#include "diagcore/interaction/KelTaskSize.h"

#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelOptions.h"
#include "platform/VirtualKeys.h"
#include "platform/WinUser.h"
#include "uibase/KeHelpers.h"

#include <cmath>
#include <cstdlib>

// ---- KelSizeTracker

void KelSizeTracker::Start(const KePoint& anchor, const KePoint& start, const KeRect& rect, WORD flags)
{
    m_anchor = anchor;
    m_last = start;
    m_lastSx = m_lastSy = 1.0;
    m_flags = flags & (freeX | freeY);
    SetKeepAspect((flags & keepAspect) != 0);
    // A press level with the anchor would divide by nothing.
    m_refX = std::fabs(double(start.x) - anchor.x);
    m_refY = std::fabs(double(start.y) - anchor.y);
    if (m_refX == 0)
        m_refX = 1;
    if (m_refY == 0)
        m_refY = 1;
    m_left = double(rect.left) - anchor.x;
    m_top = double(rect.top) - anchor.y;
    m_right = double(rect.right) - anchor.x - 1;
    m_bottom = double(rect.bottom) - anchor.y - 1;
    m_rect = rect;
}

void KelSizeTracker::SetKeepAspect(BOOL keep)
{
    if (keep && IsFree(freeX) && IsFree(freeY))
        m_flags |= keepAspect;
    else
        m_flags &= WORD(~keepAspect);
}

void KelSizeTracker::ScalesAt(const KePoint& p, double& sx, double& sy) const
{
    sx = IsFree(freeX) ? std::fabs(double(p.x) - m_anchor.x) / m_refX : 1.0;
    sy = IsFree(freeY) ? std::fabs(double(p.y) - m_anchor.y) / m_refY : 1.0;
}

void KelSizeTracker::ApplyAspect(double& sx, double& sy) const
{
    if (!(m_flags & keepAspect))
        return;
    if (std::fabs(sx) <= std::fabs(sy))
        sy = sx;
    else
        sx = sy;
}

KeRect KelSizeTracker::RectFor(double sx, double sy) const
{
    return KeRect(m_anchor.x + DoubleToInt(m_left * sx), m_anchor.y + DoubleToInt(m_top * sy),
                  m_anchor.x + DoubleToInt(m_right * sx) + 1, m_anchor.y + DoubleToInt(m_bottom * sy) + 1);
}

BOOL KelSizeTracker::IsAcceptable(const KeRect& r) const
{
    // Signed: a rectangle turned inside out is narrower than any width.
    if (IsFree(freeX) && LONGLONG(r.right) - r.left < kMinSize)
        return FALSE;
    if (IsFree(freeY) && LONGLONG(r.bottom) - r.top < kMinSize)
        return FALSE;
    return TRUE;
}

BOOL KelSizeTracker::Accept(const KePoint& p, double sx, double sy)
{
    const KeRect r = RectFor(sx, sy);
    if (!IsAcceptable(r))
        return FALSE;
    m_last = p;
    m_lastSx = sx;
    m_lastSy = sy;
    m_rect = r;
    return TRUE;
}

// ---- KelTaskSize

namespace {

// The grid's pull on one axis: which of points, scaled about anchor, it
// moves least, and the scale that puts that point on the grid. FALSE
// when no point off the anchor's line snaps.
BOOL GridScale(KelSnap& snap, const std::vector<KePoint>& points, const KePoint& anchor, double sx, double sy,
               BOOL alongX, double& scale)
{
    BOOL found = FALSE;
    LONGLONG least = 0;
    for (const KePoint& p : points) {
        const LONG from = alongX ? p.x : p.y, at = alongX ? anchor.x : anchor.y;
        if (from == at)
            continue;
        KePoint scaled = p;
        scaled.Size(anchor, sx, sy);
        KePoint snapped = scaled;
        if (!snap.SnapToGrid(snapped, 0, alongX ? kFreeAxisX : kFreeAxisY))
            continue;
        const LONG before = alongX ? scaled.x : scaled.y, after = alongX ? snapped.x : snapped.y;
        const LONGLONG moved = std::llabs(LONGLONG(after) - before);
        if (found && moved >= least)
            continue;
        found = TRUE;
        least = moved;
        // Over the point as it stands, not as scaled: so the scaled point
        // lands on the grid line.
        scale = (double(after) - at) / (double(from) - at);
    }
    return found;
}

} // namespace

void KelTaskSize::RefineToGrid(KelSnap& snap, const std::vector<KePoint>& points, const KePoint& anchor,
                               WORD flags, double& sx, double& sy)
{
    const double ox = sx, oy = sy;
    double scale = 0;
    if ((flags & KelSizeTracker::freeX) && GridScale(snap, points, anchor, ox, oy, TRUE, scale))
        sx = scale;
    if ((flags & KelSizeTracker::freeY) && GridScale(snap, points, anchor, ox, oy, FALSE, scale))
        sy = scale;
}

WORD KelTaskSize::FreeAxesOf(int handle)
{
    switch (handle) {
    case KelGraphic::handleLeft:
    case KelGraphic::handleRight:
        return KelSizeTracker::freeX;
    case KelGraphic::handleTop:
    case KelGraphic::handleBottom:
        return KelSizeTracker::freeY;
    default:
        return KelSizeTracker::freeX | KelSizeTracker::freeY;
    }
}

KelTaskSize::KelTaskSize(KelView* view) : KelTaskReshape(view)
{
}

KelTaskSize::~KelTaskSize() = default;

BOOL KelTaskSize::IsKeepAspect() const
{
    KelOptions* options = GetOptions();
    return InvertedWhileHeld(options && options->IsMaintainAspectRatio(), VK_SHIFT);
}

void KelTaskSize::OnLButtonDown(UINT, KePoint& pointLP)
{
    if (IsFirstContactMade() || IsComplete())
        return;
    SetFirstContactMade(TRUE);
    Kel2Draw* draw = GetDraw();
    KelTaskMgr* mgr = GetTaskMgr();
    KelHitTest* hit = mgr ? mgr->GetHitTest() : nullptr;
    KelGraphicList& list = GetGraphicList();
    list.RemoveAll();
    GetListOfSelectedGraphics(list);
    if (list.IsEmpty() || !draw || !hit) {
        Completion();
        return;
    }
    m_bSingle = list.GetCount() == 1;
    KelGraphic* single = m_bSingle ? static_cast<KelGraphic*>(list.GetHead()) : nullptr;
    AddAssociates(list, KelGraphic::GetGrTypeAll());
    DrawSelectionRect(draw, TRUE);

    KelOptions* options = GetOptions();
    const BOOL useRef = options && options->IsUseRefPtForSize();
    const int handle = hit->GetHandle();
    if (useRef) {
        if (KelGraphicRef* ref = GetRefPoint())
            m_anchor = ref->GetPosition();
    } else {
        m_anchor = hit->GetOppositeHandlePoint();
    }
    WORD flags = FreeAxesOf(handle);

    KeRect rect = list.GetDisplayEnclosure();
    if (single) {
        m_bSizeSnap = TRUE;
        if (KelGraphicList* graphics = GetListOfGraphics())
            m_pSnap = std::make_unique<KelSnap>(draw, *graphics, nullptr);
        m_snapPoints.clear();
        single->GetSizeSnapPoints(draw, m_snapPoints);
        if (!m_snapPoints.empty()) {
            rect = KeRect(m_snapPoints[0].x, m_snapPoints[0].y, m_snapPoints[0].x + 1, m_snapPoints[0].y + 1);
            for (const KePoint& p : m_snapPoints) {
                const KeRect one(p.x, p.y, p.x + 1, p.y + 1);
                rect.UnionRect(&rect, &one);
            }
        }
        if (!useRef)
            m_anchor = KelHitTest::GetOppositeHandlePoint(rect, handle);
    }
    if (IsKeepAspect())
        flags |= KelSizeTracker::keepAspect;
    BeginOutline();
    m_tracker.Start(m_anchor, pointLP, rect, flags);
    m_shown = m_tracker.GetRect();
    ToggleOutline();
}

BOOL KelTaskSize::TrackTo(const KePoint& p)
{
    double sx = 1.0, sy = 1.0;
    m_tracker.ScalesAt(p, sx, sy);
    if (m_bSizeSnap && m_pSnap)
        RefineToGrid(*m_pSnap, m_snapPoints, m_anchor, m_tracker.GetFlags(), sx, sy);
    m_tracker.ApplyAspect(sx, sy);
    return m_tracker.Accept(p, sx, sy);
}

void KelTaskSize::OnMouseMove(UINT, KePoint& pointLP)
{
    if (!IsOutlineShown() || IsComplete() || !TrackTo(pointLP))
        return;
    ToggleOutline();
    m_shown = m_tracker.GetRect();
    ToggleOutline();
}

void KelTaskSize::SetKeepAspectFromShift(BOOL held)
{
    if (!IsOutlineShown() || IsComplete() || !m_tracker.IsFree(KelSizeTracker::freeX) ||
        !m_tracker.IsFree(KelSizeTracker::freeY))
        return;
    KelOptions* options = GetOptions();
    const BOOL option = options && options->IsMaintainAspectRatio();
    m_tracker.SetKeepAspect(held ? !option : option);
    // The outline follows at the next move.
    TrackTo(m_tracker.GetLastPoint());
}

void KelTaskSize::OnKeyDown(UINT ch, UINT, UINT)
{
    if (ch == VK_SHIFT)
        SetKeepAspectFromShift(TRUE);
}

void KelTaskSize::OnKeyUp(UINT ch, UINT, UINT)
{
    if (ch == VK_SHIFT)
        SetKeepAspectFromShift(FALSE);
}

void KelTaskSize::DrawOutline(CDC* dc)
{
    dc->Rectangle(m_shown.left, m_shown.top, m_shown.right - 1, m_shown.bottom - 1);
}

void KelTaskSize::OnLButtonUp(UINT, KePoint&)
{
    if (!IsOutlineShown() || IsComplete())
        return;
    EndOutline();
    const double sx = m_tracker.GetScaleX(), sy = m_tracker.GetScaleY();
    KelGraphic* single = m_bSingle ? static_cast<KelGraphic*>(GetGraphicList().GetHead()) : nullptr;
    // Streams that go with both their symbols get their ends attached.
    ChangeWorkList(TRUE, TRUE, TRUE, [&] { GetGraphicList().Size(GetDraw(), m_anchor, float(sx), float(sy)); });
    KelOptions* options = GetOptions();
    if (single && options && options->IsUpdateDefaultAttr())
        options->SetAttrGraphic(single);
}

void KelTaskSize::Terminate(BOOL)
{
    if (IsComplete())
        return;
    if (IsOutlineShown()) {
        EndOutline();
        // The press took the selection's handles off; the refresh of its
        // outline covers only their inner halves.
        DrawSelectionRect(GetDraw(), FALSE);
    }
    Completion();
}
