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
    m_toDraw.clear();
    m_next = 0;
    m_listCount = -1;
}

void KelDocViewUpdateMgr::OnStartOfUpdate()
{
    KelOptions* options = m_pDocView->GetOptions();
    m_pDraw->m_pLayerView = options->GetActiveView();
    options->SetClashMgr(&m_clashMgr);
    FindAreaDrawn();
    const BOOL clashes = m_pList && options->IsLineClashDetection();
    std::vector<KelGraphicLine*> streams;
    Gather(clashes ? &streams : nullptr);
    if (clashes) {
        m_clashMgr.DetectAmongStreams(streams, m_pDraw.get(), m_bArea ? &m_area : nullptr);
        m_clashMgr.SetupForAllLineClashDraw(m_pDraw.get());
    }
}

void KelDocViewUpdateMgr::Gather(std::vector<KelGraphicLine*>* streams)
{
    m_toDraw.clear();
    m_next = 0;
    if (!m_pList)
        return;
    m_listStamp = m_pList->GetTimeStamp();
    m_listCount = m_pList->GetCount();
    std::vector<KelGraphic*> all;
    all.reserve(size_t(m_listCount));
    for (POSITION p = m_pList->GetHeadPosition(); p;)
        all.push_back(static_cast<KelGraphic*>(m_pList->GetNext(p)));
    // Tens of thousands of graphics lie apart in memory: asked for a few
    // ahead, their reads overlap instead of waiting one by one.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i + kAhead < all.size() && all[i + kAhead]) {
            __builtin_prefetch(all[i + kAhead]);
            __builtin_prefetch(reinterpret_cast<const char*>(all[i + kAhead]) + 64);
        }
        KelGraphic* g = all[i];
        if (streams)
            if (KelGraphicLine* line = KelClashMgr::AsStreamInPass(g, m_pDraw.get()))
                streams->push_back(line);
        if (IsToDraw(g))
            m_toDraw.push_back(g);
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
    if (!m_pList)
        return;
    // Graphics added or removed between slices: start the list over.
    if (m_listStamp != m_pList->GetTimeStamp() || m_listCount != m_pList->GetCount())
        Gather(nullptr);
    const DWORD start = GetTickCount();
    while (m_next < m_toDraw.size()) {
        // Shown or hidden since the start, they are taken as they are now.
        KelGraphic* g = m_toDraw[m_next++];
        if (IsToDraw(g))
            g->Draw(m_pDraw.get(), FALSE);
        if (DWORD(GetTickCount() - start) >= kSliceMilliseconds)
            break;
    }
}

BOOL KelDocViewUpdateMgr::IsEverythingDrawn()
{
    return !m_pList || m_next >= m_toDraw.size();
}

void KelDocViewUpdateMgr::AdoptMemDC(CDC* dc)
{
    m_pDraw->SetDC(dc);
}

void KelDocViewUpdateMgr::PostBitBlt()
{
    if (!m_pDocView)
        return;
    const KeRect& copied = GetUpdateRect();
    RECT r{copied.left, copied.top, copied.right, copied.bottom};
    m_pDocView->RefreshActiveTaskDisplays(&r);
}
