// Libraries of the format before version 5, from fixtures that
// fixtures/make-oldlib-fixtures.py writes from that format's tables.
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"

#include "../uibase/ArchiveFixtures.h"
#include "tests/support/LiveBlocks.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// TW_DETECT_FIXTURES is joined to "/oldlib/" by literal concatenation, so the build must define it
// as a quoted string.
ByteVec OldFixture(const std::string& name) { return ReadFixture(TW_DETECT_FIXTURES "/oldlib/" + name); }

// The defaults describe a read that gave nothing. Two kinds of failure must stay apart: an
// exception sets cause, while a load that is cancelled quietly leaves cause at none and shows up
// as ok being FALSE.
struct Result {
    KelSymbolLibrary* lib = nullptr;
    BOOL ok = FALSE;
    BOOL oldLibrary = FALSE;
    int cause = CArchiveException::none;
};

// One set of managers for one read. The members are destroyed in reverse order, so the library
// manager goes first, while the text and line styles its primitives point to still exist. Keep
// that order when adding a member. A Result's lib may be used only while its Reader lives.
struct Reader {
    KelTextStyleMgr text;
    KelLineStyleMgr line;
    KelSymLibMgr mgr;

    // Loads a library from memory and turns whatever happens into a Result, so that the tests can
    // compare outcomes instead of catching exceptions. Only a CArchiveException is caught; another
    // exception type would pass through and fail the test.
    Result Read(const ByteVec& bytes)
    {
        Result r;
        CMemFile file(bytes.data(), UINT(bytes.size()));
        // The archive has no real file behind it, so the path is given by hand; it comes back as
        // the library's name, which TheTableOfRecords checks.
        file.SetFilePath("/old/plant.lib");
        CArchive ar(&file, CArchive::load);
        KelaArchive ka(&ar);
        try {
            r.lib = mgr.LoadLibraryA(ka, &text, &line);
        } catch (const CArchiveException& e) {
            // The assignment to r.lib did not take place when LoadLibraryA threw, so lib is still
            // null here.
            r.cause = e.m_cause;
        }
        // The flags are read after the try block, on both ways out of it, because a load can also
        // fail without throwing: for bad-type.bin cause stays none and only IsOK tells.
        r.ok = ka.IsOK();
        r.oldLibrary = ka.IsOldLibrary();
        return r;
    }
};

// Looks a definition up by name. The check is an EXPECT because the ASSERT macros leave with a
// bare return, which a function that returns a pointer cannot use.
KelSymDef* Def(KelSymbolLibrary* lib, const char* name)
{
    KelSymDef* def = nullptr;
    EXPECT_TRUE(lib->FindSymDefName(name, def)) << name;
    return def;
}

// Gathers the points into a vector so that one comparison covers their number, their order and
// their values.
std::vector<KePoint> Vertices(const KelSLPrimitive* p)
{
    std::vector<KePoint> out;
    for (int i = 0; i < p->GetListOfVertx()->GetCount(); ++i)
        out.push_back(p->GetVertxPoint(i));
    return out;
}

} // namespace

