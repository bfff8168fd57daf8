// The view of a drawing: it repaints the drawing off-screen in idle slices
// that give way to input, draws it for printing and previews, keeps its
// own options (the grid) over the drawing's, stores them with its frame's
// place in the drawing file, and answers the view's own commands.
//
// View record: the view options' record, a WORD placement length (44, or
// 0 when the frame's place is unknown) and that many bytes: the frame's
// WINDOWPLACEMENT, little-endian.
#pragma once

#include "platform/CArray.h"
#include "platform/CView.h"
#include "uibase/KeRect.h"

class CCmdUI;
class KeArchive;
class KeRgn;
class Kel2Draw;
class KelDoc;
class KelDocViewUpdateMgr;
class KelGrid;
class KelOptions;
class KelRulerMgr;
class KelSelectionControlDlg;
class KelTaskMgr;
class KelViewport;

class KelView : public CView {
    DECLARE_DYNCREATE(KelView)
protected:
    KelView();

public:
    ~KelView() override;

    KelDoc* GetDocument() const;
    KelOptions* GetOptions() const { return m_pOptions; }
    KelDocViewUpdateMgr* GetUpdateMgr() const { return m_pUpdateMgr; }
    KelViewport* GetViewport() const { return m_pViewport; }
    KelRulerMgr* GetRulerMgr() const { return m_pRulerMgr; }
    // Null until the view is created.
    KelTaskMgr* GetTaskMgr() const { return m_pTaskMgr; }

