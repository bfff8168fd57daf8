// The program's drawing document: the framework's drawing, written and
// read as a drawing file by the body and views the framework stores.
#pragma once

#include "diagcore/shell/KelDoc.h"

class KeDoc : public KelDoc {
    DECLARE_DYNCREATE(KeDoc)
public:
    KeDoc() = default;
    ~KeDoc() override;

    // The drawing header, the body of what is not deleted, the views.
    // Reading a file that is no current drawing (an unknown kind, or a
    // format whose reader this program lacks) ends in the archive
    // exception, so the open fails and says so.
    void Serialize(CArchive& ar) override;
};
