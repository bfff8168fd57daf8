// Lines, shapes, fills, paths, pixels and block transfers.
//
// Pixels are set by the layer itself rather than by QPainter's brushes:
// the platform's rules must hold exactly (a line leaves out its last pixel,
// a fill takes a pixel when its top-left corner lies inside the shape, a
// hatch is 8 by 8 from the device origin, a styled pen counts device
// pixels), and a raster operation must see every pixel once. The sixteen
// binary operations are those of QPainter's raster-operation modes. Qt
// still outlines wide pens (QPainterPathStroker) and draws text.
#include "platform/intern/GdiInternal.h"

#include "platform/GdiTestHooks.h"
#include "platform/LayerLog.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace gdi {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Curves up to this size in device pixels are drawn pixel by pixel, the
// whole outline at once; a larger one (a wild zoom, or a size read from a
// file) is drawn as a polygon of at most 8192 points, clipped segment by
// segment, so its cost does not grow with its size. A resource limit of
// ours.
constexpr int kMaxExactCurve = 16384;

// ---- The surface, clipped

struct Target {
    uint32_t* bits = nullptr;
    qsizetype stride = 0;          ///< pixels per row
    const std::vector<QRect>* rects = nullptr;
    QRect box;                     ///< bounding box of the clip; empty: nothing visible
    bool single = true;            ///< the clip is the box itself
    Dc* dc = nullptr;              ///< whose surface it is

    bool Contains(int x, int y) const
    {
        if (x < box.left() || x > box.right() || y < box.top() || y > box.bottom())
            return false;
        if (single)
            return true;
        for (const QRect& r : *rects)
            if (r.contains(x, y))
                return true;
        return false;
    }
    uint32_t& At(int x, int y) const { return bits[qsizetype(y) * stride + x]; }

    // The pixels between two corners (inclusive, in any order) may have
    // changed, as far as they lie in the clip's box.
    void Drawn(LONGLONG x0, LONGLONG y0, LONGLONG x1, LONGLONG y1) const
    {
        if (!dc->window)
            return;
        const LONGLONG l = std::max<LONGLONG>(std::min(x0, x1), box.left());
        const LONGLONG r = std::min<LONGLONG>(std::max(x0, x1), box.right());
        const LONGLONG t = std::max<LONGLONG>(std::min(y0, y1), box.top());
        const LONGLONG b = std::min<LONGLONG>(std::max(y0, y1), box.bottom());
        if (l <= r && t <= b)
            NoteDrawn(*dc, QRect(QPoint(int(l), int(t)), QPoint(int(r), int(b))));
    }
    void Drawn(const QRect& r) const
    {
        if (!r.isEmpty())
            Drawn(r.left(), r.top(), r.right(), r.bottom());
    }
};

Target MakeTarget(Dc& dc)
{
    QImage* img = dc.Surface();
    if (!dc.clipValid || dc.clipFor != img->size()) {
        const QRegion clip = EffectiveClip(dc);
        dc.clipRects.assign(clip.begin(), clip.end());
        dc.clipBox = clip.boundingRect();
        dc.clipFor = img->size();
        dc.clipValid = true;
    }
    Target t;
    t.dc = &dc;
    t.rects = &dc.clipRects;
    t.box = dc.clipBox;
    t.single = dc.clipRects.size() <= 1;
    if (!t.box.isEmpty()) {
        t.bits = reinterpret_cast<uint32_t*>(img->bits());   // detaches a shared copy
        t.stride = img->bytesPerLine() / 4;
    }
    return t;
}

// ---- Raster operations

inline uint32_t Rop2(int rop, uint32_t p, uint32_t d)
{
    uint32_t r;
    switch (rop) {
    case R2_BLACK: r = 0; break;
    case R2_NOTMERGEPEN: r = ~(d | p); break;
    case R2_MASKNOTPEN: r = d & ~p; break;
    case R2_NOTCOPYPEN: r = ~p; break;
    case R2_MASKPENNOT: r = p & ~d; break;
    case R2_NOT: r = ~d; break;
    case R2_XORPEN: r = d ^ p; break;
    case R2_NOTMASKPEN: r = ~(d & p); break;
    case R2_MASKPEN: r = d & p; break;
    case R2_NOTXORPEN: r = ~(d ^ p); break;
    case R2_NOP: r = d; break;
    case R2_MERGENOTPEN: r = d | ~p; break;
    case R2_MERGEPENNOT: r = p | ~d; break;
    case R2_MERGEPEN: r = d | p; break;
    case R2_WHITE: r = 0xFFFFFFFFu; break;
    default: r = p; break;   // R2_COPYPEN
    }
    return r | 0xFF000000u;
}

// ---- Pens

// The patterns of styled one-pixel pens, in device pixels, on then off.
struct StylePattern {
    int length;
    const char* bits;   ///< '1' drawn, '0' a gap
};
const StylePattern kStyles[] = {
    {1, "1"},                                                        // PS_SOLID
    {24, "111111111111111111000000"},                                // PS_DASH: 18, 6
    {6, "111000"},                                                   // PS_DOT: 3, 3
    {24, "111111111000000111000000"},                                // PS_DASHDOT: 9, 6, 3, 6
    {24, "111111111000111000111000"},                                // PS_DASHDOTDOT: 9, 3, 3, 3, 3, 3
};

struct PenPaint {
    uint32_t on = 0;
    uint32_t gap = 0;
    bool drawGaps = false;
    const StylePattern* pattern = &kStyles[0];
    int rop = R2_COPYPEN;
    int width = 1;                 ///< device pixels; 1 draws the thin way
    bool visible = true;
};

