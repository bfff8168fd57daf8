/*
 * Keeps the application's document templates and carries out the file commands through them. File
 * Open asks for a name and hands it to the application object, while OpenDocumentFile here picks
 * the template that fits a path best. Saving, closing, counting and idle work walk the same list,
 * whose order matters: it decides ties between templates and which one File New uses.
 */
#include "platform/CDocManager.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/CFileDialog.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/FileApi.h"
#include "platform/MessageBox.h"
#include "platform/VectorPosition.h"

IMPLEMENT_DYNAMIC(CDocManager, CCmdTarget)

CDocManager::~CDocManager()
{
    // Documents still open when the application ends (its main window
    // destroyed without closing) go with their templates.
    CloseAllDocuments(TRUE);
    // Comes last, since closing the documents still goes through these templates.
    for (CDocTemplate* t : m_templateList)
        delete t;
}

// The manager owns the template from here on: it must come from new and be added once, as the
// destructor deletes each entry.
void CDocManager::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate)
        m_templateList.push_back(docTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return VectorHeadPosition(m_templateList);
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    return VectorGetNext(m_templateList, pos);
}

int CDocManager::GetDocumentCount() const
{
    int count = 0;
    // GetNextDoc is called just to advance p; the document it returns is not needed.
    for (CDocTemplate* t : m_templateList)
        for (POSITION p = t->GetFirstDocPosition(); p; t->GetNextDoc(p))
            ++count;
    return count;
}

void AfxActivateDocumentFrame(CDocument* document)
{
    // Uses the frame of the first view. A null document, or one with no views, does nothing.
    POSITION p = document ? document->GetFirstViewPosition() : nullptr;
    CView* view = p ? document->GetNextView(p) : nullptr;
    if (CFrameWnd* frame = view ? view->GetParentFrame() : nullptr)
        frame->ActivateFrame();
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR path)
{
    // An empty path must not reach a template, where a null path asks for a new document.
    if (!path || !path[0])
        return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* t : m_templateList) {
        CDocument* doc = nullptr;
        const CDocTemplate::Confidence match = t->MatchDocType(path, doc);
        // Strictly greater, so the earlier template wins a tie: confidences of 1, 3 and 3 pick the
        // second. A template that answers noAttempt is never chosen, and if all do, the result is
        // null.
        if (match > bestMatch) {
            bestMatch = match;
            best = t;
            open = match == CDocTemplate::yesAlreadyOpen ? doc : nullptr;
        }
        // The document is already open, so no later template can fit better.
        if (match == CDocTemplate::yesAlreadyOpen)
            break;
    }
    if (open) {
        AfxActivateDocumentFrame(open);
        return open;
    }
    return best ? best->OpenDocumentFile(path) : nullptr;
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                   CDocTemplate* docTemplate)
{
    CString filter;
    for (CDocTemplate* t : m_templateList) {
        // A given docTemplate narrows the filter to its own type; null lists them all.
        if (docTemplate && t != docTemplate)
            continue;
        CString name, ext;
        // The name ".txt" files carry and the extension form a pair: "Text" and ".txt" add
        // "Text|*.txt|". A template lacking either is left out.
        if (t->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
            t->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty())
            filter += name + "|*" + ext + "|";
    }
    CString all;
    if (!all.LoadString(AFX_IDS_ALLFILTER))
        all = "All Files (*.*)";
    // The doubled bar ends the filter list.
    filter += all + "|*.*||";
    CFileDialog dialog(openFileDialog, nullptr, fileName, flags | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    CString title;
    title.LoadString(titleId);
    dialog.SetTitle(title);
    // On cancel fileName keeps the caller's value.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

BOOL CDocManager::OnDDECommand(LPSTR)
{
    return FALSE;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.empty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // The first template added makes the new document; the null path asks for an untitled one.
    m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    // Goes through the application object, not straight to the method above, so an application's
    // own OpenDocumentFile takes part.
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(name);
}

BOOL CDocManager::SaveAllModified()
{
    // Stops at the first template that refuses; what earlier ones saved stays saved.
    for (CDocTemplate* t : m_templateList)
        if (!t->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* t : m_templateList)
        t->CloseAllDocuments(endSession);
}

// Walks a copy of the list, so a template added during idle work cannot upset the loop; it gets
// its turn at the next call.
void CDocManager::OnIdle()
{
    // Templates outlive their documents and views: the walk may go on
    // whatever their idle work closed.
    for (CDocTemplate* t : std::vector<CDocTemplate*>(m_templateList))
        t->OnIdle();
}
