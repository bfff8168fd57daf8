#include "platform/CDocument.h"
#include "platform/TaskPump.h"

#include "platform/AfxRes.h"
#include "platform/CArchive.h"
#include "platform/CDataExchange.h"
#include "platform/CDocManager.h"
#include "platform/CDocTemplate.h"
#include "platform/CFileDialog.h"
#include "platform/CFrameWnd.h"
#include "platform/FileApi.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/MessageBox.h"
#include "platform/ResourceApi.h"

#include "platform/VectorPosition.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

void ReportCannotOpen(LPCSTR path)
{
    CString text;
    if (!text.LoadString(AFX_IDP_FAILED_TO_OPEN_DOC))
        text = "Failed to open document.";
    AfxMessageBox(CString(path) + "\n" + text, MB_OK | MB_ICONEXCLAMATION);
}

// The folder of path with its trailing separator, or empty.
CString FolderOf(LPCSTR path)
{
    CString p(path);
    return p.Left(p.ReverseFind('/') + 1);
}

// A new file beside path, named from the same numbers the crash recovery
// skips.
BOOL OpenNewFileBeside(LPCSTR path, CFile& file, CString& written)
{
    return OpenNumberedNewFile(FolderOf(path), "~sav", 0x2BFC, 0xFFFF, "tmp", file, written);
}

} // namespace

BOOL CDocument::OnSaveDocument(LPCSTR path)
{
    CFile file;
    CString written;
    BOOL ok = OpenNewFileBeside(path, file, written);
    if (ok) {
        try {
            CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
            ar.m_pDocument = this;
            ar.m_strFileName = path;
            try {
                Serialize(ar);
                ar.Close();
            } catch (...) {
                ar.Abort();
                throw;
            }
            file.Flush();
            file.Close();
        } catch (const CException&) {
            file.Abort();
            ok = FALSE;
        }
        // A file replaced keeps who may read it; a new one is the user's.
        struct stat old {};
        if (ok && ::stat(path, &old) == 0 && S_ISREG(old.st_mode))
            ::chmod(written, old.st_mode & 0777);
        ok = ok && MoveFileEx(written, path, MOVEFILE_REPLACE_EXISTING);
        if (!ok)
            DeleteFile(written);
    }
    if (!ok) {
        ReportSaveFailure(path);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::ReportSaveFailure(LPCSTR path)
{
    CString text;
    if (!text.LoadString(AFX_IDP_FAILED_TO_SAVE_DOC))
        text = "Failed to save document.";
    AfxMessageBox(CString(path) + "\n" + text, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CDocument::DoSave(LPCSTR path, BOOL replace)
{
    CString name(path ? path : "");
    if (name.IsEmpty()) {
        name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        const DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
        CWinApp* app = AfxGetApp();
        const BOOL named = app ? app->DoPromptFileName(name, AFX_IDS_SAVEFILE, flags, FALSE, m_pDocTemplate)
                               : CDocManager().DoPromptFileName(name, AFX_IDS_SAVEFILE, flags, FALSE, m_pDocTemplate);
        if (!named)
            return FALSE;
    }
    if (!OnSaveDocument(name))
        return FALSE;
    if (replace)
        SetPathName(name);
    return TRUE;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString format, prompt;
    if (!format.LoadString(AFX_IDP_ASK_TO_SAVE))
        format = "Save changes to %s?";
    prompt.Format(format.GetString(), (m_strPathName.IsEmpty() ? m_strTitle : m_strPathName).GetString());
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoSave(m_strPathName);
    default:
        return TRUE;
    }
}

void CDocument::OnCloseDocument()
{
    if (HoldDocumentCloseWhilePumping(this))
        return;
    // The views' frames close with it; a view without one only leaves.
    std::vector<CView*> views = m_viewList;
    for (CView* v : views) {
        if (std::find(m_viewList.begin(), m_viewList.end(), v) == m_viewList.end())
            continue;
        CFrameWnd* frame = v->GetParentFrame();
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
    }
    views = m_viewList;
    for (CView* v : views)
        RemoveView(v);
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}

BOOL CDocument::DoFileSave()
{
    const DWORD attributes = m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(m_strPathName);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY))
        return DoSave(nullptr, TRUE);
    return DoSave(m_strPathName, TRUE);
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        ReportCannotOpen(path);
        return FALSE;
    }
    DeleteContents();
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, kArchiveBufferSize);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
    } catch (const CUserException&) {
        DeleteContents();
        return FALSE;
    } catch (const CException&) {
        DeleteContents();
        ReportCannotOpen(path);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

CDocument::~CDocument()
{
    ForgetHeldDocumentClose(this);
    for (CView* v : m_viewList)
        v->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::AddView(CView* view)
{
    if (!view || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
        return;
    if (view->m_pDocument && view->m_pDocument != this)
        view->m_pDocument->RemoveView(view);
    m_viewList.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    view->m_pDocument = nullptr;
    OnChangedViewList();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return VectorHeadPosition(m_viewList);
}

CView* CDocument::GetNextView(POSITION& pos) const
{
    return VectorGetNext(m_viewList, pos);
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    std::vector<CView*> views = m_viewList;
    for (CView* v : views)
        if (v != sender)
            v->OnUpdate(sender, hint, hintObject);
}

void CDocument::SetPathName(LPCSTR path, BOOL addToMRU)
{
    m_strPathName = AfxCanonicalPath(path);
    int slash = m_strPathName.ReverseFind('/');
    SetTitle(m_strPathName.Mid(slash + 1));
    if (CWinApp* app = AfxGetApp(); app && addToMRU && !m_strPathName.IsEmpty())
        app->AddToRecentFileList(m_strPathName);
}

BOOL CDocument::IsLastFrame(const CFrameWnd* frame) const
{
    for (CView* v : m_viewList) {
        CFrameWnd* other = v->GetParentFrame();
        if (other && other != frame && other->m_hWnd)
            return FALSE;
    }
    return TRUE;
}

void CDocument::OnChangedViewList()
{
}
