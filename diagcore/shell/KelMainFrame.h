// The main frame of the program: the Standard and Shapes bars with the
// framework's Drawing and Layers and Views bars, the tool combo and the
// symbol sample; the status bar with the message, scale and coordinate
// panes; and the automatic backup of the active drawing on timer 555.
// The program derives its own main frame from it.
//
// Auto-backup state: the low byte holds the period as one bit (1, 2, 4, 8
// for every 1, 2, 5, 10 minutes) or kBackupOff; kBackupTimerRunning says
// that timer 555 is set, and is clear whenever it is not.
#pragma once

#include "diagcore/interaction/KelToolBar.h"
#include "diagcore/shell/KelSampleWnd.h"
#include "platform/CMDIFrameWnd.h"
#include "platform/CStatusBar.h"
#include "uibase/KeComboBox.h"

class KelDoc;

#define ID_AUTOBACKUP_1 32829
#define ID_AUTOBACKUP_2 32830
#define ID_AUTOBACKUP_5 32831
#define ID_AUTOBACKUP_10 32832
#define ID_AUTOBACKUP_OFF 32833
#define ID_OPTIONS_CUSTOMISE 32848
#define ID_VIEW_SHAPES_BAR 32851
#define ID_VIEW_DRAWING_BAR 32852
#define ID_VIEW_LAYERS_BAR 32897
#define ID_INDICATOR_COORD 60008
#define ID_INDICATOR_SCALE 60009

class KelMainFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(KelMainFrame)
public:
    enum : WORD { kBackupOff = 0x80, kBackupTimerRunning = 0x100 };
    static constexpr UINT_PTR kBackupTimer = 555;
    static constexpr UINT kBackupInterval = 10000;   ///< ms between looks at the period

    // Off, and the program's managers become the global options' ones.
    KelMainFrame();
    // The program's managers are let go.
    ~KelMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // The active task's status text when it has one, else the string's;
    // either cut at its first line feed.
    void GetMessageString(UINT id, CString& text) const override;

    // The drawing of the active child's active view, or null.
    KelDoc* GetKelDocument() const;
    void SetStatusBarText(const char* text);
    void SetStatusBarText(UINT stringId);
    // What the active view's task manager says of the command, whole.
    BOOL GetMessageString_NonResource(UINT id, CString& text) const;

    // ---- Auto-backup
    // Sets the timer; only then does the period become bit.
    BOOL StartAutoBackupPeriod(int bit);
    void EndAutoBackup();
    BOOL IsAutoBackupFlagSet(int bits) const { return (m_autoBackup & bits) != 0; }
    void SetAutoBackupPeriodFlag(int bits) { m_autoBackup = WORD((m_autoBackup & 0xFF00) | (bits & 0xFF)); }
    void SetAutoBackupTimerRunning(BOOL running);
    BOOL StartAutoBackupTimer();
    void StopAutoBackupTimer();
    // 1, 2, 5 or 10 by the period bit; 0 without one.
    int GetAutoBackupMinutes() const;
    WORD GetAutoBackupState() const { return m_autoBackup; }

    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    KelToolBar& GetStandardBar() { return m_wndToolBar; }
    KelToolBar& GetShapesBar() { return m_wndShapesBar; }
    KeComboBox& GetToolCombo() { return m_wndToolCombo; }
    KelSampleWnd& GetSampleWnd() { return m_wndSample; }

    int OnCreate(LPCREATESTRUCT cs);
    void OnTimer(UINT_PTR id);
    // The global settings (the bars' layout with them) are saved before
    // the documents close.
    void OnClose();
    void OnAutoBackup(UINT id);
    void OnUpdateAutoBackup(CCmdUI* ui);
    void OnOptionsCustomise();
    void OnUpdateCombo(CCmdUI* ui);
    void OnUpdateSampleWnd(CCmdUI* ui);
    void OnUpdatePane(CCmdUI* ui);
    LRESULT OnPromptUpdateLib(WPARAM library, LPARAM);

protected:
    CStatusBar m_wndStatusBar;
    KelToolBar m_wndToolBar;     ///< Standard
    KelToolBar m_wndShapesBar;   ///< Shapes
    WORD m_autoBackup = kBackupOff;
    KeComboBox m_wndToolCombo;
    KelSampleWnd m_wndSample;

    DECLARE_MESSAGE_MAP()
};

// String 57344, the caption of the framework's message boxes.
CString GetAppTitle();
