// Undo and redo of one change through the undo task, and the next action
// number that drops the redo versions, in the benches' drawing of 100,000
// graphics (50,000 symbols and 50,000 streams) and one twice as large,
// each beside a plain pass over the document's list: a walk that reads
// each graphic's action number and next link, what a walk of the undo
// chains cannot do without. The aim is under 3 for each, and twice the
// drawing about twice the time.
// The machine may be shared: every round times each operation next to its
// own plain pass, so a burst of load elsewhere falls on both, and the
// medians of the rounds' ratios are reported with their ranges, for wall
// time and for the thread's CPU time.
#include "BenchDrawing.h"
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelTaskUndoRedo.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelUndoManager.h"
#include "platform/WinUser.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The drawing in a view, with one change made: a symbol moved under
// action 1.
struct Scene {
    std::unique_ptr<KelDoc> doc;
    std::unique_ptr<BenchWindow> window;
    KelView* view = nullptr;
    POSITION changed = nullptr;

    explicit Scene(int count) : doc(MakeBenchDrawing(count))
    {
        KelLayerMgr* layers = doc->GetLayerMgr();
        layers->SetActiveView(layers->GetAllLayerView());
        window = std::make_unique<BenchWindow>(doc.get(), 400, 300);
        view = window->view;
        KelGraphicList& list = doc->GetGraphicList();
        changed = list.FindIndex(int(list.GetCount() / 2));
        Change(doc->GetUndoMgr().GetActionNo());
    }
    void Change(DWORD n)
    {
        auto* g = static_cast<KelGraphic*>(doc->GetGraphicList().GetAt(changed));
        g->CreateUndoObject(n);
        g->Move(KePoint(10, 0));
    }
    void Step(BOOL undo)
    {
        KelTaskUndoRedo task(view, undo);
        task.DoTask();
    }
    // The moved symbol's action number: 0 once undone, 1 once redone.
    DWORD ChangedActionNo() const
    {
        return static_cast<KelGraphic*>(doc->GetGraphicList().GetAt(changed))->GetActionNo();
    }
};

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "undo_bench: %s\n", what);
    std::abort();
}

DWORD PlainPass(const KelGraphicList& list)
{
    DWORD sum = 0;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        sum += g->GetActionNo() + (g->GetGraphicLink_Next() != nullptr);
    }
    return sum;
}

constexpr int kRounds = 21;
constexpr int kSizes[] = {50000, 100000};

// One operation's rounds, each beside a plain pass. Whichever runs first
// leaves the list in the cache for the other, so the two take turns.
struct Timed {
    std::vector<WallCpu> op, base;
    template <class Fn> void Round(const KelGraphicList& list, Fn fn)
    {
        auto plain = [&] { base.push_back(TimeWallCpu([&] { benchmark::DoNotOptimize(PlainPass(list)); })); };
        const bool plainFirst = op.size() % 2 == 0;
        if (plainFirst)
            plain();
        op.push_back(TimeWallCpu(fn));
        if (!plainFirst)
            plain();
    }
    double MedianWall() const
    {
        std::vector<double> v;
        for (const WallCpu& t : op)
            v.push_back(t.wall);
        return MedianOf(v);
    }
};

void Print(const char* name, const Timed& t)
{
    for (double WallCpu::*field : {&WallCpu::wall, &WallCpu::cpu}) {
        std::vector<double> a, b, ratios;
        for (size_t i = 0; i < t.op.size(); ++i) {
            a.push_back(t.op[i].*field);
            b.push_back(t.base[i].*field);
            ratios.push_back(t.op[i].*field / t.base[i].*field);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("  %-18s %-4s %7.2f / %7.2f ms  %5.2fx [%5.2f-%5.2f]\n", field == &WallCpu::wall ? name : "",
                    field == &WallCpu::wall ? "wall" : "cpu", MedianOf(a) * 1e3, MedianOf(b) * 1e3,
                    MedianOf(ratios), ratios.front(), ratios.back());
    }
}

} // namespace

int main()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    struct Size {
        std::unique_ptr<Scene> scene;
        Timed undo, redo, next;
    };
    std::vector<Size> sizes;
    for (int count : kSizes)
        sizes.push_back({std::make_unique<Scene>(count), {}, {}, {}});

    for (int round = 0; round < kRounds; ++round) {
        for (Size& s : sizes) {
            Scene& scene = *s.scene;
            KelUndoManager& undo = scene.doc->GetUndoMgr();
            const KelGraphicList& list = scene.doc->GetGraphicList();
            s.undo.Round(list, [&] { scene.Step(TRUE); });
            if (scene.ChangedActionNo() != 0)
                Fail("the undo left the change");
            s.redo.Round(list, [&] { scene.Step(FALSE); });
            if (scene.ChangedActionNo() != 1)
                Fail("the redo did not bring the change back");
            // The repaints the steps asked for are not what is measured.
            scene.view->CancelPendingRefresh();
            scene.Step(TRUE);
            scene.view->CancelPendingRefresh();
            DWORD n = 0;
            s.next.Round(list, [&] { n = undo.GetActionNo(); });
            if (n != 1 || scene.ChangedActionNo() != 0 ||
                static_cast<KelGraphic*>(list.GetAt(scene.changed))->GetGraphicLink_Next())
                Fail("the next action number kept the redo version");
            scene.Change(n);
        }
    }

    std::printf("%d rounds, each operation beside a plain pass over the list next to it: median times\n"
                "(operation / plain pass) and the median [range] of the rounds' ratios (aim: under 3)\n",
                kRounds);
    for (const Size& s : sizes) {
        std::printf("%d graphics\n", int(s.scene->doc->GetGraphicList().GetCount()));
        Print("undo", s.undo);
        Print("redo", s.redo);
        Print("next action number", s.next);
    }
    std::printf("twice the drawing, median wall time ratio (aim: about 2): undo %.2fx  redo %.2fx  next %.2fx\n",
                sizes[1].undo.MedianWall() / sizes[0].undo.MedianWall(),
                sizes[1].redo.MedianWall() / sizes[0].redo.MedianWall(),
                sizes[1].next.MedianWall() / sizes[0].next.MedianWall());
    sizes.clear();
    return 0;
}

