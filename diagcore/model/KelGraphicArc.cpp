#include "diagcore/model/KelGraphicArc.h"

#include "diagcore/model/KelGraphicEllipse.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

KE_IMPLEMENT_CLASS(KelGraphicArc, "KelGraphicArc")

namespace {

double Sign(double v)
{
    return v < 0 ? -1.0 : 1.0;
}

LONG AddWrapped(LONG a, LONG b)
{
    return LONG(DWORD(a) + DWORD(b));
}

} // namespace

void KelGraphicArc::Load(KeArchive& ar)
{
    KelGraphicShape::Load(ar);
    if (GetLineVertxCount() < 4)
        AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
}

void KelGraphicArc::DrawObject(Kel2Draw* draw, BOOL erase)
{
    const KelLineStyle* style = GetUsedLineStyle();
    if (!style || GetLineVertxCount() < 4)
        return;
    GetPenColor(draw, erase);
    if (IsRightAngle(GetOrientation())) {
        style->DrawArc(draw, CornerRect(), GetStart(), GetEnd(), 0);
        return;
    }
    KePoint corners[4];
    Calc4VerticesStartEnd(corners);
    DrawOutline(draw, corners);
}

void KelGraphicArc::CalculateDisplayEnclosure(Kel2Draw*, KeRect& rect)
{
    rect = KeRect(0, 0, 0, 0);
    if (GetLineVertxCount() < 4)
        return;
    if (IsRightAngle(GetOrientation())) {
        const KeRect box = CornerRect();
        const KePoint s = GetStart(), e = GetEnd();
        CalcArcEnclosure(box.left, box.top, box.right, box.bottom, s.x, s.y, e.x, e.y, &rect);
        rect.right = AddWrapped(rect.right, 1);
        rect.bottom = AddWrapped(rect.bottom, 1);
        EvaluateStartEndPoints();
    } else {
        KePoint corners[4];
        Calc4VerticesStartEnd(corners);
        rect = BoxOfPoints(corners, 4);
    }
    InflateRectForStyle(rect, TRUE);
}

BOOL KelGraphicArc::HitTestHandles(Kel2Draw* draw, const KelOptions*, const KePoint& point, int& handle)
{
    if (GetLineVertxCount() < 4 || !IsRightAngle(GetOrientation()))
        return FALSE;
    if (HitTestHandle(draw, GetStart(), point, 0)) {
        handle = handleStart;
        return TRUE;
    }
    if (HitTestHandle(draw, GetEnd(), point, 0)) {
        handle = handleEnd;
        return TRUE;
    }
    return FALSE;
}

BOOL KelGraphicArc::IsFlat() const
{
    if (GetLineVertxCount() < 4)
        return TRUE;
    const KePoint p0 = GetTopLeft(), p1 = GetBottomRight();
    return p0.x == p1.x || p0.y == p1.y;
}

void KelGraphicArc::Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy)
{
    if (!IsRightAngle(GetOrientation()))
        return;
    SizeAbout(draw, anchor, fx, fy);
    OrderBoxCorners();
    CalcAndUpdateDisplayEnclosure(draw);
}

void KelGraphicArc::Rotate(Kel2Draw* draw, const KePoint& centre, short degrees)
{
    TurnBy(draw, centre, degrees);
    if (IsRightAngle(GetOrientation()))
        OrderBoxCorners();
    CalcAndUpdateDisplayEnclosure(draw);
}

void KelGraphicArc::Flip(Kel2Draw* draw, KePoint& a, KePoint& b)
{
    MirrorAbout(draw, a, b);
    SwapStartEndPts();
    if (IsRightAngle(GetOrientation()))
        OrderBoxCorners();
    CalcAndUpdateDisplayEnclosure(draw);
}

void KelGraphicArc::EvaluateStartEndPoints()
{
    if (GetLineVertxCount() < 4)
        return;
    const KePoint p0 = GetTopLeft(), p1 = GetBottomRight();
    const double cx = (double(p0.x) + p1.x) / 2, cy = (double(p0.y) + p1.y) / 2;
    const double a = (double(p1.x) - p0.x) / 2, b = (double(p1.y) - p0.y) / 2;
    // A flat box has no ellipse to move onto: the formula would divide by
    // zero.
    if (a == 0 || b == 0)
        return;
    for (KelGrLineVertx* v : {GetpStart(), GetpEnd()}) {
        const KePoint p = v->GetPoint();
        const double dx = p.x - cx, dy = p.y - cy;
        if (std::fabs(dx) >= 1) {
            const double k = dy / dx;
            const double d = (k * a) * (k * a) + b * b;
            const double x = Sign(dx) * std::sqrt((a * b) * (a * b) / d);
            const double y = Sign(dy) * std::sqrt((k * b * a) * (k * b * a) / d);
            v->SetPoint(KePoint(DoubleToOrdinate(x + cx), DoubleToOrdinate(y + cy)));
        } else {
            // Straight above or below the centre; the half height taken
            // unsigned, so a box stored upside down still finds its pole.
            v->SetPoint(KePoint(p.x, DoubleToOrdinate(Sign(dy) * std::fabs(b) + cy)));
        }
    }
}

void KelGraphicArc::SwapStartEndPts()
{
    KelGrLineVertx* s = GetpStart();
    KelGrLineVertx* e = GetpEnd();
    if (!s || !e)
        return;
    const KePoint start = s->GetPoint();
    s->SetPoint(e->GetPoint());
    e->SetPoint(start);
}

void KelGraphicArc::Calc4VerticesStartEnd(KePoint corners[4]) const
{
    const short degrees = GetOrientation();
    const BOOL flipped = IsFlipped();
    const KePoint o = GetTopLeft();
    auto unturned = [&](const KePoint& p) {
        return PlacedAt(UnflipUnrotatePoint(OffsetFrom(p, o), degrees, flipped), o);
    };
    const KePoint q = unturned(GetBottomRight());
    KePoint s = unturned(GetStart()), e = unturned(GetEnd());
    // Unflipping mirrors the arc, which would run the other way round.
    if (flipped)
        std::swap(s, e);
    const LONG left = std::min(o.x, q.x), right = std::max(o.x, q.x);
    const LONG top = std::min(o.y, q.y), bottom = std::max(o.y, q.y);
    KeRect box(0, 0, 0, 0);
    CalcArcEnclosure(left, top, AddWrapped(right, 1), AddWrapped(bottom, 1), s.x, s.y, e.x, e.y, &box);
    const KePoint unturnedCorners[4] = {KePoint(box.left, box.top), KePoint(box.left, box.bottom),
                                        KePoint(box.right, box.bottom), KePoint(box.right, box.top)};
    for (int i = 0; i < 4; ++i)
        corners[i] = PlacedAt(RotateFlipPoint(OffsetFrom(unturnedCorners[i], o), degrees, flipped), o);
}
