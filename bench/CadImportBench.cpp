// Imports large synthetic DXF drawings written by ezdxf (tens of thousands
// of lines, polylines, texts and insertions, and one twice that size)
// beside a plain read of the same files, and reports the ratio: each import
// carries the counter x_plain, its time over the plain read's.
#include "cadimport/Cadimport.h"
#include "platform/UiScript.h"

#include <benchmark/benchmark.h>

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

BENCHMARK_CAPTURE(BM_PlainRead, large, "large.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, large, "large.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, double, "double.dxf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, double, "double.dxf")->Unit(benchmark::kMillisecond);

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
