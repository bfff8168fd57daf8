// A 10,000-segment polyline drawn in a three-stroke line style, beside
// plain MoveTo/LineTo of the same points three times, on one memory DC.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrLineVertxList.h"
#include "diagcore/model/KelLineStyle.h"

#include "platform/CGdiObject.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSegments = 10000;

struct Scene {
    Scene()
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 2000, 2000);
        old = dc.SelectObject(&bitmap);
        for (int i = 0; i <= kSegments; ++i) {
            // An orthogonal staircase, as streams are drawn.
            const POINT p{50 + (i / 2) % 1900, 50 + ((i + 1) / 2) % 1900};
            points.push_back(p);
            vertices.AddTail(new KelGrLineVertx(KePoint(p)));
        }
        for (SHORT offset : {SHORT(-6), SHORT(0), SHORT(6)})
            style.GetList().AddTail(new KelLineStylePrimitive(KelLineStylePrimitive::penSolid, 0, offset));
    }
    ~Scene()
    {
        vertices.DeleteAll();
        dc.SelectObject(old);
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    std::vector<POINT> points;
    KelGrLineVertxList vertices;
    KelLineStyle style;
};

void BM_StyledPolyline(benchmark::State& state)
{
    Scene s;
    Kel2Draw draw(&s.dc, nullptr);
    draw.m_bUseOwnColor = TRUE;
    for (auto _ : state)
        s.style.DrawObject(&draw, &s.vertices, 0);
}

void BM_PlainLinesThreeTimes(benchmark::State& state)
{
    Scene s;
    CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
    CPen* old = s.dc.SelectObject(&pen);
    for (auto _ : state) {
        for (int stroke = 0; stroke < 3; ++stroke) {
            s.dc.MoveTo(s.points[0]);
            for (size_t i = 1; i < s.points.size(); ++i)
                s.dc.LineTo(s.points[i]);
        }
    }
    s.dc.SelectObject(old);
}

BENCHMARK(BM_StyledPolyline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLinesThreeTimes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
