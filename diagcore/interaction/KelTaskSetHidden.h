// Hides or shows one graphic. Not an edit the user takes back: no undo
// record. A hidden graphic is never selected.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelTaskSetHidden : public KelTask {
public:
    KelTaskSetHidden(KelView* view, KelGraphic* graphic, BOOL hide);
    void DoTask() override;

private:
    BOOL m_bHide;
};
