#include "diagcore/interaction/KelUpdateRgnBag.h"

#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"

#include <algorithm>

KelUpdateRgnBag::KelUpdateRgnBag()
{
    m_region.CreateRectRgn(0, 0, 0, 0);
}

void KelUpdateRgnBag::AddRegionLP(KeRect rect)
{
    m_updateRect |= rect;
    if (m_pDraw && m_pDraw->GetDC() && !rect.IsRectEmpty()) {
        // The pixels that hold the first and the last logical unit, both
        // kept: converting the half-open edges would drop the last row or
        // column at a zoom below 1, and the first with y up.
        POINT corners[2] = {{rect.left, rect.top}, {rect.right - 1, rect.bottom - 1}};
        m_pDraw->GetDC()->LPtoDP(corners, 2);
        KeRect device(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                      std::max(corners[0].x, corners[1].x) + 1, std::max(corners[0].y, corners[1].y) + 1);
        UpdateRgn(device);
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
