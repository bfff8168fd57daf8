// Scales the selection, with its associates, by dragging one of the eight
// selection handles with the Select tool: about the opposite handle's
// point, or the reference point when the drawing says so. Corner handles
// scale both axes, side handles one; keep aspect (an option, inverted
// while Shift is held) gives both axes the smaller scale. One graphic
// alone snaps its size snap points to the grid. The scaling, the streams
// re-routed by it and the arrows put back make one undo step.
//
// Scales are absolute: dragging past the anchor mirrors nothing.
#pragma once

#include "diagcore/interaction/KelTaskReshape.h"

#include <memory>
#include <vector>

class KelSnap;

// The arithmetic of a size drag, apart from the screen: scales of a point
// about the anchor, and the rectangle they give.
class KelSizeTracker {
public:
    enum : WORD { freeX = 0x2, freeY = 0x4, keepAspect = 0x8 };
    // Narrower than this along a free axis is refused.
    static constexpr LONG kMinSize = 10;

    // keepAspect is kept only with both axes free.
    void Start(const KePoint& anchor, const KePoint& start, const KeRect& rect, WORD flags);
    // |p - anchor| over the reference distance on each free axis, 1.0 on
    // a fixed one.
    void ScalesAt(const KePoint& p, double& sx, double& sy) const;
    // With keep aspect, both become the one of smaller magnitude (x's on
    // a tie).
    void ApplyAspect(double& sx, double& sy) const;
    // The anchor plus the relative edges times the scales, rounded half
    // away from zero, right and bottom one past.
    KeRect RectFor(double sx, double sy) const;
    // FALSE when a free axis is under kMinSize, measured signed, so a
    // rectangle turned inside out by a scale of zero or below is refused.
    BOOL IsAcceptable(const KeRect& r) const;
    // The scales and the rectangle at p (already refined by the caller
    // when it snaps) become the accepted ones, when acceptable.
    BOOL Accept(const KePoint& p, double sx, double sy);

    void SetKeepAspect(BOOL keep);
    WORD GetFlags() const { return m_flags; }
    BOOL IsFree(WORD axis) const { return (m_flags & axis) != 0; }
    const KePoint& GetAnchor() const { return m_anchor; }
    const KePoint& GetLastPoint() const { return m_last; }
    double GetScaleX() const { return m_lastSx; }
    double GetScaleY() const { return m_lastSy; }
    const KeRect& GetRect() const { return m_rect; }
    double GetRefDistX() const { return m_refX; }
    double GetRefDistY() const { return m_refY; }

private:
    KePoint m_anchor{0, 0};
    KePoint m_last{0, 0};        ///< the last accepted point
    double m_lastSx = 1.0, m_lastSy = 1.0;
    double m_refX = 1.0, m_refY = 1.0;
    double m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;   ///< edges less the anchor
    WORD m_flags = 0;
    KeRect m_rect{0, 0, 0, 0};   ///< the accepted rectangle
};

class KelTaskSize : public KelTaskReshape {
public:
    explicit KelTaskSize(KelView* view);
    ~KelTaskSize() override;

    // Only the first press; the handle is the one the task manager's hit
    // test found.
    void OnLButtonDown(UINT flags, KePoint& pointLP) override;
    void OnMouseMove(UINT flags, KePoint& pointLP) override;
    void OnLButtonUp(UINT flags, KePoint& pointLP) override;
    // Shift (16) with both axes free: keep aspect is the option inverted
    // while held, recomputed at the last accepted point.
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT ch, UINT repeat, UINT flags) override;
    // Completes and erases the outline.
    void Terminate(BOOL redraw) override;

    // The axes a handle scales: both at the corners (1 to 4), x at the
    // left and right (7, 8), y at the top and bottom (5, 6).
    static WORD FreeAxesOf(int handle);
    // The scales refined so that one of points, scaled about anchor, falls
    // on the grid along each free axis: of the points that lie off the
    // anchor's line, the one the grid moves least (the first of equals).
    // An axis whose points the grid does not move keeps its scale.
    static void RefineToGrid(KelSnap& snap, const std::vector<KePoint>& points, const KePoint& anchor,
                             WORD flags, double& sx, double& sy);

    const KelSizeTracker& GetTracker() const { return m_tracker; }
    BOOL IsSingleGraphic() const { return m_bSingle; }

private:
    BOOL IsKeepAspect() const;
    // The scales at p, refined and kept in aspect; TRUE when accepted.
    BOOL TrackTo(const KePoint& p);
    // The rectangle less a unit at the right and bottom.
    void DrawOutline(CDC* dc) override;
    void SetKeepAspectFromShift(BOOL held);

    KePoint m_anchor{0, 0};
    std::vector<KePoint> m_snapPoints;   ///< of the single graphic
    BOOL m_bSizeSnap = FALSE;
    std::unique_ptr<KelSnap> m_pSnap;    ///< over the document's graphics
    BOOL m_bSingle = FALSE;
    KeRect m_shown{0, 0, 0, 0};          ///< the outline's rectangle on the screen
    KelSizeTracker m_tracker;
};
