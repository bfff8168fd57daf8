/*
 * Checks line styles and the manager that holds them: widths worked out from the strokes, fill
 * flags, attributes compared and copied by bit mask, stored bytes, built-in and unique names, and
 * the merging of two managers. Styles are built from offset and width pairs, named managers from
 * lists of names. The archive tests set expected or damaged records out byte by byte and load them
 * from memory. Merging depends on the order of calls: the map of duplicates comes first, then one
 * manager takes styles over, and after that the other lets go of them.
 */
#include "diagcore/model/KelLineStyleMgr.h"

#include "ListFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Stroke = KelLineStylePrimitive;

// The pairs give offset before width, while the stroke's constructor takes width first; both are
// small integers that convert silently, so the compiler would not catch a swap.
std::unique_ptr<KelLineStyle> StyleOf(std::initializer_list<std::pair<SHORT, WORD>> strokes)
{
    auto style = std::make_unique<KelLineStyle>();
    for (auto [offset, width] : strokes)
        style->GetList().AddTail(new Stroke(Stroke::penSolid, width, offset));
    return style;
}

TEST(KelLineStyle, ANewStyleHasTheDefaults)
{
    const KelLineStyle s;
    EXPECT_EQ(s.GetColor(), 0x020255FFu);
    EXPECT_FALSE(s.IsTicked());
    EXPECT_EQ(s.GetTickSpacing(), 254);
    EXPECT_EQ(s.GetTickSize(), 25);
    EXPECT_EQ(s.GetFillColor(), 0u);
    EXPECT_EQ(s.GetFillPattern(), 2);
    EXPECT_TRUE(s.IsFillHollow());
    EXPECT_TRUE(s.IsFillWinding());
    EXPECT_EQ(s.GetPolyFillMode(), 2);
    EXPECT_TRUE(s.IsHiddenInSymGenMode());
    EXPECT_FALSE(s.IsHiddenOutofSymGenMode());
    // 0x0D combines the hollow fill (0x01), the winding fill and the hiding in symbol mode read
    // above; without the hollow bit it is the 0x0C of the stored record further down.
    EXPECT_EQ(s.GetFlags(), 0x0D);
    EXPECT_TRUE(s.IsWidthWinPenZero());
    EXPECT_EQ(s.ComputeWidth(FALSE), 0);
}

