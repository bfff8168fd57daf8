#include "uibase/KelDraw.h"

#include "uibase/KeClientDC.h"

KelDraw::KelDraw(CDC* dc, KelOptions* options) : m_pDC(dc), m_pOptions(options), m_bOwnsDC(FALSE)
{
}

KelDraw::KelDraw(CView* view, KelOptions* options, BOOL prepare)
    : m_pDC(new KeClientDC(view, prepare)), m_pOptions(options), m_bOwnsDC(TRUE)
{
}

KelDraw::~KelDraw()
{
    if (m_bOwnsDC && m_pDC)
        delete m_pDC;
}
