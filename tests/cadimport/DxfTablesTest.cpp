/*
 * Reads small drawings with ReadDxf and checks which line types, layers and text styles end up in
 * the shared CadState() tables. Helpers turn those tables into lists of strings in file order, so
 * that one comparison covers names, order and links. Some expected lists come from ezdxf's reading
 * of fixtures, the others from hand-written table sections that set out one rule at a time. The
 * tables outlive a read, so a test that reads several drawings calls MyCleanMem() in between.
 */
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadTables.h"
#include "cadimport/Cadimport.h"
#include "tests/support/TestFiles.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using DxfTablesTest = CadTest;

// Lists the line types by position. Layers refer to them by that position, so the order matters as
// much as the names.
std::vector<std::string> LineTypeNames()
{
    std::vector<std::string> names;
    for (DWORD i = 0; i < BlockCount(CadState().lineTypes); ++i)
        names.push_back(BlockAt<DXFLTYPE>(CadState().lineTypes, i)->name);
    return names;
}

// "name linetype" per layer.
std::vector<std::string> LayerLines()
{
    std::vector<std::string> lines;
    for (DWORD i = 0; i < BlockCount(CadState().layers); ++i) {
        // A layer holds the index of its line type, not the name; looking it up here checks that
        // the index leads to the right entry.
        const DXFLAYER* l = BlockAt<DXFLAYER>(CadState().layers, i);
        lines.push_back(std::string(l->name) + " " +
                        BlockAt<DXFLTYPE>(CadState().lineTypes, l->lineType)->name);
    }
    return lines;
}

// Stream formatting drops trailing zeros: 2.5 gives "2.5" and 0 gives "0", where std::to_string
// would give "2.500000".
std::string Num(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// "name height italic weight" per style.
std::vector<std::string> StyleLines()
{
    std::vector<std::string> lines;
    for (DWORD i = 0; i < BlockCount(CadState().textStyles); ++i) {
        const DXFSTYLE* s = BlockAt<DXFSTYLE>(CadState().textStyles, i);
        lines.push_back(std::string(s->name) + " " + Num(s->fixedHeight) + " " +
                        std::to_string(s->font.lfItalic) + " " + std::to_string(s->font.lfWeight));
    }
    return lines;
}

std::string Cut(const std::string& name) { return name.substr(0, 32); }

// A DXF file with one TABLES section holding the given lines.
std::string TablesDxf(const std::vector<std::string>& tables)
{
    return Lines({"0", "SECTION", "2", "TABLES"}) + Lines(tables) + Lines({"0", "ENDSEC", "0", "EOF"});
}

class EzdxfTables : public CadTest, public ::testing::WithParamInterface<const char*> {};

// ezdxf writes the file and reads it back; we must read the same names, in
// the same order, cut to our 32 characters.
TEST_P(EzdxfTables, NamesAgreeWithEzdxf)
{
    const std::string stem = std::string(CAD_FIXTURE_DIR) + "/" + GetParam();
    const std::string dxf = ReadFixtureText(stem + ".dxf");
    ASSERT_FALSE(dxf.empty());
    std::vector<std::string> lineTypes, layers, styles;
    std::istringstream names(ReadFixtureText(stem + ".names"));
    for (std::string line; std::getline(names, line);) {
        // The fields are separated by tabs: a kind letter, a name, and what belongs to it. For a
        // layer that is its line type; for a style, the height and the slant.
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string x; std::getline(fields, x, '\t');)
            f.push_back(x);
        if (f[0] == "T")
            lineTypes.push_back(Cut(f[1]));
        else if (f[0] == "L")
            layers.push_back(Cut(f[1]) + " " + Cut(f[2]));
        else if (f[0] == "S")
            styles.push_back(Cut(f[1]) + " " + Num(std::stod(f[2])) + " " +
                             (std::stod(f[3]) != 0 ? "1" : "0") + " 400");
    }
    // Fails the test if the names file is missing or too short to show anything.
    ASSERT_GE(layers.size(), 5u);
    ASSERT_TRUE(ReadDxf(dxf));
    EXPECT_EQ(LineTypeNames(), lineTypes);
    EXPECT_EQ(LayerLines(), layers);
    EXPECT_EQ(StyleLines(), styles);
    // The layouts' empty blocks are all a clean file warns of.
    std::istringstream log(Log());
    // getline removes the LF but leaves the CR, which is why the pattern ends in one. The dot
    // before the block name accepts whichever single character the file's version puts there.
    for (std::string line; std::getline(log, line);)
        EXPECT_TRUE(std::regex_match(line, std::regex("WARNING! - Block '.(Model|Paper)_Space' "
                                                      "contains no primitives : Ignored\r")))
            << line;
}

