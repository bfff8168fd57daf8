// The line task's mouse move in a drawing of 1,000 streams and 500
// symbols: the point kept orthogonal to the end vertex, snapped by the
// drawing's Line priorities, and the band taken off and drawn again.
// Beside it, in the same run, the snap of the same points alone, kept
// orthogonal as the task hands them to the snapper. Prints the ratio; the aim is under 1.5.
#include "BenchDrawing.h"
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelTaskLine.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "platform/WinUser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kStreams = 1000;
constexpr int kSymbols = 500;
constexpr int kPoints = 64;

struct Scene {
    std::unique_ptr<KelDoc> doc;
    std::unique_ptr<BenchWindow> window;
    KelView* view = nullptr;
    KelTaskLine* task = nullptr;
    std::vector<KePoint> points;

    Scene() : doc(MakeBenchDrawing(kStreams))
    {
        DropHalfTheSymbols();
        KelLayerMgr* layers = doc->GetLayerMgr();
        layers->SetActiveView(layers->GetAllLayerView());
        EncloseBenchDrawing(*doc);
        window = std::make_unique<BenchWindow>(doc.get(), 400, 300);
        view = window->view;
        view->GetOptions()->GetSnapMgr()->CreateDefaultSnapOptions();
        PumpBench();
        view->CancelPendingRefresh();
        ::PostMessage(view->GetSafeHwnd(), WM_COMMAND, KelTaskMgr::toolLine, 0);
        Post(WM_LBUTTONDOWN, MK_LBUTTON, 200, 150);
        Post(WM_LBUTTONUP, 0, 200, 150);
        PumpBench();
        task = dynamic_cast<KelTaskLine*>(view->GetTaskMgr()->GetActiveTask());
        // Points spread over the view, in logical units.
        for (int i = 0; i < kPoints; ++i) {
            KePoint p(10 + (i * 37) % 380, 10 + (i * 53) % 280);
            view->GetTaskMgr()->DPtoLP(p);
            points.push_back(p);
        }
    }
    ~Scene()
    {
        ::PostMessage(view->GetSafeHwnd(), WM_KEYDOWN, 27, 1);
        PumpBench();
        view->CancelPendingRefresh();
    }
    void Post(UINT message, WPARAM flags, int x, int y)
    {
        ::PostMessage(view->GetSafeHwnd(), message, flags, MAKELPARAM(WORD(x), WORD(y)));
    }
    void DropHalfTheSymbols()
    {
        KelGraphicList& graphics = doc->GetGraphicList();
        int seen = 0;
        for (POSITION p = graphics.GetHeadPosition(); p;) {
            const POSITION at = p;
            auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
            if (g && g->IsType(KelGraphic::typeSymbol) && seen++ % 2 == 1) {
                graphics.RemoveAt(at);
                delete g;
            }
        }
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_LineTaskMove(benchmark::State& state)
{
    Scene& s = TheScene();
    if (!s.task) {
        state.SkipWithError("no line task");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        KePoint p = s.points[i++ % s.points.size()];
        s.task->OnMouseMove(0, p);
    }
}

// What the move asks of the snapper, alone: the same points, the same
// priorities.
void BM_SnapAlone(benchmark::State& state)
{
    Scene& s = TheScene();
    if (!s.task) {
        state.SkipWithError("no line task");
        return;
    }
    KelSnap snap(s.task->GetDraw(), s.doc->GetGraphicList(),
                 &s.view->GetOptions()->GetSnapMgr()->GetSnapLineOptionList());
    // The points as the snap gets them from the task: kept orthogonal to
    // the end vertex, with the axis that leaves them.
    const KePoint end = s.task->GetLine()->GetLastVertx()->GetPoint();
    std::vector<std::pair<KePoint, WORD>> kept;
    for (KePoint p : s.points) {
        WORD free = kFreeAxisX | kFreeAxisY;
        ConstrainToOrtho(s.view->GetOptions(), p, end, free);
        kept.emplace_back(p, free);
    }
    size_t i = 0;
    for (auto _ : state) {
        auto [p, free] = kept[i++ % kept.size()];
        benchmark::DoNotOptimize(snap.Snap(p, free));
    }
}

BENCHMARK(BM_SnapAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineTaskMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    const double move = times["BM_LineTaskMove"], plain = times["BM_SnapAlone"];
    if (move > 0 && plain > 0)
        std::printf("%d streams and %d symbols: a line task's move / the snap alone: %.2f (aim: under 1.5)\n",
                    kStreams, kSymbols, move / plain);
    return 0;
}
