// 500 streams of 6 segments each: clash detection beside a plain nested
// loop doing only the strict crossing test over the same segment pairs
// (every repaint detects afresh), and snapping one point to every stream
// beside a plain loop of point-to-segment distances (snapping runs on
// every mouse move).
#include "diagcore/interaction/KelActionLog.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"

#include "platform/CGdiObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kStreams = 500;
constexpr int kSegments = 6;

struct Scene {
    Scene()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 100, 100);
        old = dc.SelectObject(&bitmap);
        options.SetLayerMgr(&layers);
        style.GetList().AddTail(new KelLineStylePrimitive(KelLineStylePrimitive::penSolid, 0, 0));

        // Orthogonal staircases from a fixed pseudo-random sequence, each
        // turning at every vertex, as routed streams do.
        unsigned seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 8) % unsigned(n));
        };
        for (int s = 0; s < kStreams; ++s) {
            auto line = std::make_unique<KelGraphicLine>();
            std::vector<POINT> pts;
            POINT p{next(20000), next(20000)};
            pts.push_back(p);
            for (int i = 0; i < kSegments; ++i) {
                const int length = (200 + next(1800)) * (next(2) ? 1 : -1);
                if ((i + s) % 2)
                    p.x += length;
                else
                    p.y += length;
                pts.push_back(p);
            }
            for (const POINT& q : pts)
                line->AddVertx(KePoint(q), TRUE);
            line->SetBaseStyle(&style);
            list.AddTail(line.get());
            points.push_back(pts);
            lines.push_back(std::move(line));
        }
    }
    ~Scene() { dc.SelectObject(old); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    KelLayerMgr layers;
    KelOptions options;
    KelLineStyle style;
    std::vector<std::unique_ptr<KelGraphicLine>> lines;
    KelGraphicList list;
    std::vector<std::vector<POINT>> points;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_DetectAllLineClashes(benchmark::State& state)
{
    Scene& s = TheScene();
    Kel2Draw draw(&s.dc, &s.options, s.layers.GetAllLayerView());
    KelClashMgr mgr;
    for (auto _ : state) {
        mgr.DetectAllLineClashes(s.list, &draw);
        benchmark::DoNotOptimize(mgr.GetCount());
    }
    state.counters["gaps"] = double(mgr.GetCount());
}

void BM_PlainCrossingLoop(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        int crossings = 0;
        for (size_t l = 0; l < s.points.size(); ++l)
            for (size_t m = 0; m < s.points.size(); ++m) {
                if (l == m)
                    continue;
                const std::vector<POINT>& lp = s.points[l];
                const std::vector<POINT>& mp = s.points[m];
                for (size_t i = 0; i + 1 < lp.size(); ++i)
                    for (size_t j = 0; j + 1 < mp.size(); ++j) {
                        const POINT a = lp[i], b = lp[i + 1], c = mp[j], d = mp[j + 1];
                        crossings += a.x == b.x && c.y == d.y && std::min(a.y, b.y) < c.y &&
                                     c.y < std::max(a.y, b.y) && std::min(c.x, d.x) < a.x &&
                                     a.x < std::max(c.x, d.x);
                    }
            }
        benchmark::DoNotOptimize(crossings);
    }
}

void BM_ConstrainToSegment(benchmark::State& state)
{
    Scene& s = TheScene();
    Kel2Draw draw(&s.dc, &s.options);
    KelLineSnapOption option;
    option.SetRange(7);
    KelActionLog log;
    const KePoint p(10000, 10000);
    for (auto _ : state) {
        WORD axes = kFreeAxisX | kFreeAxisY;
        for (const auto& line : s.lines)
            line->Constrain(&draw, p, log, option, axes);
        benchmark::DoNotOptimize(log.IsEmpty());
        log.Reset();
    }
}

void BM_PlainPointToSegmentLoop(benchmark::State& state)
{
    Scene& s = TheScene();
    const double px = 10000, py = 10000;
    for (auto _ : state) {
        double nearest = 1e300;
        for (const std::vector<POINT>& pts : s.points)
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                const double ax = pts[i].x, ay = pts[i].y, bx = pts[i + 1].x, by = pts[i + 1].y;
                const double dx = bx - ax, dy = by - ay;
                const double len2 = dx * dx + dy * dy;
                double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
                t = std::clamp(t, 0.0, 1.0);
                const double ex = ax + t * dx - px, ey = ay + t * dy - py;
                nearest = std::min(nearest, std::sqrt(ex * ex + ey * ey));
            }
        benchmark::DoNotOptimize(nearest);
    }
}

BENCHMARK(BM_DetectAllLineClashes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCrossingLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConstrainToSegment)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPointToSegmentLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
