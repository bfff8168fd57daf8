// A document that other programs could embed. Serving it to them is not
// part of this program yet: it is a linking document whose closing also
// closes it as a plain document.
#pragma once

#include "platform/COleDocument.h"

class COleServerDoc : public COleDocument {
public:
    COleServerDoc() = default;

    // The items close first, then the document closes (and deletes
    // itself when it does so).
    void OnCloseDocument() override;
};
