// Text conversions and text boxes, measured on the import's 96 dpi memory
// context with the layer's fixed faces, so they come out alike everywhere.
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadTables.h"
#include "cadimport/CadText.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfImport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

class CadTextTest : public CadTest {
protected:
    void SetUp() override
    {
        CadTest::SetUp();
        CadMeasureOpen(nullptr);
        ASSERT_TRUE(CadCanMeasure());
        m_dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(m_dc, nullptr);
    }
    void TearDown() override
    {
        DeleteDC(m_dc);
        CadMeasureClose();
        CadTest::TearDown();
    }

    TEXTMETRIC Metrics(const LOGFONT& lf)
    {
        TEXTMETRIC tm{};
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(m_dc, font);
        GetTextMetrics(m_dc, &tm);
        SelectObject(m_dc, old);
        DeleteObject(font);
        return tm;
    }

    HDC m_dc = nullptr;
};

LOGFONT Face(const char* name)
{
    LOGFONT lf{};
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, name, LF_FACESIZE - 1);
    return lf;
}

TEST_F(CadTextTest, HeightConversion)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { const char* name; double height; LONG lfHeight; double factor; };
    // factor: the power of ten that brought the height to 10 or more; 0 for
    // the heights that give 0 at once (the LOGFONT is then left alone).
    const Case cases[] = {
        {"2.5 computes with 25 and f 10", 2.5, -38, 10},
        {"a negative height", -2.5, -38, 10},
        {"10 needs no factor", 10, -15, 1},
        {"0.003", 0.003, -45, 10000},
        {"huge heights saturate the cell", 1e300, -2147483647 - 1, 1},
        {"0 gives 0 at once", 0, 4711, 0},
        {"NaN gives 0", std::nan(""), 4711, 0},
        {"infinity gives 0", inf, 4711, 0},
        {"a height too small to scale", 1e-320, 4711, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LOGFONT lf = Face("Arial");
        lf.lfHeight = 4711;
        const double hw = DxfTextHtToWin(m_dc, &lf, c.height);
        EXPECT_EQ(lf.lfHeight, c.lfHeight);
        if (c.factor == 0) {
            EXPECT_EQ(hw, 0);
            continue;
        }
        const TEXTMETRIC tm = Metrics(lf);
        const double want = -(c.height * c.factor *
                              (double(tm.tmHeight) - tm.tmInternalLeading) /
                              (double(tm.tmAscent) - tm.tmInternalLeading)) / c.factor;
        EXPECT_DOUBLE_EQ(hw, want);
        EXPECT_TRUE(std::isfinite(hw));
        EXPECT_LT(hw * c.height, 0) << "the character height is negative for a positive height";
    }
}

TEST_F(CadTextTest, PositionMovesToTheTopOfTheCell)
{
    LOGFONT lf = Face("Arial");
    lf.lfHeight = -38;
    const TEXTMETRIC tm = Metrics(lf);
    ASSERT_GT(tm.tmAscent, 20);
    struct Case { double height, factor; };
    for (const Case c : {Case{-3.3, 10}, Case{25, 1}, Case{0.05, 1000}}) {
        SCOPED_TRACE(c.height);
        FPOINT p{7, 100};
        DxfTextPosToWin(m_dc, &lf, c.height, &p);
        EXPECT_EQ(p.x, 7);
        EXPECT_DOUBLE_EQ(p.y, 100 - tm.tmAscent / c.factor);
    }
    FPOINT p{7, 100};
    DxfTextPosToWin(m_dc, &lf, 0, &p);
    EXPECT_EQ(p.y, 100) << "height 0 moves nothing";
}

TEST_F(CadTextTest, BoxesByLine)
{
    CadExtents one, two, three, wide;
    const LOGFONT lf = Face("");
    ASSERT_TRUE(CadTextBox(lf, 25, "Feed", &one));
    ASSERT_TRUE(CadTextBox(lf, 25, "Feed\rFeed water", &two));
    ASSERT_TRUE(CadTextBox(lf, 25, "Feed\r\rx", &three));
    ASSERT_TRUE(CadTextBox(lf, 25, "Feed water", &wide));
    const double lineHeight = one.maxY - one.minY;
    EXPECT_GT(one.maxX - one.minX, 0);
    EXPECT_GT(lineHeight, 25) << "a line is taller than the character height";
    EXPECT_LT(one.minY, 0) << "the box stands above the base line";
    EXPECT_EQ(one.minX, 0);
    EXPECT_DOUBLE_EQ(two.maxX, wide.maxX) << "the widest line gives the width";
    EXPECT_DOUBLE_EQ(two.maxY - two.minY, 2 * lineHeight);
    EXPECT_DOUBLE_EQ(three.maxY - three.minY, 3 * lineHeight) << "an empty line counts";
    EXPECT_DOUBLE_EQ(three.maxX, one.maxX);

    // An empty face takes the layer's fixed default face.
    CadExtents sans;
    ASSERT_TRUE(CadTextBox(Face("Liberation Sans"), 25, "Feed", &sans));
    EXPECT_DOUBLE_EQ(sans.maxX, one.maxX);

    // Without a context the box is empty.
    CadMeasureClose();
    CadExtents none{1, 2, 3, 4};
    EXPECT_FALSE(CadTextBox(lf, 25, "Feed", &none));
    EXPECT_TRUE(none.IsAllZero());
}

TEST_F(CadTextTest, TextCellsReachUpFromTheBaseLine)
{
    // A block holding only a text at its base point, and the same text in
    // the drawing: both boxes stand above the base line, y downwards.
    const std::string dxf =
        Lines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "LABEL", "10", "0", "20", "0",
               "0", "TEXT", "1", "Tag", "40", "10", "10", "0", "20", "0", "0", "ENDBLK", "0", "ENDSEC",
               "0", "SECTION", "2", "ENTITIES", "0", "TEXT", "1", "Tag", "40", "10", "10", "0", "20", "0",
               "0", "ENDSEC", "0", "EOF"});
    ASSERT_TRUE(ImportDxf(dxf));
    const DXFLIB_HDRSTRUCT* h = BlockAt<DXFLIB_HDRSTRUCT>(CadState().blockHeaders, 0);
    const CadExtents& drawing = LastDrawingSetup().extents;
    EXPECT_LT(h->extents[1], -70) << "most of a cell of height 10 is above its base line";
    EXPECT_GT(h->extents[3], 0) << "the descenders reach below it";
    EXPECT_GT(h->extents[2], 0);
    // The block's extents were scaled by ten, the drawing's are in DXF
    // units; the drawing's text was measured at ten times its height, so
    // whole font heights round a little differently.
    for (int i = 0; i < 4; ++i) {
        const double d[4] = {drawing.minX, drawing.minY, drawing.maxX, drawing.maxY};
        EXPECT_NEAR(h->extents[i], 10 * d[i], 0.05 * (h->extents[3] - h->extents[1])) << i;
    }
    EXPECT_LT(drawing.minY, -7) << "most of a cell of height 10 is above its base line";
    EXPECT_GT(drawing.maxY, 0) << "the descenders reach below it";
}

} // namespace
