// The drawing view of a 1280 by 1024 window at fit zoom on the benches'
// drawing of 10,000 symbols and 10,000 streams, clash gaps on:
// - its full repaint in idle slices, beside the drawing drawn once on a
//   memory DC (one clash detection) and copied to the window in one
//   transfer: the slices' cost over drawing it at once; aim under 1.3;
// - the repaint of one symbol's old and new places after it moves, beside
//   that full repaint; aim under 5 %.
// The symbols get a body (a rectangle) and every graphic its enclosure,
// as a drawing read from a file has them.
#include "BenchDrawing.h"
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelDocViewUpdateMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDocTemplate.h"

#include "platform/CFrameWnd.h"
#include "platform/CGdiObject.h"
#include "platform/WinUser.h"
#include "uibase/KeClientDC.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr int kCount = 10000;

// The whole drawing in the window, y up: the mapping the viewport's fit
// zoom gives.
class FitView : public KelView {
    DECLARE_DYNCREATE(FitView)
public:
    static KeRect s_fit;   ///< the drawing's extent, logical units
    void OnPrepareDC(CDC* dc, CPrintInfo*) override
    {
        RECT client{};
        GetClientRect(&client);
        // Logical units per thousand pixels, the same both ways.
        const LONG per = std::max(LONG(s_fit.Width()) * 1000 / std::max(LONG(client.right), LONG(1)),
                                  LONG(s_fit.Height()) * 1000 / std::max(LONG(client.bottom), LONG(1))) + 1;
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(per, -per);
        dc->SetViewportExt(1000, 1000);
        dc->SetWindowOrg((s_fit.left + s_fit.right) / 2, (s_fit.top + s_fit.bottom) / 2);
        dc->SetViewportOrg(client.right / 2, client.bottom / 2);
    }
};
IMPLEMENT_DYNCREATE(FitView, KelView)
KeRect FitView::s_fit(0, 0, 1, 1);

struct Scene {
    std::unique_ptr<KelDoc> doc = MakeBenchDrawing(kCount);
    std::unique_ptr<BenchWindow> window;
    CFrameWnd* frame = nullptr;
    FitView* view = nullptr;
    KelGraphicSymbol* moved = nullptr;   ///< the symbol nearest the middle

    Scene()
    {
        KelLayerMgr* layers = doc->GetLayerMgr();
        layers->SetActiveView(layers->GetAllLayerView());
        FitView::s_fit = EncloseBenchDrawing(*doc);
        FindMiddleSymbol();
        window = std::make_unique<BenchWindow>(doc.get(), kWidth, kHeight, RUNTIME_CLASS(FitView));
        frame = window->frame;
        view = static_cast<FitView*>(window->view);
        // The frame's borders: the view's client is to be the window's size.
        RECT client{};
        view->GetClientRect(&client);
        frame->MoveWindow(0, 0, 2 * kWidth - client.right, 2 * kHeight - client.bottom);
        frame->RecalcLayout();
        view->GetClientRect(&client);
        if (client.right != kWidth || client.bottom != kHeight) {
            std::fprintf(stderr, "view of %ldx%ld\n", long(client.right), long(client.bottom));
            std::exit(1);
        }
        PumpBench();
        while (view->DoUpdate()) {
        }
    }

    // The symbol nearest the middle.
    void FindMiddleSymbol()
    {
        LONGLONG best = -1;
        for (POSITION p = doc->GetGraphicList().GetHeadPosition(); p;) {
            auto* symbol = dynamic_cast<KelGraphicSymbol*>(static_cast<KelGraphic*>(doc->GetGraphicList().GetNext(p)));
            if (!symbol)
                continue;
            const KePoint at = symbol->GetPosition();
            const LONGLONG d = LONGLONG(at.x) * at.x + LONGLONG(at.y) * at.y;
            if (best < 0 || d < best) {
                best = d;
                moved = symbol;
            }
        }
    }

    // g's enclosure in the window, a pixel over each side.
    KeRect DeviceRect(const KelGraphic* g) const
    {
        KeClientDC dc(view, TRUE);
        KeRect r = g->GetDisplayEnclosure();
        dc.LPtoDP(&r);
        r.NormalizeRect();
        r.InflateRect(1, 1);
        return r;
    }
};

