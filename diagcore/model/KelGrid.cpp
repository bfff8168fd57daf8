/*
 * Snaps points to multiples of a spacing and paints those multiples as XOR dots. Both snapping
 * methods get the two neighbouring multiples from one helper and then choose between them. Loading
 * checks nothing, so each user of the spacing tests it first. Drawing works out device columns and
 * rows, builds a single row of dots in a memory bitmap and blits it once per grid row.
 */
#include "diagcore/model/KelGrid.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "platform/CGdiObject.h"
#include "platform/CView.h"
#include "uibase/KeArchive.h"
#include "uibase/KeDrawHelpers.h"
#include "uibase/KeHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

KE_IMPLEMENT_CLASS(KelGrid, "KelGrid")

namespace {

constexpr BYTE kOnBit = 0x01;

// The isfinite test comes first because a NaN or infinity has no int value to convert to.
BOOL FitsInt(double v)
{
    return std::isfinite(v) && v >= double(std::numeric_limits<int>::min()) &&
           v <= double(std::numeric_limits<int>::max());
}

// The nearer of a and b to v; a tie goes to a.
LONG Nearer(LONG v, LONG a, LONG b)
{
    // The differences are taken in 64 bits, since two 32-bit coordinates can lie further apart
    // than a LONG holds.
    return std::llabs(LONGLONG(b) - v) < std::llabs(LONGLONG(v) - a) ? b : a;
}

BOOL InSpan(LONG v, LONG lo, LONG hi)
{
    // Half-open, as rectangles are: lo is inside, hi is not, so a point moved to the right or
    // bottom edge counts as outside.
    return v >= lo && v < hi;
}

} // namespace

void KelGrid::Load(KeArchive& ar)
{
    ar.ReadDouble(m_spacing);
    BYTE bits = 0;
    ar.ReadByte(bits);
    // Only bit 0 is kept; other bits read here are not written back by Store.
    m_bOn = (bits & kOnBit) ? TRUE : FALSE;
}

void KelGrid::Store(KeArchive& ar) const
{
    ar.WriteDouble(m_spacing);
    ar.WriteByte(m_bOn ? kOnBit : 0);
}

BOOL KelGrid::Bracket(LONG v, int& lo, int& hi) const
{
    const double s = m_spacing;
    if (!(std::isfinite(s) && s > 0))
        return FALSE;
    // With spacing 50, 130 gives 100 and 150, and -130 gives -150 and -100. A value already on a
    // multiple gives the same number twice.
    const double q = double(v) / s;
    const double dlo = std::floor(q) * s;
    const double dhi = std::ceil(q) * s;
    if (!FitsInt(dlo) || !FitsInt(dhi))
        return FALSE;
    lo = DoubleToInt(dlo);
    hi = DoubleToInt(dhi);
    return TRUE;
}

BOOL KelGrid::Constrain(KePoint* p, int, WORD, WORD flags, int& distance) const
{
    distance = 0;
    int xlo = 0, xhi = 0, ylo = 0, yhi = 0;
    const BOOL doX = (flags & constrainX) != 0;
    const BOOL doY = (flags & constrainY) != 0;
    // Both axes are bracketed before either moves, so a failure on y cannot leave x already
    // changed.
    if ((!doX && !doY) || (doX && !Bracket(p->x, xlo, xhi)) || (doY && !Bracket(p->y, ylo, yhi)))
        return FALSE;
    LONGLONG dx = 0;
    if (doX) {
        const LONG x = Nearer(p->x, xlo, xhi);
        dx = std::llabs(LONGLONG(x) - p->x);
        p->x = x;
        distance = int(dx);
    }
    if (doY) {
        const LONG y = Nearer(p->y, ylo, yhi);
        const LONGLONG dy = std::llabs(LONGLONG(y) - p->y);
        p->y = y;
        // With spacing 50, (130, 60) becomes (150, 50): x moves 20, y moves 10, and the distance
        // is 15.
        distance = int(doX ? (dx + dy) / 2 : dy);
    }
    return TRUE;
}

