// One user operation on a drawing: a drag with a tool, a command, a
// dialog that edits the drawing. The view's task manager makes it, feeds
// it the view's messages through the virtual operations below, and
// deletes it once it reports itself complete.
//
// Every task gets its own drawing context on the view (none when the view
// gave no device context: GetDraw is then null and the task draws
// nothing), a repaint bag of the screen areas it changed, which reaches
// the view's repaint manager at completion, work lists of graphics (which
// the document owns), and the operation's one undo action number, shared
// with the tasks it starts. It owns its drawing context.
#pragma once

#include "diagcore/interaction/KelUpdateRgnBag.h"
#include "diagcore/model/KelGraphicList.h"
#include "uibase/KePoint.h"
#include "uibase/KeRect.h"

class CCmdUI;
class CDC;
class CView;
class Kel2Draw;
class KelAutoRouting;
class KeLogFont;
class KelContextMenu;
class KelDoc;
class KelGrAssociationMgr;
class KelGraphicLine;
class KelGraphicRef;
class KelGraphicSelEnc;
class KelHitTest;
class KelLayer;
class KelLayerMgr;
class KelLineStyle;
class KelLineStyleMgr;
class KelOptions;
class KelSelectMgr;
class KelSymLibMgr;
class KelTaskMgr;
class KelTextStyle;
class KelTextStyleMgr;
class KelUndoManager;
class KelView;

class KelTask {
public:
    // "Remove the last point on the line": every task accepts it.
    static constexpr UINT kIdRemoveLastPoint = 32901;
    // Work lists this long are repainted as one rectangle and not drawn
    // one by one.
    static constexpr INT_PTR kManyGraphics = 50;

    KelTask(const KelTask&) = delete;
    KelTask& operator=(const KelTask&) = delete;

    // ---- The 45 operations, in slot order
    // Gives the action number back to the task manager.
    virtual ~KelTask();
    virtual BOOL OnCommandMsg(UINT id);
    virtual BOOL OnCommandUpdate(UINT id, CCmdUI* ui);
    virtual void SetupMenu(KelContextMenu&) {}
    virtual void Terminate(BOOL) { Completion(); }
    virtual void Finish() {}
    virtual void DoTask() {}
    virtual BOOL IsOkToDoKbrdCursorCtrl() { return TRUE; }
    virtual BOOL IsOKToDisplayTips() { return TRUE; }
    virtual void OnLButtonDown(UINT, KePoint&) {}
    virtual void OnLButtonUp(UINT, KePoint&) {}
    virtual void OnLButtonDblClk(UINT, KePoint&) {}
    virtual void OnMouseMove(UINT, KePoint&) {}
    virtual void OnKeyDown(UINT, UINT, UINT) {}
    virtual void OnKeyUp(UINT, UINT, UINT) {}
    virtual void OnChar(UINT, UINT, UINT) {}
    virtual void UpdateCursor(KePoint) {}
    // Redraws the task's own feedback after the view repainted.
    virtual void Draw() {}
    virtual BOOL IsToolTask() { return FALSE; }
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void PauseTask() {}
    virtual void ResumeTask() {}
    // After a zoom or scroll: the view prepares the context again.
    virtual void OnChangeDCAttrib();
    // A caller offers ChangeTextStyle only when this is TRUE.
    virtual BOOL IsAffectedByTextStyleChange() { return FALSE; }
    virtual void ChangeTextStyle(KelTextStyle*, KelTextStyle*) {}
    virtual void SetLogFont(const KeLogFont&) {}
    virtual void GetLogFont(KeLogFont&) {}
    virtual DWORD GetTextColor() { return 0; }
    virtual void SetTextColor(DWORD) {}
    virtual WORD GetTextAlignment() { return 0; }
    virtual void SetTextAlignment(WORD) {}
    // A caller offers ChangeStyleAttrib only when this is TRUE.
    virtual BOOL IsAffectedByLineStyleChange() { return FALSE; }
    virtual BOOL GetStyles(KelGraphicStyle*&, KelGraphicStyle*&) { return FALSE; }
    virtual BOOL IsUsingStylesForGrType(DWORD) { return FALSE; }
    virtual void OnTimer(UINT) {}
    virtual void ChangeStyleAttrib(KelLineStyle*, DWORD) {}
    virtual void SetStyles(KelGraphicStyle*, KelGraphicStyle*) {}
    virtual void GainedFocus() {}
    virtual void LostFocus() {}
    // Sent to the resumed task when a sub-task that was to signal completes.
    virtual void Signal() {}
    // Of every graphic of the work list.
    virtual void SetDocObjectsHiddenForEdit(BOOL hidden);
    virtual void SetupUIFeedback() {}
    virtual void RemoveUIFeedback() {}
    virtual void UpdateUIFeedback() {}

