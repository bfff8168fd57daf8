// The task manager of one drawing view: the current tool, the active task
// and the tasks paused beneath it, what lay under the cursor, and the undo
// action number that a task and the tasks it starts share, so that one
// undo step takes back the whole operation.
//
// Made by the class factory when the view is created and bound to it with
// SetView; the view deletes it. It owns its hit-test object and its tasks.
// The application may derive its own (IsTaskEnabled).
#pragma once

#include "platform/CToolTipCtrl.h"
#include "platform/WinHandles.h"
#include "platform/windef.h"
#include "uibase/KePoint.h"
#include "uibase/KeString.h"

class CCmdUI;
class CMenu;
class CView;
class KeComboBox;
class KelGraphicList;
class KelGraphicStyle;
class KelLayer;
class KelLayerView;
class KelSymDef;
class KelContextMenu;
class CString;
class Kel2Draw;
class KelDoc;
class KelGraphic;
class KelGraphicText;
class KelHitTest;
class KelTask;
class KelUndoManager;
class KelView;

class KelTaskMgr {
public:
    // Tool ids.
    enum : WORD {
        toolSelect = 60000,
        toolText = 60001,
        toolSymbol = 60002,
        toolArrow = 60003,
        toolLine = 60004,
        toolRotate = 60007,
        toolRectangle = 60012,
        toolEllipse = 60013,
        toolArc = 60014,
        toolVArc = 60015,
        toolHArc = 60016,
        toolTriangle = 60017,
        toolSnap = 60018,
        toolSymLine = 60022,
        toolStream = 32896,
        toolEditSnapNums = 32912,
        toolZoomArea = 60100,
    };
    static constexpr WORD kMaxPausedTasks = 5;

    KelTaskMgr() = default;
    KelTaskMgr(const KelTaskMgr&) = delete;
    KelTaskMgr& operator=(const KelTaskMgr&) = delete;

    // ---- Virtual operations, in slot order
    // Deletes the hit-test object and the tasks.
    virtual ~KelTaskMgr();
    virtual BOOL OnCommandMsg(UINT id);
    virtual BOOL OnCommandUpdate(UINT id, CCmdUI* ui);
    virtual BOOL GetMessageString(UINT id, CString& text);
    // Consulted before new streams, lines, symbols and arrows are drawn
    // and before cut, undo and redo.
    virtual BOOL IsTaskEnabled() { return TRUE; }

    // ---- Messages of the view, device points
    void OnLButtonDown(UINT flags, KePoint& pointDP);
    void OnLButtonUp(UINT flags, KePoint& pointDP);
    void OnMouseMove(UINT flags, KePoint& pointDP);
    void OnLButtonDblClk(UINT flags, KePoint& pointDP);
    // Tracks the context menu, edited for the mode and the task.
    void OnRButtonDown(UINT flags, KePoint& pointDP);
    void EditContextMenu(KelContextMenu& menu);
    // One item per library of the program's manager, ids 60 on, at most
    // twenty (the ids the build command takes).
    void RefreshBuildSymMenu(CMenu* popup);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnTimer(UINT id);
    void OnSetFocus();
    void OnKillFocus();
    // After a scroll or zoom: the active task prepares its context again.
    void OnChangeDCAttrib();
    // After a repaint copied the image: the active task's feedback again,
    // only where the copy went (device units; null: everywhere), for
    // elsewhere the feedback is still on the screen.
    void RefreshActiveTaskDisplays(const RECT* copiedDP = nullptr);
    // The cursor in millimetres, "%.1lf,%.1lf" in the C locale.
    void OnUpdateCoordPane(CCmdUI* ui);
    // Finishes the active task, and with all every task resumed after it.
    void Finish(BOOL all);
    void Terminate(BOOL flag);

    // ---- Tools
    void OnUserChangeTool(WORD tool);
    void ChangeTool(WORD tool);
    void RevertToPreviousTool() { ChangeTool(m_previousTool); }
    // The auto-revert option of tool: the drawing option of its kind.
    BOOL IsSelectToolReversion(WORD tool) const;
    // Records the option for tool; Shift held inverts it.
    void SetupSelectToolReversion(WORD tool);
    BOOL IsRevertToSelect() const { return m_bRevertToSelect; }
    // The tool commands: each records the reversion, then changes.
    void OnToolId(WORD tool);

