// A drawing view of 1280 x 1024 at zoom 4 on the benches' large drawing:
// a line scroll (a third of the window) until its repaint and the rulers'
// are done, beside a full repaint of the window at that zoom.
#include "bench/BenchDrawing.h"
#include "bench/BenchTimes.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewport.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "platform/CFrameWnd.h"
#include "platform/WinUser.h"

#include <cstdio>

namespace {

class BenchFrame : public CFrameWnd {
    DECLARE_DYNCREATE(BenchFrame)
};
IMPLEMENT_DYNCREATE(BenchFrame, CFrameWnd)

void Pump(KelDocTemplate& docTemplate)
{
    for (int round = 0; round < 1000; ++round) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        docTemplate.OnIdle();
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return;
    }
}

struct Scene {
    std::unique_ptr<KelDoc> doc = MakeBenchDrawing(4000);
    KelDocTemplate docTemplate{0, nullptr, RUNTIME_CLASS(BenchFrame), RUNTIME_CLASS(KelView)};
    CFrameWnd* frame = nullptr;
    KelView* view = nullptr;
    Scene()
    {
        docTemplate.AddDocument(doc.get());
        frame = docTemplate.CreateNewFrame(doc.get(), nullptr);
        frame->MoveWindow(0, 0, 1280, 1024);
        view = dynamic_cast<KelView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
        frame->InitialUpdateFrame(doc.get(), TRUE);
        view->GetViewport()->SetZoom(4.0, 0, 0);
        Pump(docTemplate);
    }
};

// Made once and left to the end of the process, with its windows.
Scene& TheScene()
{
    static Scene* scene = new Scene;
    return *scene;
}

void BM_LineScroll(benchmark::State& state)
{
    Scene& s = TheScene();
    bool right = true;
    for (auto _ : state) {
        // Back and forth, so every scroll has room.
        s.view->SendMessage(WM_HSCROLL, right ? SB_LINERIGHT : SB_LINELEFT);
        Pump(s.docTemplate);
        right = !right;
    }
}
BENCHMARK(BM_LineScroll)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        s.view->ScheduleFullBkgndRefresh();
        s.view->UpdateRulers();
        Pump(s.docTemplate);
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const auto times = RunBenchmarks(argc, argv);
    const auto scroll = times.find("BM_LineScroll"), full = times.find("BM_FullRepaint");
    if (scroll != times.end() && full != times.end())
        std::printf("line scroll / full repaint at zoom 4: %.2fx (aim: under 0.5x)\n", scroll->second / full->second);
    return 0;
}
