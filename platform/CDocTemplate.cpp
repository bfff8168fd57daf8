#include "platform/CDocTemplate.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/CString.h"
#include "platform/CView.h"

#include <algorithm>

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    for (CDocument* d : m_docList)
        d->SetDocTemplate(nullptr);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path)
{
    CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CDocument*>(made);
    if (!document) {
        delete made;
        return nullptr;
    }
    AddDocument(document);
    const BOOL opened = path ? document->OnOpenDocument(path) : document->OnNewDocument();
    if (!opened) {
        delete document;
        return nullptr;
    }
    return document;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString base, title;
    if (!base.LoadString(AFX_IDS_UNTITLED))
        base = "Untitled";
    title.Format("%s%u", base.GetString(), ++m_nUntitledCount);
    document->SetTitle(title);
}

CFrameWnd* CMultiDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd*)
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

void CMultiDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible)
{
    if (frame)
        frame->InitialUpdateFrame(document, makeVisible);
}

void CMultiDocTemplate::AddDocument(CDocument* document)
{
    if (!document || std::find(m_docList.begin(), m_docList.end(), document) != m_docList.end())
        return;
    m_docList.push_back(document);
    document->SetDocTemplate(this);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    auto it = std::find(m_docList.begin(), m_docList.end(), document);
    if (it == m_docList.end())
        return;
    m_docList.erase(it);
    document->SetDocTemplate(nullptr);
}

// A position is the index of the next document plus one.
POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t(1));
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& pos) const
{
    size_t i = reinterpret_cast<uintptr_t>(pos) - 1;
    if (!pos || i >= m_docList.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = i + 1 < m_docList.size() ? reinterpret_cast<POSITION>(uintptr_t(i + 2)) : nullptr;
    return m_docList[i];
}

void CMultiDocTemplate::OnIdle()
{
    std::vector<CDocument*> docs = m_docList;
    for (CDocument* d : docs)
        if (std::find(m_docList.begin(), m_docList.end(), d) != m_docList.end())
            d->OnIdle();
}
