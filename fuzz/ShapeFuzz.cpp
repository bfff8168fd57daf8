// Reads any bytes as the shapes, symbols, texts, arrows and streams of a
// drawing: a style list (symbol definitions among them), then the graphic
// list, each element owned. Every input must end in an archive exception
// or a clean read, never a fault, a leak or a double free. What was read
// is measured, drawn (streams with their clash gaps), snapped to, turned,
// mirrored and sized as the editor does, then stored, read again, and
// must store the same bytes.
//
// A file may make a style that nothing owns (one met first at a graphic);
// the harness keeps the styles made by name to free what no owner did.
#include "fuzz/RoundTripFuzz.h"
#include "diagcore/interaction/KelActionLog.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicEllipse.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSnap.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelTextStyle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <unordered_set>
#include <typeinfo>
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
    explicit FuzzLineStyle(const KelLineStyle& other) : KelLineStyle(other) { g_live.insert(this); }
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

class FuzzSymDef : public KelSymDef {
    KE_DECLARE_CLASS(FuzzSymDef)
public:
    FuzzSymDef() { g_live.insert(this); }
    ~FuzzSymDef() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphicStyle* Clone() const override
    {
        auto* copy = new FuzzSymDef;
        *copy = *this;
        return copy;
    }
};
KE_IMPLEMENT_CLASS(FuzzSymDef, "KelSymDef")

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

// A symbol draws its definition at its scales, a text in its font: both
// are kept to a drawing's size as well.
constexpr LONG kLargestLocal = 1 << 10;

bool Local(const KePoint& v)
{
    return std::abs(LONGLONG(v.x)) < kLargestLocal && std::abs(LONGLONG(v.y)) < kLargestLocal;
}

bool LocalFont(const KeLogFont& f)
{
    return std::abs(LONGLONG(f.lfHeight)) < kLargestLocal && std::abs(LONGLONG(f.lfWidth)) < kLargestLocal;
}

bool Local(const KelSLPList& list)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        const auto* primitive = static_cast<const KelSLPrimitive*>(list.GetNext(p));
        for (int i = 0; primitive && i < primitive->GetListOfVertx()->GetCount(); ++i)
            if (!Local(primitive->GetVertx(i)->GetPoint()))
                return false;
        if (const auto* text = dynamic_cast<const KelSLPText*>(primitive)) {
            const auto* style = dynamic_cast<const KelTextStyle*>(text->GetUsedStyle());
            if (!Local(text->GetPosition()) || (style && !LocalFont(style->GetLogFont())))
                return false;
        }
        if (const auto* snap = dynamic_cast<const KelSLPSnapPt*>(primitive))
            if (!Local(snap->GetPosition()))
                return false;
    }
    return true;
}

bool StylesSized(const KelGraphic& g)
{
    if (const auto* text = dynamic_cast<const KelGraphicText*>(&g))
        return LocalFont(text->GetLogFont()) && text->GetText().GetLength() < 256;
    if (const auto* symbol = dynamic_cast<const KelGraphicSymbol*>(&g)) {
        const KelSymDef* def = symbol->GetUsedSymDef();
        return std::fabs(g.GetHorizontalScale()) <= 16 && std::fabs(g.GetVerticalScale()) <= 16 &&
               (!def || (Local(*def->GetListOfPrimitives()) && Local(*def->GetListOfSnapPts())));
    }
    return true;
}

// A stream read without a style makes itself a private solid one of the
// library's own class, which this harness reads under its own: the copy
// takes ours, so that what is stored names the class once.
void AdoptOurStyleClass(Drawing& d)
{
    for (POSITION p = d.graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(d.graphics.GetNext(p));
        KelGraphicStyle* used = g ? g->GetUsedStyle() : nullptr;
        if (!used || !g->IsUsingPrivateStyle() || typeid(*used) != typeid(KelLineStyle))
            continue;
        FuzzLineStyle ours(*static_cast<KelLineStyle*>(used));
        g->SetUsedStyle(&ours);
    }
}