TEST(KelLineStyle, Widths)
{
    // The width adds the furthest reach on each side of the path: strokes at 3 and -3, 2 wide,
    // reach 4 each way and give 8, while one at 10, 4 wide, reaches 12 on one side and 0 on the
    // other. A hairline counts as 1, and half of an odd 3 rounds up to 2. Ticks of size 25 span
    // 50, but widen the half width just when a tick type is set.
    struct {
        const char* name;
        std::initializer_list<std::pair<SHORT, WORD>> strokes;
        BYTE tickType;
        WORD width, widthWithTicks, halfWidthWithTicks;
    } rows[] = {
        {"one hairline", {{0, 0}}, 0, 1, 50, 1},
        {"two strokes either side", {{3, 2}, {-3, 2}}, 0, 8, 50, 4},
        {"one side only", {{10, 4}}, 0, 12, 50, 12},
        {"odd width", {{0, 3}}, 0, 3, 50, 2},
        {"ticks widen the half width", {{0, 4}}, 1, 4, 50, 25},
        {"no strokes", {}, 0, 0, 50, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto s = StyleOf(r.strokes);
        s->SetTickType(r.tickType);
        EXPECT_EQ(s->ComputeWidth(FALSE), r.width);
        EXPECT_EQ(s->ComputeWidth(TRUE), r.widthWithTicks);   // the tick size counts whatever the type
        EXPECT_EQ(s->GetMaxHalfWidth(TRUE), r.halfWidthWithTicks);
    }
    // A zero pen needs every stroke at offset 0 and width 0; one value other than 0 is enough to
    // refuse it.
    EXPECT_FALSE(StyleOf({{3, 0}})->IsWidthWinPenZero());
    EXPECT_FALSE(StyleOf({{0, 1}})->IsWidthWinPenZero());
    EXPECT_TRUE(StyleOf({{0, 0}, {0, 0}})->IsWidthWinPenZero());
}

TEST(KelLineStyle, SetWidthReachesTheTotalAskedFor)
{
    // Scaling alone cannot reach every total: from 8 to 7, offset 2.625 and width 1.75 round back
    // to 3 and 2, which is 8 again, so SetWidth has to correct the result.
    for (WORD target : {WORD(4), WORD(6), WORD(7), WORD(12), WORD(20), WORD(33)}) {
        SCOPED_TRACE(target);
        auto s = StyleOf({{3, 2}, {-3, 2}});
        s->SetWidth(target);
        EXPECT_EQ(s->ComputeWidth(FALSE), target);
    }
    auto three = StyleOf({{0, 2}, {5, 1}, {-5, 1}});
    three->SetWidth(25);
    EXPECT_EQ(three->ComputeWidth(FALSE), 25);

    auto single = StyleOf({{7, 2}});
    single->SetWidth(9);   // only that stroke's width changes
    EXPECT_EQ(single->GetLine(0)->GetWidth(), 9);
    EXPECT_EQ(single->GetLine(0)->GetOffset(), 7);

    auto rescaled = StyleOf({{3, 2}, {-3, 2}});
    // Scaling by 6 / 8 turns the offset 3 into 2.25 and the width 2 into 1.5, which round to 2 and
    // 2.
    rescaled->PreV5_SetWidth(6);   // rescaled without correction
    EXPECT_EQ(rescaled->GetLine(0)->GetOffset(), 2);
    EXPECT_EQ(rescaled->GetLine(0)->GetWidth(), 2);
}

TEST(KelLineStyle, RescalingFromAZeroWidthLeavesTheStroke)
{
    Stroke s(Stroke::penDash, 4, -6);
    // A zero old width gives no ratio to scale by, so the stroke keeps its values instead of being
    // divided by zero.
    s.OnSetLineStyleWidth(0, 10);
    EXPECT_EQ(s, Stroke(Stroke::penDash, 4, -6));
    s.OnSetLineStyleWidth(8, 6);
    EXPECT_EQ(s, Stroke(Stroke::penDash, 3, -5));   // 3.0 and -4.5, half away from zero
}

TEST(KelLineStyle, FillFlags)
{
    // Solid, hollow and patterned exclude each other, so each setter has to clear what the others
    // left. Winding is apart from them; the modes 1 and 2 are GDI's ALTERNATE and WINDING.
    KelLineStyle s;
    s.SetFillSolid();
    EXPECT_TRUE(s.IsFillSolid());
    EXPECT_FALSE(s.IsFillHollow());
    s.SetFillPattern(4);
    EXPECT_FALSE(s.IsFillSolid());
    EXPECT_FALSE(s.IsFillHollow());
    EXPECT_EQ(s.GetFillPattern(), 4);
    s.SetFillHollow();
    EXPECT_TRUE(s.IsFillHollow());
    s.SetFillWinding(FALSE);
    EXPECT_EQ(s.GetPolyFillMode(), 1);
}

TEST(KelLineStyle, ComparingAndTakingAttributes)
{
    // The mask picks what is compared: 0x3E0 the fill, 0x07 the line attributes, of which 0x01
    // covers the strokes. A difference that cannot be seen does not count: two hollow fills are
    // equal although their colours are 0x11 and 0x22.
    auto a = StyleOf({{0, 2}});
    auto b = StyleOf({{0, 2}});
    a->SetFillColor(0x11);
    b->SetFillColor(0x22);
    EXPECT_TRUE(a->IsEqualAttrib(b.get(), 0x3E0));   // both hollow: the fill colour does not count
    b->SetFillSolid();
    EXPECT_FALSE(a->IsEqualAttrib(b.get(), 0x3E0));
    a->SetFillSolid();
    EXPECT_FALSE(a->IsEqualAttrib(b.get(), 0x3E0));   // now the colours count
    EXPECT_TRUE(a->IsEqualAttrib(b.get(), 0x07));
    b->GetLine(0)->SetOffset(1);
    EXPECT_FALSE(a->IsEqualAttrib(b.get(), 0x01));
    EXPECT_TRUE(a->IsEqualAttrib(b.get(), 0x02));
    KelGraphicStyle plain;
    EXPECT_FALSE(a->IsEqualAttrib(&plain, 0x01));

    // Taking the fill: hollow source brings only its hollow bit.
    KelLineStyle target, hollow, patterned;
    target.SetFillSolid();
    target.SetFillColor(5);
    hollow.SetFillColor(9);
    target.ChangeStyleAttrib(&hollow, target.GetChkBits_Fill());
    EXPECT_TRUE(target.IsFillHollow());
    EXPECT_EQ(target.GetFillColor(), 5u);

    // Pattern, colour and winding all differ from a new style's defaults, so the checks on the
    // taker cannot pass without a real copy.
    patterned.SetFillPattern(5);
    patterned.SetFillColor(7);
    patterned.SetFillWinding(FALSE);
    KelLineStyle other;
    other.ChangeStyleAttrib(&patterned, other.GetChkBits_Fill());
    EXPECT_FALSE(other.IsFillHollow());
    EXPECT_FALSE(other.IsFillSolid());
    EXPECT_EQ(other.GetFillPattern(), 5);
    EXPECT_EQ(other.GetFillColor(), 7u);
    EXPECT_FALSE(other.IsFillWinding());
    EXPECT_TRUE(other.IsEqualAttrib(&patterned, 0x3E7));

    auto lines = StyleOf({{1, 1}, {-1, 1}});
    lines->SetColor(0x123);
    lines->SetTickType(3);
    KelLineStyle taker;
    taker.ChangeStyleAttrib(lines.get(), taker.GetChkBits_LineAttrib());
    EXPECT_TRUE(taker.IsEqualAttrib(lines.get(), 0x07));
    EXPECT_NE(taker.GetLine(0), lines->GetLine(0));   // copies, not shared
}

TEST(KelLineStyle, StoredRecordAndRoundTrip)
{
    auto s = StyleOf({{3, 2}, {-3, 2}});
    s->SetName("Pipe");
    s->SetColor(0x00112233);
    s->SetTickType(2);
    s->SetTickSpacing(100);
    s->SetTickSize(12);
    s->SetFillColor(0x00445566);
    s->SetFillPattern(3);
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { s->Store(ar); });
    Bytes expected;
    expected.text("Pipe").u32(2);
    // 0x80 introduces a class by name on first use, and 0xC0 refers back to it by number, here 1.
    // Each stroke follows as pen, offset and width, so 0xFFFD is the offset -3 in 16 bits.
    expected.u8(0x80).className("KelLineStylePrimitive").u16(0).u16(3).u16(2);
    expected.u8(0xC0).u16(1).u16(0).u16(0xFFFD).u16(2);
    expected.u8(0x0C).u32(0x00112233).u8(2).u16(100).u16(12).u32(0x00445566).u8(3);
    EXPECT_EQ(bytes, expected.v);

    LoadBytes(bytes, [&](KeArchive& ar) {
        KelLineStyle back;
        back.GetList().AddTail(new Stroke);   // reading replaces what was there
        back.Load(ar);
        EXPECT_STREQ(back.GetName(), "Pipe");
        EXPECT_TRUE(back.IsEqualAttrib(s.get(), 0x3E7));
        EXPECT_EQ(back.GetList().GetCount(), 2);
        EXPECT_EQ(back.GetTickSpacing(), 100);
        EXPECT_EQ(back.GetTickSize(), 12);
        EXPECT_EQ(back.GetFlags(), 0x0C);
    });
}

