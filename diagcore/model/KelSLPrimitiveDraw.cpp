// Drawing, enclosures and snapping of the primitives under a placement.
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelTextStyle.h"
#include "uibase/KeDrawHelpers.h"
#include "uibase/KeFont.h"
#include "uibase/KeHelpers.h"
#include "txe/txe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Draws a group of primitives under one placement (origin, scales, angle, flip), computes the
// rectangle they cover, and tests a probe point against snap points. The list hands the same
// placement to each member, which maps its own stored coordinates through it. Ellipses and arcs
// first combine the placement with their own orientation, then draw a styled curve at right angles
// or a plain four-sided outline otherwise. Text is measured unrotated, then given an anchor and
// angle that drawing and enclosure share. Snap points work in device units, so they switch the DC
// mapping and restore it afterwards.
SHORT NormaliseAngle(int degrees)
{
    // The remainder keeps its sign and lies within -359 to 359, so a single correction brings it
    // into the range -179 to 180. For example 270 becomes -90 and -180 becomes 180.
    degrees %= 360;
    if (degrees <= -180)
        degrees += 360;
    else if (degrees > 180)
        degrees -= 360;
    return SHORT(degrees);
}

// Expects an angle from NormaliseAngle: a raw 270 or -180 would be answered FALSE although it is a
// right angle.
BOOL IsRightAngle(SHORT a)
{
    return a == 0 || a == 90 || a == 180 || a == -90;
}

// A context without options measures as a new drawing would.
WORD SnapRangeOf(const Kel2Draw* draw)
{
    return KelOptionsOf(draw).GetSnapRange();
}

// MFC's print preview DC keeps its output and attribute handles apart, while an ordinary DC uses
// one handle for both. A null attribute handle counts as no preview.
BOOL IsPreview(const CDC* dc)
{
    return dc->m_hAttribDC && dc->m_hAttribDC != dc->m_hDC;
}

} // namespace

// ---- Line kinds

SHORT KelSLLinePrimitive::OwnAngle(SHORT degrees) const
{
    // A flipped primitive subtracts the placement angle, because mirroring reverses the sense of
    // turning. With an orientation of 30 and a placement of 90 the result is 120 unflipped and -60
    // flipped.
    return NormaliseAngle(IsFlipped() ? GetOrientation() - degrees : GetOrientation() + degrees);
}

void KelSLLinePrimitive::InflateRectForStyle(KeRect& rect, BOOL grow) const
{
    // Without a style, or with a zero-width pen, the rectangle stays as it is. Passing FALSE for
    // grow takes off the same margin that TRUE adds.
    const KelLineStyle* style = GetLineUsedStyle();
    if (!style || style->IsWidthWinPenZero())
        return;
    const int d = style->GetMaxHalfWidth(TRUE);
    rect.InflateRect(grow ? d : -d, grow ? d : -d);
}

void KelSLLinePrimitive::DrawQuad(Kel2Draw* draw, const KePoint corners[4])
{
    // Corners must come in order around the outline, or the sides would cross. The lines use
    // whatever pen is selected in the DC.
    CDC* dc = draw->GetDC();
    dc->MoveTo(corners[0].x, corners[0].y);
    // The index wraps at i = 4, which draws the closing side back to corner 0.
    for (int i = 1; i <= 4; ++i)
        dc->LineTo(corners[i % 4].x, corners[i % 4].y);
}

void KelSLLinePrimitive::DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy,
                                    SHORT degrees, BOOL flip)
{
    const KelLineStyle* style = GetLineUsedStyle();
    if (!style)
        return;
    // The placed vertices live only for this call: one allocation for all
    // of them rather than one each, at every placement of the definition.
    const KelGrLineVertxList* vertices = GetListOfVertx();
    // Vertices are placed with the caller's angle and flip directly; unlike ellipses and arcs,
    // OwnAngle is not applied here.
    std::vector<KelGrLineVertx> points;
    points.reserve(size_t(vertices->GetCount()));
    for (POSITION p = vertices->GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(vertices->GetNext(p)))
            points.emplace_back(Place(v->GetPoint(), origin, sx, sy, degrees, flip));
    // The list holds pointers into the vector, so they are taken only once it is filled, and the
    // vector must not grow while the list is in use.
    KelGrLineVertxList placed;
    for (KelGrLineVertx& v : points)
        placed.AddTail(&v);
    style->DrawObject(draw, &placed, 0);
}

