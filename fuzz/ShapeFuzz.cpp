// Reads any bytes as the shapes of a drawing: a style list, then the
// graphic list, each element owned. Every input must end in an archive
// exception or a clean read, never a fault, a leak or a double free. What
// was read is measured, drawn, turned, mirrored and sized as the editor
// does, then stored, read again, and must store the same bytes.
//
// A file may make a style that nothing owns (one met first at a graphic);
// the harness keeps the styles made by name to free what no owner did.
#include "fuzz/RoundTripFuzz.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelGraphicEllipse.h"
#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSnap.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

std::unordered_set<CObject*> g_live;   ///< styles made by name and not yet deleted

class FuzzStyle : public KelGraphicStyle {
    KE_DECLARE_CLASS(FuzzStyle)
public:
    FuzzStyle() { g_live.insert(this); }
    FuzzStyle(const FuzzStyle& other) : KelGraphicStyle(other) { g_live.insert(this); }
    ~FuzzStyle() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphicStyle* Clone() const override { return new FuzzStyle(*this); }
};
KE_IMPLEMENT_CLASS(FuzzStyle, "KelGraphicStyle")

class FuzzLineStyle : public KelLineStyle {
    KE_DECLARE_CLASS(FuzzLineStyle)
public:
    FuzzLineStyle() { g_live.insert(this); }
    FuzzLineStyle(const FuzzLineStyle& other) : KelLineStyle(other) { g_live.insert(this); }
    ~FuzzLineStyle() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphicStyle* Clone() const override { return new FuzzLineStyle(*this); }
};
KE_IMPLEMENT_CLASS(FuzzLineStyle, "KelLineStyle")

struct Drawing {
    KeObjList<KelGraphicStyle> styles;
    KelGraphicList graphics;

    void Load(KeArchive& ar)
    {
        styles.LoadOwned(ar);
        graphics.LoadOwned(ar);
    }
    void Store(KeArchive& ar) const
    {
        styles.Store(ar);
        graphics.Store(ar);
    }
    void Free()
    {
        graphics.DeleteAll();
        styles.DeleteAll();
    }
};

void FreeUnowned()
{
    std::vector<CObject*> left(g_live.begin(), g_live.end());
    for (CObject* o : left)
        delete o;
}

// An arc's enclosure scans its box one unit at a time, so a box of
// kilometres takes minutes; the harness keeps the edits to shapes of a
// drawing's size and only reads and stores the others.
constexpr LONG kLargestSpan = 1 << 16;

bool DrawingSized(const KelGraphic& g)
{
    LONG lo = 0, hi = 0;
    bool first = true;
    auto take = [&](LONG v) {
        lo = first ? v : std::min(lo, v);
        hi = first ? v : std::max(hi, v);
        first = false;
    };
    for (int i = 0; i < g.GetLineVertxCount(); ++i) {
        take(g.GetVertx(i)->GetPoint().x);
        take(g.GetVertx(i)->GetPoint().y);
    }
    take(g.GetPosition().x);
    take(g.GetPosition().y);
    return lo > -kLargestSpan && hi < kLargestSpan;
}

void Exercise(Drawing& d)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 64, 64);
    CBitmap* old = dc.SelectObject(&bitmap);
    KelOptions options;
    Kel2Draw draw(&dc, &options);
    for (POSITION p = d.graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(d.graphics.GetNext(p));
        if (!g || !DrawingSized(*g))
            continue;
        KePoint a(3, 0), b(3, 9), c(0, 4), e(8, 4);
        g->CalcAndUpdateDisplayEnclosure(&draw);
        g->Draw(&draw, FALSE);
        int handle = 0;
        g->HitTestHandles(&draw, &options, g->GetPosition(), handle);
        g->HitTestGraphic(&draw, &options, g->GetPosition());
        g->IsFlat();
        g->Rotate(&draw, KePoint(1, 1), 30);
        g->Draw(&draw, TRUE);
        g->Size(&draw, KePoint(0, 0), 0.5f, 2.0f);
        g->Flip(&draw, a, b);
        g->Rotate(&draw, KePoint(1, 1), 60);
        g->Flip(&draw, c, e);
        g->Size(&draw, KePoint(2, 2), -1.0f, 1.0f);
        g->Draw(&draw, FALSE);
        if (auto* arc = dynamic_cast<KelGraphicArc*>(g))
            arc->EvaluateStartEndPoints();
        if (auto* snap = dynamic_cast<KelGraphicSnap*>(g)) {
            snap->UpdateToolTips(nullptr, &draw);
            std::unique_ptr<KelGraphic> copy(snap->Clone());
        }
    }
    dc.SelectObject(old);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRoundTrip<Drawing>(data, size, 4, 44, [](Drawing& d) { Exercise(d); });
    FreeUnowned();
    return 0;
}
