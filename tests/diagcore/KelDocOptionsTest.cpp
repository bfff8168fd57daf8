// The drawing options: their record, its versions, what is not stored, and
// the switches of the select types.

#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"

#include "DocFixtures.h"
#include "ListFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The version is set before storing, because the layout of the record depends on it.
ByteVec StoreAt(const KelDocOptions& options, BYTE major, BYTE minor)
{
    return StoreBytes([&](KeArchive& ar) {
        ar.SetVersion(major, minor);
        options.Store(ar);
    });
}

// Returns the cause of the archive exception, or none when the record was read through. The
// version must be the one the bytes were written with: it tells the reader which parts to expect.
int LoadAt(KelDocOptions& options, const ByteVec& bytes, BYTE major, BYTE minor)
{
    return LoadCause(bytes, [&](KeArchive& ar) {
        ar.SetVersion(major, minor);
        options.Load(ar);
    });
}

// Puts four bytes together, the lowest first: FF 55 02 02 gives 0x020255FF. Each byte is widened
// before the shift, so the top one cannot run into the sign bit of an int.
DWORD DWordAt(const ByteVec& v, size_t at)
{
    return DWORD(v[at]) | DWORD(v[at + 1]) << 8 | DWORD(v[at + 2]) << 16 | DWORD(v[at + 3]) << 24;
}

// Two bytes, the lower first: 0A 00 gives 10.
WORD WordAt(const ByteVec& v, size_t at)
{
    return WORD(v[at] | v[at + 1] << 8);
}

using Setter = void (KelDocOptions::*)(BOOL);
using Getter = BOOL (KelDocOptions::*)() const;

// Where each stored switch stands in the five flag bytes.
struct SwitchPlace {
    const char* name;
    Setter set;
    Getter is;
    // Also the offset in the stored record, since the flag bytes stand at its very start.
    int byte;   // from 0
    // Counted from the lowest bit, so bit 5 has the value 0x20.
    int bit;
};

// Builds the text and both member names from one word, so a row cannot pair the setter of one
// switch with the getter of another. PLACE(TouchMode, 0, 5) gives "TouchMode", SetTouchMode,
// IsTouchMode, byte 0, bit 5.
#define PLACE(name, byte, bit) {#name, &KelDocOptions::Set##name, &KelDocOptions::Is##name, byte, bit}
// Bit 2 of byte 1, bit 4 of byte 3 and the bits above the lowest in byte 4 have no row; they
// belong to none of these switches.
const SwitchPlace kPlaces[] = {
    PLACE(DrawEnclosureActive, 0, 0), PLACE(CornerHandlesActive, 0, 1),
    PLACE(SideHandlesActive, 0, 2), PLACE(OrthoLines, 0, 3),
    PLACE(TextBeepWarningOn, 0, 4), PLACE(TouchMode, 0, 5),
    PLACE(AutoRoute, 0, 6), PLACE(MaintainAspectRatio, 0, 7),
    PLACE(RotateInMultOf90, 1, 0), PLACE(DragDropModeCopy, 1, 1),
    PLACE(ColorOn, 1, 3), PLACE(ShowRefPoint, 1, 4),
    PLACE(ShowSnapPoints, 1, 5), PLACE(DragArea, 1, 6),
    PLACE(UseRefPtForSize, 1, 7), PLACE(PrintSnapPoints, 2, 0),
    PLACE(LineSnapWarning, 2, 1), PLACE(ArrowSnapWarning, 2, 2),
    PLACE(LineClashDetection, 2, 3), PLACE(ShowSpecialLineVertices, 2, 4),
    PLACE(UpdateDefaultAttr, 2, 5), PLACE(AutoRevertStreams, 2, 6),
    PLACE(AutoRevertLines, 2, 7), PLACE(AutoRevertSymbols, 3, 0),
    PLACE(AutoRevertArrows, 3, 1), PLACE(AutoRevertText, 3, 2),
    PLACE(AutoRevertShapes, 3, 3), PLACE(AutoHideSnapPoints, 3, 5),
    PLACE(SelectLineAfterCreate, 3, 6), PLACE(PrintBorder, 3, 7),
    PLACE(AllowUserToPlace, 4, 0),
};
#undef PLACE

