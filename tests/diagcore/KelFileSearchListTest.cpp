#include "diagcore/shell/KelFileSearchList.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class Tree : public testing::Test {
protected:
    void File(const std::string& relative)
    {
        fs::create_directories(fs::path(m_root + "/" + relative).parent_path());
        std::ofstream(m_root + "/" + relative) << "x";
    }
    std::vector<std::string> All(const char* pattern, const std::string& folder = "")
    {
        KelFileSearchList list;
        std::vector<std::string> paths;
        CString path;
        BOOL more = list.GetNextFile(path, (folder.empty() ? m_root : folder).c_str(), pattern);
        while (!path.IsEmpty()) {
            paths.push_back(path.GetString() + m_root.size() + 1);
            if (!more)
                break;
            more = list.GetNextFile(path, "", "");
        }
        return paths;
    }
    ScratchDir m_scratch{"search"};
    const std::string m_root = m_scratch.Path();
};

TEST_F(Tree, TopFolderFirstThenEachSubFolderDepthFirstInNameOrder)
{
    for (const char* f : {"b.cmp", "A.cmp", "c.txt", "sub2/z.cmp", "Sub1/y.cmp", "Sub1/deep/x.CMP", "sub2/a.cmp"})
        File(f);
    const std::vector<std::string> expected = {
        "A.cmp", "b.cmp", "Sub1/y.cmp", "Sub1/deep/x.CMP", "sub2/a.cmp", "sub2/z.cmp",
    };
    EXPECT_EQ(All("*.cmp"), expected);
}

TEST_F(Tree, HandingOut)
{
    File("only.cmp");
    KelFileSearchList list;
    CString path("stale");
    EXPECT_FALSE(list.GetNextFile(path, "", "*.cmp"));   // nothing pending, no folder
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_FALSE(list.GetNextFile(path, m_root.c_str(), "*.cmp"));   // one match: FALSE with its path
    EXPECT_EQ(std::string(path), m_root + "/only.cmp");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.GetNextFile(path, m_root.c_str(), "nothing.*"));
    EXPECT_TRUE(path.IsEmpty());

    File("two.cmp");
    EXPECT_TRUE(list.GetNextFile(path, m_root.c_str(), "*.cmp"));
    EXPECT_EQ(std::string(path), m_root + "/only.cmp");
    EXPECT_FALSE(list.GetNextFile(path, "ignored while pending", "*"));
    EXPECT_EQ(std::string(path), m_root + "/two.cmp");
}

TEST_F(Tree, TheCurrentFolderStaysAndLinksToFoldersAreNotEntered)
{
    File("a/lib.cmp");
    fs::create_directory_symlink(m_root, m_root + "/a/loop");   // a cycle
    fs::create_directory_symlink(m_root + "/a", m_root + "/alias");
    const fs::path before = fs::current_path();
    EXPECT_EQ(All("*.cmp"), std::vector<std::string>{"a/lib.cmp"});
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(Tree, TheSameSetAsFindIname)
{
    for (const char* f : {"Pumps.cmp", "x/PUMPS.CMP", "x/y/pumps.cmp", "x/y/pumpsX.cmp", "z/Pumps.cmp.old", "z/pumps.cmp"})
        File(f);
    std::set<std::string> ours;
    for (const std::string& p : All("pumps.cmp"))
        ours.insert(p);
    std::set<std::string> theirs;
    const std::string command = "cd '" + m_root + "' && find . -type f -iname 'pumps.cmp'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[1024];
    while (fgets(line, sizeof line, pipe)) {
        std::string s(line + 2);   // past "./"
        s.pop_back();
        theirs.insert(s);
    }
    pclose(pipe);
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(ours.size(), 4u);
}

TEST(KelFileSearchListPattern, Wildcards)
{
    struct { const char* name; const char* pattern; BOOL match; } rows[] = {
        {"lib.cmp", "*.cmp", TRUE}, {"LIB.CMP", "*.cmp", TRUE}, {"lib.cmpx", "*.cmp", FALSE},
        {"a", "*.*", TRUE}, {"a.b", "?.b", TRUE}, {"ab.b", "?.b", FALSE},
        {"abc", "a*c", TRUE}, {"ac", "a*c", TRUE}, {"abcd", "a*c", FALSE}, {"aXbXc", "a*b*c", TRUE},
        {"", "*", TRUE}, {"x", "", FALSE},
    };
    for (const auto& r : rows)
        EXPECT_EQ(KelFileSearchList::MatchesPattern(r.name, r.pattern), r.match) << r.name << " " << r.pattern;
}

} // namespace
