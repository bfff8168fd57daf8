// The library manager: queries, unique names, its record, opening files
// (already open, foreign, old), the libraries a drawing names loaded from
// the program's folder tree, and pairing libraries for a merge.
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"

#include "platform/CFileDialog.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"

#include "../uibase/ArchiveFixtures.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

KelSymbolLibrary* AddLib(KelSymLibMgr& mgr, const char* name, std::vector<const char*> defs)
{
    KelSymbolLibrary* lib = mgr.CreateNewLib(name);
    for (const char* d : defs) {
        auto* def = new KelSymDef;
        def->SetName(d);
        def->AddPrimitive(new KelSLPLine(KePoint(0, 0), KePoint(5, 5)));
        lib->AddSymDef(def);
    }
    return lib;
}

std::vector<std::string> DefNames(const KelSymDefList& list)
{
    std::vector<std::string> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(static_cast<KelSymDef*>(list.GetNext(p))->GetName().GetString());
    return out;
}

// A manager whose program folder is a test's own tree.
class TreeLibMgr : public KelSymLibMgr {
public:
    explicit TreeLibMgr(std::string folder) : m_folder(std::move(folder)) {}

protected:
    CString GetProgramFolder() const override { return CString(m_folder.c_str()); }

private:
    std::string m_folder;
};

class LibFiles : public testing::Test {
protected:

    // A compiled library of the given definitions at the path.
    void WriteLibrary(const std::string& path, std::vector<const char*> defs)
    {
        fs::create_directories(fs::path(path).parent_path());
        KelSymLibMgr scratch;
        KelSymbolLibrary* lib = AddLib(scratch, "x", std::move(defs));
        KelTextStyleMgr text;
        KelLineStyleMgr line;
        ASSERT_TRUE(lib->SaveCompiledLibraryTo(path.c_str(), &text, &line));
    }
    static void WriteBytes(const std::string& path, const ByteVec& bytes)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    static ByteVec OldFixture(const char* name)
    {
        std::ifstream in(std::string(TW_DETECT_FIXTURES) + "/oldlib/" + name, std::ios::binary);
        return ByteVec(std::istreambuf_iterator<char>(in), {});
    }

    ScratchDir m_scratch{"libmgr"};
    const std::string m_dir = m_scratch.Path() + "/";
    KelTextStyleMgr m_text;
    KelLineStyleMgr m_line;
};

} // namespace

TEST(KelSymLibMgr, UniqueNamesQueriesAndDefinitionOrder)
{
    KelSymLibMgr mgr;
    AddLib(mgr, "/one/library1.cmp", {"a1", "a2"});
    KelSymbolLibrary* b = AddLib(mgr, "/two/Library2.cmp", {"b1"});
    const std::vector<CString> taken = {"library3"};
    KelSymbolLibrary* made = mgr.CreateNewLibWithUniqueName(&taken);
    EXPECT_STREQ(made->GetName(), "Library4");
    EXPECT_STREQ(mgr.CreateNewLibWithUniqueName(nullptr)->GetName(), "Library3");

    KelSymDefList defs;
    defs.AddTail(new KelSymDef);   // emptied first; the element is not ours to keep
    KelSymDef* stray = defs.GetAt(0);
    mgr.GetListOfSymDefs(defs);
    delete stray;
    EXPECT_EQ(DefNames(defs), (std::vector<std::string>{"a1", "a2", "b1"}));

    EXPECT_EQ(mgr.FindSymLibByFileName("LIBRARY2"), b);
    EXPECT_EQ(mgr.FindSymLibByName("/two/library2.cmp"), nullptr);   // the path is exact
    EXPECT_EQ(mgr.FindSymLibByName("/two/Library2.cmp"), b);
    KelSymDef* found = nullptr;
    ASSERT_TRUE(mgr.GetSymDefByName("b1", found));
    EXPECT_EQ(mgr.FindSymDefLib(found), b);
    EXPECT_FALSE(mgr.GetSymDefByName("B1", found));
    std::vector<CString> names;
    mgr.GetSymLibNameList(names);
    EXPECT_EQ(names.size(), 4u);

    EXPECT_FALSE(mgr.IsAnyLibMarked(TRUE));
    b->GetSymDefList()->GetAt(0)->SetMarked(TRUE);
    mgr.SetMarked_LibsWithMarkedSymDefs();
    EXPECT_TRUE(mgr.IsAnyLibMarked(TRUE));
    EXPECT_TRUE(b->IsMarked());
}