    // ---- State
    BOOL IsPaused() const { return m_bPaused; }
    void SetPaused(BOOL paused) { m_bPaused = paused; }
    BOOL IsComplete() const { return m_bComplete; }
    void SetComplete(BOOL complete) { m_bComplete = complete; }
    BOOL IsTaskOnDisplay() const { return m_bOnDisplay; }
    void SetTaskOnDisplay(BOOL on) { m_bOnDisplay = on; }
    BOOL IsClickHoldMode() const { return m_bClickHold; }
    void SetClickHoldMode(BOOL on) { m_bClickHold = on; }
    BOOL IsCreatingANewOne() const { return m_bCreatingNew; }
    void SetCreatingANewOne(BOOL on) { m_bCreatingNew = on; }
    BOOL IsFirstContactMade() const { return m_bFirstContact; }
    void SetFirstContactMade(BOOL made) { m_bFirstContact = made; }
    BOOL IsTaskWndInFocus() const { return m_bWndInFocus; }
    void SetTaskWndInFocus(BOOL in) { m_bWndInFocus = in; }
    BOOL IsTimerRunning() const { return m_bTimerRunning; }
    void SetTimerRunning(BOOL running) { m_bTimerRunning = running; }
    void ResetTimeOutCount() { m_timeOutCount = 0; }
    void AdvanceTimeOutCount() { ++m_timeOutCount; }
    DWORD GetTimeOutCount() const { return m_timeOutCount; }
    BOOL IsSnappingEnabled() const { return m_bSnapping; }
    void SetEnableSnapping(BOOL on) { m_bSnapping = on; }
    BOOL IsUIFeedbackOnScreen() const { return m_bUIFeedback; }
    void SetUIFeedbackOnScreen(BOOL on) { m_bUIFeedback = on; }
    void ToggleUIFeedbackOnScreen() { m_bUIFeedback = !m_bUIFeedback; }
    // Completion marks the document modified and tells its server items
    // only while set; a task that changed nothing (a zoom, an undo with
    // nothing to undo) clears it.
    BOOL IsModifiesDocument() const { return m_bModifiesDoc; }
    void SetModifiesDocument(BOOL modifies) { m_bModifiesDoc = modifies; }
    // task, paused, gets Signal when this one completes.
    void SetTaskSignalOnCompletion(KelTask* task);
    KelTask* GetTaskToSignal() const { return m_pTaskToSignal; }
    BOOL IsSignalOnCompletion() const { return m_bSignal; }

    // ---- The undo action number
    // The operation's number from the task manager; a task counts as one
    // user however often it asks.
    DWORD AllocActionNum();
    DWORD GetActionNum() const { return m_actionNo; }

    // ---- Lists, context and conversions
    // The work list becomes a copy of list.
    void SetGraphicList(KelGraphicList& list);
    KelGraphicList& GetGraphicList() { return m_workList; }
    KelGraphicList& GetSecondList() { return m_secondList; }
    KelUpdateRgnBag& GetBag() { return m_bag; }
    // Null when the view gave no device context.
    Kel2Draw* GetDraw() const { return m_pDraw; }
    KelView* GetView() const { return m_pView; }
    KelOptions* GetOptions() const;
    KelLayer* GetDrawLayer() const;
    void CreateGrAssociation(KelGraphic* leader, KelGraphic* member);
    void UpdateEnclosuresAndRefresh();
    // Numbers the visible snap-point graphics of the active layer view.
    void UpdateSnapTips();
    void DPtoLP(KePoint& point) const;
    void LPtoDP(KePoint& point) const;
    BOOL PtVisible(KePoint& point) const;

    // A program-wide counter from 1.
    static DWORD GetUniqueTag();
    // Puts the arrows of list back on the lines that lead their
    // associations. taskCall FALSE after reading a drawing: the stream's
    // flow follows the arrow; TRUE from a task: the arrow follows the
    // segment and sits on the grid along it.
    static void ReSnapArrows(KelDoc* doc, Kel2Draw* draw, KelGraphicList& list, BOOL taskCall);
    // As the tools make graphics: the enclosure measured, the position at
    // its centre.
    static void MeasureAtCentre(Kel2Draw* draw, KelGraphic& graphic);

protected:
    explicit KelTask(KelView* view);

    // ---- Forwarders
    KelDoc* GetDocument() const;
    KelTaskMgr* GetTaskMgr() const;
    KelUndoManager* GetUndoMgr() const;
    KelGraphicRef* GetRefPoint() const;
    KelSelectMgr* GetGrSelectionEnc() const;
    KelSelectMgr* GetSelectionMgr() const { return GetGrSelectionEnc(); }
    KelGraphicList* GetListOfGraphics() const;
    KelGrAssociationMgr* GetAssociationMgr() const;
    KelLayerMgr* GetLayerMgr() const;
    KelSymLibMgr* GetDocSymLibMgr() const;
    KelSymLibMgr* GetSymLibMgr() const;
    KelLineStyleMgr* GetLineStyleMgr() const;
    KelTextStyleMgr* GetTextStyleMgr() const;
    WORD GetToolInUse() const;
    KePoint GetCursorPosDP() const;
    KePoint GetCursorPosLP() const;
    BOOL IsTaskEnabled() const;
    void UpdateTimeStamp();
    DWORD AllocUniqueGraphicID();
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    void GetListOfSelectedGraphics(KelGraphicList& out) const;
    void GetListOfSelectedByType(KelGraphicList& out, DWORD mask) const;
    void GetListOfGraphicsByType(KelGraphicList& out, DWORD mask) const;
    BOOL IsAnythingSelected() const;
    void GetListOfEnclosedGraphicsByType(KelGraphicList& out, const KeRect& region, DWORD mask,
                                         BOOL allCorners) const;
    void GetListOfGraphicsOutsideRegion(KelGraphicList& out, KeRect region, BOOL allCorners) const;
    void InvalidateUpdateRgn();
    void DrawSelectionRect(Kel2Draw* draw, BOOL erase);
    void EraseSelectionRect(Kel2Draw* draw) { DrawSelectionRect(draw, TRUE); }
    // 3 when the options show corner or side handles, else 1.
    int GetUpdateRgnFlags() const;
    void EnsureUIFeedbackIsRemoved();
    BOOL IsSafeToOutputUIFeedback() const;
    void CheckClickHoldMode();