    // ---- Overrides of the platform's view
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The platform's rectangle, less the rulers' room when they show.
    void CalcWindowRect(LPRECT clientRect, UINT adjustType = adjustBorder) override;
    // The viewport's mapping: zoom and scroll position.
    void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr) override;
    // Rulers unless embedded, then actual size.
    void OnInitialUpdate() override;
    // Hint 1: the drawing area changed; the whole drawing is shown.
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    // ---- Geometry, from the viewport and the document
    int GetHorzOffset() const;
    int GetVertOffset() const;
    void OffsetScrollOffsets(int dx, int dy);
    int GetWdDP() const;
    int GetHtDP() const;
    int GetClientWdDP() const;
    int GetClientHtDP() const;
    // The client area in logical units (the "Window" print area).
    KeRect GetViewRectLP();
    KeRect GetDwgRectLP() const;
    KeRect GetMaxRectLP() const;
    int GetHtLP() const;
    int GetDwgWdLP() const;
    int GetDwgHtLP() const;
    double GetWdUser() const;
    double GetHtUser() const;
    double GetPaperWdUser() const;
    double GetPaperHtUser() const;
    int GetFactorLP() const;
    BYTE GetUnitsType() const;
    void SetUnitsType(BYTE units);

    // ---- Zoom; each repaints the rulers at once
    void EffectZoomIn();
    void EffectZoomOut();
    void EffectZoomActualSize();
    void EffectZoomFullPage();
    void EffectZoomLPArea(KeRect* rectLP);
    // The zoom-area band, in logical units; a click (no width or height)
    // re-centres at about the same zoom.
    void OnZoomarea(KeRect* rectDP);

    // ---- Rulers
    void ShowRulers(BOOL show);
    void UpdateRulers();

    // ---- Drawing
    // The whole drawing on dc, with the view's options as printing wants
    // them.
    void OnDraw(CDC* dc) override;
    void PreviewDraw(CDC* dc);
    virtual void PreDraw(Kel2Draw* draw);
    // The document's, then the grid over the paper when it shows.
    virtual void PostDraw(Kel2Draw* draw);
    // Repaint slices until done or until input waits; messages that wait
    // are handled meanwhile, and a waiting left-button release ends the
    // pass (a drag never waits for a repaint).
    void OnIdle();
    BOOL DoUpdate();
    void MergeRgn(KeRgn& rgn);
    BOOL IsRefreshWaiting() const;
    void InvalidateRectList(CArray<KeRect, KeRect&>& rects);
    void CancelPendingRefresh();
    void ScheduleFullBkgndRefresh();
    void OnRefreshDisplay() { RefreshDisplay(); }
    void RefreshDisplay();
    // Editing marks off, no grid, transparent background; no colour on a
    // two-colour device.
    static void OverrideOptionsForPrint(CDC* dc, KelOptions* options);

    // ---- The view record
    void Store(KeArchive& ar);
    void Load(KeArchive& ar);
    // Reads a record no view takes, checking it as Load does.
    static void SkipRecord(KeArchive& ar);
    // A placement from a file is applied only when it is sound: its own
    // length, a show command that shows, ordered rectangles on the screen.
    static BOOL IsPlacementSound(const WINDOWPLACEMENT& placement);

    // The platform's, then the task manager's (fresh combo stamps).
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
    // The task manager's status texts.
    BOOL GetMessageString(UINT id, CString& text);
    // Commands go to the task manager first, then the view's map.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The active task draws its feedback over a repainted image.
    // copiedDP: where the repaint copied its image; null everywhere.
    void RefreshActiveTaskDisplays(const RECT* copiedDP = nullptr);

    // ---- Handlers
    int OnCreate(LPCREATESTRUCT cs);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnClose();
    LRESULT OnTaskFinish(WPARAM, LPARAM);
    void OnToolSelect();
    void OnToolText();
    void OnToolRange(UINT id);
    void OnZoomTool();
    void OnZoomIn();
    void OnZoomOut();
    void OnEditUndo();
    void OnEditRedo();
    void OnSelectApply();
    void OnOptionsDeselectall();
    // Opens the modeless Selection Control dialog unless its window is up.
    void OnSelectionControl();
    KelSelectionControlDlg* GetSelectionControlDlg() const { return m_pSelectionControlDlg; }
    // Into the main frame's message pane; without one, the message bar of
    // the view's own frame.
    void SetStatusBarText(LPCSTR text);
    void SetStatusBarText(UINT stringId);
    void OnUpdateCoordPane(CCmdUI* ui);
    void OnDestroy();
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnMouseMove(UINT flags, CPoint point);
    void OnOptionsRulers();
    void OnUpdateOptionsRulers(CCmdUI* ui);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnRedraw();
    void OnGrid();
    void OnUpdateGrid(CCmdUI* ui);
    void OnAutoRouting();
    void OnUpdateAutoRouting(CCmdUI* ui);
    void OnMaintainAspectRatio();
    void OnUpdateMaintainAspectRatio(CCmdUI* ui);
    void OnDragDropModeCopy();
    void OnUpdateDragDropModeCopy(CCmdUI* ui);
    void OnColorOn();
    void OnUpdateColorOn(CCmdUI* ui);
    void OnUpdateDefaultAttr();
    void OnUpdateUpdateDefaultAttr(CCmdUI* ui);
    void OnUpdateScalePane(CCmdUI* ui);
    void OnShowRefPoint();
    void OnUpdateShowRefPoint(CCmdUI* ui);
    void OnShowSnapPoints();
    void OnUpdateShowSnapPoints(CCmdUI* ui);
    void OnSmashSymbol();
    void OnNothing() {}
    void OnUpdateNothing(CCmdUI* ui);
    LRESULT OnPromptUpdateLib(WPARAM, LPARAM) { return 0; }
    // The layer and view commands 20 to 59 and the toolbar combos.
    void OnSelectLayerOrView(UINT id);
    void OnUpdateSelectLayerOrView(CCmdUI* ui);
    void OnToolComboSelEndOK();
    void OnToolComboEditUpdate();
    void OnToolComboSelChange();
    void OnLayerComboSelEndOK();
    void OncboLayers();
    void OncboLayerViews();

private:
    static void ReadRecord(KeArchive& ar, KelGrid& grid, WINDOWPLACEMENT& placement, BOOL& hasPlacement);
    // A switch of the drawing's options changed: the drawing is modified.
    void Toggled();

    KelTaskMgr* m_pTaskMgr = nullptr;              ///< owned
    KelDocViewUpdateMgr* m_pUpdateMgr = nullptr;   ///< owned
    KelViewport* m_pViewport = nullptr;            ///< owned
    KelRulerMgr* m_pRulerMgr = nullptr;            ///< owned
    KelSelectionControlDlg* m_pSelectionControlDlg = nullptr;   ///< owned, its window ends with the view's
    KelOptions* m_pOptions = nullptr;              ///< owned

    DECLARE_MESSAGE_MAP()
};
