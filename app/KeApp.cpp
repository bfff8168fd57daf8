#include "app/KeApp.h"

#include "app/KeAboutDlg.h"
#include "app/KeDoc.h"
#include "app/KeMainFrame.h"
#include "app/KeShellTypes.h"
#include "app/KeView.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "diagcore/shell/KelInPlaceFrame.h"
#include "diagcore/shell/KelMDIChildWnd.h"
#include "diagcore/shell/KelWelcomeDlg.h"
#include "platform/AfxRes.h"
#include "platform/MessageBox.h"
#include "platform/WinUser.h"

#ifndef FWS_ADDTOTITLE
#define FWS_ADDTOTITLE 0x00008000L
#endif

namespace {
// The drawing server's class identifier.
constexpr CLSID kDrawingClsid = {0x7C3E2A41, 0x58D0, 0x4B6F, {0x9A, 0x12, 0x3E, 0x44, 0xB5, 0x0C, 0x71, 0xD8}};
constexpr UINT kIdsOleInitFailed = 100;
constexpr UINT kIdToggleSymGen = 32878;
}

BEGIN_MESSAGE_MAP(KeApp, KelApp)
    ON_COMMAND(ID_APP_ABOUT, &KeApp::OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, &KelApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &KelApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

KeApp::KeApp()
{
    CString name("Tarnwick");
    SetAppName(name);
}

KeApp::~KeApp() = default;

void KeApp::OnAppAbout()
{
    KeAboutDlg dlg;
    dlg.DoModal();
}

BOOL KeApp::InitInstance()
{
    if (!KelApp::InitInstance())
        return FALSE;
    SetRegistryKey("VORTANE");
    if (!AfxOleInit()) {
        AfxMessageBox(kIdsOleInitFailed);
        return FALSE;
    }
    Enable3dControls();
    LoadStdProfileSettings(4);

    auto* drawings = new KelDocTemplate(129, RUNTIME_CLASS(KeDoc), RUNTIME_CLASS(KelMDIChildWnd), RUNTIME_CLASS(KeView));
    drawings->GetYourIdleAssOut(FALSE);
    drawings->SetDefaultTemplate(FALSE);
    drawings->SetContainerInfo(6);
    drawings->SetServerInfo(5, 4, RUNTIME_CLASS(KelInPlaceFrame));
    AddDocTemplate(drawings);
    drawings->SetDefaultTemplate(TRUE);

    m_server.ConnectTemplate(kDrawingClsid, drawings, TRUE);
    COleTemplateServer::RegisterAll();
    EnableLibrarySupport();

    auto* frame = new KeMainFrame;
    if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        delete frame;
        return FALSE;
    }
    m_pMainWnd = frame;
    frame->DragAcceptFiles();
    EnableShellOpen();
    SetShellRegistrar(&KeRegisterDesktopProgram);
    RegisterShellFileTypes(TRUE);

    CCommandLineInfo info;
    ParseCommandLine(info);
    if (info.m_bRunEmbedded || info.m_bRunAutomated)
        return TRUE;

    m_server.UpdateRegistry(OAT_INPLACE_SERVER);
    GetLibGlobalOptions()->LoadGlobalSettings();

    BOOL symGen = FALSE;
    const int command = info.m_nShellCommand;
    if (command == CCommandLineInfo::FileNew || command == CCommandLineInfo::FileNothing) {
        if (GetProfileInt("General", "WelcomeDlg", 1)) {
            frame->ShowWindow(m_nCmdShow);
            KelWelcomeDlg welcome(this);
            if (welcome.DoModal() == IDOK) {
                switch (welcome.GetCommand()) {
                case KelWelcomeDlg::cmdFromTemplate:
                    SetOpenAsTemplate(TRUE);
                    info.m_nShellCommand = CCommandLineInfo::FileOpen;
                    info.m_strFileName = welcome.GetFileName();
                    break;
                case KelWelcomeDlg::cmdOpenDrawing:
                    info.m_nShellCommand = CCommandLineInfo::FileOpen;
                    info.m_strFileName = welcome.GetFileName();
                    break;
                case KelWelcomeDlg::cmdNewSymLib: symGen = TRUE; break;
                default: break;
                }
            }
        } else {
            symGen = GetProfileInt("General", "SymGen", 0) != 0;
        }
    }

    KeString backup;
    const BOOL found = FindCrashBackup(backup);

    const int shell = info.m_nShellCommand;
    if (shell == CCommandLineInfo::FileNew) {
        OnNewUseDefaultTemplate();
        if (!m_pMainWnd)
            return FALSE;
        m_nCmdShow = SW_SHOWNORMAL;
    } else if (!ProcessShellCommand(info) && shell != CCommandLineInfo::FileOpen) {
        return FALSE;
    }

    SetOpenAsTemplate(FALSE);
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();

    if (shell == CCommandLineInfo::FileNew || shell == CCommandLineInfo::FileOpen ||
        shell == CCommandLineInfo::FileNothing) {
        if (symGen)
            frame->PostMessage(WM_COMMAND, kIdToggleSymGen, 0);
        if (found)
            RecoverCrashBackups(backup);
    }
    return TRUE;
}