// Packs a colour with red in the lowest byte and 2 in the highest, the mark of a palette colour in
// Windows. Pal(1, 2, 3) is 0x02030201.
constexpr COLORREF Pal(BYTE r, BYTE g, BYTE b)
{
    return 0x02000000u | r | (g << 8) | (DWORD(b) << 16);
}

} // namespace

TEST(KelDocOptions, ANewDrawingsRecordHoldsTheDefaults)
{
    KelDocOptions options;
    const ByteVec v = StoreAt(options, 4, 44);
    // 16 bytes of flags and values, then 28 colours of 4 bytes each. The record goes on after them
    // with the managers and default graphics, so this is a lower bound that keeps the reads below
    // inside the vector.
    ASSERT_GE(v.size(), 16u + 112u);
    // The first byte, 0xDE, is 1101 1110 in binary: bits 0 and 5 are clear, so by the table
    // DrawEnclosureActive and TouchMode are off and the other six switches of that byte are on.
    const BYTE flags[5] = {0xDE, 0x19, 0x18, 0x2D, 0x01};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v[size_t(i)], flags[i]) << "flag byte " << i + 1;
    EXPECT_EQ(WordAt(v, 5), 10);              // clash gap
    EXPECT_EQ(v[7], 0);                       // reserved byte
    EXPECT_EQ(WordAt(v, 8), 7);               // snap range
    EXPECT_EQ(WordAt(v, 10), 1);              // select mode: set
    EXPECT_EQ(DWordAt(v, 12), 0xFFFFFFFFu);   // every type selectable

    const COLORREF blue = Pal(0, 0, 255), black = Pal(0, 0, 0), orange = Pal(255, 85, 2);
    const COLORREF grey = Pal(192, 192, 192), green = Pal(0, 255, 0);
    // Asked of the system and not written as numbers, because the defaults follow the colour
    // scheme in use. They come without the palette mark.
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT), menu = GetSysColor(COLOR_MENUTEXT);
    const COLORREF colours[28] = {text,  blue,  black, Pal(128, 128, 128), blue, blue, orange,
                                  orange, black, orange, grey, grey, grey, grey,
                                  grey,  grey,  green, green, green, green, green,
                                  green, green, Pal(255, 0, 255), black, text, menu,
                                  Pal(193, 193, 193)};
    // Colour i stands at 16 + 4 * i, so the last one, i = 27, starts at byte 124 and ends the 128
    // bytes checked here.
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(DWordAt(v, 16 + 4 * size_t(i)), colours[i]) << "colour " << i + 1;
}