    // ---- Commands that start a task
    // Only when IsTaskEnabled, every task finished first.
    void Undo() { UndoRedo(TRUE); }
    void Redo() { UndoRedo(FALSE); }
    void ZoomIn();
    void ZoomOut();
    // The selection with its associates mirrored about the reference
    // point: left to right, or top to bottom.
    void OnToolFlipH();
    void OnToolFlipV();
    // The selection with its associates turned by -90 degrees about the
    // reference point.
    void Rotate90();
    void SelectAllObjectsByType();
    void DeselectAllObjects();
    void Select(KelGraphic* graphic, BOOL target, BOOL keepOthers);
    // The selection with its associates, as one undo step.
    void DeleteSelected();
    // graphic killed: no undo record.
    void DeleteGraphic(KelGraphic* graphic);
    // Asks for a text and selects the texts that read exactly so, by the
    // drawing's select mode.
    void FindText();
    // graphic turned to orientation (brought into -179..180) and scaled so
    // that its enclosure gets rect's width and height, as one undo step;
    // an axis with no extent keeps its scale.
    void ChangeRuvexSize(KelGraphic* graphic, RECT rect, short orientation);
    // The reference point's display switched.
    void ChangeShowRefPoint();
    // The snap points' display toggled, or set to value.
    void ChangeShowSnapPoints(BOOL toggle, BOOL value);
    // No undo record; a hidden graphic is unselected.
    void SetHidden(KelGraphic* graphic, BOOL hide);
    // 32850, 32853 or 60 to 79: the selection becomes a symbol.
    void BuildSymDef(UINT id);
    // The selected symbols broken into graphics.
    void SmashSymbol();
    // Any angle in degrees brought into -179..180.
    static short FoldOrientation(int degrees);
    // A text made without typing, as one undo step, or placed by the user
    // first (when the drawing lets the user place); graphic leads it with
    // keepLeader. graphic comes back as the new text, or null.
    void CreateText(KePoint& at, KeString& styleName, KeString& text, KelGraphic*& graphic, int isStatic,
                    int keepLeader, int fixed, int placeByUser);
    // text's string set at once, with no undo record.
    void EditText(KelGraphicText* text, KeString* string);
    // A printable character with no task starts a new text.
    static BOOL IsCharOkToStartTextEdit(UINT ch);
    // Asks the view to finish the active task once this message is done.
    void PostMsgTaskFinish();
    static UINT GetTaskFinishMessage();

    // ---- Starting and upkeep
    // Pushes the active task, makes task active and starts it. A task
    // without a drawing context, or one that finds the stack full, is
    // deleted unstarted; FALSE then.
    BOOL StartNewTask(KelTask* task);
    // With an active task its DoTask and upkeep; with none, a paused task
    // resumes.
    void StartTaskHelper();
    // Pushes the active task and makes task active; the caller starts it.
    // Null (task deleted) when the stack is full.
    KelTask* StartSubTaskHelper(KelTask* task);
    // FALSE, pushing nothing, without an active task or with a full stack.
    BOOL PushTask();
    void PopTask();
    void SaveCurrentTask() { PushTask(); }
    // After every message a task handled: a completed task goes.
    void PostActionMaintenance();
    void PostTaskMaintenance();

    // ---- Conversions and the mouse
    // The forced point once after a keyboard move, else pointDP converted.
    KePoint GetMsePosLP(const KePoint& pointDP);
    void DPtoLP(KePoint& point);
    void LPtoDP(KePoint& point);
    void CaptureMouse();
    void ReleaseOurMouseCapture();
    BOOL IsCaptured() const;
    // One logical unit in the arrow's direction.
    void KbrdCursorCtrl(UINT key);
    BOOL IsIgnoringUntilPress() const { return m_bIgnoreUntilPress; }

    // The view and its document; a new hit-test object on the document.
    void SetView(KelView* view);
    KelView* GetView() const { return m_pView; }
    KelDoc* GetDocument() const { return m_pDoc; }
    KelHitTest* GetHitTest() const { return m_pHitTest; }

    // ---- The shared action number
    // The number of the operation under way, a new one from the undo
    // manager when none is held; one more user holds it.
    DWORD AllocActionNum();
    // One user fewer; the number goes with the last. With no user left it
    // does nothing.
    void ReleaseActionNum();
    DWORD GetActionNum() const { return m_actionNo; }
    DWORD GetActionUsers() const { return m_actionUsers; }
    // The document's; null before SetView.
    KelUndoManager* GetUndoMgr() const;

