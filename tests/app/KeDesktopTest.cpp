// The program's desktop registration in a private XDG data folder: the
// files the desktop's own tools accept and read back, written only when
// changed, never through a link.

#include "app/KeShellTypes.h"

#include "tests/app/ProgramDrawing.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs a command line of our own making (scratch paths, no quotes in
// them); its exit status and what it printed.
int RunCommand(const std::string& command, std::string* output = nullptr)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    const int status = pclose(pipe);
    if (output)
        *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void RequireTool(const char* path)
{
    ASSERT_EQ(access(path, X_OK), 0) << path << " is missing: tools/install-deps.sh installs it";
}

class KeDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir.SetEnv("XDG_DATA_HOME", Data());
        m_dir.SetEnv("XDG_DATA_DIRS", "/usr/share");
        m_dir.SetEnv("XDG_CONFIG_HOME", m_dir / "config");
        SetDesktopToolFolder(nullptr);
    }
    void TearDown() override { SetDesktopToolFolder(nullptr); }
    std::string Data() const { return m_dir / "data"; }
    std::string Entry() const { return Data() + "/applications/tarnwick.desktop"; }
    std::string Package() const { return Data() + "/mime/packages/tarnwick.xml"; }
    std::string Icon() const { return Data() + "/icons/hicolor/32x32/apps/tarnwick.png"; }

    ScratchDir m_dir{"desktop"};
};

} // namespace

TEST_F(KeDesktop, TheEntryValidatesAndTheDesktopNamesOurTypesForTheThreeExtensions)
{
    ASSERT_NO_FATAL_FAILURE(RequireTool("/usr/bin/desktop-file-validate"));
    ASSERT_NO_FATAL_FAILURE(RequireTool("/usr/bin/gio"));
    ASSERT_NO_FATAL_FAILURE(RequireTool("/usr/bin/update-mime-database"));
    DesktopRegistrationResult result;
    ASSERT_TRUE(RegisterDesktopProgram(KeDesktopProgram("/opt/tarnwick/bin/tarnwick"), &result));
    EXPECT_TRUE(result.mimeChanged);
    EXPECT_TRUE(result.entryChanged);
    EXPECT_TRUE(result.iconChanged);
    ASSERT_EQ(result.commands.size(), 2u);
    EXPECT_EQ(std::string(result.commands[0]), "/usr/bin/update-mime-database " + Data() + "/mime");
    EXPECT_EQ(std::string(result.commands[1]), "/usr/bin/update-desktop-database -q " + Data() + "/applications");

    const std::string entry = Slurp(Entry());
    EXPECT_NE(entry.find("\nExec=\"/opt/tarnwick/bin/tarnwick\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\n[Desktop Action Print]\nName=Print\nExec=\"/opt/tarnwick/bin/tarnwick\" \"/p\" %f\n"),
              std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-tarnwick-drawing;application/x-tarnwick-template;"
                         "application/x-tarnwick-library;\n"),
              std::string::npos);
    std::string said;
    EXPECT_EQ(RunCommand("/usr/bin/desktop-file-validate " + Entry(), &said), 0) << said;
    EXPECT_EQ(said, "");

    const struct {
        const char* file;
        const char* type;
    } rows[] = {
        {"plant.twd", "application/x-tarnwick-drawing"},
        {"start.twt", "application/x-tarnwick-template"},
        {"pumps.cmp", "application/x-tarnwick-library"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string file = m_dir / row.file;
        std::ofstream(file, std::ios::binary) << "KEL\x01\x02 some bytes";
        ASSERT_EQ(RunCommand("/usr/bin/gio info -a standard::content-type " + file, &said), 0) << said;
        EXPECT_NE(said.find(std::string("standard::content-type: ") + row.type + "\n"), std::string::npos) << said;
    }
}

