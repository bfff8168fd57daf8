// The drawing view's right-button menu: the first popup of the context
// menu resource, found through the resource chain (the program's own
// first). The task manager and the tasks edit it before it is tracked.
#pragma once

#include "uibase/KeMenu.h"
#include "uibase/KePoint.h"

class KelContextMenu : public KeMenu {
public:
    KelContextMenu();
    // The popup goes with the menu it was loaded in.
    ~KelContextMenu() override;
    KelContextMenu(const KelContextMenu&) = delete;
    KelContextMenu& operator=(const KelContextMenu&) = delete;

    // Tracks the menu at a screen point, owned by the main window.
    BOOL TrackMenu(KePoint& screenPoint);

private:
    KeMenu m_loaded;   ///< the whole menu resource; owns the popup
};
