// Drawing with a line style: fills, every stroke at its offset, wide dashes
// as filled dashes, and ticks on horizontal and vertical segments. All in
// logical units on the drawing context's DC.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrLineVertxList.h"
#include "diagcore/model/KelLineStyle.h"

#include "platform/CGdiObject.h"
#include "uibase/KeDrawHelpers.h"
#include "uibase/KeHelpers.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<POINT>;

Points PointsOf(const KelGrLineVertxList* list)
{
    Points points;
    if (!list)
        return points;
    points.reserve(size_t(list->GetCount()));
    for (POSITION p = list->GetHeadPosition(); p;)
        if (const auto* v = static_cast<const KelGrLineVertx*>(list->GetNext(p)))
            points.push_back(v->GetPoint());
    return points;
}

COLORREF ChosenColor(const Kel2Draw* draw, COLORREF own)
{
    return draw->m_bUseOwnColor ? own : draw->m_color;
}

// A segment in canonical order: left to right, then top to bottom, its
// neighbours exchanged with its ends.
struct Segment {
    POINT v, w;
    const POINT* prev;
    const POINT* next;
};

Segment Canonical(POINT v, POINT w, const POINT* prev, const POINT* next)
{
    if (w.x < v.x || (w.x == v.x && w.y < v.y))
        return Segment{w, v, next, prev};
    return Segment{v, w, prev, next};
}

// Calls draw(v, w, prev, next) for the segments [first, last) of points.
template <class Fn> void ForSegments(const POINT* points, size_t count, size_t first, size_t last, Fn draw)
{
    for (size_t i = first; i < last && i + 1 < count; ++i)
        draw(points[i], points[i + 1], i > 0 ? &points[i - 1] : nullptr,
             i + 2 < count ? &points[i + 2] : nullptr);
}

// The platform's hatch styles are 0 to 5; a pattern byte outside them (from
// a file) fills nothing.
constexpr BYTE kLastHatchStyle = HS_DIAGCROSS;

// Selects the style's fill brush with an opaque background, runs fill, and
// restores the DC. Nothing for a hollow style or a pattern the platform
// does not have.
template <class Fn> void WithFillBrush(const KelLineStyle& style, CDC* dc, Fn fill)
{
    if (style.IsFillHollow())
        return;
    CBrush brush;
    if (style.IsFillSolid())
        brush.CreateSolidBrush(style.GetFillColor());
    else if (style.GetFillPattern() <= kLastHatchStyle)
        brush.CreateHatchBrush(style.GetFillPattern(), style.GetFillColor());
    else
        return;
    CBrush* oldBrush = dc->SelectObject(&brush);
    const int oldMode = dc->SetBkMode(OPAQUE);
    fill();
    dc->SetBkMode(oldMode);
    dc->SelectObject(oldBrush);
}

void LineSeg(CDC* dc, LONG x1, LONG y1, LONG x2, LONG y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

} // namespace

// Strokes

void KelLineStylePrimitive::DrawSegment(Kel2Draw* draw, const POINT& v0, const POINT& w0,
                                        const POINT* prev0, const POINT* next0) const
{
    CDC* dc = draw->GetDC();
    const Segment s = Canonical(v0, w0, prev0, next0);
    const LONG o = m_offset;
    if (s.v.x == s.w.x) {
        LONG e = 0, f = 0;
        if (s.prev && s.prev->y == s.v.y && s.prev->x != s.v.x)
            e = s.prev->x < s.v.x ? -o : o;
        if (s.next && s.next->y == s.w.y && s.next->x != s.w.x)
            f = s.next->x < s.w.x ? o : -o;
        LineSeg(dc, s.v.x + o, s.v.y + e, s.w.x + o, s.w.y + f);
    } else if (s.v.y == s.w.y) {
        LONG e = 0, f = 0;
        if (s.prev && s.prev->x == s.v.x && s.prev->y != s.v.y)
            e = s.prev->y < s.v.y ? -o : o;
        if (s.next && s.next->x == s.w.x && s.next->y != s.w.y)
            f = s.next->y < s.w.y ? o : -o;
        LineSeg(dc, s.v.x + e, s.v.y + o, s.w.x + f, s.w.y + o);
    } else {
        const double a = std::atan2(double(s.v.y) - s.w.y, double(s.w.x) - s.v.x);
        const LONG dx = DoubleToInt(std::sin(a) * o);
        const LONG dy = DoubleToInt(std::cos(a) * o);
        LineSeg(dc, s.v.x + dx, s.v.y + dy, s.w.x + dx, s.w.y + dy);
    }
}

