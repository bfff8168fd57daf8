// The text library compiler: statements, numbers, pens, texts, the
// reports, includes, and reading a text library into the manager.
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Compiled {
    KelTextStyleMgr text;
    KelLineStyleMgr line;
    KelSymbolLibrary lib;
    BOOL ok = FALSE;
    std::vector<KelCompileReport> reports;

    explicit Compiled(const std::string& source)
    {
        KelSymbolLibrary::GetCompileReports().clear();
        std::istringstream in(source);
        ok = lib.CompileSymbolLibrary(in, &text, &line);
        reports = KelSymbolLibrary::GetCompileReports();
    }
    KelSymDef* Def(int i) const { return lib.GetSymDefList()->GetAt(i); }
    KelSLPrimitive* Prim(int def, int i) const { return Def(def)->GetListOfPrimitives()->GetAt(i); }
};

std::vector<KePoint> Vertices(const KelSLPrimitive* p)
{
    std::vector<KePoint> out;
    for (int i = 0; i < p->GetListOfVertx()->GetCount(); ++i)
        out.push_back(p->GetVertxPoint(i));
    return out;
}

std::string Codes(const std::vector<KelCompileReport>& reports)
{
    std::string out;
    for (const auto& r : reports)
        out += std::to_string(r.code) + "@" + std::to_string(r.line) + (r.token.IsEmpty() ? "" : ":" + std::string(r.token)) + " ";
    return out;
}

std::string In(const char* body)
{
    return std::string("define Pump\nbegindraw\n") + body + "\nenddraw\nenddef\n";
}

} // namespace

