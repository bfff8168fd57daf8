// The BLOCKS and ENTITIES readers: what each entity becomes in the tables,
// as read (DXF units, y upwards), and what it warns of.
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadTables.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfEntities.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using DxfEntitiesTest = CadTest;

// The body alternates group codes and values, one per line, so a list of odd length would shift
// every pair after it.
std::string Section(const char* name, const Strings& body)
{
    return Lines({"0", "SECTION", "2", name}) + Lines(body) + Lines({"0", "ENDSEC"});
}

// With no blocks the BLOCKS section is left out altogether, so those cases also show that ENTITIES
// can stand alone.
std::string Drawing(const Strings& blocks, const Strings& entities)
{
    return (blocks.empty() ? "" : Section("BLOCKS", blocks)) + Section("ENTITIES", entities) +
           Lines({"0", "EOF"});
}

// These are compared byte for byte with the log, so the padding, the tab in the POLYLINE text and
// the closing CR LF are all part of the expected value.
const char kBadLine[] = "WARNING! - Invalid LINE definition           : Ignored\r\n";
const char kBadPolyline[] = "WARNING! - Invalid POLYLINE definition  \t    : Ignored\r\n";
const char kBadBlock[] = "WARNING! - Invalid BLOCK definition          : Ignored\r\n";
const char kZeroHeight[] = "WARNING! - Text height invalid (0.0)         : Text Ignored\r\n";

std::string NotHandled(const std::string& what)
{
    return "WARNING! - Primitive '" + what + "' not handled by Tarnwick : Ignored\r\n";
}

// A block VALVE with one line, for insertions to find.
const Strings kValve = {"0", "BLOCK", "2", "VALVE", "10", "0", "20", "0",
                        "0", "LINE", "10", "0", "20", "0", "11", "4", "21", "0", "0", "ENDBLK"};

// One drawing and all that it must leave behind. An empty log means that nothing may be written at
// all, and the layer list shows whether a dropped entity had entered its layer before it was
// rejected.
struct Case {
    const char* name;
    Strings blocks;
    Strings entities;
    Strings tables;   ///< DescribeTables() without the block library
    std::string log;
    Strings layers;   ///< the layer list
};

// Relies on the layout of DescribeTables: a block's own line starts with "block " and its
// primitives follow with an indent of two spaces. The first line without the indent ends the block
// and is kept.
Strings WithoutBlocks(const Strings& lines)
{
    Strings out;
    bool inBlock = false;
    for (const auto& l : lines) {
        if (l.rfind("block ", 0) == 0)
            inBlock = true;
        else if (l.rfind("  ", 0) != 0)
            inBlock = false;
        if (!inBlock)
            out.push_back(l);
    }
    return out;
}