Scene& TheScene()
{
    static Scene s;
    return s;
}

void BM_FullRepaintInSlices(benchmark::State& state)
{
    Scene& s = TheScene();
    int slices = 0;
    for (auto _ : state) {
        s.view->ScheduleFullBkgndRefresh();
        slices = 0;
        while (s.view->DoUpdate())
            ++slices;
    }
    state.counters["slices"] = slices;
    state.counters["gaps"] = double(s.view->GetUpdateMgr()->GetClashMgr().GetCount());
}

// The baseline: the drawing drawn once, whole, on a memory DC of the
// window's size, and copied to the window.
void BM_DrawOnceAndCopy(benchmark::State& state)
{
    Scene& s = TheScene();
    KeClientDC window(s.view, FALSE);
    CDC mem;
    mem.CreateCompatibleDC(&window);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&window, kWidth, kHeight);
    CBitmap* old = mem.SelectObject(&bitmap);
    KelOptions* options = s.view->GetOptions();
    KelClashMgr clashes;
    options->SetClashMgr(&clashes);
    for (auto _ : state) {
        mem.SetMapMode(MM_TEXT);
        mem.SetWindowOrg(0, 0);
        mem.SetViewportOrg(0, 0);
        mem.FillSolidRect(0, 0, kWidth, kHeight, s.view->GetUpdateMgr()->GetWindowEraseColor());
        s.view->OnPrepareDC(&mem, nullptr);
        Kel2Draw draw(&mem, options, options->GetActiveView());
        clashes.DetectAllLineClashes(s.doc->GetGraphicList(), &draw);
        clashes.SetupForAllLineClashDraw(&draw);
        s.view->PreDraw(&draw);
        s.doc->Draw(&draw);
        s.view->PostDraw(&draw);
        mem.SetMapMode(MM_TEXT);
        mem.SetWindowOrg(0, 0);
        mem.SetViewportOrg(0, 0);
        window.BitBlt(0, 0, kWidth, kHeight, &mem, 0, 0, SRCCOPY);
    }
    state.counters["gaps"] = double(clashes.GetCount());
    options->SetClashMgr(&s.view->GetUpdateMgr()->GetClashMgr());
    mem.SelectObject(old);
}

// A small step, as a drag makes: the symbol goes back and forth.
void BM_MovedSymbolRepaint(benchmark::State& state)
{
    Scene& s = TheScene();
    KePoint step(300, 200);
    KeRect area(0, 0, 0, 0);
    for (auto _ : state) {
        CArray<KeRect, KeRect&> places;
        KeRect before = s.DeviceRect(s.moved);
        s.moved->Move(step);
        step = KePoint(-step.x, -step.y);
        KeRect after = s.DeviceRect(s.moved);
        places.Add(before);
        places.Add(after);
        s.view->InvalidateRectList(places);
        while (s.view->DoUpdate()) {
        }
        area.UnionRect(&before, &after);
    }
    state.counters["pixels"] = double(area.Width()) * area.Height();
}

BENCHMARK(BM_FullRepaintInSlices)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DrawOnceAndCopy)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_MovedSymbolRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const auto times = RunBenchmarks(argc, argv);
    // By name, whatever options the run's name carries after it.
    auto time = [&](const std::string& name) {
        const auto it = times.lower_bound(name);
        return it != times.end() && it->first.compare(0, name.size(), name) == 0 ? it->second : 0.0;
    };
    const double slices = time("BM_FullRepaintInSlices"), once = time("BM_DrawOnceAndCopy");
    const double moved = time("BM_MovedSymbolRepaint");
    if (slices > 0 && once > 0)
        std::printf("full repaint in slices / drawn once and copied: %.2f (aim: under 1.3)\n", slices / once);
    if (slices > 0 && moved > 0)
        std::printf("moved symbol's repaint / full repaint: %.1f %% (aim: under 5 %%)\n", 100 * moved / slices);
    return 0;
}