// An independent decoder of the record, written from its table, reads a
// new drawing's defaults: every switch, value and colour by name.
TEST(KelDocOptions, ANewDrawingsRecordDecodesIndependentlyToTheDefaults)
{
    // Listed in bit order, from the lowest bit of the first byte upwards. The decoder also prints
    // the reserved bit between AutoRevertShapes and AutoHideSnapPoints, which the table of places
    // leaves out.
    const char* const switches[][2] = {
        {"DrawEnclosureActive", "0"}, {"CornerHandlesActive", "1"}, {"SideHandlesActive", "1"},
        {"OrthoLines", "1"}, {"TextBeepWarningOn", "1"}, {"TouchMode", "0"},
        {"AutoRoute", "1"}, {"MaintainAspectRatio", "1"}, {"RotateInMultOf90", "1"},
        {"DragDropModeCopy", "0"}, {"ColorOn", "1"}, {"ShowRefPoint", "1"},
        {"ShowSnapPoints", "0"}, {"DragArea", "0"}, {"UseRefPtForSize", "0"},
        {"PrintSnapPoints", "0"}, {"LineSnapWarning", "0"}, {"ArrowSnapWarning", "0"},
        {"LineClashDetection", "1"}, {"ShowSpecialLineVertices", "1"}, {"UpdateDefaultAttr", "0"},
        {"AutoRevertStreams", "0"}, {"AutoRevertLines", "0"}, {"AutoRevertSymbols", "1"},
        {"AutoRevertArrows", "0"}, {"AutoRevertText", "1"}, {"AutoRevertShapes", "1"},
        {"ReservedSwitch", "0"}, {"AutoHideSnapPoints", "1"}, {"SelectLineAfterCreate", "0"},
        {"PrintBorder", "0"}, {"AllowUserToPlace", "1"},
    };
    // Holds the decoder's lines in the order of the record. Comparing the whole list at the end
    // also catches a line that is missing, added or out of place.
    std::vector<std::string> expected;
    for (const auto& s : switches)
        expected.push_back(std::string(s[0]) + " " + s[1]);
    // One line for each flag byte, with those of its bits that have no name; they must all be zero
    // in a new record.
    for (int i = 1; i <= 5; ++i)
        expected.push_back("UnlistedBits" + std::to_string(i) + " 0x00");
    for (const char* value : {"ClashGap 10", "ReservedByte 0", "SnapRange 7", "SelectMode 1",
                              "SelectTypeFlags 0xFFFFFFFF"})
        expected.push_back(value);
    // Eight upper-case digits after the prefix, the form the decoder prints. The text takes 10
    // characters and a closing zero, so it fits the buffer.
    auto hex = [](COLORREF c) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%08X", unsigned(c));
        return std::string(buffer);
    };
    // Red is the lowest byte, so blue shows its FF near the top: 0x02FF0000. These are written out
    // instead of built with Pal, which keeps the expectation apart from that helper.
    const std::string blue = "0x02FF0000", black = "0x02000000", orange = "0x020255FF";
    const std::string grey = "0x02C0C0C0", green = "0x0200FF00";
    const std::string text = hex(GetSysColor(COLOR_WINDOWTEXT)), menu = hex(GetSysColor(COLOR_MENUTEXT));
    const std::pair<const char*, std::string> colours[] = {
        {"Grid", text}, {"Enclosure", blue}, {"Handle", black}, {"RubberBand", "0x02808080"},
        {"Symbol_ActiveLayer", blue}, {"Snap_ActiveLayer", blue}, {"Line_ActiveLayer", orange},
        {"Shape_ActiveLayer", orange}, {"Text_ActiveLayer", black}, {"Arrow_ActiveLayer", orange},
        {"Symbol_InactiveLayer", grey}, {"Snap_InactiveLayer", grey}, {"Line_InactiveLayer", grey},
        {"Shape_InactiveLayer", grey}, {"Text_InactiveLayer", grey}, {"Arrow_InactiveLayer", grey},
        {"SelectedSymbol", green}, {"SelectedSnap", green}, {"SelectedLine", green},
        {"SelectedShape", green}, {"SelectedText", green}, {"SelectedArrow", green},
        {"SelectedRef", green}, {"UnselectedRef", "0x02FF00FF"}, {"RulerText", black},
        {"RulerDivisions", text}, {"RulerSliders", menu}, {"Colour28", "0x02C1C1C1"},
    };
    for (const auto& [name, value] : colours)
        expected.push_back(std::string(name) + " " + value);
    expected.push_back("LayerManagerTag 0x80");
    expected.push_back("LayerManagerClass KelLayerMgr");

    KelDocOptions options;
    // The bytes go to a separate Python program. A mistake made alike in Store and Load would pass
    // a round trip, but not this.
    std::istringstream out(RunPythonDecoder(TW_DETECT_FIXTURES "/decode-options.py", StoreAt(options, 4, 44)));
    std::vector<std::string> decoded;
    for (std::string line; std::getline(out, line);)
        decoded.push_back(line);
    EXPECT_EQ(decoded, expected);
}