void KelSLLinePrimitive::CalculateDisplayEnclosure(Kel2Draw*, KeRect& out, const KePoint& origin, float sx,
                                                   float sy, SHORT degrees, BOOL flip, BOOL withStyle)
{
    out.SetRectEmpty();
    const KelGrLineVertxList* vertices = GetListOfVertx();
    for (POSITION p = vertices->GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(vertices->GetNext(p)))
            out |= Place(v->GetPoint(), origin, sx, sy, degrees, flip);
    if (withStyle)
        InflateRectForStyle(out, TRUE);
}

// ---- Ellipse

void KelSLPEllipse::DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                               BOOL flip)
{
    if (GetListOfVertx()->GetCount() < 2)
        return;
    const SHORT angle = OwnAngle(degrees);
    const BOOL ownFlip = OwnFlip(flip);
    const KePoint tl = GetTopLeft(), br = GetBottomRight();
    // After a turn by a multiple of 90 degrees the box is still parallel to the axes, so two
    // opposite corners describe it fully.
    if (IsRightAngle(angle)) {
        const KelLineStyle* style = GetLineUsedStyle();
        if (!style)
            return;
        const KePoint a = Place(tl, origin, sx, sy, angle, ownFlip);
        const KePoint b = Place(br, origin, sx, sy, angle, ownFlip);
        KeRect rect(a.x, a.y, b.x, b.y);
        // Turning or mirroring can leave the first corner right of or below the second, so the
        // edges are put in order before drawing.
        rect.OrderRect();
        style->DrawEllipse(draw, rect, 0);
        return;
    }
    // At other angles the turned bounding box is outlined instead of the curve. The corners run
    // top left, bottom left, bottom right, top right, as DrawQuad needs.
    const KePoint corners[4] = {Place(tl, origin, sx, sy, angle, ownFlip),
                                Place(KePoint(tl.x, br.y), origin, sx, sy, angle, ownFlip),
                                Place(br, origin, sx, sy, angle, ownFlip),
                                Place(KePoint(br.x, tl.y), origin, sx, sy, angle, ownFlip)};
    DrawQuad(draw, corners);
}

void KelSLPEllipse::CalculateDisplayEnclosure(Kel2Draw*, KeRect& out, const KePoint& origin, float sx,
                                              float sy, SHORT degrees, BOOL flip, BOOL withStyle)
{
    out.SetRectEmpty();
    if (GetListOfVertx()->GetCount() < 2)
        return;
    const SHORT angle = OwnAngle(degrees);
    const BOOL ownFlip = OwnFlip(flip);
    const KePoint tl = GetTopLeft(), br = GetBottomRight();
    out |= Place(tl, origin, sx, sy, angle, ownFlip);
    out |= Place(br, origin, sx, sy, angle, ownFlip);
    // Two opposite corners are not enough for a slanted box. A 10 by 10 square turned by 45
    // degrees has one diagonal lying along an axis, so those two corners span almost no width or
    // height, while the other two reach about 7 to either side.
    if (!IsRightAngle(angle)) {
        out |= Place(KePoint(tl.x, br.y), origin, sx, sy, angle, ownFlip);
        out |= Place(KePoint(br.x, tl.y), origin, sx, sy, angle, ownFlip);
    }
    if (withStyle)
        InflateRectForStyle(out, TRUE);
}

// ---- Arc

void KelSLPArc::TightCorners(KePoint corners[4]) const
{
    // Works in the arc's own unplaced coordinates; callers place the corners afterwards. All four
    // defining points are read, so callers check for four vertices first. The box encloses the arc
    // itself, which can be much smaller than its full ellipse.
    const KePoint tl = GetTopLeft(), br = GetBottomRight(), s = GetStart(), e = GetEnd();
    KeRect box;
    CalcArcEnclosure(tl.x, tl.y, br.x, br.y, s.x, s.y, e.x, e.y, &box);
    corners[0] = KePoint(box.left, box.top);
    corners[1] = KePoint(box.left, box.bottom);
    corners[2] = KePoint(box.right, box.bottom);
    corners[3] = KePoint(box.right, box.top);
}

