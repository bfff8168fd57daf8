#include "cadimport/CadText.h"

#include "cadimport/CadHelpers.h"
#include "cadimport/Cadimport.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

namespace {

// An import measures thousands of texts in a handful of fonts: the metrics
// of a font on the import's context, and the font a box is measured in,
// are kept while the context is open. Realising a font is what costs.
struct MeasureState {
    HDC dc = nullptr;
    HWND owner = nullptr;   ///< whose client context dc is; null for a memory context
    std::unordered_map<std::string, TEXTMETRIC> metrics;
    HFONT boxFont = nullptr;      ///< selected into dc while it is kept
    HGDIOBJ dcFont = nullptr;     ///< what boxFont displaced
    LOGFONT boxLogFont{};
};

MeasureState g_measure;

// Multiplies height by ten until it is at least 10, where whole font
// heights are precise, and gives the factor; 0 for a height so small that
// the factor would overflow.
double PrecisionFactor(double& height)
{
    double f = 1;
    while (std::fabs(height) < 10) {
        if (f >= 1e300)
            return 0;
        height *= 10;
        f *= 10;
    }
    return f;
}

std::string FontKey(const LOGFONT& lf)
{
    LOGFONT copy = lf;
    // The face name's bytes after its terminator mean nothing.
    const size_t used = ::strnlen(copy.lfFaceName, LF_FACESIZE);
    std::memset(copy.lfFaceName + used, 0, LF_FACESIZE - used);
    return std::string(reinterpret_cast<const char*>(&copy), sizeof(copy));
}

// The font's metrics on dc, measured with the viewport set to the window
// (a one-to-one mapping); the context is left as it was.
BOOL MeasureFontOnce(HDC dc, const LOGFONT& lf, TEXTMETRIC* tm)
{
    HFONT font = CreateFontIndirect(&lf);
    if (!font)
        return FALSE;
    HGDIOBJ old = SelectObject(dc, font);
    POINT windowOrg{}, viewportOrg{};
    SIZE windowExt{}, viewportExt{};
    GetWindowOrgEx(dc, &windowOrg);
    GetWindowExtEx(dc, &windowExt);
    SetViewportOrgEx(dc, windowOrg.x, windowOrg.y, &viewportOrg);
    SetViewportExtEx(dc, windowExt.cx, windowExt.cy, &viewportExt);
    const BOOL ok = GetTextMetrics(dc, tm);
    SetViewportExtEx(dc, viewportExt.cx, viewportExt.cy, nullptr);
    SetViewportOrgEx(dc, viewportOrg.x, viewportOrg.y, nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
    return ok;
}

BOOL MeasureFont(HDC dc, const LOGFONT& lf, TEXTMETRIC* tm)
{
    if (dc != g_measure.dc)
        return MeasureFontOnce(dc, lf, tm);
    const std::string key = FontKey(lf);
    const auto known = g_measure.metrics.find(key);
    if (known != g_measure.metrics.end()) {
        *tm = known->second;
        return TRUE;
    }
    if (!MeasureFontOnce(dc, lf, tm))
        return FALSE;
    g_measure.metrics.emplace(key, *tm);
    return TRUE;
}

// Selects the font of lf into the import's context, keeping the last one
// while texts share it. FALSE when it cannot be made.
BOOL SelectBoxFont(const LOGFONT& lf)
{
    if (g_measure.boxFont && FontKey(lf) == FontKey(g_measure.boxLogFont))
        return TRUE;
    HFONT font = CreateFontIndirect(&lf);
    if (!font)
        return FALSE;
    HGDIOBJ displaced = SelectObject(g_measure.dc, font);
    if (g_measure.boxFont)
        DeleteObject(g_measure.boxFont);
    else
        g_measure.dcFont = displaced;
    g_measure.boxFont = font;
    g_measure.boxLogFont = lf;
    return TRUE;
}

} // namespace

double DxfTextHtToWin(HDC dc, LOGFONT* lf, double height)
{
    // A height of 0 would never reach 10; nor would one that is not finite.
    if (!std::isfinite(height) || height == 0)
        return 0;
    const double f = PrecisionFactor(height);
    if (f == 0)
        return 0;
    const double cell = 1.5 * height;
    lf->lfHeight = cell > 0 ? CadRound(-cell) : CadRound(cell);
    TEXTMETRIC tm{};
    if (!MeasureFont(dc, *lf, &tm))
        return 0;
    const double above = double(tm.tmAscent) - tm.tmInternalLeading;
    const double ratio = above == 0 ? 1.0 : (double(tm.tmHeight) - tm.tmInternalLeading) / above;
    return -(height * ratio) / f;
}

void DxfTextPosToWin(HDC dc, LOGFONT* lf, double height, FPOINT* point)
{
    if (!std::isfinite(height) || height == 0)
        return;
    const double f = PrecisionFactor(height);
    TEXTMETRIC tm{};
    if (f == 0 || !MeasureFont(dc, *lf, &tm))
        return;
    point->y -= tm.tmAscent / f;
}

void CadMeasureOpen(HWND owner)
{
    CadMeasureClose();
    g_measure.owner = owner;
    g_measure.dc = owner ? GetDC(owner) : CreateCompatibleDC(nullptr);
}

void CadMeasureClose()
{
    if (g_measure.boxFont) {
        SelectObject(g_measure.dc, g_measure.dcFont);
        DeleteObject(g_measure.boxFont);
    }
    if (g_measure.dc) {
        if (g_measure.owner)
            ReleaseDC(g_measure.owner, g_measure.dc);
        else
            DeleteDC(g_measure.dc);
    }
    g_measure = MeasureState();
}

BOOL CadCanMeasure() { return g_measure.dc != nullptr; }

BOOL CadTextBox(const LOGFONT& font, double height, const char* text, CadExtents* box)
{
    *box = CadExtents();
    HDC dc = g_measure.dc;
    if (!dc)
        return FALSE;
    LOGFONT lf = font;
    const double hw = DxfTextHtToWin(dc, &lf, height);
    FPOINT point{0, 0};
    DxfTextPosToWin(dc, &lf, hw, &point);
    double scaled = hw;
    const double f = hw == 0 ? 0 : PrecisionFactor(scaled);
    if (f == 0) {
        *box = CadExtents::At(point.x, point.y);
        return TRUE;
    }
    lf.lfHeight = CadRound(hw * f);
    const BOOL selected = SelectBoxFont(lf);
    // Lines are separated by carriage returns; an empty one counts but is
    // not measured.
    LONG width = 0, lineHeight = 0;
    int lines = 0;
    for (const char* line = text;; ++lines) {
        const char* end = std::strchr(line, '\r');
        const int length = int(end ? end - line : std::strlen(line));
        SIZE size{};
        if (selected && length > 0 && GetTextExtentPoint32(dc, line, length, &size) && size.cx > width) {
            width = size.cx;
            lineHeight = size.cy;
        }
        if (!end) {
            ++lines;
            break;
        }
        line = end + 1;
    }
    *box = {point.x, point.y, point.x + width / f, point.y + double(lineHeight) * lines / f};
    return TRUE;
}
