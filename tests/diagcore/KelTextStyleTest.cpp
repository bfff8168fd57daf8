/*
 * Checks text styles as values first (alignment codes, orientation, equality, the stored bytes,
 * drawing) and then the manager that owns lists of them. The archive tests build records byte by
 * byte with Bytes and run a lambda over an archive through StoreBytes, LoadBytes or LoadCause, so
 * a change of layout shows up as a byte difference, not just as a failed round trip. The manager's
 * default styles depend on a font catalogue shared by the tests, which one test replaces and must
 * put back.
 */
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelTextStyleMgr.h"

#include "platform/CGdiObject.h"
#include "uibase/KeDrawHelpers.h"

#include "ListFixtures.h"
#include "tests/support/MemoryCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Empty runs first, so a field the caller does not set is stored and compared as zero.
KeLogFont Face(const char* face, LONG height = 42)
{
    KeLogFont f;
    f.Empty();
    f.lfHeight = height;
    std::strcpy(f.lfFaceName, face);
    return f;
}

// Alignment has two forms: a code for each axis and a combined bit mask. Bits 8, 16 and 32 stand
// for horizontal 1, 2 and 3, and bits 1, 2 and 4 for vertical 4, 5 and 6. The default pair 1 and 4
// therefore reads back as 8 + 1 = 9.
TEST(KelTextStyle, DefaultsAndAlignment)
{
    KelTextStyle s;
    EXPECT_EQ(s.GetHorizontalAlign(), 1);
    EXPECT_EQ(s.GetVerticalAlign(), 4);
    EXPECT_EQ(s.GetColor(), 0x02000000u);
    EXPECT_FALSE(s.IsHiddenInSymGenMode() || s.IsHiddenOutofSymGenMode());
    EXPECT_EQ(s.GetAlignment(), 9);

    // For 2 | 32, the 32 gives horizontal 3 and the 2 gives vertical 5. A mask with no usable bit
    // for an axis falls back to 1 or 4, and with two bits for one axis the lower one wins, as in
    // the last row.
    struct { WORD bits; WORD h, v; } rows[] = {
        {2 | 32, 3, 5}, {4 | 16, 2, 6}, {1 | 8, 1, 4}, {64, 1, 4}, {0, 1, 4}, {1 | 2 | 8 | 16, 1, 4},
    };
    for (const auto& r : rows) {
        KelTextStyle t;
        t.SetAlignment(r.bits);
        EXPECT_EQ(t.GetHorizontalAlign(), r.h) << r.bits;
        EXPECT_EQ(t.GetVerticalAlign(), r.v) << r.bits;
    }
    // The two-argument form takes codes, not bits, and a zero leaves its axis as it was:
    // horizontal stays 1 while vertical becomes 7.
    s.SetAlignment(0, 7);
    EXPECT_EQ(s.GetHorizontalAlign(), 1);
    EXPECT_EQ(s.GetAlignment(), 8 | 64);   // baseline only comes out of GetAlignment
    // Vertical 7 survives from the call before, so 64 stays in the mask and only the horizontal
    // bit goes from 8 to 32.
    s.SetAlignment(3, 0);
    EXPECT_EQ(s.GetAlignment(), 32 | 64);

    const KelTextStyle named("Title", Face("Arial"), 4 | 16);
    EXPECT_STREQ(named.GetName(), "Title");
    EXPECT_EQ(named.GetAlignment(), 4 | 16);
    EXPECT_STREQ(named.GetLogFont().lfFaceName, "Arial");
}

TEST(KelTextStyle, Orientation)
{
    // Escapement is in tenths of a degree and the division drops the fraction towards zero: 455
    // gives 45, -455 gives -45 and not -46, and 9 gives 0.
    struct { LONG escapement; SHORT degrees; } rows[] = {{455, 45}, {-455, -45}, {900, 90}, {9, 0}, {0, 0}};
    for (const auto& r : rows) {
        KelTextStyle s;
        s.GetLogFont().lfEscapement = r.escapement;
        EXPECT_EQ(s.GetOrientation(), r.degrees) << r.escapement;
    }
    KelTextStyle s;
    // A value put in lfOrientation beforehand shows that SetOrientation writes lfEscapement alone.
    s.GetLogFont().lfOrientation = 123;
    s.SetOrientation(-30);
    EXPECT_EQ(s.GetLogFont().lfEscapement, -300);
    EXPECT_EQ(s.GetLogFont().lfOrientation, 123);
}