void KelSLPArc::DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                           BOOL flip)
{
    if (GetListOfVertx()->GetCount() < 4)
        return;
    const SHORT angle = OwnAngle(degrees);
    const BOOL ownFlip = OwnFlip(flip);
    if (IsRightAngle(angle)) {
        const KelLineStyle* style = GetLineUsedStyle();
        if (!style)
            return;
        const KePoint a = Place(GetTopLeft(), origin, sx, sy, angle, ownFlip);
        const KePoint b = Place(GetBottomRight(), origin, sx, sy, angle, ownFlip);
        // The rectangle here is that of the whole ellipse, not the tight box: it fixes the
        // curvature, and start and end select the part to draw.
        KeRect rect(a.x, a.y, b.x, b.y);
        rect.OrderRect();
        KePoint start = Place(GetStart(), origin, sx, sy, angle, ownFlip);
        KePoint end = Place(GetEnd(), origin, sx, sy, angle, ownFlip);
        // A mirrored arc runs the other way round.
        if (ownFlip)
            std::swap(start, end);
        style->DrawArc(draw, rect, start, end, 0);
        return;
    }
    KePoint corners[4];
    TightCorners(corners);
    for (KePoint& c : corners)
        c = Place(c, origin, sx, sy, angle, ownFlip);
    DrawQuad(draw, corners);
}

void KelSLPArc::CalculateDisplayEnclosure(Kel2Draw*, KeRect& out, const KePoint& origin, float sx, float sy,
                                          SHORT degrees, BOOL flip, BOOL withStyle)
{
    out.SetRectEmpty();
    if (GetListOfVertx()->GetCount() < 4)
        return;
    const SHORT angle = OwnAngle(degrees);
    const BOOL ownFlip = OwnFlip(flip);
    KePoint corners[4];
    TightCorners(corners);
    for (const KePoint& c : corners)
        out |= Place(c, origin, sx, sy, angle, ownFlip);
    if (withStyle)
        InflateRectForStyle(out, TRUE);
}

// ---- Text

LONG KelSLPText::ScaledHeight(float sy) const
{
    // The conversion truncates towards zero, so small text can vanish: a height of -12 at scale
    // 0.05 gives -0.6, hence 0. A missing style also gives 0.
    const KelTextStyle* style = GetTextUsedStyle();
    return style ? LONG(double(style->GetLogFont().lfHeight) * double(sy)) : 0;
}

void KelSLPText::OffsetRectByAlignment(KeRect& rect) const
{
    // Shifts a rectangle measured from the anchor. For a width of 40, value 1 leaves 0 to 40,
    // value 3 gives -40 to 0, and other values centre it at -20 to 20. Heights follow the same
    // pattern.
    const LONG w = rect.Width(), h = rect.Height();
    LONG dx = 0, dy = 0;
    switch (GetHorizontalAlign()) {
    case 1: dx = 0; break;
    case 3: dx = -w; break;
    default: dx = -(w / 2); break;
    }
    switch (GetVerticalAlign()) {
    case 4: dy = 0; break;
    case 6: dy = -h; break;
    default: dy = -(h / 2); break;
    }
    rect.OffsetRect(dx, dy);
}

void KelSLPText::CalcUnrotatedEnclosure(Kel2Draw* draw, KeRect& out, float sx, float sy)
{
    // The result includes alignment and the scaled position but neither the placement origin nor
    // any rotation; callers add those.
    out.SetRectEmpty();
    const KelTextStyle* style = GetTextUsedStyle();
    if (!style)
        return;
    KeLogFont lf(style->GetLogFont());
    lf.lfHeight = ScaledHeight(sy);
    // GDI reads a height of 0 as a request for its default size, which would measure tiny text as
    // large.
    if (lf.lfHeight == 0)
        lf.lfHeight = -1;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    CDC* dc = draw->GetDC();
    KeFont font(lf);
    CFont* old = dc->SelectObject(&font);
    out = KeRect(TXE_GetTextStringEnc(dc->GetSafeHdc(), const_cast<char*>(m_text.GetString()), POINT{0, 0}, 0));
    // The old font must go back before the local font is destroyed, since GDI cannot delete a font
    // still selected in a DC.
    dc->SelectObject(old);
    OffsetRectByAlignment(out);
    KePoint at(0, 0);
    ScaleRotateFlipPoint(&at, &m_position, sx, sy, 0, FALSE);
    out.OffsetRect(at.x, at.y);
}

