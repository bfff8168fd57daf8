// The zoom commands as tasks, so that a task in progress pauses beneath
// them and prepares its drawing context again once the mapping changed.
// None of them changes the drawing.
#pragma once

#include "diagcore/interaction/KelTaskSelect.h"

// The Zoom-area tool (command 0: a click re-centres, a band zooms to
// itself), fit drawing, actual size and the selection's enclosure.
class KelTaskZoom : public KelTaskSelect {
public:
    KelTaskZoom(KelView* view, int commandId);

    void DoTask() override;
    void OnLButtonDown(UINT flags, KePoint& pointLP) override;
    void OnLButtonUp(UINT flags, KePoint& pointLP) override;
    BOOL IsToolTask() override { return TRUE; }

    int GetCommandId() const { return m_commandId; }

private:
    // The paused task's context follows the new mapping; then done.
    void Done();

    int m_commandId;
};

class KelTaskZoomIn : public KelTask {
public:
    explicit KelTaskZoomIn(KelView* view);
    void DoTask() override;
};

class KelTaskZoomOut : public KelTask {
public:
    explicit KelTaskZoomOut(KelView* view);
    void DoTask() override;
};