PenPaint PenFor(const Dc& dc)
{
    PenPaint p;
    const Pen& pen = *dc.s.pen;
    p.rop = dc.s.rop2;
    p.on = ToPixel(pen.colour);
    p.gap = ToPixel(dc.s.bkColour);
    p.drawGaps = dc.s.bkMode == OPAQUE;
    if (pen.style == PS_NULL) {
        p.visible = false;
        return p;
    }
    const bool styled = pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT;
    if (pen.width == 0 || (styled && pen.width <= 1)) {
        // One device pixel at any zoom; a styled pattern counts device pixels.
        if (styled)
            p.pattern = &kStyles[pen.style];
        return p;
    }
    // Wider pens draw solid, their width scaled with the mapping.
    const double w = DeviceLengthX(dc.s.map, pen.width);
    p.width = w >= 2147483647.0 ? 2147483647 : std::max(1, int(std::lround(w)));
    return p;
}

inline void Plot(const Target& t, const PenPaint& pen, int x, int y, int step)
{
    if (!t.Contains(x, y))
        return;
    const bool on = pen.pattern->length == 1 || pen.pattern->bits[step % pen.pattern->length] == '1';
    if (!on && !pen.drawGaps)
        return;
    uint32_t& d = t.At(x, y);
    d = Rop2(pen.rop, on ? pen.on : pen.gap, d);
}

// Visits the pixels of a line from a to b without b, stepping along the
// major axis: visit(x, y, i) for step i. Only steps whose major coordinate
// falls in box are visited, so a line far beyond the surface costs nothing.
// Returns the number of steps of the whole line.
template <class Visit>
LONGLONG ThinLine(QPoint a, QPoint b, const QRect& box, Visit visit)
{
    const LONGLONG dx = LONGLONG(b.x()) - a.x(), dy = LONGLONG(b.y()) - a.y();
    const LONGLONG adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const LONGLONG n = xMajor ? adx : ady;
    if (n == 0 || box.isEmpty())
        return n;
    const LONGLONG major0 = xMajor ? a.x() : a.y();
    const LONGLONG minor0 = xMajor ? a.y() : a.x();
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const LONGLONG dMajor = n, dMinor = xMajor ? ady : adx;
    const LONGLONG lo = xMajor ? box.left() : box.top();
    const LONGLONG hi = (xMajor ? box.right() : box.bottom()) + 1;   // exclusive
    LONGLONG first, last;   // steps [first, last)
    if (sMajor > 0) {
        first = lo - major0;
        last = hi - major0;
    } else {
        first = major0 - hi + 1;
        last = major0 - lo + 1;
    }
    first = std::max<LONGLONG>(first, 0);
    last = std::min<LONGLONG>(last, n);
    if (first >= last)
        return n;
    // The minor offset of step i is round(i * dMinor / dMajor), halves up.
    const LONGLONG den = 2 * dMajor;
    const __int128 num = __int128(2) * first * dMinor + dMajor;   // may pass 2^63 far off the surface
    LONGLONG off = LONGLONG(num / den);
    LONGLONG rem = LONGLONG(num % den);
    for (LONGLONG i = first; i < last; ++i) {
        const LONGLONG major = major0 + sMajor * i;
        const LONGLONG minor = minor0 + sMinor * off;
        if (xMajor)
            visit(int(major), int(minor), i);
        else
            visit(int(minor), int(major), i);
        rem += 2 * dMinor;
        while (rem >= den) {
            rem -= den;
            ++off;
        }
    }
    return n;
}

// ---- Fills

const BYTE kHatches[6][8] = {
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                                    // HS_HORIZONTAL
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},                // HS_VERTICAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},                // HS_FDIAGONAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},                // HS_BDIAGONAL
    {0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01},                // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},                // HS_DIAGCROSS
};

struct BrushPaint {
    enum { None, Solid, Hatch, Pattern } kind = None;
    uint32_t colour = 0;
    uint32_t gap = 0;
    bool drawGaps = false;
    const BYTE* hatch = nullptr;
    const QImage* pattern = nullptr;
    int rop = R2_COPYPEN;

    // The brush's pixel at device (x, y); false where it leaves the pixel.
    bool Sample(int x, int y, uint32_t& out) const
    {
        switch (kind) {
        case Solid:
            out = colour;
            return true;
        case Hatch:
            if (hatch[y & 7] & (1 << (x & 7))) {
                out = colour;
                return true;
            }
            out = gap;
            return drawGaps;
        case Pattern: {
            const int w = pattern->width(), h = pattern->height();
            const int px = ((x % w) + w) % w, py = ((y % h) + h) % h;
            out = reinterpret_cast<const uint32_t*>(pattern->constScanLine(py))[px] | 0xFF000000u;
            return true;
        }
        default:
            return false;
        }
    }
};

BrushPaint BrushFor(const Dc& dc, const Brush& brush, int rop)
{
    BrushPaint b;
    b.rop = rop;
    b.colour = ToPixel(brush.colour);
    b.gap = ToPixel(dc.s.bkColour);
    b.drawGaps = dc.s.bkMode == OPAQUE;
    switch (brush.style) {
    case BS_SOLID: b.kind = BrushPaint::Solid; break;
    case BS_HATCHED:
        b.kind = BrushPaint::Hatch;
        b.hatch = kHatches[brush.hatch];
        break;
    case BS_PATTERN:
        if (!brush.pattern.isNull()) {
            b.kind = BrushPaint::Pattern;
            b.pattern = &brush.pattern;
        }
        break;
    }
    return b;
}

// Paints the pixels [x0, x1) of row y with the brush, inside the clip.
void PaintSpan(const Target& t, const BrushPaint& b, int y, int x0, int x1)
{
    if (y < t.box.top() || y > t.box.bottom())
        return;
    if (x0 < x1)
        t.Drawn(x0, y, LONGLONG(x1) - 1, y);
    auto run = [&](int a, int e) {
        uint32_t* row = &t.At(0, y);
        // The erase of a repaint's image: a plain fill, not a pixel-by-pixel one.
        if (b.kind == BrushPaint::Solid && b.rop == R2_COPYPEN) {
            if (a < e)
                std::fill(row + a, row + e, Rop2(R2_COPYPEN, b.colour, 0));
            return;
        }
        for (int x = a; x < e; ++x) {
            uint32_t p;
            if (b.Sample(x, y, p))
                row[x] = Rop2(b.rop, p, row[x]);
        }
    };
    if (t.single) {
        run(std::max(x0, t.box.left()), std::min(x1, t.box.right() + 1));
        return;
    }
    for (const QRect& r : *t.rects)
        if (y >= r.top() && y <= r.bottom())
            run(std::max(x0, r.left()), std::min(x1, r.right() + 1));
}

