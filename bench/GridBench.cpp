// The grid of a full-HD view with a 4-pixel cell, drawn on every repaint,
// beside one SRCCOPY block transfer of the whole window in the same run.
// Prints the ratio; the aim is under 3.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrid.h"
#include "diagcore/model/KelOptions.h"

#include "platform/CGdiObject.h"
#include "platform/CView.h"
#include "platform/CWnd.h"
#include "uibase/KeClientDC.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// 10 logical units a pixel: the default 50-unit grid is a 5-pixel cell,
// the 40-unit grid of the bench a 4-pixel one.
class BenchView : public CView {
public:
    void OnPrepareDC(CDC* dc, CPrintInfo*) override
    {
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(10, 10);
        dc->SetViewportExt(1, 1);
    }
    void OnDraw(CDC*) override {}
};

struct Window {
    CWnd frame;
    BenchView* view = nullptr;
    Window()
    {
        frame.CreateEx(0, nullptr, "grid", WS_OVERLAPPED | WS_VISIBLE, 0, 0, kWidth + 40, kHeight + 40, nullptr, nullptr);
        view = new BenchView;   // deleted with its window
        view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, kWidth, kHeight}, &frame, 1);
    }
    ~Window() { frame.DestroyWindow(); }
};

Window& TheWindow()
{
    static Window w;
    return w;
}

void BM_GridDraw(benchmark::State& state)
{
    Window& w = TheWindow();
    KelOptions options;
    KelGrid grid;
    grid.SetGridSpacing(40.0);
    KeClientDC dc(w.view, TRUE);
    Kel2Draw draw(&dc, &options);
    KeRect all(0, 0, 0, 0);
    for (auto _ : state)
        grid.Draw(w.view, &draw, &all, 200000, 200000);
}

void BM_WindowBitBlt(benchmark::State& state)
{
    Window& w = TheWindow();
    KeClientDC dc(w.view, FALSE);
    CDC copy;
    copy.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    CBitmap* old = copy.SelectObject(&bitmap);
    for (auto _ : state)
        dc.BitBlt(0, 0, kWidth, kHeight, &copy, 0, 0, SRCCOPY);
    copy.SelectObject(old);
}

BENCHMARK(BM_GridDraw);
BENCHMARK(BM_WindowBitBlt);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double grid = reporter.times["BM_GridDraw"], blit = reporter.times["BM_WindowBitBlt"];
    if (grid > 0 && blit > 0)
        std::printf("grid draw / window BitBlt: %.2f (aim: under 3)\n", grid / blit);
    return 0;
}
