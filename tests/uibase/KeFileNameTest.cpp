/*
 * Checks the file name helpers, mostly against real files in a scratch folder. A unique name is a
 * prefix, a hex counter starting at 2bfc and an extension, so the tests can predict exact names
 * and occupy some to see the next one chosen. Getting a name creates its file, which is why
 * repeated calls with the same arguments move on. Opening and renaming follow the same numbering.
 */
#include "uibase/KeFileName.h"
#include "platform/CFile.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TempFolder {
public:
    CString Path(const char* name) const { return CString((m_scratch / name).c_str()); }
    void Touch(const char* name) const { ::close(::open(Path(name), O_CREAT | O_WRONLY, 0600)); }

private:
    ScratchDir m_scratch{"kefilename"};
};

TEST(FileNames, StartOfTheFileName)
{
    // The name starts after the last separator or the drive colon: in C:\a\b.txt the last
    // backslash is at 4, giving 5. A path ending in a separator gives its own length.
    struct { const char* path; int start; } cases[] = {
        {"C:\\a\\b.txt", 5}, {"b.txt", 0}, {"/home/u/b.txt", 8}, {"C:b.txt", 2}, {"dir/", 4}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetStartFileName(c.path), c.start) << c.path;
    CString folder;
    GetFileJustPath("C:\\t\\x.dat", folder);
    EXPECT_STREQ(folder, "C:\\t\\");
    // Without a folder the output is emptied, so the earlier result doesn't linger.
    GetFileJustPath("x.dat", folder);
    EXPECT_STREQ(folder, "");
}

TEST(FileNames, UniqueNamesStartAt2bfcAndAreCreatedExclusively)
{
    TempFolder dir;
    CString result;
    ASSERT_TRUE(GetUniqueFileName(dir.Path("x.dat"), result, "bak", "~abc"));
    EXPECT_EQ(result, dir.Path("~abc2bfc.bak"));
    struct stat st {};
    ASSERT_EQ(::lstat(result, &st), 0);   // the name is ours now
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(GetUniqueFileName(dir.Path("x.dat"), result, "bak", "~abc"));
    EXPECT_EQ(result, dir.Path("~abc2bfd.bak"));

    // Null arguments fall back to the extension "tmp" and prefix "~tmp"; no file has that prefix
    // yet, so counting starts at 2bfc again.
    ASSERT_TRUE(GetUniqueFileName(dir.Path("x.dat"), result, nullptr, nullptr));
    EXPECT_EQ(result, dir.Path("~tmp2bfc.tmp"));
}

TEST(FileNames, AUniqueFileStaysOpenForWriting)
{
    TempFolder dir;
    CString taken, result;
    ASSERT_TRUE(GetUniqueFileName(dir.Path("x.dat"), taken, "tmp", "~w"));
    CFile file;
    ASSERT_TRUE(OpenUniqueFile(dir.Path("x.dat"), file, result, "tmp", "~w"));
    EXPECT_EQ(result, dir.Path("~w2bfd.tmp"));   // the name taken before is skipped
    ASSERT_TRUE(file.IsOpen());
    file.Write("abc", 3);
    file.Close();
    struct stat st {};
    ASSERT_EQ(::lstat(result, &st), 0);
    EXPECT_EQ(st.st_size, 3);
    CFile none;
    // The folder doesn't exist, so nothing can be created and the CFile must stay closed.
    EXPECT_FALSE(OpenUniqueFile(dir.Path("missing/x.dat"), none, result, "tmp", "~w"));
    EXPECT_FALSE(none.IsOpen());
}

TEST(FileNames, APreparedLinkIsNeverFollowed)
{
    TempFolder dir;
    dir.Touch("victim");
    ASSERT_EQ(::symlink(dir.Path("victim"), dir.Path("~tmp2bfc.tmp")), 0);
    // A check that follows links would report this name as free, and creating through it would
    // make "nowhere". Both links count as taken, hence 2bfe.
    ASSERT_EQ(::symlink(dir.Path("nowhere"), dir.Path("~tmp2bfd.tmp")), 0);   // dangling
    CString result;
    ASSERT_TRUE(GetUniqueFileName(dir.Path("x"), result, nullptr, nullptr));
    EXPECT_EQ(result, dir.Path("~tmp2bfe.tmp"));
    EXPECT_FALSE(FileExists(dir.Path("nowhere")));
}

TEST(FileNames, AFolderThatRefusesEndsTheSearch)
{
    CString result;
    // Another number can't help when the folder itself is absent, so the call must return instead
    // of counting on.
    EXPECT_FALSE(GetUniqueFileName("/nonexistent-folder-for-test/x", result, nullptr, nullptr));
}

TEST(FileNames, RenameToAUniqueNameNeverReplaces)
{
    TempFolder dir;
    dir.Touch("doc.twd");
    dir.Touch("~twd2bfc.twd");
    CString result;
    ASSERT_TRUE(FileRenameUnique(dir.Path("doc.twd"), result, "twd", "~twd"));
    // A plain POSIX rename would silently replace an existing target; here 2bfc is occupied, so
    // the file moves to 2bfd.
    EXPECT_EQ(result, dir.Path("~twd2bfd.twd"));
    EXPECT_TRUE(FileExists(result));
    EXPECT_FALSE(FileExists(dir.Path("doc.twd")));
    EXPECT_TRUE(FileExists(dir.Path("~twd2bfc.twd")));

    EXPECT_FALSE(FileRenameUnique(dir.Path("missing"), result, nullptr, nullptr));
}

} // namespace
