// A drawing of the format before version 5 with 5,000 each of streams,
// arrows, symbols and texts, every arrow and text associated (and one
// twice as large), read by the old-format reader, beside the same model
// saved in the current format and opened from that file, in the same run.
// Both open a file and end with a document, its identifiers, enclosures
// and associations; the old one also measures every graphic, which the
// current file carries. The machine may be shared: each round times both
// next to each other and the medians of the rounds' ratios are reported
// with their ranges, for wall time and for the thread's CPU time; the plain
// read of the old file's bytes stands beside them.
#include "BenchTimes.h"

#include "app/KeDoc.h"
#include "app/KeOldDwgLoader.h"

#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "platform/CArchive.h"
#include "platform/CDocument.h"
#include "platform/CFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 11;
constexpr int kSizes[] = {5000, 10000};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "oldload_bench: %s\n", what);
    std::abort();
}

std::unique_ptr<KeDoc> NewDoc()
{
    return std::unique_ptr<KeDoc>(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
}

// The definitions the bench drawings name, in the program-wide manager.
void LiveLibrary()
{
    KelGlobalOptions* global = GetLibGlobalOptions();
    if (global->GetTextStyleMgr()->GetCount() == 0)
        global->GetTextStyleMgr()->CreateDefTextStyles();
    auto* lib = new KelSymbolLibrary;
    lib->SetName(KeString("Bench"));
    for (int i = 0; i < 8; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Unit%02d", i);
        auto* def = new KelSymDef;
        def->SetName(KeString(name));
        def->AddPrimitive(new KelSLPRect(KeRect(0, 0, 31, 21)));
        def->AddSnapPoint(KePoint(0, 10));
        lib->AddSymDef(def);
    }
    global->GetSymLibMgr()->AddLibrary(lib);
}

std::unique_ptr<KeDoc> LoadOld(const std::string& path)
{
    std::unique_ptr<KeDoc> doc = NewDoc();
    CFile file(path.c_str(), CFile::modeRead);
    CArchive car(&file, CArchive::load, CDocument::kArchiveBufferSize);
    car.m_strFileName = path.c_str();
    KelaArchive ar(&car);
    if (!ar.DetectFile(kKelKindDrawing, TRUE) || !KeLoadOldDrawing(*doc, ar))
        Fail("the old drawing did not load");
    return doc;
}

std::unique_ptr<KeDoc> LoadCurrent(const std::string& path)
{
    std::unique_ptr<KeDoc> doc = NewDoc();
    if (!doc->OnOpenDocument(path.c_str()))
        Fail("the current drawing did not load");
    return doc;
}

// The plain baseline: the old file's bytes read into a new block.
std::vector<BYTE> ReadBytes(const std::string& path)
{
    CFile file(path.c_str(), CFile::modeRead);
    std::vector<BYTE> bytes(size_t(file.GetLength()));
    if (file.Read(bytes.data(), UINT(bytes.size())) != bytes.size())
        Fail("the old drawing did not read");
    return bytes;
}

struct Ratios {
    std::vector<double> wall, cpu, plain;
    double oldWall = 0, currentWall = 0, plainWall = 0;
};

Ratios Measure(int count)
{
    const std::string dir = std::string(BENCH_OLD_DIR) + "/";
    const std::string old = dir + "old-" + std::to_string(count) + ".twd";
    const std::string current = dir + "current-" + std::to_string(count) + ".twd";
    {
        std::unique_ptr<KeDoc> doc = LoadOld(old);
        if (doc->GetGraphicList().GetCount() != 4 * count)
            Fail("the old drawing lost graphics");
        int associates = 0;
        KelGrAssociationMgr& associations = doc->GetAssociationMgr();
        for (POSITION p = associations.GetHeadPosition(); p;)
            associates += static_cast<KelGraphicAssociation*>(associations.GetNext(p))->GetMembers().GetCount() - 1;
        if (associates != 2 * count)
            Fail("the old drawing lost associations");
        if (!doc->OnSaveDocument(current.c_str()))
            Fail("the converted drawing did not save");
    }
    Ratios r;
    std::vector<double> oldWalls, currentWalls, plainWalls;
    for (int round = 0; round < kRounds; ++round) {
        std::unique_ptr<KeDoc> a, b;
        std::vector<BYTE> bytes;
        const WallCpu p = TimeWallCpu([&] { bytes = ReadBytes(old); });
        const WallCpu o = TimeWallCpu([&] { a = LoadOld(old); });
        const WallCpu c = TimeWallCpu([&] { b = LoadCurrent(current); });
        benchmark::DoNotOptimize(bytes.data());
        r.plain.push_back(o.wall / p.wall);
        plainWalls.push_back(p.wall);
        if (b->GetGraphicList().GetCount() != a->GetGraphicList().GetCount())
            Fail("the two drawings differ");
        r.wall.push_back(o.wall / c.wall);
        r.cpu.push_back(o.cpu / c.cpu);
        oldWalls.push_back(o.wall);
        currentWalls.push_back(c.wall);
    }
    r.oldWall = MedianOf(oldWalls);
    r.currentWall = MedianOf(currentWalls);
    r.plainWall = MedianOf(plainWalls);
    std::remove(current.c_str());
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    (void)argc;
    (void)argv;
    LiveLibrary();
    double firstOld = 0;
    for (int count : kSizes) {
        const Ratios r = Measure(count);
        auto range = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return std::make_pair(v.front(), v.back());
        };
        const auto [wlo, whi] = range(r.wall);
        const auto [clo, chi] = range(r.cpu);
        const auto [plo, phi] = range(r.plain);
        std::printf("%5d each: old %.1f ms, current %.1f ms; old/current wall %.2f (%.2f..%.2f), cpu %.2f "
                    "(%.2f..%.2f)\n",
                    count, r.oldWall * 1e3, r.currentWall * 1e3, MedianOf(r.wall), wlo, whi, MedianOf(r.cpu), clo,
                    chi);
        std::printf("%5d each: reading the old file's bytes %.2f ms; old load/plain read wall %.0f (%.0f..%.0f)\n",
                    count, r.plainWall * 1e3, MedianOf(r.plain), plo, phi);
        if (firstOld == 0)
            firstOld = r.oldWall;
        else
            std::printf("old reader, %d against %d each: %.2f times the time\n", count, kSizes[0],
                        r.oldWall / firstOld);
    }
    return 0;
}
