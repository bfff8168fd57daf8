// Turns the selection, with its associates, about the reference point: by
// dragging a handle with the Rotate tool, an outline of the selection's
// rectangle turning with the pointer, or by a quarter turn at once. The
// turn, the streams re-routed by it and the arrows put back on their lines
// make one undo step.
//
// Angles are whole degrees in -179..180, measured as the drawing measures
// them: y grows downwards, so the angle of a point below the centre is
// negative.
#pragma once

#include "diagcore/interaction/KelTaskReshape.h"

class KelTaskRotate : public KelTaskReshape {
public:
    // The quarter-turn command's form does its turn in DoTask.
    explicit KelTaskRotate(KelView* view, BOOL quarterTurn = FALSE);
    ~KelTaskRotate() override;

    void DoTask() override;
    // The first press only; exactly on the centre the task ends at once.
    void OnLButtonDown(UINT flags, KePoint& pointLP) override;
    void OnMouseMove(UINT flags, KePoint& pointLP) override;
    void OnLButtonUp(UINT flags, KePoint& pointLP) override;
    // Shift (16) inverts snapping to right angles: the outline follows.
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT ch, UINT repeat, UINT flags) override;
    void UpdateCursor(KePoint pointLP) override;
    // Completion, then Draw when redraw is TRUE.
    void Terminate(BOOL redraw) override;

    // The selection with its associates turned by -90 about the
    // reference point; complete afterwards.
    void Rotate90();

    // The angle of p about centre, rounded half away from zero, in
    // -179..180.
    static short AngleOf(const KePoint& centre, const KePoint& p);
    // Into -179..180, by adding or taking 360 once.
    static short Normalise(int degrees);
    // The nearest multiple of 90; 45 and -45 go away from 0.
    static short SnapTo90(short degrees);

    short GetAngle() const { return m_angle; }
    const KePoint& GetCentre() const { return m_centre; }

private:
    BOOL IsSnapTo90() const;
    void TrackTo(const KePoint& point);
    // The rectangle's corners turned about the centre, joined.
    void DrawOutline(CDC* dc) override;
    // The work list turned by the angle about the centre, as one step.
    void TurnWorkList();

    BOOL m_bQuarterTurn;
    KePoint m_centre{0, 0};     ///< the reference point at the press
    KePoint m_current{0, 0};    ///< the pointer's last point
    KeRect m_dragged{0, 0, 0, 0};   ///< the work list's enclosure
    short m_angle = 0;
    short m_baseAngle = 0;      ///< of the press point
};
