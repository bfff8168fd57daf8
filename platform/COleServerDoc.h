// A document that other programs could embed. Serving it to them is not
// part of this program yet: it is a linking document whose closing also
// closes it as a plain document.
#pragma once

#include "platform/COleDocument.h"
#include "platform/OleApi.h"

class COleServerDoc : public COleDocument {
public:
    COleServerDoc() = default;

    // The items close first, then the document closes (and deletes
    // itself when it does so).
    void OnCloseDocument() override;

    // Tells each item that serves this document to a container that the
    // document changed. The document serves no items yet, so none is told.
    void NotifyAllItems(OLE_NOTIFICATION notification, DWORD_PTR param);

    // Opened inside another document's item rather than as a file of its
    // own; nothing embeds one yet, so only tests set it.
    BOOL IsEmbedded() const { return m_bEmbedded; }
    BOOL m_bEmbedded = FALSE;
};
