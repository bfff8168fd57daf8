#include "platform/CRectTracker.h"

#include "platform/CDC.h"

void CRectTracker::Draw(CDC* dc) const
{
    if (!dc)
        return;
    const int saved = dc->SaveDC();
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    dc->SetROP2(R2_COPYPEN);
    dc->SetBkMode(TRANSPARENT);

    if (m_nStyle & hatchInside) {
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        dc->FillRect(&m_rect, &hatch);
    }
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&pen);
        CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
        dc->Rectangle(&m_rect);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
    dc->RestoreDC(saved);
}