void KelLineStylePrimitive::Kel2DrawDashSegment(Kel2Draw* draw, COLORREF color, const POINT& v0,
                                                const POINT& w0, const POINT* prev, const POINT* next) const
{
    CDC* dc = draw->GetDC();
    const Segment seg = Canonical(v0, w0, prev, next);
    const POINT& v = seg.v;
    const POINT& w = seg.w;
    const LONG s = m_width;
    const LONG d = s ? 2 * s : 1;
    const LONG o = m_offset;

    CPen nullPen(PS_NULL, int(s), color);
    CBrush brush(color);
    CPen* oldPen = dc->SelectObject(&nullPen);
    CBrush* oldBrush = dc->SelectObject(&brush);

    if (v.x == w.x || v.y == w.y) {
        const bool vertical = v.x == w.x;
        const LONG start = vertical ? v.y : v.x;
        const LONG length = vertical ? w.y - v.y : w.x - v.x;
        LONG n = std::max<LONG>(length / d, 1);
        const LONG r = length % d;
        if (r != 0)
            ++n;
        LONG p, k;
        if (n % 2) {
            p = start + (r + d) / 2;
            k = n - 1;
        } else {
            p = start + r / 2;
            k = n;
        }
        p += s >> 1;
        // The stroke's offset moves the dashes off the centre line, as
        // DrawSegment moves a stroke, so multi-stroke dashed styles keep
        // their shape.
        for (LONG i = 0; k > 0 && i < (k + 1) / 2; ++i, p += 4 * s) {
            const RECT dash = vertical
                ? RECT{v.x + o - (s >> 1) + 1, p, w.x + o + (s >> 1) + 1, p + d}
                : RECT{p, v.y + o - (s >> 1) + 1, p + d, w.y + o + (s >> 1) + 1};
            KelFillSolidRect(dc, &dash, color);
        }
    } else {
        const double dxw = double(w.x) - v.x, dyw = double(w.y) - v.y;
        const LONG length = LONG(std::sqrt(dxw * dxw + dyw * dyw));
        LONG n = std::max<LONG>(length / d, 1);
        const LONG r = length % d;
        if (r != 0)
            ++n;
        const double a = std::atan2(double(v.y) - w.y, double(w.x) - v.x);
        const double c = std::cos(a), t = std::sin(a);
        LONG u;
        if (n % 2) {
            u = (r + d) / 2;
            --n;
        } else {
            u = r / 2;
        }
        const double ox = DoubleToInt(t * o), oy = DoubleToInt(c * o);
        double x = v.x + ox + u * c - s * t / 2;
        double y = v.y + oy - u * t - s * c / 2;
        for (LONG i = 0; n > 0 && i < (n + 1) / 2; ++i) {
            const POINT quad[4] = {
                {DoubleToInt(x), DoubleToInt(y)},
                {DoubleToInt(x + s * t), DoubleToInt(y + s * c)},
                {DoubleToInt(x + s * t + d * c), DoubleToInt(y + s * c - d * t)},
                {DoubleToInt(x + d * c), DoubleToInt(y - d * t)},
            };
            dc->Polygon(quad, 4);
            x += 2 * d * c;
            y -= 2 * d * t;
        }
    }
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

namespace {

// The pen a stroke draws its segments with, or none for wide dashes; a
// dotted or dash-dotted stroke with a width draws one unit wide, the
// stroke itself left as it is.
enum class StrokeMode { pen, dashes };

StrokeMode ModeOf(const KelLineStylePrimitive& stroke)
{
    return stroke.GetPen() == KelLineStylePrimitive::penDash && stroke.GetWidth() != 0 ? StrokeMode::dashes
                                                                                       : StrokeMode::pen;
}

int PenWidthOf(const KelLineStylePrimitive& stroke)
{
    if (stroke.GetPen() == KelLineStylePrimitive::penSolid || stroke.GetWidth() == 0)
        return stroke.GetWidth();
    return 1;
}

} // namespace

void KelLineStylePrimitive::DrawSegments(Kel2Draw* draw, const POINT* points, size_t count,
                                         size_t first, size_t last, COLORREF color) const
{
    if (ModeOf(*this) == StrokeMode::dashes) {
        ForSegments(points, count, first, last, [&](const POINT& v, const POINT& w, const POINT* p, const POINT* n) {
            Kel2DrawDashSegment(draw, color, v, w, p, n);
        });
        return;
    }
    CDC* dc = draw->GetDC();
    CPen pen(int(m_pen), PenWidthOf(*this), color);
    CPen* old = dc->SelectObject(&pen);
    ForSegments(points, count, first, last, [&](const POINT& v, const POINT& w, const POINT* p, const POINT* n) {
        DrawSegment(draw, v, w, p, n);
    });
    dc->SelectObject(old);
}

void KelLineStylePrimitive::DrawObject(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF color) const
{
    const Points points = PointsOf(vertices);
    if (points.size() >= 2)
        DrawSegments(draw, points.data(), points.size(), 0, points.size() - 1, color);
}

void KelLineStylePrimitive::DrawObject(Kel2Draw* draw, const POINT& a, const POINT& b, COLORREF color) const
{
    const POINT points[2] = {a, b};
    DrawSegments(draw, points, 2, 0, 1, color);
}

void KelLineStylePrimitive::DrawEndSegments(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF color,
                                            WORD count, BOOL atStart) const
{
    const Points points = PointsOf(vertices);
    if (points.size() < 2 || count == 0)
        return;
    const size_t segments = points.size() - 1;
    const size_t n = std::min<size_t>(count, segments);
    if (atStart)
        DrawSegments(draw, points.data(), points.size(), 0, n, color);
    else
        DrawSegments(draw, points.data(), points.size(), segments - n, segments, color);
}

void KelLineStylePrimitive::DrawEllipse(Kel2Draw* draw, const RECT& rect, COLORREF color) const
{
    CDC* dc = draw->GetDC();
    CPen pen(int(m_pen), m_pen == penSolid ? int(m_width) : 0, color);
    CPen* old = dc->SelectObject(&pen);
    RECT r = rect;
    if (m_offset != 0)
        InflateRect(&r, m_offset, m_offset);
    dc->Ellipse(&r);
    dc->SelectObject(old);
}

void KelLineStylePrimitive::DrawArc(Kel2Draw* draw, const RECT& rect, POINT start, POINT end, COLORREF color) const
{
    CDC* dc = draw->GetDC();
    CPen pen(int(m_pen), m_pen == penSolid ? int(m_width) : 0, color);
    CPen* old = dc->SelectObject(&pen);
    RECT r = rect;
    if (m_offset != 0)
        InflateRect(&r, m_offset, m_offset);
    dc->Arc(&r, start, end);
    dc->SelectObject(old);
}

// The style

template <class Fn> static void ForStrokes(const KeObjList<KelLineStylePrimitive>& strokes, Fn fn)
{
    for (POSITION p = strokes.GetHeadPosition(); p;)
        if (const auto* stroke = static_cast<const KelLineStylePrimitive*>(strokes.GetNext(p)))
            fn(*stroke);
}

void KelLineStyle::DrawObject(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF) const
{
    if (vertices && vertices->GetCount() > 2)
        FillLines(draw, vertices);
    const COLORREF color = ChosenColor(draw, m_color);
    // The points once for every stroke: long streams are drawn on each repaint.
    const Points points = PointsOf(vertices);
    if (points.size() >= 2)
        ForStrokes(m_strokes, [&](const KelLineStylePrimitive& s) {
            s.DrawSegments(draw, points.data(), points.size(), 0, points.size() - 1, color);
        });
    if (IsTicked())
        DrawTicks(draw, vertices, color);
}

void KelLineStyle::DrawObject(Kel2Draw* draw, const POINT& a, const POINT& b, COLORREF) const
{
    const COLORREF color = ChosenColor(draw, m_color);
    ForStrokes(m_strokes, [&](const KelLineStylePrimitive& s) { s.DrawObject(draw, a, b, color); });
    CDC* dc = draw->GetDC();
    CPen pen(PS_SOLID, 0, color);
    CPen* old = dc->SelectObject(&pen);
    DrawTicks(draw, a, b);
    dc->SelectObject(old);
}

void KelLineStyle::DrawEndSegments(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF color,
                                   WORD count, BOOL atStart) const
{
    ForStrokes(m_strokes, [&](const KelLineStylePrimitive& s) {
        s.DrawEndSegments(draw, vertices, color, count, atStart);
    });
}

void KelLineStyle::DrawTicks(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF color) const
{
    const Points points = PointsOf(vertices);
    CDC* dc = draw->GetDC();
    CPen pen(PS_SOLID, 0, color);
    CPen* old = dc->SelectObject(&pen);
    for (size_t i = 0; i + 1 < points.size(); ++i)
        DrawTicks(draw, points[i], points[i + 1]);
    dc->SelectObject(old);
}

void KelLineStyle::DrawTicks(Kel2Draw* draw, const POINT& a, const POINT& b) const
{
    if (a.x != b.x && a.y != b.y)
        return;   // sloping segments get none
    CDC* dc = draw->GetDC();
    const bool vertical = a.x == b.x;
    const LONG lo = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
    const LONG hi = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
    const LONG across = vertical ? a.x : a.y;
    const LONG t = m_tickSize;
    const LONG k = t * 8 / 10;

    auto tick = [&](LONG m) {
        // Written for a horizontal segment at height y = across; a vertical
        // one swaps the roles of x and y.
        auto line = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
            if (vertical)
                LineSeg(dc, y1, x1, y2, x2);
            else
                LineSeg(dc, x1, y1, x2, y2);
        };
        const LONG y = across;
        switch (m_tickType) {
        case 1:
            if (vertical) {
                LineSeg(dc, across - t, m, across + t, m - k);
                LineSeg(dc, across - t, m + k, across + t, m);
            } else {
                line(m - k, y + t, m, y - t);
                line(m, y + t, m + k, y - t);
            }
            break;
        case 2:
            if (vertical) {
                dc->Arc(across - t, m - 2 * t, across + t, m, across, m, across, m - 2 * t);
                dc->Arc(across - t, m, across + t, m + 2 * t, across, m, across, m + 2 * t);
            } else {
                dc->Arc(m - 2 * t, y - t, m, y + t, m, y, m - 2 * t, y);
                dc->Arc(m, y - t, m + 2 * t, y + t, m, y, m + 2 * t, y);
            }
            break;
        case 3:
            line(m, y - t, m, y + t);
            break;
        case 4:
            line(m - t, y - t, m + t, y + t);
            line(m + t, y - t, m - t, y + t);
            break;
        case 5:
            if (vertical)
                dc->Ellipse(across - t, m - t, across + t, m + t);
            else
                dc->Ellipse(m - t, y - t, m + t, y + t);
            break;
        default:
            break;
        }
    };

    const LONG first = lo + 4 * t, stop = hi - 4 * t;
    if (first >= stop) {
        if (hi - lo > 4 * t)
            tick((lo + hi) / 2);
        return;
    }
    // A spacing of 0 (from a file) would never advance: the first tick only.
    if (m_tickSpacing == 0) {
        tick(first);
        return;
    }
    for (LONGLONG m = first; m < stop; m += m_tickSpacing)
        tick(LONG(m));
}

