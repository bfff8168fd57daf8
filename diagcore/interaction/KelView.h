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

class KelView : public CView {
    DECLARE_DYNCREATE(KelView)
protected:
    KelView();

public:
    ~KelView() override;

    KelDoc* GetDocument() const;
    KelOptions* GetOptions() const { return m_pOptions; }
    KelDocViewUpdateMgr* GetUpdateMgr() const { return m_pUpdateMgr; }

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

    // ---- Handlers
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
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
    void OnNothing() {}
    void OnUpdateNothing(CCmdUI* ui);
    LRESULT OnPromptUpdateLib(WPARAM, LPARAM) { return 0; }

private:
    static void ReadRecord(KeArchive& ar, KelGrid& grid, WINDOWPLACEMENT& placement, BOOL& hasPlacement);
    // A switch of the drawing's options changed: the drawing is modified.
    void Toggled();

    KelDocViewUpdateMgr* m_pUpdateMgr = nullptr;   ///< owned
    KelOptions* m_pOptions = nullptr;              ///< owned

    DECLARE_MESSAGE_MAP()
};
