// Object handles and their wrappers: ownership, selection, temporary
// wrappers, memory DCs and bitmaps.
#include "tests/platform/GdiTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Pins down who owns a graphics object or DC and when it can be deleted, for raw handles and
// wrappers alike. The tests create objects, select them into memory or image DCs, try to delete
// them, and ask GetObjectType or GetDeviceCaps whether a handle still names something. An object
// cannot be deleted while it is selected, so the previous one goes back first or the DC is
// deleted. Temporary wrappers last until DeleteTempMap, so pointers to them must not be used after
// it.
TEST(GdiObjects, SelectObjectAnswersThePreviousObject)
{
    ImageDC img(4, 4);
    // The pens are declared after the image and so end while its DC still lives. Selecting the
    // first pen back must come before that, or the pen still selected could not be deleted.
    CPen a(PS_SOLID, 0, kRed), b(PS_DASH, 0, kBlue);
    CPen* first = img.dc.SelectObject(&a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(img.dc.SelectObject(&b), &a);   // a wrapped handle answers its wrapper
    EXPECT_EQ(img.dc.SelectObject(first), &b);
    EXPECT_EQ(img.dc.SelectObject(static_cast<CPen*>(nullptr)), nullptr);
    CGdiObject::DeleteTempMap();
}

TEST(GdiObjects, ASelectedObjectIsNotDeleted)
{
    ImageDC img(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 3, kRed);
    HGDIOBJ old = SelectObject(img.dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    SelectObject(img.dc, old);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteObject(pen));              // a stale handle names nothing
    EXPECT_EQ(SelectObject(img.dc, pen), nullptr);
}

TEST(GdiObjects, ADeletedDcKeepsNoObjectSelected)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(kRed);
    SelectObject(dc, brush);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(dc));
    // No other brush was selected first: deleting the DC is enough to let go of the one in it.
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObjects, WrappersDeleteTheirObjectsAndTemporariesDoNot)
{
    HGDIOBJ handle = nullptr;
    {
        CBrush brush(kBlue);
        handle = brush.m_hObject;
        // FromHandle finds the wrapper that owns the handle before it would make a temporary one.
        EXPECT_EQ(CGdiObject::FromHandle(handle), &brush);
        EXPECT_EQ(GetObjectType(handle), DWORD(OBJ_BRUSH));
    }
    EXPECT_EQ(GetObjectType(handle), 0u);

    HPEN raw = CreatePen(PS_DOT, 0, kRed);
    CPen* temp = CPen::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CPen::FromHandle(raw), temp);   // the same temporary until the map is emptied
    LOGPEN lp{};
    EXPECT_EQ(temp->GetLogPen(&lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
    CGdiObject::DeleteTempMap();
    EXPECT_EQ(GetObjectType(raw), DWORD(OBJ_PEN));   // still alive
    EXPECT_TRUE(DeleteObject(raw));

    CPen detached(PS_SOLID, 1, kBlack);
    // Detach hands the handle to the caller, so the wrapper's end deletes nothing and the pen must
    // be freed by hand.
    HGDIOBJ kept = detached.Detach();
    EXPECT_EQ(detached.m_hObject, nullptr);
    EXPECT_TRUE(DeleteObject(kept));
}

TEST(GdiObjects, ABitmapIsInOneMemoryDcAtATime)
{
    CDC a, b;
    ASSERT_TRUE(a.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(b.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&a, 10, 5));
    BITMAP bm{};
    ASSERT_EQ(bitmap.GetBitmap(&bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 5);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    CBitmap* old = a.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(b.SelectObject(&bitmap), nullptr);
    EXPECT_FALSE(::DeleteObject(bitmap.m_hObject));   // still selected: kept
    // Putting the old bitmap back into the first DC is what frees this one for the second, which
    // refused it above.
    a.SelectObject(old);
    EXPECT_NE(b.SelectObject(&bitmap), nullptr);
    b.SetPixel(9, 4, kRed);
    EXPECT_EQ(b.GetPixel(9, 4), kRed);
    EXPECT_EQ(b.GetPixel(10, 4), CLR_INVALID);   // drawing stops at the bitmap's edge
    // An image DC takes no bitmap.
    ImageDC img(4, 4);
    CBitmap other;
    ASSERT_TRUE(other.CreateCompatibleBitmap(&img.dc, 2, 2));
    EXPECT_EQ(img.dc.SelectObject(&other), nullptr);
    b.SelectObject(old);
    CGdiObject::DeleteTempMap();
}

TEST(GdiObjects, BitmapsOverTheSizeLimitAreRefused)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    struct Case { const char* name; int w, h; bool made; LONG bw, bh; };
    // A zero in either direction gives a 1 by 1 bitmap, not 1 by 40. The two oversized products,
    // 10^10 and 4294967294, do not fit a signed 32-bit integer, so a check on a wrapped product
    // could let them through.
    const Case cases[] = {
        {"ordinary", 800, 600, true, 800, 600},
        {"zero makes one pixel", 0, 40, true, 1, 1},
        {"negative", -5, 5, false, 0, 0},
        {"too many pixels", 100000, 100000, false, 0, 0},
        {"too wide", 0x7FFFFFFF, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBitmap bitmap;
        EXPECT_EQ(bitmap.CreateCompatibleBitmap(&dc, c.w, c.h), c.made ? TRUE : FALSE);
        if (c.made) {
            BITMAP bm{};
            bitmap.GetBitmap(&bm);
            EXPECT_EQ(bm.bmWidth, c.bw);
            EXPECT_EQ(bm.bmHeight, c.bh);
        } else {
            EXPECT_EQ(bitmap.m_hObject, nullptr);
        }
    }
}

TEST(GdiObjects, CreateBitmapReadsItsBits)
{
    // The high bit is the leftmost pixel and a set bit is white. 0xA0 starts 101, so row 0 is
    // white, black, white; 0x40 starts 010, so row 1 is black, white, black. The second byte of
    // each row is padding.
    const BYTE mono[] = {0xA0, 0x00, 0x40, 0x00};   // rows of 3 pixels, padded to 16 bits
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 1, mono));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(1, 0), kBlack);
    EXPECT_EQ(dc.GetPixel(2, 0), kWhite);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    EXPECT_EQ(dc.GetPixel(0, 1), kBlack);
    dc.SelectObject(old);
    CBitmap bad;
    // At 8 bits a pixel two padded rows would take 8 bytes and the array has 4, so the refusal has
    // to come before any bits are read.
    EXPECT_FALSE(bad.CreateBitmap(3, 2, 1, 8, mono));
    CGdiObject::DeleteTempMap();
}

