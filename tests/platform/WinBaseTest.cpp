// Named mutexes across processes, folder searches, and the layer's mail
// library with its mailto addresses.
#include "platform/Mapi.h"
#include "platform/WinBase.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class MutexTest : public testing::Test {
protected:
    MutexTest() { m_scratch.SetEnv("XDG_STATE_HOME", m_scratch.Path()); }

    // A child process that holds name until killed; its pid.
    pid_t ChildHolding(const char* name)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            const char ok = CreateMutex(nullptr, TRUE, name) && GetLastError() != ERROR_ALREADY_EXISTS ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        EXPECT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(answer, 'y') << "the child made the mutex";
        return child;
    }
    static void Kill(pid_t child)
    {
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }

    ScratchDir m_scratch{"mutex"};
};

} // namespace

TEST_F(MutexTest, ExistsWhileAnyHandleOfAnyProcessHoldsIt)
{
    HANDLE first = CreateMutex(nullptr, TRUE, "TestMutexA");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE second = CreateMutex(nullptr, TRUE, "TestMutexA");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "a second handle of the same process";
    HANDLE other = CreateMutex(nullptr, TRUE, "TestMutexB");
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS) << "another name is another mutex";
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_TRUE(CloseHandle(first));
    HANDLE third = CreateMutex(nullptr, TRUE, "TestMutexA");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS) << "the second handle still holds it";
    EXPECT_TRUE(CloseHandle(third));
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_FALSE(CloseHandle(second)) << "a handle closes once";
    HANDLE again = CreateMutex(nullptr, TRUE, "TestMutexA");
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS) << "nobody held it any more";
    CloseHandle(again);
    CloseHandle(other);
}

TEST_F(MutexTest, AnotherProcessHoldsItUntilItIsKilled)
{
    const pid_t child = ChildHolding("TestMutexC");
    HANDLE held = CreateMutex(nullptr, TRUE, "TestMutexC");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(held);
    Kill(child);
    HANDLE mine = CreateMutex(nullptr, TRUE, "TestMutexC");
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS) << "it went with the crashed holder";
    // And the child of a later run finds it held by this process.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t later = ::fork();
    if (later == 0) {
        const char seen = CreateMutex(nullptr, TRUE, "TestMutexC") && GetLastError() == ERROR_ALREADY_EXISTS ? 'y' : 'n';
        (void)!::write(ready[1], &seen, 1);
        ::_exit(0);
    }
    char seen = 0;
    EXPECT_EQ(::read(ready[0], &seen, 1), 1);
    EXPECT_EQ(seen, 'y');
    ::close(ready[0]);
    ::close(ready[1]);
    ::waitpid(later, nullptr, 0);
    CloseHandle(mine);
}

TEST_F(MutexTest, ALinkPlantedAsTheLockFileIsRefused)
{
    char folder[512];
    ASSERT_GT(GetTempPath(sizeof folder, folder), 0u);
    const std::string target = m_scratch / "elsewhere";
    std::ofstream(target) << "x";
    ASSERT_EQ(::symlink(target.c_str(), (std::string(folder) + "mutex-TestMutexD").c_str()), 0);
    EXPECT_EQ(CreateMutex(nullptr, TRUE, "TestMutexD"), nullptr);
}

TEST(FindFile, WildcardsMatchInNameOrderAndBracketsAreLiteral)
{
    ScratchDir dir("find");
    for (const char* name : {"~twd00B1.twd", "~twd0001.twd", "~twdXYZW.twd", "~twd001.twd", "~twd[0]1.twd", "a.txt"})
        std::ofstream(dir / name) << "x";
    ::mkdir((dir / "~twd0002.twd").c_str(), 0700);
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"~twd????.twd", {"~twd0001.twd", "~twd0002.twd", "~twd00B1.twd", "~twdXYZW.twd", "~twd[0]1.twd"}},
        {"*.txt", {"a.txt"}},
        {"~twd[0]1.twd", {"~twd[0]1.twd"}},
        {"nothing*", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        WIN32_FIND_DATA data;
        std::vector<std::string> found;
        HANDLE search = FindFirstFile((dir / c.pattern).c_str(), &data);
        if (search != INVALID_HANDLE_VALUE) {
            do
                found.push_back(data.cFileName);
            while (FindNextFile(search, &data));
            EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
            EXPECT_TRUE(FindClose(search));
        } else {
            EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
        }
        EXPECT_EQ(found, c.names);
    }
}

TEST(Mail, TheMailtoAddressEscapesWhatItCarries)
{
    MapiRecipDesc to[3];
    to[0].lpszAddress = "SMTP:group@example.org";
    to[1].ulRecipClass = MAPI_CC;
    to[1].lpszAddress = "SMTP:copy@example.org";
    to[2].lpszAddress = "SMTP:odd&name?x=1@example.org";
    MapiMessage message;
    message.lpRecips = to;
    message.nRecipCount = 3;
    message.lpszSubject = "Plan 1 & 2";
    message.lpszNoteText = "Line one\nLine two: 100%";
    EXPECT_STREQ(MapiMailtoFor(&message),
                 "mailto:group@example.org,odd%26name%3Fx%3D1@example.org?subject=Plan%201%20%26%202"
                 "&body=Line%20one%0D%0ALine%20two%3A%20100%25");
    MapiMessage empty;
    EXPECT_STREQ(MapiMailtoFor(&empty), "mailto:");
}

TEST(Mail, TheProgramGetsTheAddressAsOneArgumentWithoutAShell)
{
    ScratchDir dir("mail");
    const std::string program = dir / "mailer", out = dir / "args";
    std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << "'\n";
    ::chmod(program.c_str(), 0700);
    const std::string saved = MapiMailProgram();
    MapiSetMailProgram(program.c_str());
    HMODULE mail = LoadLibrary("MAPI32.DLL");
    ASSERT_NE(mail, nullptr);
    auto send = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(mail, "MAPISendMail"));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(GetProcAddress(mail, "MAPILogon"), nullptr);
    MapiRecipDesc to;
    to.lpszAddress = "SMTP:a@b.org";
    MapiMessage message;
    message.lpRecips = &to;
    message.nRecipCount = 1;
    message.lpszSubject = "$(touch x); `y`";
    EXPECT_EQ(send(0, 0, &message, MAPI_DIALOG, 0), SUCCESS_SUCCESS);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"mailto:a@b.org?subject=%24%28touch%20x%29%3B%20%60y%60"}));

    // A program that says no, then one that is not there.
    std::ofstream(program) << "#!/bin/sh\nexit 3\n";
    EXPECT_EQ(send(0, 0, &message, 0, 0), MAPI_E_FAILURE);
    MapiSetMailProgram((dir / "none").c_str());
    EXPECT_EQ(LoadLibrary("MAPI32.DLL"), nullptr);
    EXPECT_EQ(send(0, 0, &message, 0, 0), MAPI_E_FAILURE);
    EXPECT_EQ(LoadLibrary("OTHER.DLL"), nullptr);
    MapiSetMailProgram(saved.c_str());
}
