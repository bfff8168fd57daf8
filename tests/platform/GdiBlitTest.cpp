// Block transfers between DCs of the same scale, against the rule worked
// out here pixel by pixel: each destination pixel inside the clip and the
// destination rectangle takes the raster operation of the source pixel at
// the same offset from the source rectangle, when that pixel lies on the
// source's surface; every other pixel stays. Covers clips of several
// rectangles (each pixel once, which XOR shows), the window system's clip,
// rectangles partly off either surface, mappings that scale or flip both
// DCs alike, and a DC copying onto itself.
#include "GdiTestSupport.h"

#include "platform/CGdiObject.h"
#include "platform/LayerLog.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kW = 40, kH = 30;

// Pixels that differ everywhere, their alpha included (a transfer gives
// every pixel it writes an opaque alpha).
void Scramble(QImage& image, uint32_t seed)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            row[x] = seed;
        }
    }
}

// The stored pixel, alpha and all (QImage::pixel makes RGB32 opaque).
uint32_t Raw(const QImage& image, QPoint p)
{
    return reinterpret_cast<const uint32_t*>(image.constScanLine(p.y()))[p.x()];
}

uint32_t Apply(DWORD rop, uint32_t s, uint32_t d)
{
    switch (rop) {
    case SRCCOPY: return s | 0xFF000000u;
    case SRCINVERT: return (s ^ d) | 0xFF000000u;
    case SRCAND: return (s & d) | 0xFF000000u;
    case SRCPAINT: return (s | d) | 0xFF000000u;
    case NOTSRCCOPY: return ~s | 0xFF000000u;
    }
    ADD_FAILURE() << "no rule for " << rop;
    return d;
}

// A mapping of scale device pixels a logical unit, y downwards or flipped,
// with the logical origin at a device point.
struct Mapping {
    int scale = 1;
    bool flipY = false;
    POINT origin{0, 0};

    void Set(CDC& dc) const
    {
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1, 1);
        dc.SetViewportExt(scale, flipY ? -scale : scale);
        dc.SetViewportOrg(origin.x, origin.y);
    }
    QPoint Device(int x, int y) const
    {
        return QPoint(origin.x + scale * x, origin.y + (flipY ? -scale : scale) * y);
    }
    // The device rectangle of a logical one: its top-left corner and size.
    QRect Box(int x, int y, int w, int h) const
    {
        const QPoint a = Device(x, y), b = Device(x + w, y + h);
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    }
};

struct Case {
    const char* name;
    int x, y, w, h, xSrc, ySrc;
    Mapping dstMap, srcMap;
    std::vector<QRect> clip;         ///< device units; none: no clip
    std::vector<QRect> systemClip;   ///< the window system's; none: none
    bool ontoItself = false;
};

QRegion RegionOf(const std::vector<QRect>& rects)
{
    QRegion r;
    for (const QRect& q : rects)
        r += q;
    return r;
}

const Case kCases[] = {
    {"the whole surface", 0, 0, kW, kH, 0, 0, {}, {}, {}, {}},
    {"offset, partly off both surfaces", 25, -4, 30, 20, -6, 15, {}, {}, {}, {}},
    {"the source left of and above its surface", 3, 2, 20, 12, -8, -5, {}, {}, {}, {}},
    {"clipped to a rectangle", 2, 3, 30, 20, 1, 0, {}, {}, {QRect(5, 4, 12, 9)}, {}},
    {"a clip of several rectangles", 0, 0, kW, kH, 3, 2, {}, {},
     {QRect(0, 0, 10, 30), QRect(12, 5, 20, 4), QRect(14, 20, 26, 10)}, {}},
    {"the window system's clip as well", 1, 1, 35, 25, 0, 0, {}, {}, {QRect(0, 0, 30, 30)},
     {QRect(4, 4, 8, 8), QRect(20, 10, 15, 15)}},
    {"both DCs at two pixels a unit", 2, 1, 12, 9, 1, 3, {2, false, {3, -1}}, {2, false, {-5, 2}}, {}, {}},
    {"both DCs flipped", 2, -12, 12, 9, 1, -10, {2, true, {0, 0}}, {2, true, {4, 1}}, {QRect(0, 0, 25, 30)}, {}},
    {"onto itself, down and right", 3, 2, 30, 20, 0, 0, {}, {}, {}, {}, true},
    {"onto itself, up and left, clipped", 0, 0, 30, 20, 5, 4, {}, {}, {QRect(0, 0, 20, 30), QRect(22, 0, 10, 10)},
     {}, true},
};

