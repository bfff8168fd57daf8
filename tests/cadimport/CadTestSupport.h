// Fixtures of the import library's tests: DXF text in an open file, a
// private temporary folder per test (so the log lands there), and the
// library's state started afresh.
#pragma once

#include "cadimport/DxfReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Bytes in an unnamed open file, positioned at its start (or at skip).
class DxfFile {
public:
    explicit DxfFile(const std::string& bytes, size_t skip = 0);
    ~DxfFile();
    DxfFile(const DxfFile&) = delete;
    DxfFile& operator=(const DxfFile&) = delete;

    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// Joins lines with LF, one after each.
std::string Lines(const std::vector<std::string>& lines);

std::string ReadFileBytes(const std::string& path);

// Every test starts with empty tables, a fresh message state and its own
// XDG state folder.
class CadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the section loop over bytes; the result of ReadSections.
    BOOL ReadDxf(const std::string& bytes);
    // The log's bytes; empty when there is no log file.
    std::string Log() const;
    BOOL LogExists() const;

    std::string m_stateDir;
};
