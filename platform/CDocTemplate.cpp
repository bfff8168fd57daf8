#include "platform/CDocTemplate.h"

#include "platform/CDocument.h"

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
    const BOOL opened = path ? document->OnOpenDocument(path) : document->OnNewDocument();
    if (!opened) {
        delete document;
        return nullptr;
    }
    return document;
}