    // ---- Tools and the cursor
    WORD GetToolInUse() const { return m_tool; }
    WORD GetPreviousTool() const { return m_previousTool; }
    BOOL IsToolInUse(WORD tool) const { return m_tool == tool; }
    BOOL IsStreamToolInUse() const { return IsToolInUse(toolStream); }
    BOOL IsLineToolInUse() const { return IsToolInUse(toolLine); }
    // The last cursor position, logical and device units.
    KePoint GetCursorPos() const { return m_cursorLP; }
    KePoint GetCursorPosDP() const { return m_cursorDP; }
    void SetLockedCursor(HICON cursor) { m_lockedCursor = cursor; }
    HICON GetLockedCursor() const { return m_lockedCursor; }
    // The cursor left the jitter range of the press while captured.
    BOOL IsBeyondJitter() const { return m_bBeyondJitter; }

    // ---- Time stamps: the tick count at the last tool change
    void UpdateTimeStamp();
    void SetTimeStamp(DWORD ticks) { m_timeStamp = ticks; }
    DWORD GetTimeStamp() const { return m_timeStamp; }

    // ---- Tasks
    KelTask* GetActiveTask() const { return m_pActiveTask; }
    // The most recently paused task, or null.
    KelTask* GetTaskOnStack() const { return m_pausedCount ? m_pPaused[0] : nullptr; }
    BOOL IsATaskOnStack() const { return m_pausedCount != 0; }
    WORD GetPausedCount() const { return m_pausedCount; }

    // ---- The user-interface side: command states, status texts, the
    // cursor, the toolbar combos, symbol generation, working styles and
    // hit tips (KelTaskMgrUI.cpp)
    // FALSE: the toolbars' tips come from the frame.
    virtual BOOL OnToolTipText(NMHDR* nmhdr, LRESULT* result);
    // Graphic type whose styles a tool works with (0 for Select and the
    // others); the tools of line styles.
    static DWORD GetToolGraphicType(WORD tool);
    static BOOL IsLineStyleTool(WORD tool);
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    // Layer and view commands 20 to 59, and the two combos.
    void OnSelectLayerOrView(UINT id);
    void OnSelectLayer(KelLayer* layer);
    void OnSelectView(KelLayerView* view);
    void OncboLayers();
    void OncboLayerViews();
    // A style chosen in the tool combo (item data: the style); virtual so
    // the settings task that applies it can take over.
    virtual void ChangeLineStyle(DWORD_PTR style);
    virtual void ChangeTextStyle(DWORD_PTR style);
    void OnToolComboSelEndOK();
    void OnToolComboEditUpdate();
    void OnToolCombo();
    void OnUpdateToolCombo(CCmdUI* ui);
    void OnUpdateToolLibsCombo(CCmdUI* ui);
    void OnUpdateToolSymView(CCmdUI* ui);
    void OnUpdatecboLayers(CCmdUI* ui);
    void OnUpdatecboLayerViews(CCmdUI* ui);
    // Each refills only when the combo's stamp is not the time stamp; the
    // int has no effect.
    void UpdateToolbarComboLineStyles(KeComboBox* combo, int);
    void UpdateToolbarComboTextStyles(KeComboBox* combo, int);
    void UpdateToolbarCombo_Symbols(KeComboBox* combo, int);
    // The draw layer in force gets def as its active definition.
    void SetActiveSymDefOnDrawLayer(KelSymDef* def);
    void ToggleSymGenMode();
    // Exactly one selected symbol: TRUE and its definition.
    BOOL GetSymDefForRebuild(KelSymDef*& out);
    // Libraries of both managers marked when a definition is in use.
    void SetMarked_LibsUsed();
    // A second snap-point marker in the drawing.
    BOOL IsAnySnapPoints_Dwg();
    void UpdateCursor(KePoint pointDP);
    BOOL IsToolBarVisible(UINT id) const;
    // ---- Working styles
    BOOL GetStylesFromTask(KelGraphicStyle*& base, KelGraphicStyle*& used);
    void GetWorkingBaseStyle(KelGraphicStyle*& out, DWORD type, BOOL ignoreSelection);
    BOOL GetWorkingPrivateStyle(KelGraphicStyle*& out, DWORD type);
    void GetCommonBaseStyle(KelGraphicList& list, KelGraphicStyle*& out);
    BOOL GetCommonPrivateStyle(KelGraphicList& list, KelGraphicStyle*& out);
    void GetCommonFillAttrib(KelGraphicList& list, KelGraphicStyle*& out);
    void GetCommonLineAttrib(KelGraphicList& list, KelGraphicStyle*& out);
    void DetectStyleContext(KelGraphicList& out, DWORD type, BOOL& fromTask, BOOL& noneSelected,
                            BOOL& someSelected);
    // ---- Hit tips, only while the switch is on (nothing in the program
    // turns it on). Points are logical.
    void SetTipsOn(BOOL on) { m_bTipsOn = on; }
    BOOL IsTipsOn() const { return m_bTipsOn; }
    int GetTipId() const { return m_tipId; }
    KelGraphic* GetTipGraphic() const { return m_pTipGraphic; }
    CToolTipCtrl& GetToolTipCtrl() { return m_toolTip; }
    void UpdateToolTip(int id);
    void TipChkForNewHit(KePoint pointLP);
    void TipReChkLastHit(KePoint pointLP);
    void TipKillLastHit();

private:
    // The selected graphics of type (all for 0).
    void GetSelectedOfType(KelGraphicList& out, DWORD type);
    // The default graphic of type (symbol, text, or line for the rest;
    // none for 0 and 1).
    KelGraphic* GetDefaultGraphic(DWORD type) const;
    // The combo or window of that id on a toolbar of the view's frames.
    CWnd* FindBarControl(UINT id) const;
    KeComboBox* FindCombo(UINT id) const;
    void UpdateCommandState(UINT id, CCmdUI* ui, BOOL& enabled);