    // ---- Refresh, drawing and the selection. A null rectangle, enclosure
    // or list is the document's selection rectangle, its selection
    // enclosure and the work list.
    void ScheduleGraphicsRefresh(KeRect* rect = nullptr, KelGraphicList* list = nullptr);
    // Four bands along the rectangle's edges, as wide as the handles.
    void ScheduleSelOutlineRefresh(KeRect* rect = nullptr);
    // Nothing of the drawing stays selected; what was is drawn again.
    void DeselectDocument();
    void EraseGraphics(KelGraphicSelEnc* enc = nullptr, KelGraphicList* list = nullptr);
    void DrawGraphics(KelGraphicSelEnc* enc = nullptr, KelGraphicList* list = nullptr);
    // g, made by this task, recorded as created under the operation's
    // number and appended; drawn with the selection and the reference
    // point brought up to date, its area in the bag.
    void AppendNewGraphic(KelGraphic* g);
    // Hidden with nothing selected; on the single selected graphic; else
    // on the grid point nearest the centre of the selection.
    void MaintainRefPoint();
    // The same for a caller that has just walked the document's list and
    // knows its single selected graphic (null when none or several are).
    void MaintainRefPoint(KelGraphic* single);
    void Completion();
    void GetListOfSelectedGraphicsAndAssociates(KelGraphicList& list);
    // The associates of the list's leaders whose type is in the mask join
    // the list, once each.
    void AddAssociates(KelGraphicList& list, DWORD typeMask);
    void DeleteGraphic(KelGraphic* graphic, DWORD actionNo);
    void ReSnapArrows(KelGraphicList& list);

    // ---- Auto-routing around an edit that moves graphics
    // Before the edit changes the work list: with auto-routing on, or
    // checkSnapConnections, collects the streams the edit disturbs that
    // do not move with it, takes them and their arrows off the screen and
    // records their undo state under actionNo.
    void SetupForAutoRouting(DWORD actionNo, BOOL checkSnapConnections);
    // After the edit: routes them, puts their arrows back, draws them.
    void FinishAutoRouting();
    KelAutoRouting* GetAutoRouter() const { return m_pAutoRouter; }
    KelGraphicList& GetRoutingList() { return m_routingList; }
    BOOL IsRoutingActive() const { return m_bRoutingActive; }

    // Read only by subclasses.
    BOOL m_bSubclassFlag1 = FALSE;   ///< in-place embedding: activated
    BOOL m_bOwnUndoNumber = TRUE;    ///< delete and text tasks
    BOOL m_bModifierKeys = TRUE;     ///< the select task honours Shift and Ctrl
    DWORD m_subclassWord = 0;        ///< the new-text task's

private:
    KelSelectMgr* SelectionOr(KelGraphicSelEnc* enc) const;
    KelGraphicList& ListOr(KelGraphicList* list) { return list ? *list : m_workList; }

    KelView* m_pView;
    KelHitTest* m_pHitTest = nullptr;    ///< the task manager's
    CDC* m_pDC = nullptr;                ///< owned; null when the view gave none
    Kel2Draw* m_pDraw = nullptr;         ///< owned; null without a DC
    BOOL m_bPaused = FALSE;
    BOOL m_bComplete = FALSE;
    BOOL m_bOnDisplay = FALSE;
    BOOL m_bClickHold = FALSE;
    BOOL m_bCreatingNew = FALSE;
    BOOL m_bFirstContact = FALSE;
    KelUpdateRgnBag m_bag;
    KelGraphicList m_workList;
    KelGraphicList m_secondList;
    BOOL m_bModifiesDoc = TRUE;
    BOOL m_bWndInFocus = TRUE;
    KelAutoRouting* m_pAutoRouter = nullptr;   ///< owned
    KelGraphicList m_routingList;             ///< the routed streams and their arrows
    BOOL m_bRoutingActive = FALSE;
    BOOL m_bTimerRunning = FALSE;
    DWORD m_timeOutCount = 0;
    BOOL m_bSnapping = TRUE;
    DWORD m_actionNo = 0;                ///< 0: none held
    BOOL m_bUIFeedback = FALSE;
    KelTask* m_pTaskToSignal = nullptr;  ///< not owned
    BOOL m_bSignal = FALSE;
};
