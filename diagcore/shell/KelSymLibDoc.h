// The library document: File Open of a ".cmp" file through its template
// loads the library into the program's manager and leaves no document
// open. A library of the old format is then offered for re-saving through
// the "PromptUpdateLib" message posted to the main window (wParam the
// library), so the question comes after the open has ended.
#pragma once

#include "platform/CDocument.h"

class KelLineStyleMgr;
class KelSymLibMgr;
class KelTextStyleMgr;

// The program's managers: set by the main frame (and by tests until it
// exists).
extern KelSymLibMgr* g_pKelAppSymLibMgr;
extern KelTextStyleMgr* g_pKelAppTextStyleMgr;
extern KelLineStyleMgr* g_pKelAppLineStyleMgr;

// The registered "PromptUpdateLib" message.
UINT KelPromptUpdateLibMessage();

class KelSymLibDoc : public CDocument {
    DECLARE_DYNCREATE(KelSymLibDoc)
public:
    KelSymLibDoc() = default;
    // Storing writes nothing. Loading reads the library unless it is open
    // already; a file that is no library raises the archive exception.
    // Every load ends in the user exception, which abandons the open.
    void Serialize(CArchive& ar) override;
};
