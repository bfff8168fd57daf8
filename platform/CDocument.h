// A document: the data its views show. It keeps the list of its views,
// its title, path and modified flag, and takes the commands its views do
// not handle. Saving and loading belong to the document manager.
#pragma once

#include "platform/CCmdTarget.h"
#include "platform/CPtrList.h"   // POSITION, one type for every collection
#include "platform/CString.h"

#include <vector>

class CArchive;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    // Empties the contents, the path and the modified flag; TRUE.
    virtual BOOL OnNewDocument();
    // Reads the file through a loading archive and Serialize. A user
    // exception abandons the open silently; an archive or file exception,
    // or a file that cannot be opened, shows the "cannot open" message.
    // FALSE then; TRUE with the path set when it read.
    virtual BOOL OnOpenDocument(LPCSTR path);
    virtual void Serialize(CArchive&) {}

    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& pos) const;
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetTitle(LPCSTR title) { m_strTitle = title; }
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetPathName(LPCSTR path, BOOL addToMRU = TRUE);
    const CString& GetPathName() const { return m_strPathName; }

    virtual void OnChangedViewList();
    virtual void DeleteContents() {}

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;
};
