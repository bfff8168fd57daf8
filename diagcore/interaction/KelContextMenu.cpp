#include "diagcore/interaction/KelContextMenu.h"

#include "diagcore/interaction/KelViewIds.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"

KelContextMenu::KelContextMenu()
{
    if (m_loaded.LoadMenu(UINT(IDR_KEL_CONTEXT_MENU)))
        if (HMENU popup = ::GetSubMenu(m_loaded.m_hMenu, 0))
            Attach(popup);
}

KelContextMenu::~KelContextMenu()
{
    // Destroying the loaded menu destroys the popup with it.
    Detach();
}

BOOL KelContextMenu::TrackMenu(KePoint& screenPoint)
{
    if (!m_hMenu)
        return FALSE;
    return TrackPopupMenu(TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, AfxGetMainWnd());
}