void KelSLPText::CalcAnchor(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                            BOOL flip, KePoint& anchor, SHORT& angle)
{
    const SHORT styleAngle = GetOrientation();
    if (!flip) {
        anchor = Place(m_position, origin, sx, sy, degrees, FALSE);
        angle = NormaliseAngle(degrees + styleAngle);
        return;
    }
    // Flipped text is not mirrored: its centre goes where the mirror puts
    // it, and the anchor keeps its place relative to the centre. The
    // extent is already scaled, so centre and offset are placed unscaled.
    KeRect r;
    CalcUnrotatedEnclosure(draw, r, sx, sy);
    const KePoint c = r.Centre();
    KePoint at(0, 0);
    ScaleRotateFlipPoint(&at, &m_position, sx, sy, 0, FALSE);
    // Vector from the text's centre to its anchor. Unsigned arithmetic makes extreme coordinates
    // wrap instead of causing undefined signed overflow.
    const KePoint v(LONG(DWORD(at.x) - DWORD(c.x)), LONG(DWORD(at.y) - DWORD(c.y)));
    const int a = -degrees - styleAngle;
    const KePoint placedC = Place(c, origin, 1, 1, degrees, TRUE);
    KePoint offset(0, 0);
    ScaleRotateFlipPoint(&offset, &v, 1, 1, SHORT(a), FALSE);
    // Take top-left aligned text, 40 by 10, at position (0, 0) with no rotation: its centre is
    // (20, 5) and the vector (-20, -5). If the mirror moves the centre to (-20, 5), the anchor
    // becomes (-40, 0) and the text reads normally from -40 to 0.
    anchor = KePoint(LONG(DWORD(placedC.x) + DWORD(offset.x)), LONG(DWORD(placedC.y) + DWORD(offset.y)));
    angle = NormaliseAngle(a);
}

void KelSLPText::DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                            BOOL flip)
{
    const KelTextStyle* style = GetTextUsedStyle();
    if (!style)
        return;
    const LONG height = ScaledHeight(sy);
    if (height == 0)
        return;
    KePoint anchor(0, 0);
    SHORT angle = 0;
    CalcAnchor(draw, origin, sx, sy, degrees, flip, anchor, angle);
    // The scaled height is set on a copy, so the style in use keeps its own height for other
    // placements.
    KelTextStyle working(*style);
    working.GetLogFont().lfHeight = height;
    working.DrawObject(draw, anchor, angle, m_text, FALSE);
}

void KelSLPText::CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx,
                                           float sy, SHORT degrees, BOOL flip, BOOL)
{
    out.SetRectEmpty();
    if (!GetTextUsedStyle())
        return;
    KeRect r;
    CalcUnrotatedEnclosure(draw, r, sx, sy);
    // With no turn and no flip the measured rectangle is already aligned and positioned, and only
    // the origin is added.
    if (degrees == 0 && !flip && GetOrientation() == 0) {
        r.OffsetRect(origin.x, origin.y);
        out = r;
        return;
    }
    // The aligned extent about the drawing anchor, turned by the drawing
    // angle as the lines are laid out.
    KePoint anchor(0, 0);
    SHORT angle = 0;
    CalcAnchor(draw, origin, sx, sy, degrees, flip, anchor, angle);
    KePoint at(0, 0);
    ScaleRotateFlipPoint(&at, &m_position, sx, sy, 0, FALSE);
    // Subtracting the scaled position that the measurement added leaves corners relative to the
    // anchor, ready to turn about (0, 0). At 90 degrees a 40 by 10 extent becomes 10 wide and 40
    // high.
    const LONG l = r.left - at.x, t = r.top - at.y, rt = r.right - at.x, b = r.bottom - at.y;
    const LONG cx[4] = {l, rt, rt, l};
    const LONG cy[4] = {t, t, b, b};
    for (int i = 0; i < 4; ++i) {
        LONG x = cx[i], y = cy[i];
        RotateCoord(0, 0, &x, &y, angle);
        out |= KePoint(anchor.x + x, anchor.y + y);
    }
}

