/*
 * Carries out Win32-style file calls with POSIX ones, leaving the errno value of a failed call in
 * a per-thread last error that success does not reset. A process-wide set of paths held read-only,
 * guarded by a mutex, can overrule the file system's permissions in IsPathWritable, and
 * GetFileAttributesA reports through that same test. The helpers at the end compare paths by
 * canonical form and texts without regard to ASCII case.
 */
#include "platform/FileApi.h"
#include "platform/WinBase.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

thread_local DWORD g_lastError = 0;

// Returns FALSE so that a caller can record and return in one statement; functions that return a
// DWORD drop it with the comma operator and give 0.
BOOL Fail(int err)
{
    g_lastError = DWORD(err);
    return FALSE;
}

// Makes a folder 0700, or accepts one that is a real folder of ours, made private.
bool EnsurePrivateDir(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    // lstat does not follow links, so a link at path fails the folder test even when it leads to a
    // folder.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    return (st.st_mode & 0077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

// Paths held read-only, by their canonical form when they exist.
std::mutex g_heldMutex;
std::set<std::string> g_heldReadOnly;

std::string HeldName(const char* path)
{
    char resolved[PATH_MAX];
    // Two spellings of one existing file, such as /tmp/x and /tmp/./x, thus share one entry.
    return ::realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

} // namespace

DWORD GetLastError() { return g_lastError; }

void SetLastError(DWORD error) { g_lastError = error; }

BOOL IsPathWritable(const char* path)
{
    if (!path || ::access(path, W_OK) != 0)
        return FALSE;
    std::lock_guard<std::mutex> lock(g_heldMutex);
    // While nothing is held, the path need not be resolved at all.
    return g_heldReadOnly.empty() || g_heldReadOnly.count(HeldName(path)) == 0;
}

void HoldPathReadOnly(const char* path, BOOL readOnly)
{
    if (!path)
        return;
    std::lock_guard<std::mutex> lock(g_heldMutex);
    if (readOnly)
        g_heldReadOnly.insert(HeldName(path));
    else
        g_heldReadOnly.erase(HeldName(path));
}

DWORD GetFileAttributesA(const char* path)
{
    struct stat st {};
    if (!path || ::stat(path, &st) != 0) {
        g_lastError = DWORD(errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attrs = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (!IsPathWritable(path))
        attrs |= FILE_ATTRIBUTE_READONLY;
    // FILE_ATTRIBUTE_NORMAL is only valid alone, so it is given just when no other attribute
    // applies.
    return attrs ? attrs : FILE_ATTRIBUTE_NORMAL;
}

BOOL MoveFileA(const char* from, const char* to)
{
    if (!from || !to)
        return Fail(EINVAL);
    // The kernel checks and renames in one step, so a target that appears in the meantime is not
    // overwritten.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return TRUE;
    if (errno != EINVAL && errno != ENOSYS)
        return Fail(errno);
    // Some file systems lack RENAME_NOREPLACE: a hard link also refuses an
    // existing target.
    if (::link(from, to) != 0)
        return Fail(errno);
    if (::unlink(from) != 0) {
        // Saved first, because the unlink that takes the new link back may change errno.
        const int err = errno;
        ::unlink(to);
        return Fail(err);
    }
    return TRUE;
}

BOOL MoveFileExA(const char* from, const char* to, DWORD flags)
{
    if (!(flags & MOVEFILE_REPLACE_EXISTING))
        return MoveFileA(from, to);
    if (!from || !to)
        return Fail(EINVAL);
    struct stat st {};
    // Refused up front, since rename would replace an empty folder when from is a folder too.
    if (::lstat(to, &st) == 0 && S_ISDIR(st.st_mode))
        return Fail(EISDIR);
    if (::rename(from, to) != 0)
        return Fail(errno);
    return TRUE;
}

DWORD GetModuleFileNameA(void*, char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return Fail(EINVAL), 0;
    const ssize_t n = ::readlink("/proc/self/exe", buffer, size);
    if (n < 0)
        return Fail(errno), 0;
    // readlink adds no terminator and cuts silently, so a full buffer counts as cut: with size 16
    // and a longer path, 15 characters and a null remain and 16 is returned.
    if (DWORD(n) >= size) {
        buffer[size - 1] = '\0';
        return size;
    }
    buffer[n] = '\0';
    return DWORD(n);
}

BOOL DeleteFileA(const char* path)
{
    if (!path || ::unlink(path) != 0)
        return Fail(path ? errno : EINVAL);
    return TRUE;
}

DWORD GetTempPathA(DWORD bufferLength, char* buffer)
{
    std::string base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return Fail(ENOENT), 0;
        base = std::string(home) + "/.local/state";
    }
    // The levels above ours may be shared; ours must be private.
    for (size_t slash = base.find('/', 1); slash != std::string::npos; slash = base.find('/', slash + 1))
        ::mkdir(base.substr(0, slash).c_str(), 0700);
    ::mkdir(base.c_str(), 0700);
    const std::string app = base + "/tarnwick";
    const std::string path = app + "/tmp/";
    if (!EnsurePrivateDir(app) || !EnsurePrivateDir(app + "/tmp"))
        return Fail(EACCES), 0;
    // The size asked for includes the terminator, while success returns the length without it: a
    // path of 30 characters needs a buffer of 31.
    if (!buffer || bufferLength <= path.size())
        return DWORD(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return DWORD(path.size());
}

CString AfxCanonicalPath(const char* path)
{
    if (!path || !path[0])
        return CString();
    std::error_code error;
    // The part of the path that exists is resolved and the rest only normalized, so a file still
    // to be created can be compared too.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    return error ? CString(path) : CString(canonical.c_str());
}

BOOL AfxComparePath(const char* first, const char* second)
{
    // An empty path matches nothing, not even another empty one.
    if (!first || !second || !first[0] || !second[0])
        return FALSE;
    return AfxCanonicalPath(first) == AfxCanonicalPath(second);
}

BOOL AfxCompareNoCaseAscii(const char* first, const char* second)
{
    if (!first || !second)
        return first == second;
    for (; *first && *second; ++first, ++second) {
        char a = *first, b = *second;
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return FALSE;
    }
    // The loop stops where the shorter text ends, so "abc" and "abcd" differ here, the null
    // against the d.
    return *first == *second;
}
