// The application: its message loop with idle processing, its main window,
// title and help file, and the wait cursor. One exists at a time.
#pragma once

#include "platform/CCmdTarget.h"
#include "platform/CPtrList.h"   // POSITION
#include "platform/CString.h"

#include <vector>

#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2

class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;

// What the command line (or a desktop's print request) asks for.
class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 };
    int m_nShellCommand = FileNew;
    BOOL m_bRunEmbedded = FALSE;    ///< /Embedding: started to serve an embedding
    BOOL m_bRunAutomated = FALSE;   ///< /Automation
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

    virtual ~CCommandLineInfo() = default;
    // One argument of the command line. A flag is "/" or "-" and one of
    // the known names (any case); anything else is a file, so an absolute
    // path is never taken for a flag.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

private:
    int m_nPrintToArgs = 0;   ///< printer, driver, port still expected after /pt
};

class CWinApp : public CCmdTarget {
public:
    // Without a name the title is string AFX_IDS_APP_TITLE, else the
    // program's file name. The help file is the program's path with ".hlp".
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Pumps messages until WM_QUIT; while none waits, OnIdle with a count
    // from 0 until it returns FALSE, and again after the next message that
    // is not a paint or a repeated mouse move.
    virtual int Run();
    virtual BOOL PumpMessage();
    // Count 0 updates the command UI of the main window and its children
    // and runs each template's idle work; count 1 frees the temporary
    // window and menu objects.
    virtual BOOL OnIdle(LONG count);
    virtual BOOL IsIdleMessage(MSG* msg);
    // The message's window and its parents up to the main window get it
    // first (accelerators, dialog keys).
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual CWnd* GetMainWnd();

    // The document templates join the document manager, made on first use
    // and owning them from here on, in the order added.
    virtual void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    CDocManager* GetDocManager() const { return m_pDocManager; }

    // The document manager's File New and File Open.
    void OnFileNew();
    void OnFileOpen();
    // Exit: the main window is asked to close.
    void OnAppExit();
    // Through the document manager; null without one.
    virtual CDocument* OpenDocumentFile(LPCSTR path);
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                          CDocTemplate* docTemplate);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);

    // ---- Printing (CWinAppPrint.cpp)
    struct PrinterSettings {
        BOOL held = FALSE;        ///< chosen in Print Setup; until then the defaults below
        CString printerName;      ///< as the print system names it, or "PDF file"
        SHORT orientation = DMORIENT_PORTRAIT;
    };
    // The layer's Print Setup dialog over the printers the print system
    // lists and a PDF file, showing the settings held (else the system's
    // default printer, upright); OK keeps what it shows.
    void OnFilePrintSetup();
    const PrinterSettings& GetPrinterSettings() const { return m_printerSettings; }

    // ---- Start-up (CWinAppShell.cpp)
    // Each argument after the program's name, in order, to info.
    void ParseCommandLine(CCommandLineInfo& info);
    // New: File New; open: the file; print and print-to: the file printed
    // and FALSE (the program ends); DDE (no desktop here sends its
    // commands) and nothing: TRUE. FALSE when it failed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // The desktop opens files through the command line; nothing to set up.
    void EnableShellOpen();
    // The desktop's MIME types and entry for the program's file kinds;
    // RegisterShellFileTypes hands them over through the hook the program
    // sets (the one piece of code it shares with its installer).
    void RegisterShellFileTypes(BOOL printCommands = FALSE);
    void SetShellRegistrar(BOOL (*registrar)(BOOL printCommands)) { m_pfnShellRegistrar = registrar; }
    // Nothing to do: every control here is drawn alike.
    BOOL Enable3dControls() { return TRUE; }

    // The profile's folder is named after key; the profile after the
    // application.
    void SetRegistryKey(LPCSTR key);
    // Reads "Recent File List" ("File%d", maxRecent entries; none for 0).
    void LoadStdProfileSettings(UINT maxRecent = 4);
    void SaveStdProfileSettings();
    virtual void AddToRecentFileList(LPCSTR path);
    CRecentFileList* GetRecentFileList() const { return m_pRecentFileList; }
    // Counts down while modal windows other than a dialog run.
    virtual void EnableModeless(BOOL enable);
    BOOL IsModelessEnabled() const { return m_nModelessDisabled == 0; }

    // +1 begins, -1 ends, 0 shows the wait cursor again after something
    // changed the cursor.
    virtual void DoWaitCursor(int code);
    int GetWaitCursorCount() const { return m_nWaitCursorCount; }

    virtual void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT);
    HCURSOR LoadCursor(UINT id) const;
    HCURSOR LoadStandardCursor(LPCSTR name) const;
    HICON LoadIcon(UINT id) const;
    HICON LoadStandardIcon(LPCSTR name) const;

    // The profile: a per-user store under the configuration folder, one
    // file per application (in the folder of the registry key when one is
    // set). Sections may hold backslashes between subkeys.
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    // The file the profile is kept in.
    CString GetProfilePath() const;

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;       ///< the title: box captions, the profile's name
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    MSG m_msgCur{};
    int m_nCmdShow = SW_SHOWNORMAL;
    // The show command the desktop's start saved for its first command.
    BOOL m_bDDEShowSaved = FALSE;
    int m_nDDEShow = SW_SHOWNORMAL;
    // The command being carried out, when one is (a print request).
    CCommandLineInfo* m_pCmdInfo = nullptr;

    // Keeps the texts the pointers above show; a derived application may
    // point them elsewhere.
    void SetAppName(LPCSTR name);
    void SetHelpFilePath(LPCSTR path);

protected:
    int m_nWaitCursorCount = 0;
    CString m_appName, m_exeName, m_helpPath;
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
    CDocManager* m_pDocManager = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    CString m_registryKey, m_profileName;
    int m_nModelessDisabled = 0;
    BOOL (*m_pfnShellRegistrar)(BOOL printCommands) = nullptr;
    PrinterSettings m_printerSettings;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// The program's entry: AfxWinStart, then Run when the start leaves the
// program running. The exit code.
int AfxWinMain(int argc, char** argv);
// The start without the run: keeps the command line, starts the window
// system, then InitApplication and InitInstance. TRUE when the program runs
// on; otherwise the start has ended through ExitInstance (the main window
// destroyed) and exitCode holds the program's exit code. A start only to
// serve (/Embedding, /Automation) ends so too: no other program can
// connect to our server, so there is nobody to wait for.
BOOL AfxWinStart(int argc, char** argv, int& exitCode);
// The command line kept by AfxWinMain (tests set their own).
void AfxSetCommandLine(int argc, char** argv);
// Whether the user controls the application (it was not started only to
// serve a request).
BOOL AfxOleGetUserCtrl();
void AfxOleSetUserCtrl(BOOL userCtrl);
CWnd* AfxGetMainWnd();
LPCSTR AfxGetAppName();

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    void Restore();
};
