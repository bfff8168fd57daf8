#include "diagcore/interaction/KelUpdateRgnBag.h"

#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"

KelUpdateRgnBag::KelUpdateRgnBag()
{
    m_region.CreateRectRgn(0, 0, 0, 0);
}

void KelUpdateRgnBag::AddRegionLP(KeRect rect)
{
    m_updateRect |= rect;
    if (m_pDraw && m_pDraw->GetDC()) {
        // A mapping with y up turns the rectangle over.
        m_pDraw->GetDC()->LPtoDP(&rect);
        rect.OrderRect();
        UpdateRgn(rect);
    }
    SetEmpty(FALSE);
}

void KelUpdateRgnBag::AddRegionDP(KeRect rect)
{
    UpdateRgn(rect);
    if (m_pDraw && m_pDraw->GetDC()) {
        m_pDraw->GetDC()->DPtoLP(&rect);
        rect.OrderRect();
        m_updateRect |= rect;
    }
    SetEmpty(FALSE);
}

void KelUpdateRgnBag::UpdateRgn(KeRect& rect)
{
    if (m_flags & kListMode)
        m_rects.Add(rect);
    else
        AddUpdateRgns(&rect, 1);
}

void KelUpdateRgnBag::AddUpdateRgns(KeRect* rects, int count)
{
    for (int i = 0; i < count; ++i) {
        CRgn one;
        one.CreateRectRgnIndirect(&rects[i]);
        m_region.CombineRgn(&m_region, &one, RGN_OR);
    }
}

void KelUpdateRgnBag::InvalidateRgnArray(KelView* view)
{
    if (view)
        view->InvalidateRectList(m_rects);
}

void KelUpdateRgnBag::SetEmpty(BOOL empty)
{
    m_flags = BYTE(empty ? m_flags | kEmpty : m_flags & ~kEmpty);
}
