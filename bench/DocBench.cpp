// A drawing of 10,000 symbols and 10,000 streams of 4 vertices on a few
// layers, styles and definitions (and one twice as large), stored and read
// back with its styles merged, as saving and opening do, each operation
// beside the plain move of the same bytes:
//   store into memory  against a copy of its bytes into a new block;
//   store into a file  against a write of its bytes, opened and truncated
//                      the same way;
//   load from a file   against a read of its bytes into a new block,
//                      opened the same way;
//   free the loaded drawing against that load.
// The machine may be shared: every round runs every operation next to its
// baseline, so a burst of load elsewhere falls on both, and the medians of
// the rounds' ratios are reported with their ranges, for wall time and for
// the thread's CPU time (which counts the kernel's work for our calls).
#include "BenchDrawing.h"
#include "BenchTimes.h"

#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "uibase/KeArchive.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRounds = 21;
constexpr int kSizes[] = {10000, 20000};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "doc_bench: %s\n", what);
    std::abort();
}

void StoreInto(KelDoc& doc, CFile& file)
{
    CArchive ar(&file, CArchive::store, CDocument::kArchiveBufferSize);
    KeArchive ka(&ar);
    ka.SetVersion(4, 44);
    DWORD saveTime = 0;
    doc.Store(ka, doc.GetGraphicList(), doc.GetAssociationMgr(), saveTime);
    ar.Close();
}

std::vector<BYTE> StoreDrawing(KelDoc& doc)
{
    CMemFile file;
    StoreInto(doc, file);
    return file.Data();
}

constexpr UINT kWriteFlags = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;
constexpr UINT kReadFlags = CFile::modeRead | CFile::typeBinary;

void StoreDrawingToFile(KelDoc& doc, const char* path)
{
    CFile file(path, kWriteFlags);
    StoreInto(doc, file);
    file.Close();
}

// Opening's part after the header: the body read, its styles merged into
// the live ones, its associations handed to the document.
void LoadDrawingFromFile(KelDoc& doc, const char* path)
{
    CFile file(path, kReadFlags);
    CArchive ar(&file, CArchive::load, CDocument::kArchiveBufferSize);
    KeArchive ka(&ar);
    ka.SetVersion(4, 44);
    KelGlobalOptions loaded;
    KelGraphicList associations;
    DWORD nextId = 0, saveTime = 0, old = 0, value3 = 0, r4 = 0, r5 = 0;
    BYTE units = 0;
    double wd = 0, ht = 0;
    doc.Load(ka, loaded, *doc.GetOptions(), doc.GetGraphicList(), associations, nextId, saveTime, units, wd, ht,
             old, value3, r4, r5);
    doc.ConsolidateAfterLoad(loaded, doc.GetGraphicList());
    doc.GetAssociationMgr().AddAssociations(associations);
    ar.Close();
    file.Close();
}

void PlainWrite(const std::vector<BYTE>& bytes, const char* path)
{
    CFile file(path, kWriteFlags);
    file.Write(bytes.data(), UINT(bytes.size()));
    file.Close();
}

// Into a new block, as a reader of the bytes needs one.
std::unique_ptr<BYTE[]> PlainRead(const char* path, size_t& size)
{
    CFile file(path, kReadFlags);
    size = size_t(file.GetLength());
    std::unique_ptr<BYTE[]> into(new BYTE[size]);
    if (file.Read(into.get(), UINT(size)) != size)
        Fail("the plain read came short");
    file.Close();
    benchmark::DoNotOptimize(into.get());
    return into;
}

// One operation against its baseline over the rounds.
struct Pair {
    const char* name;
    const char* baseline;
    std::vector<WallCpu> op, base;
};

void Print(int size, const Pair& pair)
{
    auto column = [&](double WallCpu::*field, std::vector<double>& ratios, double& op, double& base) {
        std::vector<double> a, b;
        for (size_t i = 0; i < pair.op.size(); ++i) {
            a.push_back(pair.op[i].*field);
            b.push_back(pair.base[i].*field);
            ratios.push_back(pair.op[i].*field / pair.base[i].*field);
        }
        op = MedianOf(a);
        base = MedianOf(b);
        std::sort(ratios.begin(), ratios.end());
    };
    std::vector<double> wall, cpu;
    double opWall = 0, baseWall = 0, opCpu = 0, baseCpu = 0;
    column(&WallCpu::wall, wall, opWall, baseWall);
    column(&WallCpu::cpu, cpu, opCpu, baseCpu);
    std::printf("%6d %-15s %8.2f / %8.2f ms  %5.2fx [%5.2f-%5.2f]   cpu %8.2f / %8.2f ms  %5.2fx [%5.2f-%5.2f]\n",
                size, pair.name, opWall * 1e3, baseWall * 1e3, MedianOf(wall), wall.front(), wall.back(), opCpu * 1e3,
                baseCpu * 1e3, MedianOf(cpu), cpu.front(), cpu.back());
}

} // namespace