TEST(KelTextStyle, EqualityAndCopies)
{
    // Only the names differ, which separates the two comparisons: IsEqualAttrib ignores the name,
    // operator== counts it.
    KelTextStyle a("Label", Face("Arial"), 9), b("Other", Face("Arial"), 9);
    EXPECT_TRUE(a.IsEqualAttrib(&b, 0));
    EXPECT_FALSE(a == b);
    KelTextStyle c(a);
    EXPECT_TRUE(c == a);
    c.GetLogFont().lfOrientation = 77;   // not compared
    EXPECT_TRUE(c == a);
    c.SetHiddenOutofSymGenMode(TRUE);
    EXPECT_FALSE(c == a);
    c = a;
    c.SetColor(1);
    EXPECT_FALSE(c.IsEqualAttrib(&a, 0));
    // A style of another class compares unequal instead of being read as a text style.
    KelGraphicStyle plain;
    EXPECT_FALSE(a.IsEqualAttrib(&plain, 0));

    a.SetMarked(7, TRUE);
    std::unique_ptr<KelGraphicStyle> clone(a.Clone());
    auto* copy = dynamic_cast<KelTextStyle*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == a);
    EXPECT_FALSE(copy->IsMarked(DWORD(7)));   // mark ids stay behind
}

TEST(KelTextStyle, StoredRecordAndRoundTrip)
{
    KelTextStyle s("Note", Face("Courier New"), 2 | 32);
    s.SetColor(0x00102030);
    s.SetHiddenInSymGenMode(TRUE);
    // The archive's reserved flag is raised beforehand to show that Store clears it and does not
    // let it into the flags byte, which stays 0x01 below.
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
        ar.SetReservedFlag(TRUE);
        s.Store(ar);
        EXPECT_FALSE(ar.GetReservedFlag());
    });
    // Record order: name, flags byte, five 32-bit font fields starting with the height, eight
    // single-byte font fields, face name, horizontal code, vertical code, colour. The codes are
    // stored, not the mask, so 2 | 32 appears as 3 and 5.
    Bytes expected;
    expected.text("Note").u8(0x01);
    expected.u32(42).u32(0).u32(0).u32(0).u32(0).zeros(8).text("Courier New");
    expected.u8(3).u8(5).u32(0x00102030);
    EXPECT_EQ(bytes, expected.v);
    LoadBytes(bytes, [&](KeArchive& ar) {
        KelTextStyle back;
        back.Load(ar);
        EXPECT_TRUE(back == s);
    });

    // 0x86 sets bits 1, 2 and 7. Bit 1 is the hidden-outside flag, bit 7 is passed on to the
    // archive's reserved flag, and bit 2 has no effect on the style. The 28 zeros cover the five
    // 32-bit and eight single-byte font fields.
    Bytes flags;
    flags.text("F").u8(0x86).zeros(28).text("").u8(1).u8(4).u32(0);
    LoadBytes(flags.v, [](KeArchive& ar) {
        KelTextStyle back;
        back.Load(ar);
        EXPECT_TRUE(back.IsHiddenOutofSymGenMode());
        EXPECT_FALSE(back.IsHiddenInSymGenMode());
        EXPECT_TRUE(ar.GetReservedFlag());
        // The name "F" takes the first five bytes of the record, which puts the flags byte at
        // index 5.
        const ByteVec again = StoreBytes([&](KeArchive& out) { back.Store(out); });
        EXPECT_EQ(again[5], 0x02);   // bits 2 to 7 written 0
    });

    // Forty characters exceed the 32, terminator included, that a Windows LOGFONT face name holds;
    // the load must throw and not cut the name short.
    Bytes longFace;
    longFace.text("L").u8(0).zeros(28).text(std::string(40, 'f').c_str()).u8(1).u8(4).u32(0);
    EXPECT_EQ(LoadCause(longFace.v, [](KeArchive& ar) {
                  KelTextStyle back;
                  back.Load(ar);
              }),
              CArchiveException::generic);
}

TEST(KelTextStyleMgr, DefaultStylesFromTheInstalledFaces)
{
    KelTextStyleMgr mgr;
    mgr.CreateDefTextStyles();
    const char* names[] = {"Style Arial", "Style Courier New", "Style Times New Roman"};
    const char* faces[] = {"Arial", "Courier New", "Times New Roman"};
    ASSERT_EQ(mgr.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const KelTextStyle* s = mgr.GetTextStyleList().GetAt(i);
        EXPECT_STREQ(s->GetName(), names[i]);
        EXPECT_STREQ(s->GetLogFont().lfFaceName, faces[i]);
        EXPECT_EQ(s->GetLogFont().lfHeight, 42);
        EXPECT_EQ(s->GetLogFont().lfWidth, 0);
        EXPECT_EQ(s->GetAlignment(), 9);
        EXPECT_EQ(s->GetColor(), 0x02000000u);
    }
    // The default style is the first in the list, so the order in which the faces are added
    // matters.
    EXPECT_EQ(mgr.GetDefaultTextStyle(), mgr.GetTextStyleList().GetAt(0));
    mgr.CreateDefTextStyles();   // not made unique: added again
    EXPECT_EQ(mgr.GetCount(), 6);

    KeLogFont font;
    KelTextStyleMgr::GetDefaultLogFont(font);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfHeight, 42);
    KelTextStyle temp;
    // The temporary style takes its font from the same source as GetDefaultLogFont.
    KelTextStyleMgr::GetTempStyle(&temp);
    EXPECT_TRUE(temp.GetLogFont() == font);
}

