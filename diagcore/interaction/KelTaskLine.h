// What the Stream, Line and Symbol line tools share: a polyline drawn
// vertex by vertex, each vertex snapped by the drawing's Line priorities
// and, for lines, kept orthogonal by option; a rubber band from the end
// vertex to the cursor; the line finishes on a symbol's snap point, on a
// click at its end vertex, on a drag's release or on command, and a
// stream that finished on a symbol is routed.
//
// The task owns its line until the document takes it: a line that never
// reaches the document goes with the task however the task ends.
#pragma once

#include "diagcore/interaction/KelTask.h"
#include "diagcore/model/KelGrLineVertx.h"

class KelGraphicLine;
class KelSnap;

class KelTaskLine : public KelTask {
public:
    // "Delete last point": the Del key's command while a line is drawn.
    static constexpr UINT kIdDeleteLastPoint = kIdRemoveLastPoint;
    static constexpr UINT kIdsDeleteLastPoint = 256;
    static constexpr UINT kIdsSnapWarning = 156;
    // The item's place in the context menu.
    static constexpr UINT kMenuPosition = 6;
    // A point this near the end vertex on both axes (logical units,
    // inclusive) is the end vertex: the line finishes there.
    static constexpr LONG kCloseRange = 7;
    // Cursors by tool.
    static constexpr UINT kCursorSymLine = 200;
    static constexpr UINT kCursorStream = 137;
    static constexpr UINT kCursorLine = 130;

    ~KelTaskLine() override;

    // ---- Task operations
    // The base enables the command; here it deletes the end vertex.
    BOOL OnCommandMsg(UINT id) override;
    void SetupMenu(KelContextMenu& menu) override;
    void OnLButtonDown(UINT flags, KePoint& point) override;
    void OnLButtonUp(UINT flags, KePoint& point) override;
    // Handled as a press.
    void OnLButtonDblClk(UINT flags, KePoint& point) override;
    void OnMouseMove(UINT flags, KePoint& point) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void UpdateCursor(KePoint point) override;
    // After a repaint: the line, then the band where it stands.
    void Draw() override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void PauseTask() override;
    void ResumeTask() override;
    BOOL GetStyles(KelGraphicStyle*& base, KelGraphicStyle*& used) override;
    BOOL IsUsingStylesForGrType(DWORD types) override;
    void ChangeStyleAttrib(KelLineStyle* style, DWORD mask) override;
    void SetStyles(KelGraphicStyle* base, KelGraphicStyle* used) override;
    // The band is drawn by inverting: drawing it again takes it off.
    void RemoveUIFeedback() override;
    void UpdateUIFeedback() override;
    // Erases the line, deletes it, then completes changing nothing.
    void Terminate(BOOL redraw) override;

    virtual void DrawLineGraphic(int erase);
    void EraseLineGraphic() { DrawLineGraphic(TRUE); }

    // ---- For the tests and the tools
    // Null once the document took it.
    KelGraphicLine* GetLine() const { return m_pLine; }
    const KePoint& GetBandEnd() const { return m_bandEnd.GetPoint(); }
    BOOL IsAtTail() const { return m_bAtTail; }
    BOOL IsEndedOnSymbol() const { return m_bEndedOnSymbol; }
    BOOL IsAutoRoute() const { return m_bAutoRoute; }
    WORD GetTool() const { return m_tool; }
    BOOL IsStream() const;
    // Adds a point as a click does.
    void AddPoint(KePoint point);
    void DeleteLastPoint();
    // The free axes left after point is kept orthogonal to the end vertex
    // (not for streams) and snapped by the Line priorities; TRUE when a
    // snap moved it. The snapper's log tells what it landed on.
    BOOL ConstrainAndSnap(KePoint& point, WORD& freeAxes);
    // The last snap landed on a symbol's snap point.
    BOOL IsSymbolSnapped() const;

protected:
    // line, made by the caller for the tool, becomes the task's.
    KelTaskLine(KelView* view, KelGraphicLine* line, BOOL atTail);

    // A new line of the class of the view's tool: the factory's line, or
    // a symbol line.
    static KelGraphicLine* CreateLineForView(KelView* view);
    // The end vertex: the tail or the head as vertices are added.
    KelGrLineVertx* GetEndVertx() const;
    void SetBandEnd(const KePoint& point) { m_bandEnd.SetPoint(point); }
    void SetEndedOnSymbol(BOOL on) { m_bEndedOnSymbol = on; }
    // Routes the line when a stream point landed on a symbol; the band
    // is off and the task off the screen first.
    void PrepareFinish();
    // line, in the drawing now, drawn with the selection it makes and
    // scheduled for the repaint; the snap warning when it ended off every
    // symbol.
    void ShowFinishedLine(KelGraphicLine* line);
    // Message 156 when the drawing asks for snap warnings.
    void ShowSnapWarning();
    BOOL IsSnapWarning() const;
    // The document took it: no longer the task's to free.
    KelGraphicLine* ReleaseLine();
    void DeleteLine();
    // Nothing reached the drawing: the line goes, the task completes
    // without a change.
    void DiscardAndComplete();
    // The selected-line colour of the drawing, read at the start.
    COLORREF GetLineColor() const { return m_lineColor; }
    void DrawEndSegment(COLORREF color);

private:
    void DrawBand();

    KelGraphicLine* m_pLine;          ///< owned until the document takes it
    KelSnap* m_pSnapper = nullptr;    ///< owned; null without a drawing context
    KelGrLineVertx m_bandEnd;         ///< the band's free end, never selected
    BOOL m_bAtTail;                   ///< vertices go to the tail, else the head
    COLORREF m_lineColor = 0;
    BOOL m_bEndedOnSymbol = FALSE;
    BOOL m_bAutoRoute = FALSE;        ///< a stream point snapped to a symbol
    WORD m_tool;                      ///< the tool that made the task
};
