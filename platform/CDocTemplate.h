// A document template: the classes of a kind of document, its frame and
// its view, made by their records, and the list of its open documents.
// The document manager comes with the application shell; until then the
// application keeps the templates.
#pragma once

#include "platform/CCmdTarget.h"
#include "platform/CPtrList.h"   // POSITION

#include <vector>

class CDocument;
class CFrameWnd;

class CMultiDocTemplate : public CCmdTarget {
public:
    CMultiDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                      const CRuntimeClass* viewClass);
    // Its documents stay, without a template.
    ~CMultiDocTemplate() override;

    // A new document of the class, opened from path (made new without
    // one); null, the document deleted, when that fails.
    virtual CDocument* OpenDocumentFile(LPCSTR path);

    // "Untitled" and a number counting the documents this template titled,
    // from 1 on.
    virtual void SetDefaultTitle(CDocument* document);
    // A frame of the frame class (its resources the template's) holding
    // a view of the view class on document as its first pane; null when
    // either cannot be made.
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);

    // The open documents, in the order they joined.
    virtual void AddDocument(CDocument* document);
    virtual void RemoveDocument(CDocument* document);
    POSITION GetFirstDocPosition() const;
    CDocument* GetNextDoc(POSITION& pos) const;
    // Each open document's idle work.
    virtual void OnIdle();

    UINT GetResourceId() const { return m_nIDResource; }
    const CRuntimeClass* GetDocClass() const { return m_pDocClass; }
    const CRuntimeClass* GetViewClass() const { return m_pViewClass; }
    const CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }

private:
    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;

protected:
    UINT m_nUntitledCount = 0;
    std::vector<CDocument*> m_docList;
};
