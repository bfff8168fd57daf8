#include "diagcore/shell/KelMDIChildWnd.h"

#include "diagcore/shell/KelDocTemplate.h"
#include "diagcore/shell/KelMainFrame.h"

#include "platform/CDocument.h"
#include "platform/CToolTipCtrl.h"
#include "platform/CWinApp.h"

IMPLEMENT_DYNCREATE(KelMDIChildWnd, CMDIChildWnd)

BEGIN_MESSAGE_MAP(KelMDIChildWnd, CMDIChildWnd)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_CLOSE()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, &KelMDIChildWnd::OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, &KelMDIChildWnd::OnToolTipText)
END_MESSAGE_MAP()

BOOL KelMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    CMDIChildWnd::PreCreateWindow(cs);
    return TRUE;
}

void KelMDIChildWnd::OnClose()
{
    if (CDocument* document = GetActiveDocument())
        if (KelDocTemplate* owner = KelDocTemplateOf(document))
            owner->GetYourIdleAssOut(TRUE);
    CMDIChildWnd::OnClose();
}

BOOL KelMDIChildWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    const auto* ask = reinterpret_cast<const TOOLTIPTEXTA*>(header);
    UINT id = UINT(header->idFrom);
    if (ask->uFlags & TTF_IDISHWND)
        id = UINT(::GetDlgCtrlID(reinterpret_cast<HWND>(header->idFrom)));
    CString tip;
    if (id != 0) {
        CString text;
        auto* main = dynamic_cast<KelMainFrame*>(AfxGetMainWnd());
        if (!main || !main->GetMessageString_NonResource(id, text))
            text.LoadString(id);
        if (const int nl = text.Find('\n'); nl >= 0)
            tip = text.Mid(nl + 1);
    }
    AfxCopyToolTipText(header, tip);
    if (result)
        *result = 0;
    if (header->hwndFrom)
        ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}