TEST(KelTextStyleMgr, WithoutTheFacesNothingIsAdded)
{
    const char* const others[] = {"Some Other Face"};
    // With count 0 the array pointer is still non-null, which means a catalogue with no faces; a
    // null pointer, used at the end, brings the usual faces back.
    for (int count : {0, 1}) {
        SCOPED_TRACE(count ? "other faces only" : "an empty catalogue");
        SetEnumeratedFontFamilies(others, count);
        KelTextStyleMgr mgr;
        mgr.CreateDefTextStyles();
        EXPECT_EQ(mgr.GetCount(), 0);
        KeLogFont font;
        // A non-zero height beforehand proves that the font is cleared when Arial is missing, not
        // merely left untouched.
        font.lfHeight = 5;
        KelTextStyleMgr::GetDefaultLogFont(font);
        KeLogFont zero;
        zero.Empty();
        EXPECT_TRUE(font == zero);
        EXPECT_EQ(font.lfOrientation, 0);
    }
    // Later tests that create default styles need the usual faces, and the three styles made here
    // confirm that they are back.
    SetEnumeratedFontFamilies(nullptr, 0);
    KelTextStyleMgr back;
    back.CreateDefTextStyles();
    EXPECT_EQ(back.GetCount(), 3);
}

TEST(KelTextStyleMgr, DamagedListsEndInTheArchiveException)
{
    Bytes twice;   // one style listed twice: two claims
    twice.u32(2).u8(0x80).className("KelTextStyle").text("A").u8(0).zeros(28).text("").u8(1).u8(4).u32(0);
    // The second entry is a reference back to the style already read, not a second record.
    // Accepting it would leave one style owned twice by the list.
    twice.u8(0x40).u16(2);
    Bytes lineStyle;   // a line style where a text style must stand
    lineStyle.u32(1).u8(0x80).className("KelLineStyle").text("L").u32(0).u8(0).u32(0).u8(0).u16(0).u16(0).u32(0).u8(0);
    const struct { const char* name; ByteVec bytes; int cause; } rows[] = {
        {"a style listed twice", twice.v, CArchiveException::badIndex},
        {"a line style in a text-style list", lineStyle.v, CArchiveException::badClass},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The manager lives inside the lambda, so the exception also runs the destructor of a
        // partly loaded manager.
        EXPECT_EQ(LoadCause(r.bytes, [](KeArchive& ar) {
                      KelTextStyleMgr mgr;
                      mgr.Load(ar);
                  }),
                  r.cause);
    }
}

TEST(KelTextStyleMgr, LookupsAndUniqueNames)
{
    KelTextStyleMgr mgr;
    EXPECT_EQ(mgr.GetDefaultTextStyle(), nullptr);
    // An empty name gets the stem "Style " before its number. For a given stem the number moves
    // past those in use, so "Title" becomes "Title02" beside "Title01".
    KeString name;
    mgr.MakeUniqueStyleName(name);
    EXPECT_STREQ(name, "Style 01");
    mgr.AddNewTextStyle(new KelTextStyle("Title01", Face("Arial"), 9));
    mgr.AddNewTextStyle(new KelTextStyle("Label", Face("Arial", 30), 9));
    KeString title("Title");
    mgr.MakeUniqueStyleName(title);
    EXPECT_STREQ(title, "Title02");
    KeString fresh("Fresh");
    mgr.MakeUniqueStyleName(fresh);
    EXPECT_STREQ(fresh, "Fresh01");   // a number even when the name is free

    EXPECT_EQ(mgr.FindStyleByName("label"), nullptr);
    ASSERT_NE(mgr.FindStyleByName("Label"), nullptr);
    // Height 30 matches "Label" but not "Title01", whose height is 42; the differing name defeats
    // FindMatch only.
    const KelTextStyle probe("Else", Face("Arial", 30), 9);
    EXPECT_EQ(mgr.FindMatch(probe), nullptr);
    EXPECT_EQ(mgr.FindMatchAttribOnly(probe), mgr.FindStyleByName("Label"));
    KelTextStyle exact(*mgr.FindStyleByName("Label"));
    EXPECT_EQ(mgr.FindMatch(exact), mgr.FindStyleByName("Label"));
}

