// The program's task manager: the framework's, plus the command that shows
// or hides the main frame's "Extra" bar.
#pragma once

#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/KelGlobalOptions.h"

class KeTaskMgr : public KelTaskMgr {
public:
    // The "Extra" bar's control id and the command that toggles it.
    static constexpr UINT kIdExtraBar = kKelIdExtraBar;

    KeTaskMgr() = default;
    ~KeTaskMgr() override;
    BOOL OnCommandMsg(UINT id) override;
    BOOL OnCommandUpdate(UINT id, CCmdUI* ui) override;
    BOOL GetMessageString(UINT id, CString& text) override;
    BOOL IsTaskEnabled() override { return TRUE; }
    BOOL OnToolTipText(NMHDR* nmhdr, LRESULT* result) override;
};