// ---- Snap point

void KelSLPSnapPt::DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                              BOOL flip)
{
    CDC* dc = draw->GetDC();
    if (IsPreview(dc))
        return;
    // The centre is converted to device units while the normal mapping still applies, so this must
    // precede the viewport change.
    POINT centre = Place(m_position, origin, sx, sy, degrees, flip);
    dc->LPtoDP(&centre);
    POINT oldOrg;
    SIZE oldExt;
    SetVPortOrgAndExtEqualToWnd(dc->GetSafeHdc(), &oldOrg, &oldExt);
    // With the mapping switched, the radius counts device units, so the circle keeps its size on
    // screen at any zoom.
    const int r = SnapRangeOf(draw);
    dc->Ellipse(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
    SetVPortOrgAndExt(dc->GetSafeHdc(), oldOrg, oldExt);
}

void KelSLPSnapPt::CalculateDisplayEnclosure(Kel2Draw*, KeRect& out, const KePoint& origin, float sx,
                                             float sy, SHORT degrees, BOOL flip, BOOL)
{
    out.SetRectEmpty();
    // Only the placed point is counted, not the circle drawn around it.
    out |= Place(m_position, origin, sx, sy, degrees, flip);
}

BOOL KelSLPSnapPt::Constrain(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                             BOOL flip, const KePoint& probe, KePoint& out, WORD range, WORD, int& distance)
{
    const KePoint placed = Place(m_position, origin, sx, sy, degrees, flip);
    // A range of 0 demands an exact match in logical coordinates and needs no DC. On FALSE, out
    // and distance are left untouched in both branches.
    if (range == 0) {
        if (placed.x != probe.x || placed.y != probe.y)
            return FALSE;
        distance = 0;
        out = placed;
        return TRUE;
    }
    CDC* dc = draw->GetDC();
    POINT p = placed, q = probe;
    dc->LPtoDP(&p);
    dc->LPtoDP(&q);
    POINT oldOrg;
    SIZE oldExt;
    SetVPortOrgAndExtEqualToWnd(dc->GetSafeHdc(), &oldOrg, &oldExt);
    // The difference of two LONG values can exceed 32 bits, so it is taken in 64.
    const LONGLONG dx = std::llabs(LONGLONG(p.x) - q.x), dy = std::llabs(LONGLONG(p.y) - q.y);
    // The catch area is a square: with range 5 an offset of (4, 5) is accepted and (6, 0) is not.
    const BOOL accepted = dx <= range && dy <= range;
    SetVPortOrgAndExt(dc->GetSafeHdc(), oldOrg, oldExt);
    if (!accepted)
        return FALSE;
    // Reports half the larger offset, rounded down, so (4, 5) gives 2 and (1, 0) gives 0, the same
    // as an exact hit.
    distance = int(std::max(dx, dy) / 2);
    out = placed;
    return TRUE;
}

// ---- The list

void KelSLPList::DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                            BOOL flip)
{
    // Members draw in list order, so later ones paint over earlier ones.
    for (POSITION p = GetHeadPosition(); p;)
        if (auto* primitive = static_cast<KelSLPrimitive*>(GetNext(p)))
            primitive->DrawObject(draw, origin, sx, sy, degrees, flip);
}

void KelSLPList::CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx,
                                           float sy, SHORT degrees, BOOL flip, BOOL withStyle)
{
    out.SetRectEmpty();
    for (POSITION p = GetHeadPosition(); p;)
        if (auto* primitive = static_cast<KelSLPrimitive*>(GetNext(p))) {
            // Each primitive clears the rectangle it is given, so passing out directly would lose
            // what was gathered so far.
            KeRect r;
            primitive->CalculateDisplayEnclosure(draw, r, origin, sx, sy, degrees, flip, withStyle);
            if (!r.IsRectEmpty())
                out |= r;
        }
}
