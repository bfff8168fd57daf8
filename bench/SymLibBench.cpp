// A compiled library of 1,000 definitions of 20 primitives each, on 30
// styles, read from memory into managers that hold styles of the same
// names (as the program's do), beside building the same library and
// managers in memory. The ratio of the two is the cost of the file.
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelLineStylePrimitive.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kDefinitions = 1000;
constexpr int kPrimitives = 20;
constexpr int kLineStyles = 20;
constexpr int kTextStyles = 10;

struct Managers {
    KelTextStyleMgr text;
    KelLineStyleMgr line;
};

void MakeStyles(Managers& m)
{
    for (int i = 0; i < kLineStyles; ++i) {
        auto* style = new KelLineStyle;
        char name[32];
        std::snprintf(name, sizeof name, "Line %02d", i);
        style->SetName(name);
        style->GetList().AddTail(new KelLineStylePrimitive(KelLineStylePrimitive::penSolid, WORD(i % 4), 0));
        style->SetColor(COLORREF(0x020000FF + i));
        m.line.AddNewLineStyle(style);
    }
    for (int i = 0; i < kTextStyles; ++i) {
        KeLogFont f;
        f.Empty();
        f.lfHeight = 20 + i;
        std::strcpy(f.lfFaceName, "Sans");
        char name[32];
        std::snprintf(name, sizeof name, "Text %02d", i);
        m.text.AddNewTextStyle(new KelTextStyle(name, f, KelTextStyle::bitLeft | KelTextStyle::bitTop));
    }
}

std::unique_ptr<KelSymbolLibrary> MakeLibrary(Managers& m)
{
    auto lib = std::make_unique<KelSymbolLibrary>();
    lib->SetName("Bench");
    for (int d = 0; d < kDefinitions; ++d) {
        auto* def = new KelSymDef;
        char name[32];
        std::snprintf(name, sizeof name, "Symbol%04d", d);
        def->SetName(name);
        for (int p = 0; p < kPrimitives; ++p) {
            KelSLPrimitive* prim = nullptr;
            KelGraphicStyle* style = m.line.GetLineStyleList().GetAt((d + p) % kLineStyles);
            switch (p % 5) {
            case 0: prim = new KelSLPLine(KePoint(p, 0), KePoint(p + 10, 20)); break;
            case 1: prim = new KelSLPRect(KeRect(0, 0, 10 + p, 20)); break;
            case 2: prim = new KelSLPEllipse(KeRect(p, p, p + 15, p + 9)); break;
            case 3: prim = new KelSLPTriangle(KePoint(0, 0), KePoint(p, 5), KePoint(5, p)); break;
            default:
                prim = new KelSLPText("Tag", KePoint(p, -p));
                style = m.text.GetTextStyleList().GetAt((d + p) % kTextStyles);
                break;
            }
            prim->SetBaseStyle(style);
            def->AddPrimitive(prim);
        }
        def->AddSnapPoint(KePoint(0, 10));
        def->AddSnapPoint(KePoint(30, 10));
        lib->AddSymDef(def);
    }
    return lib;
}

std::vector<BYTE> CompiledBytes()
{
    Managers m;
    MakeStyles(m);
    auto lib = MakeLibrary(m);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        KelaArchive ka(&ar);
        KelTextStyleMgr* t = &m.text;
        KelLineStyleMgr* l = &m.line;
        lib->BuildCompiledLibrary(ka, t, l);
        ar.Close();
    }
    return file.Data();
}

void BM_LoadCompiledLibrary(benchmark::State& state)
{
    const std::vector<BYTE> bytes = CompiledBytes();
    for (auto _ : state) {
        Managers kept;
        MakeStyles(kept);
        KelSymLibMgr mgr;
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        KelaArchive ka(&ar);
        KelSymbolLibrary* lib = mgr.LoadLibraryA(ka, &kept.text, &kept.line);
        if (!lib || lib->GetSymbolCount() != kDefinitions || kept.line.GetCount() != kLineStyles)
            std::abort();
        benchmark::DoNotOptimize(lib);
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_LoadCompiledLibrary)->Unit(benchmark::kMillisecond);

void BM_BuildLibraryInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        Managers m;
        MakeStyles(m);
        auto lib = MakeLibrary(m);
        benchmark::DoNotOptimize(lib.get());
    }
}
BENCHMARK(BM_BuildLibraryInMemory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