struct Edge {
    double xa, ya, xb, yb;   ///< ya < yb
    int dir;
    int rowEnd;              ///< first row it no longer crosses
};

// Scan-converts polygons: a pixel is inside when its top-left corner is
// (left and top edges belong to the shape, right and bottom ones do not).
// span(y, x0, x1) gets each run of inside pixels, restricted to box.
template <class Span>
void ScanFill(const std::vector<std::vector<QPointF>>& polys, bool winding, const QRect& box, Span span)
{
    if (box.isEmpty())
        return;
    const int top = box.top(), bottom = box.bottom() + 1;
    std::vector<Edge> edges;
    std::vector<std::vector<int>> starts(size_t(bottom - top));
    for (const auto& poly : polys) {
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            QPointF p = poly[i], q = poly[(i + 1) % n];
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(q.x()) || !std::isfinite(q.y()))
                continue;
            if (p.y() == q.y())
                continue;
            int dir = 1;
            if (p.y() > q.y()) {
                std::swap(p, q);
                dir = -1;
            }
            const double r0 = std::ceil(p.y()), r1 = std::ceil(q.y());
            if (r1 <= top || r0 >= bottom)
                continue;
            const int rowStart = int(std::max<double>(r0, top));
            const int rowEnd = int(std::min<double>(r1, bottom));
            if (rowStart >= rowEnd)
                continue;
            starts[size_t(rowStart - top)].push_back(int(edges.size()));
            edges.push_back(Edge{p.x(), p.y(), q.x(), q.y(), dir, rowEnd});
        }
    }
    std::vector<int> active;
    std::vector<std::pair<double, int>> xs;
    for (int y = top; y < bottom; ++y) {
        for (int e : starts[size_t(y - top)])
            active.push_back(e);
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](int e) { return edges[size_t(e)].rowEnd <= y; }),
                     active.end());
        if (active.empty())
            continue;
        xs.clear();
        for (int e : active) {
            const Edge& g = edges[size_t(e)];
            // Exact for whole-number vertices whose crossing is whole.
            const double x = (g.xa * (g.yb - y) + g.xb * (y - g.ya)) / (g.yb - g.ya);
            xs.emplace_back(x, g.dir);
        }
        std::sort(xs.begin(), xs.end());
        int w = 0;
        double from = 0;
        for (size_t i = 0; i < xs.size(); ++i) {
            const int before = w;
            w = winding ? w + xs[i].second : w ^ 1;
            if (before == 0 && w != 0) {
                from = xs[i].first;
            } else if (before != 0 && w == 0) {
                const double a = std::max<double>(std::ceil(from), box.left());
                const double b = std::min<double>(std::ceil(xs[i].first), box.right() + 1);
                if (a < b)
                    span(y, int(a), int(b));
            }
        }
    }
}

void FillPolygons(Dc& dc, const Target& t, const std::vector<std::vector<QPointF>>& polys, bool winding)
{
    if (!dc.s.brush || t.box.isEmpty())
        return;
    const BrushPaint b = BrushFor(dc, *dc.s.brush, dc.s.rop2);
    if (b.kind == BrushPaint::None)
        return;
    ScanFill(polys, winding, t.box, [&](int y, int x0, int x1) { PaintSpan(t, b, y, x0, x1); });
}

std::vector<QPointF> ToF(const std::vector<QPoint>& pts)
{
    std::vector<QPointF> out;
    out.reserve(pts.size());
    for (const QPoint& p : pts)
        out.emplace_back(p);
    return out;
}

// ---- Strokes

