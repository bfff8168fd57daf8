#include "platform/CDocTemplate.h"

#include "platform/AfxRes.h"
#include "platform/CDocument.h"
#include "platform/CString.h"

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCSTR path)
{
    CObject* made = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* document = dynamic_cast<CDocument*>(made);
    if (!document) {
        delete made;
        return nullptr;
    }
    document->SetDocTemplate(this);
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

CFrameWnd* CMultiDocTemplate::CreateNewFrame(CDocument*, CFrameWnd*)
{
    return nullptr;
}
