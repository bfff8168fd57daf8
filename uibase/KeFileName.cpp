/*
 * Builds numbered names in the folder of a given path, then either creates a new file under one or
 * moves an existing file to one. GetUniqueFileName is OpenUniqueFile followed by a close.
 * FileRenameUnique runs its own search over the same numbers.
 */
#include "uibase/KeFileName.h"

#include "platform/CFile.h"
#include "platform/FileApi.h"

#include <cerrno>

namespace {

// Resource limit, not a format maximum: how many numbers are tried.
constexpr int kUniqueNameAttempts = 0x10000;
constexpr int kFirstUniqueNumber = 0x2BFC;
// How many free names FileRenameUnique tries before it gives up.
constexpr int kRenameAttempts = 11;

// Folder "C:\a\", prefix "~tmp", number 0x2BFC and extension "tmp" give "C:\a\~tmp2bfc.tmp".
// Numbers above 0xffff take five digits.
CString Candidate(const CString& folder, const char* prefix, int n, const char* extension)
{
    CString name;
    name.Format("%s%s%04x.%s", folder.GetString(), prefix, n, extension);
    return name;
}

} // namespace

BOOL FileExists(const char* path)
{
    // A directory has attributes too, so it counts as existing.
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

int GetStartFileName(const char* path)
{
    // In "C:\a\b.txt" the separators at 1, 2 and 4 move start to 2, 3 and finally 5. A path ending
    // in a separator gives its full length.
    int start = 0;
    for (int i = 0; path[i]; ++i)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            start = i + 1;
    return start;
}

void GetFileJustPath(const CString& path, CString& folder)
{
    folder = path.Left(GetStartFileName(path));
}

BOOL OpenUniqueFile(const CString& path, CFile& file, CString& result, const char* extension,
                    const char* prefix)
{
    CString folder;
    GetFileJustPath(path, folder);
    if (!extension)
        extension = "tmp";
    if (!prefix)
        prefix = "~tmp";
    // The last number is 0x2BFC + 0xFFFF = 0x12BFB, which makes 65536 numbers counting both ends.
    return OpenNumberedNewFile(folder, prefix, kFirstUniqueNumber, kFirstUniqueNumber + kUniqueNameAttempts - 1,
                               extension, file, result);
}

BOOL GetUniqueFileName(const CString& path, CString& result, const char* extension,
                       const char* prefix)
{
    CFile file;
    if (!OpenUniqueFile(path, file, result, extension, prefix))
        return FALSE;
    // The empty file stays on disk and keeps the name taken.
    file.Close();
    return TRUE;
}

BOOL FileRenameUnique(const CString& path, CString& result, const char* extension,
                      const char* prefix)
{
    CString folder;
    GetFileJustPath(path, folder);
    if (!extension)
        extension = "tmp";
    if (!prefix)
        prefix = "~tmp";
    int tried = 0;
    for (int i = 0; i < kUniqueNameAttempts && tried < kRenameAttempts; ++i) {
        const CString candidate = Candidate(folder, prefix, kFirstUniqueNumber + i, extension);
        // Names already in use are passed over without counting; only attempted moves use up
        // kRenameAttempts.
        if (FileExists(candidate))
            continue;
        ++tried;
        // The move never replaces a file, so a name taken meanwhile is skipped.
        if (MoveFileA(path, candidate)) {
            result = candidate;
            return TRUE;
        }
        if (GetLastError() != EEXIST)
            return FALSE;
    }
    return FALSE;
}
