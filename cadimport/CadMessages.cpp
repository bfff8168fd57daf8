/*
 * Carries two separate channels. Warnings are formatted from the string table, then go to the
 * messages window and through WriteToLog to the log file, with g_log holding the file, the pending
 * header and the count. Application errors gather in g_errors, and the owner is sent a WM_COMMAND
 * that it answers by calling AppError with kAppErrShow. Failures of the log itself are recorded as
 * application errors, so they do not come back into the log. InitMessages has to run before the
 * first message of an import, because it resets both states and loads the texts of the
 * Windows-failure box.
 */
#include "cadimport/CadMessages.h"

#include "cadimport/CadMessageWindow.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/CadStrings.h"
#include "cadimport/CadTransfer.h"
#include "platform/FileApi.h"
#include "platform/MessageBox.h"
#include "platform/WinUser.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char kLogName[] = "CADIMPORT.LOG";
// Used twice: as the largest single write, and as the amount of held text that makes WriteToLog
// flush.
constexpr size_t kWritePiece = 32768;
constexpr int kWinFailureLength = 100;

struct LogState {
    CString header;           ///< written before the first warning
    BOOL headerPending = FALSE;
    DWORD count = 0;          ///< messages written in this import
    BOOL firstWrite = TRUE;   ///< the next write empties the file
    CString path;             ///< as the first write of the import opened it
    BOOL hold = FALSE;        ///< keep the file open between writes
    int fd = -1;              ///< open while held
    std::string pending;      ///< lines not yet written
};

// The text belongs to pendingId: while that is kAppErrNone, the next error replaces the text
// instead of extending it.
struct ErrorState {
    UINT pendingId = kAppErrNone;
    CString text;
    BOOL closeOwner = FALSE;
    CString winFailureText;
    CString winFailureCaption;
};

LogState g_log;
ErrorState g_errors;
HWND g_owner = nullptr;