TEST(KelLineStyle, StoredFlagsKeepOnlyTheirBits)
{
    Bytes b;
    // 0x91 is 0x80 plus 0x11: the top bit goes to the archive's reserved flag and the style keeps
    // the rest, hollow and hidden outside symbol mode.
    b.text("S").u32(0).u8(0x91).u32(1).u8(0).u16(254).u16(25).u32(0).u8(2);
    LoadBytes(b.v, [](KeArchive& ar) {
        KelLineStyle s;
        s.Load(ar);
        EXPECT_TRUE(s.IsFillHollow());
        EXPECT_TRUE(s.IsHiddenOutofSymGenMode());
        EXPECT_FALSE(s.IsHiddenInSymGenMode());
        EXPECT_EQ(s.GetFlags(), 0x11);
        EXPECT_TRUE(ar.GetReservedFlag());
    });
    auto s = StyleOf({});
    const ByteVec out = StoreBytes([&](KeArchive& ar) {
        // Storing uses up the archive's reserved flag: it is clear afterwards, and the byte
        // written is the plain default 0x0D without 0x80.
        ar.SetReservedFlag(TRUE);
        s->Store(ar);
        EXPECT_FALSE(ar.GetReservedFlag());
    });
    EXPECT_EQ(out[8], 0x0D);   // after the empty name and the empty stroke list
}

TEST(KelLineStyle, CopiesAreDeep)
{
    auto s = StyleOf({{1, 2}});
    s->SetName("A");
    std::unique_ptr<KelGraphicStyle> clone(s->Clone());
    auto* copy = dynamic_cast<KelLineStyle*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "A");
    EXPECT_NE(copy->GetLine(0), s->GetLine(0));
    EXPECT_TRUE(copy->IsEqualAttrib(s.get(), 0x3E7));
    *copy = *copy;   // self-assignment keeps the strokes
    EXPECT_EQ(copy->GetList().GetCount(), 1);
}

