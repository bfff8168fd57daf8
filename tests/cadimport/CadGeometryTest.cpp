// The import's geometry: arc and arrow boxes, the paper fit, and the passes
// over the transfer tables.
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadLibrary.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadTables.h"
#include "cadimport/CadTransfer.h"
#include "cadimport/DxfImport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using CadGeometryTest = CadTest;

void ExpectBox(const CadExtents& got, const CadExtents& want, double eps = 1e-12)
{
    EXPECT_NEAR(got.minX, want.minX, eps);
    EXPECT_NEAR(got.minY, want.minY, eps);
    EXPECT_NEAR(got.maxX, want.maxX, eps);
    EXPECT_NEAR(got.maxY, want.maxY, eps);
}

const double kR = std::sqrt(0.5);

TEST_F(CadGeometryTest, ArcBoxesFollowTheSweep)
{
    struct Case { const char* name; double x, y, r, start, end; CadExtents box; };
    const Case cases[] = {
        {"0 to 90: the end points", 0, 0, 1, 0, 90, {0, 0, 1, 1}},
        {"45 to 135 passes the top", 0, 0, 1, 45, 135, {-kR, kR, kR, 1}},
        // Comparing quadrants took only the end points of this one.
        {"10 to 5 sweeps 355 degrees", 0, 0, 1, 10, 5, {-1, -1, 1, 1}},
        {"-45 to 45 passes the right", 0, 0, 1, -45, 45, {kR, -kR, 1, kR}},
        {"90 to 0 passes left, bottom and right", 0, 0, 1, 90, 0, {-1, -1, 1, 1}},
        {"350 to 370 passes the right", 0, 0, 1, 350, 370, {std::cos(10 * M_PI / 180), -std::sin(10 * M_PI / 180), 1, std::sin(10 * M_PI / 180)}},
        {"0 to 360 is the whole circle", 0, 0, 1, 0, 360, {-1, -1, 1, 1}},
        {"-270 to -180 is 90 to 180", 0, 0, 1, -270, -180, {-1, 0, 0, 1}},
        {"off the origin", 5, 5, 2, 180, 270, {3, 3, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectBox(ArcBox(c.x, c.y, c.r, c.start, c.end), c.box);
    }
}

TEST_F(CadGeometryTest, ArrowBoxes)
{
    struct Case { const char* name; double x, y, scale, angle; CadExtents box; };
    const Case cases[] = {
        {"angle 0", 0, 0, 1, 0, {-2, 0, 2, 8}},
        {"angle 90", 0, 0, 1, 90, {0, -2, 8, 2}},
        {"angle 180", 0, 0, 1, 180, {-2, -8, 2, 0}},
        {"angle 270", 0, 0, 1, 270, {-8, -2, 0, 2}},
        {"450 is 90", 0, 0, 1, 450, {0, -2, 8, 2}},
        {"45 degrees: no size, at its centre", 0, 0, 1, 45, {0, 4, 0, 4}},
        // The offset turns for the negative right angles, but only the
        // positive ones give a size.
        {"-90 turns like 270 but has no size", 0, 0, 1, -90, {-4, 0, -4, 0}},
        {"scale 2", 0, 0, 2, 0, {-4, 0, 4, 16}},
        {"moved", 100, 50, 1, 0, {98, 50, 102, 58}},
        {"a huge scale stays finite", 0, 0, 1e300, 0, {-2e300, -4e300, 2e300, 4e300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CadExtents box = ArrowBox(c.x, c.y, c.scale, c.angle, kArrowMeasure);
        ExpectBox(box, c.box, std::fabs(c.box.maxY) * 1e-9 + 1e-12);
    }
}

TEST_F(CadGeometryTest, PaperFitTakesTheFirstPaperOfTheSeries)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char* name; CadExtents extents; BOOL metric; double scale; };
    const Case cases[] = {
        {"100 by 50 fits many times", {0, 0, 100, 50}, TRUE, 11.889},
        {"2000 by 1000", {0, 0, 2000, 1000}, TRUE, 0.59445},
        {"2000 by 1000 on E", {0, 0, 2000, 1000}, FALSE, 0.53335},
        {"upright", {-500, -1000, 500, 1000}, TRUE, 0.59445},
        {"a square", {0, 0, 2000, 2000}, TRUE, 0.42045},
        {"no width takes the height for both", {5, 0, 5, 1000}, TRUE, 0.8409},
        {"no extents", {0, 0, 0, 0}, TRUE, 1e36},
        {"a single point off the origin", {5, 5, 5, 5}, TRUE, inf},
        {"extents that overflow", {-1e308, 0, 1e308, 1}, TRUE, 1e36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double s = MaxPaperScale(c.extents, 10.0, c.metric);
        if (std::isinf(c.scale))
            EXPECT_TRUE(std::isinf(s)) << s;
        else
            EXPECT_NEAR(s, c.scale, c.scale * 1e-12);
    }
}

TEST_F(CadGeometryTest, ExtendingMovesOneSideOnly)
{
    CadExtentsWalk walk;
    walk.Add(5, 5);
    walk.Add(3, 7);
    walk.Add(9, 1);
    walk.Add(CadExtents::Box(4, 4, 6, 6));
    EXPECT_TRUE(walk.any);
    ExpectBox(walk.extents, {3, 1, 9, 7});
    // A point left of the rectangle is never also its right: the first
    // point of a walk that starts at a box fixes both.
    CadExtents e = CadExtents::At(0, 0);
    e.Extend(-1, -1);
    ExpectBox(e, {-1, -1, 0, 0});
}

// Bytes of every drawing table, to compare passes.
std::string TableBytes()
{
    CadTables& t = CadState();
    std::string out;
    for (void* table : {t.arrows, t.symbols, t.textHeaders, t.vertices, t.blockData})
        out += std::string(static_cast<const char*>(table), BlockDataSize(table)) + '|';
    return out;
}

TEST_F(CadGeometryTest, MirrorTwiceRestoresAndScaleLeavesSymbolScales)
{
    ASSERT_TRUE(AppendArrow(1, 2, 0, 1.5, 90));
    ASSERT_TRUE(AppendSymbol(1, 3, -4, 0, 0, 2.0, 180));
    ASSERT_TRUE(AppendText(5, 6, 0, 0, 2.5, 30, 1, 0, "T"));
    CadStreamBuilder stream;
    stream.Start(0, 0);
    ASSERT_TRUE(stream.AddVertex(7, 8) && stream.AddVertex(9, -10) && stream.Finish());
    CadBlockBuilder block;
    block.Begin("B", 0, 0);
    ASSERT_TRUE(block.AddLine(0, 1, 2, 3, 0));
    ASSERT_TRUE(block.AddArc(0, 1, 2, 10, 20, 0));
    ASSERT_TRUE(block.End());
    const std::string before = TableBytes();
    MirrorDrawing();
    MirrorBlockLibrary();
    EXPECT_NE(TableBytes(), before);
    EXPECT_EQ(DescribeTables(), (std::vector<std::string>{
                                    "stream ?0/?0 (7,-8) (9,10)", "arrow ?0 (1,-2) a90 s1.5",
                                    "symbol #1 B ?0 (3,4) a180 s2", "text ?0 ?0 'T' (5,-6) h2.5 r30 i1 o0",
                                    "block B [0,0,0,0]", "  line (0,-1)-(2,-3) ?0",
                                    "  arc (0,1) r2 10..20 ?0"}));
    MirrorDrawing();
    MirrorBlockLibrary();
    EXPECT_EQ(TableBytes(), before);

    ScaleDrawing(10, FALSE);
    ScaleDrawing(0.5, TRUE);
    ScaleBlockLibrary(5);
    EXPECT_EQ(DescribeTables(), (std::vector<std::string>{
                                    "stream ?0/?0 (35,40) (45,-50)", "arrow ?0 (5,10) a90 s0.75",
                                    "symbol #1 B ?0 (15,-20) a180 s2", "text ?0 ?0 'T' (25,30) h12.5 r30 i1 o0",
                                    "block B [0,0,0,0]", "  line (0,5)-(10,15) ?0",
                                    "  arc (0,5) r10 10..20 ?0"}));
}

TEST_F(CadGeometryTest, StreamsKeepTwoToAWordOfVertices)
{
    struct Case { const char* name; DWORD vertices; BOOL kept; };
    const Case cases[] = {
        {"one", 1, FALSE}, {"two", 2, TRUE}, {"a WORD's worth", 65535, TRUE}, {"one past", 65536, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MyCleanMem();
        InitMessages();
        CadStreamBuilder stream;
        stream.Start(0, 0);
        for (DWORD i = 0; i < c.vertices; ++i)
            ASSERT_TRUE(stream.AddVertex(i, 0));
        ASSERT_TRUE(stream.Finish());
        EXPECT_EQ(BlockCount(CadState().streams), c.kept ? 1u : 0u);
        EXPECT_EQ(LogWarningCount(), c.kept ? 0u : 1u);
    }
    // Once the vertex table is past a WORD, the first index only says so.
    MyCleanMem();
    CadStreamBuilder stream;
    for (int s = 0; s < 3; ++s) {
        stream.Start(0, 0);
        for (DWORD i = 0; i < 40000; ++i)
            ASSERT_TRUE(stream.AddVertex(i, s));
        ASSERT_TRUE(stream.Finish());
    }
    const FSTREAM* streams = BlockAt<FSTREAM>(CadState().streams, 0);
    EXPECT_EQ(streams[0].firstVertex, 0);
    EXPECT_EQ(streams[1].firstVertex, 40000);
    EXPECT_EQ(streams[2].firstVertex, 0xFFFF);
    EXPECT_EQ(BlockCount(CadState().vertices), 120000u);
}

} // namespace
