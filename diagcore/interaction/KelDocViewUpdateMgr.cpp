#include "diagcore/interaction/KelDocViewUpdateMgr.h"

#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelOptions.h"
#include "platform/WinUser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// What a graphic draws beyond its stored enclosure: pen rounding and
// widths at the enclosure's edge.
constexpr int kMarginPixels = 3;

} // namespace

KelDocViewUpdateMgr::KelDocViewUpdateMgr(KelView* view)
    : KelViewUpdateMgr(view), m_pDocView(view), m_pDraw(std::make_unique<Kel2Draw>(nullptr, view->GetOptions())),
      m_area(0, 0, 0, 0)
{
    SetWindowEraseColor(GetWindowEraseColor());
}

KelDocViewUpdateMgr::~KelDocViewUpdateMgr()
{
    // The base finishes a repaint in progress; nothing of ours is drawn then.
    CancelPendingRefresh();
}

void KelDocViewUpdateMgr::SetGraphicList(KelGraphicList* list)
{
    m_pList = list;
    m_pIterator = list ? std::make_unique<Iterator>(list) : nullptr;
}

void KelDocViewUpdateMgr::OnStartOfUpdate()
{
    KelOptions* options = m_pDocView->GetOptions();
    m_pDraw->m_pLayerView = options->GetActiveView();
    if (m_pList)
        m_pIterator = std::make_unique<Iterator>(m_pList);
    options->SetClashMgr(&m_clashMgr);
    FindAreaDrawn();
    if (m_pList && options->IsLineClashDetection()) {
        m_clashMgr.DetectAllLineClashes(*m_pList, m_pDraw.get(), m_bArea ? &m_area : nullptr);
        m_clashMgr.SetupForAllLineClashDraw(m_pDraw.get());
    }
}

// The clip box of the memory DC is its bitmap, the update rectangle; that
// of a slice's client DC the drawing region's box within the window. Both
// stay the same for every slice of the repaint.
void KelDocViewUpdateMgr::FindAreaDrawn()
{
    m_bArea = FALSE;
    CDC* dc = m_pDraw->GetDC();
    if (!dc)
        return;
    KeRect box(0, 0, 0, 0);
    if (dc->GetClipBox(&box) == ERROR)
        return;
    // Snap points, when shown, are circles of the snap range in pixels
    // about points inside their symbol's enclosure.
    const KelOptions* options = m_pDocView->GetOptions();
    const int pixels = kMarginPixels + (options->IsShowSnapPoints() ? options->GetSnapRange() : 0);
    POINT grow[2] = {{0, 0}, {pixels, pixels}};
    dc->DPtoLP(grow, 2);
    const LONGLONG dx = std::llabs(LONGLONG(grow[1].x) - grow[0].x) + 1;
    const LONGLONG dy = std::llabs(LONGLONG(grow[1].y) - grow[0].y) + 1;
    auto clamp = [](LONGLONG v) { return LONG(std::clamp<LONGLONG>(v, INT32_MIN, INT32_MAX)); };
    m_area = KeRect(clamp(box.left - dx), clamp(box.top - dy), clamp(box.right + dx), clamp(box.bottom + dy));
    m_bArea = TRUE;
}

void KelDocViewUpdateMgr::PreDraw()
{
    m_pDocView->PreDraw(m_pDraw.get());
}

void KelDocViewUpdateMgr::PostDraw()
{
    m_pDocView->PostDraw(m_pDraw.get());
}

BOOL KelDocViewUpdateMgr::IsToDraw(const KelGraphic* g) const
{
    if (!g || !g->IsVisibleForDraw())
        return FALSE;
    if (!m_pDocView->GetOptions()->IsLayerInView(g->GetLayer(), m_pDraw->m_pLayerView))
        return FALSE;
    if (!m_bArea)
        return TRUE;
    // An empty enclosure is one not measured yet (a new graphic's): it may
    // be anywhere.
    const KeRect r = g->GetDisplayEnclosure();
    if (r.IsRectEmpty())
        return TRUE;
    return r.left < m_area.right && m_area.left < r.right && r.top < m_area.bottom && m_area.top < r.bottom;
}

void KelDocViewUpdateMgr::DoALittleMoreUpdate()
{
    if (!m_pIterator)
        return;
    // Graphics added or removed between slices: start the list over.
    m_pIterator->Resync();
    const DWORD start = GetTickCount();
    do {
        auto* g = static_cast<KelGraphic*>(**m_pIterator);
        if (IsToDraw(g))
            g->Draw(m_pDraw.get(), FALSE);
        (*m_pIterator)++;
    } while (!m_pIterator->IsAtEnd() && DWORD(GetTickCount() - start) < kSliceMilliseconds);
}

BOOL KelDocViewUpdateMgr::IsEverythingDrawn()
{
    return !m_pIterator || m_pIterator->IsAtEnd();
}

void KelDocViewUpdateMgr::AdoptMemDC(CDC* dc)
{
    m_pDraw->SetDC(dc);
}