// A wide pen: round ends and joins, every pixel of the outline once.
void StrokeWide(const Target& t, const PenPaint& pen, const QPainterPath& path)
{
    QPainterPathStroker stroker;
    stroker.setWidth(pen.width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath outline = stroker.createStroke(path);
    std::vector<std::vector<QPointF>> polys;
    for (const QPolygonF& poly : outline.toSubpathPolygons())
        polys.emplace_back(poly.begin(), poly.end());
    BrushPaint solid;
    solid.kind = BrushPaint::Solid;
    solid.colour = pen.on;
    solid.rop = pen.rop;
    ScanFill(polys, true, t.box, [&](int y, int x0, int x1) { PaintSpan(t, solid, y, x0, x1); });
}

// Draws a polyline (closed: back to its first point) with the DC's pen,
// continuing the pen's pattern from where the last line left it.
void Stroke(Dc& dc, const Target& t, const std::vector<QPoint>& pts, bool closed)
{
    const PenPaint pen = PenFor(dc);
    if (!pen.visible || pts.size() < 2 || t.box.isEmpty())
        return;
    if (pen.width <= 1) {
        LONGLONG phase = dc.s.stylePhase;
        const size_t segments = closed ? pts.size() : pts.size() - 1;
        for (size_t i = 0; i < segments; ++i) {
            const QPoint a = pts[i], b = pts[(i + 1) % pts.size()];
            t.Drawn(a.x(), a.y(), b.x(), b.y());
            phase += ThinLine(a, b, t.box, [&](int x, int y, LONGLONG step) {
                Plot(t, pen, x, y, int((phase + step) % pen.pattern->length));
            });
            phase %= pen.pattern->length;
        }
        dc.s.stylePhase = int(phase);
        return;
    }
    QPainterPath path;
    path.moveTo(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i)
        path.lineTo(pts[i]);
    if (closed)
        path.closeSubpath();
    StrokeWide(t, pen, path);
}

// ---- Curves

// The ellipse inscribed in the half-open device box: its outline runs
// through the box's first and last columns and rows.
struct EllipseGeom {
    double cx, cy, rx, ry;
};

EllipseGeom EllipseIn(const QRect& box)
{
    return EllipseGeom{(box.left() + box.right()) / 2.0, (box.top() + box.bottom()) / 2.0,
                       (box.right() - box.left()) / 2.0, (box.bottom() - box.top()) / 2.0};
}

int CurveSteps(const EllipseGeom& e, double sweep)
{
    // About one point per pixel of the outline, bounded for huge zooms.
    const double perimeter = kPi * (3 * (e.rx + e.ry) - std::sqrt((3 * e.rx + e.ry) * (e.rx + 3 * e.ry)));
    const double n = std::ceil(perimeter * sweep / (2 * kPi));
    return int(std::clamp(n, 4.0, 8192.0));
}

// Points of the curve from parameter t0 counter-clockwise through sweep
// (y grows downwards, so counter-clockwise on the screen).
std::vector<QPointF> CurvePointsF(const EllipseGeom& e, double t0, double sweep, bool loop)
{
    const int n = CurveSteps(e, sweep);
    std::vector<QPointF> pts;
    pts.reserve(size_t(n) + 1);
    for (int i = 0; i <= (loop ? n - 1 : n); ++i) {
        const double t = t0 + sweep * i / n;
        pts.emplace_back(e.cx + e.rx * std::cos(t), e.cy - e.ry * std::sin(t));
    }
    return pts;
}

std::vector<QPoint> Rounded(const std::vector<QPointF>& in)
{
    std::vector<QPoint> out;
    out.reserve(in.size());
    for (const QPointF& p : in) {
        const QPoint q(int(std::lround(p.x())), int(std::lround(p.y())));
        if (out.empty() || out.back() != q)
            out.push_back(q);
    }
    return out;
}

// The radial angle of p about the centre, counter-clockwise on the screen,
// in [0, 2 pi).
double RadialAngle(const EllipseGeom& e, QPointF p)
{
    const double a = std::atan2(e.cy - p.y(), p.x() - e.cx);
    return a < 0 ? a + 2 * kPi : a;
}

// The curve parameter where the radial from the centre towards p meets it.
double RadialParam(const EllipseGeom& e, QPoint p)
{
    const double a = std::atan2(-(p.y() - e.cy), p.x() - e.cx);
    return std::atan2(e.rx * std::sin(a), e.ry * std::cos(a));
}

// Rounds v - frac to a whole number of pixels, frac being the centre's
// fraction (0 or 0.5), so that the centre plus or minus the result is a
// pixel; the same offset serves all four quadrants.
double Snap(double v, double frac)
{
    return frac + std::max(0.0, std::floor(v - frac + 0.5));
}

// The outline's pixels in order, counter-clockwise from angle 0: one
// quadrant is computed (by columns where the curve is flat, by rows where
// it is steep, so the chain stays connected) and mirrored, so the outline
// is symmetric about both centre lines and touches every edge of the box.
std::vector<QPoint> EllipsePixels(const QRect& box)
{
    const EllipseGeom e = EllipseIn(box);
    std::vector<QPoint> loop;
    if (e.rx == 0 || e.ry == 0) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                loop.emplace_back(x, y);
        return loop;
    }
    const double fx = e.cx - std::floor(e.cx), fy = e.cy - std::floor(e.cy);
    const double slope1x = e.rx * e.rx / std::hypot(e.rx, e.ry);   // where the slope is 1
    const double slope1y = e.ry * e.ry / std::hypot(e.rx, e.ry);
    std::vector<std::pair<double, double>> quarter;   // (dx, dy) offsets, dy upwards
    for (double dx = fx; dx <= std::min(slope1x + 0.5, e.rx); dx += 1)
        quarter.emplace_back(dx, Snap(e.ry * std::sqrt(std::max(0.0, 1 - dx * dx / (e.rx * e.rx))), fy));
    for (double dy = fy; dy <= std::min(slope1y + 0.5, e.ry); dy += 1)
        quarter.emplace_back(Snap(e.rx * std::sqrt(std::max(0.0, 1 - dy * dy / (e.ry * e.ry))), fx), dy);
    std::sort(quarter.begin(), quarter.end(), [](const auto& a, const auto& b) {
        return std::atan2(a.second, a.first) < std::atan2(b.second, b.first);
    });
    quarter.erase(std::unique(quarter.begin(), quarter.end()), quarter.end());
    auto add = [&](double dx, double dy) {
        const QPoint p(int(std::lround(e.cx + dx)), int(std::lround(e.cy - dy)));
        if (std::find(loop.end() - std::min<ptrdiff_t>(loop.size(), 2), loop.end(), p) == loop.end())
            loop.push_back(p);
    };
    for (size_t i = 0; i < quarter.size(); ++i)
        add(quarter[i].first, quarter[i].second);
    for (size_t i = quarter.size(); i-- > 0;)
        add(-quarter[i].first, quarter[i].second);
    for (size_t i = 0; i < quarter.size(); ++i)
        add(-quarter[i].first, -quarter[i].second);
    for (size_t i = quarter.size(); i-- > 0;)
        add(quarter[i].first, -quarter[i].second);
    while (loop.size() > 1 && loop.back() == loop.front())
        loop.pop_back();
    return loop;
}

