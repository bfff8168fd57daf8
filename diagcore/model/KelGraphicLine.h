// A polyline of the drawing: a stream joining symbols, or a plain line,
// drawn in a line style through its vertices in order and running in a
// flow direction. Besides drawing and storing itself it answers what the
// snapping, routing and line tools ask: hits on segments, ends and
// vertices, the snap of a point to a segment or an end (recorded as a
// line action in the caller's log), orientations and enclosures, the
// tidying of redundant vertices.
//
// Styles: base and used style are line styles; a file that gives it
// another kind of style is refused (badClass), and one read without a used
// style gets a private solid style. A line built in code may have none:
// it then draws nothing.
//
// A line read from a file may have fewer than two vertices: it then draws
// nothing, has an empty enclosure, is never hit and never snaps.
//
// Stored record: the graphic's, then from version 4.40 one byte whose bit
// 0 is the forward flow (bit 7 goes to the archive's reserved flag).
#pragma once

#include "diagcore/model/KelGraphic.h"

class KelActionLog;
class KelLineSnapOption;
class KelLineStyle;

class KelGraphicLine : public KelGraphic {
    KE_DECLARE_CLASS(KelGraphicLine)
public:
    // Forward flow, no vertices, no style.
    KelGraphicLine() = default;
    KelGraphicLine(const KelGraphicLine& other);
    KelGraphicLine& operator=(const KelGraphicLine& other);

    // ---- The graphic's operations
    KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelGraphicLine() override;
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    void FastErase(Kel2Draw* draw) override { Draw(draw, TRUE); }
    // In the used style, with the view's clash gaps clipped out when clash
    // detection is on.
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    // A polyline shows its selection by colour alone.
    void DrawEnclosure(Kel2Draw*, BOOL) override {}
    void DrawHandles(Kel2Draw*, BOOL) override {}
    // Within 5 device pixels of any segment.
    BOOL HitTestGraphic(Kel2Draw* draw, const KelOptions* options, const KePoint& point) override;
    BOOL HitTestHandles(Kel2Draw*, const KelOptions*, const KePoint&, int&) override { return FALSE; }
    DWORD GetGraphicType() const override { return typeStream; }
    // The box of the vertices grown by the style's largest half width; it
    // needs no drawing context (draw may be null).
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    BOOL IsSelected() const override;
    // Every vertex takes the state too; a hidden line is never selected.
    void SetSelected(BOOL selected) override;
    // Moves, then recomputes the enclosure.
    void Move(const KePoint& offset) override;
    KelGraphic* Clone() const override { return new KelGraphicLine(*this); }
    // A line without a used style gets a private solid one.
    void MakeSafeAndUsable() override;
    // The used style becomes a copy of the base line style, name kept.
    void CreatePrivateStyleFromBase() override;

    // ---- Vertices and flow
    // First and last vertex of the list; null when it is empty.
    KelGrLineVertx* GetFirstVertx() const { return GetLineStartVertx(); }
    KelGrLineVertx* GetLastVertx() const { return GetLineEndVertx(); }
    // First and last in the direction of flow.
    KelGrLineVertx* GetStartVertx() const { return m_bForwardFlow ? GetFirstVertx() : GetLastVertx(); }
    KelGrLineVertx* GetEndVertx() const { return m_bForwardFlow ? GetLastVertx() : GetFirstVertx(); }
    BOOL IsForwardFlow() const { return m_bForwardFlow; }
    void ToggleForwardFlow() { m_bForwardFlow = !m_bForwardFlow; }
    // The styles as line styles; null where a style is missing.
    void GetLineStyles(KelLineStyle*& base, KelLineStyle*& used) const;
    KelLineStyle* GetLineUsedStyle() const;

    // ---- Geometry
    BOOL IsSingleSegmentVert() const;
    BOOL IsSingleSegmentHorz() const;
    // The box of the first two, the last two, or (in flow order) the start
    // segment's vertices; empty for fewer than two vertices.
    KeRect GetFirstSegmentEnclosure() const;
    KeRect GetLastSegmentEnclosure() const;
    KeRect GetStartSegmentEnclosure() const;
    // The orientation from a to b in the direction of flow: reversed when
    // the line runs backwards.
    int GetSegmentOrient(const KePoint& a, const KePoint& b) const;
    // The first horizontal or vertical segment that crosses r, as the
    // one-unit-wide part of it inside r.
    BOOL GetFirstIntersectRect(KeRect& out, const KeRect& r) const;

    // ---- Hit tests: logical points, distances in device pixels
    // Strictly within 5 pixels of the first (which 0) or else the last
    // vertex (which 1) in both x and y.
    BOOL HitTestEnds(Kel2Draw* draw, const KelOptions* options, const KePoint& point, int& which) const;
    // The first vertex (only selected ones when asked) within 5 pixels;
    // index counts every vertex of the list.
    BOOL HitTestVertx(Kel2Draw* draw, const KelOptions* options, const KePoint& point, int& index,
                      BOOL onlySelected) const;

    // ---- Snapping a point to the line; each appends at most one line
    // action to the log and says whether it did. The point itself is left
    // where it is: the action tells where it would go. freeAxes holds the
    // axes the point may still move along (kFreeAxisX, kFreeAxisY); the
    // line reads it and leaves it.
    // With either end-only flag of the option: to an end; otherwise to a
    // segment.
    BOOL Constrain(Kel2Draw* draw, const KePoint& point, KelActionLog& log, const KelLineSnapOption& option,
                   WORD& freeAxes);
    // The point lies exactly on the first or last vertex.
    BOOL ConstrainToVertx(Kel2Draw* draw, const KePoint& point, KelActionLog& log);
    // The nearest accepted segment; the earliest of equals.
    BOOL ConstrainToSegment(Kel2Draw* draw, const KePoint& point, KelActionLog& log,
                            const KelLineSnapOption& option, WORD& freeAxes);
    // The first segment within range that fixes a free axis: out is point
    // with that axis taken from the segment; orientation and distance are
    // of the segment that was hit.
    BOOL Constrain(Kel2Draw* draw, const KePoint& point, KePoint& out, WORD range, WORD freeAxes, int& distance,
                   int& orientation);

    // ---- Editing
    // Removes the middle vertices that lie on a straight run or repeat
    // their successor; only for lines of more than three vertices.
    void Defrag();
    // b can go between a and c.
    static BOOL NeedToIgnore(const KePoint& a, const KePoint& b, const KePoint& c);
    // Deletes the vertices of index start up to, not including, end (0:
    // the count); both are brought into the list first.
    void DeleteVertxs(int start, int end);
    // Chooses the colour into the drawing context; always 0.
    COLORREF GetPenColor(Kel2Draw* draw, BOOL erase);
    // The used style's end segments in color.
    void DrawEndSegments(Kel2Draw* draw, WORD count, BOOL atStart, COLORREF color, BOOL);

private:
    // The end action's orientation: the end segment's, in flow terms.
    short EndOrientation(BOOL first) const;

    BOOL m_bForwardFlow = TRUE;   ///< runs from the first vertex to the last
};
