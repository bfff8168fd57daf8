// Reads any bytes as a symbol library's contents: a style list, then the
// definitions, each element owned. Every input must end in an archive
// exception or a clean read, never a fault, a leak or a double free. What
// was read is measured, drawn and snapped at a few placements, copied,
// reordered, then stored, read again, and must store the same bytes.
//
// A file may make a style that nothing owns (one met first at a
// primitive); the harness keeps the styles made by name to free them.
#include "fuzz/RoundTripFuzz.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelTextStyle.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

std::unordered_set<CObject*> g_live;   ///< styles made by name and not yet deleted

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

class FuzzTextStyle : public KelTextStyle {
    KE_DECLARE_CLASS(FuzzTextStyle)
public:
    FuzzTextStyle() { g_live.insert(this); }
    FuzzTextStyle(const FuzzTextStyle& other) : KelTextStyle(other) { g_live.insert(this); }
    ~FuzzTextStyle() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphicStyle* Clone() const override { return new FuzzTextStyle(*this); }
};
KE_IMPLEMENT_CLASS(FuzzTextStyle, "KelTextStyle")

struct Library {
    KeObjList<KelGraphicStyle> styles;
    KeObjList<KelSymDef> defs;

    void Load(KeArchive& ar)
    {
        styles.LoadOwned(ar);
        defs.LoadOwned(ar);
    }
    void Store(KeArchive& ar) const
    {
        styles.Store(ar);
        defs.Store(ar);
    }
    void Free()
    {
        defs.DeleteAll();
        styles.DeleteAll();
    }
};

void FreeUnowned()
{
    std::vector<CObject*> left(g_live.begin(), g_live.end());
    for (CObject* o : left)
        delete o;
}

// An arc's enclosure scans its box one unit at a time, and placing
// wraps at the ends of the coordinate range: only definitions of a
// drawing's size are drawn and snapped.
constexpr LONG kLargestSpan = 1 << 14;

bool Small(const KePoint& v)
{
    return std::abs(LONGLONG(v.x)) < kLargestSpan && std::abs(LONGLONG(v.y)) < kLargestSpan;
}

bool DrawingSized(const KelSLPList& list)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        const auto* primitive = static_cast<const KelSLPrimitive*>(list.GetNext(p));
        for (int i = 0; primitive && i < primitive->GetListOfVertx()->GetCount(); ++i) {
            if (!Small(primitive->GetVertx(i)->GetPoint()))
                return false;
        }
        if (const auto* text = dynamic_cast<const KelSLPText*>(primitive))
            if (!Small(text->GetPosition()) || std::abs(LONGLONG(text->GetLogFont().lfHeight)) >= kLargestSpan)
                return false;
        if (const auto* snap = dynamic_cast<const KelSLPSnapPt*>(primitive))
            if (!Small(snap->GetPosition()))
                return false;
    }
    return true;
}

void Exercise(Library& lib)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 64, 64);
    CBitmap* old = dc.SelectObject(&bitmap);
    KelOptions options;
    Kel2Draw draw(&dc, &options);
    KelSymDef* previous = nullptr;
    for (POSITION p = lib.defs.GetHeadPosition(); p;) {
        auto* def = static_cast<KelSymDef*>(lib.defs.GetNext(p));
        if (!def)
            continue;
        const bool sized = DrawingSized(*def->GetListOfPrimitives()) && DrawingSized(*def->GetListOfSnapPts());
        if (sized)
            for (SHORT degrees : {SHORT(0), SHORT(30), SHORT(90)}) {
                KeRect r;
                def->CalculateDisplayEnclosure(&draw, r, KePoint(5, 5), 1.0f, 0.5f, degrees, degrees == 30, TRUE);
                def->DrawObject(&draw, KePoint(5, 5), 1.0f, 0.5f, degrees, degrees == 30);
                def->DrawSnapPoints(&draw, KePoint(5, 5), 1.0f, 0.5f, degrees, FALSE);
            }
        KePoint out(0, 0);
        int distance = 0;
        WORD index = 0;
        if (sized)
            def->SnapPtCheck(&draw, KePoint(0, 0), 1.0f, 1.0f, 0, FALSE, KePoint(3, 3), out, 7, 0, distance, index);
        std::unique_ptr<KelGraphicStyle> copy(def->Clone());
        def->IsSameSymDef(previous);
        if (previous)
            def->AdoptSnapIDs(previous);
        def->SetSnapIndex(WORD(def->GetSnapPointCount() - 1), 0);
        previous = def;
    }
    dc.SelectObject(old);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRoundTrip<Library>(data, size, 5, 0, [](Library& lib) { Exercise(lib); });
    FreeUnowned();
    return 0;
}
