/*
 * Creates and runs dialogs, modal through windialog::RunModal and modeless through
 * windialog::Create. Both ways set HookNextCreate to this object around the creation and clear it
 * afterwards. WM_INITDIALOG then arrives at HandleInitDialog, which lets the default handling and
 * OnInitDialog run before it decides whether to centre the window.
 */
#include "platform/CDialog.h"

#include "platform/CWinApp.h"
#include "platform/intern/WinCore.h"
#include "platform/intern/WinDialog.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(WORD(templateId))), m_nIDHelp(templateId), m_pParentWnd(parent)
{
}

CDialog::CDialog(LPCSTR templateName, CWnd* parent) : m_pParentWnd(parent)
{
    // An integer id packed into a pointer is no string and must not be copied. A real name is
    // copied, so that it outlives the caller's buffer.
    if (IS_INTRESOURCE(templateName)) {
        m_lpszTemplateName = templateName;
    } else {
        m_strTemplateName = templateName;
        m_lpszTemplateName = m_strTemplateName;
    }
}

HWND CDialog::OwnerForModal() const
{
    // A child window cannot own another, hence the step up to the top-level window. A parent with
    // no window yet falls through to the main window.
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        return wincore::TopLevelOf(m_pParentWnd->m_hWnd);
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

INT_PTR CDialog::DoModal()
{
    // Null after the default constructor, or when a null name was given.
    if (!m_lpszTemplateName)
        return -1;
    return windialog::RunModal(nullptr, m_lpszTemplateName, OwnerForModal(), nullptr, 0,
                               [this](bool before) { HookNextCreate(before ? this : nullptr); });
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDHelp = templateId;
    return Create(MAKEINTRESOURCE(WORD(templateId)), parent);
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent)
{
    if (!IS_INTRESOURCE(templateName)) {
        m_strTemplateName = templateName;
        templateName = m_strTemplateName;
    }
    m_lpszTemplateName = templateName;
    // A null parent keeps the one given to the constructor.
    if (parent)
        m_pParentWnd = parent;
    windialog::Template t;
    if (!windialog::FindTemplate(nullptr, templateName, t))
        return FALSE;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : (AfxGetMainWnd() ? AfxGetMainWnd()->m_hWnd : nullptr);
    HookNextCreate(this);
    HWND dlg = windialog::Create(nullptr, t, owner, nullptr, 0, false);
    // Cleared after a failure too, so the object is not left waiting for a window created later.
    HookNextCreate(nullptr);
    return dlg != nullptr;
}

void CDialog::EndDialog(int result)
{
    ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    RECT before{};
    // Taken before Default and OnInitDialog, so a move by either shows as a changed left or top. A
    // change of size alone does not count.
    GetWindowRect(&before);
    Default();
    // May destroy the window, hence the test of m_hWnd before it is used again. The result goes
    // back to the platform: TRUE lets it set the initial focus.
    const BOOL focus = OnInitDialog();
    // A modal dialog (its owner disabled, or none) opens centred on its
    // owner, unless it placed or showed itself while it started.
    if (!m_hWnd || (GetStyle() & (WS_CHILD | WS_VISIBLE)))
        return focus;
    RECT after{};
    GetWindowRect(&after);
    const CWnd* owner = GetWindow(GW_OWNER);
    if (after.left == before.left && after.top == before.top && (!owner || !owner->IsWindowEnabled()))
        CenterWindow();
    return focus;
}

BOOL CDialog::OnInitDialog()
{
    // An override should call this before it uses members bound by DDX_Control, which get their
    // windows in this exchange.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A refused value leaves the dialog open.
    if (!UpdateData(TRUE))
        return;
    // EndDialog is meant for modal runs; a dialog made with Create should override OnOK and
    // OnCancel and destroy its window.
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // TRUE says that the first parameter is a window handle. With 0, as in the two methods below,
    // it is a direction: 0 for next, 1 for previous.
    if (control)
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::NextDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    SendMessage(WM_NEXTDLGCTL, 1, 0);
}

void CDialog::SetDefID(UINT id)
{
    SendMessage(DM_SETDEFID, id);
}

DWORD CDialog::GetDefID() const
{
    // The id is in the low word; the high word holds DC_HASDEFID when there is a default button.
    return DWORD(SendMessage(DM_GETDEFID));
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    ::MapDialogRect(m_hWnd, rect);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // A modeless dialog gets its keys here; a modal one in its own loop.
    if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    // TRUE means the message has been handled and must not be dispatched again.
    return ::IsDialogMessage(m_hWnd, msg);
}
