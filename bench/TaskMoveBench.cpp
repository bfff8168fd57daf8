// The move task in the benches' drawing of 5,000 symbols and 5,000
// streams (10,000 graphics), and one twice as large:
// - one mouse move of a drag of one symbol, beside what every move must
//   pay: the reference point's snap by its priorities (KelSnap::Snap) and
//   two inverted blits of an image of the same size (aim: under 1.2);
// - finishing a move of the whole drawing without routing, beside
//   recording the list's undo state and moving it (aim: under 2, and
//   twice the drawing about twice the time).
// Prints the ratios, each to its baseline of the same run.
#include "BenchDrawing.h"
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelTaskMove.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelUndoManager.h"
#include "platform/CGdiObject.h"
#include "platform/WinUser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCount = 5000;

struct Scene : BenchDrawingWindow {
    KelGraphic* symbol = nullptr;   ///< the one dragged

    explicit Scene(int count) : BenchDrawingWindow(count)
    {
        KelOptions* options = view->GetOptions();
        options->SetAutoRoute(FALSE);
        options->SetDragDropModeCopy(FALSE);
        options->GetSnapMgr()->CreateDefaultSnapOptions();
        KelGraphicList& list = doc->GetGraphicList();
        for (POSITION p = list.GetHeadPosition(); p && !symbol;)
            if (auto* g = static_cast<KelGraphic*>(list.GetNext(p)); g->IsType(KelGraphic::typeSymbol))
                symbol = g;
        Settle();
    }
    void SelectOnly(KelGraphic* g)
    {
        doc->GetGraphicList().SetSelected(FALSE);
        if (g)
            g->SetSelected(TRUE);
        else
            doc->GetGraphicList().SetSelected(TRUE);
        doc->GetSelectionMgr().Update();
        KelGraphicRef& ref = doc->GetRefPoint();
        ref.SetHidden(FALSE);
        ref.SetPosition(g ? g->GetPosition() : doc->GetSelectionMgr().GetRect().Centre());
    }
    // The symbol alone selected and pressed on; the press point.
    KePoint StartDrag(KelTaskMove& task)
    {
        SelectOnly(symbol);
        KePoint start = symbol->GetPosition();
        task.OnLButtonDown(MK_LBUTTON, start);
        return start;
    }
    // Where the mouse moves go, in turn: a grid spacing apart and more.
    KePoint MoveTo(int i) const
    {
        const KePoint at = symbol->GetPosition();
        return (i & 1) ? KePoint(at.x + 230, at.y + 170) : KePoint(at.x + 110, at.y + 60);
    }
};

void BM_DragMouseMove(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    KelTaskMove task(s.view);
    s.StartDrag(task);
    int i = 0;
    for (auto _ : state) {
        KePoint to = s.MoveTo(i++);
        task.OnMouseMove(MK_LBUTTON, to);
    }
    state.counters["bitmap"] = task.GetTracker().IsBitmapMode();
    state.counters["moving"] = task.GetTracker().IsMoving();
    task.Terminate(FALSE);
    s.view->CancelPendingRefresh();
}