INSTANTIATE_TEST_SUITE_P(Versions, EzdxfTables, ::testing::Values("tables-r12", "tables-r2000"));

TEST_F(DxfTablesTest, LayerTableRules)
{
    // A layer without a line type, or with ByLayer, gets CONTINUOUS, which joins the list when it
    // is first needed. HIDDEN is in no LTYPE entry and is added when a layer names it, hence the
    // order DASHED, CONTINUOUS, HIDDEN. Names differ by case, so "pipes" is a layer of its own,
    // while the second "PIPES" leaves the first one's DASHED alone.
    const std::string dxf = TablesDxf({
        "0", "TABLE", "2", "LTYPE", "70", "2",
        "0", "LTYPE", "2", "DASHED", "70", "0",
        "0", "ENDTAB",
        "0", "TABLE", "2", "LAYER",
        "0", "LAYER", "2", "PIPES", "6", "DASHED", "62", "1",
        "0", "LAYER", "2", "NOLTYPE", "62", "2",
        "0", "LAYER", "2", "BYLAYER-LT", "6", "ByLayer",
        "0", "LAYER", "2", "pipes", "6", "HIDDEN",
        "0", "LAYER", "2", "PIPES", "6", "HIDDEN",
        "0", "LAYER", "62", "3",
        "0", "ENDTAB",
    });
    ASSERT_TRUE(ReadDxf(dxf));
    EXPECT_EQ(LayerLines(), (std::vector<std::string>{
                                "PIPES DASHED", "NOLTYPE CONTINUOUS", "BYLAYER-LT CONTINUOUS",
                                "pipes HIDDEN"}));
    // A repeated layer still names its line type; an entry without a name
    // adds nothing.
    EXPECT_EQ(LineTypeNames(), (std::vector<std::string>{"DASHED", "CONTINUOUS", "HIDDEN"}));
    EXPECT_EQ(Log(), "");
}

TEST_F(DxfTablesTest, StyleTableRules)
{
    // A slant other than 0, negative ones included, makes the style italic. The second NOTES
    // changes neither height nor slant of the first, the entry with an empty name is not taken,
    // and the name of forty characters keeps its first 32.
    const std::string dxf = TablesDxf({
        "0", "TABLE", "2", "STYLE",
        "0", "STYLE", "2", "NOTES", "40", "2.5", "50", "0", "3", "arial.ttf",
        "0", "STYLE", "2", "SLANT", "50", "-12",
        "0", "STYLE", "2", "NOTES", "40", "9", "50", "15",
        "0", "STYLE", "2", "", "3", "ltypeshp.shx",
        "0", "STYLE", "2", "A-style-name-of-forty-characters-long-xx",
        "0", "ENDTAB",
    });
    ASSERT_TRUE(ReadDxf(dxf));
    EXPECT_EQ(StyleLines(), (std::vector<std::string>{"NOTES 2.5 0 400", "SLANT 0 1 400",
                                                      "A-style-name-of-forty-characters 0 0 400"}));
    CADIMPORT_TFER* t = GetCadimportTfer();
    Cadimport_GetTextStyles(t);
    // The count is set by the call before it and covers the three styles kept, not the five
    // entries in the file.
    EXPECT_EQ(t->count, 3);
    LOGFONT font{};
    EXPECT_EQ(Cadimport_GetTextStyle(t, &font), "NOTES");
    EXPECT_EQ(font.lfFaceName[0], '\0') << "the font file is not read";
}

