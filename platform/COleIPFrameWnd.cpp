#include "platform/COleIPFrameWnd.h"

BOOL COleIPFrameWnd::OnCreateControlBars(CFrameWnd*, CFrameWnd*)
{
    return TRUE;
}

BOOL COleResizeBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    // No size of its own: the layout leaves it where it is made.
    return CWnd::Create(AfxRegisterWndClass(0), nullptr, style | WS_CHILD, RECT{0, 0, 0, 0}, parent, id);
}

BOOL COleDropTarget::Register(CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd)
        return FALSE;
    m_pWnd = wnd;
    return TRUE;
}
