// The framework's application. It starts nothing by itself: the program
// derives it and calls its start-up operations in its own order. It owns
// the document manager, the recent templates, the single-instance mutex
// with the crash-backup recovery, the two "new drawing" commands, the
// product name of the clipboard formats, strings under HKEY_LOCAL_MACHINE
// and mail.
#pragma once

#include "platform/CWinApp.h"
#include "platform/Mapi.h"
#include "platform/WinBase.h"
#include "platform/WinReg.h"

#include "uibase/KeString.h"

#define ID_FILE_NEW_BROWSE_TEMPLATES 32899
#define ID_FILE_NEW_DEFAULT_TEMPLATE 32900

class KelApp : public CWinApp {
public:
    // Named by string AFX_IDS_APP_TITLE.
    KelApp();
    // The recent templates go; the mutex is let go.
    ~KelApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The first template makes the document manager, a KelDocManager.
    void AddDocTemplate(CDocTemplate* docTemplate) override;
    // Adds the symbol-library template (resource 148).
    BOOL EnableLibrarySupport();

    // The platform's settings with n recent drawings, and for n > 0 the n
    // recent templates ("Template File List", "Template%d").
    void LoadStdProfileSettings(UINT n = 4);
    void SaveStdProfileSettings();
    void AddToRecentTemplateList(const char* path);
    CRecentFileList* GetRecentTemplateList() const { return m_pRecentTemplateList; }

    // The first crash backup ("~twd", four hex digits, ".twd") in the
    // temporary folder, in name order; only the first running instance
    // (the one that made the mutex) looks.
    BOOL FindCrashBackup(KeString& path);
    // Offers the backup: Yes opens it (untitled, modified), No deletes it.
    void RecoverCrashBackups(KeString& path);

    void OnFileNew() { CWinApp::OnFileNew(); }
    void OnFileOpen() { CWinApp::OnFileOpen(); }
    void OnNewUseDefaultTemplate();
    // Runs the Browse Templates dialog: its file opens as an untitled
    // drawing (no message when it fails), none gives a plain new drawing.
    void OnNewBrowseTemplates();
    // The framework's own About box.
    void OnAppAbout();
    // The folder of the program's executable, with its last separator.
    CString GetProgramFolder();
    // The template for new drawings kept beside the program.
    CString GetDefaultTemplatePath() { return GetProgramFolder() + "newdwg.twt"; }
    // "General"/"New Dwg Template"; FALSE (name empty) for "?NOTMPL".
    BOOL GetNewDwgTmplName(CString& name);

    // The product name the clipboard formats are named after.
    void SetAppName(CString& name);
    void RequestAppClose() { OnAppExit(); }
    void SetForceExitWithoutSave(BOOL force) { m_bForceExitWithoutSave = force; }
    BOOL IsForceExitWithoutSave() const { return m_bForceExitWithoutSave; }
    // While set, the drawing template opens a file as an untitled drawing.
    void SetOpenAsTemplate(BOOL on) { m_bOpenAsTemplate = on; }
    BOOL IsOpenAsTemplate() const { return m_bOpenAsTemplate; }
    BOOL IsFileOpen(CString& path);
    BOOL CloseFile(CString& path);

    // HKEY_LOCAL_MACHINE\Software\<registry key>\<profile name>, made when
    // missing; null when the store refuses. The caller closes it.
    HKEY GetLocalMachineRegistryKey();
    HKEY GetLocalMachineSectionKey(const char* section);
    CString GetLocalMachineString(const char* section, const char* entry, const char* defaultValue);
    void SetLocalMachineString(const char* section, const char* entry, const char* value);

    // Through the platform's mail library, loaded on first use; failures
    // but a cancel or a log-on failure are told.
    BOOL SendEmail(MapiMessage* message, ULONG flags);
    // A message to the user group, from and to the addresses of section
    // "Mail" ("Originator Address", "User Group Address"); with either
    // unset nothing is sent and the send failure is told.
    void OnSendEmailToVORTANEUserGroup();

    HANDLE GetMutexHandle() const { return m_hMutex; }

protected:
    // The running program's path; tests put the program elsewhere.
    virtual CString GetProgramPath();
    // Opens path as an untitled drawing through OpenDocumentFile.
    CDocument* OpenAsTemplate(const CString& path);

    BOOL m_bForceExitWithoutSave = FALSE;
    BOOL m_bOpenAsTemplate = FALSE;
    HANDLE m_hMutex = nullptr;
    CRecentFileList* m_pRecentTemplateList = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The product name SetAppName stored (empty until then).
const CString& KelGetProductName();
// The running KelApp, or null.
KelApp* KelGetApp();
