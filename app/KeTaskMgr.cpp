#include "app/KeTaskMgr.h"

#include "platform/CCmdTarget.h"
#include "platform/CFrameWnd.h"
#include "platform/CWinApp.h"

KeTaskMgr::~KeTaskMgr() = default;

namespace {
CFrameWnd* MainFrame()
{
    return dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
}
}

BOOL KeTaskMgr::OnCommandMsg(UINT id)
{
    if (id != kIdExtraBar)
        return KelTaskMgr::OnCommandMsg(id);
    if (CFrameWnd* frame = MainFrame())
        frame->OnBarCheck(kIdExtraBar);
    return TRUE;
}

BOOL KeTaskMgr::OnCommandUpdate(UINT id, CCmdUI* ui)
{
    if (id != kIdExtraBar || !ui)
        return KelTaskMgr::OnCommandUpdate(id, ui);
    ui->SetCheck(IsToolBarVisible(kIdExtraBar));
    ui->Enable(TRUE);
    return TRUE;
}

BOOL KeTaskMgr::GetMessageString(UINT id, CString& text)
{
    return KelTaskMgr::GetMessageString(id, text);
}

BOOL KeTaskMgr::OnToolTipText(NMHDR*, LRESULT*)
{
    return FALSE;
}