TEST(GdiObjects, PatternBrushesTileTheBitmapFromTheOrigin)
{
    const BYTE checker[] = {0x80, 0x00, 0x40, 0x00};   // 2 by 2
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 2, 1, 1, checker));
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&bitmap));
    ImageDC img(6, 4, kRed);
    // The right and bottom edges are left out: columns 1 to 4 of rows 1 and 2 are tiled, and a red
    // border one pixel wide remains.
    img.dc.FillRect(CRect(1, 1, 5, 3), &brush);
    // Device (1, 1) takes the tile's (1, 1), which is white.
    const std::vector<std::string> expected = {"rrrrrr", "r.#.#r", "r#.#.r", "rrrrrr"};
    EXPECT_EQ(img.Picture(Legend(), 0, 0, 6, 4), expected);
}

TEST(GdiObjects, CdcOwnsWhatItCreatesAndAttachesButNotTemporaries)
{
    HDC made = nullptr;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        made = dc.m_hDC;
        EXPECT_EQ(CDC::FromHandle(made), &dc);
        HDC another = CreateCompatibleDC(nullptr);
        // A refused Attach takes no ownership, so the caller still has to delete this DC.
        EXPECT_FALSE(dc.Attach(another));   // one DC per CDC
        EXPECT_TRUE(DeleteDC(another));
    }
    EXPECT_EQ(GetDeviceCaps(made, LOGPIXELSX), 0);   // deleted with its CDC

    HDC raw = CreateCompatibleDC(nullptr);
    CDC* temp = CDC::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->GetDeviceCaps(LOGPIXELSY), 96);
    CDC::DeleteTempMap();
    EXPECT_EQ(GetDeviceCaps(raw, LOGPIXELSY), 96);   // a temporary owns nothing
    CDC owner;
    EXPECT_TRUE(owner.Attach(raw));
    // Detach must come before DeleteDC, or the owner would still hold the handle and try to delete
    // it again at its end.
    EXPECT_EQ(owner.Detach(), raw);
    EXPECT_TRUE(DeleteDC(raw));
}

TEST(GdiObjects, StaleAndForeignHandlesFail)
{
    ImageDC img(4, 4);
    HRGN rgn = CreateRectRgn(0, 0, 2, 2);
    EXPECT_EQ(SelectObject(img.dc, reinterpret_cast<HGDIOBJ>(img.dc.m_hDC)), nullptr);   // a DC is no object to select
    EXPECT_EQ(LineTo(reinterpret_cast<HDC>(rgn), 3, 3), FALSE);
    EXPECT_EQ(CombineRgn(reinterpret_cast<HRGN>(img.dc.m_hDC), rgn, rgn, RGN_OR), ERROR);
    EXPECT_TRUE(DeleteObject(rgn));
    // The point lies inside the former rectangle, so the FALSE comes from the deleted handle and
    // not from the geometry.
    EXPECT_EQ(PtInRegion(rgn, 1, 1), FALSE);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(1)), nullptr);   // no window layer asked for it here
}

} // namespace
