#include "cadimport/CadProgress.h"

#include "cadimport/CadStringIds.h"
#include "cadimport/CadStrings.h"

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
};

ProgressState g_progress;

BOOL IsBlank(char c) { return c == ' ' || c == '\t'; }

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
    g_progress = ProgressState();
    g_progress.started = TRUE;
    g_progress.status = ProgressStatusText(path);
    g_progress.cancelShown = TRUE;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        g_progress.total = ULONGLONG(st.st_size);
    return TRUE;
}

void ProgressSetTotal(ULONGLONG total) { g_progress.total = total; }

void ProgressSetStatus(UINT id)
{
    CadLoadString(id, g_progress.status);
    g_progress.lastPercent = kNoPercent;
}

void ProgressShowCancel(BOOL show) { g_progress.cancelShown = show; }

void ProgressOnCommand() { g_progress.cancelled = TRUE; }

BOOL ProgressStep(ULONGLONG position)
{
    if (g_progress.started && g_progress.total != 0) {
        const DWORD percent = ProgressPercent(position, g_progress.total);
        if (percent != g_progress.lastPercent)
            g_progress.lastPercent = percent;
    }
    return !g_progress.cancelled;
}

void ProgressClose() { g_progress.started = FALSE; }

CString ProgressStatus() { return g_progress.status; }
ULONGLONG ProgressTotal() { return g_progress.total; }
DWORD ProgressLastPercent() { return g_progress.lastPercent; }
BOOL ProgressCancelShown() { return g_progress.cancelShown; }
BOOL ProgressIsOpen() { return g_progress.started; }
