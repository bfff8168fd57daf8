/*
 * Checks the tables an import fills and the Cadimport_ functions that hand them out. Names are
 * turned into positions by add or find-or-add calls, and other records refer to those positions as
 * WORDs, with kCadUnset for none. The tables are shared global state reached through CadState(),
 * emptied by MyCleanMem and by the fixture around each test. A transfer record from
 * GetCadimportTfer carries the index and count of one walk at a time, so starting another walk
 * replaces the last.
 */
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadTables.h"
#include "cadimport/Cadimport.h"

#include <cstring>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using CadTablesTest = CadTest;

std::vector<std::string> SlotWalk()
{
    // GetLayers starts the walk, and it covers ten slots whatever the number of layers; a slot
    // without a layer gives an empty name.
    CADIMPORT_TFER* t = GetCadimportTfer();
    std::vector<std::string> names;
    for (Cadimport_GetLayers(t); Cadimport_IsItemAvailable(t); Cadimport_Next(t))
        names.push_back(Cadimport_GetLayerName(t).GetString());
    return names;
}

const DXFLAYER& Layer(WORD i) { return *BlockAt<DXFLAYER>(CadState().layers, i); }
const DXFLTYPE& LineType(WORD i) { return *BlockAt<DXFLTYPE>(CadState().lineTypes, i); }

TEST_F(CadTablesTest, LayersTakeSlotsUntilTenAreTaken)
{
    std::vector<std::string> expected;
    for (int i = 0; i < 11; ++i) {
        const std::string name = "L" + std::to_string(i);
        WORD index = 0;
        ASSERT_TRUE(AddLayer(name.c_str(), &index, nullptr));
        // The index is the position in the list, so it runs on to 10 even though the slots end at
        // 9.
        EXPECT_EQ(index, i);
        if (i < 10)
            expected.push_back(name);
    }
    EXPECT_EQ(SlotWalk(), expected);
    for (WORD i = 0; i < 10; ++i) {
        EXPECT_EQ(Layer(i).slot, i);
        EXPECT_EQ(Layer(i).noSlot, 0u);
    }
    // Running out of slots is no failure: the layer is stored and marked, and only the slot walk
    // leaves it out.
    EXPECT_EQ(Layer(10).noSlot, 1u) << "the eleventh layer has no slot";
    EXPECT_EQ(Layer(10).slot, kCadUnset);
    EXPECT_EQ(BlockCount(CadState().layers), 11u);
}