TEST_F(DxfEntitiesTest, WhatEachEntityBecomes)
{
    // Rotations lose whole turns and are then rounded: 390.6 becomes 30.6 and then 31, and -725.5
    // becomes -5.5 and then -6. Height -2.5 and scale -2 lose their signs. In the vertex case, a
    // vertex giving only x 1 or only y 1 after (1,1) is (1,1) again and goes, while x 2 alone
    // gives (2,1). Where kValve is read, layer "0" comes from the line inside the block, so it is
    // listed even when the insertion is dropped.
    const Case cases[] = {
        {"a line is a stream of two vertices", {},
         {"0", "LINE", "8", "PIPES", "6", "DASHED", "10", "1", "20", "2", "11", "10", "21", "5"},
         {"stream PIPES/DASHED (1,2) (10,5)"}, "", {"PIPES"}},
        {"a line whose ends are equal enters no layer", {},
         {"0", "LINE", "8", "GHOST", "10", "3", "20", "3", "11", "3", "21", "3"}, {}, kBadLine, {}},
        {"a line takes its layer's line type when it names none", {},
         {"0", "LINE", "8", "A", "6", "DOT", "11", "1", "0", "LINE", "8", "A", "11", "2"},
         // An existing layer hands its own line type to every entity on it.
         {"stream A/DOT (0,0) (1,0)", "stream A/DOT (0,0) (2,0)"}, "", {"A"}},
        {"a closed polyline of three vertices is closed by a fourth", {},
         {"0", "POLYLINE", "8", "P", "66", "1", "70", "1", "0", "VERTEX", "10", "0", "20", "0",
          "0", "VERTEX", "10", "5", "20", "0", "0", "VERTEX", "10", "5", "20", "5", "0", "SEQEND"},
         {"stream P/CONTINUOUS (0,0) (5,0) (5,5) (0,0)"}, "", {"P"}},
        {"a closed polyline of two vertices stays two", {},
         {"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "1", "0", "VERTEX", "10", "2", "0", "SEQEND"},
         {"stream 0/CONTINUOUS (1,0) (2,0)"}, "", {"0"}},
        {"a vertex equal to the last kept one is dropped; a vertex starts from the last", {},
         {"0", "POLYLINE", "0", "VERTEX", "10", "1", "20", "1", "0", "VERTEX", "10", "1", "0", "VERTEX",
          "20", "1", "0", "VERTEX", "10", "2", "0", "SEQEND"},
         {"stream 0/CONTINUOUS (1,1) (2,1)"}, "", {"0"}},
        {"a polyline cut short by the section's end is not closed", {},
         {"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "1", "0", "VERTEX", "10", "2", "0", "VERTEX",
          "20", "3"},
         {"stream 0/CONTINUOUS (1,0) (2,0) (2,3)"}, "", {"0"}},
        {"a polyline of one vertex is no stream", {},
         {"0", "POLYLINE", "8", "ONE", "0", "VERTEX", "10", "1", "0", "VERTEX", "10", "1", "0", "SEQEND"},
         {}, kBadPolyline, {"ONE"}},
        {"unknown flags are warned of, the polyline kept", {},
         {"0", "POLYLINE", "70", "8", "0", "VERTEX", "0", "VERTEX", "10", "1", "0", "SEQEND"},
         {"stream 0/CONTINUOUS (0,0) (1,0)"},
         "WARNING! - Unknown PolyLine FLAGS            : Disregarded\r\n", {"0"}},
        {"without vertices-follow 1 the vertices meet the default case", {},
         {"0", "POLYLINE", "66", "0", "0", "VERTEX", "10", "1", "0", "VERTEX", "10", "2", "0", "SEQEND"},
         {}, NotHandled("VERTEX") + NotHandled("VERTEX"), {"0"}},
        {"a text", {},
         {"0", "TEXT", "1", "Pump P-101", "7", "NOTES", "8", "T", "10", "1", "20", "2", "40", "-2.5",
          "50", "390.6", "51", "15"},
         {"text T NOTES 'Pump P-101' (1,2) h2.5 r31 i1 o0"}, "", {"T"}},
        {"a negative rotation keeps its sign", {},
         {"0", "TEXT", "1", "x", "40", "1", "50", "-725.5"}, {"text 0 STANDARD 'x' (0,0) h1 r-6 i0 o0"}, "", {"0"}},
        {"a zero height stops the text's reading and warns once", {},
         {"0", "TEXT", "1", "x", "40", "0", "8", "LATER", "40", "5", "0", "TEXT", "8", "NOHEIGHT", "1", "y"},
         {}, std::string(kZeroHeight) + kZeroHeight, {"0", "NOHEIGHT"}},
        {"an empty text enters its layer without a warning", {},
         {"0", "TEXT", "8", "EMPTY", "40", "1"}, {}, "", {"EMPTY"}},
        {"an ATTRIB on its own is a free text; a hidden one is warned of", {},
         {"0", "ATTRIB", "1", "free", "40", "1", "0", "ATTRIB", "1", "hid", "40", "1", "70", "1"},
         {"text 0 STANDARD 'free' (0,0) h1 r0 i0 o0"},
         "WARNING! - Hidden ATTRIB not handled by Tarnwick : Ignored\r\n", {"0"}},
        {"an insertion of a known block is a symbol; its attributes are owned by it", kValve,
         {"0", "INSERT", "2", "VALVE", "8", "EQ", "10", "5", "20", "6", "41", "-2", "50", "90", "66", "1",
          "0", "ATTRIB", "1", "V-1", "40", "1", "0", "ATTRIB", "1", "V-2", "40", "1", "0", "SEQEND",
          "0", "ATTRIB", "1", "after", "40", "1"},
         {"symbol #1 VALVE EQ (5,6) a90 s2", "text 0 STANDARD 'V-1' (0,0) h1 r0 i0 o1",
          "text 0 STANDARD 'V-2' (0,0) h1 r0 i0 o1", "text 0 STANDARD 'after' (0,0) h1 r0 i0 o0"},
         "", {"0", "EQ"}},
        {"the program's arrow block comes back as an arrow", {},
         {"0", "INSERT", "2", "__TWKARROW__", "8", "FLOW", "10", "3", "20", "4", "41", "0.5", "50", "180"},
         {"arrow FLOW (3,4) a180 s0.5"}, "", {"FLOW"}},
        {"a block name differing in case is not found", kValve,
         {"0", "INSERT", "2", "valve", "8", "L", "66", "1", "0", "ATTRIB", "1", "loose", "40", "1",
          "0", "SEQEND"},
         {"text 0 STANDARD 'loose' (0,0) h1 r0 i0 o0"}, "ERROR!   - Unrecognised block name 'valve'\r\n",
         {"0", "L"}},
        {"an insertion of scale 0 is dropped without its layer", kValve,
         {"0", "INSERT", "2", "VALVE", "8", "NOPE", "41", "0"}, {}, kBadBlock, {"0"}},
        {"a SOLID arrow", {},
         {"0", "SOLID", "8", "A", "10", "0", "20", "0", "11", "10", "21", "5", "12", "10", "22", "-5",
          "13", "10", "23", "-5"},
         {"arrow A (0,0) a90 s1"}, "", {"A"}},
        {"a SOLID that is no arrow still enters its layer", {},
         {"0", "SOLID", "8", "S", "10", "0", "20", "0", "11", "10", "21", "0", "12", "10", "22", "10",
          "13", "0", "23", "10"},
         {}, "WARNING! - Primitive 'SOLID' - is not an arrow  : Ignored\r\n", {"S"}},
        {"entities the model cannot carry", {},
         {"0", "CIRCLE", "8", "C", "40", "1", "0", "LWPOLYLINE", "90", "2", "0", "SEQEND"}, {},
         NotHandled("CIRCLE") + NotHandled("LWPOLYLINE"), {}},
        {"a comment inside an entity is invisible", {},
         {"0", "LINE", "999", "10", "10", "1", "999", "a comment", "11", "2"},
         {"stream 0/CONTINUOUS (1,0) (2,0)"}, "", {"0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table of cases, so each case has to clear the tables, the
        // message state, the symbol numbers and the log itself. Without that, a symbol expected as
        // #1 would depend on the cases before it, and warnings would pile up in the log.
        MyCleanMem();
        InitMessages();
        ResetSymbolIds();
        ::unlink(LogFilePath());
        // Runs the section loop alone, so coordinates are compared as they stand in the DXF text,
        // before any scaling or turning of the y axis.
        ASSERT_TRUE(ReadDxf(Drawing(c.blocks, c.entities)));
        EXPECT_EQ(WithoutBlocks(DescribeTables()), c.tables);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(LayerNames(), c.layers);
    }
}

// Reads drawings whose ENTITIES section is empty, so whatever reaches the tables or the layer list
// comes from the BLOCKS reader. The extents stay [0,0,0,0] because the section loop does not work
// them out.
TEST_F(DxfEntitiesTest, WhatEachBlockBecomes)
{
    struct BlockCase {
        const char* name;
        Strings blocks;
        Strings library;
        std::string log;
        Strings layers;
    };
    // PUMP's base point is (10,20), so its line from (10,20) to (14,23) is stored as (0,0)-(4,3)
    // and its text at (11,19) as (1,-1). Radius -3 becomes 3. The polyline's repeated vertex is
    // dropped, and the three that remain get no closing fourth, unlike those in ENTITIES. Neither
    // the layer of the BLOCK nor that of the INSERT is entered. The long name has 36 characters
    // and keeps the first 32, ending in 012345.
    const BlockCase cases[] = {
        {"primitives stand relative to the base point",
         {"0", "BLOCK", "2", "PUMP", "8", "BLOCKLAYER", "10", "10", "20", "20",
          "0", "LINE", "8", "L", "6", "DASHED", "10", "10", "20", "20", "11", "14", "21", "23",
          "0", "CIRCLE", "10", "12", "20", "22", "40", "-3",
          "0", "ARC", "10", "10", "20", "20", "40", "2", "50", "10", "51", "5",
          "0", "INSERT", "2", "OTHER", "8", "NOTENTERED", "10", "11", "20", "21", "41", "2", "50", "45",
          "0", "TEXT", "1", "P", "7", "NOTES", "10", "11", "20", "19", "40", "1.5", "50", "30", "51", "10",
          "0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "10", "20", "20", "0", "VERTEX", "10", "10",
          "20", "20", "0", "VERTEX", "10", "12", "20", "20", "0", "VERTEX", "10", "12", "20", "22",
          "0", "SEQEND", "0", "ENDBLK"},
         {"block PUMP [0,0,0,0]", "  line (0,0)-(4,3) DASHED", "  circle (2,2) r3 CONTINUOUS",
          "  arc (0,0) r2 10..5 CONTINUOUS", "  insert OTHER (1,1) s2",
          "  text NOTES 0 'P' (1,-1) h1.5 r30 i1", "  polyline CONTINUOUS (0,0) (2,0) (2,2)"},
         "", {"L", "0"}},
        {"a block of only an ATTDEF is no block",
         {"0", "BLOCK", "2", "TAGS", "0", "ATTDEF", "2", "TAG", "1", "x", "0", "ENDBLK"}, {},
         "WARNING! - Block 'TAGS' contains no primitives : Ignored\r\n", {}},
        {"the program's arrow block is not imported",
         {"0", "BLOCK", "2", "__TWKARROW__", "0", "SOLID", "10", "0", "0", "ENDBLK"}, {}, "", {}},
        {"what a block cannot hold is warned of and passed over",
         {"0", "BLOCK", "2", "B", "0", "TRACE", "10", "1", "0", "LINE", "11", "1", "0", "ENDBLK"},
         {"block B [0,0,0,0]", "  line (0,0)-(1,0) CONTINUOUS"},
         "WARNING! - Primitive 'TRACE' (in block 'B')    : Ignored\r\n", {"0"}},
        {"a block without a name is passed over with its primitives",
         {"0", "BLOCK", "10", "1", "0", "LINE", "8", "SKIPPED", "11", "1", "0", "ENDBLK",
          "0", "BLOCK", "2", "NEXT", "0", "CIRCLE", "40", "1", "0", "ENDBLK"},
         {"block NEXT [0,0,0,0]", "  circle (0,0) r1 CONTINUOUS"}, kBadBlock, {"0"}},
        {"invalid primitives leave a block empty",
         {"0", "BLOCK", "2", "E", "0", "LINE", "0", "CIRCLE", "0", "ARC", "40", "1", "50", "5", "51", "5",
          "0", "POLYLINE", "0", "VERTEX", "0", "SEQEND", "0", "ENDBLK"},
         {},
         std::string(kBadLine) + "WARNING! - Invalid CIRCLE definition         : Ignored\r\n"
             "WARNING! - Invalid ARC definition            : Ignored\r\n" + kBadPolyline +
             "WARNING! - Block 'E' contains no primitives : Ignored\r\n",
         {"0"}},
        {"a name of 32 characters fills the field",
         {"0", "BLOCK", "2", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "0", "CIRCLE", "40", "1",
          "0", "ENDBLK"},
         {"block ABCDEFGHIJKLMNOPQRSTUVWXYZ012345 [0,0,0,0]", "  circle (0,0) r1 CONTINUOUS"}, "", {"0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same clearing as for the entities, less the symbol numbers, since these drawings
        // place no symbols.
        MyCleanMem();
        InitMessages();
        ::unlink(LogFilePath());
        ASSERT_TRUE(ReadDxf(Drawing(c.blocks, {})));
        EXPECT_EQ(DescribeTables(), c.library);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(LayerNames(), c.layers);
    }
}

// Primitives of all blocks lie one after another in a single run of bytes, and a header finds its
// own by offset and count. Code that walks the data depends on these sizes, so a change to a
// record's layout has to show here.
TEST_F(DxfEntitiesTest, BlockHeaderRecordsWhereItsPrimitivesStand)
{
    ASSERT_TRUE(ReadDxf(Drawing({"0", "BLOCK", "2", "A", "0", "LINE", "11", "1", "0", "LINE", "11", "2",
                                 "0", "ENDBLK", "0", "BLOCK", "2", "B", "0", "TEXT", "1", "abc", "40", "1",
                                 "0", "ENDBLK"},
                                {})));
    DXFLIB_HDRSTRUCT* headers = nullptr;
    void* data = nullptr;
    // The return value is the number of blocks; the headers and the shared data come back through
    // the two pointers.
    ASSERT_EQ(Cadimport_GetDXFLib(GetCadimportTfer(), &headers, &data), 2);
    EXPECT_EQ(headers[0].primOffset, 0u);
    EXPECT_EQ(headers[0].primCount, 2);
    // B starts where A's two lines end. Each record is two bytes followed by its structure, so the
    // offset is twice that sum and is counted in bytes, not in records.
    EXPECT_EQ(headers[1].primOffset, 2 * (2 + sizeof(DXFLIB_LINE_DATA)));
    EXPECT_EQ(headers[1].primCount, 1);
    EXPECT_EQ(headers[0].layer, 0);
    EXPECT_EQ(headers[0].nameEnd, 0);
    // A text record is longer than its structure: the characters follow it, here the 3 of "abc",
    // with no terminating null counted. A walk over the data must add the text's length to reach
    // the next record.
    EXPECT_EQ(BlockDataSize(data), 2 * (2 + sizeof(DXFLIB_LINE_DATA)) + 2 + sizeof(DXFLIB_TEXT_DATA) + 3);
}

// A SOLID counts as an arrow when it is a triangle with a level or upright base and its tip
// opposite the middle of that base. The cases try each direction, each position of the tip among
// the corners, and each way to fail.
TEST_F(DxfEntitiesTest, SolidArrows)
{
    struct ArrowCase {
        const char* name;
        // A triangle is written with its fourth corner equal to the third. The quadrilateral case
        // differs in just that corner, -6 against -5.
        FPOINT p[4];
        BOOL arrow;
        // Not looked at when arrow is FALSE, so those cases leave it empty.
        FPOINT tip;
        // Degrees counterclockwise from a tip pointing up, with y upwards: 0 is up, 90 left, 180
        // down and 270 right.
        double angle;
    };
    // The tolerance case has base corners at x 1000 and 1004, which differ by 0.4 percent and so
    // still count as upright. In "a tip off the middle" the base runs from y 5 to -5, so its
    // middle is 0 and a tip at 3 fails. In the "no base is level" case no two distinct corners
    // share an x or a y. Four equal corners pass every comparison and count as an arrow at angle
    // 0.
    const ArrowCase cases[] = {
        {"vertical base, tip left", {{0, 0}, {10, 5}, {10, -5}, {10, -5}}, TRUE, {0, 0}, 90},
        // The divisor's sign once let this pass as a horizontal base at 0.
        {"its mirror image", {{0, 0}, {10, -5}, {10, 5}, {10, 5}}, TRUE, {0, 0}, 90},
        {"vertical base, tip right", {{10, 0}, {0, 5}, {0, -5}, {0, -5}}, TRUE, {10, 0}, 270},
        {"horizontal base, tip below", {{0, -10}, {-5, 0}, {5, 0}, {5, 0}}, TRUE, {0, -10}, 180},
        {"horizontal base, tip above", {{0, 10}, {-5, 0}, {5, 0}, {5, 0}}, TRUE, {0, 10}, 0},
        {"the tip second", {{-5, 0}, {0, 10}, {5, 0}, {5, 0}}, TRUE, {0, 10}, 0},
        {"the tip third", {{-5, 0}, {5, 0}, {0, -10}, {0, -10}}, TRUE, {0, -10}, 180},
        {"within half a percent", {{0, 0}, {1000, 500}, {1004, -500}, {1004, -500}}, TRUE, {0, 0}, 90},
        {"a quadrilateral", {{0, 0}, {10, 5}, {10, -5}, {10, -6}}, FALSE, {}, 0},
        {"a tip off the middle", {{0, 3}, {10, 5}, {10, -5}, {10, -5}}, FALSE, {}, 0},
        {"no base is level", {{0, 0}, {10, 7}, {20, -5}, {20, -5}}, FALSE, {}, 0},
        {"a point", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, TRUE, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects -1, so an output that SolidIsArrow fails to set for an arrow is noticed.
        FPOINT tip{-1, -1};
        double angle = -1;
        // An ASSERT here ends the whole table, not just this case, so the cases after a failing
        // one are not tried.
        ASSERT_EQ(SolidIsArrow(c.p, &tip, &angle), c.arrow);
        if (c.arrow) {
            // Exact comparison is right for the tip, which is one of the corners passed in and not
            // a computed point.
            EXPECT_EQ(tip.x, c.tip.x);
            EXPECT_EQ(tip.y, c.tip.y);
            EXPECT_EQ(angle, c.angle);
        }
    }
}

// The tolerance is relative, half a percent: 100 and 100.4 are near, 100 and 100.6 are not. The
// size of the divisor matters, not its sign. With a negative divisor, 10 - (-10) over -10 gives
// -2, which is below any positive limit and would make opposite numbers near.
TEST_F(DxfEntitiesTest, NearlyEqualByTheDivisorsSize)
{
    struct NearCase { double a, b; BOOL near; };
    // Zero is near zero although the ratio would be 0/0, and near nothing else, not even 1e-9,
    // whichever side it stands on.
    const NearCase cases[] = {
        {0, 0, TRUE},     {100, 100.4, TRUE}, {100, 100.6, FALSE}, {-100, -100.4, TRUE},
        {-5, 5, FALSE},   {-10, 10, FALSE},   {0, 1e-9, FALSE},    {1e-9, 0, FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NearlyEqual(c.a, c.b), c.near) << c.a << " " << c.b;
}

// Goes through the whole import and never calls ResetSymbolIds itself, so ids that start at 1 in
// both runs show that numbering does not carry over from one import to the next.
TEST_F(DxfEntitiesTest, SymbolIdsRestartWithEachImportAndStopAtTheWord)
{
    const std::string dxf = Drawing(kValve, {"0", "INSERT", "2", "VALVE", "0", "INSERT", "2", "VALVE"});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(ImportDxf(dxf));
        FSYMBOL* symbols = nullptr;
        ASSERT_EQ(Cadimport_GetSymbols(GetCadimportTfer(), &symbols), 2);
        EXPECT_EQ(symbols[0].id, 1);
        EXPECT_EQ(symbols[1].id, 2);
        // Leaves none of this run's symbols in the tables for the next count to find.
        MyCleanMem();
    }

    // The 65,536th symbol of one import stops it with box 1332.
    std::string many = Lines({"0", "SECTION", "2", "BLOCKS"}) + Lines(kValve) +
                       Lines({"0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"});
    // Ids start at 1 and have to fit 16 bits, so 65,535 is the last one. One more would wrap to 0,
    // the owner value that marks a free text. Each INSERT gives just the block's name, and the
    // missing scale is not taken as 0, which would drop it.
    for (int i = 0; i < 65536; ++i)
        many += "0\nINSERT\n2\nVALVE\n";
    many += Lines({"0", "ENDSEC", "0", "EOF"});
    // Queued first because the box appears during the import. The text is what ties the answer to
    // this box and not to another.
    UiScript::AnswerMessageBox(IDOK, "Maximum number of symbols exceeded");
    EXPECT_FALSE(ImportDxf(many));
    FSYMBOL* symbols = nullptr;
    // The failed import leaves what it had already read in the table: 65,535 symbols, with the one
    // over the limit not added.
    EXPECT_EQ(Cadimport_GetSymbols(GetCadimportTfer(), &symbols), 65535);
}

} // namespace
