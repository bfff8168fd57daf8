// Imports large synthetic DXF drawings written by ezdxf (tens of thousands
// of lines, polylines, texts and insertions, and one twice that size), and
// a flood of 100,000 POINTs the import warns about one by one, beside a
// plain read of the same files, and reports the ratio: each import carries
// the counter x_plain, its time over the plain read's. The fixed cost of
// an import (log header, measuring context, first font) is that of a
// small file, reported beside the cost per megabyte of the large one.
#include "cadimport/Cadimport.h"
#include "platform/UiScript.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string BenchFile(const char* name) { return std::string(BENCH_DXF_DIR) + "/" + name; }

// The floor under an import: every byte read in 64 KiB pieces and every
// line end found.
size_t PlainRead(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    std::vector<char> block(65536);
    size_t lines = 0;
    for (ssize_t n; (n = ::read(fd, block.data(), block.size())) > 0;)
        for (const char* p = block.data(); (p = static_cast<const char*>(
                                                std::memchr(p, '\n', size_t(block.data() + n - p))));
             ++p)
            ++lines;
    ::close(fd);
    return lines;
}

double PlainReadSeconds(const std::string& path)
{
    double best = 1e30;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(PlainRead(path));
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = s < best ? s : best;
    }
    return best;
}

BOOL ImportOnce(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    std::string name = path;
    UiScript::Begin([](const CString&) {});   // the warning count box
    const BOOL ok = LoadMyDXFFile(fd, nullptr, nullptr, name.data());
    UiScript::End();
    ::close(fd);
    MyCleanMem();
    return ok;
}

double ImportSeconds(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    if (!ImportOnce(path))
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PlainRead(benchmark::State& state, const char* file)
{
    const std::string path = BenchFile(file);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainRead(path));
}

void BM_Import(benchmark::State& state, const char* file)
{
    const std::string path = BenchFile(file);
    const double plain = PlainReadSeconds(path);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!ImportOnce(path))
            state.SkipWithError("the import failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["x_plain"] = total / double(state.iterations()) / plain;
}

// Each iteration imports the small file; the large one, imported a few
// times first, less one small import gives the cost per megabyte.
void BM_FixedCost(benchmark::State& state)
{
    const std::string small = BenchFile("small.dxf"), large = BenchFile("large.dxf");
    double smallBest = 1e30, largeBest = 1e30;
    for (int i = 0; i < 3; ++i) {
        smallBest = std::min(smallBest, ImportSeconds(small));
        largeBest = std::min(largeBest, ImportSeconds(large));
    }
    double total = 0;
    for (auto _ : state) {
        const double s = ImportSeconds(small);
        if (s < 0)
            state.SkipWithError("the import failed");
        total += s;
    }
    const double fixed = total / double(state.iterations());
    const double megabytes = double(std::filesystem::file_size(large)) / 1e6;
    state.counters["fixed_us"] = fixed * 1e6;
    state.counters["per_MB_ms"] = (largeBest - std::min(fixed, smallBest)) / megabytes * 1e3;
}

BENCHMARK_CAPTURE(BM_PlainRead, large, "large.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, large, "large.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, double, "double.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, double, "double.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, points, "points.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, points, "points.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedCost)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The import's log goes to a folder of the bench's own.
    static std::string dir = "/tmp/cadimport-bench-XXXXXX";
    if (::mkdtemp(dir.data()))
        ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    // Text is measured with the layer's fonts, which need no display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
