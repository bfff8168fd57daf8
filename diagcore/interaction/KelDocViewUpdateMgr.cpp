#include "diagcore/interaction/KelDocViewUpdateMgr.h"

#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelOptions.h"
#include "platform/WinUser.h"

#include <algorithm>

namespace {

// Pens and markers may reach this far past an enclosure.
constexpr int kAreaMarginPixels = 8;

KeRect Normalized(const KeRect& r)
{
    return KeRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                  std::max(r.top, r.bottom));
}

BOOL Meet(const KeRect& a, const KeRect& b)
{
    // Inclusive: an enclosure of no width still draws a pixel.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

} // namespace

KelDocViewUpdateMgr::KelDocViewUpdateMgr(KelView* view)
    : KelViewUpdateMgr(view), m_pDocView(view), m_pDraw(std::make_unique<Kel2Draw>(nullptr, view->GetOptions()))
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
    if (m_pList && options->IsLineClashDetection()) {
        m_clashMgr.DetectAllLineClashes(*m_pList, m_pDraw.get());
        m_clashMgr.SetupForAllLineClashDraw(m_pDraw.get());
    }

    // The area drawn is the slice DC's visible part, whatever the mapping.
    CDC* dc = GetCurrentDC();
    KeRect box;
    if (dc && dc->GetClipBox(&box) != ERROR) {
        SIZE margin{kAreaMarginPixels, kAreaMarginPixels};
        dc->DPtoLP(&margin);
        box = Normalized(box);
        const int mx = std::abs(int(margin.cx)), my = std::abs(int(margin.cy));
        m_areaLP = KeRect(box.left - mx, box.top - my, box.right + mx, box.bottom + my);
    } else {
        m_areaLP = KeRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    }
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
    return Meet(Normalized(g->GetDisplayEnclosure()), m_areaLP);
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