void Exercise(Drawing& d)
{
    AdoptOurStyleClass(d);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 64, 64);
    CBitmap* old = dc.SelectObject(&bitmap);
    KelOptions options;
    KelLayerMgr layers;
    options.SetLayerMgr(&layers);
    Kel2Draw draw(&dc, &options, layers.GetAllLayerView());
    // Streams draw with the gaps where they cross.
    KelClashMgr clashes;
    KelGraphicList sized;
    for (POSITION p = d.graphics.GetHeadPosition(); p;)
        if (auto* g = static_cast<KelGraphic*>(d.graphics.GetNext(p)); g && DrawingSized(*g))
            sized.AddTail(g);
    clashes.DetectAllLineClashes(sized, &draw);
    clashes.SetupForAllLineClashDraw(&draw);
    options.SetClashMgr(&clashes);
    for (POSITION p = d.graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(d.graphics.GetNext(p));
        if (!g || !DrawingSized(*g) || !StylesSized(*g))
            continue;
        KePoint a(3, 0), b(3, 9), c(0, 4), e(8, 4);
        g->CalcAndUpdateDisplayEnclosure(&draw);
        g->Draw(&draw, FALSE);
        if (auto* line = dynamic_cast<KelGraphicLine*>(g)) {
            KelLineSnapOption option;
            option.SetRange(7);
            KelActionLog log;
            WORD axes = kFreeAxisX | kFreeAxisY;
            line->Constrain(&draw, g->GetPosition(), log, option, axes);
            option.SetProject(TRUE);
            line->Constrain(&draw, g->GetPosition(), log, option, axes);
            option.SetLastEndOnly(TRUE);
            if (line->GetLastVertx())
                line->Constrain(&draw, line->GetLastVertx()->GetPoint(), log, option, axes);
            int which = 0;
            line->HitTestEnds(&draw, &options, g->GetPosition(), which);
            line->HitTestVertx(&draw, &options, g->GetPosition(), which, FALSE);
            KeRect hit;
            line->GetFirstIntersectRect(hit, KeRect(-50, -50, 50, 50));
        }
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
        if (auto* line = dynamic_cast<KelGraphicLine*>(g)) {
            line->Defrag();
            line->DeleteVertxs(5, 0);
        }
        if (auto* arc = dynamic_cast<KelGraphicArc*>(g))
            arc->EvaluateStartEndPoints();
        if (auto* symbol = dynamic_cast<KelGraphicSymbol*>(g)) {
            options.SetShowSnapPoints(TRUE);
            symbol->Draw(&draw, FALSE);
            for (WORD i = 0; i <= symbol->GetSnapPointCount(); ++i) {
                KePoint at(0, 0);
                symbol->GetSnapPointPos(i, at);
            }
            KePoint out(0, 0);
            int distance = 0;
            WORD index = 0;
            symbol->Constrain(&draw, symbol->GetPosition(), out, 7, 0, distance, index);
            symbol->FastErase(&draw);
            options.SetShowSnapPoints(FALSE);
        }
        if (auto* text = dynamic_cast<KelGraphicText*>(g)) {
            const COLORREF colour = text->GetTextColor();
            text->SetTextColor(RGB(1, 2, 3));
            text->SetTextColor(colour);
            text->SetAlignment(KelTextStyle::alignRight, KelTextStyle::alignBottom);
            text->CalcAndUpdateDisplayEnclosure(&draw);
        }
        if (auto* arrow = dynamic_cast<KelGraphicArrow*>(g))
            arrow->FlipToOrient();
        if (auto* snap = dynamic_cast<KelGraphicSnap*>(g)) {
            snap->UpdateToolTips(nullptr, &draw);
            std::unique_ptr<KelGraphic> copy(snap->Clone());
        }
    }
    options.SetClashMgr(nullptr);
    dc.SelectObject(old);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRoundTrip<Drawing>(data, size, 4, 44, [](Drawing& d) { Exercise(d); });
    FreeUnowned();
    return 0;
}
