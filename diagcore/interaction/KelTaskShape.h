// What the rubber-band shape tools share: the press anchors the shape,
// the drag sizes it (inverted, so drawing it again takes it off), the
// release hands it to the drawing as one undo step. Every point is snapped
// by the drawing's Shape priorities; keep-square (the drawing's option,
// inverted while Shift is held) makes the box square on the pointer's
// side. A flat shape reaches nothing.
//
// The same machinery edits an existing graphic (an arc's end): the task
// then drags a working copy and commits it over the original.
//
// The task owns its graphic (new one or working copy) until the drawing
// takes it.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelGraphic;

class KelTaskShape : public KelTask {
public:
    ~KelTaskShape() override;

    void Terminate(BOOL redraw) override;
    void Finish() override;
    // The first press only.
    void OnLButtonDown(UINT flags, KePoint& point) override;
    void OnLButtonUp(UINT flags, KePoint& point) override;
    void OnMouseMove(UINT flags, KePoint& point) override;
    // Shift changes keep-square: the shape follows at once.
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT ch, UINT repeat, UINT flags) override;
    BOOL IsToolTask() override { return TRUE; }

    virtual void StartEdit() {}
    virtual void StartNew();
    virtual void TrackPoint(KePoint point);
    virtual void AddNewGraphic();
    virtual void CommitEdit();
    virtual BOOL IsGraphicValid() { return TRUE; }
    virtual void UpdateNew(const KePoint&) {}
    virtual void UpdateEdit(const KePoint&) {}
    virtual KelGraphic* CreateGraphic() { return nullptr; }

    // ---- For the tests
    const KePoint& GetAnchor() const { return m_anchor; }
    const KePoint& GetCurrent() const { return m_current; }
    // The new graphic or the working copy; null once given up.
    KelGraphic* GetGraphic() const { return m_pGraphic; }
    // Keep-square as the keyboard stands now.
    BOOL IsKeepSquare() const;

protected:
    explicit KelTaskShape(KelView* view);

    // Snapped by the Shape priorities, both axes free.
    void SnapPoint(KePoint& point);
    // The task's graphic drawn once more: on the NOTXORPEN context this
    // puts it on or takes it off.
    void InvertGraphic();
    // UpdateNew and UpdateEdit begin so: the old band off.
    void RemoveBand();
    // And end so: the new band on.
    void ShowBand();
    // The selection, the reference point and its outline after the change.
    void UpdateSelectionAndComplete();
    void SetGraphic(KelGraphic* graphic) { m_pGraphic = graphic; }
    // The drawing took it.
    KelGraphic* ReleaseGraphic();
    void DeleteTaskGraphic();
    void SetCurrent(const KePoint& point) { m_current = point; }
    // g with count vertices at (0, 0), for CreateGraphic.
    static KelGraphic* WithVertices(KelGraphic* g, int count);

    KelGraphic* m_pEdited = nullptr;   ///< the drawing's, when editing

private:
    KePoint m_current{0, 0};
    KePoint m_anchor{0, 0};
    KelGraphic* m_pGraphic = nullptr;  ///< owned until the drawing takes it
};
