// Drawings written by ezdxf, imported whole; the tables are dumped byte for
// byte as handed over and decoded by a Python reader written from their
// layouts, which compares them with what ezdxf reads from the same file.
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadTables.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfImport.h"
#include "platform/UiScript.h"
#include "tests/support/ExpectedBoxes.h"
#include "tests/support/TestFiles.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using DxfFixturesTest = CadTest;

// The stream is opened before the size is tested, so an empty table still leaves an empty file,
// and a null pointer that comes with size 0 is not passed to write.
void WriteBytes(const std::string& path, const void* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    if (size)
        out.write(static_cast<const char*>(data), std::streamsize(size));
}

// What the program gets from the getters, each table to its own file.
void DumpTables(const std::string& dir)
{
    // Each getter fills in pointers to the import's tables and returns a count of records. The
    // byte sizes below are worked out from those counts, so all the getters run before the first
    // write.
    CADIMPORT_TFER* t = GetCadimportTfer();
    FARROW* arrows = nullptr;
    FSYMBOL* symbols = nullptr;
    FTEXTHDR* texts = nullptr;
    char* chars = nullptr;
    FSTREAM* streams = nullptr;
    void* vertices = nullptr;
    DXFLIB_HDRSTRUCT* headers = nullptr;
    void* data = nullptr;
    const int nArrows = Cadimport_GetArrows(t, &arrows);
    const int nSymbols = Cadimport_GetSymbols(t, &symbols);
    const int nTexts = Cadimport_GetText(t, &texts, &chars);
    const int nStreams = Cadimport_GetStreams(t, &streams, &vertices);
    const int nBlocks = Cadimport_GetDXFLib(t, &headers, &data);
    // No count comes back for the vertex table, so its length is the sum over the streams: two
    // streams of 2 and 3 vertices give 5 FPOINTs.
    size_t nVertices = 0;
    for (int i = 0; i < nStreams; ++i)
        nVertices += streams[i].vertexCount;
    // The character table has no length either. It ends where the furthest string ends, terminator
    // included: "note" at offset 5 gives 5 + 4 + 1 = 10 bytes. Taking the maximum works whatever
    // order the offsets come in.
    size_t charBytes = 0;
    for (int i = 0; i < nTexts; ++i)
        charBytes = std::max(charBytes, texts[i].textOffset + std::strlen(chars + texts[i].textOffset) + 1);
    WriteBytes(dir + "/arrows", arrows, sizeof(FARROW) * size_t(nArrows));
    WriteBytes(dir + "/symbols", symbols, sizeof(FSYMBOL) * size_t(nSymbols));
    WriteBytes(dir + "/texts", texts, sizeof(FTEXTHDR) * size_t(nTexts));
    WriteBytes(dir + "/chars", chars, charBytes);
    WriteBytes(dir + "/streams", streams, sizeof(FSTREAM) * size_t(nStreams));
    WriteBytes(dir + "/vertices", vertices, sizeof(FPOINT) * nVertices);
    WriteBytes(dir + "/blocks", headers, sizeof(DXFLIB_HDRSTRUCT) * size_t(nBlocks));
    // Block records are reached through the data itself, so the size comes from BlockDataSize and
    // not from nBlocks.
    WriteBytes(dir + "/blockdata", data, BlockDataSize(data));

    std::string styles;
    // Each style becomes one fixed-size record, 32 bytes of name padded with zeros and then the
    // raw LOGFONT, so a reader can step through the file without separators.
    for (Cadimport_GetTextStyles(t); Cadimport_IsItemAvailable(t); Cadimport_Next(t)) {
        LOGFONT font{};
        const CString name = Cadimport_GetTextStyle(t, &font);
        char field[32] = {};
        // The length is capped at the field, so a name of 32 characters or more fills it and has
        // no terminator.
        std::memcpy(field, name.GetString(), strnlen(name, sizeof(field)));
        styles.append(field, sizeof(field));
        styles.append(reinterpret_cast<const char*>(&font), sizeof(font));
    }
    WriteBytes(dir + "/styles", styles.data(), styles.size());
    std::string layers;
    // Both walks step with the same calls on t, so the style walk is run to its end before this
    // one opens.
    for (Cadimport_GetLayers(t); Cadimport_IsItemAvailable(t); Cadimport_Next(t))
        layers += std::string(Cadimport_GetLayerName(t)) + "\n";
    WriteBytes(dir + "/layers", layers.data(), layers.size());

    const CadDrawingSetup& fit = LastDrawingSetup();
    char line[256];
    // Seventeen significant digits bring a double back exactly when the text is parsed.
    std::snprintf(line, sizeof(line), "%.17g %.17g %.17g %.17g %.17g\n", fit.scale, fit.extents.minX,
                  fit.extents.minY, fit.extents.maxX, fit.extents.maxY);
    WriteBytes(dir + "/fit", line, std::strlen(line));
}

// The checker's output and its exit status.
int RunChecker(const std::string& dxf, const std::string& dir, bool fit, std::string* output)
{
    std::vector<std::string> args = {dxf, dir};
    if (fit)
        args.push_back("--fit");
    // Starts as a failure, so a run that leaves it unset does not count as agreement.
    int status = -1;
    *output += RunPython(CAD_SOURCE_DIR "/check_tables.py", args, status, true);
    return status;
}

TEST_F(DxfFixturesTest, TablesAgreeWithEzdxf)
{
    struct Case { const char* file; bool fit; size_t streams, symbols, arrows, texts, blocks; };
    // The counts keep the comparison from passing on empty tables.
    const Case cases[] = {
        {"drawing-r12.dxf", false, 3, 3, 3, 3, 3},
        {"drawing-r2000.dxf", false, 3, 3, 3, 3, 3},
        {"extents-r12.dxf", true, 2, 4, 0, 0, 2},
        {"extents-r2000.dxf", true, 2, 4, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string dxf = std::string(CAD_FIXTURE_DIR) + "/" + c.file;
        const int fd = ::open(dxf.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << dxf;
        ExpectOnlyBoxesSaying({"warnings logged"});
        // Empties the tables the previous fixture filled, so the counts below belong to this file.
        MyCleanMem();
        // The import takes a writable char pointer, so it gets a copy and dxf stays intact for the
        // checker.
        std::string path = dxf;
        const BOOL ok = LoadMyDXFFile(fd, nullptr, nullptr, path.data());
        ::close(fd);
        ASSERT_TRUE(ok) << Log();
        CadTables& t = CadState();
        EXPECT_EQ(BlockCount(t.streams), c.streams);
        EXPECT_EQ(BlockCount(t.symbols), c.symbols);
        EXPECT_EQ(BlockCount(t.arrows), c.arrows);
        EXPECT_EQ(BlockCount(t.textHeaders), c.texts);
        EXPECT_EQ(BlockCount(t.blockHeaders), c.blocks);
        // The extents fixtures are left out here; their scale is compared by the checker, which
        // gets --fit for them.
        if (!c.fit) {
            EXPECT_EQ(LastDrawingSetup().scale, 1.0) << "the drawing fixture fits at scale 1";
        }
        // A directory for each fixture keeps one dump from overwriting another.
        const std::string dir = m_stateDir + "/dump-" + c.file;
        std::filesystem::create_directories(dir);
        DumpTables(dir);
        std::string output;
        EXPECT_EQ(RunChecker(dxf, dir, c.fit, &output), 0) << output;
    }
}

} // namespace