    CToolTipCtrl m_toolTip;
    BOOL m_bTipsOn = FALSE;
    int m_tipId = -1;                       ///< -1 none, -2 a snap point, else a graphic's id
    KelGraphic* m_pTipGraphic = nullptr;
    int m_tipSnapIndex = 0;
    BOOL m_bTipOnSnapPoint = FALSE;

private:
    void UndoRedo(BOOL undo);
    void PressLogic(UINT flags, KePoint& pointLP);
    // The line tools' task for a press: an extension from the end of a
    // line of the tool's kind, else a new line. The point may move onto
    // the snap point and line end it hit.
    void StartLineTask(Kel2Draw& draw, KePoint& pointLP);
    static BOOL IsLineTool(WORD tool)
    {
        return tool == toolLine || tool == toolSymLine || tool == toolStream;
    }
    // The shape tool's task for a press, or edit (an arc's end), started.
    void StartShapeTask(KelTask* edit);
    // again: a text the release finished is followed by the next.
    void ReleaseLogic(UINT flags, KePoint& pointLP, BOOL again);
    // The Text tool's release with no task: an edit of the text there
    // (none for a static one), else a new text; made active, not started.
    void StartTextTask(KePoint& pointLP);
    // Starts a select task and gives it the press where it all began.
    void StartSelectWithPress(UINT flags);
    // The same for any task.
    void StartTaskWithPress(KelTask* task, UINT flags);
    // The hit graphic's layer becomes the draw layer when the view takes it.
    void AttemptSwitchToObjectLayer(KelGraphic* graphic);
    void ShowSnapPointsForTool(WORD tool);
    // Symbol generation on, or the formal switch off: building is offered.
    BOOL IsSymBuildOffered() const;

    KelView* m_pView = nullptr;
    KelDoc* m_pDoc = nullptr;
    KelTask* m_pActiveTask = nullptr;                    ///< owned
    KelTask* m_pPaused[kMaxPausedTasks] = {};            ///< owned; 0 the latest
    WORD m_pausedCount = 0;
    KelHitTest* m_pHitTest = nullptr;                    ///< owned
    KePoint m_buttonDownDP{0, 0};
    KePoint m_buttonUpDP{0, 0};
    BOOL m_bBeyondJitter = FALSE;
    KePoint m_downLP{0, 0};
    KePoint m_cursorLP{0, 0};
    KePoint m_cursorDP{0, 0};
    BOOL m_bIgnoreUntilPress = FALSE;
    BOOL m_bCaptured = FALSE;
    WORD m_tool = toolSelect;
    WORD m_previousTool = toolSelect;
    BOOL m_bRevertToSelect = FALSE;
    BOOL m_bRevertOption = FALSE;
    BOOL m_bCursorForced = FALSE;
    DWORD m_timeStamp = 0;
    HICON m_lockedCursor = nullptr;
    KeString m_text;                                     ///< for the tips
    DWORD m_actionNo = 0;                                ///< 0: none held
    DWORD m_actionUsers = 0;
};
