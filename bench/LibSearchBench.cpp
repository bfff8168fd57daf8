// The search for a system library a drawing names, for a name no file
// bears, over 5,000 files in 250 folders, beside a plain walk of the same
// tree with std::filesystem that compares each file name ignoring case.
// The ratio of the two is the cost of the safe, ordered search.
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <strings.h>

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 250;
constexpr int kFilesPerFolder = 20;

// 250 folders: 10 at the top, each with 24 below it (and the top's own).
const std::string& Tree()
{
    static const std::string root = [] {
        std::string pattern = (fs::temp_directory_path() / "libsearch-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        int made = 0;
        for (int top = 0; made < kFolders; ++top) {
            for (int sub = 0; sub < 25 && made < kFolders; ++sub, ++made) {
                fs::path folder = fs::path(pattern) / ("Group" + std::to_string(top));
                if (sub > 0)
                    folder /= "part" + std::to_string(sub);
                fs::create_directories(folder);
                for (int f = 0; f < kFilesPerFolder; ++f)
                    std::ofstream(folder / ("Symbols" + std::to_string(f) + ".cmp")) << "x";
            }
        }
        std::atexit([] { fs::remove_all(Tree()); });
        return pattern + "/";
    }();
    return root;
}

class TreeLibMgr : public KelSymLibMgr {
protected:
    CString GetProgramFolder() const override { return CString(Tree().c_str()); }
};

void BM_EnsureLoadSysLibMissing(benchmark::State& state)
{
    Tree();
    KelTextStyleMgr text;
    KelLineStyleMgr line;
    TreeLibMgr mgr;
    for (auto _ : state) {
        mgr.EnsureLoadSysLib("Missing", &text, &line);
        if (mgr.GetCount() != 0)
            std::abort();
    }
}
BENCHMARK(BM_EnsureLoadSysLibMissing)->Unit(benchmark::kMillisecond);

void BM_PlainWalk(benchmark::State& state)
{
    const std::string root = Tree();
    for (auto _ : state) {
        int found = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (!entry.is_directory() && strcasecmp(entry.path().filename().c_str(), "Missing.cmp") == 0)
                ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