void KelLineStyle::FillLines(Kel2Draw* draw, const KelGrLineVertxList* vertices) const
{
    const Points points = PointsOf(vertices);
    if (points.empty())
        return;
    CDC* dc = draw->GetDC();
    WithFillBrush(*this, dc, [&] {
        dc->BeginPath();
        dc->MoveTo(points[0]);
        for (size_t i = 1; i < points.size(); ++i)
            dc->LineTo(points[i]);
        dc->EndPath();
        const int oldFill = dc->SetPolyFillMode(IsFillWinding() ? WINDING : ALTERNATE);
        dc->FillPath();
        dc->SetPolyFillMode(oldFill);
    });
}

void KelLineStyle::FillEllipse(Kel2Draw* draw, const RECT& rect) const
{
    CDC* dc = draw->GetDC();
    WithFillBrush(*this, dc, [&] {
        CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
        dc->Ellipse(&rect);
        dc->SelectObject(oldPen);
    });
}

void KelLineStyle::FillArc(Kel2Draw* draw, const RECT& rect, POINT start, POINT end) const
{
    CDC* dc = draw->GetDC();
    WithFillBrush(*this, dc, [&] {
        dc->BeginPath();
        dc->Arc(&rect, start, end);
        dc->EndPath();
        const int oldFill = dc->SetPolyFillMode(IsFillWinding() ? WINDING : ALTERNATE);
        dc->FillPath();
        dc->SetPolyFillMode(oldFill);
    });
}

void KelLineStyle::DrawEllipse(Kel2Draw* draw, const RECT& rect, COLORREF) const
{
    FillEllipse(draw, rect);
    const COLORREF color = ChosenColor(draw, m_color);
    ForStrokes(m_strokes, [&](const KelLineStylePrimitive& s) { s.DrawEllipse(draw, rect, color); });
}

void KelLineStyle::DrawArc(Kel2Draw* draw, const RECT& rect, POINT start, POINT end, COLORREF) const
{
    FillArc(draw, rect, start, end);
    const COLORREF color = ChosenColor(draw, m_color);
    ForStrokes(m_strokes, [&](const KelLineStylePrimitive& s) { s.DrawArc(draw, rect, start, end, color); });
}
