#include "txe/TxeDraw.h"

#include "platform/TextOutRange.h"

#include <algorithm>

namespace txe {

namespace {

POINT LineStart(const Line& line, POINT origin)
{
    return POINT{origin.x + line.at.x, origin.y + line.at.y};
}

void DrawLine(HDC dc, const Layout& layout, const Line& line, POINT origin)
{
    if (line.length == 0)
        return;
    const POINT at = LineStart(line, origin);
    TextOut(dc, at.x, at.y, layout.Text().data() + line.start, int(line.length));
}

bool SameLine(const Layout& a, const Line& la, const Layout& b, const Line& lb)
{
    return la.at.x == lb.at.x && la.at.y == lb.at.y &&
           a.Text().substr(la.start, la.length) == b.Text().substr(lb.start, lb.length);
}

} // namespace

void DrawRange(HDC dc, const Layout& layout, POINT origin, size_t first, size_t end)
{
    end = std::min(end, layout.Text().size());
    for (const Line& line : layout.Lines()) {
        const size_t from = std::max(first, line.start), to = std::min(end, line.start + line.length);
        if (from >= to)
            continue;
        if (from == line.start && to == line.start + line.length) {
            DrawLine(dc, layout, line, origin);
            continue;
        }
        const POINT at = LineStart(line, origin);
        TextOutRange(dc, at.x, at.y, layout.Text().data() + line.start, int(line.length), int(from - line.start),
                     int(to - from));
    }
}

void Redraw(HDC dc, const Layout& before, const Layout& after, POINT origin, COLORREF colour, int bkMode)
{
    const int oldMode = GetBkMode(dc);
    // The changed lines' characters drawn over in the background colour:
    // whatever was under them stays, and an opaque box is background
    // already.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetBkColor(dc));
    const auto& old = before.Lines();
    const auto& now = after.Lines();
    for (size_t i = 0; i < old.size(); ++i)
        if (i >= now.size() || !SameLine(before, old[i], after, now[i]))
            DrawLine(dc, before, old[i], origin);
    // Every line again, in order: where characters of lines meet, the
    // later line lies on top, as in a fresh drawing.
    SetBkMode(dc, bkMode);
    SetTextColor(dc, colour);
    for (const Line& line : now)
        DrawLine(dc, after, line, origin);
    SetBkMode(dc, oldMode);
}

} // namespace txe
