// The grid of a full-HD view with a 4-pixel cell, drawn on every repaint,
// beside one SRCCOPY block transfer of the whole window in the same run;
// and that transfer from a memory DC into the window's image (a repaint
// handing over its picture) beside a memcpy of the same bytes. Prints the
// ratios; the aim is under 3 for each.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrid.h"
#include "diagcore/model/KelOptions.h"

#include "platform/CGdiObject.h"
#include "platform/CView.h"
#include "platform/CWnd.h"
#include "uibase/KeClientDC.h"

#include "BenchTimes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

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
    copy.FillSolidRect(CRect(0, 0, kWidth, kHeight), RGB(12, 34, 56));
    for (auto _ : state)
        dc.BitBlt(0, 0, kWidth, kHeight, &copy, 0, 0, SRCCOPY);
    copy.SelectObject(old);
}

void BM_MemcpyOfTheWindowsBytes(benchmark::State& state)
{
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_GridDraw);
BENCHMARK(BM_WindowBitBlt);
BENCHMARK(BM_MemcpyOfTheWindowsBytes);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    const double grid = times["BM_GridDraw"], blit = times["BM_WindowBitBlt"];
    const double copy = times["BM_MemcpyOfTheWindowsBytes"];
    if (grid > 0 && blit > 0)
        std::printf("grid draw / window BitBlt: %.2f (aim: under 3)\n", grid / blit);
    if (blit > 0 && copy > 0)
        std::printf("window BitBlt / memcpy of its bytes: %.2f (aim: under 3)\n", blit / copy);
    return 0;
}
