// The mutex is a lock file in the private temporary folder. Its first
// holder takes the write lock, which fails while any process holds a lock,
// and then keeps a read lock as every later holder does: the file is
// locked while some process holds the mutex, and the locks go with the
// processes. fcntl locks belong to the process, so the handles of one
// process share one lock per name.
#include "platform/WinBase.h"

#include "platform/FileApi.h"
#include "platform/Mapi.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <dirent.h>
#include <strings.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct NamedMutex {
    std::string name;
    int fd = -1;
    int holders = 0;
};

struct Search {
    std::vector<std::string> names;
    std::string folder;
    size_t next = 0;
};

struct Handles {
    std::mutex lock;
    std::map<std::string, NamedMutex*> mutexes;
    std::vector<NamedMutex*> mutexHandles;
    std::vector<Search*> searches;
};

Handles& H()
{
    static Handles* h = new Handles;
    return *h;
}

BOOL LockFile(int fd, short type, int command)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, command, &fl) == 0;
}

// The file's name for a mutex name: letters, digits and a few marks kept.
std::string LockFileName(const char* name)
{
    std::string file = "mutex-";
    for (const char* p = name; *p; ++p)
        file += std::isalnum(static_cast<unsigned char>(*p)) || *p == '-' || *p == '_' ? *p : '_';
    return file;
}

BOOL Fill(const Search& s, const std::string& name, WIN32_FIND_DATAA* data)
{
    *data = WIN32_FIND_DATAA{};
    std::memcpy(data->cFileName, name.c_str(), std::min(name.size(), size_t(MAX_PATH - 1)));
    struct stat st {};
    if (::lstat((s.folder + name).c_str(), &st) == 0) {
        data->dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        data->nFileSizeLow = DWORD(st.st_size);
    }
    return TRUE;
}

} // namespace

HANDLE CreateMutexA(void*, BOOL, const char* name)
{
    if (!name || !name[0]) {
        SetLastError(EINVAL);
        return nullptr;
    }
    Handles& h = H();
    std::lock_guard<std::mutex> guard(h.lock);
    auto found = h.mutexes.find(name);
    if (found != h.mutexes.end()) {
        ++found->second->holders;
        h.mutexHandles.push_back(found->second);
        SetLastError(ERROR_ALREADY_EXISTS);
        return found->second;
    }
    char folder[512];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder)
        return nullptr;
    const std::string path = std::string(folder) + LockFileName(name);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        SetLastError(fd < 0 ? DWORD(errno) : DWORD(EACCES));
        if (fd >= 0)
            ::close(fd);
        return nullptr;
    }
    const BOOL first = LockFile(fd, F_WRLCK, F_SETLK);
    // Another first holder may still be between its two locks: wait for
    // its read lock.
    if (!LockFile(fd, F_RDLCK, first ? F_SETLK : F_SETLKW)) {
        SetLastError(DWORD(errno));
        ::close(fd);
        return nullptr;
    }
    auto* m = new NamedMutex{name, fd, 1};
    h.mutexes[name] = m;
    h.mutexHandles.push_back(m);
    SetLastError(first ? 0 : ERROR_ALREADY_EXISTS);
    return m;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    Handles& h = H();
    std::lock_guard<std::mutex> guard(h.lock);
    return std::find(h.mutexHandles.begin(), h.mutexHandles.end(), mutex) != h.mutexHandles.end();
}

BOOL CloseHandle(HANDLE handle)
{
    Handles& h = H();
    std::lock_guard<std::mutex> guard(h.lock);
    if (auto it = std::find(h.mutexHandles.begin(), h.mutexHandles.end(), handle); it != h.mutexHandles.end()) {
        NamedMutex* m = *it;
        h.mutexHandles.erase(it);
        if (--m->holders == 0) {
            ::close(m->fd);   // the process's locks go with it
            h.mutexes.erase(m->name);
            delete m;
        }
        return TRUE;
    }
    if (auto it = std::find(h.searches.begin(), h.searches.end(), handle); it != h.searches.end()) {
        delete *it;
        h.searches.erase(it);
        return TRUE;
    }
    SetLastError(EINVAL);
    return FALSE;
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data)
{
    if (!pattern || !data) {
        SetLastError(EINVAL);
        return INVALID_HANDLE_VALUE;
    }
    const std::string whole = pattern;
    const size_t slash = whole.rfind('/');
    auto* s = new Search;
    s->folder = slash == std::string::npos ? std::string("./") : whole.substr(0, slash + 1);
    const std::string mask = slash == std::string::npos ? whole : whole.substr(slash + 1);
    if (DIR* dir = ::opendir(s->folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            // Only "?" and "*" are wild: brackets and backslashes match themselves.
            std::string escaped;
            for (char c : mask)
                escaped += (c == '[' || c == ']' || c == '\\') ? std::string("\\") + c : std::string(1, c);
            if (::fnmatch(escaped.c_str(), name.c_str(), FNM_PERIOD) == 0)
                s->names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(s->names.begin(), s->names.end());
    if (s->names.empty()) {
        delete s;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    Fill(*s, s->names[s->next++], data);
    Handles& h = H();
    std::lock_guard<std::mutex> guard(h.lock);
    h.searches.push_back(s);
    return s;
}

BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data)
{
    Handles& h = H();
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = std::find(h.searches.begin(), h.searches.end(), search);
    if (it == h.searches.end() || !data) {
        SetLastError(EINVAL);
        return FALSE;
    }
    Search* s = *it;
    if (s->next >= s->names.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return Fill(*s, s->names[s->next++], data);
}

BOOL FindClose(HANDLE search)
{
    return CloseHandle(search);
}

namespace {
// The one library the layer provides.
HMODULE MailModule()
{
    static char mark;
    return reinterpret_cast<HMODULE>(&mark);
}
} // namespace

HMODULE LoadLibraryA(const char* name)
{
    // Mail is there when the desktop's mail program is.
    if (name && strcasecmp(name, "MAPI32.DLL") == 0 && ::access(MapiMailProgram(), X_OK) == 0)
        return MailModule();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE module)
{
    return module == MailModule();
}

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    if (module == MailModule() && name && std::strcmp(name, "MAPISendMail") == 0)
        return reinterpret_cast<FARPROC>(&MAPISendMail);
    return nullptr;
}
