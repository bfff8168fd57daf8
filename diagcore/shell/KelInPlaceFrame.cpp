#include "diagcore/shell/KelInPlaceFrame.h"

#include "diagcore/interaction/KelFrameToolBars.h"

IMPLEMENT_DYNCREATE(KelInPlaceFrame, COleIPFrameWnd)

BEGIN_MESSAGE_MAP(KelInPlaceFrame, COleIPFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_HELP_FINDER, &CFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_HELP, &CFrameWnd::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, &CFrameWnd::OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, &CFrameWnd::OnHelpFinder)
END_MESSAGE_MAP()

int KelInPlaceFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_wndResizeBar.Create(this, WS_CHILD | WS_VISIBLE, AFX_IDW_RESIZE_BAR))
        return -1;
    if (!m_dropTarget.Register(this))
        return -1;
    return 0;
}

BOOL KelInPlaceFrame::OnCreateControlBars(CFrameWnd* frame, CFrameWnd*)
{
    return CreateFrameToolBars(frame, this, &m_wndToolBar, &m_wndShapesBar, &m_wndToolCombo, &m_wndSample);
}
