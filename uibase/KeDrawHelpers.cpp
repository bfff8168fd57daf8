#include "uibase/KeDrawHelpers.h"

#include "uibase/KeHelpers.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

BOOL LineRect(HDC dc, int left, int top, int right, int bottom)
{
    const POINT pts[5] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
    return Polyline(dc, pts, 5);
}

void SetVPortOrgAndExtEqualToWnd(HDC dc, POINT* oldOrg, SIZE* oldExt)
{
    GetViewportOrgEx(dc, oldOrg);
    GetViewportExtEx(dc, oldExt);
    POINT org;
    SIZE ext;
    GetWindowOrgEx(dc, &org);
    GetWindowExtEx(dc, &ext);
    SetViewportOrgEx(dc, org.x, org.y, nullptr);
    SetViewportExtEx(dc, ext.cx, ext.cy, nullptr);
}

void SetVPortOrgAndExt(HDC dc, POINT org, SIZE ext)
{
    SetViewportOrgEx(dc, org.x, org.y, nullptr);
    SetViewportExtEx(dc, ext.cx, ext.cy, nullptr);
}

namespace {

// Rectangles from files reach the ends of the range (an enclosure is
// relative to a position that nothing bounds). A right or bottom edge of
// INT32_MIN is the graphics' wrapped edge one past INT32_MAX, so the step
// down to the inclusive edge wraps as their sums do; the conversions
// saturate, and one past a converted edge at the top of the range stays
// there.
LONG InclusiveEdge(LONG edge) { return LONG(DWORD(edge) - 1); }
LONG OnePastEdge(LONG edge) { return edge == INT32_MAX ? edge : edge + 1; }

template <class Convert> void ConvertHalfOpen(RECT* r, Convert convert)
{
    r->right = InclusiveEdge(r->right);
    r->bottom = InclusiveEdge(r->bottom);
    convert(r);
    r->right = OnePastEdge(r->right);
    r->bottom = OnePastEdge(r->bottom);
}

} // namespace

void KelLPRecttoDP(CDC* dc, RECT* r)
{
    ConvertHalfOpen(r, [dc](RECT* q) { dc->LPtoDP(q); });
}

void KelDPRecttoLP(CDC* dc, RECT* r)
{
    ConvertHalfOpen(r, [dc](RECT* q) { dc->DPtoLP(q); });
}

void KelSetUnityDC(CDC* dc, CPoint& windowOrg, CPoint& viewportOrg, CSize& windowExt, CSize& viewportExt)
{
    windowOrg = dc->GetWindowOrg();
    viewportOrg = dc->GetViewportOrg();
    windowExt = dc->GetWindowExt();
    viewportExt = dc->GetViewportExt();
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(1, 1);
}

void KelRestoreFromUnityDC(CDC* dc, CPoint& windowOrg, CPoint& viewportOrg, CSize& windowExt, CSize& viewportExt)
{
    dc->SetWindowOrg(windowOrg);
    dc->SetViewportOrg(viewportOrg);
    dc->SetWindowExt(windowExt);
    dc->SetViewportExt(viewportExt);
}

void KelFillSolidRect(CDC* dc, const RECT* r, COLORREF colour)
{
    RECT device = *r;
    KelLPRecttoDP(dc, &device);
    CPoint windowOrg, viewportOrg;
    CSize windowExt, viewportExt;
    KelSetUnityDC(dc, windowOrg, viewportOrg, windowExt, viewportExt);
    dc->FillSolidRect(&device, colour);
    KelRestoreFromUnityDC(dc, windowOrg, viewportOrg, windowExt, viewportExt);
}

BOOL BitBltDP(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, DWORD rop)
{
    POINT at{x, y}, from{xSrc, ySrc};
    LPtoDP(dst, &at, 1);
    if (src)
        LPtoDP(src, &from, 1);
    POINT size[2] = {{0, 0}, {cx, cy}};
    LPtoDP(dst, size, 2);
    const int width = std::abs(size[1].x - size[0].x), height = std::abs(size[1].y - size[0].y);

    POINT dstOrg, srcOrg;
    SIZE dstExt, srcExt;
    SetVPortOrgAndExtEqualToWnd(dst, &dstOrg, &dstExt);
    if (src)
        SetVPortOrgAndExtEqualToWnd(src, &srcOrg, &srcExt);
    const BOOL done = BitBlt(dst, at.x, at.y, width, height, src, from.x, from.y, rop);
    // The source first: when both are one DC, the destination's stored
    // mapping is its original one and must be the last set.
    if (src)
        SetVPortOrgAndExt(src, srcOrg, srcExt);
    SetVPortOrgAndExt(dst, dstOrg, dstExt);
    return done;
}

void KelDrawText(CDC* dc, const char* text, POINT anchor, WORD hAlign, WORD vAlign, int angle, COLORREF colour)
{
    if (!text)
        return;
    dc->SetTextColor(colour);
    LONG lines = 1;
    for (const char* p = text; *p; ++p)
        lines += *p == '\r';
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    const LONG h = tm.tmHeight;
    const char* line = text;
    for (LONG i = 0; i < lines; ++i) {
        const char* end = std::strchr(line, '\r');
        const int length = end ? int(end - line) : int(std::strlen(line));
        // The full width: a long line in small logical units passes 65535.
        const LONG w = dc->GetTextExtent(line, length).cx;
        // Codes outside left/centre/right and top/middle/bottom (a style
        // can hold baseline) lay out as centre, as the model measures them.
        LONG dx = 0, dy = 0;
        switch (hAlign) {
        case 1: dx = 0; break;
        case 3: dx = -w; break;
        default: dx = -(w / 2); break;
        }
        switch (vAlign) {
        case 4: dy = i * h; break;
        case 6: dy = (i - lines) * h; break;
        default: dy = i * h + (lines * h) / -2; break;
        }
        RotateCoord(0, 0, &dx, &dy, angle);
        if (length > 0)
            dc->TextOut(anchor.x + dx, anchor.y + dy, line, length);
        if (!end)
            break;
        line = end + 1;
    }
}
