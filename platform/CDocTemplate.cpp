#include "platform/CDocTemplate.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/CString.h"
#include "platform/CView.h"
#include "platform/FileApi.h"

#include "platform/VectorPosition.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
    if (resourceId)
        m_strDocStrings.LoadString(resourceId);
}

CDocTemplate::~CDocTemplate()
{
    for (CDocument* d : m_docList)
        d->SetDocTemplate(nullptr);
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.Empty();
    int start = 0;
    for (int i = 0; i < int(index); ++i) {
        start = m_strDocStrings.Find('\n', start);
        if (start < 0)
            return FALSE;
        ++start;
    }
    const int end = m_strDocStrings.Find('\n', start);
    text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR path, CDocument*& doc)
{
    doc = nullptr;
    for (CDocument* d : m_docList) {
        if (AfxComparePath(d->GetPathName(), path)) {
            doc = d;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        const CString name(path);
        const int dot = name.ReverseFind('.');
        if (dot >= 0 && AfxCompareNoCaseAscii(name.Mid(dot), ext))
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

void CDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString base, title;
    if (!base.LoadString(AFX_IDS_UNTITLED))
        base = "Untitled";
    title.Format("%s%u", base.GetString(), ++m_nUntitledCount);
    document->SetTitle(title);
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd*)
{
    CObject* made = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(made);
    if (!frame) {
        delete made;
        return nullptr;
    }
    // A frame whose window fails has deleted itself.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW))
        return nullptr;
    made = m_pViewClass ? m_pViewClass->CreateObject() : nullptr;
    auto* view = dynamic_cast<CView*>(made);
    if (!view) {
        delete made;
        frame->DestroyWindow();
        return nullptr;
    }
    // The view meets its document before its window is made: creation
    // reads the document.
    view->SetDocument(document);
    RECT client{};
    frame->GetClientRect(&client);
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, frame, AFX_IDW_PANE_FIRST)) {
        frame->DestroyWindow();
        return nullptr;
    }
    frame->SetActiveView(view, FALSE);
    frame->RecalcLayout();
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible)
{
    if (frame)
        frame->InitialUpdateFrame(document, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* document)
{
    if (!document || std::find(m_docList.begin(), m_docList.end(), document) != m_docList.end())
        return;
    m_docList.push_back(document);
    document->SetDocTemplate(this);
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    auto it = std::find(m_docList.begin(), m_docList.end(), document);
    if (it == m_docList.end())
        return;
    m_docList.erase(it);
    document->SetDocTemplate(nullptr);
}

BOOL CDocTemplate::StillOpen(const CDocument* document) const
{
    return std::find(m_docList.begin(), m_docList.end(), document) != m_docList.end();
}

POSITION CDocTemplate::GetFirstDocPosition() const
{
    return VectorHeadPosition(m_docList);
}

CDocument* CDocTemplate::GetNextDoc(POSITION& pos) const
{
    return VectorGetNext(m_docList, pos);
}

void CDocTemplate::OnIdle()
{
    for (CDocument* d : Snapshot())
        if (StillOpen(d))
            d->OnIdle();
}

BOOL CDocTemplate::SaveAllModified()
{
    for (CDocument* d : Snapshot())
        if (StillOpen(d) && !d->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    for (CDocument* d : Snapshot())
        if (StillOpen(d))
            d->OnCloseDocument();
}

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass)
{
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible)
{
    CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CDocument*>(made);
    if (!document) {
        delete made;
        return nullptr;
    }
    AddDocument(document);
    CFrameWnd* frame = nullptr;
    if (m_pFrameClass) {
        frame = CreateNewFrame(document, nullptr);
        if (!frame) {
            delete document;
            return nullptr;
        }
    }
    // The frame and its views go with a failed document, which the
    // template deletes itself: a document whose open failed holds nothing
    // anyone keeps.
    auto abandon = [&] {
        if (frame)
            frame->DestroyWindow();
        delete document;
    };
    if (!path) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            abandon();
            return nullptr;
        }
    } else {
        if (!document->OnOpenDocument(path)) {
            abandon();
            return nullptr;
        }
        document->SetPathName(path);
    }
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}
