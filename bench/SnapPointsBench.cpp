// "Show/Hide Snap Points" over the benches' drawing of 10,000 symbols
// (and 10,000 streams), and one twice as large: the task's list of the
// shown symbols, their snap points drawn, every enclosure measured again
// and the repaint scheduled, beside one pass of CalcAndUpdateDisplayEnclosure
// over the same symbols (aim: under 2, and twice the drawing about twice
// the time). The repaint itself runs at idle and is not timed. The task
// alone, without the manager's upkeep after it (the cursor's hit test),
// is timed too, to tell the two apart.
// Prints the ratios, each to its baseline of the same run.
#include "BenchDrawing.h"
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskShowSnapPoints.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"
#include "uibase/KeClientDC.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kCount = 10000;

struct Scene : BenchDrawingWindow {
    KelGraphicList symbols;

    explicit Scene(int count) : BenchDrawingWindow(count)
    {
        // The tools would toggle them too: the bench alone does.
        view->GetOptions()->SetAutoHideSnapPoints(FALSE);
        doc->GetGraphicList().GetListOfGraphicsByType(symbols, KelGraphic::typeSymbol);
        Settle();
    }
};

void BM_ShowSnapPoints(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    KelTaskMgr* tm = s.view->GetTaskMgr();
    for (auto _ : state) {
        tm->ChangeShowSnapPoints(TRUE, TRUE);
        state.PauseTiming();
        s.view->CancelPendingRefresh();
        state.ResumeTiming();
    }
    state.counters["symbols"] = double(s.symbols.GetCount());
}

void BM_ShowSnapPointsTaskAlone(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    for (auto _ : state) {
        KelTaskShowSnapPoints task(s.view, TRUE, TRUE);
        task.DoTask();
        state.PauseTiming();
        s.view->CancelPendingRefresh();
        state.ResumeTiming();
    }
}

void BM_CalcEnclosures(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    KeClientDC dc(s.view, TRUE);
    Kel2Draw draw(&dc, s.view->GetOptions());
    for (auto _ : state)
        s.symbols.CalcAndUpdateDisplayEnclosure(&draw);
    state.counters["symbols"] = double(s.symbols.GetCount());
}

BENCHMARK(BM_ShowSnapPoints)->Arg(kCount)->Arg(2 * kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowSnapPointsTaskAlone)->Arg(kCount)->Arg(2 * kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcEnclosures)->Arg(kCount)->Arg(2 * kCount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    const std::string n = std::to_string(kCount), n2 = std::to_string(2 * kCount);
    for (const std::string& c : {n, n2}) {
        const double task = times["BM_ShowSnapPoints/" + c], plain = times["BM_CalcEnclosures/" + c];
        const double alone = times["BM_ShowSnapPointsTaskAlone/" + c];
        if (task > 0 && plain > 0)
            std::printf("%s symbols: show/hide snap points / one enclosure pass: %.2f (aim: under 2); the task "
                        "alone: %.2f\n",
                        c.c_str(), task / plain, alone / plain);
    }
    const double small = times["BM_ShowSnapPoints/" + n], large = times["BM_ShowSnapPoints/" + n2];
    const double plainSmall = times["BM_CalcEnclosures/" + n], plainLarge = times["BM_CalcEnclosures/" + n2];
    if (small > 0 && large > 0 && plainSmall > 0 && plainLarge > 0)
        std::printf("twice the symbols: %.2f times the task, %.2f times the baseline (aim: about 2)\n",
                    large / small, plainLarge / plainSmall);
    ScenesBySize<Scene>().clear();
    return 0;
}
