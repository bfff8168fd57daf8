#include "cadimport/CadProgress.h"

#include "cadimport/CadMessages.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/CadStrings.h"
#include "platform/WinUser.h"

#include <chrono>
#include <cstdio>
#include <sys/stat.h>

namespace {

constexpr int kShownNameLength = 12;
constexpr DWORD kNoPercent = 0xFFFFFFFF;

struct ProgressState {
    BOOL started = FALSE;
    BOOL cancelled = FALSE;
    BOOL cancelShown = FALSE;
    CString status;
    ULONGLONG total = 0;
    DWORD lastPercent = kNoPercent;
    HWND dialog = nullptr;
    BOOL percentShown = FALSE;   ///< controls 514 and 515
    BOOL pumped = FALSE;         ///< messages were run in this import
    std::chrono::steady_clock::time_point lastPump;
};

// The reader steps every 32 groups, far more often than anyone can press
// Cancel: the messages are run at most this often, which keeps a large
// import from spending a quarter of its time in the message queue.
constexpr auto kPumpInterval = std::chrono::milliseconds(10);

ProgressState g_progress;

BOOL IsBlank(char c) { return c == ' ' || c == '\t'; }

// Centred on the owner (on the screen without one), kept inside the screen;
// neither its size, its place among the windows nor the activation change.
void Centre(HWND dialog, HWND owner)
{
    RECT d{}, o{};
    GetWindowRect(dialog, &d);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (!owner || !GetWindowRect(owner, &o))
        o = RECT{0, 0, screenWidth, screenHeight};
    const int width = d.right - d.left, height = d.bottom - d.top;
    int x = (o.left + o.right) / 2 - width / 2;
    int y = (o.top + o.bottom) / 2 - height / 2;
    if (x < 0)
        x = 0;
    else if (x + width > screenWidth)
        x = screenWidth - width;
    if (y < 0)
        y = 0;
    else if (y + height > screenHeight)
        y = screenHeight - height;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowItem(int id, BOOL show)
{
    ShowWindow(GetDlgItem(g_progress.dialog, id), show ? SW_SHOW : SW_HIDE);
}

INT_PTR ProgressProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        g_progress.dialog = dialog;
        g_progress.cancelled = FALSE;
        SetDlgItemText(dialog, IDC_CAD_STATUS, g_progress.status);
        ShowItem(IDC_CAD_COMPLETE, FALSE);
        Centre(dialog, GetParent(dialog));
        return TRUE;
    case WM_COMMAND:
        ProgressOnCommand();
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

CString ProgressStatusText(const char* path)
{
    CString text;
    CadLoadString(IDS_CAD_IMPORTING, text);
    CString whole(path);
    int first = 0, last = whole.GetLength();
    while (first < last && IsBlank(whole[first]))
        ++first;
    while (last > first && IsBlank(whole[last - 1]))
        --last;
    const CString trimmed = whole.Mid(first, last - first);
    return text + trimmed.Mid(trimmed.ReverseFind('/') + 1).Left(kShownNameLength);
}

DWORD ProgressPercent(ULONGLONG position, ULONGLONG total)
{
    if (total == 0)
        return 0;
    // position * 100 fits 64 bits for any file this side of 184 PB.
    return DWORD(position * 100 / total);
}

BOOL ProgressStart(const char* path, int fd)
{
    ProgressClose();
    g_progress = ProgressState();
    g_progress.started = TRUE;
    g_progress.status = ProgressStatusText(path);
    g_progress.cancelShown = TRUE;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        g_progress.total = ULONGLONG(st.st_size);
    // The import goes on without a dialog when none can be made. Without an
    // owner (a caller with no window of its own) it shows none, as it shows
    // no messages window.
    if (ImportOwner())
        CreateDialogParam(CadModule(), MAKEINTRESOURCE(WORD(IDD_CAD_PROGRESS)), ImportOwner(), ProgressProc, 0);
    if (g_progress.dialog)
        ShowWindow(g_progress.dialog, SW_SHOWNOACTIVATE);
    return TRUE;
}

void ProgressSetTotal(ULONGLONG total) { g_progress.total = total; }

void ProgressSetStatus(UINT id)
{
    CadLoadString(id, g_progress.status);
    g_progress.lastPercent = kNoPercent;
    if (g_progress.dialog) {
        SetDlgItemText(g_progress.dialog, IDC_CAD_STATUS, g_progress.status);
        ShowItem(IDC_CAD_PERCENT, FALSE);
        ShowItem(IDC_CAD_COMPLETE, FALSE);
        g_progress.percentShown = FALSE;
    }
}

void ProgressShowCancel(BOOL show)
{
    g_progress.cancelShown = show;
    if (g_progress.dialog)
        ShowItem(IDCANCEL, show);
}

void ProgressOnCommand() { g_progress.cancelled = TRUE; }

BOOL ProgressStep(ULONGLONG position)
{
    // The owner's messages run too; the import has disabled it.
    const auto now = std::chrono::steady_clock::now();
    const BOOL pump = !g_progress.pumped || now - g_progress.lastPump >= kPumpInterval;
    if (pump) {
        g_progress.pumped = TRUE;
        g_progress.lastPump = now;
    }
    MSG msg{};
    while (pump && !g_progress.cancelled && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program's own loop must still see it.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (!g_progress.dialog || !IsDialogMessage(g_progress.dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    if (g_progress.started && g_progress.total != 0) {
        const DWORD percent = ProgressPercent(position, g_progress.total);
        if (percent != g_progress.lastPercent) {
            if (g_progress.dialog) {
                if (!g_progress.percentShown) {
                    ShowItem(IDC_CAD_PERCENT, TRUE);
                    ShowItem(IDC_CAD_COMPLETE, TRUE);
                    g_progress.percentShown = TRUE;
                }
                char text[16];
                std::snprintf(text, sizeof(text), "%lu", static_cast<unsigned long>(percent));
                SetDlgItemText(g_progress.dialog, IDC_CAD_PERCENT, text);
            }
            g_progress.lastPercent = percent;
        }
    }
    return !g_progress.cancelled;
}

void ProgressClose()
{
    if (g_progress.dialog) {
        HWND dialog = g_progress.dialog;
        g_progress.dialog = nullptr;
        DestroyWindow(dialog);
    }
    g_progress.started = FALSE;
}

CString ProgressStatus() { return g_progress.status; }
ULONGLONG ProgressTotal() { return g_progress.total; }
DWORD ProgressLastPercent() { return g_progress.lastPercent; }
BOOL ProgressCancelShown() { return g_progress.cancelShown; }
BOOL ProgressIsOpen() { return g_progress.started; }
HWND ProgressDialog() { return g_progress.dialog; }