// What every move pays: the snap of the reference point and the image's
// two blits, on an image as large as the drag's.
void BM_SnapAndTwoBlits(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    KelTaskMove probe(s.view);
    const KePoint start = s.StartDrag(probe);
    KeRect dr = probe.GetDraggedRect();
    probe.Terminate(FALSE);
    s.view->CancelPendingRefresh();

    Kel2Draw* draw = probe.GetDraw();
    CDC* dc = draw->GetDC();
    dc->LPtoDP(&dr);
    dr.OrderRect();
    const int w = dr.Width() + 2 * KelDragTracker::kImageMargin, h = dr.Height() + 2 * KelDragTracker::kImageMargin;
    CDC image;
    image.CreateCompatibleDC(dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(dc, w, h);
    CBitmap* old = image.SelectObject(&bitmap);
    image.PatBlt(0, 0, w, h, BLACKNESS);
    KelSnap snap(draw, s.doc->GetGraphicList(), &s.view->GetOptions()->GetSnapMgr()->GetSnapRefPointOptionList());
    const KePoint ref = s.doc->GetRefPoint().GetPosition();
    int i = 0;
    for (auto _ : state) {
        const KePoint to = s.MoveTo(i++);
        KePoint p(ref.x + to.x - start.x, ref.y + to.y - start.y);
        snap.Snap(p, kFreeAxisX | kFreeAxisY);
        const int saved = dc->SaveDC();
        dc->SetMapMode(MM_TEXT);
        dc->SetWindowOrg(0, 0);
        dc->SetViewportOrg(0, 0);
        dc->BitBlt(dr.left + (i & 1) * 30, dr.top, w, h, &image, 0, 0, SRCINVERT);
        dc->BitBlt(dr.left + (i & 1) * 30 + 20, dr.top + 10, w, h, &image, 0, 0, SRCINVERT);
        dc->RestoreDC(saved);
        benchmark::DoNotOptimize(p);
    }
    image.SelectObject(old);
}

// Undo versions would pile up over the iterations: they go, untimed. The
// caches are then emptied, so that neither side starts with the drawing
// warm from what came before it (the drag's start draws every graphic).
void DropUndoVersions(Scene& s)
{
    s.doc->GetUndoMgr().DeleteAllUndoGraphics();
    s.view->CancelPendingRefresh();
    static std::vector<char> sweep(64 << 20);
    for (size_t i = 0; i < sweep.size(); i += 64)
        sweep[i] = char(sweep[i] + 1);
    benchmark::ClobberMemory();
}

void BM_FinishMoveAll(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    s.SelectOnly(nullptr);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto task = std::make_unique<KelTaskMove>(s.view);
        const KePoint from = s.doc->GetRefPoint().GetPosition();
        KePoint start = from;
        task->OnLButtonDown(MK_LBUTTON, start);
        // Back and forth by a grid's multiple, so the drawing stays put.
        KePoint to(from.x + ((i++ & 1) ? -500 : 500), from.y);
        task->OnMouseMove(MK_LBUTTON, to);
        DropUndoVersions(s);
        state.ResumeTiming();
        task->OnLButtonUp(0, to);
        state.PauseTiming();
        task.reset();
        DropUndoVersions(s);
        state.ResumeTiming();
    }
    state.counters["graphics"] = double(s.doc->GetGraphicList().GetCount());
}

void BM_UndoAndMoveList(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    KelGraphicList& list = s.doc->GetGraphicList();
    int i = 0;
    DropUndoVersions(s);
    for (auto _ : state) {
        list.CreateUndoObjects(s.doc->GetUndoMgr().GetActionNo());
        list.Move(KePoint((i++ & 1) ? -500 : 500, 0));
        state.PauseTiming();
        DropUndoVersions(s);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_DragMouseMove)->Arg(kCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapAndTwoBlits)->Arg(kCount)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FinishMoveAll)->Arg(kCount)->Arg(2 * kCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoAndMoveList)->Arg(kCount)->Arg(2 * kCount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    const std::string n = std::to_string(kCount), n2 = std::to_string(2 * kCount);
    const double move = times["BM_DragMouseMove/" + n], base = times["BM_SnapAndTwoBlits/" + n];
    if (move > 0 && base > 0)
        std::printf("a drag's mouse move / snap and two blits: %.2f (aim: under 1.2)\n", move / base);
    for (const std::string& c : {n, n2}) {
        const double finish = times["BM_FinishMoveAll/" + c], plain = times["BM_UndoAndMoveList/" + c];
        if (finish > 0 && plain > 0)
            std::printf("%d graphics: finishing the move / undo state and Move: %.2f (aim: under 2)\n",
                        2 * std::stoi(c), finish / plain);
    }
    const double small = times["BM_FinishMoveAll/" + n], large = times["BM_FinishMoveAll/" + n2];
    const double plainSmall = times["BM_UndoAndMoveList/" + n], plainLarge = times["BM_UndoAndMoveList/" + n2];
    if (small > 0 && large > 0 && plainSmall > 0 && plainLarge > 0)
        std::printf("twice the graphics: %.2f times the finish, %.2f times the baseline (aim: about 2, as the "
                    "baseline)\n",
                    large / small, plainLarge / plainSmall);
    ScenesBySize<Scene>().clear();
    return 0;
}
