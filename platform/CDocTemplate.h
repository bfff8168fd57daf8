// A document template: the classes of a kind of document and its view,
// made by their records. Frames, the document list and the document
// manager come with the application shell; until then a document opened
// here is the caller's.
#pragma once

#include "platform/CCmdTarget.h"

class CDocument;
class CFrameWnd;

class CMultiDocTemplate : public CCmdTarget {
public:
    CMultiDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                      const CRuntimeClass* viewClass);

    // A new document of the class, opened from path (made new without
    // one); null, the document deleted, when that fails.
    virtual CDocument* OpenDocumentFile(LPCSTR path);

    // "Untitled" and a number counting the documents this template titled,
    // from 1 on.
    virtual void SetDefaultTitle(CDocument* document);
    // Frames come with the application shell: until then there is no
    // frame to make, and the answer is always null.
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);

    UINT GetResourceId() const { return m_nIDResource; }
    const CRuntimeClass* GetDocClass() const { return m_pDocClass; }
    const CRuntimeClass* GetViewClass() const { return m_pViewClass; }
    const CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }

private:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    UINT m_nUntitledCount = 0;
};
