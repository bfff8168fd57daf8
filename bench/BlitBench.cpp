// A full-HD SRCCOPY from a memory DC into a window's image, as a repaint
// hands its finished picture to the window, beside a memcpy of the same
// bytes between two blocks in the same run. Prints the ratio; the aim is
// under 3.
#include "platform/CGdiObject.h"
#include "platform/CView.h"
#include "platform/CWnd.h"
#include "uibase/KeClientDC.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

class BenchView : public CView {
public:
    void OnDraw(CDC*) override {}
};

struct Window {
    CWnd frame;
    BenchView* view = nullptr;
    Window()
    {
        frame.CreateEx(0, nullptr, "blit", WS_OVERLAPPED | WS_VISIBLE, 0, 0, kWidth + 40, kHeight + 40, nullptr, nullptr);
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

void BM_WindowBitBlt(benchmark::State& state)
{
    Window& w = TheWindow();
    KeClientDC dc(w.view, FALSE);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, kWidth, kHeight), RGB(12, 34, 56));
    for (auto _ : state)
        dc.BitBlt(0, 0, kWidth, kHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void BM_MemcpyOfItsBytes(benchmark::State& state)
{
    const size_t bytes = size_t(kWidth) * kHeight * 4;
    std::vector<unsigned char> from(bytes, 0x5A), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_WindowBitBlt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOfItsBytes)->Unit(benchmark::kMillisecond);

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
    const double blit = reporter.times["BM_WindowBitBlt"], copy = reporter.times["BM_MemcpyOfItsBytes"];
    if (blit > 0 && copy > 0)
        std::printf("window BitBlt / memcpy of its bytes: %.2f (aim: under 3)\n", blit / copy);
    return 0;
}
