#include "uibase/KelDraw.h"

KelDraw::KelDraw(CDC* dc, KelOptions* options) : m_pDC(dc), m_pOptions(options), m_bOwnsDC(FALSE)
{
}

KelDraw::~KelDraw()
{
    if (m_bOwnsDC && m_pDC)
        delete m_pDC;
}