TEST_F(DxfTablesTest, OnlyTheThreeTablesOfTablesAreRead)
{
    struct Case { const char* name; std::string dxf; std::vector<std::string> layers; std::string log; };
    // An entry is taken when the next group of code 0 closes it, so "A" before ENDTAB counts and
    // "CUT" at the end of the file does not. A LAYER among the entities is treated as an unknown
    // primitive and warned of. The comment case gives its comment the value "0", which must not be
    // read as a code.
    const Case cases[] = {
        {"other tables are skipped",
         TablesDxf({"0", "TABLE", "2", "VPORT", "0", "VPORT", "2", "*ACTIVE", "0", "LAYER", "2", "FAKE",
                    "0", "ENDTAB", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "REAL", "0", "ENDTAB"}),
         {"REAL CONTINUOUS"}, ""},
        {"other sections do not reach the layer list",
         Lines({"0", "SECTION", "2", "HEADER", "9", "$CLAYER", "8", "HDR", "0", "ENDSEC",
                "0", "SECTION", "2", "ENTITIES", "0", "LAYER", "2", "ENT", "0", "ENDSEC",
                "0", "SECTION", "2", "tables", "0", "TABLE", "2", "layer", "0", "layer", "2", "LOW",
                "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"}),
         {"LOW CONTINUOUS"}, "WARNING! - Primitive 'LAYER' not handled by Tarnwick : Ignored\r\n"},
        {"a comment inside an entry",
         TablesDxf({"0", "TABLE", "2", "LAYER", "0", "LAYER", "999", "0", "2", "C", "999", "x",
                    "0", "ENDTAB"}),
         {"C CONTINUOUS"}, ""},
        {"no TABLES section", Lines({"0", "SECTION", "2", "ENTITIES", "0", "ENDSEC", "0", "EOF"}), {}, ""},
        {"no EOF keyword", Lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0",
                                  "LAYER", "2", "A", "0", "ENDTAB", "0", "ENDSEC"}),
         {"A CONTINUOUS"}, "WARNING! - Unexpected 'End of File'\r\n"},
        {"an entry cut by the end of the file is not taken",
         Lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "CUT"}),
         {}, "WARNING! - Unexpected 'End of File'\r\n"},
        {"an empty file", "", {}, "WARNING! - Unexpected 'End of File'\r\n"},
        {"ends after SECTION", Lines({"0", "SECTION"}), {}, "WARNING! - Unexpected 'End of File'\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the tables and the messages of the case before have to go, since the layer list and
        // the log are compared whole.
        MyCleanMem();
        InitMessages();
        ::unlink(LogFilePath());
        ASSERT_TRUE(ReadDxf(c.dxf));
        EXPECT_EQ(LayerLines(), c.layers);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(DxfTablesTest, ElevenLayersLeaveTenSlots)
{
    std::vector<std::string> table = {"0", "TABLE", "2", "LAYER"};
    // Four lines per entry: code 0 with LAYER, then code 2 with the name, from LAYER-0 to
    // LAYER-10.
    for (int i = 0; i < 11; ++i)
        for (const std::string& s : {std::string("0"), std::string("LAYER"), std::string("2"),
                                     "LAYER-" + std::to_string(i)})
            table.push_back(s);
    table.push_back("0");
    table.push_back("ENDTAB");
    ASSERT_TRUE(ReadDxf(TablesDxf(table)));
    CADIMPORT_TFER* t = GetCadimportTfer();
    std::vector<std::string> walk;
    for (Cadimport_GetLayers(t); Cadimport_IsItemAvailable(t); Cadimport_Next(t))
        walk.push_back(Cadimport_GetLayerName(t).GetString());
    ASSERT_EQ(walk.size(), 10u);
    EXPECT_EQ(walk[9], "LAYER-9");
    // The eleventh layer is not lost: it stays in the table at index 10, marked as having no slot,
    // and the walk over the slots does not show it.
    EXPECT_EQ(BlockAt<DXFLAYER>(CadState().layers, 10)->noSlot, 1u);
}

TEST_F(DxfTablesTest, TheLayerPastTheLastPositionStopsTheReading)
{
    std::string dxf = Lines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER"});
    // The loop includes kCadMaxNames itself, so the file holds exactly one layer more than the
    // table takes.
    for (DWORD i = 0; i <= kCadMaxNames; ++i)
        dxf += "0\nLAYER\n2\nL" + std::to_string(i) + "\n";
    dxf += Lines({"0", "ENDTAB", "0", "ENDSEC", "0", "EOF"});
    EXPECT_FALSE(ReadDxf(dxf));
    // The layers read before the stop stay in the table; the one too many is not added.
    EXPECT_EQ(BlockCount(CadState().layers), kCadMaxNames);
    EXPECT_EQ(Log(), "ERROR!   - Too many layers in the file : Import stopped\r\n");
}

} // namespace
