#include "diagcore/shell/KelDocManager.h"

#include "diagcore/shell/KelDocTemplate.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/CFileDialog.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/FileApi.h"
#include "platform/MessageBox.h"
#include "platform/WinUser.h"

#include <cstdio>
#include <string>

IMPLEMENT_DYNAMIC(KelDocManager, CDocManager)

namespace {

// The zero-separated filter of a file dialog, with its count and the
// entry shown first.
struct Filter {
    std::string text;
    DWORD count = 0;
    DWORD selected = 0;
    CString defaultExt;

    void Add(const char* name, const char* ext)
    {
        text += name;
        text += '\0';
        text += "*";
        text += ext;
        text += '\0';
        ++count;
    }
    // A template's own entry, when it has one.
    BOOL AddTemplate(CDocTemplate* t)
    {
        CString name, ext;
        t->GetDocString(name, CDocTemplate::filterName);
        t->GetDocString(ext, CDocTemplate::filterExt);
        if (name.IsEmpty() || ext.IsEmpty())
            return FALSE;
        Add(name, ext);
        return TRUE;
    }
    void AddExtras(const CString& ext)
    {
        if (AfxCompareNoCaseAscii(ext, ".twt"))
            selected = count + 1;
        Add("Templates (*.twt)", ".twt");
        Add("dxf files (*.dxf)", ".dxf");
    }
    void Select(CDocTemplate* t)
    {
        selected = count;
        CString ext;
        t->GetDocString(ext, CDocTemplate::filterExt);
        defaultExt = ext.Left(1) == "." ? ext.Mid(1) : ext;
    }
};

// A double-quoted text at pos of command; pos moves past its closing quote.
BOOL Quoted(const CString& command, int& pos, CString& text)
{
    if (pos >= command.GetLength() || command[pos] != '"')
        return FALSE;
    const int end = command.Find('"', pos + 1);
    if (end < 0)
        return FALSE;
    text = command.Mid(pos + 1, end - pos - 1);
    pos = end + 1;
    return TRUE;
}

// "," and the next quoted text.
BOOL NextQuoted(const CString& command, int& pos, CString& text)
{
    if (pos >= command.GetLength() || command[pos] != ',')
        return FALSE;
    ++pos;
    return Quoted(command, pos, text);
}

} // namespace

BOOL KelDocManager::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                     CDocTemplate* docTemplate)
{
    CFileDialog dialog(openFileDialog, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    CString title;
    title.LoadString(titleId);
    dialog.SetTitle(title);
    dialog.m_ofn.Flags |= flags;

    const int dot = fileName.ReverseFind('.');
    const CString ext = dot >= 0 && dot > fileName.ReverseFind('/') ? fileName.Mid(dot) : CString();
    Filter filter;
    if (docTemplate) {
        if (filter.AddTemplate(docTemplate))
            filter.Select(docTemplate);
        if (IsKelDocTemplate(docTemplate))
            filter.AddExtras(ext);
    } else {
        BOOL first = TRUE;
        for (CDocTemplate* t : m_templateList)
            if (filter.AddTemplate(t) && first) {
                filter.Select(t);
                first = FALSE;
            }
        filter.AddExtras(ext);
    }
    CString all;
    if (!all.LoadString(AFX_IDS_ALLFILTER))
        all = "All Files (*.*)";
    filter.Add(all, ".*");
    filter.text += '\0';
    dialog.m_ofn.lpstrFilter = filter.text.c_str();
    dialog.m_ofn.nMaxCustFilter = filter.count;
    if (filter.selected)
        dialog.m_ofn.nFilterIndex = filter.selected;
    if (!filter.defaultExt.IsEmpty())
        dialog.m_ofn.lpstrDefExt = filter.defaultExt;

    char buffer[_MAX_PATH] = {};
    std::snprintf(buffer, sizeof buffer, "%s", fileName.GetString());
    dialog.m_ofn.lpstrFile = buffer;
    dialog.m_ofn.nMaxFile = _MAX_PATH;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = buffer;
    return TRUE;
}

BOOL KelDocManager::OnDDECommand(LPSTR command)
{
    const CString text(command);
    CCommandLineInfo info;
    int pos = 0;
    if (text.Left(7) == "[open(\"") {
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        pos = 6;
    } else if (text.Left(8) == "[print(\"") {
        info.m_nShellCommand = CCommandLineInfo::FilePrint;
        pos = 7;
    } else if (text.Left(10) == "[printto(\"") {
        info.m_nShellCommand = CCommandLineInfo::FilePrintTo;
        pos = 9;
    } else {
        return FALSE;
    }
    if (!Quoted(text, pos, info.m_strFileName))
        return FALSE;
    if (info.m_nShellCommand == CCommandLineInfo::FilePrintTo &&
        !(NextQuoted(text, pos, info.m_strPrinterName) && NextQuoted(text, pos, info.m_strDriverName) &&
          NextQuoted(text, pos, info.m_strPortName)))
        return FALSE;

    CWinApp* app = AfxGetApp();
    if (!app)
        return FALSE;
    if (app->m_bDDEShowSaved) {
        app->m_nCmdShow = app->m_nDDEShow;
        app->m_bDDEShowSaved = FALSE;
    }
    CWnd* main = app->m_pMainWnd;
    if (info.m_nShellCommand == CCommandLineInfo::FileOpen) {
        if (app->m_nCmdShow == -1 || app->m_nCmdShow == SW_SHOWNORMAL)
            app->m_nCmdShow = main && main->IsIconic() ? SW_RESTORE : SW_SHOW;
        if (main && main->m_hWnd) {
            main->ShowWindow(app->m_nCmdShow);
            if (app->m_nCmdShow != SW_MINIMIZE)
                ::SetForegroundWindow(main->m_hWnd);
        }
        app->OpenDocumentFile(info.m_strFileName);
        if (!AfxOleGetUserCtrl())
            AfxOleSetUserCtrl(TRUE);
        app->m_nCmdShow = -1;
        return TRUE;
    }
    app->m_nCmdShow = SW_HIDE;
    CDocument* doc = app->OpenDocumentFile(info.m_strFileName);
    if (!doc)
        return FALSE;
    app->m_pCmdInfo = &info;
    if (main && main->m_hWnd)
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    app->m_pCmdInfo = nullptr;
    doc->OnCloseDocument();
    if (!AfxOleGetUserCtrl() && app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
        app->m_pMainWnd->PostMessage(WM_CLOSE);
    return TRUE;
}

void KelDocManager::OnFileNew()
{
    if (m_templateList.empty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    CDocTemplate* chosen = m_templateList.front();
    for (CDocTemplate* t : m_templateList)
        if (IsKelDocTemplate(t) && static_cast<KelDocTemplate*>(t)->IsDefaultTemplate()) {
            chosen = t;
            break;
        }
    chosen->OpenDocumentFile(nullptr);
}

BOOL KelDocManager::IsFileOpen(const CString& path)
{
    for (CDocTemplate* t : m_templateList)
        if (IsKelDocTemplate(t) && static_cast<KelDocTemplate*>(t)->IsFileOpen(path))
            return TRUE;
    return FALSE;
}

BOOL KelDocManager::CloseFile(const CString& path)
{
    CDocument* doc = nullptr;
    for (CDocTemplate* t : m_templateList)
        if (IsKelDocTemplate(t) && static_cast<KelDocTemplate*>(t)->FindDoc(path, doc))
            break;
    if (!doc)
        return TRUE;
    if (!doc->SaveModified())
        return FALSE;
    doc->OnCloseDocument();
    return TRUE;
}