int main()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string path = (std::filesystem::temp_directory_path() / "doc-bench-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0)
        Fail("no temporary file");
    close(fd);

    struct Size {
        int count;
        std::unique_ptr<KelDoc> doc;
        std::vector<BYTE> bytes;
        Pair memory{"store (memory)", "copy to new block", {}, {}};
        Pair store{"store (file)", "plain write", {}, {}};
        Pair load{"load (file)", "plain read", {}, {}};
        Pair free{"free loaded", "its load", {}, {}};
    };
    std::vector<Size> sizes;
    for (int count : kSizes) {
        Size s;
        s.count = count;
        s.doc = MakeBenchDrawing(count);
        s.bytes = StoreDrawing(*s.doc);
        sizes.push_back(std::move(s));
    }

    for (int round = 0; round < kRounds; ++round) {
        for (Size& s : sizes) {
            s.memory.base.push_back(TimeWallCpu([&] {
                std::vector<BYTE> copy(s.bytes.size());
                std::memcpy(copy.data(), s.bytes.data(), copy.size());
                benchmark::DoNotOptimize(copy.data());
                benchmark::ClobberMemory();
            }));
            s.memory.op.push_back(TimeWallCpu([&] {
                const std::vector<BYTE> bytes = StoreDrawing(*s.doc);
                if (bytes.size() != s.bytes.size())
                    Fail("a store gave other bytes");
            }));

            s.store.base.push_back(TimeWallCpu([&] { PlainWrite(s.bytes, path.c_str()); }));
            s.store.op.push_back(TimeWallCpu([&] { StoreDrawingToFile(*s.doc, path.c_str()); }));

            std::unique_ptr<BYTE[]> read;
            size_t size = 0;
            s.load.base.push_back(TimeWallCpu([&] { read = PlainRead(path.c_str(), size); }));
            // All but the save time, the body's first DWORD.
            if (size != s.bytes.size() || !std::equal(read.get() + 4, read.get() + size, s.bytes.begin() + 4))
                Fail("the file holds other bytes than the store into memory");
            auto loaded = std::make_unique<KelDoc>();
            const WallCpu load = TimeWallCpu([&] { LoadDrawingFromFile(*loaded, path.c_str()); });
            if (loaded->GetGraphicList().GetCount() != 2 * s.count)
                Fail("the load lost graphics");
            s.load.op.push_back(load);

            s.free.base.push_back(load);
            s.free.op.push_back(TimeWallCpu([&] { loaded.reset(); }));
        }
    }
    unlink(path.c_str());

    std::printf("%d rounds, each operation beside its baseline: median times (operation / baseline) and the\n"
                "median [range] of the rounds' ratios, wall and thread CPU\n",
                kRounds);
    for (const Size& s : sizes) {
        std::printf("%6d graphics, %zu bytes\n", 2 * s.count, s.bytes.size());
        for (const Pair* pair : {&s.memory, &s.store, &s.load, &s.free}) {
            std::printf("%6s %-15s against %s\n", "", "", pair->baseline);
            Print(s.count, *pair);
        }
    }
    // Twice the drawing should cost about twice as much.
    std::printf("twice the drawing, median wall time ratio:");
    const Pair Size::*pairs[] = {&Size::memory, &Size::store, &Size::load, &Size::free};
    for (const Pair Size::*p : pairs) {
        std::vector<double> a, b;
        for (const WallCpu& t : (sizes[0].*p).op)
            a.push_back(t.wall);
        for (const WallCpu& t : (sizes[1].*p).op)
            b.push_back(t.wall);
        std::printf("  %s %.2fx", (sizes[0].*p).name, MedianOf(b) / MedianOf(a));
    }
    std::printf("\n");
    return 0;
}
