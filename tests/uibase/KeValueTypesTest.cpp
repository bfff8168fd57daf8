/*
 * Pins down the arithmetic, edge conventions and archive bytes of the small value types for
 * points, rectangles and fonts. Rectangles are half-open, so inclusive corners, centres and growth
 * by a point all involve an adjustment of one. Storage tests compare exact bytes first and then
 * load the same bytes back, which catches a field order that is wrong in the same way on both
 * sides.
 */
#include "ArchiveFixtures.h"

#include "uibase/KeLogFont.h"
#include "uibase/KeRect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KePoint, ConstructionAndArithmetic)
{
    // The low word is x and the high word is y, each taken as signed 16 bits: 0x0003 gives 3 and
    // 0xFFFE gives -2.
    const KePoint packed(DWORD(0xFFFE0003));
    EXPECT_EQ(packed.x, 3);
    EXPECT_EQ(packed.y, -2);
    const KePoint fromSize(SIZE{4, 5});
    EXPECT_EQ(fromSize, KePoint(4, 5));

    KePoint p(10, 20);
    p += CPoint(1, 2);
    p -= CPoint(3, 3);
    EXPECT_EQ(p, KePoint(8, 19));
    EXPECT_EQ(CPoint(1, 2) + CPoint(3, 4), KePoint(4, 6));
    EXPECT_EQ(CPoint(1, 2) - CPoint(3, 4), KePoint(-2, -2));

    const KePoint unchanged(7, 7);
    // Assigning a size leaves the left operand alone and hands back a new point, so the result
    // must be used; that is why it compiles on a const point.
    const KePoint made = (unchanged = CSize(1, 2));
    EXPECT_EQ(unchanged, KePoint(7, 7));
    EXPECT_EQ(made, KePoint(1, 2));

    KePoint far(0x7FFFFFFF, -0x7FFFFFFF - 1);
    far += CPoint(1, -1);   // wraps as a 32-bit value would
    EXPECT_EQ(far, KePoint(-0x7FFFFFFF - 1, 0x7FFFFFFF));
    KePoint wide(0x7FFFFFF0, 0);
    // The offset is 0x7FFFFFF0 + 0x7FFFFFF0 = 4294967264, too large for a signed 32-bit value, yet
    // a factor of 1 must give the point back.
    wide.Size(KePoint(-0x7FFFFFF0, 0), 1.0, 1.0);   // an offset beyond 32 bits
    EXPECT_EQ(wide, KePoint(0x7FFFFFF0, 0));

    KePoint s(15, -5);
    s.Size(KePoint(10, 0), 1.5, 0.5);   // offsets 5 and -5: 7.5 and -2.5 round away from zero
    EXPECT_EQ(s, KePoint(18, -3));
}

TEST(KeRect, AccessorsOfTheHalfOpenRectangle)
{
    const KeRect r(0, 0, 10, 10);
    EXPECT_EQ(r.RightEdge(), 9);
    EXPECT_EQ(r.BottomEdge(), 9);
    EXPECT_EQ(r.Centre(), KePoint(4, 4));
    EXPECT_EQ(r.BottomRightCorner(), KePoint(9, 9));
    EXPECT_EQ(r.TopRightCorner(), KePoint(9, 0));
    EXPECT_EQ(r.BottomLeftCorner(), KePoint(0, 9));
    EXPECT_EQ(r.BottomRight(), CPoint(10, 10));
    EXPECT_EQ(KeRect(-10, -10, 0, 0).Centre(), KePoint(-5, -5));   // -11 / 2 truncates
    // The centre is (left + right - 1) / 2 in wider arithmetic: 2147483000 + 2147483600 - 1 is
    // 4294966599, and half of it truncates to 2147483299.
    EXPECT_EQ(KeRect(2147483000, -2147483000, 2147483600, -2147483600).Centre(), KePoint(2147483299, -2147483300));
    EXPECT_EQ(KeRect(CPoint(1, 2), CSize(3, 4)), KeRect(1, 2, 4, 6));
}

TEST(KeRect, GrowingByPoints)
{
    KeRect r(0, 0, 0, 0);
    r |= POINT{0, 0};
    r |= POINT{1, 0};
    EXPECT_EQ(r, KeRect(0, 0, 2, 1));
    KeRect alone(0, 0, 0, 0);
    // An all-zero rectangle counts as empty and takes the point's single pixel, without stretching
    // to include the origin.
    alone |= POINT{-3, 5};
    EXPECT_EQ(alone, KeRect(-3, 5, -2, 6));
    KeRect wide(0, 0, 4, 4);
    // A point at y 9 moves the exclusive bottom to 10, whereas the rectangle added below brings
    // its own exclusive edges and gets no extra one.
    wide |= POINT{-1, 9};
    EXPECT_EQ(wide, KeRect(-1, 0, 4, 10));
    wide |= RECT{20, 20, 21, 21};
    EXPECT_EQ(wide, KeRect(-1, 0, 21, 21));
}

