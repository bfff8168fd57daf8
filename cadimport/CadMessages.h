// How the library talks to the user during an import: warnings about the
// DXF data go to the log file "CADIMPORT.LOG" (in the private temporary
// folder) and to the messages window; application errors (memory, files,
// resources) are collected in an error text for the owner. Texts come from
// the library's string table; only those strings are formats, and what a
// file holds is always an argument.
//
// The log belongs to one import: InitMessages starts it afresh, the first
// warning of the import empties the file, and an import without warnings
// leaves it alone. Outside an import that holds it, each write opens and
// closes the file.
#pragma once

#include "platform/CString.h"
#include "platform/WinHandles.h"

// Codes of the application error channel.
constexpr UINT kAppErrRecord = 257;          ///< record an error for the owner
constexpr UINT kAppErrWinFailure = 260;      ///< the Windows-failure box
constexpr UINT kAppErrRecordAndClose = 261;  ///< record, then close the owner
constexpr UINT kAppErrShow = 1873;           ///< show what is pending
constexpr UINT kAppErrInit = 1874;           ///< forget every pending error
constexpr UINT kAppErrNone = 256;            ///< the pending id when none is

// Loads string id, formats it with the arguments and writes it to the log
// and the messages window. Always TRUE, so a reader that warns goes on.
BOOL LogMessage(UINT id, ...);

// While an import holds it, the log file stays open from its first write
// and its lines go out in pieces; releasing writes what is held and closes
// it. The file ends with the same bytes as when each line is written on
// its own.
void HoldLogOpen();
void ReleaseLog();

// Loads string id and formats it with the arguments; FALSE, with
// application error 503, when the library has no such string.
BOOL FormatById(CString& out, UINT id, ...);

// Writes a message already formatted, as LogMessage does.
void WriteLogMessage(const CString& message);

// Loads and formats string id and shows it in a box over the owner,
// captioned "CADIMPORT"; the Windows-failure box when it cannot be shown.
BOOL MessageBoxById(UINT id, ...);

// After an import: shows the number of warnings when there were any, and
// starts the count afresh.
void ShowWarningCount();

// The window that owns the current import's boxes and windows.
void SetImportOwner(HWND owner);
HWND ImportOwner();

// Formats string id and makes it the pending log header (append FALSE) or
// extends it; the header is written before the first warning.
BOOL SetLogHeader(UINT id, BOOL append, ...);

// The application error channel; see the codes above.
BOOL AppError(UINT code, UINT id, ...);

// Starts the message state of an import.
BOOL InitMessages();

// What an import has told so far.
DWORD LogWarningCount();
CString LogFilePath();       ///< where the log is written; empty when no folder
UINT PendingAppErrorId();    ///< kAppErrNone when nothing is pending
CString PendingAppErrorText();
BOOL CloseOwnerAfterErrors();
