// A press and a mouse move on the benches' drawing of 10,000 symbols and
// 10,000 streams, each beside a plain loop in the same run: the press's
// hit test beside a loop asking every graphic whether the point hits it,
// and a line tool's snap with the line priorities (symbols, lines, grid)
// beside the same constraint calls in plain loops. Prints the ratios; the
// aim is under 1.5 for each.
#include "BenchDrawing.h"
#include "BenchTimes.h"

#include "diagcore/interaction/KelActionLog.h"
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"

#include "platform/CGdiObject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kCount = 10000;

struct Scene {
    Scene() : doc(MakeBenchDrawing(kCount))
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 100, 100);
        old = dc.SelectObject(&bitmap);
        options.SetDocOptions(doc->GetOptions());
        KelLayerMgr* layers = doc->GetLayerMgr();
        layers->SetActiveView(layers->GetAllLayerView());
        doc->GetOptions()->GetSnapMgr()->CreateDefaultSnapOptions();
        // Presses and moves near every 313th graphic: on a stream's first
        // segment, by a symbol's snap point; most graphics are far.
        const KelGraphicList& list = doc->GetGraphicList();
        int i = 0;
        for (POSITION p = list.GetHeadPosition(); p; ++i) {
            auto* g = static_cast<KelGraphic*>(list.GetNext(p));
            if (i % 313)
                continue;
            if (g->IsType(KelGraphic::typeStream))
                points.push_back(g->GetVertx(0)->GetPoint() + KePoint(40, 3));
            else
                points.push_back(g->GetPosition() + KePoint(1, 12));
        }
    }
    ~Scene() { dc.SelectObject(old); }

    std::unique_ptr<KelDoc> doc;
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    KelOptions options;
    std::vector<KePoint> points;
};

Scene& TheScene()
{
    static Scene s;
    return s;
}

void BM_HitTest(benchmark::State& state)
{
    Scene& s = TheScene();
    Kel2Draw draw(&s.dc, &s.options);
    KelHitTest hit(s.doc.get());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hit.HitTest(&draw, s.points[i++ % s.points.size()], TRUE));
        benchmark::DoNotOptimize(hit.GetHit());
    }
}

void BM_HitTestEachGraphic(benchmark::State& state)
{
    Scene& s = TheScene();
    Kel2Draw draw(&s.dc, &s.options);
    const KelGraphicList& list = s.doc->GetGraphicList();
    size_t i = 0;
    for (auto _ : state) {
        const KePoint& point = s.points[i++ % s.points.size()];
        KelGraphic* found = nullptr;
        for (POSITION p = list.GetHeadPosition(); p;) {
            auto* g = static_cast<KelGraphic*>(list.GetNext(p));
            if (g->HitTestGraphic(&draw, &s.options, point))
                found = g;
        }
        benchmark::DoNotOptimize(found);
    }
}

void BM_SnapLineTool(benchmark::State& state)
{
    Scene& s = TheScene();
    Kel2Draw draw(&s.dc, &s.options);
    KeObjList<KelSnapOption>& priorities = s.doc->GetOptions()->GetSnapMgr()->GetSnapLineOptionList();
    size_t i = 0;
    for (auto _ : state) {
        KelSnap snap(&draw, s.doc->GetGraphicList(), &priorities);
        KePoint point = s.points[i++ % s.points.size()];
        benchmark::DoNotOptimize(snap.Snap(point, kFreeAxisX | kFreeAxisY));
        benchmark::DoNotOptimize(point);
    }
}

// The calls a walk over symbols, lines and the grid makes, every one of
// them, whatever the earlier ones found.
void BM_ConstrainEachGraphic(benchmark::State& state)
{
    Scene& s = TheScene();
    Kel2Draw draw(&s.dc, &s.options);
    const KelGraphicList& list = s.doc->GetGraphicList();
    const WORD range = s.options.GetSnapRange();
    KelLineSnapOption option;
    option.SetRange(range);
    KelActionLog log;
    size_t i = 0;
    for (auto _ : state) {
        KePoint point = s.points[i++ % s.points.size()];
        KePoint out;
        int distance = 0;
        WORD index = 0;
        for (POSITION p = list.GetHeadPosition(); p;) {
            auto* g = static_cast<KelGraphic*>(list.GetNext(p));
            if (!g->IsType(KelGraphic::typeSymbol))
                continue;
            if (auto* symbol = dynamic_cast<KelGraphicSymbol*>(g))
                benchmark::DoNotOptimize(symbol->Constrain(&draw, point, out, range, 6, distance, index));
        }
        WORD mask = kFreeAxisX | kFreeAxisY;
        for (POSITION p = list.GetHeadPosition(); p;) {
            auto* g = static_cast<KelGraphic*>(list.GetNext(p));
            if (!g->IsType(KelGraphic::typeStream))
                continue;
            if (auto* line = dynamic_cast<KelGraphicLine*>(g))
                benchmark::DoNotOptimize(line->Constrain(&draw, point, log, option, mask));
        }
        log.Reset();
        benchmark::DoNotOptimize(s.options.GetGrid().Constrain(&point, 0, range, mask, distance));
        benchmark::DoNotOptimize(point);
    }
}

BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestEachGraphic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapLineTool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConstrainEachGraphic)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    auto ratio = [&](const char* what, const char* name, const char* base) {
        const double t = times[name], b = times[base];
        if (t > 0 && b > 0)
            std::printf("%s: %.2f (aim: under 1.5)\n", what, t / b);
    };
    ratio("a press's hit test / each graphic's hit test", "BM_HitTest", "BM_HitTestEachGraphic");
    ratio("a line tool's snap / the same constraint calls", "BM_SnapLineTool", "BM_ConstrainEachGraphic");
    return 0;
}
