// The start's command line: what each argument list asks for, how an
// absolute path stays a file, and what each shell command answers when
// there is nothing to open it with.

#include "platform/CWinApp.h"
#include "platform/AfxRes.h"
#include "platform/CFrameWnd.h"
#include "platform/OleServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CCommandLineInfo Parse(CWinApp& app, std::vector<std::string> args)
{
    args.insert(args.begin(), "tarnwick");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    AfxSetCommandLine(int(args.size()), argv.data());
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    AfxSetCommandLine(0, nullptr);
    return info;
}

// An application whose own map answers File New.
class NewApp : public CWinApp {
public:
    NewApp() : CWinApp("Command line test") {}
    void OnOwnFileNew() { ++news; }
    int news = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(NewApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, &NewApp::OnOwnFileNew)
END_MESSAGE_MAP()

} // namespace

TEST(CommandLine, EachArgumentListGivesItsShellCommandFileAndFlags)
{
    CWinApp app("Command line test");
    const struct {
        std::vector<std::string> args;
        int command;
        const char* file;
        BOOL embedded, automated;
        const char* printer;
    } rows[] = {
        {{}, CCommandLineInfo::FileNew, "", FALSE, FALSE, ""},
        {{"plant.twd"}, CCommandLineInfo::FileOpen, "plant.twd", FALSE, FALSE, ""},
        // An absolute path begins with the flag character and is a file.
        {{"/home/u/plant.twd"}, CCommandLineInfo::FileOpen, "/home/u/plant.twd", FALSE, FALSE, ""},
        {{"/p", "/home/u/plant.twd"}, CCommandLineInfo::FilePrint, "/home/u/plant.twd", FALSE, FALSE, ""},
        {{"-P", "a.twd"}, CCommandLineInfo::FilePrint, "a.twd", FALSE, FALSE, ""},
        {{"/pt", "a.twd", "Office", "drv", "port"}, CCommandLineInfo::FilePrintTo, "a.twd", FALSE, FALSE, "Office"},
        {{"/dde"}, CCommandLineInfo::FileDDE, "", FALSE, FALSE, ""},
        {{"/Embedding"}, CCommandLineInfo::FileNothing, "", TRUE, FALSE, ""},
        {{"-embedding", "a.twd"}, CCommandLineInfo::FileNothing, "a.twd", TRUE, FALSE, ""},
        {{"/Automation"}, CCommandLineInfo::FileNothing, "", FALSE, TRUE, ""},
        {{"/unknown"}, CCommandLineInfo::FileOpen, "/unknown", FALSE, FALSE, ""},
    };
    for (const auto& row : rows) {
        std::string line;
        for (const std::string& a : row.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const CCommandLineInfo info = Parse(app, row.args);
        EXPECT_EQ(info.m_nShellCommand, row.command);
        EXPECT_STREQ(info.m_strFileName, row.file);
        EXPECT_EQ(info.m_bRunEmbedded, row.embedded);
        EXPECT_EQ(info.m_bRunAutomated, row.automated);
        EXPECT_STREQ(info.m_strPrinterName, row.printer);
    }
    const CCommandLineInfo printTo = Parse(app, {"/pt", "a.twd", "Office", "drv", "port"});
    EXPECT_STREQ(printTo.m_strDriverName, "drv");
    EXPECT_STREQ(printTo.m_strPortName, "port");
}

TEST(CommandLine, AFailedOpenOrPrintAnswersFalseAndAPrintEndsTheStartEvenWhenItWorks)
{
    CWinApp app("Command line test");
    const struct {
        int command;
        BOOL expected;
    } rows[] = {
        {CCommandLineInfo::FileOpen, FALSE},      // no document manager opens it
        {CCommandLineInfo::FilePrint, FALSE},
        {CCommandLineInfo::FilePrintTo, FALSE},
        {CCommandLineInfo::FileDDE, TRUE},        // a plain start
        {CCommandLineInfo::FileNothing, TRUE},
        {CCommandLineInfo::AppUnregister, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        CCommandLineInfo info;
        info.m_nShellCommand = row.command;
        info.m_strFileName = "/nowhere/plant.twd";
        EXPECT_EQ(app.ProcessShellCommand(info), row.expected);
        EXPECT_EQ(app.m_pCmdInfo, nullptr);
    }
}

TEST(CommandLine, FileNewGoesThroughTheApplicationsOwnMapAndFailsWithoutAMainWindow)
{
    NewApp app;
    CCommandLineInfo info;
    EXPECT_FALSE(app.ProcessShellCommand(info));
    EXPECT_EQ(app.news, 1);
}

TEST(OleServer, EachCallSucceedsAndIsRecordedInOrder)
{
    OleServerClearRequests();
    ASSERT_TRUE(AfxOleInit());
    COleTemplateServer server;
    const CLSID id = {0x1A2B3C4D, 0x5E6F, 0x7081, {0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09}};
    server.ConnectTemplate(id, nullptr, TRUE);
    EXPECT_TRUE(COleTemplateServer::RegisterAll());
    server.UpdateRegistry(OAT_INPLACE_SERVER);
    const std::vector<std::string> expected = {
        "AfxOleInit", "ConnectTemplate {1A2B3C4D-5E6F-7081-92A3-B4C5D6E7F809} multi", "RegisterAll",
        "UpdateRegistry 0"};
    std::vector<std::string> asked;
    for (const CString& r : OleServerRequests())
        asked.push_back(r.GetString());
    EXPECT_EQ(asked, expected);
    OleServerClearRequests();
}

namespace {
// Starts with a hidden main frame; InitInstance answers as told.
class StartApp : public CWinApp {
public:
    StartApp() : CWinApp("Start test") {}
    BOOL started = TRUE;
    BOOL InitInstance() override
    {
        auto* frame = new CFrameWnd;
        frame->Create(nullptr, "main");
        m_pMainWnd = frame;
        return started;
    }
};
} // namespace

TEST(CommandLine, AStartEndsWhenItFailsOrOnlyServesAndRunsOnOtherwise)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        BOOL started;
        BOOL runsOn;
    } rows[] = {
        {"plain", {}, TRUE, TRUE},
        {"a file", {"plant.twd"}, TRUE, TRUE},
        {"failed", {}, FALSE, FALSE},
        {"/Embedding: no client can connect", {"/Embedding"}, TRUE, FALSE},
        {"/Automation likewise", {"-automation"}, TRUE, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StartApp app;
        app.started = row.started;
        std::vector<std::string> args{"tarnwick"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int exitCode = -1;
        EXPECT_EQ(AfxWinStart(int(args.size()), argv.data(), exitCode), row.runsOn);
        if (row.runsOn) {
            ASSERT_NE(app.m_pMainWnd, nullptr);
            app.m_pMainWnd->DestroyWindow();
        } else {
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(app.m_pMainWnd, nullptr) << "the main window goes with the start";
        }
        AfxSetCommandLine(0, nullptr);
    }
}
