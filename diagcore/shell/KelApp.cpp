#include "diagcore/shell/KelApp.h"

#include "diagcore/shell/KelAboutDlg.h"
#include "diagcore/shell/KelBrowseTemplatesDlg.h"
#include "diagcore/shell/KelDocManager.h"
#include "diagcore/shell/KelSymLibDoc.h"
#include "diagcore/shell/KelSymLibDocTemplate.h"
#include "diagcore/shell/KelSymLibMDIChildWnd.h"
#include "diagcore/shell/KelSymLibView.h"

#include "platform/AfxRes.h"
#include "platform/CRecentFileList.h"
#include "platform/CWnd.h"
#include "platform/FileApi.h"
#include "platform/MessageBox.h"
#include "platform/WinUser.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

CString& ProductName()
{
    static CString name;
    return name;
}

HMODULE g_hMail = nullptr;

// A crash backup's name exactly: "~twd", four hex digits, ".twd".
BOOL IsBackupName(const char* name)
{
    if (std::strlen(name) != 12 || std::strncmp(name, "~twd", 4) != 0 || std::strcmp(name + 8, ".twd") != 0)
        return FALSE;
    for (int i = 4; i < 8; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return FALSE;
    return TRUE;
}

CString Format167(const CString& name)
{
    CString text;
    if (!text.LoadString(167))
        text = "The template(%1) for new drawings is missing";
    text.Replace("%1", name);
    return text;
}

} // namespace

const CString& KelGetProductName()
{
    return ProductName();
}

KelApp* KelGetApp()
{
    return dynamic_cast<KelApp*>(AfxGetApp());
}

BEGIN_MESSAGE_MAP(KelApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW_DEFAULT_TEMPLATE, &KelApp::OnNewUseDefaultTemplate)
    ON_COMMAND(ID_FILE_NEW_BROWSE_TEMPLATES, &KelApp::OnNewBrowseTemplates)
    ON_COMMAND(ID_APP_ABOUT, &KelApp::OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, &KelApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &KelApp::OnFileOpen)
END_MESSAGE_MAP()

KelApp::KelApp() : CWinApp(nullptr)
{
}

KelApp::~KelApp()
{
    delete m_pRecentTemplateList;
    if (m_hMutex) {
        ReleaseMutex(m_hMutex);
        CloseHandle(m_hMutex);
    }
}

BOOL KelApp::InitInstance()
{
    return TRUE;
}

int KelApp::ExitInstance()
{
    SaveStdProfileSettings();
    return CWinApp::ExitInstance();
}

void KelApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new KelDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

BOOL KelApp::EnableLibrarySupport()
{
    AddDocTemplate(new KelSymLibDocTemplate(148, RUNTIME_CLASS(KelSymLibDoc), RUNTIME_CLASS(KelSymLibMDIChildWnd),
                                            RUNTIME_CLASS(KelSymLibView)));
    return TRUE;
}

void KelApp::LoadStdProfileSettings(UINT n)
{
    CWinApp::LoadStdProfileSettings(n);
    delete m_pRecentTemplateList;
    m_pRecentTemplateList = nullptr;
    if (n == 0)
        return;
    m_pRecentTemplateList = new CRecentFileList(0, "Template File List", "Template%d", int(n), 30);
    m_pRecentTemplateList->ReadList();
}

void KelApp::SaveStdProfileSettings()
{
    if (m_pRecentTemplateList)
        m_pRecentTemplateList->WriteList();
}

void KelApp::AddToRecentTemplateList(const char* path)
{
    if (m_pRecentTemplateList)
        m_pRecentTemplateList->Add(path);
}

