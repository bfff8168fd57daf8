// What the embedded-item tests share: scratch folders and files, a private
// temporary folder of their own (XDG_STATE_HOME pointed at a scratch
// folder), and a scripted opener that records what it was handed instead
// of starting a program.
#pragma once

#include "platform/FileApi.h"
#include "platform/ShellOpen.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace ole_test {

inline void WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    WriteFile(path, std::vector<BYTE>(text.begin(), text.end()));
}

inline std::vector<BYTE> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<BYTE> BytesOf(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

// The private temporary folder as GetTempPath gives it, without its slash.
inline std::string TempFolder()
{
    char buffer[4096];
    const DWORD n = GetTempPathA(sizeof buffer, buffer);
    return n ? std::string(buffer, n - 1) : std::string();
}

// Names in the private temporary folder.
inline std::vector<std::string> TempFolderNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TempFolder()))
        names.push_back(entry.path().filename().string());
    return names;
}

// A test whose private temporary folder is its own and whose opener only
// records: opened lists every path handed over, and opens succeed while
// openerAnswer is TRUE.
class ScriptedDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        m_scratch.SetEnv("XDG_STATE_HOME", m_scratch / "state");
        SetShellOpener([this](const char* path) {
            opened.push_back(path);
            return openerAnswer;
        });
    }
    void TearDown() override
    {
        SetShellOpener({});
    }
    // A file of the scratch folder, outside the private temporary folder.
    std::string Scratch(const std::string& name) const { return m_scratch / name; }

    std::vector<std::string> opened;
    BOOL openerAnswer = TRUE;

private:
    ScratchDir m_scratch{"desktop"};
};

} // namespace ole_test
