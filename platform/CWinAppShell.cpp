// The application's start-up from the command line: the program's entry,
// the command line parsed into the shell command, and that command run.

#include "platform/CWinApp.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/CWnd.h"
#include "platform/WinUser.h"
#include "platform/intern/QtHost.h"

#include <strings.h>

namespace {
// The arguments are borrowed, not copied: the array must last as long as ParseCommandLine may be
// called.
int s_argc = 0;
char** s_argv = nullptr;
}

void AfxSetCommandLine(int argc, char** argv)
{
    s_argc = argc;
    s_argv = argv;
}

BOOL AfxWinStart(int argc, char** argv, int& exitCode)
{
    AfxSetCommandLine(argc, argv);
    // This value stays when no application object exists; the other failing path replaces it with
    // ExitInstance's result.
    exitCode = -1;
    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    // The window system has to stand before the two Init calls, which may make windows.
    QtHostEnsureApplication();
    if (app->InitApplication() && app->InitInstance()) {
        // Parsed here for the two serving flags; the shell command itself is not run from this
        // function.
        CCommandLineInfo info;
        app->ParseCommandLine(info);
        if (!info.m_bRunEmbedded && !info.m_bRunAutomated)
            return TRUE;
    }
    // Also reached when InitInstance fails after making its window, so the window is destroyed
    // before ExitInstance. It is null when the start failed earlier.
    if (CWnd* main = app->m_pMainWnd)
        main->DestroyWindow();
    exitCode = app->ExitInstance();
    return FALSE;
}

int AfxWinMain(int argc, char** argv)
{
    int exitCode = 0;
    if (!AfxWinStart(argc, argv, exitCode))
        return exitCode;
    return AfxGetApp()->Run();
}

// Works across calls, one argument each. "/pt a.doc Laser drv LPT1": the flag sets the count to 3,
// a.doc fills the empty file name, then Laser, drv and LPT1 become printer, driver and port as the
// count falls to 0. Further plain arguments are dropped.
void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL last)
{
    if (flag) {
        if (strcasecmp(param, "pt") == 0) {
            m_nShellCommand = FilePrintTo;
            m_nPrintToArgs = 3;
        } else if (strcasecmp(param, "p") == 0) {
            m_nShellCommand = FilePrint;
        } else if (strcasecmp(param, "dde") == 0) {
            m_nShellCommand = FileDDE;
        } else if (strcasecmp(param, "Embedding") == 0) {
            m_bRunEmbedded = TRUE;
        } else if (strcasecmp(param, "Automation") == 0) {
            m_bRunAutomated = TRUE;
        } else if (strcasecmp(param, "Unregister") == 0 || strcasecmp(param, "Unregserver") == 0) {
            m_nShellCommand = AppUnregister;
        }
    } else if (m_strFileName.IsEmpty()) {
        m_strFileName = param;
    } else if (m_nPrintToArgs == 3) {
        m_strPrinterName = param;
        --m_nPrintToArgs;
    } else if (m_nPrintToArgs == 2) {
        m_strDriverName = param;
        --m_nPrintToArgs;
    } else if (m_nPrintToArgs == 1) {
        m_strPortName = param;
        --m_nPrintToArgs;
    }
    // The command is settled on the last argument, since a file or a serving flag may come
    // anywhere. A file turns only the default FileNew into FileOpen, so "/p a.doc" still prints.
    // Without arguments this is not reached and FileNew stands.
    if (last) {
        if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
            m_nShellCommand = FileOpen;
        // An embedding or automation start serves; it opens nothing.
        if (m_bRunEmbedded || m_bRunAutomated)
            m_nShellCommand = FileNothing;
    }
}

namespace {
// Must name the same flags as ParseParam: one missing here would arrive there as a file name.
BOOL IsKnownFlag(const char* name)
{
    for (const char* known : {"p", "pt", "dde", "Embedding", "Automation", "Unregister", "Unregserver"})
        if (strcasecmp(name, known) == 0)
            return TRUE;
    return FALSE;
}
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    for (int i = 1; i < s_argc; ++i) {
        const char* arg = s_argv[i];
        // "/home/a.doc" starts with a slash, but "home/a.doc" is no known flag, so the whole
        // argument goes on as a file. "-P" goes on as the flag "P".
        const BOOL flag = (arg[0] == '/' || arg[0] == '-') && IsKnownFlag(arg + 1);
        info.ParseParam(flag ? arg + 1 : arg, flag, i == s_argc - 1);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The application's own File New when its map has one.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        // File New gives no result of its own, so the main window's existence tells whether it
        // worked.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // The program prints and ends: FALSE either way.
        if (!OpenDocumentFile(info.m_strFileName))
            return FALSE;
        // Set just for the print command. SendMessage returns after the handler has run, so the
        // handler can read the printer names here, and the pointer is cleared before the caller's
        // info can go away.
        m_pCmdInfo = &info;
        if (m_pMainWnd)
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
        m_pCmdInfo = nullptr;
        return FALSE;
    }
    case CCommandLineInfo::FileDDE:
        // No desktop sends DDE commands here: a plain start, shown.
        return TRUE;
    // FALSE makes the caller end the program; nothing is opened.
    case CCommandLineInfo::AppUnregister:
        return FALSE;
    case CCommandLineInfo::FileNothing:
    default:
        return TRUE;
    }
}

void CWinApp::EnableShellOpen()
{
}

void CWinApp::RegisterShellFileTypes(BOOL printCommands)
{
    // Without a registrar set beforehand this does nothing. The registrar's result is not passed
    // on.
    if (m_pfnShellRegistrar)
        m_pfnShellRegistrar(printCommands);
}