BOOL KelApp::FindCrashBackup(KeString& path)
{
    CString name;
    if (!name.LoadString(141))
        name = "DiagcoreMutex";
    if (m_hMutex)
        CloseHandle(m_hMutex);
    m_hMutex = CreateMutex(nullptr, TRUE, name);
    const BOOL existed = GetLastError() == ERROR_ALREADY_EXISTS;
    char folder[511];
    const DWORD length = GetTempPath(sizeof folder, folder);
    if (!m_hMutex || existed || length == 0 || length >= sizeof folder)
        return FALSE;
    WIN32_FIND_DATA found;
    HANDLE search = FindFirstFile((CString(folder) + "~twd????.twd").GetString(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return FALSE;
    BOOL match = FALSE;
    do {
        // Only a plain file of the backups' own name: a link planted there
        // could point anywhere the recovery would then delete.
        struct stat st {};
        const CString candidate = CString(folder) + found.cFileName;
        if (IsBackupName(found.cFileName) && ::lstat(candidate, &st) == 0 && S_ISREG(st.st_mode)) {
            path = candidate.GetString();
            match = TRUE;
        }
    } while (!match && FindNextFile(search, &found));
    FindClose(search);
    return match;
}

void KelApp::RecoverCrashBackups(KeString& path)
{
    if (AfxMessageBox(171, MB_YESNO | MB_ICONQUESTION) == IDYES)
        OpenDocumentFile(path.GetString());
    else
        DeleteFile(path.GetString());
}

CString KelApp::GetProgramPath()
{
    char buffer[4096];
    const DWORD n = GetModuleFileName(nullptr, buffer, sizeof buffer);
    return n > 0 && n < sizeof buffer ? CString(buffer) : CString();
}

CDocument* KelApp::OpenAsTemplate(const CString& path)
{
    m_bOpenAsTemplate = TRUE;
    CDocument* doc = OpenDocumentFile(path);
    m_bOpenAsTemplate = FALSE;
    return doc;
}

void KelApp::OnNewUseDefaultTemplate()
{
    CString name = GetProfileString("General", "New Dwg Template", "");
    if (!name.IsEmpty() && name == "?NOTMPL") {
        name.Empty();
    } else if (name.IsEmpty()) {
        name = GetDefaultTemplatePath();
    }
    if (!name.IsEmpty() && GetFileAttributes(name) == INVALID_FILE_ATTRIBUTES) {
        AfxMessageBox(Format167(name), MB_OK);
        name.Empty();
    }
    if (!name.IsEmpty()) {
        if (!OpenAsTemplate(name)) {
            AfxMessageBox(Format167(name), MB_OK);
            CWinApp::OnFileNew();
        }
        return;
    }
    CWinApp::OnFileNew();
}

CString KelApp::GetProgramFolder()
{
    const CString program = GetProgramPath();
    const int end = std::max({program.ReverseFind('\\'), program.ReverseFind('/'), program.ReverseFind(':')});
    return program.Left(end + 1);
}

void KelApp::OnNewBrowseTemplates()
{
    KelBrowseTemplatesDlg dialog(this, m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return;
    const CString name = dialog.GetFileName();
    if (name.IsEmpty())
        CWinApp::OnFileNew();
    else
        OpenAsTemplate(name);
}

void KelApp::OnAppAbout()
{
    KelAboutDlg about(m_pMainWnd);
    about.DoModal();
}

BOOL KelApp::GetNewDwgTmplName(CString& name)
{
    name = GetProfileString("General", "New Dwg Template", "");
    if (name == "?NOTMPL") {
        name.Empty();
        return FALSE;
    }
    return TRUE;
}

void KelApp::SetAppName(CString& name)
{
    ProductName() = name;
}

BOOL KelApp::IsFileOpen(CString& path)
{
    auto* manager = dynamic_cast<KelDocManager*>(m_pDocManager);
    return manager && manager->IsFileOpen(path);
}

BOOL KelApp::CloseFile(CString& path)
{
    auto* manager = dynamic_cast<KelDocManager*>(m_pDocManager);
    return !manager || manager->CloseFile(path);
}

HKEY KelApp::GetLocalMachineRegistryKey()
{
    const REGSAM access = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
    HKEY software = nullptr, appKey = nullptr, profileKey = nullptr;
    DWORD disposition = 0;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, access, &software) != ERROR_SUCCESS)
        return nullptr;
    if (RegCreateKeyEx(software, m_pszRegistryKey ? m_pszRegistryKey : "", 0, nullptr, REG_OPTION_NON_VOLATILE,
                       access, nullptr, &appKey, &disposition) == ERROR_SUCCESS) {
        RegCreateKeyEx(appKey, m_pszProfileName ? m_pszProfileName : m_pszAppName, 0, nullptr,
                       REG_OPTION_NON_VOLATILE, access, nullptr, &profileKey, &disposition);
    }
    if (appKey)
        RegCloseKey(appKey);
    RegCloseKey(software);
    return profileKey;
}

HKEY KelApp::GetLocalMachineSectionKey(const char* section)
{
    HKEY appKey = GetLocalMachineRegistryKey();
    if (!appKey)
        return nullptr;
    HKEY sectionKey = nullptr;
    DWORD disposition = 0;
    RegCreateKeyEx(appKey, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE,
                   nullptr, &sectionKey, &disposition);
    RegCloseKey(appKey);
    return sectionKey;
}

CString KelApp::GetLocalMachineString(const char* section, const char* entry, const char* defaultValue)
{
    HKEY key = GetLocalMachineSectionKey(section);
    if (!key)
        return CString(defaultValue);
    DWORD type = 0, size = 0;
    CString value(defaultValue);
    if (RegQueryValueEx(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ && size > 0) {
        std::vector<BYTE> data(size);
        if (RegQueryValueEx(key, entry, nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
            value = CString(reinterpret_cast<const char*>(data.data()), int(strnlen(reinterpret_cast<const char*>(data.data()), size)));
    }
    RegCloseKey(key);
    return value;
}

void KelApp::SetLocalMachineString(const char* section, const char* entry, const char* value)
{
    HKEY key = GetLocalMachineSectionKey(section);
    if (!key)
        return;
    const char* text = value ? value : "";
    RegSetValueEx(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1));
    RegCloseKey(key);
}

BOOL KelApp::SendEmail(MapiMessage* message, ULONG flags)
{
    if (!g_hMail)
        g_hMail = LoadLibrary("MAPI32.DLL");
    if (!g_hMail) {
        AfxMessageBox(AFX_IDP_FAILED_MAPI_LOAD);
        return FALSE;
    }
    auto send = reinterpret_cast<LPMAPISENDMAIL>(GetProcAddress(g_hMail, "MAPISendMail"));
    if (!send) {
        AfxMessageBox(AFX_IDP_INVALID_MAPI_DLL);
        return FALSE;
    }
    EnableModeless(FALSE);
    CWnd* owner = m_pMainWnd && m_pMainWnd->m_hWnd ? m_pMainWnd : nullptr;
    if (owner)
        owner->SetCapture();
    ::SetFocus(nullptr);
    const ULONG result = send(0, owner ? reinterpret_cast<ULONG_PTR>(owner->m_hWnd) : 0, message, flags, 0);
    ::ReleaseCapture();
    if (owner) {
        owner->EnableWindow(TRUE);
        ::SetActiveWindow(owner->m_hWnd);
        owner->SetFocus();
    }
    EnableModeless(TRUE);
    if (result != SUCCESS_SUCCESS && result != MAPI_USER_ABORT && result != MAPI_E_LOGIN_FAILURE)
        AfxMessageBox(AFX_IDP_FAILED_MAPI_SEND);
    return result == SUCCESS_SUCCESS;
}

void KelApp::OnSendEmailToVORTANEUserGroup()
{
    CWaitCursor wait;
    const CString group = GetProfileString("Mail", "User Group Address", "");
    const CString from = GetProfileString("Mail", "Originator Address", "");
    if (group.IsEmpty() || from.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_MAPI_SEND);
        return;
    }
    const CString groupAddress = "SMTP:" + group, fromAddress = "SMTP:" + from;
    MapiRecipDesc originator;
    originator.ulRecipClass = MAPI_ORIG;
    originator.lpszAddress = fromAddress;
    MapiRecipDesc recipient;
    recipient.ulRecipClass = MAPI_TO;
    recipient.lpszAddress = groupAddress;
    MapiMessage message;
    message.lpOriginator = &originator;
    message.nRecipCount = 1;
    message.lpRecips = &recipient;
    SendEmail(&message, MAPI_LOGON_UI | MAPI_DIALOG);
}
