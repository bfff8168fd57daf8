#include "CadTestSupport.h"

#include "cadimport/CadMessages.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfSections.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

DxfFile::DxfFile(const std::string& bytes, size_t skip)
{
    char name[] = "/tmp/cadimport-test-XXXXXX";
    m_fd = ::mkstemp(name);
    ::unlink(name);
    if (m_fd < 0)
        throw std::runtime_error("no temporary file");
    if (!bytes.empty() && ::write(m_fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        throw std::runtime_error("short write");
    ::lseek(m_fd, off_t(skip), SEEK_SET);
}

DxfFile::~DxfFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void CadTest::SetUp()
{
    char dir[] = "/tmp/cadimport-state-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    m_stateDir = dir;
    ::setenv("XDG_STATE_HOME", dir, 1);
    MyCleanMem();
    InitMessages();
}

void CadTest::TearDown()
{
    MyCleanMem();
    std::filesystem::remove_all(m_stateDir);
}

BOOL CadTest::ReadDxf(const std::string& bytes)
{
    DxfFile file(bytes);
    DxfContext ctx(file.fd(), "/data/drawing.dxf");
    return ReadSections(ctx);
}

std::string CadTest::Log() const { return ReadFileBytes(LogFilePath().GetString()); }

BOOL CadTest::LogExists() const { return ::access(LogFilePath(), F_OK) == 0; }
