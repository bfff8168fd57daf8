// One idle command-UI pass over the frame toolbars (every button and every
// child of the bars) with the Line tool in the benches' drawing of 10,000
// graphics, 1,000 of them selected, on fresh stamps; beside it, in the
// same run, one plain walk of the drawing's graphic list. Prints the ratio
// (aim: under 10 walks) and how many times the pass refilled the tool
// combo (aim: none, the pass runs whenever nothing waits).
#include "BenchDrawing.h"
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelFrameToolBars.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelToolBar.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/shell/KelSampleWnd.h"
#include "platform/CFrameWnd.h"
#include "platform/CToolBar.h"
#include "tests/support/CountingCombo.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Half symbols, half streams.
constexpr int kGraphics = 10000;
constexpr int kSelectedEvery = 10;

struct Scene {
    std::unique_ptr<KelDoc> doc;
    std::unique_ptr<BenchWindow> window;
    KelToolBar standard, shapes;
    CountingCombo toolCombo;
    KelSampleWnd sample;
    BOOL built = FALSE;

    explicit Scene(int graphics) : doc(MakeBenchDrawing(graphics / 2))
    {
        EncloseBenchDrawing(*doc);
        int i = 0;
        KelGraphicList& list = doc->GetGraphicList();
        for (POSITION p = list.GetHeadPosition(); p; ++i)
            static_cast<KelGraphic*>(list.GetNext(p))->SetSelected(i % kSelectedEvery == 0);
        doc->GetSelectionMgr().Update();
        window = std::make_unique<BenchWindow>(doc.get(), 800, 600);
        window->frame->EnableDocking(CBRS_ALIGN_ANY);
        window->frame->SetActiveView(window->view);
        built = CreateFrameToolBars(window->frame, window->frame, &standard, &shapes, &toolCombo, &sample);
        window->view->GetTaskMgr()->ChangeTool(KelTaskMgr::toolLine);
        PumpBench();
        window->view->CancelPendingRefresh();
        Pass();   // the fill, once
    }
    ~Scene()
    {
        window.reset();
    }
    void Pass()
    {
        window->frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
};

void BM_IdlePassOverTheBars(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(kGraphics);
    const int before = s.toolCombo.resets;
    for (auto _ : state)
        s.Pass();
    state.counters["built"] = s.built ? 1 : 0;
    state.counters["refills"] = s.toolCombo.resets - before;
    state.counters["combo items"] = s.toolCombo.GetCount();
}

// The plain baseline: every graphic of the list looked at once.
void BM_OneWalkOfTheGraphics(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(kGraphics);
    KelGraphicList& list = s.doc->GetGraphicList();
    for (auto _ : state) {
        int selected = 0;
        for (POSITION p = list.GetHeadPosition(); p;)
            selected += static_cast<KelGraphic*>(list.GetNext(p))->IsSelected() ? 1 : 0;
        benchmark::DoNotOptimize(selected);
    }
}

BENCHMARK(BM_OneWalkOfTheGraphics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdlePassOverTheBars)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    const double pass = times["BM_IdlePassOverTheBars"], walk = times["BM_OneWalkOfTheGraphics"];
    if (pass > 0 && walk > 0)
        std::printf("%d graphics, %d selected, Line tool: one idle pass over the bars / one walk of the list: %.2f "
                    "(aim: under 10)\n",
                    kGraphics, kGraphics / kSelectedEvery, pass / walk);
    ScenesBySize<Scene>().clear();
    return 0;
}
