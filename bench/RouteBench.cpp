// Routing on a line's finishing click or a move's release: N boxes with
// four snap points on a jittered lattice that grows with N (the density
// stays), N streams between random snap points (seeded), each routed in
// turn by AutoRouteLine, for N = 125, 250, 500 and 1,000. Beside it, in
// the same run, one plain pass testing a segment against every symbol and
// stream: the cost of one clash test. Prints each route's time as a
// multiple of that pass, and per N the give-ups, symbols crossed outside
// them, runs of no length, mean length, bends and the least clearance;
// the scenes and routes go to a file (ROUTE_BENCH_OUT, else
// route-bench.txt) that route_reference.py compares with shortest
// orthogonal paths.
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelAutoRouting.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelOptions.h"
#include "tests/support/RouteScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Stats {
    int routes = 0, gaveUp = 0, crossed = 0, zeroRuns = 0, outside = 0;
    double length = 0, bends = 0, clearance = 1e300;
};

struct Scene : RouteLattice {
    explicit Scene(int n) : RouteLattice(n) {}
    Stats Measure();
    void Write(std::ostream& out, int n) const;
};

double RectDistance(const KeRect& r, const KePoint& a, const KePoint& b)
{
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    const double dx = std::max({0.0, double(r.left) - right, left - double(r.right)});
    const double dy = std::max({0.0, double(r.top) - bottom, top - double(r.bottom)});
    return std::hypot(dx, dy);
}

Stats Scene::Measure()
{
    Stats s;
    // A box beyond the drawing's edge leaves its streams no way round.
    const KeRect m = host.Doc().GetMaxRectLP();
    for (const KelGraphicSymbol* box : boxes) {
        const KeRect r = box->GetDisplayEnclosure();
        s.outside += r.left < m.left || r.top < m.top || r.right > m.right || r.bottom > m.bottom;
    }
    for (size_t i = 0; i < streams.size(); ++i) {
        const KelGraphicLine& line = *streams[i];
        ++s.routes;
        const int n = line.GetLineVertxCount();
        int prevDir = 0;
        for (int v = 1; v < n; ++v) {
            const KePoint a = line.GetVertx(v - 1)->GetPoint(), b = line.GetVertx(v)->GetPoint();
            s.length += std::hypot(double(b.x - a.x), double(b.y - a.y));
            s.zeroRuns += a == b;
            const int dir = KelAutoRouting::GetLineDir(a, b);
            if (prevDir && dir && dir != prevDir)
                s.bends += 1;
            if (dir)
                prevDir = dir;
        }
        if (!routed[i]) {
            ++s.gaveUp;
            continue;
        }
        // The end stubs leave their own symbols; every other segment is
        // judged against every symbol.
        bool crossed = false;
        for (int v = 2; v + 1 < n; ++v) {
            const KePoint a = line.GetVertx(v - 1)->GetPoint(), b = line.GetVertx(v)->GetPoint();
            for (const KelGraphicSymbol* box : boxes) {
                const KeRect r = box->GetDisplayEnclosure();
                crossed = crossed || KelAutoRouting::SegmentEntersRect(a, b, r);
                s.clearance = std::min(s.clearance, RectDistance(r, a, b));
            }
        }
        s.crossed += crossed;
    }
    return s;
}

void Scene::Write(std::ostream& out, int n) const
{
    out << "scene " << n << '\n';
    for (const KelGraphicSymbol* box : boxes)
        WriteBox(out, *box);
    for (size_t i = 0; i < streams.size(); ++i)
        WriteLine(out, routed[i] ? "route ok" : "route gaveup", *streams[i]);
}

// One clash test's cost, plainly: a segment against every symbol's grown
// enclosure and every segment of every stream.
void BM_PlainPass(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    KelGraphicList& list = s.host.Doc().GetGraphicList();
    const KePoint a(-kLatticePitch / 2, kLatticePitch / 2), b(kLatticePitch / 2, kLatticePitch / 2);
    for (auto _ : state) {
        int hits = 0;
        for (POSITION p = list.GetHeadPosition(); p;) {
            auto* g = static_cast<KelGraphic*>(list.GetNext(p));
            if (g->IsType(KelGraphic::typeSymbol)) {
                KeRect r = g->GetDisplayEnclosure();
                r.InflateRect(KelAutoRouting::kClearance, KelAutoRouting::kClearance);
                hits += a.y >= r.top && a.y <= r.bottom && std::max(a.x, b.x) >= r.left && std::min(a.x, b.x) <= r.right;
                continue;
            }
            auto* line = static_cast<KelGraphicLine*>(g);
            for (int v = 1; v < line->GetLineVertxCount(); ++v) {
                const KePoint& c = line->GetVertx(v - 1)->GetPoint();
                const KePoint& d = line->GetVertx(v)->GetPoint();
                hits += c.y == d.y && std::abs(c.y - a.y) < 12 && std::max(c.x, d.x) > std::min(a.x, b.x) &&
                        std::min(c.x, d.x) < std::max(a.x, b.x);
            }
        }
        benchmark::DoNotOptimize(hits);
    }
}

void BM_RouteEach(benchmark::State& state)
{
    Scene& s = SceneBySize<Scene>(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        s.Straighten();
        state.ResumeTiming();
        s.RouteAll();
    }
    state.counters["routes"] = double(s.streams.size());
}

const int kSizes[] = {125, 250, 500, 1000};

BENCHMARK(BM_PlainPass)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RouteEach)->Arg(125)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    const char* path = std::getenv("ROUTE_BENCH_OUT");
    std::ofstream out(path ? path : "route-bench.txt");
    double first = 0;
    for (int n : kSizes) {
        const std::string arg = std::to_string(n);
        const double pass = times["BM_PlainPass/" + arg], all = times["BM_RouteEach/" + arg];
        Scene& s = SceneBySize<Scene>(n);
        if (pass <= 0 || all <= 0)
            continue;
        const double perRoute = all / double(n), multiple = perRoute / pass;
        if (n == kSizes[0])
            first = multiple;
        const Stats st = s.Measure();
        std::printf("N = %4d: a route %.3f ms, %.1f plain passes; boxes beyond the drawing %d; give-ups %d of %d; "
                    "symbols crossed outside "
                    "give-ups %d; runs of no length %d; mean length %.0f, mean bends %.2f, least clearance %.0f\n",
                    n, perRoute / 1e3, multiple, st.outside, st.gaveUp, st.routes, st.crossed, st.zeroRuns,
                    st.length / st.routes, st.bends / st.routes, st.clearance);
        s.Write(out, n);
    }
    const double last = times["BM_RouteEach/1000"] / 1000 / times["BM_PlainPass/1000"];
    if (first > 0 && last > 0)
        std::printf("N = 125 to 1,000: the multiple grows %.2fx (aim: under 2); at 1,000: %.1f (aim: under 300)\n",
                    last / first, last);
    ScenesBySize<Scene>().clear();
    return 0;
}
