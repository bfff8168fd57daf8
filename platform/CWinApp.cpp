#include "platform/CWinApp.h"

#include "platform/CDC.h"
#include "platform/AfxRes.h"
#include "platform/CDocManager.h"
#include "platform/CRecentFileList.h"
#include "platform/CGdiObject.h"
#include "platform/CMenu.h"
#include "platform/CWnd.h"
#include "platform/intern/QtWindow.h"
#include "platform/ResourceApi.h"

#include <QGuiApplication>

#include <climits>
#include <unistd.h>

namespace {

CWinApp*& TheApp()
{
    static CWinApp* app = nullptr;
    return app;
}

CString ProgramPath()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return CString();
    return CString(buf, int(n));
}

} // namespace

CWinApp* AfxGetApp()
{
    return TheApp();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

LPCSTR AfxGetAppName()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pszAppName)
        return app->m_pszAppName;
    static CString title;
    if (!title.LoadString(AFX_IDS_APP_TITLE)) {
        CString path = ProgramPath();
        title = path.Mid(path.ReverseFind('/') + 1);
    }
    return title;
}

CWinApp::CWinApp(LPCSTR appName)
{
    TheApp() = this;
    CString path = ProgramPath();
    int slash = path.ReverseFind('/');
    CString file = path.Mid(slash + 1);
    int dot = file.ReverseFind('.');
    m_exeName = dot > 0 ? file.Left(dot) : file;
    m_pszExeName = m_exeName;
    if (appName) {
        m_appName = appName;
    } else if (!m_appName.LoadString(AFX_IDS_APP_TITLE)) {
        m_appName = m_exeName;
    }
    m_pszAppName = m_appName;
    // The help file lives beside the program, named after it.
    CString stem = dot > 0 ? path.Left(slash + 1 + dot) : path;
    m_helpPath = stem + ".hlp";
    m_pszHelpFilePath = m_helpPath;
}

CWinApp::~CWinApp()
{
    if (TheApp() == this)
        TheApp() = nullptr;
    while (m_nWaitCursorCount > 0)
        DoWaitCursor(-1);
    delete m_pDocManager;
    delete m_pRecentFileList;
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {
BOOL& UserCtrl()
{
    static BOOL userCtrl = TRUE;
    return userCtrl;
}
} // namespace

BOOL AfxOleGetUserCtrl()
{
    return UserCtrl();
}

void AfxOleSetUserCtrl(BOOL userCtrl)
{
    UserCtrl() = userCtrl;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : (pos = nullptr, nullptr);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR path)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(path) : nullptr;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                               CDocTemplate* docTemplate)
{
    if (!m_pDocManager) {
        CDocManager plain;
        return plain.DoPromptFileName(fileName, titleId, flags, openFileDialog, docTemplate);
    }
    return m_pDocManager->DoPromptFileName(fileName, titleId, flags, openFileDialog, docTemplate);
}

BOOL CWinApp::SaveAllModified()
{
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(endSession);
}

void CWinApp::SetRegistryKey(LPCSTR key)
{
    m_registryKey = key;
    m_pszRegistryKey = m_registryKey;
    m_profileName = m_appName;
    m_pszProfileName = m_profileName;
}

void CWinApp::LoadStdProfileSettings(UINT maxRecent)
{
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (maxRecent == 0)
        return;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", int(maxRecent));
    m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCSTR path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

void CWinApp::EnableModeless(BOOL enable)
{
    if (!enable)
        ++m_nModelessDisabled;
    else if (m_nModelessDisabled > 0)
        --m_nModelessDisabled;
}

void CWinApp::SetAppName(LPCSTR name)
{
    m_appName = name;
    m_pszAppName = m_appName;
}

void CWinApp::SetHelpFilePath(LPCSTR path)
{
    m_helpPath = path;
    m_pszHelpFilePath = m_helpPath;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return int(m_msgCur.wParam);
}

CWnd* CWinApp::GetMainWnd()
{
    return m_pMainWnd;
}

int CWinApp::Run()
{
    BOOL idle = TRUE;
    LONG count = 0;
    MSG m;
    for (;;) {
        while (idle && !::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(count++))
                idle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                count = 0;
            }
        } while (::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage()
{
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count <= 0) {
        CWndDeleteGuard guard;
        if (CWnd* main = GetMainWnd(); main && main->m_hWnd && main->IsWindowVisible()) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
        if (m_pDocManager)
            m_pDocManager->OnIdle();
    } else if (count == 1) {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
    }
    return count < 1;
}

BOOL CWinApp::IsIdleMessage(MSG* msg)
{
    // Painting, and a mouse move that does not move, leave idle time alone:
    // they come while nothing happens.
    if (msg->message == WM_PAINT || msg->message == 0x0118)
        return FALSE;
    if (msg->message == WM_MOUSEMOVE) {
        bool same = msg->pt.x == m_ptCursorLast.x && msg->pt.y == m_ptCursorLast.y && m_nMsgLast == msg->message;
        m_ptCursorLast = msg->pt;
        m_nMsgLast = msg->message;
        return !same;
    }
    m_nMsgLast = msg->message;
    return TRUE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    CWnd* main = GetMainWnd();
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h))
            if (w->PreTranslateMessage(msg))
                return TRUE;
        if (main && h == main->m_hWnd)
            return FALSE;
    }
    if (main && msg->hwnd && main->m_hWnd != msg->hwnd && main->PreTranslateMessage(msg))
        return TRUE;
    return FALSE;
}

void CWinApp::DoWaitCursor(int code)
{
    if (code > 0) {
        if (m_nWaitCursorCount++ == 0)
            qtwindow::SetWaitCursor(TRUE);
    } else if (code < 0) {
        if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0)
            qtwindow::SetWaitCursor(FALSE);
    } else if (m_nWaitCursorCount > 0) {
        qtwindow::SetWaitCursor(TRUE);
    }
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command)
{
    CWnd* main = GetMainWnd();
    ::WinHelp(main ? main->m_hWnd : nullptr, m_pszHelpFilePath, command, data);
}

HCURSOR CWinApp::LoadCursor(UINT id) const
{
    LPCSTR name = MAKEINTRESOURCE(WORD(id));
    return ::LoadCursor(AfxFindResourceHandle(name, RT_CURSOR), name);
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR name) const
{
    return ::LoadCursor(nullptr, name);
}

HICON CWinApp::LoadIcon(UINT id) const
{
    LPCSTR name = MAKEINTRESOURCE(WORD(id));
    return ::LoadIcon(AfxFindResourceHandle(name, RT_ICON), name);
}

HICON CWinApp::LoadStandardIcon(LPCSTR name) const
{
    return ::LoadIcon(nullptr, name);
}

CWaitCursor::CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(1);
}

CWaitCursor::~CWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(-1);
}

void CWaitCursor::Restore()
{
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(0);
}
