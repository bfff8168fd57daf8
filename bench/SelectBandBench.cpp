// A rubber band through the select task in the Set mode, in the benches'
// drawing of 20,000 graphics (10,000 symbols and 10,000 streams) and one
// twice as large: the band takes in half the graphics while a quarter,
// outside it, are selected and leave the selection. Beside it, in the same
// run, one pass over the document's list giving every graphic the state
// the band leaves it in. Prints the ratios; the aim is under 5 for each,
// and twice the drawing about twice the time.
#include "BenchDrawing.h"
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskSelect.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"
#include "platform/WinUser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Scene {
    std::unique_ptr<KelDoc> doc;
    std::unique_ptr<BenchWindow> window;
    KelView* view = nullptr;
    KePoint from{0, 0}, to{0, 0};
    std::vector<char> inBand;     ///< by list position: the band encloses it
    std::vector<char> before;     ///< by list position: selected before the band
    int enclosed = 0, othersSelected = 0;

    // count symbols and count streams.
    explicit Scene(int count) : doc(MakeBenchDrawing(count))
    {
        KelLayerMgr* layers = doc->GetLayerMgr();
        layers->SetActiveView(layers->GetAllLayerView());
        const KeRect all = EncloseBenchDrawing(*doc);
        window = std::make_unique<BenchWindow>(doc.get(), 400, 300);
        view = window->view;
        view->GetOptions()->SetSelectMode_Set();
        view->GetOptions()->SetTouchMode(FALSE);

        // The band's right edge at the median of the graphics' right
        // edges: it encloses half of them.
        KelGraphicList& list = doc->GetGraphicList();
        std::vector<LONG> rights;
        for (POSITION p = list.GetHeadPosition(); p;)
            rights.push_back(static_cast<KelGraphic*>(list.GetNext(p))->GetDisplayEnclosure().right);
        std::vector<LONG> sorted = rights;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const LONG edge = sorted[sorted.size() / 2];
        from = KePoint(all.left - 100, all.top - 100);
        to = KePoint(edge, all.bottom + 100);
        int outside = 0;
        for (size_t i = 0; i < rights.size(); ++i) {
            inBand.push_back(rights[i] < edge);
            enclosed += inBand.back();
            // Every other graphic outside the band is selected.
            before.push_back(!inBand.back() && (outside++ % 2 == 0));
            othersSelected += before.back();
        }
        // What the press found: nothing, so the task draws a band.
        KelHitTest* hit = view->GetTaskMgr()->GetHitTest();
        KelTaskSelect probe(view);
        hit->HitTest(probe.GetDraw(), from, TRUE);
        Restore();
    }
    void Restore()
    {
        KelGraphicList& list = doc->GetGraphicList();
        size_t i = 0;
        for (POSITION p = list.GetHeadPosition(); p; ++i)
            static_cast<KelGraphic*>(list.GetNext(p))->SetSelected(before[i]);
        doc->GetSelectionMgr().Update();
    }
    void Band()
    {
        KelTaskSelect task(view);
        KePoint a = from, b = to;
        task.OnLButtonDown(MK_LBUTTON, a);
        task.OnMouseMove(MK_LBUTTON, b);
        task.OnLButtonUp(0, b);
        // What the repaint would take; it is not what is measured.
        view->CancelPendingRefresh();
    }
};

void BM_SetFlagsPass(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    KelGraphicList& list = s.doc->GetGraphicList();
    for (auto _ : state) {
        size_t i = 0;
        for (POSITION p = list.GetHeadPosition(); p; ++i)
            static_cast<KelGraphic*>(list.GetNext(p))->SetSelected(s.inBand[i]);
        benchmark::ClobberMemory();
    }
}

void BM_BandSetMode(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.Restore();
        state.ResumeTiming();
        s.Band();
    }
    // Check once that the band did what is claimed of it.
    KelGraphicList& list = s.doc->GetGraphicList();
    size_t i = 0, wrong = 0;
    for (POSITION p = list.GetHeadPosition(); p; ++i)
        wrong += !static_cast<KelGraphic*>(list.GetNext(p))->IsSelected() != !s.inBand[i];
    state.counters["enclosed"] = s.enclosed;
    state.counters["others_selected"] = s.othersSelected;
    state.counters["wrong"] = double(wrong);
}

BENCHMARK(BM_SetFlagsPass)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandSetMode)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    for (const char* n : {"10000", "20000"}) {
        const std::string arg = n;
        const double band = times["BM_BandSetMode/" + arg], pass = times["BM_SetFlagsPass/" + arg];
        if (band > 0 && pass > 0)
            std::printf("%s symbols and %s streams: band / one pass setting the flags: %.2f (aim: under 5)\n", n,
                        n, band / pass);
    }
    const double small = times["BM_BandSetMode/10000"], large = times["BM_BandSetMode/20000"];
    if (small > 0 && large > 0)
        std::printf("twice the graphics: %.2f times the band's time (aim: about 2)\n", large / small);
    ScenesBySize<Scene>().clear();
    return 0;
}