// The pixels of the arc from the start radial counter-clockwise to the end
// radial; all of the ellipse when the two radials coincide.
std::vector<QPoint> ArcPixels(const QRect& box, QPoint start, QPoint end, bool& full)
{
    const EllipseGeom e = EllipseIn(box);
    std::vector<QPoint> loop = EllipsePixels(box);
    const double as = RadialAngle(e, start), ae = RadialAngle(e, end);
    full = as == ae;
    if (full || loop.empty())
        return loop;
    auto inside = [&](const QPoint& p) {
        const double a = RadialAngle(e, p);
        return as <= ae ? (a >= as && a <= ae) : (a >= as || a <= ae);
    };
    size_t first = 0;
    for (size_t i = 0; i < loop.size(); ++i)
        if (inside(loop[i]) && !inside(loop[(i + loop.size() - 1) % loop.size()])) {
            first = i;
            break;
        }
    std::vector<QPoint> arc;
    for (size_t k = 0; k < loop.size(); ++k) {
        const QPoint& p = loop[(first + k) % loop.size()];
        if (inside(p))
            arc.push_back(p);
    }
    return arc;
}

// The arc's centre line for a path or a wide pen.
std::vector<QPointF> ArcLine(const QRect& box, QPoint start, QPoint end)
{
    const EllipseGeom e = EllipseIn(box);
    const double ts = RadialParam(e, start);
    double sweep = RadialParam(e, end) - ts;
    if (RadialAngle(e, start) == RadialAngle(e, end))
        sweep = 2 * kPi;
    else if (sweep <= 0)
        sweep += 2 * kPi;
    return CurvePointsF(e, ts, sweep, false);
}

// Draws a curve: a thin pen sets the curve's own pixels in order, its
// pattern counted along them; a wide one strokes the centre line.
void StrokeCurve(Dc& dc, const Target& t, const std::vector<QPoint>& pixels, const std::vector<QPointF>& line,
                 bool closed)
{
    const PenPaint pen = PenFor(dc);
    if (!pen.visible || t.box.isEmpty())
        return;
    if (pen.width <= 1) {
        int step = 0;
        QRect seen;
        for (const QPoint& p : pixels) {
            Plot(t, pen, p.x(), p.y(), step++ % pen.pattern->length);
            seen |= QRect(p, p);
        }
        t.Drawn(seen);
        return;
    }
    if (line.empty())
        return;
    QPainterPath path;
    path.moveTo(line[0]);
    for (size_t i = 1; i < line.size(); ++i)
        path.lineTo(line[i]);
    if (closed)
        path.closeSubpath();
    StrokeWide(t, pen, path);
}

QRect BoxOf(QPoint a, QPoint b)
{
    return HalfOpenRect(a, b);
}

std::vector<QPoint> RectOutline(const QRect& box)
{
    return {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
}

// ---- Paths

Figure* OpenFigure(Dc& dc)
{
    auto& path = dc.s.path;
    if (path.empty() || path.back().closed) {
        path.push_back(Figure{{ToDevice(dc, dc.s.position.x, dc.s.position.y)}, false});
    }
    return &path.back();
}

void AddFigure(Dc& dc, std::vector<QPoint> pts, bool closed)
{
    dc.s.path.push_back(Figure{std::move(pts), closed});
}

} // namespace

void FillDeviceRect(Dc& dc, const QRect& r, uint32_t pixel)
{
    const Target t = MakeTarget(dc);
    BrushPaint b;
    b.kind = BrushPaint::Solid;
    b.colour = pixel;
    for (int y = std::max(r.top(), t.box.top()); y <= std::min(r.bottom(), t.box.bottom()); ++y)
        PaintSpan(t, b, y, r.left(), r.right() + 1);
}

} // namespace gdi

using namespace gdi;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->s.position;
    dc->s.position = POINT{x, y};
    dc->s.stylePhase = 0;
    if (dc->s.inPath)
        AddFigure(*dc, {ToDevice(*dc, x, y)}, false);
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !pos)
        return FALSE;
    *pos = dc->s.position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const QPoint a = ToDevice(*dc, dc->s.position.x, dc->s.position.y), b = ToDevice(*dc, x, y);
    dc->s.position = POINT{x, y};
    if (dc->s.inPath) {
        OpenFigure(*dc)->points.push_back(b);
        return TRUE;
    }
    Stroke(*dc, MakeTarget(*dc), {a, b}, false);
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    std::vector<QPoint> pts;
    pts.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        pts.push_back(ToDevice(*dc, points[i].x, points[i].y));
    if (dc->s.inPath) {
        AddFigure(*dc, std::move(pts), false);
        return TRUE;
    }
    dc->s.stylePhase = 0;
    Stroke(*dc, MakeTarget(*dc), pts, false);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !points || count < 2)
        return FALSE;
    std::vector<QPoint> pts;
    pts.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        pts.push_back(ToDevice(*dc, points[i].x, points[i].y));
    if (dc->s.inPath) {
        AddFigure(*dc, std::move(pts), true);
        return TRUE;
    }
    const Target t = MakeTarget(*dc);
    FillPolygons(*dc, t, {ToF(pts)}, dc->s.fillMode == WINDING);
    dc->s.stylePhase = 0;
    Stroke(*dc, t, pts, true);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const QRect box = BoxOf(ToDevice(*dc, left, top), ToDevice(*dc, right, bottom));
    if (box.isEmpty())
        return TRUE;
    if (dc->s.inPath) {
        AddFigure(*dc, RectOutline(box), true);
        return TRUE;
    }
    const Target t = MakeTarget(*dc);
    const BrushPaint b = BrushFor(*dc, *dc->s.brush, dc->s.rop2);
    if (b.kind != BrushPaint::None)
        for (int y = std::max(box.top(), t.box.top()); y <= std::min(box.bottom(), t.box.bottom()); ++y)
            PaintSpan(t, b, y, box.left(), box.right() + 1);
    dc->s.stylePhase = 0;
    if (Width64(box) == 1)
        Stroke(*dc, t, {box.topLeft(), QPoint(box.left(), box.bottom() + 1)}, false);
    else if (Height64(box) == 1)
        Stroke(*dc, t, {box.topLeft(), QPoint(box.right() + 1, box.top())}, false);
    else
        Stroke(*dc, t, RectOutline(box), true);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const QRect box = BoxOf(ToDevice(*dc, left, top), ToDevice(*dc, right, bottom));
    if (box.isEmpty())
        return TRUE;
    const EllipseGeom e = EllipseIn(box);
    if (dc->s.inPath) {
        AddFigure(*dc, Rounded(CurvePointsF(e, 0, 2 * kPi, true)), true);
        return TRUE;
    }
    const Target t = MakeTarget(*dc);
    if (Width64(box) > kMaxExactCurve || Height64(box) > kMaxExactCurve) {
        const std::vector<QPointF> line = CurvePointsF(e, 0, 2 * kPi, true);
        FillPolygons(*dc, t, {line}, false);
        dc->s.stylePhase = 0;
        Stroke(*dc, t, Rounded(line), true);
        return TRUE;
    }
    const std::vector<QPoint> outline = EllipsePixels(box);
    // The fill takes every row from its first to its last outline pixel.
    const BrushPaint b = BrushFor(*dc, *dc->s.brush, dc->s.rop2);
    if (b.kind != BrushPaint::None) {
        std::vector<std::pair<int, int>> rows(size_t(box.height()), {box.right() + 1, box.left() - 1});
        for (const QPoint& p : outline) {
            auto& row = rows[size_t(p.y() - box.top())];
            row.first = std::min(row.first, p.x());
            row.second = std::max(row.second, p.x());
        }
        for (int y = 0; y < box.height(); ++y)
            if (rows[size_t(y)].first <= rows[size_t(y)].second)
                PaintSpan(t, b, box.top() + y, rows[size_t(y)].first, rows[size_t(y)].second + 1);
    }
    StrokeCurve(*dc, t, outline, CurvePointsF(e, 0, 2 * kPi, true), true);
    return TRUE;
}

BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    const QRect box = BoxOf(ToDevice(*dc, left, top), ToDevice(*dc, right, bottom));
    if (box.isEmpty())
        return TRUE;
    const QPoint start = ToDevice(*dc, xStart, yStart), end = ToDevice(*dc, xEnd, yEnd);
    const std::vector<QPointF> line = ArcLine(box, start, end);
    if (dc->s.inPath) {
        // A figure of its own, so filling the path closes it with the chord.
        AddFigure(*dc, Rounded(line), false);
        return TRUE;
    }
    if (Width64(box) > kMaxExactCurve || Height64(box) > kMaxExactCurve) {
        dc->s.stylePhase = 0;
        Stroke(*dc, MakeTarget(*dc), Rounded(line), false);
        return TRUE;
    }
    bool full = false;
    const std::vector<QPoint> pixels = ArcPixels(box, start, end, full);
    StrokeCurve(*dc, MakeTarget(*dc), pixels, line, full);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    const QPoint p = ToDevice(*dc, x, y);
    const Target t = MakeTarget(*dc);
    if (!t.Contains(p.x(), p.y()))
        return CLR_INVALID;
    t.At(p.x(), p.y()) = ToPixel(colour);
    t.Drawn(p.x(), p.y(), p.x(), p.y());
    return colour & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    const QPoint p = ToDevice(*dc, x, y);
    const Target t = MakeTarget(*dc);
    if (!t.Contains(p.x(), p.y()))
        return CLR_INVALID;
    return FromPixel(t.At(p.x(), p.y()));
}

int FillRect(HDC hdc, const RECT* r, HBRUSH brush)
{
    Dc* dc = FindDc(hdc);
    auto* b = FindAs<Brush>(SysColorBrushOf(brush), OBJ_BRUSH);
    if (!dc || !r || !b)
        return 0;
    const QRect box = BoxOf(ToDevice(*dc, r->left, r->top), ToDevice(*dc, r->right, r->bottom));
    const Target t = MakeTarget(*dc);
    // A brush copy, whatever the DC's binary raster operation.
    const BrushPaint paint = BrushFor(*dc, *b, R2_COPYPEN);
    for (int y = std::max(box.top(), t.box.top()); y <= std::min(box.bottom(), t.box.bottom()); ++y)
        PaintSpan(t, paint, y, box.left(), box.right() + 1);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* r)
{
    if (!r)
        return FALSE;
    return PatBlt(hdc, r->left, r->top, r->right - r->left, r->bottom - r->top, DSTINVERT);
}

BOOL DrawFocusRect(HDC hdc, const RECT* r)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !r)
        return FALSE;
    const QRect box = BoxOf(ToDevice(*dc, r->left, r->top), ToDevice(*dc, r->right, r->bottom));
    if (box.isEmpty())
        return TRUE;
    // Every other pixel of the frame, inverted, so a second call removes it.
    const Target t = MakeTarget(*dc);
    auto flip = [&](int x, int y) {
        if (((x + y) & 1) == 0 && t.Contains(x, y))
            t.At(x, y) ^= 0x00FFFFFFu;
    };
    const QRect seen = box.intersected(t.box);
    t.Drawn(seen);
    for (int x = seen.left(); x <= seen.right(); ++x) {
        flip(x, box.top());
        if (box.bottom() != box.top())
            flip(x, box.bottom());
    }
    for (int y = std::max(box.top() + 1, seen.top()); y < box.bottom() && y <= seen.bottom(); ++y) {
        flip(box.left(), y);
        if (box.right() != box.left())
            flip(box.right(), y);
    }
    return TRUE;
}

