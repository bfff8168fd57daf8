// The Symbol tool: a click places one symbol of the default symbol's
// definition, else the draw layer's active one, snapped by the drawing's
// Symbol priorities, as one undo step; with no active definition on the
// draw layer it beeps. The release only prepares the symbol: the placing
// waits for the posted "TaskFinish", after the release is done.
//
// The build task places its new symbol through PlaceSymbol, unsnapped,
// under the number it holds.
#pragma once

#include "diagcore/interaction/KelTask.h"
#include "diagcore/model/KelGraphicSymbol.h"

class KelSymDef;

class KelTaskSymbol : public KelTask {
public:
    explicit KelTaskSymbol(KelView* view) : KelTask(view) {}

    void OnLButtonDown(UINT, KePoint&) override {}
    // Deselects, takes the attributes and the number, posts the finish.
    void OnLButtonUp(UINT flags, KePoint& point) override;
    // Places the prepared symbol; unprepared, completes with no change.
    void Finish() override;
    void Terminate(BOOL) override;
    BOOL IsToolTask() override { return TRUE; }

    // A symbol of def at position, selected, under the operation's number.
    void PlaceSymbol(const KePoint& position, KelSymDef* def);

private:
    KelGraphicSymbol m_template;   ///< copied into the class factory's symbol
    BOOL m_bPrepared = FALSE;
};
