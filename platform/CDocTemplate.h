// A document template: the classes of a kind of document, its frame and
// its view, made by their records, the texts of the kind (title, filter)
// and the list of its open documents. The templates belong to the
// application's document manager.
#pragma once

#include "platform/CCmdTarget.h"
#include "platform/CPtrList.h"   // POSITION
#include "platform/CString.h"

#include <vector>

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    // How surely a template opens a file; the document manager gives it to
    // the highest, the first template on a tie.
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };
    // The lines of the template's string, in order.
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    // Its documents stay, without a template.
    ~CDocTemplate() override;

    // yesAlreadyOpen (doc set) for a document open under path, read as the
    // same file; yesAttemptNative for the filter extension (any case);
    // yesAttemptForeign otherwise.
    virtual Confidence MatchDocType(LPCSTR path, CDocument*& doc);
    // A new document of the class, opened from path (made new without
    // one), in a frame of its own when the template has a frame class;
    // null, nothing left behind, when that fails.
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;

    // The embedding menus' resources and the in-place frame's class, kept
    // for the embedding server (which no other program reaches here).
    void SetContainerInfo(UINT idContainer) { m_nIDContainerResource = idContainer; }
    void SetServerInfo(UINT idEmbedding, UINT idInPlace, const struct CRuntimeClass* inPlaceFrameClass = nullptr)
    {
        m_nIDServerResource = idEmbedding;
        m_nIDInPlaceServerResource = idInPlace;
        m_pOleFrameClass = inPlaceFrameClass;
    }
    UINT m_nIDContainerResource = 0;
    UINT m_nIDServerResource = 0;
    UINT m_nIDInPlaceServerResource = 0;
    const struct CRuntimeClass* m_pOleFrameClass = nullptr;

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
    virtual POSITION GetFirstDocPosition() const;
    virtual CDocument* GetNextDoc(POSITION& pos) const;
    // Each open document's idle work.
    virtual void OnIdle();
    // Asks each modified document; FALSE once one is cancelled.
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    UINT GetResourceId() const { return m_nIDResource; }
    const CRuntimeClass* GetDocClass() const { return m_pDocClass; }
    const CRuntimeClass* GetViewClass() const { return m_pViewClass; }
    const CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }

protected:
    CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                 const CRuntimeClass* viewClass);
    // The open documents that are still open after work that may have
    // closed some.
    std::vector<CDocument*> Snapshot() const { return m_docList; }
    BOOL StillOpen(const CDocument* document) const;

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
    UINT m_nUntitledCount = 0;
    std::vector<CDocument*> m_docList;
};

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                      const CRuntimeClass* viewClass);

    // The frame is made before the file is read, so the document reads
    // into its view; an untitled document gets the default title.
    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
};
