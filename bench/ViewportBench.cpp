// A drawing view of 1280 x 1024 at zoom 4 on the document bench's drawing
// (10,000 symbols and 10,000 streams, every layer shown, clash gaps on,
// symbols with a body and every graphic with its enclosure, as read from
// a file): a line scroll (a third of the window) until its repaint and
// the rulers' are done, beside a full repaint of the window at that zoom.
#include "bench/BenchDrawing.h"
#include "bench/BenchTimes.h"
#include "bench/BenchWindow.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewport.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "platform/CFrameWnd.h"
#include "platform/WinUser.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kWidth = 1280, kHeight = 1024;
constexpr double kZoom = 4.0;

struct Scene {
    std::unique_ptr<KelDoc> doc = MakeBenchDrawing(10000);
    std::unique_ptr<BenchWindow> window;
    CFrameWnd* frame = nullptr;
    KelView* view = nullptr;
    Scene()
    {
        EncloseBenchDrawing(*doc);
        KelLayerMgr* layers = doc->GetLayerMgr();
        layers->SetActiveView(layers->GetAllLayerView());
        window = std::make_unique<BenchWindow>(doc.get(), kWidth, kHeight);
        frame = window->frame;
        view = window->view;
        frame->InitialUpdateFrame(doc.get(), TRUE);
        view->GetViewport()->SetZoom(kZoom, 0, 0);
        PumpBenchAndIdle(window->docTemplate);
        // Rulers, edge and bars take their room: the view's client is to
        // be the window's size.
        RECT client{};
        view->GetClientRect(&client);
        frame->MoveWindow(0, 0, 2 * kWidth - client.right, 2 * kHeight - client.bottom);
        view->GetViewport()->SetZoom(kZoom, 0, 0);
        PumpBenchAndIdle(window->docTemplate);
        view->GetClientRect(&client);
        if (client.right != kWidth || client.bottom != kHeight || view->GetViewport()->GetZoom() != kZoom) {
            std::fprintf(stderr, "view of %dx%d at zoom %g\n", int(client.right), int(client.bottom),
                         view->GetViewport()->GetZoom());
            std::exit(1);
        }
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
        PumpBenchAndIdle(s.window->docTemplate);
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
        PumpBenchAndIdle(s.window->docTemplate);
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Made before any is timed, so a profile of one bench holds only it.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TheScene();
    const auto times = RunBenchmarks(argc, argv);
    const auto scroll = times.find("BM_LineScroll"), full = times.find("BM_FullRepaint");
    if (scroll != times.end() && full != times.end())
        std::printf("line scroll / full repaint at zoom 4: %.2fx (aim: under 0.5x)\n", scroll->second / full->second);
    return 0;
}