TEST(GdiBlitSameScale, EachPixelAsTheRuleGivesIt)
{
    for (const Case& c : kCases)
        for (DWORD rop : {SRCCOPY, SRCINVERT, SRCAND, NOTSRCCOPY}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(rop);
            ImageDC dst(kW, kH);
            ImageDC srcImage(kW - 7, kH - 5);
            Scramble(dst.image, 7);
            Scramble(srcImage.image, 99);
            ImageDC& src = c.ontoItself ? dst : srcImage;
            c.dstMap.Set(dst.dc);
            if (!c.ontoItself)
                c.srcMap.Set(src.dc);
            if (!c.clip.empty()) {
                CRgn clip;
                ASSERT_TRUE(clip.CreateRectRgn(0, 0, 0, 0));
                for (const QRect& r : c.clip) {
                    CRgn part;
                    ASSERT_TRUE(part.CreateRectRgn(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
                    clip.CombineRgn(&clip, &part, RGN_OR);
                }
                dst.dc.SelectClipRgn(&clip);
            }
            const QRegion system = RegionOf(c.systemClip);
            if (!c.systemClip.empty()) {
                ASSERT_TRUE(SetSystemClipOfDC(dst.dc.GetSafeHdc(), &system));
            }
            const QImage before = dst.image.copy(), source = src.image.copy();

            ASSERT_TRUE(dst.dc.BitBlt(c.x, c.y, c.w, c.h, &src.dc, c.xSrc, c.ySrc, rop));

            const Mapping& srcMap = c.ontoItself ? c.dstMap : c.srcMap;
            const QRect dbox = c.dstMap.Box(c.x, c.y, c.w, c.h);
            const QRect sbox = srcMap.Box(c.xSrc, c.ySrc, c.w, c.h);
            ASSERT_EQ(dbox.size(), sbox.size());
            QRegion shown = QRegion(dbox) & QRegion(0, 0, kW, kH);
            if (!c.clip.empty())
                shown &= RegionOf(c.clip);
            if (!c.systemClip.empty())
                shown &= system;
            int written = 0, differing = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const QPoint at(x, y);
                    uint32_t want = Raw(before, at);
                    const QPoint from = at - dbox.topLeft() + sbox.topLeft();
                    if (shown.contains(at) && source.rect().contains(from)) {
                        want = Apply(rop, Raw(source, from), Raw(before, at));
                        ++written;
                    }
                    const uint32_t got = Raw(dst.image, at);
                    if (got != want && differing++ < 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got << " not " << want;
                }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(written, 20);
        }
}

// A raster operation the layer lacks (MERGECOPY, 0x00C000CA) fails as on
// the platform, leaves the destination as it was, and is logged once per
// kind however often it is asked.
TEST(GdiBlitRefused, UnservedRasterOperationIsLogged)
{
    LayerLogClear();
    ImageDC dst(kW, kH), src(kW, kH);
    Scramble(dst.image, 3);
    Scramble(src.image, 5);
    const QImage before = dst.image.copy();
    const DWORD mergeCopy = 0x00C000CA;
    EXPECT_FALSE(dst.dc.BitBlt(0, 0, 10, 10, &src.dc, 0, 0, mergeCopy));
    EXPECT_FALSE(dst.dc.BitBlt(2, 2, 5, 5, &src.dc, 0, 0, mergeCopy));
    EXPECT_EQ(dst.image, before);
    EXPECT_TRUE(dst.dc.BitBlt(0, 0, 4, 4, &src.dc, 0, 0, SRCCOPY));

    const std::vector<LayerLogEntry>& log = LayerLogEntries();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].call, "BitBlt");
    EXPECT_EQ(log[0].what, "raster operation 0x00C000CA");
    EXPECT_EQ(log[0].count, 2u);
    LayerLogClear();
    EXPECT_TRUE(LayerLogEntries().empty());
}

} // namespace
