// A document: the data its views show. It keeps the list of its views,
// its title, path and modified flag, and takes the commands its views do
// not handle. Saving and loading belong to the document manager.
#pragma once

#include "platform/CCmdTarget.h"
#include "platform/CPtrList.h"   // POSITION, one type for every collection
#include "platform/CString.h"

#include <vector>

class CArchive;
class CFrameWnd;
class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override;

    // The buffer of the archive a document is saved and opened through: a
    // large drawing in 4 KiB calls would spend its time in the kernel.
    static constexpr int kArchiveBufferSize = 64 * 1024;

    // Empties the contents, the path and the modified flag; TRUE.
    virtual BOOL OnNewDocument();
    // Reads the file through a loading archive and Serialize. A user
    // exception abandons the open silently; an archive or file exception,
    // or a file that cannot be opened, shows the "cannot open" message.
    // FALSE then; TRUE when it read. The path is the caller's to set.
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
    // The path, made canonical, and the title from it; the application's
    // recent-file list gets it when asked.
    virtual void SetPathName(LPCSTR path, BOOL addToMRU = TRUE);
    const CString& GetPathName() const { return m_strPathName; }

    virtual void OnChangedViewList();
    virtual void DeleteContents() {}

    // Writes the document through a storing archive and Serialize into a
    // new file made beside path, which replaces path only once complete:
    // a failed save leaves the old file whole and removes the new one.
    // The failure is reported; TRUE and unmodified when it wrote.
    virtual BOOL OnSaveDocument(LPCSTR path);
    // Saves under path, or under a name asked for (the application's
    // file-name prompt) when path is null or empty; replace makes the name
    // the document's path. FALSE when the
    // user cancels or the save fails.
    virtual BOOL DoSave(LPCSTR path, BOOL replace = TRUE);
    // Saves to the document's file, or under a name asked for when that
    // file is read-only or missing. TRUE when it saved.
    virtual BOOL DoFileSave();
    // An unmodified document may close. A modified one asks whether to
    // save: yes saves (FALSE when that fails), no lets it close, cancel
    // keeps it open.
    virtual BOOL SaveModified();
    // The views leave the document, its contents are emptied, and it is
    // deleted when it deletes itself (the default: made with new).
    virtual void OnCloseDocument();
    // Whether frame is the last frame showing one of the views.
    BOOL IsLastFrame(const CFrameWnd* frame) const;

    // The File menu's document commands, reached through the active view.
    // Close: SaveModified, then OnCloseDocument. Save: DoFileSave. Save As:
    // DoSave under a name asked for.
    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();
    // Background work between messages; nothing here.
    virtual void OnIdle() {}

    BOOL m_bAutoDelete = TRUE;

    // The template that made the document; null for one made otherwise.
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    void SetDocTemplate(CDocTemplate* docTemplate) { m_pDocTemplate = docTemplate; }

protected:
    // Shows the "cannot save" message; a document whose saves may fail
    // silently (a background copy) overrides it.
    virtual void ReportSaveFailure(LPCSTR path);

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    std::vector<CView*> m_viewList;
    CDocTemplate* m_pDocTemplate = nullptr;

    DECLARE_MESSAGE_MAP()
};
