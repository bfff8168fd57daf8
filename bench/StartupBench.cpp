// The program's start to its shown main frame with a new drawing of the
// default template (offscreen, no Welcome dialog), each start as a new
// process would run it but in this one; beside it, in the same run, one
// layer frame made with menu 129 and shown. Prints the ratio (aim: under
// 20, felt at every start). Configuration, state and data folders are a
// private scratch folder, so the user's own are left alone; after the
// first start the desktop files are current and are not written again.
#include "BenchTimes.h"

#include "app/KeApp.h"
#include "platform/CDocManager.h"
#include "platform/CDocTemplate.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/WinUser.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kNewDrawing = BENCH_NEW_DRAWING;

class BenchApp : public KeApp {
public:
    // Beside the build's template for new drawings.
    CString GetProgramPath() override
    {
        return (kNewDrawing.substr(0, kNewDrawing.rfind('/') + 1) + "tarnwick").c_str();
    }
};

void Pump()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
}

int DocumentCount(CWinApp& app)
{
    int count = 0;
    for (POSITION tp = app.GetFirstDocTemplatePosition(); tp;) {
        CDocTemplate* t = app.GetNextDocTemplate(tp);
        for (POSITION dp = t->GetFirstDocPosition(); dp; t->GetNextDoc(dp))
            ++count;
    }
    return count;
}

void CloseProgram(KeApp& app)
{
    if (CWnd* main = app.m_pMainWnd) {
        app.SetForceExitWithoutSave(TRUE);
        main->SendMessage(WM_CLOSE);
    }
    app.ExitInstance();
    Pump();
}

void BM_StartToTheShownMainFrame(benchmark::State& state)
{
    static char program[] = "tarnwick";
    static char* argv[] = {program, nullptr};
    int shown = 0, drawings = 0;
    double cpu = 0, close = 0;
    for (auto _ : state) {
        WallCpu t;
        std::unique_ptr<BenchApp> app;
        t = TimeWallCpu([&] {
            app = std::make_unique<BenchApp>();
            int exitCode = 0;
            if (!AfxWinStart(1, argv, exitCode))
                state.SkipWithError("the start ended");
        });
        state.SetIterationTime(t.wall);
        cpu += t.cpu;
        shown += app->m_pMainWnd && app->m_pMainWnd->IsWindowVisible() ? 1 : 0;
        drawings += DocumentCount(*app);
        close += TimeWallCpu([&] { CloseProgram(*app); }).wall;
    }
    state.counters["shown"] = benchmark::Counter(shown, benchmark::Counter::kAvgIterations);
    state.counters["drawings"] = benchmark::Counter(drawings, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    // Not part of the start: the close that follows, wall time.
    state.counters["close_ms"] = benchmark::Counter(close * 1e3, benchmark::Counter::kAvgIterations);
}

// The plain baseline: the layer's frame with the drawing menu, shown.
void BM_OneFrameWithTheDrawingMenu(benchmark::State& state)
{
    double cpu = 0;
    for (auto _ : state) {
        CFrameWnd* frame = nullptr;
        const WallCpu t = TimeWallCpu([&] {
            frame = new CFrameWnd;
            if (!frame->LoadFrame(129))
                state.SkipWithError("menu 129 not loaded");
            frame->ShowWindow(SW_SHOWNORMAL);
            frame->UpdateWindow();
        });
        state.SetIterationTime(t.wall);
        cpu += t.cpu;
        frame->DestroyWindow();
        Pump();
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_OneFrameWithTheDrawingMenu)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToTheShownMainFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The times and, beside them, each benchmark's thread CPU per iteration.
class CpuTimes : public BenchTimes {
public:
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                if (auto found = r.counters.find("cpu_ms"); found != r.counters.end())
                    cpu[r.benchmark_name()] = found->second.value;
        BenchTimes::ReportRuns(runs);
    }
};

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string folder = (std::filesystem::temp_directory_path() / "startup-bench-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    const std::string scratch = folder;
    setenv("HOME", scratch.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        setenv(name, (scratch + "/" + name).c_str(), 1);
    {
        // The profile of every start: straight to a new drawing.
        BenchApp app;
        app.SetRegistryKey("VORTANE");
        app.WriteProfileInt("General", "WelcomeDlg", 0);
    }
    benchmark::Initialize(&argc, argv);
    CpuTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* startName = "BM_StartToTheShownMainFrame/manual_time";
    const char* frameName = "BM_OneFrameWithTheDrawingMenu/manual_time";
    const double start = reporter.times[startName], frame = reporter.times[frameName];
    const double startCpu = reporter.cpu[startName], frameCpu = reporter.cpu[frameName];
    if (start > 0 && frame > 0 && startCpu > 0 && frameCpu > 0)
        std::printf("start to the shown main frame with a new drawing / one frame with menu 129 shown: "
                    "wall %.1f, thread CPU %.1f (aim: under 20)\n",
                    start / frame, startCpu / frameCpu);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return 0;
}
