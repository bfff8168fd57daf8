#include "diagcore/model/KelGraphicRef.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "platform/CDC.h"
#include "platform/CGdiObject.h"
#include "uibase/KeDrawHelpers.h"
#include "uibase/KeHelpers.h"

namespace {

// Device coordinates may be extreme after a wild zoom: sums wrap as
// 32-bit values instead of overflowing.
LONG Offset(LONG v, LONG d) { return LONG(DWORD(v) + DWORD(d)); }

} // namespace

KelGraphicRef::KelGraphicRef()
{
    SetHidden(TRUE);
}

KelGraphicRef::~KelGraphicRef() = default;

void KelGraphicRef::Load(KeArchive& ar)
{
    KelGraphic::Load(ar);
}

void KelGraphicRef::Store(KeArchive& ar) const
{
    KelGraphic::Store(ar);
}

void KelGraphicRef::Draw(Kel2Draw* draw, BOOL erase)
{
    if (IsHidden() || !KelOptionsOf(draw).IsShowRefPoint())
        return;
    DrawObject(draw, erase);
}

void KelGraphicRef::DrawObject(Kel2Draw* draw, BOOL erase)
{
    KelOptions& options = KelOptionsOf(draw);
    const COLORREF colour = erase ? GetWindowEraseColor()
                            : IsSelected() ? options.GetSelectedRefColor()
                                           : options.GetUnselectedRefColor();
    CDC* dc = draw->GetDC();
    CPen pen(PS_SOLID, 0, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    DrawRef(draw, GetPosition(), colour);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

BOOL KelGraphicRef::HitTestGraphic(Kel2Draw* draw, const KelOptions*, const KePoint& point)
{
    if (IsHidden())
        return FALSE;
    return IsPointOnRef(draw, GetPosition(), point);
}

void KelGraphicRef::DrawAt(Kel2Draw* draw, const KePoint& point)
{
    Draw(draw, TRUE);
    SetPosition(point);
    Draw(draw, FALSE);
}

void KelGraphicRef::DrawAtGraphicCentre(Kel2Draw* draw, const KelGraphic* graphic)
{
    DrawAt(draw, graphic->GetDisplayEnclosure().Centre());
}

KeRect KelGraphicRef::GetDisplayEnclosure(Kel2Draw* draw) const
{
    CDC* dc = draw->GetDC();
    POINT d = GetPosition();
    dc->LPtoDP(&d);
    KeRect r;
    GetRefEnclosure(draw, KePoint(d), r);
    KelDPRecttoLP(dc, &r);
    return r;
}

int KelGraphicRef::GetRefDimDP(Kel2Draw* draw)
{
    const CDC* dc = draw->GetDC();
    const int millimetres = dc->GetDeviceCaps(HORZSIZE);
    // A device that tells no size (no DC behind the handle) gets a
    // one-pixel marker rather than an unbounded one.
    if (millimetres <= 0)
        return 0;
    // Pixels per millimetre as a fraction: 3.78 on a screen of 96 dots an
    // inch makes 1.3 mm 5 pixels, where a whole 3 would make it 4.
    return DoubleToOrdinate(double(dc->GetDeviceCaps(HORZRES)) / double(millimetres) * 1.3);
}

void KelGraphicRef::GetRefEnclosure(Kel2Draw* draw, const KePoint& point, KeRect& rect)
{
    const LONG d = GetRefDimDP(draw);
    rect = KeRect(Offset(point.x, -d), Offset(point.y, -d), Offset(Offset(point.x, d), 1),
                  Offset(Offset(point.y, d), 1));
}

void KelGraphicRef::DrawRef(Kel2Draw* draw, const KePoint& p, COLORREF colour)
{
    CDC* dc = draw->GetDC();
    POINT d = p;
    dc->LPtoDP(&d);
    POINT oldOrg;
    SIZE oldExt;
    SetVPortOrgAndExtEqualToWnd(dc->GetSafeHdc(), &oldOrg, &oldExt);
    KeRect r;
    GetRefEnclosure(draw, KePoint(d), r);
    dc->Ellipse(&r);
    if (dc->GetROP2() == R2_COPYPEN) {
        dc->SetPixel(d, colour);
    } else {
        // A pixel set ignores the raster operation: the inverting marker of
        // a drag would leave its centre behind at every step.
        CPen pen(PS_SOLID, 0, colour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(d.x, d.y);
        dc->LineTo(d.x + 1, d.y);
        dc->SelectObject(old);
    }
    SetVPortOrgAndExt(dc->GetSafeHdc(), oldOrg, oldExt);
}

BOOL KelGraphicRef::IsPointOnRef(Kel2Draw* draw, const KePoint& position, const KePoint& point)
{
    const CDC* dc = draw->GetDC();
    POINT p = position, q = point;
    dc->LPtoDP(&p);
    dc->LPtoDP(&q);
    KeRect r;
    GetRefEnclosure(draw, KePoint(p), r);
    // In doubles throughout: the centre lies half a pixel right of and
    // below the position, which an integer division would lose.
    const double w = double(r.right) - double(r.left);
    const double h = double(r.bottom) - double(r.top);
    const double cx = (double(r.left) + double(r.right)) * 0.5;
    const double cy = (double(r.top) + double(r.bottom)) * 0.5;
    const double dx = double(q.x) - cx;
    const double dy = double(q.y) - cy;
    return dy * dy / ((h * 0.5) * (h * 0.5)) + dx * dx / ((w * 0.5) * (w * 0.5)) <= 1.0;
}
