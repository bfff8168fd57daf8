#include "diagcore/interaction/KelDocViewUpdateMgr.h"

#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelOptions.h"
#include "platform/WinUser.h"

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
    // Enclosures are known only once a graphic has drawn, so they cannot
    // say what to leave out.
    return m_pDocView->GetOptions()->IsLayerInView(g->GetLayer(), m_pDraw->m_pLayerView);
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