TEST(KelSymLibMgr, CopiesAppendAndLoadingAppends)
{
    KelSymLibMgr mgr;
    AddLib(mgr, "A", {"a1"});
    AddLib(mgr, "B", {"b1", "b2"});
    const KelSymLibMgr& same = mgr;
    mgr = same;   // with itself: nothing
    EXPECT_EQ(mgr.GetCount(), 2);
    mgr.CloneAndAddLibs(&mgr);
    EXPECT_EQ(mgr.GetCount(), 2);

    std::unique_ptr<KelSymLibMgr> copy(mgr.Clone());
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_NE(copy->GetSymLibList().GetAt(0), mgr.GetSymLibList().GetAt(0));
    EXPECT_TRUE(copy->GetSymLibList().GetAt(1)->IsSameLibrary(*mgr.GetSymLibList().GetAt(1)));

    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { mgr.Store(ar); });
    KelSymLibMgr filled;
    AddLib(filled, "C", {"c1"});
    LoadBytes(bytes, [&](KeArchive& ar) { filled.Load(ar); });
    KelSymDefList defs;
    filled.GetListOfSymDefs(defs);
    EXPECT_EQ(DefNames(defs), (std::vector<std::string>{"c1", "a1", "b1", "b2"}));
}

// Pairs only libraries that hold the same definitions: equal name and stamp
// alone would pair a shorter library by index.
TEST(KelSymLibMgr, BuildDupSymLibPtrMapPairsOnlyWhatMatches)
{
    KelSymLibMgr kept;
    KelSymbolLibrary* k = AddLib(kept, "Plant", {"Pump", "Valve"});
    const struct {
        const char* name;
        std::vector<const char*> defs;
        bool pairs;
    } rows[] = {
        {"equal", {"Pump", "Valve"}, true},
        {"shorter", {"Pump"}, false},
        {"longer", {"Pump", "Valve", "Tank"}, false},
        {"another at an index", {"Pump", "Tank"}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelSymLibMgr loaded;
        KelSymbolLibrary* l = AddLib(loaded, "Plant", row.defs);
        l->UpdateTimeStamp(k);   // the same library by IsSameLibrary, whatever it holds
        ASSERT_TRUE(k->IsSameLibrary(*l));
        KelPtrMap<CObject> map;
        BuildDupSymLibPtrMap(map, kept, loaded);
        if (!row.pairs) {
            EXPECT_EQ(map.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(map.GetCount(), 3);
        EXPECT_EQ(map.GetOldAt(0), k);
        EXPECT_EQ(map.GetNewAt(0), l);
        EXPECT_EQ(map.GetOldAt(2), k->GetSymDefList()->GetAt(1));
        EXPECT_EQ(map.GetNewAt(2), l->GetSymDefList()->GetAt(1));
    }
}

TEST_F(LibFiles, ASecondOpenReturnsTheOpenLibraryUnread)
{
    const std::string path = m_dir + "plant.cmp";
    WriteLibrary(path, {"Pump"});
    KelSymLibMgr mgr;
    KelSymbolLibrary* first = mgr.LoadLibraryA(CString(path.c_str()), &m_text, &m_line);
    ASSERT_NE(first, nullptr);
    WriteBytes(path, {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 'b'});   // were it read, it would fail
    UiScript::AnswerFileDialog(IDOK, (m_dir + "./plant.cmp").c_str());
    EXPECT_EQ(mgr.LoadSymbolLibrary(&m_text, &m_line), first);
    EXPECT_EQ(mgr.GetCount(), 1);
    EXPECT_TRUE(mgr.IsOpen((m_dir + "../" + fs::path(m_dir).parent_path().filename().string() + "/plant.cmp").c_str()));
    EXPECT_FALSE(mgr.IsOpen((m_dir + "Plant.cmp").c_str()));   // case tells files apart
    const UiRequest& asked = UiScript::Requests().back();
    EXPECT_TRUE(asked.openDialog);
    EXPECT_STREQ(asked.filter, "Compiled libraries(*.cmp)|*.cmp||");
    EXPECT_EQ(asked.flags, DWORD(OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY));
}

TEST_F(LibFiles, AFileThatFailsIsNamedInTheMessage)
{
    const std::string foreign = m_dir + "foreign.cmp";
    WriteBytes(foreign, {'K', 'E', 'L', 0, 1, 2});
    KelSymLibMgr mgr;
    UiScript::AnswerFileDialog(IDOK, foreign.c_str());
    UiScript::AnswerMessageBox(IDOK, (foreign + ":\n\nThe file is not recognised").c_str());
    EXPECT_EQ(mgr.LoadSymbolLibrary(&m_text, &m_line), nullptr);

    const std::string folder = m_dir + "folder.cmp";
    fs::create_directories(folder);
    UiScript::AnswerFileDialog(IDOK, folder.c_str());
    UiScript::AnswerMessageBox(IDOK, ("The library " + folder + " could not be opened.").c_str());
    EXPECT_EQ(mgr.LoadSymbolLibrary(&m_text, &m_line), nullptr);

    UiScript::AnswerFileDialog(IDCANCEL);
    EXPECT_EQ(mgr.LoadSymbolLibrary(&m_text, &m_line), nullptr);
    EXPECT_EQ(mgr.GetCount(), 0);
}

TEST_F(LibFiles, AnOldLibraryIsOfferedForUpdating)
{
    const std::string path = m_dir + "old.lib";
    WriteBytes(path, OldFixture("table-3.6.bin"));
    KelSymLibMgr mgr;
    UiScript::AnswerMessageBox(IDNO, (path + ":\n\nThis library was created with a previous version").c_str());
    KelSymbolLibrary* lib = mgr.LoadLibraryA(CString(path.c_str()), &m_text, &m_line);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(UiScript::Requests().back().flags, UINT(MB_YESNO | MB_ICONQUESTION));

    // Yes saves it in today's format, through the save dialog.
    UiScript::AnswerMessageBox(IDYES);
    UiScript::AnswerFileDialog(IDOK, (m_dir + "new.cmp").c_str());
    mgr.OnPromptUpdateLib(lib, &m_text, &m_line);
    EXPECT_STREQ(lib->GetName(), (m_dir + "new.cmp").c_str());
    KelSymLibMgr again;
    KelSymbolLibrary* reread = again.LoadLibraryA(CString((m_dir + "new.cmp").c_str()), &m_text, &m_line);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetSymbolCount(), 3);

    // A library unloaded before the prompt is neither asked about nor touched.
    const size_t asked = UiScript::Requests().size();
    mgr.RemoveLibrary(lib);
    delete lib;
    mgr.OnPromptUpdateLib(lib, &m_text, &m_line);
    EXPECT_EQ(UiScript::Requests().size(), asked);
}

TEST_F(LibFiles, SystemLibrariesFromTheProgramsTree)
{
    WriteLibrary(m_dir + "sub/pumps.CMP", {"Pump"});
    WriteLibrary(m_dir + "a/Pumps.old", {"OldPump"});
    WriteBytes(m_dir + "Tanks.cmp", {'b', 'a', 'd'});   // the first match is damaged
    WriteLibrary(m_dir + "b/Tanks.cmp", {"Tank"});
    WriteLibrary(m_dir + "c/x.cmp", {"X"});
    TreeLibMgr mgr(m_dir);

    mgr.EnsureLoadSysLib("Pumps", &m_text, &m_line);
    ASSERT_EQ(mgr.GetCount(), 1);
    EXPECT_STREQ(mgr.GetSymLibList().GetAt(0)->GetName(), (m_dir + "sub/pumps.CMP").c_str());
    mgr.EnsureLoadSysLib("PUMPS", &m_text, &m_line);   // loaded already, from any folder
    EXPECT_EQ(mgr.GetCount(), 1);

    TreeLibMgr other(m_dir);
    other.EnsureLoadSysLib("Pumps.old", &m_text, &m_line);
    ASSERT_EQ(other.GetCount(), 1);
    EXPECT_STREQ(other.GetSymLibList().GetAt(0)->GetSymDefList()->GetAt(0)->GetName(), "OldPump");

    mgr.EnsureLoadSysLib("Tanks", &m_text, &m_line);
    ASSERT_EQ(mgr.GetCount(), 2);
    EXPECT_STREQ(mgr.GetSymLibList().GetAt(1)->GetName(), (m_dir + "b/Tanks.cmp").c_str());

    for (const char* hostile : {"", ".", "..", "*", "?.cmp", "*.cmp", "c/x", "../x", "c\\x", "c:x", "x\t", "Valves"}) {
        mgr.EnsureLoadSysLib(hostile, &m_text, &m_line);
        EXPECT_EQ(mgr.GetCount(), 2) << hostile;
    }

    // Every library another manager names.
    KelSymLibMgr named;
    named.CreateNewLib("/elsewhere/x.cmp");
    named.CreateNewLib("/elsewhere/Pumps.cmp");
    mgr.LoadNameMatchSysLibs(&named, &m_text, &m_line);
    EXPECT_EQ(mgr.GetCount(), 3);
}