TEST(KelLineStyleMgr, BuiltInPenStyles)
{
    KelLineStyleMgr mgr;
    KelLineStyle* symbol = mgr.FindOrCreateWinPenLineStyle(13);
    ASSERT_NE(symbol, nullptr);
    EXPECT_STREQ(symbol->GetName(), "Solid (Symbol)");
    EXPECT_TRUE(symbol->IsHiddenOutofSymGenMode());
    EXPECT_FALSE(symbol->IsHiddenInSymGenMode());
    EXPECT_EQ(symbol->GetColor(), 0x02FF0000u);
    // Asking again finds the style made before, and the unknown number 7 adds nothing, so the
    // count stays 1.
    EXPECT_EQ(mgr.FindOrCreateWinPenLineStyle(13), symbol);
    EXPECT_EQ(mgr.FindOrCreateWinPenLineStyle(7), nullptr);
    EXPECT_EQ(mgr.GetCount(), 1);
    EXPECT_EQ(mgr.FindAnySymbolStyle(), symbol);
    EXPECT_EQ(mgr.FindAnyNonSymbolStyle(), nullptr);

    KelLineStyleMgr twd;
    twd.CreateTwd16LineStyles();
    const char* names[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Thick"};
    ASSERT_EQ(twd.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_STREQ(twd.GetLineStyleList().GetAt(i)->GetName(), names[i]);
    EXPECT_EQ(twd.GetDefaultLineStyle(), twd.FindLineStyle("Solid"));
    EXPECT_EQ(twd.FindLineStyle("Thick")->GetLine(0)->GetWidth(), 15);
    EXPECT_EQ(twd.FindLineStyle("Dot")->GetLine(0)->GetPen(), Stroke::penDot);
    EXPECT_EQ(twd.FindLineStyle("solid"), nullptr);   // names compare with case
    EXPECT_EQ(twd.FindAnySymbolStyle(), nullptr);

    // Creating the first set leaves the time stamp at 0; adding the five symbol styles raises it
    // once, not once per style.
    EXPECT_EQ(twd.GetTimeStamp(), 0u);
    twd.CreateDefSymbolLineStyles();
    EXPECT_EQ(twd.GetCount(), 11);
    EXPECT_EQ(twd.GetTimeStamp(), 1u);
}

TEST(KelLineStyleMgr, UniqueNames)
{
    KelLineStyleMgr mgr;
    for (const char* name : {"Style 01", "Steam03", "Pipe09", "Pipe10"}) {
        auto* s = new KelLineStyle;
        s->SetName(name);
        mgr.AddNewLineStyle(s);
    }
    // The lowest free number is appended, even when the bare name is free, as with Other. Gaps are
    // used: Pipe09 and Pipe10 do not keep Pipe from getting 01. An empty name falls back to Style,
    // whose 01 is taken.
    struct { const char* in; const char* out; } rows[] = {
        {"", "Style 02"}, {"Steam", "Steam01"}, {"Pipe", "Pipe01"}, {"Other", "Other01"},
    };
    for (const auto& r : rows) {
        KeString name(r.in);
        mgr.MakeUniqueStyleName(name);
        EXPECT_STREQ(name, r.out) << r.in;
    }
    KelLineStyleMgr many;
    for (int i = 1; i <= 10; ++i) {
        KeString name("P");
        many.MakeUniqueStyleName(name);
        auto* s = new KelLineStyle;
        s->SetName(name);
        many.AddNewLineStyle(s);
    }
    EXPECT_NE(many.FindLineStyle("P09"), nullptr);
    EXPECT_NE(many.FindLineStyle("P10"), nullptr);   // no "0" from 10 on
}

TEST(KelLineStyleMgr, RoundTripAndCopies)
{
    KelLineStyleMgr mgr;
    mgr.CreateDefWinLineStyles();
    mgr.FindLineStyle("Dash")->SetTickType(1);
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { ar << &mgr; });
    LoadBytes(bytes, [&](KeArchive& ar) {
        KelLineStyleMgr* back = nullptr;
        KeReadOwnedObject(ar, back);
        // The object read back belongs to the caller; it is wrapped before the assertions, since a
        // failed one leaves the lambda at once.
        std::unique_ptr<KelLineStyleMgr> owned(back);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetCount(), 5);
        EXPECT_EQ(back->FindLineStyle("Dash")->GetTickType(), 1);
    });

    KelLineStyleMgr copy(mgr);
    ASSERT_EQ(copy.GetCount(), 5);
    EXPECT_NE(copy.FindLineStyle("Dot"), mgr.FindLineStyle("Dot"));
    copy = copy;
    EXPECT_EQ(copy.GetCount(), 5);
    KelLineStyleMgr other;
    other.FindOrCreateWinPenLineStyle(6);
    copy = other;
    EXPECT_EQ(copy.GetCount(), 1);
    EXPECT_NE(copy.FindLineStyle("Thick"), nullptr);
}

