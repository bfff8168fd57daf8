// A character typed into a text of 40 lines and 2,000 characters (the
// library's edit and redraw) against one drawing of that text by the
// drawing context, in one run, at 0 and 30 degrees. Prints the ratios.
#include "platform/CDC.h"
#include "txe/bench/TxeBenchText.h"
#include "txe/txe.h"
#include "uibase/KeDrawHelpers.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

using namespace txe_bench;

constexpr int kSize = 1200;
// A memory DC over a white bitmap with the text's font selected.
struct Surface {
    explicit Surface(int angle)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, kSize, kSize);
        oldBitmap = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, kSize, kSize, RGB(255, 255, 255));
        LOGFONT lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfEscapement = angle * 10;
        std::strcpy(lf.lfFaceName, "Arial");
        font.CreateFontIndirect(&lf);
        oldFont = dc.SelectObject(&font);
        dc.SetBkMode(OPAQUE);
    }
    ~Surface()
    {
        dc.SelectObject(oldFont);
        dc.SelectObject(oldBitmap);
    }
    CDC dc;
    CBitmap bitmap;
    CFont font;
    CBitmap* oldBitmap = nullptr;
    CFont* oldFont = nullptr;
};

const POINT kAnchor{kSize / 2, kSize / 2};

void BM_DrawText(benchmark::State& state, int angle)
{
    Surface s(angle);
    const std::string text = Text();
    for (auto _ : state)
        KelDrawText(&s.dc, text.c_str(), kAnchor, 2, 5, angle, RGB(0, 0, 0));
}

// Each iteration types one character into the middle of a fresh copy.
void BM_TypeChar(benchmark::State& state, int angle)
{
    Surface s(angle);
    const std::string text = Text();
    KelDrawText(&s.dc, text.c_str(), kAnchor, 2, 5, angle, RGB(0, 0, 0));
    const WORD pos = WORD(text.size() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        char* buf = const_cast<char*>(text.c_str());
        txe_InitTextString(&buf);
        state.ResumeTiming();
        txe_InsertChar_AndRedraw(s.dc.GetSafeHdc(), &buf, pos, kAnchor, 2, 5, angle, RGB(0, 0, 0), 'x', 0, 1, 1);
        state.PauseTiming();
        // Back to the text the next iteration starts from.
        txe_DeleteChar_AndRedraw(s.dc.GetSafeHdc(), &buf, pos, kAnchor, 2, 5, angle, RGB(0, 0, 0), 1);
        TXE_FreeBuffer(buf);
        state.ResumeTiming();
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int angle : {0, 30}) {
        const std::string a = std::to_string(angle);
        benchmark::RegisterBenchmark(("type/" + a).c_str(), BM_TypeChar, angle)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("drawtext/" + a).c_str(), BM_DrawText, angle)->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* angle : {"0", "30"}) {
        const auto a = reporter.times.find(std::string("type/") + angle);
        const auto b = reporter.times.find(std::string("drawtext/") + angle);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("angle %-3s typed character / drawing = %.2f\n", angle, a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}
