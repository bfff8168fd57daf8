// File-name helpers for crash-backup and temporary names.
#pragma once

#include "platform/CString.h"

BOOL FileExists(const char* path);
// Index of the first character after the last '\', '/' or ':'; 0 if none.
int GetStartFileName(const char* path);
// The folder part of path with its trailing separator, or empty.
void GetFileJustPath(const CString& path, CString& folder);

// A new file in path's folder named prefix + at least four hex digits from
// 2bfc + "." + extension ("tmp" and "~tmp" when null). The file is created
// empty and exclusively (mode 0600, no link followed), so no one else can
// have prepared or redirected the name handed out. FALSE when none of a
// bounded number of names can be created.
BOOL GetUniqueFileName(const CString& path, CString& result, const char* extension,
                       const char* prefix);
// The same, with the new file left open for writing in file.
class CFile;
BOOL OpenUniqueFile(const CString& path, CFile& file, CString& result, const char* extension,
                    const char* prefix);
// Renames path to such a name without ever replacing an existing file;
// result is the new name.
BOOL FileRenameUnique(const CString& path, CString& result, const char* extension,
                      const char* prefix);
