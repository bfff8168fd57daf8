// The whole import: mirror, block extents, dimension pass, paper fit and
// scaling; its results and failures; hostile files under a time limit.
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadLibrary.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadProgress.h"
#include "cadimport/CadTables.h"
#include "cadimport/CadTransfer.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfImport.h"
#include "cadimport/DxfSections.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"
#include "tests/support/ExpectedBoxes.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using DxfImportTest = CadTest;

// Builds a complete section from group codes and values, one string to a line. Open and kClose do
// the same in two halves for bodies too large to pass around as string lists.
std::string Section(const char* name, const Strings& body)
{
    return Lines({"0", "SECTION", "2", name}) + Lines(body) + Lines({"0", "ENDSEC"});
}

// A section's opening groups, for bodies written as text.
std::string Open(const char* name) { return Lines({"0", "SECTION", "2", name}); }
const std::string kClose = Lines({"0", "ENDSEC", "0", "EOF"});

// Both sections are written even when empty, with the blocks ahead of the entities that insert
// them, so a test can leave either one out by passing {}.
std::string Drawing(const Strings& blocks, const Strings& entities)
{
    return Section("BLOCKS", blocks) + Section("ENTITIES", entities) + Lines({"0", "EOF"});
}

// No layer or line type is given, so the tables show such a line under 0/CONTINUOUS.
// std::to_string writes six decimals; a coordinate finer than that would be rounded before it
// reached the importer.
Strings Line(double x1, double y1, double x2, double y2)
{
    return {"0", "LINE", "10", std::to_string(x1), "20", std::to_string(y1), "11", std::to_string(x2),
            "21", std::to_string(y2)};
}

