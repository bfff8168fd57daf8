// The platform's file-system calls over POSIX. Paths are Linux paths;
// names keep the platform's so callers read as they did.
#pragma once

#include "platform/CString.h"
#include "platform/windef.h"

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

// INVALID_FILE_ATTRIBUTES when nothing is at the path.
DWORD GetFileAttributesA(const char* path);
#define GetFileAttributes GetFileAttributesA

// Whether this user may write the file at path: FALSE when the file system
// says no or when the layer holds the path read-only.
BOOL IsPathWritable(const char* path);
// Holds path read-only from now on whatever its mode (FALSE lifts it), as
// a user without write permission would find it: root may write any file,
// so the read-only branches are shown to every user this way.
void HoldPathReadOnly(const char* path, BOOL readOnly);

// Fails, as on the platform, when the target exists; never replaces it.
BOOL MoveFileA(const char* from, const char* to);
#define MoveFile MoveFileA

// With MOVEFILE_REPLACE_EXISTING an existing file at to is replaced in
// one step (never a folder); without it, as MoveFile.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
BOOL MoveFileExA(const char* from, const char* to, DWORD flags);
#define MoveFileEx MoveFileExA

BOOL DeleteFileA(const char* path);
#define DeleteFile DeleteFileA

// The private temporary folder, with a trailing '/': a folder of this user
// under the XDG state folder, mode 0700, kept across reboots. Refused (0)
// when it is a link or not the user's. Returns the length written, or the
// size needed when the buffer is too small.
DWORD GetTempPathA(DWORD bufferLength, char* buffer);
#define GetTempPath GetTempPathA

// The running program's path (the module argument is not used); the
// length written, 0 on failure, the buffer's size when it was too small.
DWORD GetModuleFileNameA(void* module, char* buffer, DWORD size);
#define GetModuleFileName GetModuleFileNameA

// The errno of the last failed call of this file.
DWORD GetLastError();

// Whether two paths name the same file: both made canonical (links and
// ".." resolved, as far as the path exists), then compared exactly.
BOOL AfxComparePath(const char* first, const char* second);
// The canonical form of path, or path itself when it is empty.
CString AfxCanonicalPath(const char* path);
// Equal but for the case of ASCII letters (file-name extensions).
BOOL AfxCompareNoCaseAscii(const char* first, const char* second);
