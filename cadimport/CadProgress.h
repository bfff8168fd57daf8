// The progress of an import: the status text, the percentage of the file
// read so far, and the user's Cancel, which makes the next step give FALSE.
#pragma once

#include "platform/CString.h"
#include "platform/WinHandles.h"

// "Importing: " and the first 12 characters of the file name (after the
// last '/'; blanks and tabs at either end of the path removed).
CString ProgressStatusText(const char* path);

// position * 100 / total in whole numbers, in 64 bits; 0 for a total of 0.
DWORD ProgressPercent(ULONGLONG position, ULONGLONG total);

// Starts the progress of an import of the open file fd; the total is the
// file's size, the position is kept. The modeless dialog "DXF Import"
// comes up over the import's owner, its Cancel shown; without an owner
// there is no dialog.
BOOL ProgressStart(const char* path, int fd);
void ProgressSetTotal(ULONGLONG total);
// The status line becomes string id; the percentage is hidden until the
// next step shows one.
void ProgressSetStatus(UINT id);
void ProgressShowCancel(BOOL show);
// The dialog's commands: any of them (Cancel) cancels the import.
void ProgressOnCommand();
// Runs every message waiting for the thread (the dialog's through the
// dialog) and shows the percentage of position. FALSE once the user
// cancelled.
BOOL ProgressStep(ULONGLONG position);
void ProgressClose();

// What the progress shows now.
CString ProgressStatus();
ULONGLONG ProgressTotal();
DWORD ProgressLastPercent();   ///< 0xFFFFFFFF before the first step and after a status
BOOL ProgressCancelShown();
BOOL ProgressIsOpen();
HWND ProgressDialog();          ///< null when none is shown
