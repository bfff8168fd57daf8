// Clash detection on the benches' drawing of 10,000 symbols and 10,000
// streams, and on twice as many, beside a plain pass over the vertices of
// the same streams in the same run (every repaint detects afresh). Twice
// the streams on the same square cross four times as often, so the
// doubled drawing is measured twice: on the same square (the document
// bench's) and on a square of twice the area, where the crossings double
// with the streams and the time should about double too.
#include "BenchDrawing.h"
#include "BenchTimes.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"

#include "platform/CGdiObject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

struct Scene {
    Scene(int count, int spread) : doc(MakeBenchDrawing(count, spread))
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 100, 100);
        old = dc.SelectObject(&bitmap);
        options.SetDocOptions(doc->GetOptions());
    }
    ~Scene() { dc.SelectObject(old); }

    std::unique_ptr<KelDoc> doc;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    KelOptions options;
};

Scene& SceneOf(const benchmark::State& state)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Scene>> scenes;
    const int count = int(state.range(0)), spread = int(state.range(1));
    std::unique_ptr<Scene>& s = scenes[{count, spread}];
    if (!s)
        s = std::make_unique<Scene>(count, spread);
    return *s;
}

void BM_DetectAllLineClashes(benchmark::State& state)
{
    Scene& s = SceneOf(state);
    Kel2Draw draw(&s.dc, &s.options, s.doc->GetLayerMgr()->GetAllLayerView());
    KelClashMgr mgr;
    for (auto _ : state) {
        mgr.DetectAllLineClashes(s.doc->GetGraphicList(), &draw);
        benchmark::DoNotOptimize(mgr.GetCount());
    }
    state.counters["gaps"] = double(mgr.GetCount());
}

// The baseline: each stream's vertices read once, as detection must at
// the least.
void BM_ReadStreamVertices(benchmark::State& state)
{
    Scene& s = SceneOf(state);
    const KelGraphicList& list = s.doc->GetGraphicList();
    for (auto _ : state) {
        LONG sum = 0;
        for (POSITION p = list.GetHeadPosition(); p;) {
            const auto* g = static_cast<const KelGraphic*>(list.GetNext(p));
            if (!g->IsType(KelGraphic::typeStream))
                continue;
            const KelGrLineVertxList& vertices = static_cast<const KelGraphicLine*>(g)->GetListOfVertx();
            for (POSITION q = vertices.GetHeadPosition(); q;) {
                const KePoint& v = static_cast<const KelGrLineVertx*>(vertices.GetNext(q))->GetPoint();
                sum += v.x ^ v.y;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

constexpr int kCount = 10000;
// The side of a square of twice the bench drawing's area.
constexpr int kWiderSpread = 16971;

void Drawings(benchmark::internal::Benchmark* b)
{
    b->Args({kCount, kBenchSpread})->Args({2 * kCount, kBenchSpread})->Args({2 * kCount, kWiderSpread});
}

BENCHMARK(BM_DetectAllLineClashes)->Apply(Drawings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStreamVertices)->Apply(Drawings)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    auto time = [&](const char* name, int count, int spread) {
        return times[std::string(name) + "/" + std::to_string(count) + "/" + std::to_string(spread)];
    };
    const std::pair<int, int> drawings[] = {{kCount, kBenchSpread}, {2 * kCount, kBenchSpread}, {2 * kCount, kWiderSpread}};
    for (auto [count, spread] : drawings) {
        const double detect = time("BM_DetectAllLineClashes", count, spread);
        const double read = time("BM_ReadStreamVertices", count, spread);
        if (detect > 0 && read > 0)
            std::printf("%d streams over %d units: detection / reading the vertices: %.1f\n", count, spread,
                        detect / read);
    }
    const double one = time("BM_DetectAllLineClashes", kCount, kBenchSpread);
    const double same = time("BM_DetectAllLineClashes", 2 * kCount, kBenchSpread);
    const double wider = time("BM_DetectAllLineClashes", 2 * kCount, kWiderSpread);
    if (one > 0 && same > 0 && wider > 0) {
        std::printf("detection, twice the streams on the same square: %.2fx (four times the crossings)\n", same / one);
        std::printf("detection, twice the streams on twice the area: %.2fx (aim: about 2)\n", wider / one);
    }
    return 0;
}
