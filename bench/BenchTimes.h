// Runs the benchmarks of a program and keeps each one's real time per
// iteration by name, so that its main can print the ratios to its plain
// baselines measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <time.h>

class BenchTimes : public benchmark::ConsoleReporter {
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

// Offscreen unless told otherwise; the times of every benchmark run.
inline std::map<std::string, double> RunBenchmarks(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    BenchTimes reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.times;
}

// One timing's wall time and the calling thread's CPU time (which counts
// the kernel's work for its calls), in seconds: on a shared machine the
// two part when other work takes the processor.
struct WallCpu {
    double wall = 0;
    double cpu = 0;
};

inline double ClockSeconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <class Fn> WallCpu TimeWallCpu(Fn fn)
{
    const double w0 = ClockSeconds(CLOCK_MONOTONIC), c0 = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    fn();
    return {ClockSeconds(CLOCK_MONOTONIC) - w0, ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - c0};
}

inline double MedianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
