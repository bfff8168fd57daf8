// A drawing of 10,000 symbols and 10,000 streams of 4 vertices on a few
// layers, styles and definitions (and one twice as large), stored and read
// back with its styles merged, each beside plain copies of the same bytes:
// memcpy, and a write then read of a temporary file. The counters x_memcpy
// and x_file are the ratios to those copies, measured in the same run.
// The drawing is stored both into memory (as the clipboard takes it) and
// into a file (as saving does).
#include "BenchDrawing.h"

#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "uibase/KeArchive.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void StoreInto(KelDoc& doc, CFile& file)
{
    CArchive ar(&file, CArchive::store);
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

// The size of the file written.
size_t StoreDrawingToFile(KelDoc& doc, const char* path)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    StoreInto(doc, file);
    const size_t size = size_t(file.GetLength());
    file.Close();
    return size;
}

void LoadDrawing(KelDoc& doc, const std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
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
}

// Seconds per run of fn, the fastest of a few.
template <class Fn> double Fastest(Fn fn)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        fn();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

struct Plain {
    double memcpySeconds = 0;
    double fileSeconds = 0;
};

// The plain copies of bytes: into another block, and through a file.
Plain PlainCopies(const std::vector<BYTE>& bytes)
{
    Plain plain;
    std::vector<BYTE> copy(bytes.size());
    plain.memcpySeconds = Fastest([&] {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    });
    plain.fileSeconds = Fastest([&] {
        std::FILE* f = std::tmpfile();
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0)
            std::abort();
        std::rewind(f);
        if (std::fread(copy.data(), 1, copy.size(), f) != copy.size())
            std::abort();
        std::fclose(f);
        benchmark::DoNotOptimize(copy.data());
    });
    return plain;
}

void Report(benchmark::State& state, double seconds, size_t bytes)
{
    const Plain plain = PlainCopies(std::vector<BYTE>(bytes, 0x5A));
    const double perRun = seconds / double(state.iterations());
    state.counters["bytes"] = double(bytes);
    state.counters["x_memcpy"] = perRun / plain.memcpySeconds;
    state.counters["x_file"] = perRun / plain.fileSeconds;
}

void BM_StoreDrawing(benchmark::State& state)
{
    const std::unique_ptr<KelDoc> doc = MakeBenchDrawing(int(state.range(0)));
    double seconds = 0;
    size_t size = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::vector<BYTE> bytes = StoreDrawing(*doc);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    Report(state, seconds, size);
}

void BM_StoreDrawingToFile(benchmark::State& state)
{
    const std::unique_ptr<KelDoc> doc = MakeBenchDrawing(int(state.range(0)));
    std::string path = (std::filesystem::temp_directory_path() / "doc-bench-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0)
        std::abort();
    close(fd);
    double seconds = 0;
    size_t size = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        size = StoreDrawingToFile(*doc, path.c_str());
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    unlink(path.c_str());
    Report(state, seconds, size);
}

void BM_LoadDrawing(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<BYTE> bytes;
    {
        const std::unique_ptr<KelDoc> made = MakeBenchDrawing(count);
        bytes = StoreDrawing(*made);
    }
    double seconds = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<KelDoc>();
        const auto t0 = Clock::now();
        LoadDrawing(*doc, bytes);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (doc->GetGraphicList().GetCount() != 2 * count)
            std::abort();
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    Report(state, seconds, bytes.size());
}

BENCHMARK(BM_StoreDrawing)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreDrawingToFile)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadDrawing)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