TEST_F(KeDesktop, ASecondRegistrationOfTheSameProgramWritesNothingAndRunsNoTool)
{
    ASSERT_TRUE(RegisterDesktopProgram(KeDesktopProgram("/opt/tw/tarnwick")));
    struct stat before {};
    ASSERT_EQ(stat(Entry().c_str(), &before), 0);
    struct stat iconBefore {};
    ASSERT_EQ(stat(Icon().c_str(), &iconBefore), 0);
    DesktopRegistrationResult result;
    ASSERT_TRUE(RegisterDesktopProgram(KeDesktopProgram("/opt/tw/tarnwick"), &result));
    EXPECT_FALSE(result.mimeChanged);
    EXPECT_FALSE(result.entryChanged);
    EXPECT_FALSE(result.iconChanged);
    EXPECT_TRUE(result.commands.empty());
    struct stat after {};
    ASSERT_EQ(stat(Entry().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(stat(Icon().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, iconBefore.st_ino);

    // Moved: only the entry changes, only its cache is renewed.
    ASSERT_TRUE(RegisterDesktopProgram(KeDesktopProgram("/opt/elsewhere/tarnwick"), &result));
    EXPECT_FALSE(result.mimeChanged);
    EXPECT_TRUE(result.entryChanged);
    ASSERT_EQ(result.commands.size(), 1u);
    EXPECT_EQ(std::string(result.commands[0]).rfind("/usr/bin/update-desktop-database", 0), 0u);
}

TEST_F(KeDesktop, ALinkInPlaceOfAFileIsReplacedAndALinkInPlaceOfAFolderIsRefused)
{
    for (const std::string& file : {Entry(), Icon()}) {
        SCOPED_TRACE(file);
        ScratchDir other("desktop-other");
        other.SetEnv("XDG_DATA_HOME", other / "data");
        const std::string at = other / "data" + file.substr(Data().size());
        const std::string victim = other / "victim";
        std::ofstream(victim) << "keep me";
        ASSERT_EQ(RunCommand("mkdir -p " + at.substr(0, at.rfind('/'))), 0);
        ASSERT_EQ(symlink(victim.c_str(), at.c_str()), 0);
        ASSERT_TRUE(RegisterDesktopProgram(KeDesktopProgram("/opt/tw/tarnwick")));
        EXPECT_EQ(Slurp(victim), "keep me");
        struct stat st {};
        ASSERT_EQ(lstat(at.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
    }

    for (const char* folder : {"/applications", "/mime", "/mime/packages", "/icons", "/icons/hicolor",
                               "/icons/hicolor/32x32", "/icons/hicolor/32x32/apps"}) {
        SCOPED_TRACE(folder);
        ScratchDir other("desktop-other");
        const std::string elsewhere = other / "elsewhere";
        const std::string data = other / "data";
        ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
        const std::string link = data + folder;
        ASSERT_EQ(RunCommand("mkdir -p " + link), 0);
        ASSERT_EQ(rmdir(link.c_str()), 0);
        ASSERT_EQ(symlink(elsewhere.c_str(), link.c_str()), 0);
        other.SetEnv("XDG_DATA_HOME", data);
        EXPECT_FALSE(RegisterDesktopProgram(KeDesktopProgram("/opt/tw/tarnwick")));
        std::string found;
        EXPECT_EQ(RunCommand("find " + elsewhere + " -type f", &found), 0);
        EXPECT_EQ(found, "");
    }
}

TEST_F(KeDesktop, AnExecutablePathIsQuotedForTheEntryOrRefusedWhenItCannotStandThere)
{
    ASSERT_NO_FATAL_FAILURE(RequireTool("/usr/bin/desktop-file-validate"));
    const struct {
        const char* path;
        const char* exec;   // the Exec line as the entry must hold it
    } rows[] = {
        {"/opt/a b/tarnwick", "Exec=\"/opt/a b/tarnwick\" %f"},
        {"/opt/$x/100%/tarnwick", "Exec=\"/opt/\\\\$x/100%%/tarnwick\" %f"},
        {"/opt/q\"t/tarnwick", "Exec=\"/opt/q\\\\\"t/tarnwick\" %f"},
        {"/opt/back\\slash/tarnwick", "Exec=\"/opt/back\\\\\\\\slash/tarnwick\" %f"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string entry = static_cast<const char*>(DesktopEntryText(KeDesktopProgram(row.path)));
        EXPECT_NE(entry.find(std::string("\n") + row.exec + "\n"), std::string::npos) << entry;
        const std::string file = m_dir / "quoted.desktop";
        std::ofstream(file, std::ios::binary) << entry;
        std::string said;
        EXPECT_EQ(RunCommand("/usr/bin/desktop-file-validate " + file, &said), 0) << said;
    }
    for (const char* bad : {"tarnwick", "bin/tarnwick", "/opt/new\nline/tarnwick", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(DesktopEntryText(KeDesktopProgram(bad)).IsEmpty());
        EXPECT_FALSE(RegisterDesktopProgram(KeDesktopProgram(bad)));
    }
    EXPECT_FALSE(std::ifstream(Entry()).good());
}

TEST_F(KeDesktop, TheRunningProgramRegistersItsOwnPathWithThePrintActionWhenAsked)
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    ASSERT_TRUE(KeRegisterDesktopProgram(FALSE));
    std::string entry = Slurp(Entry());
    EXPECT_NE(entry.find(std::string("\nExec=\"") + self + "\" %f\n"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("[Desktop Action Print]"), std::string::npos);
    ASSERT_TRUE(KeRegisterDesktopProgram(TRUE));
    entry = Slurp(Entry());
    EXPECT_NE(entry.find(std::string("\nExec=\"") + self + "\" \"/p\" %f\n"), std::string::npos) << entry;
}

TEST_F(KeDesktop, WithoutADataFolderOrAHomeNothingIsWritten)
{
    m_dir.SetEnv("XDG_DATA_HOME", "relative/data");
    m_dir.SetEnv("HOME", nullptr);
    EXPECT_TRUE(GetDesktopDataFolder().IsEmpty());
    EXPECT_FALSE(RegisterDesktopProgram(KeDesktopProgram("/opt/tw/tarnwick")));
    m_dir.SetEnv("HOME", m_dir / "home");
    EXPECT_EQ(std::string(GetDesktopDataFolder()), m_dir / "home/.local/share");
}

TEST_F(KeDesktop, WithoutTheUpdateToolsTheFilesAreStillWrittenAndNothingIsRun)
{
    SetDesktopToolFolder((m_dir / "no-tools").c_str());
    DesktopRegistrationResult result;
    ASSERT_TRUE(RegisterDesktopProgram(KeDesktopProgram("/opt/tw/tarnwick"), &result));
    EXPECT_TRUE(result.commands.empty());
    EXPECT_NE(Slurp(Package()).find("<glob pattern=\"*.twd\"/>"), std::string::npos);
    EXPECT_NE(Slurp(Entry()).find("[Desktop Entry]"), std::string::npos);
}

TEST_F(KeDesktop, TheIconTheEntryNamesIsTheProgramsOwnInTheThemesFolderOfItsSize)
{
    ASSERT_TRUE(RegisterDesktopProgram(KeDesktopProgram("/opt/tw/tarnwick")));
    EXPECT_NE(Slurp(Entry()).find("\nIcon=tarnwick\n"), std::string::npos);
    const std::string icon = Slurp(Icon());
    EXPECT_EQ(icon, Slurp(TW_APP_TESTS_DIR "/../../resources/tarnwick/tarnwick-icon.png"));
    EXPECT_NE(icon, Slurp(TW_APP_TESTS_DIR "/../../resources/diagcore/app-icon.png"));
    struct stat st {};
    ASSERT_EQ(stat(Icon().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(KeDesktop, AnIconImageThatIsNoSquarePngOrANameThatIsNoFileNameInstallsNothing)
{
    // A PNG signature and header chunk of the given size, no pixels.
    auto png = [](DWORD width, DWORD height) {
        std::vector<BYTE> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (DWORD v : {width, height})
            for (int shift = 24; shift >= 0; shift -= 8)
                b.push_back(BYTE(v >> shift));
        b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
        return b;
    };
    const std::vector<BYTE> square = png(32, 32);
    const struct {
        const char* name;
        std::vector<BYTE> image;
        const char* icon;
    } rows[] = {
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "tarnwick"},
        {"cut in the header", std::vector<BYTE>(square.begin(), square.begin() + 20), "tarnwick"},
        {"not square", png(32, 16), "tarnwick"},
        {"no pixels across", png(0, 0), "tarnwick"},
        {"past the theme's largest size", png(1024, 1024), "tarnwick"},
        {"a name with a folder", square, "../tarnwick"},
        {"a hidden name", square, ".tarnwick"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DesktopProgram program = KeDesktopProgram("/opt/tw/tarnwick");
        program.iconImage = row.image;
        program.icon = row.icon;
        DesktopRegistrationResult result;
        EXPECT_FALSE(RegisterDesktopProgram(program, &result));
        EXPECT_FALSE(result.iconChanged);
        std::string found;
        EXPECT_EQ(RunCommand("find " + Data() + " -name '*.png'", &found), 0);
        EXPECT_EQ(found, "");
        // The entry and the types are written all the same.
        EXPECT_NE(Slurp(Entry()).find("[Desktop Entry]"), std::string::npos);
    }
}
