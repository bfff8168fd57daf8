/*
 * Supports the import tests with temporary input files, a fixture, text descriptions of the result
 * tables and a time limit. A test passes DXF text to ReadDxf or ImportDxf, which puts it into an
 * unnamed file and runs the reader on its descriptor. The results stay in the global tables, where
 * DescribeTables turns them into lines that can be compared. The fixture clears those tables
 * before and after a test and directs the log into a scratch directory. Watchdog aborts the
 * process when a step runs too long.
 */
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadTables.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfSections.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

DxfFile::DxfFile(const std::string& bytes, size_t skip)
{
    // mkstemp writes the chosen name over the X characters, so this must be a writable array. The
    // name is removed at once and the file lives on until its descriptor is closed, leaving
    // nothing behind after a crash.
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
    // A missing file gives an empty string just like an empty one; LogExists tells the two apart.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void CadTest::SetUp()
{
    m_state = std::make_unique<ScratchDir>("cadimport-state");
    m_stateDir = m_state->Path();
    // The variable is set before the message code is initialised, so the log path leads into the
    // scratch directory and not to the user's own state.
    m_state->SetEnv("XDG_STATE_HOME", m_stateDir);
    MyCleanMem();
    InitMessages();
}

void CadTest::TearDown()
{
    MyCleanMem();
    m_state.reset();
}

BOOL CadTest::ReadDxf(const std::string& bytes)
{
    // Neither tables nor messages are reset here, so several reads in one test add up. The file
    // closes on return, while the tables stay for inspection.
    DxfFile file(bytes);
    DxfContext ctx(file.fd(), "/data/drawing.dxf");
    return ReadSections(ctx);
}

std::string CadTest::Log() const { return ReadFileBytes(LogFilePath().GetString()); }

BOOL CadTest::LogExists() const { return ::access(LogFilePath(), F_OK) == 0; }

BOOL CadTest::ImportDxf(const std::string& bytes)
{
    DxfFile file(bytes);
    char path[] = "/data/drawing.dxf";
    return LoadMyDXFFile(file.fd(), nullptr, nullptr, path);
}

namespace {

// Mirroring leaves -0, which means 0.
std::string Num(double v)
{
    // -0 compares equal to 0, so this replaces it with +0; %g would print "-0" otherwise.
    if (v == 0)
        v = 0;
    char s[64];
    std::snprintf(s, sizeof(s), "%g", v);
    return s;
}

std::string Pt(double x, double y) { return "(" + Num(x) + "," + Num(y) + ")"; }

std::string LayerName(WORD i)
{
    void* layers = CadState().layers;
    // A position outside the table is printed as a number, so an unset 0xFFFF shows as "?65535"
    // and not as a read past the end.
    return i < BlockCount(layers) ? BlockAt<DXFLAYER>(layers, i)->name : "?" + std::to_string(i);
}

std::string LineTypeName(WORD i)
{
    void* types = CadState().lineTypes;
    return i < BlockCount(types) ? BlockAt<DXFLTYPE>(types, i)->name : "?" + std::to_string(i);
}

std::string StyleName(WORD i)
{
    void* styles = CadState().textStyles;
    return i < BlockCount(styles) ? BlockAt<DXFSTYLE>(styles, i)->name : "?" + std::to_string(i);
}

std::string BlockName(WORD i)
{
    void* headers = CadState().blockHeaders;
    if (i >= BlockCount(headers))
        return "?" + std::to_string(i);
    const char* name = BlockAt<DXFLIB_HDRSTRUCT>(headers, i)->name;
    // A name of 32 characters fills its field without a terminator, so the length must be bounded.
    return std::string(name, ::strnlen(name, 32));
}

template <class T>
T Get(const BYTE* p)
{
    T v;
    // Primitives are packed without padding, and a text of odd length leaves the next record at an
    // odd address. Copying avoids reading through a misaligned pointer.
    std::memcpy(&v, p, sizeof(T));
    return v;
}

void DescribePrimitives(const DXFLIB_HDRSTRUCT& h, std::vector<std::string>& out)
{
    const BYTE* data = static_cast<const BYTE*>(CadState().blockData);
    // primOffset is a byte offset into the shared block data, and each primitive is a two-byte
    // type followed by its record.
    const BYTE* p = data + h.primOffset;
    for (WORD n = 0; n < h.primCount; ++n) {
        const WORD type = Get<WORD>(p);
        p += 2;
        switch (type) {
        case DXFLIB_LINE: {
            const auto l = Get<DXFLIB_LINE_DATA>(p);
            out.push_back("  line " + Pt(l.x1, l.y1) + "-" + Pt(l.x2, l.y2) + " " + LineTypeName(l.lineType));
            p += sizeof(l);
            break;
        }
        case DXFLIB_POLYLINE: {
            const auto l = Get<DXFLIB_POLYLINE_DATA>(p);
            p += sizeof(l);
            std::string s = "  polyline " + LineTypeName(l.lineType);
            // The vertices follow the fixed part directly, so p moves on with the loop and ends at
            // the next primitive.
            for (WORD i = 0; i < l.vertexCount; ++i, p += sizeof(FPOINT)) {
                const auto v = Get<FPOINT>(p);
                s += " " + Pt(v.x, v.y);
            }
            out.push_back(s);
            break;
        }
        case DXFLIB_CIRCLE: {
            const auto c = Get<DXFLIB_CIRCLE_DATA>(p);
            out.push_back("  circle " + Pt(c.x, c.y) + " r" + Num(c.radius) + " " + LineTypeName(c.lineType));
            p += sizeof(c);
            break;
        }
        case DXFLIB_ARC: {
            const auto a = Get<DXFLIB_ARC_DATA>(p);
            out.push_back("  arc " + Pt(a.x, a.y) + " r" + Num(a.radius) + " " + Num(a.startAngle) + ".." +
                          Num(a.endAngle) + " " + LineTypeName(a.lineType));
            p += sizeof(a);
            break;
        }
        case DXFLIB_INSERT: {
            const auto i = Get<DXFLIB_INSERT_DATA>(p);
            out.push_back("  insert " + std::string(i.name, ::strnlen(i.name, 32)) + " " + Pt(i.x, i.y) +
                          " s" + Num(i.scale));
            p += sizeof(i);
            break;
        }
        case DXFLIB_TEXT: {
            const auto t = Get<DXFLIB_TEXT_DATA>(p);
            // The characters come right after the record without a terminator; charCount gives
            // both the length to print and the distance to skip.
            p += sizeof(t);
            out.push_back("  text " + StyleName(t.style) + " " + LayerName(t.layer) + " '" +
                          std::string(reinterpret_cast<const char*>(p), t.charCount) + "' " + Pt(t.x, t.y) +
                          " h" + Num(t.height) + " r" + Num(t.rotation) + " i" + Num(t.italic));
            p += t.charCount;
            break;
        }
        default:
            // The size of an unknown record cannot be told, so nothing after it could be located.
            out.push_back("  type " + std::to_string(type) + ": the walk stops");
            return;
        }
    }
}

} // namespace

std::vector<std::string> DescribeTables()
{
    CadTables& t = CadState();
    std::vector<std::string> out;
    // Counts the vertices of the streams so far. The points are read by this number and not by
    // firstVertex, which still works beyond the WORD range.
    DWORD next = 0;
    for (DWORD i = 0; i < BlockCount(t.streams); ++i) {
        const FSTREAM& s = *BlockAt<FSTREAM>(t.streams, i);
        std::string line = "stream " + LayerName(s.layer) + "/" + LineTypeName(s.lineType);
        // firstVertex is expected to stop at 0xFFFF: after two streams of 40,000 points the third
        // starts at 80,000 and stores 65,535. It is printed only when it differs from that rule,
        // so ordinary output stays short.
        if (s.firstVertex != (next < 0xFFFF ? next : 0xFFFF))
            line += " first=" + std::to_string(s.firstVertex);
        for (WORD v = 0; v < s.vertexCount; ++v, ++next) {
            const FPOINT& p = *BlockAt<FPOINT>(t.vertices, next);
            line += " " + Pt(p.x, p.y);
        }
        out.push_back(line);
    }
    for (DWORD i = 0; i < BlockCount(t.arrows); ++i) {
        const FARROW& a = *BlockAt<FARROW>(t.arrows, i);
        out.push_back("arrow " + LayerName(a.layer) + " " + Pt(a.x, a.y) + " a" + Num(a.angle) + " s" +
                      Num(a.scale));
    }
    for (DWORD i = 0; i < BlockCount(t.symbols); ++i) {
        const FSYMBOL& s = *BlockAt<FSYMBOL>(t.symbols, i);
        out.push_back("symbol #" + std::to_string(s.id) + " " + BlockName(s.block) + " " + LayerName(s.layer) +
                      " " + Pt(s.x, s.y) + " a" + Num(s.angle) + " s" + Num(s.scale));
    }
    for (DWORD i = 0; i < BlockCount(t.textHeaders); ++i) {
        const FTEXTHDR& h = *BlockAt<FTEXTHDR>(t.textHeaders, i);
        // Unlike text inside a block, these characters are read up to their terminator.
        out.push_back("text " + LayerName(h.layer) + " " + StyleName(h.style) + " '" +
                      (static_cast<const char*>(t.textChars) + h.textOffset) + "' " + Pt(h.x, h.y) + " h" +
                      Num(h.height) + " r" + std::to_string(h.rotation) + " i" + std::to_string(h.italic) +
                      " o" + std::to_string(h.owner));
    }
    for (DWORD i = 0; i < BlockCount(t.blockHeaders); ++i) {
        const DXFLIB_HDRSTRUCT& h = *BlockAt<DXFLIB_HDRSTRUCT>(t.blockHeaders, i);
        out.push_back("block " + BlockName(WORD(i)) + " [" + Num(h.extents[0]) + "," + Num(h.extents[1]) + "," +
                      Num(h.extents[2]) + "," + Num(h.extents[3]) + "]");
        DescribePrimitives(h, out);
    }
    return out;
}

std::vector<std::string> LayerNames()
{
    std::vector<std::string> names;
    for (DWORD i = 0; i < BlockCount(CadState().layers); ++i)
        names.push_back(LayerName(WORD(i)));
    return names;
}

// The mutex guards the fields that both threads use after the start; seconds is set before the
// thread exists and not changed afterwards.
struct Watchdog::Impl {
    double seconds;
    std::mutex mutex;
    std::condition_variable wake;
    std::string what;
    std::chrono::steady_clock::time_point deadline;
    bool armed = false;
    bool done = false;
    std::thread thread;

    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!done) {
            // A stuck test cannot be interrupted from another thread, so the process is aborted
            // after naming the step.
            if (armed && std::chrono::steady_clock::now() > deadline) {
                std::fprintf(stderr, "%s takes longer than %g s\n", what.c_str(), seconds);
                std::abort();
            }
            // Waiting releases the mutex, which lets Start and Stop in. The deadline is looked at
            // about every 100 ms, so the abort may come that much late, and an early wake-up
            // merely repeats the check.
            wake.wait_for(lock, std::chrono::milliseconds(100));
        }
    }
};

Watchdog::Watchdog(double seconds) : m_impl(new Impl)
{
    m_impl->seconds = seconds;
    // The thread starts last, when the fields it reads are ready.
    m_impl->thread = std::thread([this] { m_impl->Watch(); });
}

Watchdog::~Watchdog()
{
    {
        // The lock must end before join: Watch needs the mutex to see done and return, so holding
        // it would block both threads for good.
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->done = true;
    }
    m_impl->wake.notify_all();
    m_impl->thread.join();
}

void Watchdog::Start(const std::string& what)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->what = what;
    // Converting through microseconds keeps fractions: 0.5 s becomes 500,000. Calling Start again
    // replaces the name and the deadline, which restarts the limit.
    m_impl->deadline = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(static_cast<long long>(m_impl->seconds * 1e6));
    m_impl->armed = true;
}

void Watchdog::Stop()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // The old deadline may stay, because Watch ignores it while armed is false.
    m_impl->armed = false;
}
