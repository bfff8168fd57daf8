// Undo and redo of one change through the undo task, and the next action
// number that drops the redo versions, in the benches' drawing of 100,000
// graphics (50,000 symbols and 50,000 streams) and one twice as large,
// each beside a plain pass over the document's list in the same run.
// Prints the ratios; the aim is under 3 for each, and twice the drawing
// about twice the time.
#include "BenchDrawing.h"
#include "BenchTimes.h"

#include "diagcore/interaction/KelTaskUndoRedo.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelUndoManager.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "platform/CFrameWnd.h"
#include "platform/WinUser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

namespace {

class BenchFrame : public CFrameWnd {
    DECLARE_DYNCREATE(BenchFrame)
};
IMPLEMENT_DYNCREATE(BenchFrame, CFrameWnd)

void Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// The drawing in a view, with one change made: a symbol moved under
// action 1.
struct Scene {
    KelDocTemplate docTemplate{0, nullptr, RUNTIME_CLASS(BenchFrame), RUNTIME_CLASS(KelView)};
    std::unique_ptr<KelDoc> doc;
    CFrameWnd* frame = nullptr;
    KelView* view = nullptr;
    POSITION changed = nullptr;

    explicit Scene(int count) : doc(MakeBenchDrawing(count))
    {
        KelLayerMgr* layers = doc->GetLayerMgr();
        layers->SetActiveView(layers->GetAllLayerView());
        docTemplate.AddDocument(doc.get());
        frame = docTemplate.CreateNewFrame(doc.get(), nullptr);
        if (!frame) {
            std::fprintf(stderr, "no frame\n");
            std::exit(1);
        }
        frame->MoveWindow(0, 0, 400, 300);
        frame->ShowWindow(SW_SHOW);
        view = static_cast<KelView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
        Pump();
        KelGraphicList& list = doc->GetGraphicList();
        changed = list.FindIndex(int(list.GetCount() / 2));
        Change(doc->GetUndoMgr().GetActionNo());
    }
    ~Scene()
    {
        frame->DestroyWindow();
        Pump();
        docTemplate.RemoveDocument(doc.get());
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
        // What the repaint would take; it is not what is measured.
        view->CancelPendingRefresh();
    }
};

// Emptied by main while the window layer still stands.
std::map<int, std::unique_ptr<Scene>>& Scenes()
{
    static std::map<int, std::unique_ptr<Scene>> scenes;
    return scenes;
}

Scene& SceneOf(int count)
{
    auto& scene = Scenes()[count];
    if (!scene)
        scene = std::make_unique<Scene>(count);
    return *scene;
}

// Reads what a walk of the undo chains reads of every graphic.
void BM_PlainPass(benchmark::State& state)
{
    Scene& s = SceneOf(int(state.range(0)));
    const KelGraphicList& list = s.doc->GetGraphicList();
    for (auto _ : state) {
        DWORD sum = 0;
        for (POSITION p = list.GetHeadPosition(); p;) {
            auto* g = static_cast<KelGraphic*>(list.GetNext(p));
            sum += g->GetActionNo() + (g->GetGraphicLink_Next() != nullptr);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// One undo and one redo of the change: the time of one step is half.
void BM_UndoThenRedo(benchmark::State& state)
{
    Scene& s = SceneOf(int(state.range(0)));
    for (auto _ : state) {
        s.Step(TRUE);
        s.Step(FALSE);
    }
}

// After an undo, the next number drops the redo version.
void BM_NextActionNo(benchmark::State& state)
{
    Scene& s = SceneOf(int(state.range(0)));
    KelUndoManager& undo = s.doc->GetUndoMgr();
    for (auto _ : state) {
        state.PauseTiming();
        s.Step(TRUE);
        state.ResumeTiming();
        const DWORD n = undo.GetActionNo();
        state.PauseTiming();
        s.Change(n);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PlainPass)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoThenRedo)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextActionNo)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    Scenes().clear();
    auto time = [&](const std::string& name) {
        const auto it = times.lower_bound(name);
        return it != times.end() && it->first.compare(0, name.size(), name) == 0 ? it->second : 0.0;
    };
    for (const char* size : {"50000", "100000"}) {
        const std::string arg = std::string("/") + size;
        const double plain = time("BM_PlainPass" + arg);
        const double step = time("BM_UndoThenRedo" + arg) / 2;
        const double next = time("BM_NextActionNo" + arg);
        if (plain > 0)
            std::printf("%s graphics: one undo or redo / plain pass %.2f, next action number / plain pass "
                        "%.2f (aim: under 3)\n",
                        std::to_string(2 * std::stoi(size)).c_str(), step / plain, next / plain);
    }
    const double small = time("BM_UndoThenRedo/50000"), large = time("BM_UndoThenRedo/100000");
    const double nextSmall = time("BM_NextActionNo/50000"), nextLarge = time("BM_NextActionNo/100000");
    if (small > 0 && nextSmall > 0)
        std::printf("twice the drawing: undo and redo x%.2f, next action number x%.2f (aim: about 2)\n",
                    large / small, nextLarge / nextSmall);
    return 0;
}