TEST(KelSymLibCompiler, ShapesAndTheirPens)
{
    const struct {
        const char* name;
        const char* statement;
        DWORD type;
        std::vector<KePoint> vertices;
        int penType;   ///< of KelLineStyleMgr
        WORD width;
    } rows[] = {
        {"line, dash, 3", "line 0 0 10 5 Dash 3", KelSLPrimitive::typeLine, {{0, 0}, {100, -50}},
         KelLineStyleMgr::typeDashSymbol, 3},
        {"circle, no pen", "circle 1 1 0.5", KelSLPrimitive::typeEllipse, {{5, -15}, {14, -6}},
         KelLineStyleMgr::typeSolidSymbol, 0},
        {"width above 10", "line 0 0 1 1 dot 25", KelSLPrimitive::typeLine, {{0, 0}, {10, -10}},
         KelLineStyleMgr::typeDotSymbol, 10},
        {"rectangle ordered", "rectangle 2 1 0 3 DASHDOT 0", KelSLPrimitive::typeRect,
         {{0, -30}, {0, -11}, {19, -11}, {19, -30}, {0, -30}}, KelLineStyleMgr::typeDashDotSymbol, 0},
        {"ellipse ordered", "ellipse 0 0 2 1 DashDD", KelSLPrimitive::typeEllipse, {{0, -10}, {19, -1}},
         KelLineStyleMgr::typeDashDotDotSymbol, 0},
        {"arc", "arc 0 0 2 2 2 1 0 1 solid 1", KelSLPrimitive::typeArc, {{0, -20}, {19, -1}, {20, -10}, {0, -10}},
         KelLineStyleMgr::typeSolidSymbol, 1},
        {"xarc as arc", "xarc 0 0 2 2 2 1 0 1", KelSLPrimitive::typeArc, {{0, -20}, {19, -1}, {20, -10}, {0, -10}},
         KelLineStyleMgr::typeSolidSymbol, 0},
        {"triangle", "triangle 0 0 1 0 0 1 wavy", KelSLPrimitive::typeTriangle, {{0, 0}, {10, 0}, {0, -10}, {0, 0}},
         KelLineStyleMgr::typeSolidSymbol, 0},
        {"commas and a missing number", "line 1,2,3", KelSLPrimitive::typeLine, {{10, -20}, {30, -30}},
         KelLineStyleMgr::typeSolidSymbol, 0},
        {"half away from zero", "line -0.05 0.05 0.04 -0.04", KelSLPrimitive::typeLine, {{-1, -1}, {0, 0}},
         KelLineStyleMgr::typeSolidSymbol, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Compiled c(In(row.statement));
        EXPECT_TRUE(c.ok);
        EXPECT_EQ(Codes(c.reports), "");
        ASSERT_EQ(c.lib.GetSymbolCount(), 1);
        ASSERT_EQ(c.Def(0)->GetListOfPrimitives()->GetCount(), 1);
        const auto* p = static_cast<const KelSLLinePrimitive*>(c.Prim(0, 0));
        EXPECT_EQ(p->GetType(), row.type);
        EXPECT_EQ(Vertices(p), row.vertices);
        KelLineStyle* pen = c.line.GetWinPenLineStyle(row.penType);
        ASSERT_NE(pen, nullptr);
        if (row.width == 0) {
            EXPECT_EQ(p->GetLineBaseStyle(), pen);
        } else {
            EXPECT_EQ(std::string(p->GetLineBaseStyle()->GetName()),
                      std::string(pen->GetName()) + "(w" + std::to_string(row.width) + ")");
            EXPECT_EQ(p->GetLineBaseStyle()->GetWidth(FALSE), row.width);
        }
        EXPECT_EQ(p->GetLineUsedStyle(), p->GetLineBaseStyle());
    }
}

TEST(KelSymLibCompiler, NamesCommentsSnapsAndSheets)
{
    Compiled c("; a comment line\n"
               "\n"
               "Define \"Feed Pump\"\r\n"
               "SPECSHEET \"Sheet 7\"\n"
               "snap 1 2 ; and a comment\n"
               "snapping 5 5\n"
               "line 0 0 1 1\n"
               "ENDDEF\n"
               "define Empty\n"
               "enddef\n"
               "includes\n");
    ASSERT_EQ(c.lib.GetSymbolCount(), 1);   // the empty one is dropped
    EXPECT_STREQ(c.Def(0)->GetName(), "Feed Pump");
    EXPECT_STREQ(c.Def(0)->GetSpecShtName(), "Sheet 7");
    ASSERT_EQ(c.Def(0)->GetSnapPointCount(), 1);
    KePoint snap(0, 0);
    c.Def(0)->GetSnapPointPos(0, snap);
    EXPECT_EQ(snap, KePoint(10, -20));
    // "snapping" is no keyword; "includes" is include, of an empty name.
    EXPECT_EQ(Codes(c.reports), "1@6:snapping ");
    EXPECT_FALSE(c.ok);
}

TEST(KelSymLibCompiler, StaticText)
{
    Compiled c(In("static 0 0 3.5 90 \"Tag\\nNo\" Arial hcentre bottom bi"));
    ASSERT_EQ(c.lib.GetSymbolCount(), 1);
    auto* t = dynamic_cast<KelSLPText*>(c.Prim(0, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetText(), "Tag\rNo");
    EXPECT_EQ(t->GetPosition(), KePoint(0, 0));
    KelTextStyle* s = t->GetTextBaseStyle();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetLogFont().lfHeight, -35);
    EXPECT_EQ(s->GetLogFont().lfEscapement, 900);
    EXPECT_EQ(s->GetLogFont().lfWeight, 700);
    EXPECT_EQ(s->GetLogFont().lfItalic, 1);
    EXPECT_EQ(s->GetLogFont().lfUnderline, 0);
    EXPECT_STREQ(s->GetLogFont().lfFaceName, "Arial");
    EXPECT_EQ(s->GetHorizontalAlign(), KelTextStyle::alignHCentre);
    EXPECT_EQ(s->GetVerticalAlign(), KelTextStyle::alignBottom);
    EXPECT_EQ(s->GetColor(), COLORREF(0x00FF0000));

    // Angles wrap at 360 keeping their sign; the second word wins; the
    // letters are not lower-cased; a long face is cut to 31.
    Compiled d(In("static 1 2 2 -450.7 x \"A Face Name Far Longer Than Thirty-One\" bottom vcentre BSu"));
    auto* u = dynamic_cast<KelSLPText*>(d.Prim(0, 0));
    ASSERT_NE(u, nullptr);
    const KeLogFont& f = u->GetTextBaseStyle()->GetLogFont();
    EXPECT_EQ(f.lfEscapement, -900);
    EXPECT_EQ(f.lfWeight, 400);
    EXPECT_EQ(f.lfStrikeOut, 0);
    EXPECT_EQ(f.lfUnderline, 1);
    EXPECT_EQ(std::string(f.lfFaceName), std::string("A Face Name Far Longer Than Thirty-One").substr(0, 31));
    EXPECT_EQ(u->GetTextBaseStyle()->GetVerticalAlign(), KelTextStyle::alignVCentre);
    EXPECT_EQ(u->GetPosition(), KePoint(10, -20));
}

TEST(KelSymLibCompiler, ReportsWithTheirLines)
{
    const struct {
        const char* source;
        const char* codes;
        BOOL ok;
        int defs;
    } rows[] = {
        {"define A\ndefine B\nline 0 0 1 1\nenddef\n", "2@2 ", TRUE, 1},
        {"define \"\"\nline 0 0 1 1\nenddef\n", "3@1 ", TRUE, 0},
        {"define A\nbegindraw\nbegindraw\nenddraw\nenddraw\nline 0 0 1 1\nenddef\n", "4@3 5@5 ", TRUE, 1},
        {"enddef\n", "6@1 ", TRUE, 0},
        {"define A\nline 0 0 1 1\nenddef\ndefine B\nline 0 0 1 1\n", "11@5 ", FALSE, 1},
        {"define A\nline 0 0 1 1\nenddef\nbegindraw\n", "12@4 ", FALSE, 1},
        {"frobnicate 1 2\n", "1@1:frobnicate ", TRUE, 0},
        {"define A\nline 0 0 1e300 1\nline 0 0 1 1\nenddef\n", "1@2:1e300 ", TRUE, 1},
        {"define A\nline 0 0 214748365 1\nline 0 0 1 1\nenddef\n", "1@2:214748365 ", TRUE, 1},
        {"define A\nline 0 0 nan 1\nline 0 0 1 1\nenddef\n", "1@2:nan ", TRUE, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.source);
        Compiled c(row.source);
        EXPECT_EQ(Codes(c.reports), row.codes);
        EXPECT_EQ(c.ok, row.ok);
        EXPECT_EQ(c.lib.GetSymbolCount(), row.defs);
        if (row.defs) {
            EXPECT_EQ(c.Def(0)->GetListOfPrimitives()->GetCount(), 1);   // the statement that did not fit is skipped
        }
    }
}

namespace {

int StopAtFirst(const KelCompileReport& r)
{
    KelSymbolLibrary::GetCompileReports().push_back(r);
    return 2;
}

} // namespace

TEST(KelSymLibCompiler, AHookThatStops)
{
    KelCompileHook old = KelSymbolLibrary::SetCompileHook(&StopAtFirst);
    Compiled c("define A\nline 0 0 1 1\nenddef\nbogus\ndefine B\nline 0 0 1 1\nenddef\n");
    KelSymbolLibrary::SetCompileHook(old);
    EXPECT_EQ(Codes(c.reports), "1@4:bogus ");
    EXPECT_EQ(c.lib.GetSymbolCount(), 1);
}

TEST(KelSymLibCompiler, LongLinesAndTheProcessLocale)
{
    // A line longer than 254 characters goes on as the next one.
    std::string longLine = "define A\nline 0 0 1 1 " + std::string(240, ' ') + "snap 3 4\nenddef\n";
    Compiled c(longLine);
    ASSERT_EQ(c.lib.GetSymbolCount(), 1);
    EXPECT_EQ(c.Def(0)->GetSnapPointCount(), 0);   // the cut split the keyword
    EXPECT_EQ(Codes(c.reports), "1@3:nap ");
    Compiled d("define A\nline 0 0 1 1 " + std::string(280, ' ') + "snap 3 4\nenddef\n");   // 301 characters
    ASSERT_EQ(d.lib.GetSymbolCount(), 1);
    EXPECT_EQ(d.Def(0)->GetSnapPointCount(), 1);

    // A locale whose decimal mark is a comma reads the file's points all the same.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    Compiled g(In("line 0.5 0 1 1"));
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(g.lib.GetSymbolCount(), 1);
    EXPECT_EQ(Vertices(g.Prim(0, 0)), (std::vector<KePoint>{{5, 0}, {10, -10}}));
}

namespace {

class SymFiles : public testing::Test {
protected:
    void SetUp() override
    {
        KelSymbolLibrary::GetCompileReports().clear();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    ScratchDir m_scratch{"symc"};
    const std::string m_dir = m_scratch.Path() + "/";
    KelTextStyleMgr m_text;
    KelLineStyleMgr m_line;
};

} // namespace

TEST_F(SymFiles, IncludesRelativeToTheIncluderAndNeverInALoop)
{
    Write("parts/valves.sym", "define Valve\nline 0 0 1 1\nenddef\n");
    const std::string main = Write("main.sym", "include parts/valves.sym\ndefine Pump\nline 0 0 2 2\nenddef\n");
    KelSymbolLibrary lib;
    EXPECT_TRUE(lib.LoadSymbolLibrary(main.c_str(), &m_text, &m_line));
    ASSERT_EQ(lib.GetSymbolCount(), 2);
    EXPECT_STREQ(lib.GetSymDefList()->GetAt(0)->GetName(), "Valve");

    const std::string self = Write("self.sym", "define A\nline 0 0 1 1\nenddef\ninclude self.sym\n");
    KelSymbolLibrary selfLib;
    EXPECT_FALSE(selfLib.LoadSymbolLibrary(self.c_str(), &m_text, &m_line));
    EXPECT_EQ(Codes(KelSymbolLibrary::GetCompileReports()), "13@4:" + self + " ");

    Write("a.sym", "include b.sym\n");
    const std::string b = Write("b.sym", "include ./a.sym\n");
    KelSymbolLibrary::GetCompileReports().clear();
    KelSymbolLibrary cycle;
    EXPECT_FALSE(cycle.LoadSymbolLibrary((m_dir + "a.sym").c_str(), &m_text, &m_line));
    ASSERT_EQ(KelSymbolLibrary::GetCompileReports().size(), 1u);
    EXPECT_EQ(KelSymbolLibrary::GetCompileReports()[0].code, KelCompileReport::includeRefused);
    EXPECT_STREQ(KelSymbolLibrary::GetCompileReports()[0].file, b.c_str());

    KelSymbolLibrary missing;
    EXPECT_FALSE(missing.LoadSymbolLibrary((m_dir + "none.sym").c_str(), &m_text, &m_line));
}

TEST_F(SymFiles, ReadIntoTheManagerAsAnOldLibrary)
{
    const std::string path = Write("lib.symbols/Pumps.SYM", "define Pump\nstatic 0 0 3 0 P Arial\nline 0 0 1 1 dash 2\nenddef\n");
    KelSymLibMgr mgr;
    auto load = [&](const std::string& p, BOOL* old) {
        CFile file(p.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        KelaArchive ka(&ar);
        EXPECT_TRUE(ka.DetectFile(kKelKindAsciiSymLib, TRUE));
        KelSymbolLibrary* lib = mgr.LoadASCIILibrary(ka, &m_text, &m_line);
        *old = ka.IsOldLibrary();
        return lib;
    };
    BOOL old = FALSE;
    KelSymbolLibrary* lib = load(path, &old);
    ASSERT_NE(lib, nullptr);
    EXPECT_TRUE(old);
    EXPECT_STREQ(lib->GetName(), (m_dir + "lib.symbols/Pumps").c_str());   // only the file name loses ".sym"
    EXPECT_EQ(mgr.GetCount(), 1);
    EXPECT_NE(m_text.FindStyleByName("Style Arial01"), nullptr);   // merged into the given managers
    KelLineStyle* dash = m_line.GetWinPenLineStyle(KelLineStyleMgr::typeDashSymbol);
    ASSERT_NE(dash, nullptr);
    EXPECT_NE(m_line.FindLineStyle(std::string(dash->GetName()).append("(w2)").c_str()), nullptr);

    // The same library again is not loaded twice; one that does not
    // compile gives nothing.
    EXPECT_EQ(load(path, &old), nullptr);
    const std::string broken = Write("broken.sym", "define A\nline 0 0 1 1\n");
    EXPECT_EQ(load(broken, &old), nullptr);
    EXPECT_EQ(mgr.GetCount(), 1);
}
