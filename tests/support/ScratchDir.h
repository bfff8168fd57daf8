// A private folder for one test, made under testing::TempDir() and removed
// with everything in it; environment variables set through it get their
// old values back when it goes.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class ScratchDir {
public:
    // Throws when the folder cannot be made, which fails the test.
    explicit ScratchDir(const char* prefix = "scratch");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of name inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Sets (or with a null value unsets) name until the folder goes.
    void SetEnv(const char* name, const char* value);
    void SetEnv(const char* name, const std::string& value) { SetEnv(name, value.c_str()); }

private:
    std::string m_path;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
