#include "txe/TxeLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace txe {

namespace {

LONG Saturate(LONGLONG v)
{
    return LONG(std::clamp<LONGLONG>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// Halves away from zero, held to the 32-bit range.
LONG Round(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
    return Saturate(LONGLONG(std::clamp(r, -9.0e18, 9.0e18)));
}

// The drawing context's angle rule: one turn added to a negative angle,
// then reduced below 360.
int Normalise(int a)
{
    if (a < 0)
        a += 360;
    if (a >= 360)
        a %= 360;
    return a;
}

LONG AlignX(WORD hAlign, LONG width)
{
    switch (hAlign) {
    case 1: return 0;
    case 3: return -width;
    default: return -(width / 2);
    }
}

} // namespace

POINT TurnOffset(LONG dx, LONG dy, int angle)
{
    const int a = Normalise(angle);
    switch (a) {
    case 0: return POINT{dx, dy};
    case 90: return POINT{dy, Saturate(-LONGLONG(dx))};
    case 180: return POINT{Saturate(-LONGLONG(dx)), Saturate(-LONGLONG(dy))};
    case 270: return POINT{Saturate(-LONGLONG(dy)), dx};
    }
    const double r = a * std::acos(-1.0) / 180;
    const double s = std::sin(r), c = std::cos(r);
    return POINT{Round(dy * s + dx * c), Round(dy * c - dx * s)};
}

Layout::Layout(HDC dc, std::string_view text, WORD hAlign, WORD vAlign, int angle)
    : m_dc(dc), m_text(text), m_hAlign(hAlign)
{
    const int a = Normalise(angle);
    switch (a) {
    case 0: m_sin = 0; m_cos = 1; break;
    case 90: m_sin = 1; m_cos = 0; break;
    case 180: m_sin = 0; m_cos = -1; break;
    case 270: m_sin = -1; m_cos = 0; break;
    default: {
        const double r = a * std::acos(-1.0) / 180;
        m_sin = std::sin(r);
        m_cos = std::cos(r);
    }
    }
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm))
        m_height = tm.tmHeight;

    size_t start = 0;
    for (;;) {
        const size_t end = m_text.find('\r', start);
        Line line;
        line.start = start;
        line.length = (end == std::string_view::npos ? m_text.size() : end) - start;
        m_lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    const LONGLONG n = LONGLONG(m_lines.size()), h = m_height;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        Line& line = m_lines[i];
        SIZE size{0, 0};
        if (line.length > 0 && GetTextExtentPoint32(dc, m_text.data() + line.start, int(line.length), &size))
            line.width = size.cx;
        m_widest = std::max(m_widest, line.width);
        line.dx = AlignX(hAlign, line.width);
        const LONGLONG row = LONGLONG(i) * h;
        switch (vAlign) {
        case 4: line.dy = Saturate(row); break;
        case 6: line.dy = Saturate(row - n * h); break;
        default: line.dy = Saturate(row + (n * h) / -2); break;
        }
        line.at = TurnOffset(line.dx, line.dy, angle);
    }
}

size_t Layout::LineOf(size_t pos) const
{
    pos = Clamp(pos);
    // The last line starting at or before pos.
    auto it = std::upper_bound(m_lines.begin(), m_lines.end(), pos,
                               [](size_t p, const Line& l) { return p < l.start; });
    return size_t(it - m_lines.begin()) - 1;
}

LONG Layout::PrefixWidth(const Line& line, size_t k) const
{
    if (k == 0)
        return 0;
    if (k >= line.length)
        return line.width;
    SIZE size{0, 0};
    GetTextExtentPoint32(m_dc, m_text.data() + line.start, int(k), &size);
    return size.cx;
}

size_t Layout::NearestInLine(const Line& line, double u) const
{
    // Widths grow with k: the first boundary at or beyond u, or the one
    // before it.
    size_t lo = 0, hi = line.length;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (double(PrefixWidth(line, mid)) < u)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > 0 && u - PrefixWidth(line, lo - 1) <= PrefixWidth(line, lo) - u)
        return lo - 1;
    return lo;
}

LONG Layout::OffsetAlong(size_t pos) const
{
    const Line& line = m_lines[LineOf(pos)];
    return Saturate(LONGLONG(line.dx) + PrefixWidth(line, Clamp(pos) - line.start));
}

POINT Layout::CaretPoint(size_t pos) const
{
    const Line& line = m_lines[LineOf(pos)];
    const Vec along = Turn(Vec{double(PrefixWidth(line, Clamp(pos) - line.start)), 0});
    return POINT{Saturate(LONGLONG(line.at.x) + Round(along.x)), Saturate(LONGLONG(line.at.y) + Round(along.y))};
}

size_t Layout::PositionAt(Vec fromOrigin) const
{
    size_t i = 0;
    if (m_height > 0) {
        const double row = std::floor((Unturn(fromOrigin).y - m_lines.front().dy) / m_height);
        i = size_t(std::clamp(row, 0.0, double(m_lines.size() - 1)));
    }
    const Line& line = m_lines[i];
    const Vec inLine = Unturn(Vec{fromOrigin.x - line.at.x, fromOrigin.y - line.at.y});
    return line.start + NearestInLine(line, inLine.x);
}

RECT Layout::AlignedExtent() const
{
    const LONG left = AlignX(m_hAlign, m_widest);
    const LONG top = m_lines.front().dy;
    const LONGLONG height = LONGLONG(m_lines.size()) * m_height;
    return RECT{left, top, Saturate(LONGLONG(left) + m_widest), Saturate(top + height)};
}

Vec Layout::Turn(Vec v) const
{
    return Vec{v.x * m_cos + v.y * m_sin, v.y * m_cos - v.x * m_sin};
}

Vec Layout::Unturn(Vec v) const
{
    return Vec{v.x * m_cos - v.y * m_sin, v.x * m_sin + v.y * m_cos};
}

} // namespace txe