TEST(KelOldLibrary, TheTableOfRecords)
{
    Reader r;
    const Result got = r.Read(OldFixture("table-3.6.bin"));
    ASSERT_NE(got.lib, nullptr);
    EXPECT_TRUE(got.ok);
    EXPECT_TRUE(got.oldLibrary);
    EXPECT_STREQ(got.lib->GetName(), "/old/plant.lib");
    EXPECT_TRUE(got.lib->IsLoadedDiskLib());
    EXPECT_EQ(r.mgr.GetCount(), 1);
    ASSERT_EQ(got.lib->GetSymbolCount(), 3);

    // N = 0 sharing its F with the next definition: no records, and the
    // next still gets its own.
    KelSymDef* empty = Def(got.lib, "Empty");
    EXPECT_FALSE(empty->IsAnyPrimitives());

    KelSymDef* pump = Def(got.lib, "Pump");
    EXPECT_STREQ(pump->GetSpecShtName(), "PumpSheet");
    const KelSLPList* prims = pump->GetListOfPrimitives();
    ASSERT_EQ(prims->GetCount(), 4);
    // Circle (100, 200; 50): y grows upwards in the file.
    EXPECT_EQ(prims->GetAt(0)->GetType(), DWORD(KelSLPrimitive::typeEllipse));
    // The circle becomes the two corners of its box: x is 100 - 50 and 100 + 50, and y is -200 -
    // 50 and -200 + 50 once 200 has been negated.
    EXPECT_EQ(Vertices(prims->GetAt(0)), (std::vector<KePoint>{{50, -250}, {150, -150}}));

    // The casts give null for a primitive of another class, so the assertion below has to pass
    // before either text is used.
    auto* first = dynamic_cast<KelSLPText*>(prims->GetAt(1));
    auto* second = dynamic_cast<KelSLPText*>(prims->GetAt(2));
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->GetText(), "Pump");
    EXPECT_STREQ(second->GetText(), "P-1");
    EXPECT_EQ(first->GetPosition(), KePoint(10, -20));
    EXPECT_EQ(second->GetPosition(), KePoint(-5, -7));
    // Flags 0x35: centred both ways, bold, italic; one style for both.
    KelTextStyle* style = first->GetTextBaseStyle();
    ASSERT_NE(style, nullptr);
    // The same pointer, not an equal style: the second text found the style the first one had
    // made.
    EXPECT_EQ(second->GetTextBaseStyle(), style);
    EXPECT_EQ(first->GetTextUsedStyle(), style);
    EXPECT_STREQ(style->GetName(), "Style Arial01");
    EXPECT_EQ(style->GetHorizontalAlign(), KelTextStyle::alignHCentre);
    EXPECT_EQ(style->GetVerticalAlign(), KelTextStyle::alignVCentre);
    // A COLORREF holds blue in its third byte, so this is pure blue.
    EXPECT_EQ(style->GetColor(), COLORREF(0x00FF0000));
    const KeLogFont& font = style->GetLogFont();
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(font.lfHeight, 40);
    // Escapement is counted in tenths of a degree, so 900 is text turned by 90 degrees. The weight
    // of 700 below is the usual value for bold.
    EXPECT_EQ(font.lfEscapement, 900);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_EQ(font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfCharSet, 1);
    // The kept manager holds the style now: merged by name.
    EXPECT_EQ(r.text.FindStyleByName("Style Arial01"), style);
    // Two texts were read and the count is still 1, so the second did not add a duplicate.
    EXPECT_EQ(r.text.GetCount(), 1);

    // Type 11 with pen word 0x0301: the dash pen, 3 wide.
    auto* line = dynamic_cast<KelSLPLine*>(prims->GetAt(3));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Vertices(line), (std::vector<KePoint>{{0, 0}, {30, 40}}));
    // The low byte of the pen word, 1, picks the dash pen and the high byte, 3, is the width.
    KelLineStyle* dash = r.line.GetWinPenLineStyle(KelLineStyleMgr::typeDashSymbol);
    ASSERT_NE(dash, nullptr);
    ASSERT_NE(line->GetLineBaseStyle(), nullptr);
    // A pen with a width cannot use the plain dash style itself. It gets a style of its own, named
    // after the plain one with the width added, and that name is how a later request finds it
    // again.
    EXPECT_EQ(std::string(line->GetLineBaseStyle()->GetName()), std::string(dash->GetName()) + "(w3)");
    EXPECT_EQ(line->GetLineBaseStyle()->GetWidth(FALSE), 3);
    EXPECT_EQ(line->GetLineUsedStyle(), line->GetLineBaseStyle());

    // A snap point is counted on the definition and not among the four primitives; its y is turned
    // over like that of the other points.
    ASSERT_EQ(pump->GetSnapPointCount(), 1);
    KePoint snap(0, 0);
    pump->GetSnapPointPos(0, snap);
    EXPECT_EQ(snap, KePoint(10, -20));

    // The rectangle's corners are ordered; the fill centre leaves nothing.
    KelSymDef* tank = Def(got.lib, "Tank");
    ASSERT_EQ(tank->GetListOfPrimitives()->GetCount(), 1);
    const KelSLPrimitive* rect = tank->GetListOfPrimitives()->GetAt(0);
    EXPECT_EQ(rect->GetType(), DWORD(KelSLPrimitive::typeRect));
    // The outline is closed, so the four corners give five points with the first repeated at the
    // end. Here x runs from 0 to 10 and y from -20 to 5.
    EXPECT_EQ(Vertices(rect), (std::vector<KePoint>{{0, -20}, {0, 5}, {10, 5}, {10, -20}, {0, -20}}));
    // Pointers are compared: the rectangle uses the manager's own solid pen style, not a style
    // made for a width.
    EXPECT_EQ(static_cast<const KelSLLinePrimitive*>(rect)->GetLineBaseStyle(),
              r.line.GetWinPenLineStyle(KelLineStyleMgr::typeSolidSymbol));
    EXPECT_EQ(tank->GetSnapPointCount(), 0);
}

