// The application's document manager: owns the templates, gives a file to
// the template that claims it most surely, asks for file names, and saves
// or closes every document at the end.
#pragma once

#include "platform/CDocTemplate.h"

class CDocManager : public CCmdTarget {
    DECLARE_DYNAMIC(CDocManager)
public:
    CDocManager() = default;
    // Closes the documents still open, then deletes the templates.
    ~CDocManager() override;

    // Owned from here on, in the order added.
    virtual void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    int GetDocumentCount() const;

    // The template of the highest confidence opens path (the first on a
    // tie); a document already open under it is activated instead. Null
    // when no template claims the file or the open fails.
    virtual CDocument* OpenDocumentFile(LPCSTR path);
    // The file name asked for in an open or save-as dialog over the
    // templates' filters; FALSE when cancelled.
    virtual BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                                  CDocTemplate* docTemplate);
    // A command of the desktop; none is known here.
    virtual BOOL OnDDECommand(LPSTR command);
    virtual void OnFileNew();
    virtual void OnFileOpen();
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);
    void OnIdle();

protected:
    std::vector<CDocTemplate*> m_templateList;
};

// Brings the frame of document's first view to the front.
void AfxActivateDocumentFrame(CDocument* document);
