#include "diagcore/model/KelGraphicEllipse.h"

#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "uibase/KeArchive.h"

#include <algorithm>

KE_IMPLEMENT_CLASS(KelGraphicEllipse, "KelGraphicEllipse")

KePoint RotateFlipPoint(const KePoint& offset, short degrees, BOOL flipped)
{
    KePoint result(0, 0);
    ScaleRotateFlipPoint(&result, &offset, 1.0f, 1.0f, degrees, flipped);
    return result;
}

KePoint UnflipUnrotatePoint(const KePoint& offset, short degrees, BOOL flipped)
{
    KePoint result = offset;
    UnRotateAndUnFlipPoint(&result, degrees, flipped);
    return result;
}

void KelGraphicEllipse::Load(KeArchive& ar)
{
    KelGraphicShape::Load(ar);
    if (GetLineVertxCount() < 2)
        AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
}

void KelGraphicEllipse::DrawObject(Kel2Draw* draw, BOOL erase)
{
    const KelLineStyle* style = GetUsedLineStyle();
    if (!style || GetLineVertxCount() < 2)
        return;
    GetPenColor(draw, erase);
    if (IsRightAngle(GetOrientation())) {
        style->DrawEllipse(draw, CornerRect(), 0);
        return;
    }
    KePoint corners[4];
    Calc4RectVertices(corners);
    DrawOutline(draw, corners);
}

void KelGraphicEllipse::CalculateDisplayEnclosure(Kel2Draw*, KeRect& rect)
{
    rect = KeRect(0, 0, 0, 0);
    if (GetLineVertxCount() < 2)
        return;
    if (IsRightAngle(GetOrientation())) {
        rect = CornerRect();
    } else {
        KePoint corners[4];
        Calc4RectVertices(corners);
        rect = BoxOfPoints(corners, 4);
    }
    InflateRectForStyle(rect, TRUE);
}

BOOL KelGraphicEllipse::IsFlat() const
{
    if (GetLineVertxCount() < 2)
        return TRUE;
    const KePoint p0 = GetTopLeft(), p1 = GetBottomRight();
    return p0.x == p1.x || p0.y == p1.y;
}

void KelGraphicEllipse::Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy)
{
    // A turned box cannot be sized into another ellipse.
    if (!IsRightAngle(GetOrientation()))
        return;
    SizeAbout(draw, anchor, fx, fy);
    OrderBoxCorners();
    CalcAndUpdateDisplayEnclosure(draw);
}

void KelGraphicEllipse::Rotate(Kel2Draw* draw, const KePoint& centre, short degrees)
{
    TurnBy(draw, centre, degrees);
    if (IsRightAngle(GetOrientation()))
        OrderBoxCorners();
    CalcAndUpdateDisplayEnclosure(draw);
}

void KelGraphicEllipse::Flip(Kel2Draw* draw, KePoint& a, KePoint& b)
{
    MirrorAbout(draw, a, b);
    if (IsRightAngle(GetOrientation()))
        OrderBoxCorners();
    CalcAndUpdateDisplayEnclosure(draw);
}

void KelGraphicEllipse::Calc4RectVertices(KePoint corners[4]) const
{
    const short degrees = GetOrientation();
    const BOOL flipped = IsFlipped();
    const KePoint o = GetTopLeft();
    const KePoint q = PlacedAt(UnflipUnrotatePoint(OffsetFrom(GetBottomRight(), o), degrees, flipped), o);
    const LONG left = std::min(o.x, q.x), right = std::max(o.x, q.x);
    const LONG top = std::min(o.y, q.y), bottom = std::max(o.y, q.y);
    const KePoint box[4] = {KePoint(left, top), KePoint(left, bottom), KePoint(right, bottom), KePoint(right, top)};
    for (int i = 0; i < 4; ++i)
        corners[i] = PlacedAt(RotateFlipPoint(OffsetFrom(box[i], o), degrees, flipped), o);
}
