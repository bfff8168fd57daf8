// The drawing of the graphic base: erasing, the dotted enclosure and the
// selection handles. Handles are squares in device pixels, so they keep
// their size at every zoom.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelOptions.h"
#include "uibase/KeDrawHelpers.h"
#include "uibase/KeHelpers.h"

namespace {

// The square of a handle in device units around the device point d.
RECT HandleSquare(Kel2Draw* draw, POINT d, int type)
{
    const int h = GetHandleHalfSizeDP(draw);
    int dx = 0, dy = 0;
    switch (type) {
    case KelGraphic::handleTopLeft: dx = h, dy = h; break;
    case KelGraphic::handleTopRight: dx = -h, dy = h; break;
    case KelGraphic::handleBottomLeft: dx = h, dy = -h; break;
    case KelGraphic::handleBottomRight: dx = -h, dy = -h; break;
    case KelGraphic::handleTop: dy = h; break;
    case KelGraphic::handleBottom: dy = -h; break;
    case KelGraphic::handleLeft: dx = h; break;
    case KelGraphic::handleRight: dx = -h; break;
    default: break;   // centred
    }
    return RECT{d.x - h + dx, d.y - h + dy, d.x + h + 1 + dx, d.y + h + 1 + dy};
}

// Selects a solid brush of the colour and the null pen for the handles.
class HandleTools {
public:
    HandleTools(CDC* dc, COLORREF color) : m_dc(dc), m_brush(color)
    {
        m_oldBrush = m_dc->SelectObject(&m_brush);
        m_oldPen = m_dc->SelectStockObject(NULL_PEN);
    }
    ~HandleTools()
    {
        m_dc->SelectObject(m_oldPen);
        m_dc->SelectObject(m_oldBrush);
    }
    HandleTools(const HandleTools&) = delete;
    HandleTools& operator=(const HandleTools&) = delete;

private:
    CDC* m_dc;
    CBrush m_brush;
    CBrush* m_oldBrush;
    CGdiObject* m_oldPen;
};

} // namespace

int GetHandleHalfSizeDP(Kel2Draw* draw)
{
    const CDC* dc = draw->GetDC();
    // Pixels per millimetre as a fraction, not a whole number: 1.3 mm is
    // 5 pixels on a screen of 96 dots an inch.
    const double perMillimetre = double(dc->GetDeviceCaps(HORZRES)) / double(dc->GetDeviceCaps(HORZSIZE));
    return DoubleToOrdinate(perMillimetre * 0.67);
}

void DrawHandle(Kel2Draw* draw, const KePoint& p, int type)
{
    CDC* dc = draw->GetDC();
    POINT d = p;
    dc->LPtoDP(&d);
    POINT oldOrg;
    SIZE oldExt;
    SetVPortOrgAndExtEqualToWnd(dc->GetSafeHdc(), &oldOrg, &oldExt);
    const RECT square = HandleSquare(draw, d, type);
    dc->Rectangle(&square);
    SetVPortOrgAndExt(dc->GetSafeHdc(), oldOrg, oldExt);
}

BOOL HitTestHandle(Kel2Draw* draw, const KePoint& handle, const KePoint& test, int type)
{
    const CDC* dc = draw->GetDC();
    POINT d = handle, t = test;
    dc->LPtoDP(&d);
    dc->LPtoDP(&t);
    const RECT square = HandleSquare(draw, d, type);
    return PtInRect(&square, t);
}

void KelGraphic::FastErase(Kel2Draw* draw)
{
    const KeRect r = GetDisplayEnclosure();
    KelFillSolidRect(draw->GetDC(), &r, GetWindowEraseColor());
}

void KelGraphic::DrawEnclosure(Kel2Draw* draw, BOOL erase)
{
    CDC* dc = draw->GetDC();
    CPen pen(PS_DOT, 0, erase ? GetWindowEraseColor() : KelOptionsOf(draw).GetEnclosureColor());
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    const KeRect r = GetDisplayEnclosure();
    dc->Rectangle(&r);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void KelGraphic::DrawHandles(Kel2Draw* draw, BOOL erase)
{
    if (!IsSelected())
        return;
    const KelOptions& options = KelOptionsOf(draw);
    if (options.IsCornerHandlesActive())
        DrawCornerHandles(draw, erase);
    if (options.IsSideHandlesActive())
        DrawSideHandles(draw, erase);
}

void KelGraphic::DrawCornerHandles(Kel2Draw* draw, BOOL erase)
{
    HandleTools tools(draw->GetDC(), erase ? GetWindowEraseColor() : KelOptionsOf(draw).GetHandleColor());
    const KeRect r = GetDisplayEnclosure();
    DrawHandle(draw, r.TopLeftCorner(), handleTopLeft);
    DrawHandle(draw, r.TopRightCorner(), handleTopRight);
    DrawHandle(draw, r.BottomLeftCorner(), handleBottomLeft);
    DrawHandle(draw, r.BottomRightCorner(), handleBottomRight);
}

void KelGraphic::DrawSideHandles(Kel2Draw* draw, BOOL erase)
{
    HandleTools tools(draw->GetDC(), erase ? GetWindowEraseColor() : KelOptionsOf(draw).GetHandleColor());
    const KeRect r = GetDisplayEnclosure();
    const KePoint c = r.Centre();
    DrawHandle(draw, KePoint(c.x, r.top), handleTop);
    DrawHandle(draw, KePoint(c.x, r.bottom), handleBottom);
    DrawHandle(draw, KePoint(r.left, c.y), handleLeft);
    DrawHandle(draw, KePoint(r.right, c.y), handleRight);
}

void KelGraphic::ChooseStyleOrOptionColor(Kel2Draw* draw, BOOL erase, BOOL honourTempColor, COLORREF selected,
                                          COLORREF inactive) const
{
    const KelOptions& options = KelOptionsOf(draw);
    draw->m_bUseOwnColor = FALSE;
    if (erase)
        draw->m_color = GetWindowEraseColor();
    else if (!options.IsColorOn())
        draw->m_color = 0;
    else if (!draw->m_bColorMode)
        draw->m_bUseOwnColor = TRUE;
    else if (honourTempColor && IsTempColor())
        draw->m_color = GetTempColor();
    else if (IsSelected())
        draw->m_color = selected;
    else if (GetLayer() == options.GetDrawLayer())
        draw->m_bUseOwnColor = TRUE;
    else
        draw->m_color = inactive;
}