TEST(KelDocOptions, EachSwitchHasItsOwnBit)
{
    KelDocOptions defaults;
    const ByteVec base = StoreAt(defaults, 4, 44);
    for (const SwitchPlace& p : kPlaces) {
        SCOPED_TRACE(p.name);
        KelDocOptions options;
        // The switch is turned away from its own default, whichever that is, so the stored bit has
        // to change.
        const BOOL was = (options.*p.is)();
        (options.*p.set)(!was);
        const ByteVec v = StoreAt(options, 4, 44);
        ASSERT_EQ(v.size(), base.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // The one byte must differ from the default record in the one bit, and the rest not at
            // all. For TouchMode, byte 0 goes from 0xDE to 0xFE.
            const BYTE expect = i == size_t(p.byte) ? BYTE(base[i] ^ (1u << p.bit)) : base[i];
            ASSERT_EQ(v[i], expect) << "byte " << i;
        }
        // The reading options are given the opposite value first, so the value found after the
        // load can only have come from the record.
        KelDocOptions read;
        (read.*p.set)(was);
        ASSERT_EQ(LoadAt(read, v, 4, 44), CArchiveException::none);
        EXPECT_EQ((read.*p.is)(), !was);
    }
}

TEST(KelDocOptions, ARecordReadBackStoresTheSameBytes)
{
    KelDocOptions options;
    // Every switch leaves its default, so one that was not stored or not read could not pass by
    // looking like a new drawing's.
    for (const SwitchPlace& p : kPlaces)
        (options.*p.set)(!(options.*p.is)());
    options.SetClashGap(25);
    options.SetSnapRange(12);
    options.SetSelectMode_Toggle();
    options.SetTypeFlag_Text(FALSE);
    options.GetRulerSlidersColor() = Pal(1, 2, 3);
    options.GetDefaultArrow()->SetScale(2.0f, 3.0f);
    options.GetLayerMgr()->AddNewLayer(new KelLayer(KeString("Pipes")));
    auto* library = new KelSymbolLibrary;
    library->SetName(KeString("Private"));
    options.GetDocSymLibMgr()->AddLibrary(library);
    // Taken after all the changes; the second record must equal it byte for byte.
    const ByteVec first = StoreAt(options, 4, 44);

    KelDocOptions read;
    ASSERT_EQ(LoadAt(read, first, 4, 44), CArchiveException::none);
    // Covers the whole record, including the parts that the getters below do not ask about.
    EXPECT_EQ(StoreAt(read, 4, 44), first);
    EXPECT_EQ(read.GetClashGap(), 25);
    EXPECT_EQ(read.GetSnapRange(), 12);
    EXPECT_TRUE(read.IsSelectMode_Toggle());
    EXPECT_FALSE(read.IsTypeSelected_Text());
    EXPECT_EQ(read.GetRulerSlidersColor(), Pal(1, 2, 3));
    // The second argument of SetScale is the vertical scale; with 2 and 3 a swap of the two would
    // show.
    EXPECT_FLOAT_EQ(read.GetDefaultArrow()->GetVerticalScale(), 3.0f);
    ASSERT_NE(read.GetLayerMgr()->FindLayerByName(KeString("Pipes")), nullptr);
    ASSERT_EQ(read.GetDocSymLibMgr()->GetCount(), 1);
    EXPECT_EQ(std::string(read.GetDocSymLibMgr()->GetLibraryList().GetAt(0)->GetName()), "Private");
}

// Records as 4.42 and 4.43 wrote them (fixtures/make-older-bodies.py, from
// the format's tables, the clash gap 33).
TEST(KelDocOptions, OlderVersionsLackTheFifthByteAndThePrivateLibraries)
{
    struct Row {
        const char* fixture;
        BYTE minor;
        BOOL withLibs;
    };
    // Version 4.43 lacks only the fifth flag byte, 4.42 the private libraries as well, so the two
    // rows show each step apart.
    const Row rows[] = {{"options-4.43.bin", 43, TRUE}, {"options-4.42.bin", 42, FALSE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fixture);
        const ByteVec v = ReadFixture(std::string(TW_DETECT_FIXTURES "/") + row.fixture);
        KelDocOptions read;
        // Both addresses are kept from before the load, to tell a manager that was replaced from
        // one that stayed. Afterwards they are only compared, never followed.
        KelSymLibMgr* libs = read.GetDocSymLibMgr();
        KelLayerMgr* oldLayers = read.GetLayerMgr();
        ASSERT_EQ(LoadAt(read, v, 4, row.minor), CArchiveException::none);
        // This switch is the only one in the fifth byte. With that byte absent from the record, it
        // must keep the value from the constructor.
        EXPECT_TRUE(read.IsAllowUserToPlace());   // as constructed
        EXPECT_EQ(read.GetClashGap(), 33);
        EXPECT_EQ(read.GetSnapRange(), 7);
        EXPECT_EQ(read.GetColors().GetGridColor(), RGB(1, 2, 3));
        EXPECT_NE(read.GetLayerMgr(), oldLayers);
        ASSERT_NE(read.GetLayerMgr()->FindLayerByName(KeString("Pipes")), nullptr);
        if (row.withLibs)
            EXPECT_NE(read.GetDocSymLibMgr(), libs);   // the one read
        else
            EXPECT_EQ(read.GetDocSymLibMgr(), libs);   // kept, not read
    }
}

