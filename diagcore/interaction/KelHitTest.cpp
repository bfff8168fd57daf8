#include "diagcore/interaction/KelHitTest.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"

KelHitTest::KelHitTest(KelDoc* doc)
    : m_iterator(doc->GetGraphicList()),
      m_resume(doc->GetGraphicList()),
      m_pRefPoint(&doc->GetRefPoint()),
      m_pEnclosure(&doc->GetSelectionMgr())
{
}

KelHitTest::KelHitTest(const KelHitTest& other)
    : m_iterator(other.m_iterator),
      m_resume(other.m_iterator),
      m_pRefPoint(other.m_pRefPoint),
      m_pEnclosure(other.m_pEnclosure),
      m_bTipMode(other.m_bTipMode)
{
}

// The hit goes too: a press that hits only the enclosure must not hand on
// the graphic of an earlier press, which may be gone since.
void KelHitTest::Clear()
{
    m_flags = 0;
    m_handle = 0;
    m_pHit = nullptr;
}

namespace {

// Snap points are tested with both axes free: the snap point takes the
// press whichever way it lies from it.
BOOL HitsSnapPoint(Kel2Draw* draw, KelGraphic* g, const KePoint& point, WORD range, WORD& index)
{
    if (!g->IsType(KelGraphic::typeSymbol))
        return FALSE;
    auto* symbol = dynamic_cast<KelGraphicSymbol*>(g);
    KePoint out;
    int distance = 0;
    return symbol && symbol->Constrain(draw, point, out, range, kFreeAxisX | kFreeAxisY, distance, index);
}

} // namespace

BOOL KelHitTest::HitTest(Kel2Draw* draw, const KePoint& point, BOOL cycle)
{
    Clear();
    KelOptions& options = KelOptionsOf(draw);
    if (m_pRefPoint && options.IsShowRefPoint() && m_pRefPoint->HitTestGraphic(draw, &options, point)) {
        m_flags = hitRefPoint;
        m_pHit = m_pRefPoint;
    }
    if (m_pEnclosure) {
        if (m_pEnclosure->HitTestHandles(draw, &options, point, m_handle))
            m_flags |= hitHandle;
        if (options.IsDragArea() && m_pEnclosure->HitTestEnclosure(draw, &options, point))
            m_flags |= hitInsideEnclosure;
    }

    const BOOL showSnapPoints = options.IsShowSnapPoints();
    const WORD range = options.GetSnapRange();
    KelLayerView* view = options.GetActiveView();
    BOOL snapFound = FALSE;
    BOOL resumed = FALSE;
    // Only a cycling test resumes; any other walks from the head, so that
    // the last graphic it hits is the one drawn on top.
    m_iterator = cycle ? m_resume : KeCyclicListIterator(*m_resume.GetList());
    for (m_iterator.Start(); !m_iterator.IsDone(); m_iterator.Advance()) {
        KelGraphic* g = m_iterator.GetCurrent();
        if (!g || !options.IsLayerInView(g->GetLayer(), view))
            continue;
        BOOL hit = FALSE;
        BOOL endPass = FALSE;
        if (g->IsSelected() && g->HitTestHandles(draw, &options, point, m_handle)) {
            m_pHit = g;
            m_flags |= hitHandle;
            hit = endPass = TRUE;
        } else if (showSnapPoints && snapFound) {
            continue;
        } else if (WORD index = 0; showSnapPoints && HitsSnapPoint(draw, g, point, range, index)) {
            m_pHit = g;
            m_flags |= hitSnapPoint | (g->IsSelected() ? hitSelected : hitUnselected);
            m_snapIndex = index;
            snapFound = hit = TRUE;
        } else if (g->HitTestGraphic(draw, &options, point)) {
            m_pHit = g;
            m_flags |= g->IsSelected() ? hitSelected : hitUnselected;
            hit = TRUE;
        }
        if (hit && cycle && !resumed) {
            m_resume = m_iterator;
            m_resume.StepOn();
            resumed = TRUE;
        }
        if (endPass)
            break;
    }
    return m_flags != 0;
}

BOOL KelHitTest::HitTestForTip(Kel2Draw* draw, const KePoint& point)
{
    Clear();
    KelOptions& options = KelOptionsOf(draw);
    const WORD range = options.GetSnapRange();
    KelLayerView* view = options.GetActiveView();
    const KelGraphicList& list = *m_iterator.GetList();
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (!g || !options.IsLayerInView(g->GetLayer(), view))
            continue;
        if (WORD index = 0; m_bTipMode && HitsSnapPoint(draw, g, point, range, index)) {
            m_flags |= hitSnapPoint;
            m_pHit = g;
            m_snapIndex = index;
            break;
        }
        if (g->HitTestGraphic(draw, &options, point)) {
            m_flags |= g->IsSelected() ? hitSelected : hitUnselected;
            if (!m_pHit)
                m_pHit = g;
        }
    }
    return m_flags != 0;
}

KePoint KelHitTest::GetOppositeHandlePoint() const
{
    if (!m_pEnclosure)
        return KePoint(0, 0);
    return GetOppositeHandlePoint(m_pEnclosure->GetRect(), m_handle);
}

KePoint KelHitTest::GetOppositeHandlePoint(const KeRect& r, int handle)
{
    const KePoint c = r.Centre();
    switch (handle) {
    case KelGraphic::handleTopLeft: return r.BottomRightCorner();
    case KelGraphic::handleTopRight: return r.BottomLeftCorner();
    case KelGraphic::handleBottomLeft: return r.TopRightCorner();
    case KelGraphic::handleBottomRight: return r.TopLeftCorner();
    case KelGraphic::handleTop: return KePoint(c.x, r.bottom - 1);
    case KelGraphic::handleBottom: return KePoint(c.x, r.top);
    case KelGraphic::handleLeft: return KePoint(r.right - 1, c.y);
    case KelGraphic::handleRight: return KePoint(r.left, c.y);
    default: return r.TopLeftCorner();
    }
}