namespace {

// The ternary operations carried out: the result of source s, pattern p
// and destination d. False for any other code.
bool Rop3(DWORD rop, uint32_t s, uint32_t p, uint32_t d, uint32_t& out)
{
    switch (rop) {
    case SRCCOPY: out = s; break;
    case SRCPAINT: out = s | d; break;
    case SRCAND: out = s & d; break;
    case SRCINVERT: out = s ^ d; break;
    case NOTSRCCOPY: out = ~s; break;
    case PATCOPY: out = p; break;
    case PATINVERT: out = p ^ d; break;
    case DSTINVERT: out = ~d; break;
    case BLACKNESS: out = 0; break;
    case WHITENESS: out = 0xFFFFFFFFu; break;
    default: return false;
    }
    out |= 0xFF000000u;
    return true;
}

// A corner given by a position and a size, held to the 32-bit range.
LONG Sum(LONG a, LONG b)
{
    return LONG(std::clamp<LONGLONG>(LONGLONG(a) + b, -2147483647LL - 1, 2147483647LL));
}

bool UsesSource(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == NOTSRCCOPY;
}

// A raster operation the layer lacks: the platform's failure, and a word
// in the layer's log.
BOOL Unserved(const char* call, DWORD rop)
{
    char what[40];
    std::snprintf(what, sizeof what, "raster operation 0x%08X", unsigned(rop));
    LayerLogUnserved(call, what);
    return FALSE;
}

DWORD g_windowCopies = 0;   // read by tests through GdiWindowCopyCount

bool UsesPattern(DWORD rop)
{
    return rop == PATCOPY || rop == PATINVERT;
}

// One row of a transfer without stretching: the same as Rop3 pixel by
// pixel. A copy goes eight pixels at a time (the optimiser at -O2 leaves
// the plain loop scalar), so a full-screen copy costs about what moving
// its bytes does.
void BlitRow(DWORD rop, const uint32_t* s, uint32_t* d, int n)
{
    if (rop == SRCCOPY) {
        typedef uint32_t Pixels __attribute__((vector_size(32)));
        constexpr int kLanes = int(sizeof(Pixels) / sizeof(uint32_t));
        int i = 0;
        for (; i + kLanes <= n; i += kLanes) {
            Pixels v;
            std::memcpy(&v, s + i, sizeof v);
            v |= 0xFF000000u;
            std::memcpy(d + i, &v, sizeof v);
        }
        for (; i < n; ++i)
            d[i] = s[i] | 0xFF000000u;
        return;
    }
    for (int i = 0; i < n; ++i)
        Rop3(rop, s[i], 0, d[i], d[i]);
}

// A transfer whose source and destination are the same size in device
// pixels, neither mirrored: row spans of each clip rectangle in place of
// a test and a source position per pixel. srcOrigin is the source pixel
// of the destination's dstOrigin.
void BlitUnscaled(Dc& dst, Dc& src, const QRect& dbox, QPoint dstOrigin, QPoint srcOrigin, DWORD rop)
{
    const Target t = MakeTarget(dst);
    QImage* surface = src.Surface();
    const QRect surfaceBox(0, 0, surface->width(), surface->height());
    // The part of the destination whose source lies on the source's
    // surface (beyond it the destination stays); in 64 bits, the two
    // origins may lie far apart.
    const LONGLONG dx = LONGLONG(dstOrigin.x()) - srcOrigin.x(), dy = LONGLONG(dstOrigin.y()) - srcOrigin.y();
    const LONGLONG left = std::max<LONGLONG>(dbox.left(), surfaceBox.left() + dx);
    const LONGLONG right = std::min<LONGLONG>(dbox.right(), surfaceBox.right() + dx);
    const LONGLONG top = std::max<LONGLONG>(dbox.top(), surfaceBox.top() + dy);
    const LONGLONG bottom = std::min<LONGLONG>(dbox.bottom(), surfaceBox.bottom() + dy);
    if (t.box.isEmpty() || left > right || top > bottom)
        return;
    const QRect covered = QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom))).intersected(t.box);
    if (covered.isEmpty())
        return;
    t.Drawn(covered);
    // A DC copying within its own image reads the image as it was.
    QImage copy;
    const uint32_t* sbits = reinterpret_cast<const uint32_t*>(surface->constBits());
    qsizetype sstride = surface->bytesPerLine() / 4;
    LONGLONG sx0 = 0, sy0 = 0;   // the copy's place on the source surface
    if (sbits == t.bits) {
        copy = surface->copy(covered.translated(int(-dx), int(-dy)));
        sbits = reinterpret_cast<const uint32_t*>(copy.constBits());
        sstride = copy.bytesPerLine() / 4;
        sx0 = covered.left() - dx;
        sy0 = covered.top() - dy;
    }
    auto span = [&](const QRect& r) {
        const QRect part = r.intersected(covered);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const uint32_t* srow = sbits + qsizetype(y - dy - sy0) * sstride + (part.left() - dx - sx0);
            BlitRow(rop, srow, &t.At(part.left(), y), part.width());
        }
    };
    if (t.single)
        span(t.box);
    else
        for (const QRect& r : *t.rects)
            span(r);
}

} // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    Dc* dc = FindDc(hdc);
    uint32_t probe;
    if (!dc || UsesSource(rop))
        return FALSE;
    if (!Rop3(rop, 0, 0, 0, probe))
        return Unserved("PatBlt", rop);
    const QRect box = BoxOf(ToDevice(*dc, x, y), ToDevice(*dc, Sum(x, width), Sum(y, height)));
    const Target t = MakeTarget(*dc);
    const BrushPaint b = BrushFor(*dc, *dc->s.brush, R2_COPYPEN);
    if (UsesPattern(rop) && b.kind == BrushPaint::None)
        return TRUE;   // the null brush paints nothing
    const QRect r = box.intersected(t.box);
    t.Drawn(r);
    for (int py = r.top(); py <= r.bottom(); ++py)
        for (int px = r.left(); px <= r.right(); ++px) {
            if (!t.Contains(px, py))
                continue;
            uint32_t pat = 0;
            if (UsesPattern(rop) && !b.Sample(px, py, pat))
                continue;
            uint32_t& d = t.At(px, py);
            Rop3(rop, 0, pat, d, d);
        }
    return TRUE;
}