BOOL KelGrid::ConstrainOutsideRect(KePoint* p, int, WORD, WORD flags, int&, KeRect& rect) const
{
    const BOOL doX = (flags & constrainX) != 0;
    const BOOL doY = (flags & constrainY) != 0;
    // This first move needs the point inside on both axes; the span tests further down look at one
    // axis alone.
    if (InSpan(p->x, rect.left, rect.right) && InSpan(p->y, rect.top, rect.bottom)) {
        // A tie goes to the far edge.
        if (doX)
            p->x = Nearer(p->x, rect.right, rect.left);
        if (doY)
            p->y = Nearer(p->y, rect.bottom, rect.top);
    }
    int lo = 0, hi = 0;
    // For a span of 60 to 140 and spacing 50, x 90 first goes to the edge 60. Its multiples are 50
    // and 100; 100 lies in the span, so 50 is taken. An axis without usable multiples keeps the
    // value it has here.
    if (doX && Bracket(p->x, lo, hi)) {
        if (InSpan(lo, rect.left, rect.right))
            p->x = hi;
        else if (InSpan(hi, rect.left, rect.right))
            p->x = lo;
        else
            p->x = Nearer(p->x, lo, hi);
    }
    if (doY && Bracket(p->y, lo, hi)) {
        if (InSpan(lo, rect.top, rect.bottom))
            p->y = hi;
        else if (InSpan(hi, rect.top, rect.bottom))
            p->y = lo;
        else
            p->y = Nearer(p->y, lo, hi);
    }
    return TRUE;
}

void KelGrid::Draw(CView* view, Kel2Draw* draw, KeRect* area, int width, int height) const
{
    CDC* dc = draw ? draw->GetDC() : nullptr;
    const double s = m_spacing;
    if (!view || !dc || !std::isfinite(s) || s <= 0 || !FitsInt(s))
        return;
    // A cell of two pixels or less either way would make the dots run together, so nothing is
    // drawn.
    RECT cell = {0, 0, DoubleToInt(s), DoubleToInt(s)};
    KelLPRecttoDP(dc, &cell);
    if (std::abs(cell.right - cell.left) <= 2 || std::abs(cell.bottom - cell.top) <= 2)
        return;

    CRect shown;
    view->GetClientRect(&shown);
    // A mapping whose y axis points up turns the rectangle over, and IntersectRect needs it
    // normalized.
    dc->DPtoLP(&shown);
    shown.NormalizeRect();
    CRect visible;
    // A width of 1000 gives -499 up to but not including 500, so at spacing 50 the dots run from
    // -450 to 450 and none falls on the border.
    visible.IntersectRect(&shown, CRect(1 - width / 2, 1 - height / 2, width / 2, height / 2));
    if (area && !(area->left == 0 && area->top == 0 && area->right == 0 && area->bottom == 0)) {
        CRect within(*area);
        within.NormalizeRect();
        visible.IntersectRect(CRect(visible), &within);
    }
    if (visible.IsRectEmpty())
        return;

    // The first multiples inside the rectangle: a dot left of or above it
    // would be drawn over a neighbouring repaint's and XOR it away.
    const double x0 = std::ceil(visible.left / s) * s;
    const double y0 = std::ceil(visible.top / s) * s;
    std::vector<int> columns;
    for (double x = x0; x < visible.right; x += s) {
        CPoint p(DoubleToInt(x), 0);
        dc->LPtoDP(&p);
        columns.push_back(p.x);
    }
    std::vector<int> rows;
    for (double y = y0; y < visible.bottom; y += s) {
        CPoint p(0, DoubleToInt(y));
        dc->LPtoDP(&p);
        rows.push_back(p.y);
    }
    if (columns.empty() || rows.empty())
        return;
    // The mapping may run leftwards, so the first column need not be the leftmost.
    const auto [minX, maxX] = std::minmax_element(columns.begin(), columns.end());
    const int left = *minX;
    const int rowWidth = *maxX - left + 1;

    CDC rowDC;
    if (!rowDC.CreateCompatibleDC(dc))
        return;
    CBitmap row;
    if (!row.CreateCompatibleBitmap(dc, rowWidth, 1)) {
        rowDC.DeleteDC();
        return;
    }
    CBitmap* old = rowDC.SelectObject(&row);
    const COLORREF colour = draw->GetOptions() ? draw->GetOptions()->GetGridColor() : GetSysColor(COLOR_WINDOWTEXT);
    // Inverted, the row is black but for the dots; XOR then leaves every
    // other pixel as it was.
    rowDC.PatBlt(0, 0, rowWidth, 1, WHITENESS);
    for (int x : columns)
        rowDC.SetPixel(x - left, 0, colour);
    // A colour channel of C0 becomes 3F here; XOR onto white, FF, shows C0 again.
    rowDC.PatBlt(0, 0, rowWidth, 1, DSTINVERT);

    // The columns and rows are already device pixels, so the mapping is set to one to one for the
    // blits and restored afterwards.
    const int saved = dc->SaveDC();
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    for (int y : rows)
        dc->BitBlt(left, y, rowWidth, 1, &rowDC, 0, 0, SRCINVERT);
    dc->RestoreDC(saved);

    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    rowDC.SelectObject(old);
    row.DeleteObject();
    rowDC.DeleteDC();
}
