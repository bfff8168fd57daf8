#include "diagcore/shell/KelProjectFrame.h"

#include "platform/ResourceApi.h"
#include "platform/WinUser.h"

IMPLEMENT_DYNCREATE(KelProjectFrame, CFrameWnd)

BOOL KelProjectFrame::LoadFrame(UINT idResource, DWORD style, CWnd* parent, void* context)
{
    m_nIDHelp = idResource;
    LPCSTR name = MAKEINTRESOURCE(WORD(idResource));
    CString title;
    title.LoadString(idResource);
    if (const int nl = title.Find('\n'); nl >= 0)
        title = title.Left(nl);
    LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr,
                                             ::LoadIcon(nullptr, name));
    const BOOL hasMenu = AfxFindResourceHandle(name, RT_MENU) != nullptr;
    if (!Create(windowClass, title, style, RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, parent,
                hasMenu ? name : nullptr, 0, context))
        return FALSE;
    m_hMenuDefault = ::GetMenu(m_hWnd);
    if (!context)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}