BOOL BitBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int xSrc, int ySrc, DWORD rop)
{
    Dc* dst = FindDc(hdst);
    uint32_t probe;
    if (!dst)
        return FALSE;
    if (!Rop3(rop, 0, 0, 0, probe))
        return Unserved("BitBlt", rop);
    if (!UsesSource(rop))
        return PatBlt(hdst, x, y, width, height, rop);
    Dc* src = FindDc(hsrc);
    if (!src)
        return FALSE;
    if (dst->window)
        ++g_windowCopies;
    const QPoint d0 = ToDevice(*dst, x, y), d1 = ToDevice(*dst, Sum(x, width), Sum(y, height));
    const QPoint s0 = ToDevice(*src, xSrc, ySrc), s1 = ToDevice(*src, Sum(xSrc, width), Sum(ySrc, height));
    const QRect dbox = BoxOf(d0, d1), sbox = BoxOf(s0, s1);
    if (dbox.isEmpty() || sbox.isEmpty())
        return TRUE;
    // When the two mappings differ the source is stretched (nearest pixel)
    // or mirrored onto the destination, as the platform does.
    const bool mirrorX = (d1.x() < d0.x()) != (s1.x() < s0.x());
    const bool mirrorY = (d1.y() < d0.y()) != (s1.y() < s0.y());
    if (!mirrorX && !mirrorY && Width64(dbox) == Width64(sbox) && Height64(dbox) == Height64(sbox)) {
        BlitUnscaled(*dst, *src, dbox, dbox.topLeft(), sbox.topLeft(), rop);
        return TRUE;
    }
    auto sourceOf = [](LONGLONG u, LONGLONG dn, LONGLONG sn, bool mirror) {
        const LONGLONG v = dn == sn ? u : LONGLONG((2 * __int128(u) + 1) * sn / (2 * __int128(dn)));
        return mirror ? sn - 1 - v : v;
    };
    // Read the source as it was, in case it is the destination itself;
    // only the part on its surface, which is all there is to read.
    const QRect avail = sbox.intersected(QRect(0, 0, src->Surface()->width(), src->Surface()->height()));
    if (avail.isEmpty())
        return TRUE;
    const QImage source = src->Surface()->copy(avail);
    const Target t = MakeTarget(*dst);
    const QRect r = dbox.intersected(t.box);
    t.Drawn(r);
    for (int py = r.top(); py <= r.bottom(); ++py) {
        const LONGLONG sy = sbox.top() + sourceOf(LONGLONG(py) - dbox.top(), Height64(dbox), Height64(sbox), mirrorY);
        if (sy < avail.top() || sy > avail.bottom())
            continue;   // beyond the source's surface: the destination stays
        const auto* srow = reinterpret_cast<const uint32_t*>(source.constScanLine(int(sy - avail.top())));
        for (int px = r.left(); px <= r.right(); ++px) {
            if (!t.Contains(px, py))
                continue;
            const LONGLONG sx = sbox.left() + sourceOf(LONGLONG(px) - dbox.left(), Width64(dbox), Width64(sbox), mirrorX);
            if (sx < avail.left() || sx > avail.right())
                continue;
            uint32_t& d = t.At(px, py);
            Rop3(rop, srow[sx - avail.left()], 0, d, d);
        }
    }
    return TRUE;
}

DWORD GdiWindowCopyCount()
{
    return g_windowCopies;
}

void GdiResetWindowCopyCount()
{
    g_windowCopies = 0;
}

// ---- Paths

BOOL BeginPath(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    dc->s.path.clear();
    dc->s.inPath = true;
    dc->s.pathReady = false;
    return TRUE;
}

BOOL EndPath(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !dc->s.inPath)
        return FALSE;
    dc->s.inPath = false;
    dc->s.pathReady = true;
    return TRUE;
}

BOOL AbortPath(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    dc->s.path.clear();
    dc->s.inPath = false;
    dc->s.pathReady = false;
    return TRUE;
}

BOOL CloseFigure(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !dc->s.inPath || dc->s.path.empty() || dc->s.path.back().closed)
        return FALSE;
    dc->s.path.back().closed = true;
    return TRUE;
}

namespace {

bool TakePath(Dc* dc, std::vector<Figure>& out)
{
    if (!dc || !dc->s.pathReady)
        return false;
    out = std::move(dc->s.path);
    dc->s.path.clear();
    dc->s.pathReady = false;
    return true;
}

void FillFigures(Dc& dc, const Target& t, const std::vector<Figure>& figures)
{
    std::vector<std::vector<QPointF>> polys;
    for (const Figure& f : figures)
        if (f.points.size() > 2)
            polys.push_back(ToF(f.points));   // every figure closed for the fill
    FillPolygons(dc, t, polys, dc.s.fillMode == WINDING);
}

void StrokeFigures(Dc& dc, const Target& t, const std::vector<Figure>& figures)
{
    for (const Figure& f : figures) {
        dc.s.stylePhase = 0;
        Stroke(dc, t, f.points, f.closed);
    }
}

} // namespace

BOOL FillPath(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    std::vector<Figure> figures;
    if (!TakePath(dc, figures))
        return FALSE;
    FillFigures(*dc, MakeTarget(*dc), figures);
    return TRUE;
}

BOOL StrokePath(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    std::vector<Figure> figures;
    if (!TakePath(dc, figures))
        return FALSE;
    StrokeFigures(*dc, MakeTarget(*dc), figures);
    return TRUE;
}

BOOL StrokeAndFillPath(HDC hdc)
{
    Dc* dc = FindDc(hdc);
    std::vector<Figure> figures;
    if (!TakePath(dc, figures))
        return FALSE;
    const Target t = MakeTarget(*dc);
    for (Figure& f : figures)
        f.closed = true;
    FillFigures(*dc, t, figures);
    StrokeFigures(*dc, t, figures);
    return TRUE;
}