TEST(KelOldLibrary, PackingOneAndNoFontTable)
{
    Reader r;
    const Result got = r.Read(OldFixture("packing1-3.1.bin"));
    ASSERT_NE(got.lib, nullptr);
    EXPECT_TRUE(got.oldLibrary);
    KelSymDef* valve = Def(got.lib, "Valve");
    EXPECT_STREQ(valve->GetSpecShtName(), "ValveSheet");
    const KelSLPList* prims = valve->GetListOfPrimitives();
    ASSERT_EQ(prims->GetCount(), 4);

    // Font index 0 with no table: no face. Flags 0x0A: bottom, right.
    auto* text = dynamic_cast<KelSLPText*>(prims->GetAt(0));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "Odd");
    EXPECT_EQ(text->GetPosition(), KePoint(1, -2));
    KelTextStyle* style = text->GetTextBaseStyle();
    ASSERT_NE(style, nullptr);
    EXPECT_STREQ(style->GetLogFont().lfFaceName, "");
    EXPECT_EQ(style->GetLogFont().lfWeight, 400);
    EXPECT_EQ(style->GetVerticalAlign(), KelTextStyle::alignBottom);
    EXPECT_EQ(style->GetHorizontalAlign(), KelTextStyle::alignRight);
    // The name is "Style ", the face name and a two-digit number. Without a face only the number
    // is left, where the Arial style of the other fixture is called "Style Arial01".
    EXPECT_STREQ(style->GetName(), "Style 01");

    // The arc: box ordered, then start and end; the dot pen, no width.
    const KelSLPrimitive* arc = prims->GetAt(1);
    EXPECT_EQ(arc->GetType(), DWORD(KelSLPrimitive::typeArc));
    EXPECT_EQ(Vertices(arc), (std::vector<KePoint>{{0, -10}, {20, 0}, {20, -5}, {0, -5}}));
    EXPECT_EQ(static_cast<const KelSLLinePrimitive*>(arc)->GetLineBaseStyle(),
              r.line.GetWinPenLineStyle(KelLineStyleMgr::typeDotSymbol));

    const KelSLPrimitive* triangle = prims->GetAt(2);
    // Three corners are closed by repeating the first, as with the rectangle.
    EXPECT_EQ(Vertices(triangle), (std::vector<KePoint>{{0, 0}, {10, 0}, {5, -8}, {0, 0}}));
    const KelSLPrimitive* ellipse = prims->GetAt(3);
    EXPECT_EQ(ellipse->GetType(), DWORD(KelSLPrimitive::typeEllipse));
    EXPECT_EQ(Vertices(ellipse), (std::vector<KePoint>{{10, -10}, {30, 10}}));
}

