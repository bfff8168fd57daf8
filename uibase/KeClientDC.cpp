#include "uibase/KeClientDC.h"

#include "platform/CException.h"
#include "platform/CView.h"

KeClientDC::KeClientDC(CView* view, BOOL prepare) : m_hWnd(view ? view->GetSafeHwnd() : nullptr)
{
    // A null window would give the screen, which is not the view's surface.
    HDC dc = m_hWnd ? ::GetDC(m_hWnd) : nullptr;
    if (!dc || !Attach(dc)) {
        if (dc)
            ::ReleaseDC(m_hWnd, dc);
        AfxThrowResourceException();
    }
    if (prepare)
        view->OnPrepareDC(this, nullptr);
}

KeClientDC::~KeClientDC()
{
    if (HDC dc = Detach())
        ::ReleaseDC(m_hWnd, dc);
}