// Lets tests chain entities with +. The left side is taken by value, so the caller's list is not
// changed.
Strings operator+(Strings a, const Strings& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// x and y are the block's base point, the point that an insertion places at its own coordinates.
Strings Block(const std::string& name, const Strings& body, double x = 0, double y = 0)
{
    return Strings{"0", "BLOCK", "2", name, "10", std::to_string(x), "20", std::to_string(y)} + body +
           Strings{"0", "ENDBLK"};
}

// One scale is written, group 41, and the angle in degrees as group 50.
Strings Insert(const std::string& name, double x, double y, double scale = 1, double angle = 0)
{
    return {"0", "INSERT", "2", name, "10", std::to_string(x), "20", std::to_string(y), "41",
            std::to_string(scale), "50", std::to_string(angle)};
}

// Expected boxes are in the mirrored frame, with y downwards, so a drawing above the origin has a
// negative minY and a maxY of 0 or less.
void ExpectExtents(const CadExtents& got, const CadExtents& want)
{
    EXPECT_NEAR(got.minX, want.minX, 1e-9);
    EXPECT_NEAR(got.minY, want.minY, 1e-9);
    EXPECT_NEAR(got.maxX, want.maxX, 1e-9);
    EXPECT_NEAR(got.maxY, want.maxY, 1e-9);
}

// Checks the fit and the table coordinates together. A DXF unit is ten table units, and a drawing
// wider than 11889 of those is shrunk; a smaller one is not enlarged.
TEST_F(DxfImportTest, DrawingsFitToA0InTenthsOfAMillimetre)
{
    struct Case {
        const char* name;
        std::string dxf;
        double scale;
        CadExtents extents;   ///< in DXF units, y downwards
        Strings tables;
    };
    // 2000 units are 20000 tenths, so the scale is 11889 / 20000 = 0.59445 and the height becomes
    // 1000 * 10 * 0.59445 = 5944.5. The 4000 unit line gives 11889 / 40000 = 0.297225. There the
    // arrow at y 20 with scale 2 pushes the box up to -24, past its own point at -20.
    const Case cases[] = {
        {"100 by 50 stays at scale 1", Drawing({}, Line(0, 0, 100, 50)), 1, {0, -50, 100, 0},
         {"stream 0/CONTINUOUS (0,0) (1000,-500)"}},
        {"2000 by 1000 shrinks to fit", Drawing({}, Line(0, 0, 2000, 1000)), 0.59445, {0, -1000, 2000, 0},
         {"stream 0/CONTINUOUS (0,0) (11889,-5944.5)"}},
        {"arrows keep their size through the scale field",
         Drawing({}, Line(0, 0, 4000, 0) + Insert("__TWKARROW__", 10, 20, 2, 90)), 11889.0 / 40000,
         {0, -24, 4000, 0}, {}},
        {"only block definitions: an empty drawing and a library",
         Drawing(Block("TANK", Line(0, 0, 10, 5)), {}), 1, {0, 0, 0, 0},
         {"block TANK [0,-50,100,0]", "  line (0,0)-(100,-50) CONTINUOUS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyCleanMem();
        ASSERT_TRUE(ImportDxf(c.dxf));
        EXPECT_NEAR(LastDrawingSetup().scale, c.scale, 1e-12);
        ExpectExtents(LastDrawingSetup().extents, c.extents);
        // An empty list means the tables are not compared for that case, not that they must be
        // empty.
        if (!c.tables.empty()) {
            EXPECT_EQ(DescribeTables(), c.tables);
        }
    }
    // The arrow's point and its scale went through both passes.
    FARROW* arrows = nullptr;
    // The last case held just a block, so a count of 0 shows that the arrow of the case before it
    // was cleaned away. The file with the arrow is then imported again to look at the record.
    ASSERT_EQ(Cadimport_GetArrows(GetCadimportTfer(), &arrows), 0);
    MyCleanMem();
    ASSERT_TRUE(ImportDxf(cases[2].dxf));
    ASSERT_EQ(Cadimport_GetArrows(GetCadimportTfer(), &arrows), 1);
    // Positions take both the factor ten and the fit, f = 2.97225, so the point lands at (29.7225,
    // -59.445). The arrow's scale takes the fit alone: 2 * 0.297225 = 0.59445.
    const double f = 10 * LastDrawingSetup().scale;
    EXPECT_NEAR(arrows[0].x, 10 * f, 1e-9);
    EXPECT_NEAR(arrows[0].y, -20 * f, 1e-9);
    EXPECT_NEAR(arrows[0].scale, 2 * LastDrawingSetup().scale, 1e-12);
    EXPECT_EQ(arrows[0].angle, 90);
}

// An import that ends with neither entities nor blocks returns FALSE after a box, and the log says
// why. The log is compared whole, so the old file is removed before each case.
TEST_F(DxfImportTest, FilesWithoutContentFail)
{
    struct Case { const char* name; std::string dxf; std::string log; };
    const Case cases[] = {
        {"only entities the library does not take",
         Drawing({}, {"0", "CIRCLE", "40", "1", "0", "ARC", "40", "1"}),
         "CADIMPORT LOG FILE:- Filename /data/drawing.dxf\r\n---------------------------------------------\r\n"
         "WARNING! - Primitive 'CIRCLE' not handled by Tarnwick : Ignored\r\n"
         "WARNING! - Primitive 'ARC' not handled by Tarnwick : Ignored\r\n"},
        {"an empty file", "",
         "CADIMPORT LOG FILE:- Filename /data/drawing.dxf\r\n---------------------------------------------\r\n"
         "WARNING! - Unexpected 'End of File'\r\n"},
        {"a block that keeps nothing", Drawing(Block("B", {"0", "ATTDEF"}), {}),
         "CADIMPORT LOG FILE:- Filename /data/drawing.dxf\r\n---------------------------------------------\r\n"
         "WARNING! - Block 'B' contains no primitives : Ignored\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyCleanMem();
        ::unlink(LogFilePath());
        // The answer has to be in place before the import runs, since the box comes up inside it.
        UiScript::AnswerMessageBox(IDOK, "This file does not contain any drawing or library information.");
        EXPECT_FALSE(ImportDxf(c.dxf));
        EXPECT_EQ(Log(), c.log);
        // The progress window must be closed on the failing path too.
        EXPECT_FALSE(ProgressIsOpen());
    }
}

// The two warnings are the line of zero length and the CIRCLE among the entities. The first line
// is good and keeps the drawing from being empty, so the import still succeeds.
TEST_F(DxfImportTest, WarningsAreCountedInABoxAtTheEnd)
{
    UiScript::AnswerMessageBox(IDOK, "Total number of warnings logged = 2");
    ASSERT_TRUE(ImportDxf(Drawing({}, Line(0, 0, 1, 1) + Line(2, 2, 2, 2) + Strings{"0", "CIRCLE"})));
    // The last status text and the state of the cancel button can still be read after the window
    // has closed.
    EXPECT_EQ(ProgressStatus(), CString("Please wait..."));
    EXPECT_FALSE(ProgressCancelShown());
    EXPECT_FALSE(ProgressIsOpen());
}

TEST_F(DxfImportTest, BlockExtentsAreMeasuredInTheFilesFrame)
{
    // TANK: a line above its base point and a circle. The mirror pass
    // turned the line; measured as the pass left it, the box came out
    // below the base line.
    const Strings tank = Block("TANK", Line(0, 0, 0, 10) + Strings{"0", "CIRCLE", "10", "5", "20", "5", "40", "2"});
    // The library strings are in tenths of a millimetre and the drawing box in DXF units, so the
    // same block shows as 70 wide in one and 7 in the other.
    struct Case { const char* name; Strings blocks; Strings entities; Strings library; CadExtents drawing; };
    // TANK's box is 7 by 10 units, so at scale 2 from (100,-100) it reaches 114 and -120. A is B's
    // box of -10 to 10, doubled and moved by 100: 80 to 120. While A is being measured, B's
    // insertion of A adds nothing, which ends the loop. Lines and circles are listed with y
    // mirrored, arcs and insertions with y as in the file; the boxes are mirrored throughout.
    const Case cases[] = {
        {"a line above the base point", tank, Insert("TANK", 100, 100, 2),
         {"block TANK [0,-100,70,0]", "  line (0,0)-(0,-100) CONTINUOUS", "  circle (50,-50) r20 CONTINUOUS"},
         {100, -120, 114, -100}},
        {"an arc of 10 to 5 degrees spans its circle",
         Block("ARC", {"0", "ARC", "10", "1", "20", "2", "40", "3", "50", "10", "51", "5"}), {},
         {"block ARC [-20,-50,40,10]", "  arc (10,20) r30 10..5 CONTINUOUS"}, {0, 0, 0, 0}},
        {"nested insertions, scaled; a block met again counts as none",
         Block("A", Insert("B", 10, 0, 2)) +
             Block("B", Strings{"0", "CIRCLE", "40", "1"} + Insert("A", 50, 50)),
         {},
         {"block A [80,-20,120,20]", "  insert B (100,0) s2", "block B [-10,-10,10,10]",
          "  circle (0,0) r10 CONTINUOUS", "  insert A (500,500) s1"},
         {0, 0, 0, 0}},
        {"an insertion moved up the page moves its box up",
         Block("P", Line(0, 0, 1, 1)) + Block("Q", Insert("P", 0, 10)), {},
         {"block P [0,-10,10,0]", "  line (0,0)-(10,-10) CONTINUOUS", "block Q [0,-110,10,-100]",
          "  insert P (0,100) s1"},
         {0, 0, 0, 0}},
        {"an unknown block inserted gives no box",
         Block("U", Insert("NONE", 5, 5) + Line(1, 1, 2, 2)), {},
         {"block U [10,-20,20,-10]", "  insert NONE (50,50) s1", "  line (10,-10)-(20,-20) CONTINUOUS"},
         {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyCleanMem();
        ExpectOnlyBoxesSaying({"warnings logged"});   // when there are any
        ASSERT_TRUE(ImportDxf(Drawing(c.blocks, c.entities)));
        // Keeps the block headings and their indented primitives, and drops the entries for the
        // drawing's own entities, which these cases do not list.
        Strings library;
        for (const auto& l : DescribeTables())
            if (l.rfind("block", 0) == 0 || l.rfind("  ", 0) == 0)
                library.push_back(l);
        EXPECT_EQ(library, c.library);
        ExpectExtents(LastDrawingSetup().extents, c.drawing);
    }
}

// Builds the tables by hand to test the symbol box without a file. The unturned box runs 14 right
// and 20 up from (100,-100); at 90 degrees it runs 20 left and 14 up. Any angle that does not
// round to a listed quarter turn keeps the unturned box, and -90 is not taken as 270.
TEST_F(DxfImportTest, SymbolBoxesTurnAtRightAnglesOnly)
{
    struct Case { const char* name; double angle; CadExtents box; };
    const Case cases[] = {
        {"0", 0, {100, -120, 114, -100}},
        {"90", 90, {80, -114, 100, -100}},
        {"180", 180, {86, -100, 100, -80}},
        {"270", 270, {100, -100, 120, -86}},
        {"-90 does not turn", -90, {100, -120, 114, -100}},
        {"45 does not turn", 45, {100, -120, 114, -100}},
        {"89.6 rounds to 90", 89.6, {80, -114, 100, -100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyCleanMem();
        CadBlockBuilder block;
        // The order matters: the block must be ended before it is mirrored, mirrored before it is
        // measured, and measured before a symbol's box can be taken from it.
        block.Begin("TANK", 0, 0);
        ASSERT_TRUE(block.AddLine(0, 0, 7, 10, 0));
        ASSERT_TRUE(block.End());
        MirrorBlockLibrary();
        ASSERT_TRUE(ComputeBlockExtents());
        ASSERT_TRUE(AppendSymbol(1, 100, -100, 0, 0, 2, c.angle));
        CadExtents box;
        ASSERT_TRUE(SymbolExtents(&box));
        ExpectExtents(box, c.box);
    }
}

TEST_F(DxfImportTest, EveryImportStartsFromEmptyTables)
{
    const std::string first = Drawing(Block("V", Line(0, 0, 1, 0)),
                                      Line(0, 0, 10, 10) + Insert("V", 5, 5) + Insert("V", 6, 6) +
                                          Strings{"0", "TEXT", "1", "note", "40", "2.5", "10", "1", "20", "1"});
    ASSERT_TRUE(ImportDxf(first));
    const Strings once = DescribeTables();
    const Strings layers = LayerNames();
    // Keeps the comparison below from passing on two empty lists.
    ASSERT_EQ(once.size(), 6u);
    // Not cleaned up: the next import frees what was left, and numbers its
    // symbols from 1 again.
    ASSERT_TRUE(ImportDxf(first));
    EXPECT_EQ(DescribeTables(), once);
    EXPECT_EQ(LayerNames(), layers);
    // A smaller drawing must leave nothing of the first one behind: no block, symbol or text.
    ASSERT_TRUE(ImportDxf(Drawing({}, Line(0, 0, 1, 1))));
    EXPECT_EQ(DescribeTables(), Strings{"stream 0/CONTINUOUS (0,0) (10,-10)"});
}

TEST_F(DxfImportTest, AnImportDuringAnImportFailsAndLeavesItsTables)
{
    // A box shown by the import runs the owner's messages: another import,
    // and its clean-up, may be asked for there.
    BOOL nested = TRUE;
    Strings during;
    // The script in force is ended first, so that the callback below is what runs when the import
    // shows a box.
    UiScript::End();
    UiScript::Begin([&](const CString&) {
        DxfFile other(Drawing({}, Line(0, 0, 5, 5)));
        char path[] = "/data/other.dxf";
        // The nested call must be refused, and the clean-up after it must do nothing, because the
        // outer import still owns the tables. The copy taken in during shows what they held at
        // that moment.
        nested = LoadMyDXFFile(other.fd(), nullptr, nullptr, path);
        MyCleanMem();
        during = DescribeTables();
    });
    // The line of zero length is there for its warning: without one no box would be shown, and the
    // callback would have no chance to run.
    ASSERT_TRUE(ImportDxf(Drawing({}, Line(0, 0, 1, 1) + Line(3, 3, 3, 3))));
    EXPECT_FALSE(nested);
    EXPECT_EQ(during, Strings{"stream 0/CONTINUOUS (0,0) (10,-10)"});
    EXPECT_EQ(DescribeTables(), during);
    // One box in all, so the refused import showed none of its own.
    ASSERT_EQ(UiScript::Requests().size(), 1u);
    EXPECT_NE(std::string(UiScript::Requests()[0].text).find("warnings logged = 1"), std::string::npos);
    // Once it has ended, imports run again.
    EXPECT_TRUE(ImportDxf(Drawing({}, Line(0, 0, 2, 2))));
}

// Calls ReadSections directly, between ProgressStart and ProgressClose, so that the cancel command
// can be given before reading begins.
TEST_F(DxfImportTest, CancelStopsTheReading)
{
    std::string body;
    for (int i = 0; i < 200; ++i)
        body += Lines(Line(0, 0, i + 1, 1));
    DxfFile file(Section("ENTITIES", {}) + body);
    ProgressStart("/data/drawing.dxf", file.fd());
    ProgressOnCommand();
    DxfContext ctx(file.fd(), "/data/drawing.dxf");
    EXPECT_FALSE(ReadSections(ctx));
    EXPECT_LT(ctx.line, 200u) << "the reading stopped at the first step";
    ProgressClose();
}

// Every double the tables hold, printed: none may be infinite or NaN.
void ExpectAllFinite()
{
    // The tables are searched as text, so a bad value is caught in whatever field DescribeTables
    // prints.
    for (const auto& line : DescribeTables())
        EXPECT_TRUE(line.find("inf") == std::string::npos && line.find("nan") == std::string::npos) << line;
    const CadDrawingSetup& s = LastDrawingSetup();
    EXPECT_TRUE(std::isfinite(s.scale) && s.scale > 0) << s.scale;
    EXPECT_TRUE(s.extents.IsWithin(1e308));
}

// Space is reserved once, since the result can run to tens of thousands of copies.
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Runs files built to exhaust the stack, the time, the counts or the range of a double. Each must
// end with the expected result, a message in the log where one is named, and finite tables.
TEST_F(DxfImportTest, HostileFilesEndInTime)
{
    // A chain in reverse order: the first block's extents descend through
    // all the others.
    std::string deep;
    // Each block moves the one below it by 1, so C9999 holds C0's line moved by 9999: x from 9999
    // to 10000, or 99990 to 100000 in tenths.
    for (int i = 9999; i > 0; --i)
        deep += Lines(Block("C" + std::to_string(i), Insert("C" + std::to_string(i - 1), 1, 0)));
    deep += Lines(Block("C0", Line(0, 0, 1, 1)));
    // Each block inserts the one below it twice: without a record of what
    // was measured, the work doubles with each level.
    std::string doubling;
    // D60 reaches D0 along 2^60 paths. The furthest takes the step of 1 at all 60 levels, so the
    // box ends at 60 + 1 = 61 units, or 610.
    for (int i = 60; i > 0; --i)
        doubling += Lines(Block("D" + std::to_string(i),
                                Insert("D" + std::to_string(i - 1), 0, 0) + Insert("D" + std::to_string(i - 1), 1, 0)));
    doubling += Lines(Block("D0", Line(0, 0, 1, 1)));
    std::string longPolyline = "0\nPOLYLINE\n";
    for (int i = 0; i < 65536; ++i)
        longPolyline += "0\nVERTEX\n10\n" + std::to_string(i) + "\n";
    longPolyline += "0\nSEQEND\n";
    std::string manyBlocks;
    for (int i = 0; i < 65536; ++i)
        manyBlocks += "0\nBLOCK\n2\nB" + std::to_string(i) + "\n0\nCIRCLE\n40\n1\n0\nENDBLK\n";
    const std::string bigBlock = "0\nBLOCK\n2\nBIG\n" + Repeat("0\nCIRCLE\n40\n1\n", 65536) + "0\nENDBLK\n";
    // Reals at the edge of what the reader takes; a text height beyond it
    // reads as 0.
    const std::string h = "1e300";
    // A position and a scale of 1e300 each fit in a double, but their product does not and would
    // become infinite. H inserts H2 with such a scale too, so the same product arises when blocks
    // are measured.
    const Strings hugeEntities = {
        "0", "LINE", "10", "-" + h, "20", "-" + h, "11", h, "21", h,
        "0", "INSERT", "2", "H", "10", h, "20", "-" + h, "41", h,
        "0", "INSERT", "2", "__TWKARROW__", "10", h, "20", h, "41", h, "50", "90",
        "0", "TEXT", "1", "tall", "40", h, "10", h,
        "0", "TEXT", "1", "flat", "40", "0",
        "0", "TEXT", "1", "beyond", "40", "1e301"};
    const Strings hugeBlock = {
        "0", "BLOCK", "2", "H", "0", "CIRCLE", "10", h, "20", h, "40", h,
        "0", "INSERT", "2", "H2", "10", h, "20", h, "41", h, "0", "ENDBLK",
        "0", "BLOCK", "2", "H2", "0", "LINE", "10", "-" + h, "20", "-" + h, "11", h, "21", h, "0", "ENDBLK"};

    struct Case {
        const char* name;
        std::string dxf;
        // FALSE is expected where the oversized item was all the file held, and also for too many
        // blocks, which stops the import with a message of its own.
        BOOL result;
        std::string inLog;   ///< a message the log must hold
        // Left at zero where the box is not checked.
        CadExtents firstBlock;
        const char* box = nullptr;   ///< a box it must show beside the warning count
    };
    const Case cases[] = {
        {"a chain 10,000 blocks deep", Open("BLOCKS") + deep + kClose, TRUE, "", {99990, -10, 100000, 0}},
        {"a doubling chain 60 deep", Open("BLOCKS") + doubling + kClose, TRUE, "", {0, -10, 610, 0}},
        {"a polyline of 65,536 vertices", Open("ENTITIES") + longPolyline + kClose, FALSE,
         "Invalid POLYLINE definition", {}, "does not contain any drawing"},
        {"a block of 65,536 primitives", Open("BLOCKS") + bigBlock + kClose, FALSE,
         "Invalid BLOCK definition", {}, "does not contain any drawing"},
        {"65,536 blocks", Open("BLOCKS") + manyBlocks + kClose, FALSE,
         "Too many blocks in the file : Import stopped", {}},
        {"reals of 1e300 and text heights of 0 and 1e300", Drawing(hugeBlock, hugeEntities), TRUE,
         "Text height invalid (0.0)", {}},
    };
    // The watchdog is for a case that does not return; the check against 20.0 seconds fails one
    // that returns too late.
    Watchdog watchdog(60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyCleanMem();
        ::unlink(LogFilePath());
        // The boxes a case may show are set before the import. This permits them but does not
        // require them, which is why the requests are searched afterwards for c.box.
        if (c.box)
            ExpectOnlyBoxesSaying({"warnings logged", c.box});
        else
            ExpectOnlyBoxesSaying({"warnings logged"});
        watchdog.Start(c.name);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(ImportDxf(c.dxf), c.result);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        watchdog.Stop();
        EXPECT_LT(seconds, 20.0);
        if (c.box) {
            bool shown = false;
            for (const UiRequest& r : UiScript::Requests())
                shown = shown || std::string(r.text).find(c.box) != std::string::npos;
            EXPECT_TRUE(shown) << c.box;
        }
        if (!c.inLog.empty()) {
            EXPECT_NE(Log().find(c.inLog), std::string::npos) << Log().substr(0, 400);
        }
        // Checked after failed imports as well, so what they leave behind must also be finite.
        ExpectAllFinite();
        DXFLIB_HDRSTRUCT* headers = nullptr;
        void* data = nullptr;
        // headers[0] is read only when the import succeeded and there is at least one block. It is
        // the first block in the file, which in both chains is the one that descends through all
        // the others.
        if (Cadimport_GetDXFLib(GetCadimportTfer(), &headers, &data) > 0 && c.result) {
            const CadExtents want = c.firstBlock;
            if (!want.IsAllZero())
                ExpectExtents({headers[0].extents[0], headers[0].extents[1], headers[0].extents[2],
                               headers[0].extents[3]},
                              want);
        }
    }
}

} // namespace