// A version that is not accepted is refused without an exception. A caller that only catches
// exceptions would miss it and has to look at IsOK or at the null library as well.
TEST(KelOldLibrary, VersionThreeTwoIsNoVersion)
{
    Reader r;
    const Result got = r.Read(OldFixture("version-3.2.bin"));
    EXPECT_EQ(got.lib, nullptr);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.cause, CArchiveException::none);
}

TEST(KelOldLibrary, RecordsNoDefinitionTakesAndRangesPastTheEnd)
{
    Reader r;
    const Result got = r.Read(OldFixture("unowned-and-short.bin"));
    ASSERT_NE(got.lib, nullptr);
    KelSymDef* late = Def(got.lib, "Late");
    // Its range starts at the second record and stops at the last; the
    // first record, a snap point, is nobody's and is gone.
    ASSERT_EQ(late->GetListOfPrimitives()->GetCount(), 1);
    EXPECT_EQ(late->GetListOfPrimitives()->GetAt(0)->GetType(), DWORD(KelSLPrimitive::typeLine));
    // The snap point in front of the range must not end up on the definition that follows it.
    EXPECT_EQ(late->GetSnapPointCount(), 0);
}

// Every damaged file ends with no library, nothing merged and nothing kept.
TEST(KelOldLibrary, DamagedFiles)
{
    const struct {
        const char* fixture;
        bool thrown;   ///< else cancelled without an exception
    } rows[] = {
        {"bad-type.bin", false},       {"f-between-records.bin", true}, {"overlap.bin", true},
        {"negative-d.bin", true},      {"huge-d.bin", true},            {"negative-n.bin", true},
        {"huge-n.bin", true},          {"huge-font-count.bin", true},   {"text-without-end.bin", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        // Read before the counted block, so that the buffer's own memory does not enter the count.
        const ByteVec bytes = OldFixture(row.fixture);
        // The Reader is created inside the block and destroyed at its end, so its managers have
        // freed their contents before the count is taken. Whatever is left over was lost by the
        // failed load.
        const int64_t kept = BlocksKeptBy([&] {
            Reader r;
            const Result got = r.Read(bytes);
            EXPECT_EQ(got.lib, nullptr);
            EXPECT_EQ(got.cause != CArchiveException::none, row.thrown);
            if (!row.thrown) {
                EXPECT_FALSE(got.ok);
            }
            // Styles are read along with the library, so a failed load could leave them behind in
            // the managers it was given. All three managers have to be as empty as before.
            EXPECT_EQ(r.mgr.GetCount(), 0);
            EXPECT_EQ(r.text.GetCount(), 0);
            EXPECT_EQ(r.line.GetCount(), 0);
        });
        EXPECT_EQ(kept, 0);
    }
}

TEST(KelOldLibrary, TruncatedInEverySection)
{
    const ByteVec whole = OldFixture("table-3.6.bin");
    // Cuts the good file at every length from 56 bytes to one byte short of the whole. The whole
    // file is left out because it loads.
    for (size_t n = 56; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        Reader r;
        const Result got = r.Read(ByteVec(whole.begin(), whole.begin() + long(n)));
        EXPECT_EQ(got.lib, nullptr);
        // Where the cut falls decides how the load fails, so either an exception or a cleared IsOK
        // is accepted, but one of them is required.
        EXPECT_TRUE(got.cause != CArchiveException::none || !got.ok);
        EXPECT_EQ(r.mgr.GetCount(), 0);
        EXPECT_EQ(r.text.GetCount(), 0);
    }
}

// Covers the lookup by pen number and width. Without a width the manager's own pen style is
// returned; with one, a widened style is found by its name or added. The row with pen 9 shows that
// a number outside 0 to 4 falls back to the solid pen.
TEST(KelOldLibrary, PenStylesFoundOrMade)
{
    KelLineStyleMgr mgr;
    KelLineStyle scratch;
    const struct {
        WORD pen, width;
        int type;
    } rows[] = {{0, 0, KelLineStyleMgr::typeSolidSymbol}, {1, 0, KelLineStyleMgr::typeDashSymbol},
                {2, 0, KelLineStyleMgr::typeDotSymbol},   {3, 0, KelLineStyleMgr::typeDashDotSymbol},
                {4, 0, KelLineStyleMgr::typeDashDotDotSymbol}, {9, 0, KelLineStyleMgr::typeSolidSymbol}};
    for (const auto& row : rows) {
        KelLineStyle* base = nullptr;
        KelLineStyle* got = FindOrCreatePenLineStyle(&mgr, row.pen, row.width, base, scratch);
        // The style comes back twice, as the return value and through base, and both must agree.
        EXPECT_EQ(got, base);
        EXPECT_EQ(got, mgr.GetWinPenLineStyle(row.type)) << row.pen;
    }
    // Counted only now, so that styles the loop may have brought into the manager do not disturb
    // the comparison below.
    const int before = mgr.GetCount();
    KelLineStyle* base = nullptr;
    KelLineStyle* wide = FindOrCreatePenLineStyle(&mgr, 1, 5, base, scratch);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(mgr.GetCount(), before + 1);
    EXPECT_EQ(wide->GetWidth(FALSE), 5);
    // scratch is only working space that the caller lends. The result must be a style in the
    // manager, since scratch ends with the caller.
    EXPECT_NE(wide, &scratch);
    EXPECT_EQ(FindOrCreatePenLineStyle(&mgr, 1, 5, base, scratch), wide);   // found by name
    EXPECT_EQ(mgr.GetCount(), before + 1);
    // The same width on the dot pen is another style, because the name starts with that of the
    // plain pen.
    EXPECT_NE(FindOrCreatePenLineStyle(&mgr, 2, 5, base, scratch), wide);
}

TEST(KelOldLibrary, TextStylesMatchedByAttributes)
{
    KelTextStyleMgr mgr;
    KeLogFont font;
    font.Empty();
    font.lfHeight = 30;
    std::strcpy(font.lfFaceName, "Arial");
    KelTextStyle *base = nullptr, *used = nullptr;
    // The text style is sought by font and alignment bits. Both out parameters receive it, since
    // nothing here sets the base and the used style apart.
    FindOrCreateTextStyle(&mgr, &font, KelTextStyle::bitLeft | KelTextStyle::bitTop, base, used);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base, used);
    EXPECT_STREQ(base->GetName(), "Style Arial01");
    KelTextStyle* first = base;
    FindOrCreateTextStyle(&mgr, &font, KelTextStyle::bitLeft | KelTextStyle::bitTop, base, used);
    EXPECT_EQ(base, first);
    // Only the alignment differs from the first call, and that is enough for a second style; the
    // number in the name goes up because the face is the same.
    FindOrCreateTextStyle(&mgr, &font, KelTextStyle::bitRight | KelTextStyle::bitTop, base, used);
    EXPECT_STREQ(base->GetName(), "Style Arial02");
    // A style of the same look under any name is taken as it stands.
    auto* own = new KelTextStyle("Heading", font, KelTextStyle::bitHCentre | KelTextStyle::bitTop);
    // The same blue that the styles read from a library have; the style must match in colour too
    // if it is to have the same look.
    own->SetColor(0x00FF0000);
    // The manager takes over the heap object, so the test does not delete it.
    mgr.AddNewTextStyle(own);
    FindOrCreateTextStyle(&mgr, &font, KelTextStyle::bitHCentre | KelTextStyle::bitTop, base, used);
    EXPECT_EQ(base, own);
    // Arial01, Arial02 and Heading: the repeated request and the match with Heading added nothing.
    EXPECT_EQ(mgr.GetCount(), 3);
}
