#include "diagcore/shell/KelSymLibDoc.h"

#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelaArchive.h"

#include "platform/CArchive.h"
#include "platform/CDataExchange.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/WinUser.h"

KelSymLibMgr* g_pKelAppSymLibMgr = nullptr;
KelTextStyleMgr* g_pKelAppTextStyleMgr = nullptr;
KelLineStyleMgr* g_pKelAppLineStyleMgr = nullptr;

namespace {

// Registered when the library loads, as the main frame's map expects.
const UINT s_promptUpdateLib = RegisterWindowMessage("PromptUpdateLib");

} // namespace

UINT KelPromptUpdateLibMessage()
{
    return s_promptUpdateLib;
}

IMPLEMENT_DYNCREATE(KelSymLibDoc, CDocument)

void KelSymLibDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        return;
    {
        KelaArchive ka(&ar);
        const CString path = ar.GetFile() ? ar.GetFile()->GetFilePath() : CString();
        if (g_pKelAppSymLibMgr && !g_pKelAppSymLibMgr->IsOpen(path)) {
            KelSymbolLibrary* lib = g_pKelAppSymLibMgr->LoadLibraryA(ka, g_pKelAppTextStyleMgr, g_pKelAppLineStyleMgr);
            if (!ka.IsOK())
                AfxThrowArchiveException(CArchiveException::generic, path);
            if (lib && ka.IsOldLibrary())
                if (CWnd* main = AfxGetMainWnd())
                    main->PostMessage(KelPromptUpdateLibMessage(), WPARAM(lib), 0);
        }
    }
    AfxThrowUserException();
}
