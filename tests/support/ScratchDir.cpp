#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A test may leave folders it made unwritable or unreadable; they must go
// all the same.
void OpenUp(const fs::path& dir)
{
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
        if (e.is_directory(ec) && !e.is_symlink(ec))
            OpenUp(e.path());
}

} // namespace

ScratchDir::ScratchDir(const char* prefix)
{
    std::string pattern = testing::TempDir() + prefix + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder from " + pattern + ": " + std::strerror(errno));
    m_path = pattern;
}

ScratchDir::~ScratchDir()
{
    // Restored newest first, so a variable set twice gets its first value.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second)
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            ::unsetenv(it->first.c_str());
    }
    OpenUp(m_path);
    std::error_code ec;
    fs::remove_all(m_path, ec);
    if (ec)
        ADD_FAILURE() << "scratch folder " << m_path << " not removed: " << ec.message();
}

void ScratchDir::SetEnv(const char* name, const char* value)
{
    const char* old = std::getenv(name);
    m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}