TEST(KelDocOptions, SelectTypeSwitchesClearOneBitEach)
{
    using Set = void (KelDocOptions::*)(BOOL);
    using Is = BOOL (KelDocOptions::*)() const;
    struct Row {
        const char* name;
        Set set;
        Is is;
        DWORD bit;
    };
    // The bits are the first five powers of two; the remaining ones stay set throughout the test.
    const Row rows[] = {
        {"arrow", &KelDocOptions::SetTypeFlag_Arrow, &KelDocOptions::IsTypeSelected_Arrow, 1},
        {"embedded object", &KelDocOptions::SetTypeFlag_OLEItem, &KelDocOptions::IsTypeSelected_OLEItem, 2},
        {"stream", &KelDocOptions::SetTypeFlag_Stream, &KelDocOptions::IsTypeSelected_Stream, 4},
        {"symbol", &KelDocOptions::SetTypeFlag_Symbol, &KelDocOptions::IsTypeSelected_Symbol, 8},
        {"text", &KelDocOptions::SetTypeFlag_Text, &KelDocOptions::IsTypeSelected_Text, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KelDocOptions options;
        (options.*row.set)(FALSE);
        // For text, bit 16, the flags become 0xFFFFFFEF.
        EXPECT_EQ(options.GetSelectTypeFlags(), 0xFFFFFFFFu & ~row.bit);
        // Asks all five switches after each change. The row under test is recognised by its
        // address, and it alone may answer FALSE.
        for (const Row& other : rows)
            EXPECT_EQ((options.*other.is)(), &other == &row ? FALSE : TRUE) << other.name;
        (options.*row.set)(TRUE);
        // Switching the type on again must bring back the very same value, with no other bit lost
        // on the way.
        EXPECT_EQ(options.GetSelectTypeFlags(), 0xFFFFFFFFu);
    }
}

TEST(KelDocOptions, BackgroundModeAndSnapTipsAreNotStored)
{
    KelDocOptions plain, changed;
    changed.SetBackgroundMode(1);
    changed.SetShowSGSnapTips(TRUE);
    const ByteVec v = StoreAt(changed, 4, 44);
    // Equal bytes show that neither setting leaves a trace in the record.
    EXPECT_EQ(v, StoreAt(plain, 4, 44));

    KelDocOptions read;
    // Set before the load, so that a load which put these two back to a default would be noticed.
    read.SetBackgroundMode(1);
    read.SetShowSGSnapTips(TRUE);
    ASSERT_EQ(LoadAt(read, StoreAt(plain, 4, 44), 4, 44), CArchiveException::none);
    EXPECT_EQ(read.GetBackgroundMode(), 1);
    EXPECT_TRUE(read.IsShowSGSnapTips());
}

TEST(KelDocOptions, DefaultSymbolAndTextGoOutWithoutLayerStyleAndString)
{
    KelDocOptions plain;
    // Taken before either set of options gets its layer; it serves below to show that the layer
    // does change the record.
    const ByteVec bare = StoreAt(plain, 4, 44);

    KelDocOptions options;
    KelLayer* layer = new KelLayer(KeString("Draw"));
    options.GetLayerMgr()->AddNewLayer(layer);
    // The same layer by name in both sets, so that the two records could differ only through the
    // default symbol and the default text.
    KelLayer* plainLayer = new KelLayer(KeString("Draw"));
    plain.GetLayerMgr()->AddNewLayer(plainLayer);
    KelSymDef def;
    KelGraphicSymbol* symbol = options.GetDefaultSymbol();
    symbol->SetLayer(layer);
    // Sets a style that the record must leave out. After the store it is looked for both as the
    // base and as the used style.
    symbol->SetBaseStyle(&def);
    options.GetDefaultText()->SetText(KeString("Pump"));

    const ByteVec v = StoreAt(options, 4, 44);
    EXPECT_EQ(v, StoreAt(plain, 4, 44));   // as if neither were set
    EXPECT_NE(v, bare);                    // the layer itself goes out with its manager
    // Put back as they were.
    EXPECT_EQ(symbol->GetLayer(), layer);
    EXPECT_EQ(symbol->GetBaseStyle(), &def);
    EXPECT_EQ(symbol->GetUsedStyle(), &def);
    EXPECT_EQ(std::string(options.GetDefaultText()->GetText()), "Pump");

    KelDocOptions read;
    // Text that is there before the load must be cleared by it, not just left alone because the
    // record has none.
    read.GetDefaultText()->SetText(KeString("old"));
    ASSERT_EQ(LoadAt(read, v, 4, 44), CArchiveException::none);
    // Layer and style were left out of the record, so the symbol that is read has neither.
    EXPECT_EQ(read.GetDefaultSymbol()->GetLayer(), nullptr);
    EXPECT_EQ(read.GetDefaultSymbol()->GetBaseStyle(), nullptr);
    EXPECT_EQ(read.GetDefaultText()->GetText().GetLength(), 0);
}

TEST(KelDocOptions, DamagedRecordsLeaveTheOptionsAsTheyWere)
{
    KelDocOptions source;
    // Differs from the default of 10, so a value taken over from a damaged record would show.
    source.SetClashGap(40);
    const ByteVec whole = StoreAt(source, 4, 44);
    // The part of the record before the layer manager, field by field: flags, clash gap, reserved
    // byte, snap range, select mode, select types, colours. It comes to 128 bytes.
    const size_t fixed = 5 + 2 + 1 + 2 + 2 + 4 + 112;

    KelSnapMgr wrong;
    // A record that is right for its first 128 bytes and then holds an object of another class.
    // The reader meets the error only after it has read all the plain values.
    const ByteVec wrongClass = StoreBytes([&](KeArchive& ar) {
        ar.SetVersion(4, 44);
        for (size_t i = 0; i < fixed; ++i)
            ar.WriteByte(whole[i]);
        // Stored through a pointer, so the archive writes the object's class along with it, and
        // the reader can see that it is not the one expected.
        const KelSnapMgr* p = &wrong;
        ar << p;   // where the layer manager stands
    });
    struct Row {
        const char* name;
        ByteVec bytes;
        int cause;
    };
    // The three rows fail ever later. The cut at 40 falls after 24 bytes of colours, that is after
    // six of the 28, and the last row lacks just the final three bytes.
    const Row rows[] = {
        {"a snap manager for the layer manager", wrongClass, CArchiveException::badClass},
        {"cut in the colours", ByteVec(whole.begin(), whole.begin() + 40), CArchiveException::endOfFile},
        {"cut in the default text", ByteVec(whole.begin(), whole.end() - 3), CArchiveException::endOfFile},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KelDocOptions read;
        // Kept from before the load: a failed load must leave the same manager objects in place,
        // not merely equal ones.
        KelLayerMgr* layers = read.GetLayerMgr();
        KelSnapMgr* snaps = read.GetSnapMgr();
        EXPECT_EQ(LoadAt(read, row.bytes, 4, 44), row.cause);
        // The gap of 40 stands at byte 5 and is present in all three rows, so it can be read
        // before the error comes. Finding 10 here shows that values read ahead of a failure are
        // not taken over.
        EXPECT_EQ(read.GetClashGap(), 10);
        EXPECT_EQ(read.GetLayerMgr(), layers);
        EXPECT_EQ(read.GetSnapMgr(), snaps);
    }
}
