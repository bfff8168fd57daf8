// An embedded or linked object of a document, made from a file: its
// native bytes (a link keeps the file's path instead), their kind as a
// file extension, a display name and a presentation image that stands for
// it in the drawing.
//
// Linux has no object servers and no in-place activation. The one way to
// edit an item is to open it in the program the desktop registers for its
// kind (DoVerb): an embedded item is written to a private copy that is
// watched and read back when it changes; a link opens its file. States
// activeState and activeUIState never arise, and the in-place hooks exist
// only to be overridden. Nothing but DoVerb ever hands an item to another
// program, and nothing reads a linked file except creating the link and
// opening it.
//
// Ownership: the document the item was made for or read into owns it and
// deletes it; an item without a document belongs to whoever made it.
// Stored by Serialize as the record of OleItemRecord.h.
#pragma once

#include "platform/CArchive.h"
#include "platform/CRect.h"
#include "platform/CRuntimeClass.h"
#include "platform/OleApi.h"

#include <memory>
#include <vector>

class CDC;
class CView;
class COleDocument;

class COleClientItem : public CObject {
public:
    enum ItemState : UINT {
        emptyState = 0,     ///< made, nothing created in it yet
        loadedState = 1,    ///< holds an object
        openState = 2,      ///< open in its program
        activeState = 3,    ///< in place: never here
        activeUIState = 4,  ///< in place with its menus: never here
    };

    static const CRuntimeClass s_runtimeClass;
    static CObject* CreateObject();
    virtual const CRuntimeClass* GetRuntimeClass() const;

    // Joins the document's items when one is given.
    explicit COleClientItem(COleDocument* document = nullptr);
    // An open copy is removed unread (closing reads it); the item leaves
    // its document.
    ~COleClientItem() override;
    COleClientItem(const COleClientItem&) = delete;
    COleClientItem& operator=(const COleClientItem&) = delete;

    // ---- Creation, into an empty item; FALSE leaves it empty
    // Embedded: a copy of the file's bytes (a regular file of at most
    // kMaxOleDataBytes), its extension as the type, its name as the display
    // name; an image file gives its own picture as the presentation.
    BOOL CreateFromFile(LPCSTR path);
    // Linked: the file's absolute path, its extension and name; the file is
    // read once now for the presentation.
    BOOL CreateLinkFromFile(LPCSTR path);

    // ---- What it is
    OLE_OBJTYPE GetType() const;          ///< OT_UNKNOWN while empty
    UINT GetItemState() const;            ///< ItemState
    DVASPECT GetDrawAspect() const;
    void SetDrawAspect(DVASPECT aspect);
    COleDocument* GetDocument() const { return m_pDocument; }
    const CString& GetNativeType() const;  ///< an extension without its dot
    const CString& GetDisplayName() const;
    const std::vector<BYTE>& GetNativeData() const;  ///< a link: empty
    CString GetLinkPath() const;          ///< empty unless a link
    BOOL HasPresentation() const;

    // The extent for the aspect (-1: the draw aspect) in 0.01 mm; FALSE when
    // the item gives none (only a content presentation has one: its pixels
    // at 96 dots an inch).
    BOOL GetExtent(LPSIZE size, DVASPECT aspect = DVASPECT(-1)) const;
    // Draws the presentation stretched over bounds (logical units of the
    // DC), inside the DC's clip; an item without one, or drawn as an icon,
    // shows a plain card bearing its type. FALSE for an empty item.
    BOOL Draw(CDC* dc, LPCRECT bounds, DVASPECT aspect = DVASPECT(-1));

    // ---- Editing
    // OLEIVERB_PRIMARY, OLEIVERB_SHOW and OLEIVERB_OPEN open the item in the
    // desktop's program for it (ShellOpenFile). Embedded: a new copy in the
    // private temporary folder, created exclusively with mode 0600 under a
    // name we make, its extension from GetSafeOpenExtension; opening it
    // again hands the same copy over. Link: its file, when the path is
    // absolute, names a regular file and its extension passes the same
    // rule. A static or empty item, and any other verb, give FALSE. The
    // view is not used. Virtual, as on the platform.
    virtual BOOL DoVerb(LONG verb, CView* view);
    // An open item: unless OLECLOSE_NOSAVE, the copy is read back once more;
    // then it is removed, except one whose read-back failed, which is kept
    // so that no edit is lost. The item is loaded again.
    void Close(OLECLOSE option = OLECLOSE_SAVEIFDIRTY);

    // ---- Storing
    // Storing first reads back an open copy. Loading replaces what the item
    // held (closing it unread); an item without a document joins the
    // archive's document when that is one.
    virtual void Serialize(CArchive& ar);

    // ---- Overridables
    // OLE_CHANGED (the copy's bytes came back changed) and OLE_SAVED mark
    // the document modified; OLE_CHANGED_STATE (param: the new state) and
    // the others do nothing here.
    virtual void OnChange(OLE_NOTIFICATION code, DWORD param);
    // In place only: the position is left as it is.
    virtual void OnGetItemPosition(CRect& position);
    // In place only: FALSE, the item cannot be moved in place.
    virtual BOOL OnChangeItemPosition(const CRect& position);
    virtual void OnActivate();
    virtual void OnActivateUI();
    virtual void OnDeactivateUI(BOOL undoable);
    // FALSE: nothing is activated in place.
    virtual BOOL CanActivate();

protected:
    COleDocument* m_pDocument = nullptr;   ///< the owner, or null

private:
    friend class COleDocument;
    struct Impl;

    void ReadBack();
    void OnWatchedChange();
    void StartWatch();
    void StopWatch();
    void ForgetCopy(BOOL remove);

    std::unique_ptr<Impl> m_impl;
};
