/*
 * Runs the layer's file calls against real files in a scratch folder: moving, deleting,
 * attributes, read-only holds, the program's path and the temporary folder. The tests set the
 * scene with POSIX calls and then compare what the layer reports with what is on disk. Failures
 * are expected to leave errno values in GetLastError. The temporary folder is found through
 * XDG_STATE_HOME, so its fixture points that variable into the scratch folder before GetTempPathA
 * is called.
 */
#include "platform/FileApi.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(FileApi, MoveNeverReplacesAnExistingFile)
{
    const ScratchDir scratch("moves");
    const std::string& dir = scratch.Path();
    const std::string a = dir + "/a", b = dir + "/b", c = dir + "/c";
    ::close(::open(a.c_str(), O_CREAT | O_WRONLY, 0600));
    ::close(::open(b.c_str(), O_CREAT | O_WRONLY, 0600));
    // The refused move must leave its source in place, since the move to a free name below uses
    // the same file.
    EXPECT_FALSE(MoveFileA(a.c_str(), b.c_str()));
    EXPECT_EQ(GetLastError(), DWORD(EEXIST));
    EXPECT_TRUE(MoveFileA(a.c_str(), c.c_str()));
    // Asking for the attributes serves as the test of existence: a missing path gives
    // INVALID_FILE_ATTRIBUTES.
    EXPECT_EQ(GetFileAttributesA(a.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(c.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(dir.c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(DeleteFileA(c.c_str()));
    EXPECT_FALSE(DeleteFileA(c.c_str()));
}

TEST(FileApi, MoveExReplacesAFileButNeverAFolder)
{
    const ScratchDir scratch("moveex");
    const std::string& dir = scratch.Path();
    const std::string a = dir + "/a", b = dir + "/b", sub = dir + "/sub";
    // A failed ASSERT in here leaves only the lambda, not the test, so the test itself goes on to
    // its next step.
    auto write = [](const std::string& path, const char* text) {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text, std::strlen(text)), ssize_t(std::strlen(text)));
        ::close(fd);
    };
    write(a, "new");
    write(b, "old");
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    EXPECT_FALSE(MoveFileExA(a.c_str(), b.c_str(), 0));   // without the flag: as MoveFile
    EXPECT_TRUE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetFileAttributesA(a.c_str()), INVALID_FILE_ATTRIBUTES);
    char got[8] = {};
    const int fd = ::open(b.c_str(), O_RDONLY);
    // Both texts are three bytes long, so the length shows only that the read worked; the
    // comparison below tells the new file from the old. The zeroed buffer supplies the terminator.
    EXPECT_EQ(::read(fd, got, sizeof got), 3);
    ::close(fd);
    EXPECT_STREQ(got, "new");
    // The replace flag covers files only. A folder as the target gives EISDIR, and the source
    // stays where it was.
    EXPECT_FALSE(MoveFileExA(b.c_str(), sub.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(EISDIR));
    EXPECT_NE(GetFileAttributesA(b.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(MoveFileExA((dir + "/none").c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
}

// A file the layer holds read-only reads as such by any of its names, for
// root as for anyone, until the hold is lifted.
TEST(FileApi, APathHeldReadOnlyIsReadOnlyByAnyName)
{
    const ScratchDir scratch("held");
    const std::string file = scratch / "plant.twd", other = scratch / "other.twd";
    ::close(::open(file.c_str(), O_CREAT | O_WRONLY, 0600));
    ::close(::open(other.c_str(), O_CREAT | O_WRONLY, 0600));
    ASSERT_TRUE(IsPathWritable(file.c_str()));
    EXPECT_EQ(GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

    HoldPathReadOnly(file.c_str(), TRUE);
    // The same file spelt with a "." step and with a doubled slash: a hold matched on the text of
    // the path would miss both.
    for (const std::string& name : {file, scratch.Path() + "/./plant.twd", scratch.Path() + "//plant.twd"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsPathWritable(name.c_str()));
        // Compared whole, not masked: a held file reports the read-only bit and nothing else, and
        // FILE_ATTRIBUTE_NORMAL comes back only once the hold is lifted.
        EXPECT_EQ(GetFileAttributesA(name.c_str()), FILE_ATTRIBUTE_READONLY);
    }
    EXPECT_TRUE(IsPathWritable(other.c_str()));
    EXPECT_EQ(::access(file.c_str(), W_OK), 0) << "the file itself is untouched";

    HoldPathReadOnly(file.c_str(), FALSE);
    EXPECT_TRUE(IsPathWritable(file.c_str()));
    EXPECT_EQ(GetFileAttributesA(file.c_str()), FILE_ATTRIBUTE_NORMAL);
    // A missing file counts as not writable, so a FALSE here does not by itself mean read-only.
    EXPECT_FALSE(IsPathWritable((scratch / "missing.twd").c_str()));
}

TEST(FileApi, TheProgramsOwnPath)
{
    char path[4096];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(std::string(path).size(), size_t(n));
    // The expected name is that of the test program, so renaming its build target means changing
    // this line.
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");
    char tiny[4];
    // A result equal to the buffer's size marks a cut path: four bytes hold three characters and
    // the terminator.
    EXPECT_EQ(GetModuleFileNameA(nullptr, tiny, sizeof tiny), DWORD(sizeof tiny));   // too small: cut and told
    EXPECT_EQ(tiny[3], '\0');
}

// Members are initialised in the order declared, before the constructor's body: m_scratch must
// stay ahead of m_dir, which is read from it, and the body uses both.
class StateHome : public testing::Test {
protected:
    StateHome() { m_scratch.SetEnv("XDG_STATE_HOME", m_dir + "/state"); }

    ScratchDir m_scratch{"state"};
    const std::string m_dir = m_scratch.Path();
};

TEST_F(StateHome, TheTemporaryFolderIsPrivate)
{
    char buffer[MAX_PATH];
    const DWORD n = GetTempPathA(sizeof buffer, buffer);
    ASSERT_GT(n, 0u);
    const std::string expected = m_dir + "/state/tarnwick/tmp/";
    EXPECT_EQ(std::string(buffer), expected);
    // On success the count leaves out the terminator, while the size returned for a short buffer
    // includes it. A caller can thus tell the two apart by comparing the result with the size it
    // passed.
    EXPECT_EQ(n, expected.size());
    struct stat st {};
    ASSERT_EQ(::lstat(buffer, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(GetTempPathA(4, buffer), DWORD(expected.size() + 1));   // too small: the size needed
}

TEST_F(StateHome, ALinkInPlaceOfTheFolderIsRefused)
{
    const std::string elsewhere = m_dir + "/elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((m_dir + "/state").c_str(), 0700), 0);
    // The link leads to a folder of the same user with mode 0700, so nothing but its being a link
    // can explain the refusal.
    ASSERT_EQ(::symlink(elsewhere.c_str(), (m_dir + "/state/tarnwick").c_str()), 0);
    char buffer[MAX_PATH];
    EXPECT_EQ(GetTempPathA(sizeof buffer, buffer), 0u);
}

TEST_F(StateHome, AnOpenFolderIsMadePrivate)
{
    const std::string app = m_dir + "/state/tarnwick";
    // The folder exists before the call, then gets its mode by chmod, which the umask does not
    // narrow as it does for a new folder. The call must tighten it to 0700 and still succeed.
    std::filesystem::create_directories(app + "/tmp");
    ::chmod((app + "/tmp").c_str(), 0777);
    char buffer[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof buffer, buffer), 0u);
    struct stat st {};
    ASSERT_EQ(::lstat((app + "/tmp").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