TEST(KeRect, IntersectionAndOrder)
{
    struct { KeRect a, b; BOOL expected; } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE},   // touching edges
        {{0, 0, 10, 10}, {9, 9, 20, 20}, TRUE},
        {{0, 0, 10, 10}, {0, 10, 10, 20}, FALSE},
        {{10, 10, 0, 0}, {5, 5, 6, 6}, TRUE},       // unordered operand
        {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.IsIntersect(c.b), c.expected);
        EXPECT_EQ(c.b.IsIntersect(c.a), c.expected);
    }
    KeRect r(5, 8, 1, 2);
    r.OrderRect();
    EXPECT_EQ(r, KeRect(1, 2, 5, 8));
}

TEST(KeValueTypes, RoundTripsAndStoredForms)
{
    const KePoint p(-1, 2);
    const KeRect r(1, -2, 3, 4);
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
        p.Store(ar);
        r.Store(ar);
    });
    // Six 32-bit values follow each other with nothing between them: x, y, then left, top, right,
    // bottom. Loading must therefore use the same order as storing.
    EXPECT_EQ(bytes, Bytes().u32(0xFFFFFFFF).u32(2).u32(1).u32(0xFFFFFFFE).u32(3).u32(4).v);
    LoadBytes(bytes, [&](KeArchive& ar) {
        KePoint q;
        KeRect s;
        q.Load(ar);
        s.Load(ar);
        EXPECT_EQ(q, p);
        EXPECT_EQ(s, r);
    });
}

KeLogFont Arial()
{
    KeLogFont f;
    f.Empty();
    f.lfHeight = -42;
    f.lfWeight = FW_BOLD;
    f.lfEscapement = 900;
    f.lfItalic = 1;
    f.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strcpy(f.lfFaceName, "Arial");
    return f;
}

TEST(KeLogFont, StoredFormAndComparison)
{
    const KeLogFont f = Arial();
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { f.Store(ar); });
    Bytes expected;
    // These are height, width, escapement, orientation and weight; FW_BOLD is 700. Eight single
    // bytes follow, the last being VARIABLE_PITCH (2) with FF_SWISS (0x20), and then the face
    // name.
    expected.u32(DWORD(-42)).u32(0).u32(900).u32(0).u32(700);
    expected.u8(1).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0).u8(0x22).text("Arial");
    EXPECT_EQ(bytes, expected.v);
    LoadBytes(bytes, [&](KeArchive& ar) {
        KeLogFont g;
        g.Load(ar);
        EXPECT_TRUE(g == f);
    });

    KeLogFont turned = f;
    turned.lfOrientation = 450;
    EXPECT_TRUE(turned == f);   // the orientation is not compared
    KeLogFont other = f;
    other.lfFaceName[0] = 'a';
    EXPECT_TRUE(other != f);
    KeLogFont lighter = f;
    lighter.lfWeight = FW_NORMAL;
    EXPECT_TRUE(lighter != f);
}

TEST(KeLogFont, FaceNamesNeverOverrunTheMember)
{
    // 31 characters fit; 32 are refused before they are read.
    Bytes fits, tooLong;
    // Twenty bytes stand for the five 32-bit fields and eight for the single-byte ones, so that
    // the face name comes next.
    for (Bytes* b : {&fits, &tooLong})
        b->zeros(20).zeros(8);
    fits.text(std::string(31, 'f').c_str());
    tooLong.text(std::string(32, 'f').c_str());
    LoadBytes(fits.v, [](KeArchive& ar) {
        KeLogFont f;
        f.Load(ar);
        EXPECT_EQ(std::strlen(f.lfFaceName), 31u);
    });
    LoadBytes(tooLong.v, [](KeArchive& ar) {
        KeLogFont f;
        // Caught by hand to check the cause: generic shows that the length was refused, not that
        // the data ran out.
        try {
            f.Load(ar);
            FAIL() << "a 32-character face was read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::generic);
        }
    });

    LOGFONT unterminated{};
    // All 32 characters are filled with no terminator, so the constructor has to cut the name to
    // 31 to end it.
    std::memset(unterminated.lfFaceName, 'x', LF_FACESIZE);
    const KeLogFont copy(unterminated);
    EXPECT_EQ(std::strlen(copy.lfFaceName), 31u);
}

} // namespace
