#include "diagcore/shell/KelMainFrame.h"

#include "diagcore/interaction/KelFrameToolBars.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelSymLibDoc.h"

#include "platform/AfxRes.h"
#include "platform/CMenu.h"

namespace {

const UINT s_promptUpdateLib = KelPromptUpdateLibMessage();

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_SCALE, ID_INDICATOR_COORD};

} // namespace

CString GetAppTitle()
{
    CString title;
    title.LoadString(AFX_IDS_APP_TITLE);
    return title;
}

IMPLEMENT_DYNCREATE(KelMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(KelMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_INITMENU()
    ON_COMMAND_RANGE(ID_AUTOBACKUP_1, ID_AUTOBACKUP_OFF, &KelMainFrame::OnAutoBackup)
    ON_UPDATE_COMMAND_UI_RANGE(ID_AUTOBACKUP_1, ID_AUTOBACKUP_OFF, &KelMainFrame::OnUpdateAutoBackup)
    ON_COMMAND(ID_OPTIONS_CUSTOMISE, &KelMainFrame::OnOptionsCustomise)
    ON_COMMAND_EX(ID_VIEW_SHAPES_BAR, &CFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_DRAWING_BAR, &CFrameWnd::OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_LAYERS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_SHAPES_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DRAWING_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_LAYERS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(60005, &KelMainFrame::OnUpdateCombo)
    ON_UPDATE_COMMAND_UI(60020, &KelMainFrame::OnUpdateCombo)
    ON_UPDATE_COMMAND_UI(60021, &KelMainFrame::OnUpdateCombo)
    ON_UPDATE_COMMAND_UI(60023, &KelMainFrame::OnUpdateCombo)
    ON_UPDATE_COMMAND_UI(60006, &KelMainFrame::OnUpdateSampleWnd)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_COORD, &KelMainFrame::OnUpdatePane)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCALE, &KelMainFrame::OnUpdatePane)
    ON_COMMAND(ID_HELP_FINDER, &CFrameWnd::OnHelpFinder)
    ON_COMMAND(ID_HELP, &CFrameWnd::OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, &CFrameWnd::OnContextHelp)
    ON_COMMAND(ID_DEFAULT_HELP, &CFrameWnd::OnHelpFinder)
    ON_REGISTERED_MESSAGE(s_promptUpdateLib, &KelMainFrame::OnPromptUpdateLib)
END_MESSAGE_MAP()

KelMainFrame::KelMainFrame()
{
    if (KelGlobalOptions* global = GetLibGlobalOptions()) {
        g_pKelAppSymLibMgr = global->GetSymLibMgr();
        g_pKelAppTextStyleMgr = global->GetTextStyleMgr();
        g_pKelAppLineStyleMgr = global->GetLineStyleMgr();
    }
}

KelMainFrame::~KelMainFrame()
{
    g_pKelAppSymLibMgr = nullptr;
    g_pKelAppTextStyleMgr = nullptr;
    g_pKelAppLineStyleMgr = nullptr;
}

BOOL KelMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    CMDIFrameWnd::PreCreateWindow(cs);
    return TRUE;
}

int KelMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    if (CMDIFrameWnd::OnCreate(cs) == -1)
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    if (!CreateFrameToolBars(this, this, &m_wndToolBar, &m_wndShapesBar, &m_wndToolCombo, &m_wndSample))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, int(sizeof kIndicators / sizeof kIndicators[0])))
        return -1;
    StartAutoBackupPeriod(4);
    return 0;
}

KelDoc* KelMainFrame::GetKelDocument() const
{
    CMDIChildWnd* child = MDIGetActive();
    CView* view = child ? child->GetActiveView() : nullptr;
    return view ? dynamic_cast<KelDoc*>(view->GetDocument()) : nullptr;
}

void KelMainFrame::SetStatusBarText(const char* text)
{
    if (m_wndStatusBar.m_hWnd)
        m_wndStatusBar.SetPaneText(0, text ? text : "");
}

void KelMainFrame::SetStatusBarText(UINT stringId)
{
    CString text;
    text.LoadString(stringId);
    SetStatusBarText(text.GetString());
}

BOOL KelMainFrame::GetMessageString_NonResource(UINT id, CString& text) const
{
    CFrameWnd* frame = const_cast<KelMainFrame*>(this)->GetActiveFrame();
    auto* view = frame ? dynamic_cast<KelView*>(frame->GetActiveView()) : nullptr;
    KelTaskMgr* tasks = view ? view->GetTaskMgr() : nullptr;
    return tasks && tasks->GetMessageString(id, text);
}

