// The document side of embedding: the list of the document's items. The
// document owns them: destroying it closes each item (a copy open in
// another program is read back once more and removed) and deletes it.
// Items join the list when made for the document or read into it, and
// leave it when deleted.
#pragma once

#include "platform/CDocument.h"
#include "platform/CPtrList.h"

class COleClientItem;

class COleDocument : public CDocument {
public:
    COleDocument() = default;
    ~COleDocument() override;
    COleDocument(const COleDocument&) = delete;
    COleDocument& operator=(const COleDocument&) = delete;

    // An item already in another document leaves that one first.
    virtual void AddItem(COleClientItem* item);
    // The item stays alive; it belongs to no document afterwards.
    virtual void RemoveItem(COleClientItem* item);
    POSITION GetStartPosition() const { return m_docItemList.GetHeadPosition(); }
    COleClientItem* GetNextClientItem(POSITION& position) const;
    INT_PTR GetItemCount() const { return m_docItemList.GetCount(); }

    // Closes every item (reading back what their programs changed); the
    // items stay in the document.
    void OnCloseDocument() override;

protected:
    CPtrList m_docItemList;   ///< COleClientItem*, owned
};
