#include "diagcore/interaction/KelTaskBreakSymbol.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelGraphicEllipse.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelGraphicSnap.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/shell/KelDoc.h"


namespace {

// Where the symbol draws a point of its definition: under the symbol's
// turn and mirror, or those of a primitive that has its own.
struct Placement {
    const KelGraphicSymbol& symbol;
    short degrees;
    BOOL flipped;
    explicit Placement(const KelGraphicSymbol& s) : Placement(s, s.GetOrientation(), s.IsFlipped()) {}
    Placement(const KelGraphicSymbol& s, short d, BOOL f) : symbol(s), degrees(d), flipped(f) {}
    KePoint operator()(const KePoint& p) const
    {
        KePoint out(0, 0);
        ScaleRotateFlipPoint(&out, &p, symbol.GetHorizontalScale(), symbol.GetVerticalScale(), degrees, flipped);
        const KePoint& at = symbol.GetPosition();
        return KePoint(out.x + at.x, out.y + at.y);
    }
};

void PlaceVertices(const KelSLPrimitive& primitive, KelGraphic& g, const Placement& place)
{
    const KelGrLineVertxList* vertices = primitive.GetListOfVertx();
    for (POSITION p = vertices->GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(vertices->GetNext(p)))
            g.AddVertx(place(v->GetPoint()), TRUE);
}

// An ellipse or arc is held in its own frame: it takes the turn and the
// mirror it was drawn with (the symbol's and its own), and at right
// angles its corners ordered, as the shape tools keep them.
void PlaceBox(const KelSLPrimitive& primitive, KelGraphic& g, const KelGraphicSymbol& symbol)
{
    const short degrees = symbol.GetOrientation();
    const short own = KelGraphic::NormalizeOrientation(primitive.IsFlipped() ? primitive.GetOrientation() - degrees
                                                                               : primitive.GetOrientation() + degrees);
    const BOOL mirrored = symbol.IsFlipped() != primitive.IsFlipped();
    const Placement place{symbol, own, mirrored};
    PlaceVertices(primitive, g, place);
    g.SetOrientation(own);
    g.SetFlipped(mirrored);
    if (g.GetLineVertxCount() >= 2 && own % 90 == 0) {
        const KePoint a = g.GetVertx(0)->GetPoint(), b = g.GetVertx(1)->GetPoint();
        KeRect box(a.x, a.y, b.x, b.y);
        box.OrderRect();
        g.ChangeVertx(0, box.TopLeftCorner());
        g.ChangeVertx(1, KePoint(box.right, box.bottom));
    }
    // A mirror runs the arc the other way round, as the symbol drew it.
    if (mirrored && g.GetLineVertxCount() >= 4) {
        const KePoint start = g.GetVertx(2)->GetPoint();
        g.ChangeVertx(2, g.GetVertx(3)->GetPoint());
        g.ChangeVertx(3, start);
    }
}

KelGraphic* MakeGraphic(const KelSLPrimitive& primitive, const KelGraphicSymbol& symbol, const Placement& place)
{
    KelGraphic* g = nullptr;
    switch (primitive.GetType()) {
    case KelSLPrimitive::typeArc:
        g = new KelGraphicArc;
        PlaceBox(primitive, *g, symbol);
        break;
    case KelSLPrimitive::typeEllipse:
        g = new KelGraphicEllipse;
        PlaceBox(primitive, *g, symbol);
        break;
    case KelSLPrimitive::typeLine:
        g = GetLibClassCreate()->CreateLine();
        PlaceVertices(primitive, *g, place);
        break;
    case KelSLPrimitive::typeRect:
        g = new KelGraphicRect;
        PlaceVertices(primitive, *g, place);
        break;
    case KelSLPrimitive::typeTriangle:
        g = new KelGraphicTriangle;
        PlaceVertices(primitive, *g, place);
        break;
    case KelSLPrimitive::typeText: {
        const auto& from = static_cast<const KelSLPText&>(primitive);
        KelGraphicText* text = GetLibClassCreate()->CreateText();
        text->SetText(from.GetText());
        text->SetPosition(place(from.GetPosition()));
        // The text turns with the symbol, on top of its own turn.
        text->SetOrientation(KelGraphic::NormalizeOrientation(symbol.GetOrientation() + from.GetOrientation()));
        g = text;
        break;
    }
    default:
        return nullptr;
    }
    // A text too: without a style it would draw nothing.
    g->SetStyles(primitive.GetBaseStyle(), primitive.GetUsedStyle());
    return g;
}

} // namespace

void KelTaskBreakSymbol::MakeGraphics(const KelGraphicSymbol& symbol, KelGraphicList& out)
{
    const KelSymDef* def = symbol.GetUsedSymDef();
    if (!def)
        return;
    const Placement place(symbol);
    const KelSLPList* primitives = def->GetListOfPrimitives();
    for (POSITION p = primitives->GetHeadPosition(); p;)
        if (auto* primitive = static_cast<KelSLPrimitive*>(primitives->GetNext(p)))
            if (KelGraphic* g = MakeGraphic(*primitive, symbol, place))
                out.AddTail(g);
    const KelSLPList* snaps = def->GetListOfSnapPts();
    for (POSITION p = snaps->GetHeadPosition(); p;)
        if (auto* snap = dynamic_cast<KelSLPSnapPt*>(static_cast<KelSLPrimitive*>(snaps->GetNext(p)))) {
            auto* g = new KelGraphicSnap;
            g->SetPosition(place(snap->GetPosition()));
            out.AddTail(g);
        }
}

void KelTaskBreakSymbol::DoTask()
{
    KelDoc* doc = GetDocument();
    KelGraphicList symbols;
    if (doc)
        doc->GetGraphicList().GetListOfSelectedByType(symbols, KelGraphic::typeSymbol);
    if (symbols.IsEmpty()) {
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    Kel2Draw* draw = GetDraw();
    KelGrAssociationMgr& associations = doc->GetAssociationMgr();
    doc->GetGraphicList().SetMarked(FALSE);
    symbols.SetMarked(TRUE);
    KelGraphicList held, shown;
    associations.GetAssociationsOfMarkedLeaders(held);
    associations.GetAssociatsOfMarkedLeaders(shown);
    shown.Merge_AvoidMarkDuplicates(symbols);
    KeRect area = shown.GetDisplayEnclosure();
    EraseGraphics(nullptr, &shown);
    ScheduleGraphicsRefresh(&area, &shown);

    KelGraphicList& made = GetGraphicList();
    made.RemoveAll();
    symbols.ForEach([&](KelGraphic& g) {
        auto& symbol = static_cast<KelGraphicSymbol&>(g);
        KelGraphicList parts;
        MakeGraphics(symbol, parts);
        parts.ForEach([&](KelGraphic& part) {
            part.SetSelected(TRUE);
            part.SetLayer(symbol.GetLayer());
            if (part.GetLineVertxCount() == 0) {
                part.CalcAndUpdateDisplayEnclosure(draw);
                return;
            }
            MeasureAtCentre(draw, part);
        });
        made.AddTail(&parts);
    });
    made.ForEach([&](KelGraphic& g) { g.SetID(doc->AllocUniqueGraphicID()); });

    const DWORD n = AllocActionNum();
    doc->DeleteGraphics(symbols, n);
    associations.UpdateAfterAction(held, n);
    doc->GetGraphicList().SetSelected(FALSE);
    made.CreateUndoDeletedObjects(n);
    doc->GetGraphicList().AddTail(&made);
    doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    DrawGraphics();
    ScheduleGraphicsRefresh();
    Completion();
}