TEST(KelLineStyleMgr, DamagedListsEndInTheArchiveException)
{
    // A stroke shared by two styles has two owners.
    Bytes shared;
    shared.u32(2);
    shared.u8(0x80).className("KelLineStyle").text("A").u32(1);
    shared.u8(0x80).className("KelLineStylePrimitive").u16(0).u16(0).u16(0);
    shared.u8(0).u32(0).u8(0).u16(0).u16(0).u32(0).u8(0);
    // Classes and objects share one numbering: KelLineStyle is 1, style A 2, the stroke class 3
    // and the stroke 4. The 0x40 entry in style B points back to number 4, the same stroke.
    shared.u8(0xC0).u16(1).text("B").u32(1).u8(0x40).u16(4);
    // The plain style base where a line style must stand.
    Bytes base;
    base.u32(1).u8(0x80).className("KelGraphicStyle").text("x");
    // A text style where a line style must stand.
    Bytes textStyle;
    textStyle.u32(1).u8(0x80).className("KelTextStyle").text("T").u8(0).zeros(28).text("").u8(1).u8(4).u32(0);
    // More styles counted than the file holds.
    Bytes counted;
    // No style follows the count, so reading must stop at the end of the data.
    counted.u32(1000000);

    const struct { const char* name; ByteVec bytes; int cause; } rows[] = {
        {"stroke with two owners", shared.v, CArchiveException::badIndex},
        {"style base in a line-style list", base.v, CArchiveException::badClass},
        {"count beyond the file", counted.v, CArchiveException::endOfFile},
        {"a text style in a line-style list", textStyle.v, CArchiveException::badClass},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(LoadCause(r.bytes, [](KeArchive& ar) {
                      KelLineStyleMgr mgr;
                      mgr.Load(ar);
                  }),
                  r.cause);
    }
}

std::unique_ptr<KelLineStyleMgr> Named(std::initializer_list<const char*> names)
{
    auto mgr = std::make_unique<KelLineStyleMgr>();
    for (const char* name : names) {
        auto* s = new KelLineStyle;
        s->SetName(name);
        mgr->AddNewLineStyle(s);
    }
    return mgr;
}

TEST(KelLineStyleMgr, MergeProtocol)
{
    // A and B are in both managers, C just in the live one and D just in the loaded one. The map
    // therefore holds two pairs, live style as old and loaded style as new, and D is left to
    // adopt.
    auto live = Named({"A", "B", "C"});
    auto loaded = Named({"B", "D", "A"});
    KelPtrMap<CObject> map;
    BuildDupLineStylesPtrMap(map, *live, *loaded);
    ASSERT_EQ(map.GetCount(), 2);   // in the loaded manager's order
    EXPECT_EQ(map.GetOldAt(0), live->FindLineStyle("B"));
    EXPECT_EQ(map.GetNewAt(0), loaded->FindLineStyle("B"));
    EXPECT_EQ(map.GetOldAt(1), live->FindLineStyle("A"));

    // Consolidation: the loaded duplicates go, the rest is adopted.
    KelPtrUpdate update(&map);
    // Kept before the move, this pointer shows afterwards that the live manager took the object
    // itself and not a copy.
    KelLineStyle* d = loaded->FindLineStyle("D");
    live->AdoptUnlistedOrphans(update, *loaded);
    // Letting go follows adoption: D now belongs to the live manager, so the loaded one must drop
    // it without deleting it, and then holds just the duplicates B and A.
    loaded->UnlistedMakeOrphans(update);
    EXPECT_EQ(live->GetCount(), 4);
    EXPECT_EQ(live->FindLineStyle("D"), d);
    EXPECT_EQ(loaded->GetCount(), 2);
    EXPECT_EQ(loaded->FindLineStyle("D"), nullptr);

    KelLineStyleMgr dialog;
    dialog.TransferListed(update, *loaded);   // the two duplicates
    // The same two steps for the listed styles: the dialog takes B and A, then the loaded manager
    // lets go of them and ends empty.
    loaded->ListedMakeOrphans(update);
    EXPECT_EQ(dialog.GetCount(), 2);
    EXPECT_EQ(loaded->GetCount(), 0);
}

} // namespace
