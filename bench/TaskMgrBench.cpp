// A mouse move through the view's queue during a band drag, in the
// benches' drawing of 10,000 symbols and 10,000 streams: the task manager
// routes it to the select task, which moves its band. Beside it, in the
// same run, drawing the band's two inverted outlines straight onto the
// view's context, and the same move in a drawing of 100 and 100. Prints
// the ratios; the aim is under 2, and the drawing's size playing no part,
// for nothing on the way walks the drawing.
#include "BenchDrawing.h"
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskSelect.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelLayerMgr.h"
#include "platform/CGdiObject.h"
#include "platform/WinUser.h"
#include "uibase/KeClientDC.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kCount = 10000;

struct Scene : BenchDrawingWindow {
    explicit Scene(int count) : BenchDrawingWindow(count)
    {
        Settle();
        Post(WM_LBUTTONDOWN, MK_LBUTTON, 20, 20);
        Post(WM_MOUSEMOVE, MK_LBUTTON, 200, 150);
        PumpBench();
    }
    ~Scene()
    {
        Post(WM_LBUTTONUP, 0, 200, 150);
        PumpBench();
        view->CancelPendingRefresh();
    }
    void Post(UINT message, WPARAM flags, int x, int y)
    {
        ::PostMessage(view->GetSafeHwnd(), message, flags, MAKELPARAM(WORD(x), WORD(y)));
    }
    BOOL Banding() const
    {
        auto* task = dynamic_cast<KelTaskSelect*>(view->GetTaskMgr()->GetActiveTask());
        return task && task->IsBandMode();
    }
};

void BM_MoveThroughQueue(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        s.Post(WM_MOUSEMOVE, MK_LBUTTON, 200 + (i & 1) * 40, 150 + (i & 1) * 30);
        PumpBench();
        ++i;
    }
    state.counters["banding"] = s.Banding() ? 1 : 0;
}

// The band's own drawing, erased and drawn again: two inverted outlines.
void BM_TwoXorRectangles(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(kCount);
    // In device units, the band's very corners.
    KeClientDC dc(s.view, FALSE);
    CPen pen(PS_DOT, 0, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    const int oldRop = dc.SetROP2(R2_NOTXORPEN);
    int i = 0;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const LONG x = 200 + ((i + k) & 1) * 40, y = 150 + ((i + k) & 1) * 30;
            const POINT outline[5] = {{20, 20}, {x, 20}, {x, y}, {20, y}, {20, 20}};
            dc.Polyline(outline, 5);
        }
        ++i;
    }
    dc.SetROP2(oldRop);
    dc.SelectObject(old);
}

BENCHMARK(BM_TwoXorRectangles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveThroughQueue)->Arg(100)->Arg(kCount)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    const double move = times["BM_MoveThroughQueue/" + std::to_string(kCount)];
    const double small = times["BM_MoveThroughQueue/100"], plain = times["BM_TwoXorRectangles"];
    if (move > 0 && plain > 0)
        std::printf("%d symbols and %d streams: a band move through the queue / two inverted outlines: %.2f "
                    "(aim: under 2)\n",
                    kCount, kCount, move / plain);
    if (move > 0 && small > 0)
        std::printf("the same move in 100 and 100 / in %d and %d: %.2f (aim: about 1)\n", kCount, kCount,
                    small / move);
    ScenesBySize<Scene>().clear();
    return 0;
}