TEST_F(CadTablesTest, AddLayerRules)
{
    WORD dashed = 0;
    ASSERT_TRUE(FindOrAddLineType("DASHED", TRUE, &dashed));
    struct Case {
        const char* name;
        const char* layer;
        WORD reference;   // in
        bool giveReference;
        WORD index, lineType;
    };
    // Positions: DASHED 0; CONTINUOUS comes in as 1 with the first layer
    // that names no line type.
    const Case cases[] = {
        {"named line type kept", "PIPES", 0, true, 0, 0},
        {"unset reference takes CONTINUOUS", "Pipes", kCadUnset, true, 1, 1},
        {"no reference takes CONTINUOUS", "EQUIP", 0, false, 2, 1},
        {"existing layer hands out its own line type", "PIPES", kCadUnset, true, 0, 0},
        {"existing layer ignores a given one", "Pipes", 0, true, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 0xBEEF is no valid position here, so an index that was not written shows up.
        WORD index = 0xBEEF, ref = c.reference;
        ASSERT_TRUE(AddLayer(c.layer, &index, c.giveReference ? &ref : nullptr));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(Layer(index).lineType, c.lineType);
        if (c.giveReference) {
            EXPECT_EQ(ref, c.lineType);
        }
    }
    EXPECT_EQ(BlockCount(CadState().layers), 3u) << "names differing in case are two layers";
    EXPECT_EQ(BlockCount(CadState().lineTypes), 2u);
    EXPECT_STREQ(LineType(1).name, "CONTINUOUS");
}

TEST_F(CadTablesTest, LineTypesNumberTheKnownNamesAndCutLongOnes)
{
    struct Case { const char* name; const char* stored; WORD lineName; };
    // Known names are matched whole and without regard to case, while the spelling is stored as
    // given: "dot" gets 3, but "Dashed" is not "DASH" and gets 0. The last name is cut to 32
    // characters.
    const Case cases[] = {
        {"Solid", "Solid", 1},   {"DASH", "DASH", 2},     {"dot", "dot", 3},
        {"DashDot", "DashDot", 4}, {"dashdd", "dashdd", 5}, {"THICK", "THICK", 6},
        {"CONTINUOUS", "CONTINUOUS", 0}, {"Dashed", "Dashed", 0},
        {"A-line-type-name-of-forty-characters-xx", "A-line-type-name-of-forty-charac", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WORD index = 0, again = 0;
        ASSERT_TRUE(FindOrAddLineType(c.name, TRUE, &index));
        EXPECT_STREQ(LineType(index).name, c.stored);
        EXPECT_EQ(LineType(index).lineName, c.lineName);
        // For the long name this requires the search to compare the cut form; comparing the full
        // text would miss the stored entry and add another.
        ASSERT_TRUE(FindOrAddLineType(c.name, TRUE, &again));
        EXPECT_EQ(again, index) << "found, not added twice";
    }
    EXPECT_EQ(BlockCount(CadState().lineTypes), std::size(cases));

    WORD absent = 0;
    // FALSE means look up without adding. Not finding the name is still a success, reported
    // through the unset position.
    ASSERT_TRUE(FindOrAddLineType("HIDDEN", FALSE, &absent));
    EXPECT_EQ(absent, kCadUnset);
    // BYLAYER means that no line type is named, so it gives the unset position in any case and
    // adds no entry.
    for (const char* bylayer : {"BYLAYER", "ByLayer", "bylayer"}) {
        WORD ref = 3;
        ASSERT_TRUE(LineTypeReference(bylayer, &ref));
        EXPECT_EQ(ref, kCadUnset) << bylayer;
    }
    WORD ref = kCadUnset;
    // BYBLOCK gets no such treatment and is added like an ordinary name, which makes the count
    // below one higher.
    ASSERT_TRUE(LineTypeReference("BYBLOCK", &ref));
    EXPECT_STREQ(LineType(ref).name, "BYBLOCK");
    EXPECT_EQ(BlockCount(CadState().lineTypes), std::size(cases) + 1);
}

TEST_F(CadTablesTest, TextStylesFoundOrAddedAsZeroRecords)
{
    DXFSTYLE notes{};
    std::strcpy(notes.name, "NOTES");
    notes.fixedHeight = 2.5;
    notes.font.lfWeight = 400;
    ASSERT_TRUE(AddTextStyle(notes));
    DXFSTYLE again = notes;
    again.fixedHeight = 9;
    // Adding a known name succeeds but changes nothing: the height stays 2.5 and does not become
    // 9.
    ASSERT_TRUE(AddTextStyle(again));

    WORD index = 0xBEEF;
    double height = -1;
    ASSERT_TRUE(FindOrAddTextStyle("NOTES", &index, &height));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(height, 2.5) << "the first entry of a name stands";
    // An unknown style is created with its fields zero, so its height comes back as 0 and its
    // position is 1, after NOTES.
    ASSERT_TRUE(FindOrAddTextStyle("STANDARD", &index, &height));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(height, 0);
    const DXFSTYLE* added = BlockAt<DXFSTYLE>(CadState().textStyles, 1);
    EXPECT_EQ(added->font.lfWeight, 0);
    EXPECT_EQ(BlockCount(CadState().textStyles), 2u);
}

TEST_F(CadTablesTest, GettersHandOutTablesUntilCleanedUp)
{
    CadTables& t = CadState();
    // The records are put straight into the blocks, so this test depends on the getters and not on
    // the reader.
    const FARROW arrow{1, 2, 0, {}, 90, 1};
    const FSYMBOL symbol{5, 6, 1, {}, 0, 0, {}, 2, 7, {}};
    const FTEXTHDR text{3, 4, 0, {}, 45, 1, {}, 2.5, 0, 0, 0};
    const FSTREAM stream{2, 0, 0, 0};
    const FPOINT vertices[2] = {{0, 0}, {10, 0}};
    const DXFLIB_HDRSTRUCT block{"VALVE", 0, 0, 0, 1, {}, {0, 0, 0, 0}};
    ASSERT_TRUE(BlockAppend(t.arrows, &arrow, 1, sizeof(arrow)));
    ASSERT_TRUE(BlockAppend(t.symbols, &symbol, 1, sizeof(symbol)));
    // The length 3 takes in the terminator, which lets the reader of the offset treat the
    // characters as a C string.
    ASSERT_TRUE(BlockAppend(t.textChars, "T1", 3, 1));
    ASSERT_TRUE(BlockAppend(t.textHeaders, &text, 1, sizeof(text)));
    ASSERT_TRUE(BlockAppend(t.vertices, vertices, 2, sizeof(FPOINT)));
    ASSERT_TRUE(BlockAppend(t.streams, &stream, 1, sizeof(stream)));
    ASSERT_TRUE(BlockAppend(t.blockHeaders, &block, 1, sizeof(block)));
    ASSERT_TRUE(BlockAppend(t.blockData, "\0\0", 2, 1));
    WORD index = 0;
    double height = 0;
    ASSERT_TRUE(AddLayer("PROCESS", &index, nullptr));
    ASSERT_TRUE(FindOrAddTextStyle("STANDARD", &index, &height));

    CADIMPORT_TFER* tfer = GetCadimportTfer();
    // The second round uses the same transfer record after the tables were emptied: counts must be
    // 0 and the pointers null, not left at freed data.
    for (bool cleaned : {false, true}) {
        SCOPED_TRACE(cleaned ? "after MyCleanMem" : "filled");
        if (cleaned)
            MyCleanMem();
        FARROW* arrows = nullptr;
        FSYMBOL* symbols = nullptr;
        FTEXTHDR* texts = nullptr;
        char* chars = nullptr;
        FSTREAM* streams = nullptr;
        void* verts = nullptr;
        DXFLIB_HDRSTRUCT* headers = nullptr;
        void* data = nullptr;
        const int n = cleaned ? 0 : 1;
        EXPECT_EQ(Cadimport_GetArrows(tfer, &arrows), n);
        EXPECT_EQ(Cadimport_GetSymbols(tfer, &symbols), n);
        EXPECT_EQ(Cadimport_GetText(tfer, &texts, &chars), n);
        EXPECT_EQ(Cadimport_GetStreams(tfer, &streams, &verts), n);
        EXPECT_EQ(Cadimport_GetDXFLib(tfer, &headers, &data), n);
        Cadimport_GetTextStyles(tfer);
        EXPECT_EQ(tfer->count, n);
        EXPECT_EQ(tfer->index, 0);
        if (cleaned) {
            for (const void* p : {(void*)arrows, (void*)symbols, (void*)texts, (void*)chars,
                                  (void*)streams, verts, (void*)headers, data})
                EXPECT_EQ(p, nullptr);
            EXPECT_EQ(SlotWalk(), std::vector<std::string>(10));
        } else {
            EXPECT_EQ(arrows->angle, 90);
            EXPECT_EQ(symbols->id, 7);
            EXPECT_STREQ(chars + texts->textOffset, "T1");
            // firstVertex counts vertices, not bytes, so adding 1 reaches the second point.
            EXPECT_EQ(static_cast<FPOINT*>(verts)[streams->firstVertex + 1].x, 10);
            EXPECT_STREQ(headers->name, "VALVE");
            EXPECT_NE(data, nullptr);
            EXPECT_EQ(SlotWalk()[0], "PROCESS");
            LOGFONT font{};
            font.lfHeight = 99;
            // SlotWalk has just used the transfer machinery for layers, so the style walk is
            // started again before a style is fetched.
            Cadimport_GetTextStyles(tfer);
            EXPECT_EQ(Cadimport_GetTextStyle(tfer, &font), "STANDARD");
            // The 99 must be overwritten, as the style was created with a zero font.
            EXPECT_EQ(font.lfHeight, 0);
        }
    }
}

TEST_F(CadTablesTest, IndicesOutsideTheWalkGiveNothing)
{
    WORD index = 0;
    double height = 0;
    ASSERT_TRUE(AddLayer("ONLY", &index, nullptr));
    ASSERT_TRUE(FindOrAddTextStyle("ONLY", &index, &height));
    CADIMPORT_TFER* t = GetCadimportTfer();
    // Valid slots are 0 to 9, so these are one below, one above and far above.
    for (INT i : {-1, 10, 1000}) {
        t->index = i;
        EXPECT_EQ(Cadimport_GetLayerName(t), "") << i;
    }
    for (INT i : {-1, 1}) {
        t->index = i;
        LOGFONT font;
        // The pattern proves that the font is cleared even when no style is found; a caller never
        // gets its old bytes back.
        std::memset(&font, 0x5A, sizeof(font));
        EXPECT_EQ(Cadimport_GetTextStyle(t, &font), "") << i;
        EXPECT_EQ(font.lfWeight, 0) << i;
        EXPECT_EQ(font.lfFaceName[0], '\0') << i;
    }
}

// Positions are WORDs with 0xFFFF kept for "unset": 65,535 entries fit.
TEST_F(CadTablesTest, ListsStopAtTheLastWordPosition)
{
    struct Case {
        const char* name;
        BOOL (*add)(const std::string&, WORD*);
        // A pointer to member lets one loop check three different tables of CadState().
        void* CadTables::*table;
        const char* message;
    };
    const Case cases[] = {
        {"layers", [](const std::string& n, WORD* i) { return AddLayer(n.c_str(), i, nullptr); },
         &CadTables::layers, "ERROR!   - Too many layers in the file : Import stopped\r\n"},
        {"line types",
         [](const std::string& n, WORD* i) { return FindOrAddLineType(n.c_str(), TRUE, i); },
         &CadTables::lineTypes, "ERROR!   - Too many line types in the file : Import stopped\r\n"},
        {"text styles",
         [](const std::string& n, WORD* i) {
             double h;
             return FindOrAddTextStyle(n.c_str(), i, &h);
         },
         &CadTables::textStyles, "ERROR!   - Too many text styles in the file : Import stopped\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tables, the message state and the log file of the previous case must go, or its
        // entries and its log would count here.
        MyCleanMem();
        InitMessages();
        ::unlink(LogFilePath());
        // A layer brings CONTINUOUS into the line types: count it in.
        WORD index = 0;
        if (c.table == &CadTables::lineTypes) {
            ASSERT_TRUE(FindOrAddLineType("CONTINUOUS", TRUE, &index));
        }
        // Starting at the present count keeps number and position equal: CONTINUOUS holds 0 among
        // the line types, so the first name there is N1 at position 1.
        for (DWORD i = BlockCount(CadState().*c.table); i < kCadMaxNames; ++i) {
            ASSERT_TRUE(c.add("N" + std::to_string(i), &index)) << i;
            ASSERT_EQ(index, i);
        }
        // Lists this long outgrow 64 KB, so sizes and offsets inside a block must not be kept in a
        // WORD.
        EXPECT_GT(BlockDataSize(CadState().*c.table), 65536u);
        EXPECT_FALSE(LogExists());
        // Unlike a warning, a full list returns FALSE, which stops the import. The log holds just
        // this message because no header was set.
        EXPECT_FALSE(c.add("one more", &index));
        EXPECT_EQ(BlockCount(CadState().*c.table), kCadMaxNames);
        EXPECT_EQ(Log(), c.message);
        // The search comes before the limit check, so a full table still serves the names it has.
        ASSERT_TRUE(c.add("N77", &index)) << "a listed name is still found";
        EXPECT_EQ(index, 77);
    }
}

} // namespace
