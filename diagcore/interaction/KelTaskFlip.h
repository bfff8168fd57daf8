// Mirrors the selection, with its associates, about the reference point:
// top to bottom (the vertical flip, 60011) or left to right (60010), as
// one undo step with the streams re-routed by it and the arrows put back.
// Texts keep reading forwards and arcs keep their shape: each graphic
// mirrors as its class says.
#pragma once

#include "diagcore/interaction/KelTaskReshape.h"

class KelTaskFlip : public KelTaskReshape {
public:
    KelTaskFlip(KelView* view, BOOL vertical);

    // The axis through the reference point, the work list, then Finish.
    void DoTask() override;
    void Finish() override;

    // Streams are left as they lie.
    void SetNoRouting(BOOL none) { m_bNoRouting = none; }
    BOOL IsVertical() const { return m_bVertical; }

private:
    BOOL m_bVertical;
    KePoint m_axis1{0, 0};
    KePoint m_axis2{0, 0};
    BOOL m_bNoRouting = FALSE;
};