TEST(KelTextStyleMgr, RoundTripCopiesAndMerges)
{
    KelTextStyleMgr mgr;
    mgr.AddNewTextStyle(new KelTextStyle("Label", Face("Arial"), 9));
    mgr.AddNewTextStyle(new KelTextStyle("Title", Face("Times New Roman"), 16 | 2));
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { ar << &mgr; });
    LoadBytes(bytes, [&](KeArchive& ar) {
        KelTextStyleMgr* back = nullptr;
        KeReadOwnedObject(ar, back);
        // KeReadOwnedObject leaves the object to the caller, so it is wrapped before an assertion
        // can return early.
        std::unique_ptr<KelTextStyleMgr> owned(back);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetCount(), 2);
        EXPECT_TRUE(*back->FindStyleByName("Title") == *mgr.FindStyleByName("Title"));
    });

    KelTextStyleMgr copy(mgr);
    EXPECT_NE(copy.FindStyleByName("Label"), mgr.FindStyleByName("Label"));
    // Self-assignment must not empty the list before copying from it.
    copy = copy;
    EXPECT_EQ(copy.GetCount(), 2);

    // "label" has the attributes of the existing "Label" but another case, while "Label" has a
    // different face. Only the second is paired.
    KelTextStyleMgr loaded;
    loaded.AddNewTextStyle(new KelTextStyle("label", Face("Arial"), 9));
    loaded.AddNewTextStyle(new KelTextStyle("Label", Face("Courier New"), 9));
    KelPtrMap<CObject> map;
    BuildDupTextStylesPtrMap(map, mgr, loaded);
    ASSERT_EQ(map.GetCount(), 1);   // by name alone, with case
    EXPECT_EQ(map.GetOldAt(0), mgr.FindStyleByName("Label"));
    EXPECT_EQ(map.GetNewAt(0), loaded.FindStyleByName("Label"));

    // The pair in the map is the listed one, so "label" is unlisted and moves to mgr, giving 2 + 1
    // = 3. The receiver takes from loaded before loaded lets go; the other way round there would
    // be nothing left to take.
    KelPtrUpdate update(&map);
    mgr.AdoptUnlistedOrphans(update, &loaded);
    loaded.UnlistedMakeOrphans(update);
    EXPECT_EQ(mgr.GetCount(), 3);
    EXPECT_EQ(loaded.GetCount(), 1);
    // The same two steps for the listed style: "Label" goes to dialog and loaded ends up empty.
    KelTextStyleMgr dialog;
    dialog.TransferListed(update, &loaded);
    loaded.ListedMakeOrphans(update);
    EXPECT_EQ(dialog.GetCount(), 1);
    EXPECT_EQ(loaded.GetCount(), 0);
}

// Draws and erases a text in a style on a white memory DC.
TEST(KelTextStyle, DrawingInTheChosenColourAndErasing)
{
    MemoryCanvas canvas(400, 200);
    CDC& dc = canvas.dc;
    dc.SetBkColor(RGB(255, 255, 255));
    Kel2Draw draw(&dc, nullptr);
    KelTextStyle s("T", Face("Arial", 40), 9);
    s.SetColor(RGB(200, 0, 0));
    auto count = [&](COLORREF c) { return canvas.Count(c); };
    // With own colour off, the draw context's colour replaces the style's, so no red pixel may
    // appear. The pixel counts are low minimums because glyph shapes depend on the font.
    draw.m_bUseOwnColor = FALSE;
    draw.m_color = RGB(0, 0, 200);
    s.DrawObject(&draw, KePoint(20, 20), 0, KeString("Flow"), FALSE);
    EXPECT_GT(count(RGB(0, 0, 200)), 50);
    EXPECT_EQ(count(RGB(200, 0, 0)), 0);

    draw.m_color = RGB(255, 255, 255);   // the erase colour
    // Own colour is still off here, which is what makes the erase use white; position, angle and
    // text must repeat the first call to cover the same pixels.
    s.DrawObject(&draw, KePoint(20, 20), 0, KeString("Flow"), TRUE);
    EXPECT_EQ(count(RGB(0, 0, 200)), 0);   // removed pixel for pixel

    // With own colour on, the style's red is used although the context still holds white, here for
    // text turned by 90 degrees.
    draw.m_bUseOwnColor = TRUE;
    s.DrawObject(&draw, KePoint(200, 100), 90, KeString("Up"), FALSE);
    EXPECT_GT(count(RGB(200, 0, 0)), 20);
}

} // namespace
