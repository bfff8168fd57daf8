#include "diagcore/model/KelGraphicShape.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

#include <algorithm>

namespace {

// Ordinates from files can be extreme: sums wrap as 32-bit values.
LONG AddWrapped(LONG a, LONG b)
{
    return LONG(DWORD(a) + DWORD(b));
}

} // namespace

KelGraphicShape::~KelGraphicShape() = default;

// ---- Storing

void KelGraphicShape::Load(KeArchive& ar)
{
    KelGraphic::Load(ar);
    RequireStylesOfKind<KelLineStyle>(ar);
}

void KelGraphicShape::Store(KeArchive& ar) const
{
    KelGraphic::Store(ar);
}

// ---- Measuring

void KelGraphicShape::CalculateBasicEnclosure(Kel2Draw*, KeRect& rect)
{
    rect = GetDisplayEnclosure();
    InflateRectForStyle(rect, FALSE);
}

void KelGraphicShape::InflateRectForStyle(KeRect& r, BOOL grow) const
{
    const KelLineStyle* style = GetUsedLineStyle();
    if (!style || style->IsWidthWinPenZero())
        return;
    const LONG half = grow ? style->GetMaxHalfWidth(TRUE) : -LONG(style->GetMaxHalfWidth(TRUE));
    r = KeRect(AddWrapped(r.left, -half), AddWrapped(r.top, -half), AddWrapped(r.right, half),
               AddWrapped(r.bottom, half));
}

// ---- Styles

void KelGraphicShape::CreatePrivateStyleFromBase()
{
    if (KelLineStyle* copy = KelClonePrivateStyle<KelLineStyle>(GetBaseStyle()))
        AdoptUsedStyle(copy);
}

KelLineStyle* KelGraphicShape::GetUsedLineStyle() const
{
    return dynamic_cast<KelLineStyle*>(GetUsedStyle());
}

// ---- Colour

COLORREF KelGraphicShape::GetPenColor(Kel2Draw* draw, BOOL erase)
{
    KelOptions& options = KelOptionsOf(draw);
    ChooseStyleOrOptionColor(draw, erase, FALSE, options.GetSelectedShapeColor(), options.GetShapeColor_InactiveLayer());
    return 0;
}

COLORREF KelGraphicShape::ChosenColor(const Kel2Draw* draw) const
{
    const KelLineStyle* style = GetUsedLineStyle();
    return draw->m_bUseOwnColor && style ? style->GetColor() : draw->m_color;
}

// ---- Box shapes

BOOL KelGraphicShape::IsRightAngle(short orientation)
{
    return orientation == 0 || orientation == 90 || orientation == 180 || orientation == -90;
}

void KelGraphicShape::OrderBoxCorners()
{
    KelGrLineVertx* v0 = GetVertx(0);
    KelGrLineVertx* v1 = GetVertx(1);
    if (!v0 || !v1)
        return;
    KePoint corners[2] = {v0->GetPoint(), v1->GetPoint()};
    ::OrderRectPts(corners);
    v0->SetPoint(corners[0]);
    v1->SetPoint(corners[1]);
}

void KelGraphicShape::TurnBy(Kel2Draw* draw, const KePoint& centre, short d)
{
    GetListOfVertx().Rotate(draw, centre, d);
    KePoint position = GetPosition();
    RotatePointAboutCentre(&position, &centre, d);
    SetPosition(position);
    SetOrientation(NormalizeOrientation(IsFlipped() ? GetOrientation() - d : GetOrientation() + d));
}

void KelGraphicShape::MirrorAbout(Kel2Draw* draw, KePoint& a, KePoint& b)
{
    GetListOfVertx().Flip(draw, a, b);
    ToggleFlipped();
    KePoint position = GetPosition();
    FlipPoints(&position, 1, &a, &b);
    SetPosition(position);
    if (a.x == b.x)
        SetOrientation(NormalizeOrientation(GetOrientation() + 180));
}

void KelGraphicShape::SizeAbout(Kel2Draw* draw, const KePoint& anchor, float fx, float fy)
{
    GetListOfVertx().Size(draw, anchor, fx, fy);
    SizePos(anchor, fx, fy);
    SizeScales(fx, fy);
}

KePoint KelGraphicShape::VertexPoint(int index) const
{
    const KelGrLineVertx* v = GetVertx(index);
    return v ? v->GetPoint() : KePoint(0, 0);
}

KePoint KelGraphicShape::OffsetFrom(const KePoint& p, const KePoint& origin)
{
    return KePoint(AddWrapped(p.x, LONG(0u - DWORD(origin.x))), AddWrapped(p.y, LONG(0u - DWORD(origin.y))));
}

KePoint KelGraphicShape::PlacedAt(const KePoint& offset, const KePoint& origin)
{
    return KePoint(AddWrapped(offset.x, origin.x), AddWrapped(offset.y, origin.y));
}

KeRect KelGraphicShape::CornerRect() const
{
    const KePoint p0 = VertexPoint(0), p1 = VertexPoint(1);
    return KeRect(p0.x, p0.y, AddWrapped(p1.x, 1), AddWrapped(p1.y, 1));
}

KeRect KelGraphicShape::BoxOfPoints(const KePoint* points, int count)
{
    if (count <= 0)
        return KeRect(0, 0, 0, 0);
    LONG left = points[0].x, top = points[0].y, right = left, bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x);
        right = std::max(right, points[i].x);
        top = std::min(top, points[i].y);
        bottom = std::max(bottom, points[i].y);
    }
    return KeRect(left, top, AddWrapped(right, 1), AddWrapped(bottom, 1));
}

void KelGraphicShape::DrawOutline(Kel2Draw* draw, const KePoint corners[4]) const
{
    // Left open where the outline stands for the shape: a pen of its own,
    // so that it draws and erases with the shape whatever the DC held.
    CDC* dc = draw->GetDC();
    CPen pen(PS_SOLID, 0, ChosenColor(draw));
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(corners[0]);
    for (int i = 1; i < 4; ++i)
        dc->LineTo(corners[i]);
    dc->LineTo(corners[0]);
    dc->SelectObject(oldPen);
}
