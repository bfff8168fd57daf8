// Half-open rectangle conversions at the ends of the 32-bit range, where
// rectangles read from files can lie, and the fills they drive inside it.
#include "uibase/KeBitmap.h"
#include "uibase/KeDrawHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Where a table gives kMin as a right or bottom edge, it stands for kMax + 1: a half-open
// rectangle whose last pixel is kMax has an edge that does not fit in 32 bits, so the sum has
// wrapped round.
constexpr LONG kMin = INT32_MIN;
constexpr LONG kMax = INT32_MAX;
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 255);

// The names describe the way from logical to device units: doubling gives two pixels a unit,
// quartering one pixel for four units. Converting to logical units does the opposite.
enum class Scale { unit, doubling, quartering };
enum class Way { toDevice, toLogical };

// A DC over a small white bitmap with one of three mappings; logical
// (0, 0) is device origin.
struct ScaledDC {
    static constexpr int kSize = 40;
    CDC dc;
    KeBitmap bitmap;
    CBitmap* old = nullptr;

    ScaledDC(Scale scale, POINT origin = {0, 0})
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kSize, kSize);
        old = dc.SelectObject(&bitmap);
        // Painted while the DC is still unmapped, so these are device pixels and the paper covers
        // the whole bitmap.
        dc.FillSolidRect(0, 0, kSize, kSize, kPaper);
        if (scale != Scale::unit) {
            // The mode comes first because the fixed mapping modes ignore changes to the extents.
            dc.SetMapMode(MM_ANISOTROPIC);
            dc.SetWindowExt(scale == Scale::quartering ? 4 : 1, scale == Scale::quartering ? 4 : 1);
            dc.SetViewportExt(scale == Scale::doubling ? 2 : 1, scale == Scale::doubling ? 2 : 1);
        }
        dc.SetViewportOrg(origin.x, origin.y);
    }
    // GDI cannot delete a bitmap that is still selected, and bitmap is destroyed before dc because
    // it is declared after it, so the old one goes back first.
    ~ScaledDC() { dc.SelectObject(old); }

    // The device bounding box of the inked pixels; empty when none are.
    CRect Ink()
    {
        // GetPixel takes logical coordinates, so the mapping is saved into these four and replaced
        // by one unit a pixel for the scan. Restoring it afterwards lets Ink be called repeatedly
        // on one ScaledDC.
        CPoint wo, vo;
        CSize we, ve;
        KelSetUnityDC(&dc, wo, vo, we, ve);
        // CRect's union disregards an empty operand, so the first inked pixel replaces this box
        // instead of stretching it to (0, 0).
        CRect box(0, 0, 0, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (dc.GetPixel(x, y) != kPaper)
                    box |= CRect(x, y, x + 1, y + 1);
        KelRestoreFromUnityDC(&dc, wo, vo, we, ve);
        return box;
    }
};

TEST(KelRectConversion, EndsOfTheRangeKeepTheRectangleHalfOpen)
{
    struct Case { const char* name; Scale scale; Way way; RECT in, out; };
    // The expected edges come from converting the last pixel inside and adding one back, held
    // within the range. Doubling {0, 0, 10, 10} takes 9 to 18 and then 19, not 20. Halving the
    // wrapped edge starts from kMin - 1, which wraps to kMax, gets 1073741823.5, rounds it to
    // 1073741824 and ends at 1073741825.
    const Case cases[] = {
        {"inside the range", Scale::unit, Way::toDevice, {-10, -10, 10, 10}, {-10, -10, 10, 10}},
        {"the lowest pixel", Scale::unit, Way::toDevice, {kMin, kMin, kMin + 1, kMin + 1},
         {kMin, kMin, kMin + 1, kMin + 1}},
        {"the highest whole pixel", Scale::unit, Way::toDevice, {kMax - 1, kMax - 1, kMax, kMax},
         {kMax - 1, kMax - 1, kMax, kMax}},
        {"an edge wrapped one past the top ends at the top", Scale::unit, Way::toDevice, {0, 0, kMin, kMin},
         {0, 0, kMax, kMax}},
        {"a position at the top plus one", Scale::unit, Way::toDevice, {kMax, kMax, kMin, kMin},
         {kMax, kMax, kMax, kMax}},
        {"the same on the way back", Scale::unit, Way::toLogical, {0, 0, kMin, kMin}, {0, 0, kMax, kMax}},
        {"doubling inside the range", Scale::doubling, Way::toDevice, {0, 0, 10, 10}, {0, 0, 19, 19}},
        {"doubling below the range saturates", Scale::doubling, Way::toDevice, {kMin, kMin, 0, 0},
         {kMin, kMin, -1, -1}},
        {"doubling above the range saturates", Scale::doubling, Way::toDevice, {0, 0, kMax, kMax},
         {0, 0, kMax, kMax}},
        {"doubling an inverted rectangle keeps it inverted", Scale::doubling, Way::toDevice,
         {0, 0, kMin + 1, kMin + 1}, {0, 0, kMin + 1, kMin + 1}},
        {"halving the wrapped edge", Scale::doubling, Way::toLogical, {0, 0, kMin, kMin},
         {0, 0, 1073741825, 1073741825}},
        {"halving the lowest pixel", Scale::doubling, Way::toLogical, {kMin, kMin, kMin + 1, kMin + 1},
         {-1073741824, -1073741824, -1073741823, -1073741823}},
        {"quartering the wrapped edge", Scale::quartering, Way::toDevice, {0, 0, kMin, kMin},
         {0, 0, 536870913, 536870913}},
        {"quadrupling saturates", Scale::quartering, Way::toLogical, {0, 0, kMax, kMax}, {0, 0, kMax, kMax}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaledDC m(c.scale);
        RECT r = c.in;
        if (c.way == Way::toDevice)
            KelLPRecttoDP(&m.dc, &r);
        else
            KelDPRecttoLP(&m.dc, &r);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST(KelRectConversion, FillsInsideTheRangeAreUnchangedAndExtremeOnesReachTheEdge)
{
    struct Case { const char* name; RECT logical; CRect ink; };
    // The same arithmetic plus the origin: an edge at 40 gives 39 / 4 = 9.75, rounded to 10, plus
    // 1, plus 20, so the ink ends at 31. Ink is read from the bitmap, so whatever lies beyond its
    // 40 pixels is cut off.
    const Case cases[] = {
        // 4 logical units a pixel, logical (0, 0) at device (20, 20).
        {"inside the range", {0, 0, 40, 40}, CRect(20, 20, 31, 31)},
        {"inside the range, negative", {-40, -20, 1, 1}, CRect(10, 15, 21, 21)},
        {"an edge wrapped one past the top fills to the bitmap's edge", {0, 0, kMin, kMin},
         CRect(20, 20, ScaledDC::kSize, ScaledDC::kSize)},
        {"a position at the top plus one is far off", {kMax, kMax, kMin, kMin}, CRect(0, 0, 0, 0)},
        {"a rectangle from the bottom of the range", {kMin, kMin, 4, 4}, CRect(0, 0, 22, 22)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaledDC m(Scale::quartering, {20, 20});
        KelFillSolidRect(&m.dc, &c.logical, kInk);
        EXPECT_TRUE(m.Ink() == c.ink) << m.Ink().left << "," << m.Ink().top << "," << m.Ink().right << ","
                                      << m.Ink().bottom;
    }
}

} // namespace