// Most messages fit the first try.
CString FormatV(const char* format, va_list args)
{
    char first[512];
    va_list copy;
    // The first vsnprintf uses up the copy, which leaves args unread for the second call when the
    // text is too long.
    va_copy(copy, args);
    const int n = std::vsnprintf(first, sizeof(first), format, copy);
    va_end(copy);
    if (n <= 0)
        return CString();
    // n leaves out the terminator: 511 characters still fit the 512 bytes, 512 take the second
    // path with a buffer of 513.
    if (size_t(n) < sizeof(first))
        return CString(first, n);
    std::string out(size_t(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(size_t(n));
    return CString(out);
}

BOOL EndsWithLineFeed(const CString& s)
{
    return !s.IsEmpty() && s[s.GetLength() - 1] == '\n';
}

CString TempLogPath()
{
    char folder[MAX_PATH * 4];
    const DWORD n = GetTempPathA(sizeof(folder), folder);
    // A folder that does not fit is reported by a returned length of at least the buffer size, so
    // that counts as failure too. The log name is appended as is, so the folder must end in a
    // separator.
    if (n == 0 || n >= sizeof(folder))
        return CString();
    return CString(folder) + kLogName;
}

// The folder is private, but the name is fixed: never follow a link and
// accept only a regular file of ours.
int OpenLog(const CString& path, BOOL create)
{
    // O_TRUNC is left out on purpose: the file is emptied by ftruncate below, after the checks, so
    // a file that fails them keeps its contents.
    const int flags = O_WRONLY | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0);
    int fd = -1;
    do
        fd = ::open(path, flags, 0600);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    struct stat st {};
    // The mode given to open applies only to a file it creates; fchmod brings an existing log to
    // 0600 as well.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid() ||
        ::fchmod(fd, 0600) != 0 || (create && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A write may take fewer bytes than asked, so the loop advances by what was taken. An interrupted
// write is repeated; a result of 0 counts as failure, or the loop could run forever.
BOOL WriteAll(int fd, const char* data, size_t size)
{
    while (size) {
        const size_t piece = size < kWritePiece ? size : kWritePiece;
        const ssize_t n = ::write(fd, data, piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FALSE;
        data += n;
        size -= size_t(n);
    }
    return TRUE;
}

void AddLine(std::string& out, const CString& text)
{
    out.append(text.GetString(), size_t(text.GetLength()));
    if (!EndsWithLineFeed(text))
        out += "\r\n";
}

// Writes what is held; a failure is told once for the lines it lost.
void FlushLog()
{
    if (g_log.fd < 0 || g_log.pending.empty())
        return;
    const BOOL ok = WriteAll(g_log.fd, g_log.pending.data(), g_log.pending.size());
    // Cleared whether or not the write succeeded, so lost lines are not written again by a later
    // flush.
    g_log.pending.clear();
    if (!ok)
        AppError(kAppErrRecord, IDS_CAD_WRITE_FAILED, g_log.path.GetString());
}

// The flush comes first because FlushLog does nothing without an open descriptor. With no file
// open the call has no effect.
void CloseLog()
{
    FlushLog();
    if (g_log.fd >= 0)
        ::close(g_log.fd);
    g_log.fd = -1;
}

void WriteToLog(const CString& message)
{
    if (g_log.fd < 0) {
        // Later writes reuse the path of the first, so one import stays in one file even if the
        // temporary folder changes meanwhile.
        CString path = g_log.firstWrite ? TempLogPath() : g_log.path;
        const int fd = path.IsEmpty() ? -1 : OpenLog(path, g_log.firstWrite);
        if (fd < 0) {
            AppError(kAppErrRecord, IDS_CAD_OPEN_FAILED, path.IsEmpty() ? kLogName : path.GetString());
            return;
        }
        // Set only after a successful open: if the open fails, the next message tries again to
        // create and empty the file.
        g_log.firstWrite = FALSE;
        g_log.path = path;
        // The file is opened without O_APPEND and starts at offset 0, so a reopened log would be
        // overwritten without this seek.
        if (::lseek(fd, 0, SEEK_END) < 0) {
            ::close(fd);
            AppError(kAppErrRecord, IDS_CAD_WRITE_FAILED, path.GetString());
            return;
        }
        g_log.fd = fd;
    }
    // The header goes out once, ahead of the first message that finds the file open, and is then
    // forgotten.
    if (g_log.headerPending) {
        AddLine(g_log.pending, g_log.header);
        g_log.header.Empty();
        g_log.headerPending = FALSE;
    }
    AddLine(g_log.pending, message);
    ++g_log.count;
    if (!g_log.hold)
        CloseLog();
    else if (g_log.pending.size() >= kWritePiece)
        FlushLog();
}

// The last resort when even a text cannot be had: no parent, so it shows
// whatever state the owner is in.
void ShowWinFailure()
{
    MessageBox(GetFocus(), g_errors.winFailureText, g_errors.winFailureCaption,
               MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
}

// GetKeyState reports a pressed key in the top bit, which makes its signed result negative.
BOOL MouseButtonDown()
{
    return GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0;
}

// Shows what is pending and forgets it once shown. A box must not come up
// under a button the user still holds: the command comes round again.
void ShowPendingErrors()
{
    if (MouseButtonDown()) {
        // Posted, not sent, so the queue can deliver the button's release before the command
        // returns here.
        if (g_owner)
            PostMessage(g_owner, WM_COMMAND, kAppErrShow, 0);
        return;
    }
    if (g_errors.pendingId == kAppErrNone)
        return;
    CString caption;
    CadLoadString(IDS_CAD_WIN_FAILURE_CAPTION, caption);
    // A result of 0 means the box could not be shown; the text then stays pending for the next
    // kAppErrShow.
    if (MessageBox(GetFocus(), g_errors.text, caption, MB_OK | MB_ICONEXCLAMATION) != 0) {
        g_errors.text.Empty();
        g_errors.pendingId = kAppErrNone;
        if (g_errors.closeOwner && g_owner)
            PostMessage(g_owner, WM_CLOSE, 0, 0);
    }
}

BOOL RecordError(UINT id, BOOL closeOwner, va_list args)
{
    CString format;
    if (!CadLoadString(id, format)) {
        ShowWinFailure();
        return FALSE;
    }
    // Gives each error a line of its own in the collected text.
    format += '\n';
    const CString text = FormatV(format, args);
    if (closeOwner)
        g_errors.closeOwner = TRUE;
    if (g_errors.pendingId == kAppErrNone) {
        g_errors.pendingId = id;
        g_errors.text = text;
        // The owner is told once; it may ask for the errors with the same
        // command.
        if (g_owner)
            PostMessage(g_owner, WM_COMMAND, kAppErrShow, 0);
    } else {
        // pendingId stays that of the first error; with two errors recorded, the owner gets one
        // command and one box with both lines.
        g_errors.text += text;
    }
    return TRUE;
}

BOOL FormatByIdV(CString& out, UINT id, va_list args)
{
    const CString* format = CadFindString(id);
    if (!format) {
        // Reported as an application error, not logged: logging it would look up another string
        // and could end up here again.
        AppError(kAppErrRecord, IDS_CAD_NO_STRING);
        return FALSE;
    }
    out = FormatV(*format, args);
    return TRUE;
}

CString LoadBounded(UINT id, int n)
{
    CString text;
    CadLoadString(id, text);
    return text.Left(n);
}

} // namespace

// A missing string leaves an application error and no log line, yet the result is still TRUE.
BOOL LogMessage(UINT id, ...)
{
    va_list args;
    va_start(args, id);
    CString message;
    const BOOL found = FormatByIdV(message, id, args);
    va_end(args);
    if (found)
        WriteLogMessage(message);
    return TRUE;
}

BOOL FormatById(CString& out, UINT id, ...)
{
    va_list args;
    va_start(args, id);
    const BOOL found = FormatByIdV(out, id, args);
    va_end(args);
    return found;
}

void WriteLogMessage(const CString& message)
{
    // The two outputs are independent: without an owner or a window the message still reaches the
    // file, and a failed file does not keep it from the window.
    ShowInMessageWindow(g_owner, message);
    WriteToLog(message);
}

BOOL SetLogHeader(UINT id, BOOL append, ...)
{
    CString format;
    if (!CadLoadString(id, format)) {
        AppError(kAppErrRecord, IDS_CAD_NO_STRING);
        return FALSE;
    }
    va_list args;
    va_start(args, append);
    const CString text = FormatV(format, args);
    va_end(args);
    // Appending after the header was already written starts a new one, which then precedes the
    // next message.
    if (append && g_log.headerPending)
        g_log.header += text;
    else
        g_log.header = text;
    g_log.headerPending = TRUE;
    return TRUE;
}

// Only the two record codes read id and the arguments; other callers pass 0. The result is FALSE
// only when the text of an error to be recorded cannot be loaded.
BOOL AppError(UINT code, UINT id, ...)
{
    va_list args;
    va_start(args, id);
    BOOL result = TRUE;
    switch (code) {
    case kAppErrInit:
        // A text left from an earlier import is dropped with its id.
        g_errors = ErrorState();
        // Loaded after the reset, which would wipe them, and kept so that ShowWinFailure needs no
        // string lookup at the moment of failure.
        g_errors.winFailureText = LoadBounded(IDS_CAD_WIN_FAILURE, kWinFailureLength);
        g_errors.winFailureCaption = LoadBounded(IDS_CAD_WIN_FAILURE_CAPTION, kWinFailureLength);
        break;
    case kAppErrRecord:
    case kAppErrRecordAndClose:
        result = RecordError(id, code == kAppErrRecordAndClose, args);
        break;
    case kAppErrWinFailure:
        ShowWinFailure();
        break;
    case kAppErrShow:
        ShowPendingErrors();
        break;
    default:
        break;
    }
    va_end(args);
    return result;
}

BOOL MessageBoxById(UINT id, ...)
{
    CString format;
    if (!CadLoadString(id, format)) {
        AppError(kAppErrRecord, IDS_CAD_NO_STRING);
        return FALSE;
    }
    va_list args;
    va_start(args, id);
    const CString text = FormatV(format, args);
    va_end(args);
    // A box that cannot be shown falls back on the preloaded failure texts.
    if (MessageBox(g_owner, text, "CADIMPORT", MB_OK | MB_ICONEXCLAMATION) == 0) {
        ShowWinFailure();
        return FALSE;
    }
    return TRUE;
}

// Opens nothing itself; the next message does, and the file then stays open.
void HoldLogOpen() { g_log.hold = TRUE; }

void ReleaseLog()
{
    // Lines short of the 32,768-byte mark may still be in memory here; CloseLog writes them out.
    g_log.hold = FALSE;
    CloseLog();
}

void ShowWarningCount()
{
    // What the box points at must be in the file while it shows.
    FlushLog();
    if (g_log.count != 0)
        MessageBoxById(IDS_CAD_WARNING_COUNT, g_log.count);
    g_log.count = 0;
}

// May be null: errors are then collected without a command being posted, and no messages window is
// opened.
void SetImportOwner(HWND owner) { g_owner = owner; }
HWND ImportOwner() { return g_owner; }

BOOL InitMessages()
{
    // Must precede CloseLog: if lines left from an earlier import cannot be written, that error is
    // recorded in the fresh state instead of being wiped.
    AppError(kAppErrInit, 0);
    CloseLog();
    if (!RegisterMessageWindowClass())
        return FALSE;
    g_log.header.Empty();
    g_log.headerPending = FALSE;
    g_log.count = 0;
    g_log.firstWrite = TRUE;
    SetArrowMeasure(0, -40);
    return TRUE;
}

DWORD LogWarningCount() { return g_log.count; }
// Worked out anew from the temporary folder, so it has an answer before the first write.
CString LogFilePath() { return TempLogPath(); }
UINT PendingAppErrorId() { return g_errors.pendingId; }
CString PendingAppErrorText() { return g_errors.text; }
BOOL CloseOwnerAfterErrors() { return g_errors.closeOwner; }
