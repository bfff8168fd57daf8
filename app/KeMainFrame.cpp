#include "app/KeMainFrame.h"

#include "app/KeTaskMgr.h"
#include "diagcore/interaction/KelToolBar.h"
#include "platform/CRect.h"

IMPLEMENT_DYNAMIC(KeMainFrame, KelMainFrame)

BEGIN_MESSAGE_MAP(KeMainFrame, KelMainFrame)
    ON_WM_CREATE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// The one "Extra" bar, made with the frame.
KelToolBar s_extraBar;
}

KeMainFrame::~KeMainFrame() = default;

BOOL KeMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return KelMainFrame::PreCreateWindow(cs);
}

int KeMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (KelMainFrame::OnCreate(cs) == -1)
        return -1;
    if (!s_extraBar.CreateEx(this, TBSTYLE_FLAT,
                             WS_CHILD | CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE | CBRS_TOOLTIPS | CBRS_FLYBY |
                                 CBRS_SIZE_DYNAMIC,
                             CRect(0, 1, 0, 1), KeTaskMgr::kIdExtraBar))
        return 0;
    s_extraBar.SetWindowText("Extra");
    s_extraBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&s_extraBar);
    ShowControlBar(&s_extraBar, FALSE, FALSE);
    return 0;
}

void KeMainFrame::OnTimer(UINT_PTR id)
{
    KelMainFrame::OnTimer(id);
}
