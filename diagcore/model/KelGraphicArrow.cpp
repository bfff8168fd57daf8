#include "diagcore/model/KelGraphicArrow.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"

KE_IMPLEMENT_CLASS(KelGraphicArrow, "KelGraphicArrow")

KelGraphicArrow& KelGraphicArrow::operator=(const KelGraphicArrow& other)
{
    KelGraphic::operator=(other);
    return *this;
}

KelGraphicArrow::~KelGraphicArrow() = default;

void KelGraphicArrow::Calc3Vertices(KePoint vertices[3]) const
{
    static const KePoint base[2] = {KePoint(-80, -20), KePoint(-80, 20)};
    const KePoint& tip = GetPosition();
    vertices[0] = tip;
    for (int i = 0; i < 2; ++i) {
        KePoint p(0, 0);
        ScaleRotateFlipPoint(&p, &base[i], GetHorizontalScale(), GetVerticalScale(), GetOrientation(),
                             IsFlipped());
        // Positions from files can be extreme: sums wrap as ordinates do.
        vertices[i + 1] = KePoint(LONG(DWORD(p.x) + DWORD(tip.x)), LONG(DWORD(p.y) + DWORD(tip.y)));
    }
}

COLORREF KelGraphicArrow::GetPenColor(Kel2Draw* draw) const
{
    KelOptions& options = KelOptionsOf(draw);
    if (!options.IsColorOn())
        return 0;
    if (!draw->m_bColorMode)
        return options.GetArrowColor_ActiveLayer();
    if (IsSelected())
        return options.GetSelectedArrowColor();
    if (GetLayer() == options.GetDrawLayer())
        return options.GetArrowColor_ActiveLayer();
    return options.GetArrowColor_InactiveLayer();
}

void KelGraphicArrow::DrawObject(Kel2Draw* draw, BOOL erase)
{
    const COLORREF colour = erase ? GetWindowEraseColor() : GetPenColor(draw);
    CDC* dc = draw->GetDC();
    CPen pen(PS_SOLID, 0, colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    KePoint vertices[3];
    Calc3Vertices(vertices);
    const POINT points[3] = {vertices[0], vertices[1], vertices[2]};
    dc->Polygon(points, 3);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void KelGraphicArrow::CalculateDisplayEnclosure(Kel2Draw*, KeRect& rect)
{
    KePoint vertices[3];
    Calc3Vertices(vertices);
    rect.SetRectEmpty();
    for (const KePoint& v : vertices)
        rect |= v;
}

void KelGraphicArrow::Rotate(Kel2Draw* draw, const KePoint& centre, short degrees)
{
    KelGraphic::Rotate(draw, centre, degrees);
}

void KelGraphicArrow::FlipToOrient()
{
    if (!IsFlipped())
        return;
    SetFlipped(FALSE);
    const short o = GetOrientation();
    SetOrientation(short(o >= 0 ? 180 - o : -180 - o));
}
