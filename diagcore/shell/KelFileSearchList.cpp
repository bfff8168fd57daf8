#include "diagcore/shell/KelFileSearchList.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Resource limit, not a format maximum: folder levels below the one asked.
constexpr int kMaxSearchDepth = 32;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool LessIgnoringCase(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(Lower(a[i]));
        const unsigned char cb = static_cast<unsigned char>(Lower(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;   // names differing only in case: a fixed order all the same
}

} // namespace

BOOL KelFileSearchList::MatchesPattern(const char* name, const char* pattern)
{
    if (std::string(pattern) == "*.*")
        pattern = "*";
    // Iterative wildcard match with one backtrack point: linear in practice.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' || (*pattern && Lower(*pattern) == Lower(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return FALSE;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

void KelFileSearchList::Collect(const CString& folder, const CString& pattern, int depth)
{
    std::error_code error;
    std::vector<std::string> files, folders;
    for (fs::directory_iterator it(folder.GetString(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        const bool isLink = it->is_symlink(statError);
        const bool isFolder = it->is_directory(statError);
        if (isFolder) {
            if (!isLink)
                folders.push_back(name);
        } else if (MatchesPattern(name.c_str(), pattern)) {
            files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end(), LessIgnoringCase);
    std::sort(folders.begin(), folders.end(), LessIgnoringCase);
    for (const std::string& name : files)
        AddTail(folder + name.c_str());
    if (depth >= kMaxSearchDepth)
        return;
    for (const std::string& name : folders)
        Collect(folder + name.c_str() + "/", pattern, depth + 1);
}

BOOL KelFileSearchList::GetNextFile(CString& out, const CString& folder, const CString& pattern)
{
    out.Empty();
    if (!m_next && !folder.IsEmpty() && !pattern.IsEmpty()) {
        RemoveAll();
        std::error_code error;
        std::string start = fs::absolute(folder.GetString(), error).string();
        if (!error) {
            if (start.empty() || start.back() != '/')
                start += '/';
            Collect(CString(start.c_str()), pattern, 0);
        }
        m_next = GetHeadPosition();
    }
    if (!m_next)
        return FALSE;
    out = GetNext(m_next);
    if (!m_next)
        RemoveAll();
    return m_next != nullptr;
}
