// Fixtures of the import library's tests: DXF text in an open file, a
// private temporary folder per test (so the log lands there), and the
// library's state started afresh.
#pragma once

#include "cadimport/DxfReader.h"
#include "tests/support/ScratchDir.h"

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

// The drawing tables and the block library, a line per record (names in
// place of list positions, numbers as %g), to compare with a table of
// expected lines:
//   stream LAYER/LTYPE (x,y) (x,y) ...
//   arrow LAYER (x,y) a<angle> s<scale>
//   symbol #<id> BLOCK LAYER (x,y) a<angle> s<scale>
//   text LAYER STYLE 'chars' (x,y) h<height> r<rotation> i<italic> o<owner>
//   block NAME [minx,miny,maxx,maxy], then its primitives indented:
//     line (x1,y1)-(x2,y2) LTYPE | polyline LTYPE (x,y) ... |
//     circle (x,y) r<r> LTYPE | arc (x,y) r<r> <start>..<end> LTYPE |
//     insert NAME (x,y) s<scale> | text STYLE LAYER 'chars' (x,y) h r i
std::vector<std::string> DescribeTables();
std::vector<std::string> LayerNames();

// Calls a function when a run of code takes longer than its limit: a hang
// must fail the test, not stall the suite. The default aborts, naming what
// ran.
class Watchdog {
public:
    explicit Watchdog(double seconds);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Start(const std::string& what);
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Every test starts with empty tables, a fresh message state and its own
// XDG state folder.
class CadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the section loop over bytes; the result of ReadSections.
    BOOL ReadDxf(const std::string& bytes);
    // The whole import of bytes, from /data/drawing.dxf, without an owner.
    BOOL ImportDxf(const std::string& bytes);
    // The log's bytes; empty when there is no log file.
    std::string Log() const;
    BOOL LogExists() const;

    std::unique_ptr<ScratchDir> m_state;
    std::string m_stateDir;
};
