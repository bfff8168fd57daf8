// One definition of 40 line primitives, 4 ellipses and 2 texts drawn at
// 1,000 placements at 0 and 30 degrees, beside the same geometry placed
// beforehand and drawn straight through the line and text styles. The
// ratio of the two is the cost of placing while drawing.
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelLineStylePrimitive.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelTextStyle.h"

#include "platform/CGdiObject.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kPlacements = 1000;

struct Scene {
    explicit Scene(SHORT degrees) : degrees(degrees)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, 1200, 1200);
        old = dc.SelectObject(&bitmap);
        line.GetList().AddTail(new KelLineStylePrimitive(KelLineStylePrimitive::penSolid, 0, 0));
        KeLogFont f;
        f.Empty();
        f.lfHeight = -12;
        std::strcpy(f.lfFaceName, "Sans");
        text = std::make_unique<KelTextStyle>("Tag", f, 0);
        for (int i = 0; i < 40; ++i) {
            auto* p = new KelSLPLine(KePoint(i % 8 * 5, i / 8 * 6), KePoint(i % 8 * 5 + 4, i / 8 * 6 + 5));
            p->SetBaseStyle(&line);
            def.AddPrimitive(p);
        }
        for (int i = 0; i < 4; ++i) {
            auto* e = new KelSLPEllipse(KeRect(i * 10, 0, i * 10 + 9, 9));
            e->SetBaseStyle(&line);
            def.AddPrimitive(e);
        }
        for (int i = 0; i < 2; ++i) {
            auto* t = new KelSLPText(i ? "P-101" : "Pump", KePoint(0, 35 + 10 * i));
            t->SetBaseStyle(text.get());
            def.AddPrimitive(t);
        }
        for (int i = 0; i < kPlacements; ++i)
            origins.emplace_back(50 + (i * 37) % 1100, 50 + (i * 53) % 1100);
    }
    ~Scene() { dc.SelectObject(old); }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    SHORT degrees;
    KelLineStyle line;
    std::unique_ptr<KelTextStyle> text;
    KelSymDef def;
    std::vector<KePoint> origins;
};

void BM_PlacedDefinition(benchmark::State& state)
{
    Scene s(SHORT(state.range(0)));
    Kel2Draw draw(&s.dc, nullptr);
    for (auto _ : state)
        for (const KePoint& o : s.origins)
            s.def.DrawObject(&draw, o, 1.0f, 1.0f, s.degrees, FALSE);
}

// The same primitives with the placements baked in, drawn by the styles.
void BM_PreplacedGeometry(benchmark::State& state)
{
    Scene s(SHORT(state.range(0)));
    Kel2Draw draw(&s.dc, nullptr);
    std::vector<std::unique_ptr<KelSLPrimitive>> placed;
    // A turned ellipse is drawn as its box's outline: its four corners.
    std::vector<std::vector<KePoint>> quads;
    for (const KePoint& o : s.origins)
        for (POSITION p = s.def.GetListOfPrimitives()->GetHeadPosition(); p;) {
            auto* primitive = static_cast<KelSLPrimitive*>(s.def.GetListOfPrimitives()->GetNext(p));
            if (auto* e = dynamic_cast<KelSLPEllipse*>(primitive); e && s.degrees % 90 != 0) {
                const KePoint tl = e->GetTopLeft(), br = e->GetBottomRight();
                std::vector<KePoint> quad;
                for (KePoint c : {tl, KePoint(tl.x, br.y), br, KePoint(br.x, tl.y)}) {
                    KePoint r(0, 0);
                    ScaleRotateFlipPoint(&r, &c, 1.0f, 1.0f, s.degrees, FALSE);
                    quad.emplace_back(r.x + o.x, r.y + o.y);
                }
                quads.push_back(quad);
                continue;
            }
            std::unique_ptr<KelSLPrimitive> copy(primitive->Clone());
            copy->DerefScaleRotFlip(o, 1.0f, 1.0f, s.degrees, FALSE);
            placed.push_back(std::move(copy));
        }
    for (auto _ : state) {
        for (const auto& q : quads) {
            s.dc.MoveTo(q[0].x, q[0].y);
            for (int i = 1; i <= 4; ++i)
                s.dc.LineTo(q[i % 4].x, q[i % 4].y);
        }
        for (const auto& p : placed) {
            if (auto* text = dynamic_cast<KelSLPText*>(p.get())) {
                s.text->DrawObject(&draw, text->GetPosition(), s.degrees, text->GetText(), FALSE);
            } else if (auto* ellipse = dynamic_cast<KelSLPEllipse*>(p.get())) {
                KeRect r(ellipse->GetTopLeft().x, ellipse->GetTopLeft().y, ellipse->GetBottomRight().x,
                         ellipse->GetBottomRight().y);
                r.OrderRect();
                s.line.DrawEllipse(&draw, r, 0);
            } else {
                s.line.DrawObject(&draw, p->GetListOfVertx(), 0);
            }
        }
    }
}

} // namespace

BENCHMARK(BM_PlacedDefinition)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreplacedGeometry)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