void KelMainFrame::GetMessageString(UINT id, CString& text) const
{
    if (!GetMessageString_NonResource(id, text)) {
        CMDIFrameWnd::GetMessageString(id, text);
        return;
    }
    if (const int nl = text.Find('\n'); nl >= 0)
        text = text.Left(nl);
}

// ---- Auto-backup

void KelMainFrame::SetAutoBackupTimerRunning(BOOL running)
{
    m_autoBackup = running ? WORD(m_autoBackup | kBackupTimerRunning) : WORD(m_autoBackup & ~kBackupTimerRunning);
}

BOOL KelMainFrame::StartAutoBackupTimer()
{
    StopAutoBackupTimer();
    // The running bit follows the timer: a failed set leaves it clear, so
    // no period shows as running while no backup can come.
    const BOOL set = m_hWnd && SetTimer(kBackupTimer, kBackupInterval, nullptr) != 0;
    SetAutoBackupTimerRunning(set);
    return set;
}

void KelMainFrame::StopAutoBackupTimer()
{
    if (IsAutoBackupFlagSet(kBackupTimerRunning) && m_hWnd)
        KillTimer(kBackupTimer);
    SetAutoBackupTimerRunning(FALSE);
}

BOOL KelMainFrame::StartAutoBackupPeriod(int bit)
{
    if (!StartAutoBackupTimer())
        return FALSE;
    SetAutoBackupPeriodFlag(bit);
    return TRUE;
}

void KelMainFrame::EndAutoBackup()
{
    StopAutoBackupTimer();
    SetAutoBackupPeriodFlag(kBackupOff);
}

int KelMainFrame::GetAutoBackupMinutes() const
{
    if (IsAutoBackupFlagSet(1))
        return 1;
    if (IsAutoBackupFlagSet(2))
        return 2;
    if (IsAutoBackupFlagSet(4))
        return 5;
    if (IsAutoBackupFlagSet(8))
        return 10;
    return 0;
}

void KelMainFrame::OnAutoBackup(UINT id)
{
    if (id == ID_AUTOBACKUP_OFF)
        EndAutoBackup();
    else
        StartAutoBackupPeriod(1 << (id - ID_AUTOBACKUP_1));
}

void KelMainFrame::OnUpdateAutoBackup(CCmdUI* ui)
{
    const int bit = ui->m_nID == ID_AUTOBACKUP_OFF ? kBackupOff : 1 << (ui->m_nID - ID_AUTOBACKUP_1);
    ui->SetCheck(IsAutoBackupFlagSet(bit) ? 1 : 0);
}

void KelMainFrame::OnTimer(UINT_PTR id)
{
    KelDoc* doc = GetKelDocument();
    if (doc && id == kBackupTimer && !IsAutoBackupFlagSet(kBackupOff)) {
        // No tick may come while a slow backup writes.
        StopAutoBackupTimer();
        doc->OnAutoBackupTimer(GetAutoBackupMinutes());
        StartAutoBackupTimer();
    }
    Default();
}

void KelMainFrame::OnClose()
{
    if (KelGlobalOptions* global = GetLibGlobalOptions())
        global->SaveGlobalSettings();
    CMDIFrameWnd::OnClose();
}

void KelMainFrame::OnOptionsCustomise()
{
    if (m_wndToolBar.m_hWnd)
        m_wndToolBar.SendMessage(TB_CUSTOMIZE);
}

void KelMainFrame::OnUpdateCombo(CCmdUI* ui)
{
    // Reached only when no view updated the combo: there is nothing to show.
    CWnd* combo = ui->m_pOther;
    if (combo && combo->m_hWnd && combo->IsWindowEnabled()) {
        combo->SendMessage(CB_RESETCONTENT);
        ui->Enable(FALSE);
    }
}

void KelMainFrame::OnUpdateSampleWnd(CCmdUI* ui)
{
    if (CWnd* sample = ui->m_pOther; sample && sample->m_hWnd)
        sample->ShowWindow(SW_HIDE);
}

void KelMainFrame::OnUpdatePane(CCmdUI* ui)
{
    ui->SetText("");
}

LRESULT KelMainFrame::OnPromptUpdateLib(WPARAM library, LPARAM)
{
    KelGlobalOptions* global = GetLibGlobalOptions();
    if (global && global->GetSymLibMgr())
        global->GetSymLibMgr()->OnPromptUpdateLib(reinterpret_cast<KelSymbolLibrary*>(library),
                                                  global->GetTextStyleMgr(), global->GetLineStyleMgr());
    return 0;
}
