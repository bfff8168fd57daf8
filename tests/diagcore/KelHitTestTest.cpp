// The cyclic walk and the press's hit test over a small drawing: cycling
// through overlapping graphics, a list that lost graphics, the reference
// point, handles of the enclosure and of a selected graphic, the drag
// area, snap points under other graphics, layers off the view, the tips'
// test and the point a handle is sized about.
#include "diagcore/interaction/KeCyclicListIterator.h"
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/shell/KelDoc.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<KelGraphic*> Pass(KeCyclicListIterator& it)
{
    std::vector<KelGraphic*> out;
    for (it.Start(); !it.IsDone(); it.Advance())
        out.push_back(it.GetCurrent());
    return out;
}

} // namespace

TEST(KeCyclicListIterator, VisitsEachOnceFromAnywhere)
{
    KeTestGraphic a, b, c;
    KelGraphicList list;
    KeCyclicListIterator empty(list);
    EXPECT_TRUE(Pass(empty).empty());

    list.AddTail(&a);
    list.AddTail(&b);
    list.AddTail(&c);
    KeCyclicListIterator it(list);
    EXPECT_EQ(Pass(it), (std::vector<KelGraphic*>{&a, &b, &c}));
    it.StepOn();
    EXPECT_EQ(it.GetIndex(), 1);
    EXPECT_EQ(Pass(it), (std::vector<KelGraphic*>{&b, &c, &a}));
    it.StepOn();
    it.StepOn();
    EXPECT_EQ(it.GetIndex(), 0);   // wrapped from the tail
    it.StepOn();
    it.StepOn();

    // An addition keeps the place; a removal sends the walk to the head.
    KeTestGraphic d;
    list.AddTail(&d);
    EXPECT_EQ(Pass(it), (std::vector<KelGraphic*>{&c, &d, &a, &b}));
    list.Remove(&d);
    EXPECT_EQ(Pass(it), (std::vector<KelGraphic*>{&a, &b, &c}));
}

namespace {

// A graphic that, selected or not, reports a handle of type 10 at the
// top-left pixel of its enclosure, as an arc's end handles do.
class HandleGraphic : public KeTestGraphic {
public:
    HandleGraphic() : KeTestGraphic(1024) {}
    BOOL HitTestHandles(Kel2Draw*, const KelOptions*, const KePoint& point, int& type) override
    {
        if (point != GetDisplayEnclosure().TopLeftCorner())
            return FALSE;
        type = 10;
        return TRUE;
    }
};

// A drawing on a 96-dot-an-inch canvas whose logical units are pixels.
// The definition and its symbols' snap points come first: the document
// deletes the graphics, which name it.
struct Scene {
    KelSymDef def;
    KelDoc doc;
    Canvas canvas{200, 200};
    KelLayer* first = nullptr;
    KelLayer* second = nullptr;

    Scene()
    {
        def.SetName("Two points");
        def.AddSnapPoint(KePoint(0, 0));
        def.AddSnapPoint(KePoint(10, 0));
        KelLayerMgr* layers = doc.GetLayerMgr();
        layers->CreateDefaultLayer();
        first = layers->GetDrawLayer();
        second = new KelLayer(KeString("Second"));
        layers->AddNewLayer(second);
        canvas.options.SetDocOptions(doc.GetOptions());
        canvas.options.SetShowRefPoint(TRUE);
    }
    template <class G>
    G* Add(G* g, const KeRect& rect, BOOL selected = FALSE, KelLayer* layer = nullptr)
    {
        g->SetLayer(layer ? layer : first);
        g->SetDisplayEnclosure(rect);
        g->SetSelected(selected);
        doc.GetGraphicList().AddTail(g);
        return g;
    }
    KeTestGraphic* Add(const KeRect& rect, BOOL selected = FALSE, KelLayer* layer = nullptr)
    {
        return Add(new KeTestGraphic(4), rect, selected, layer);
    }
    // Snap points at (x, y) and (x + 10, y); the enclosure around both.
    KelGraphicSymbol* Symbol(LONG x, LONG y, BOOL selected = FALSE)
    {
        auto* s = new KelGraphicSymbol;
        s->SetBaseStyle(&def);
        s->SetPosition(KePoint(x, y));
        return Add(s, KeRect(x - 5, y - 5, x + 16, y + 6), selected);
    }
};

} // namespace

// A, B and C lie over one another at (40, 40), in that list order.
TEST(KelHitTest, CyclingVisitsEachOverlappingGraphicInTurn)
{
    Scene s;
    KelGraphic* a = s.Add(KeRect(10, 10, 60, 60));
    KelGraphic* b = s.Add(KeRect(20, 20, 70, 70));
    KelGraphic* c = s.Add(KeRect(30, 30, 80, 80));
    KelGraphic* far = s.Add(KeRect(150, 150, 160, 160));
    KelHitTest hit(&s.doc);

    std::vector<KelGraphic*> got;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(hit.HitTest(&s.canvas.draw, KePoint(40, 40), TRUE));
        EXPECT_EQ(hit.GetFlags(), DWORD(KelHitTest::hitUnselected));
        got.push_back(hit.GetHit());
    }
    EXPECT_EQ(got, (std::vector<KelGraphic*>{c, a, b, c}));

    // Without cycling: the one on top, and the next cycling press goes on
    // where the last cycling one left off.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(hit.HitTest(&s.canvas.draw, KePoint(40, 40), FALSE));
        EXPECT_EQ(hit.GetHit(), c);
    }
    ASSERT_TRUE(hit.HitTest(&s.canvas.draw, KePoint(40, 40), TRUE));
    EXPECT_EQ(hit.GetHit(), a);

    // The list lost a graphic: the next press begins at the head again.
    s.doc.GetGraphicList().Remove(far);
    delete far;
    ASSERT_TRUE(hit.HitTest(&s.canvas.draw, KePoint(40, 40), TRUE));
    EXPECT_EQ(hit.GetHit(), c);
    ASSERT_TRUE(hit.HitTest(&s.canvas.draw, KePoint(40, 40), TRUE));
    EXPECT_EQ(hit.GetHit(), a);

    // A press on nothing leaves the cycle where it was.
    EXPECT_FALSE(hit.HitTest(&s.canvas.draw, KePoint(120, 10), TRUE));
    EXPECT_EQ(hit.GetHit(), nullptr);
    ASSERT_TRUE(hit.HitTest(&s.canvas.draw, KePoint(40, 40), TRUE));
    EXPECT_EQ(hit.GetHit(), b);
}

TEST(KelHitTest, WhatAPressFinds)
{
    enum Who { none, ref, symbol, handleGraphic, a, b, c, offView };
    struct Row {
        const char* name;
        std::function<void(Scene&)> set;
        KePoint point;
        DWORD flags;
        Who hit;
        int handle;
        WORD snapIndex;
    };
    constexpr DWORD kUnsel = KelHitTest::hitUnselected, kSel = KelHitTest::hitSelected;
    constexpr DWORD kHandle = KelHitTest::hitHandle, kRef = KelHitTest::hitRefPoint;
    constexpr DWORD kInside = KelHitTest::hitInsideEnclosure, kSnap = KelHitTest::hitSnapPoint;
    auto select = [](Who w) {
        return [w](Scene& s) {
            // The graphics are the list's third to fifth.
            KelGraphic* g = s.doc.GetGraphicList().GetAt(int(w) - int(a) + 2);
            g->SetSelected(TRUE);
            s.doc.GetSelectionMgr().Update();
        };
    };
    const Row rows[] = {
        {"nothing", [](Scene&) {}, {120, 10}, 0, none, 0, 0},
        {"the top of three", [](Scene&) {}, {40, 40}, kUnsel, c, 0, 0},
        {"a selected one on top", select(c), {40, 40}, kUnsel | kSel, c, 0, 0},
        {"the reference point alone", [](Scene&) {}, {150, 20}, kRef, ref, 0, 0},
        {"the reference point over graphics: the graphic is the hit", [](Scene& s) {
             s.doc.GetRefPoint().SetPosition(KePoint(40, 40));
         }, {40, 40}, kRef | kUnsel, c, 0, 0},
        {"the reference point while the drawing hides it", [](Scene& s) {
             s.canvas.options.SetShowRefPoint(FALSE);
         }, {150, 20}, 0, none, 0, 0},
        {"the enclosure's top-left handle", select(a), {11, 11}, kHandle | kSel, a, 1, 0},
        {"the enclosure's right handle", select(a), {58, 34}, kHandle | kSel | kUnsel, c, 8, 0},
        {"inside the enclosure without the drag area", select(a), {40, 15}, kSel, a, 0, 0},
        {"inside the enclosure with the drag area", [select](Scene& s) {
             select(a)(s);
             s.canvas.options.SetDragArea(TRUE);
         }, {40, 15}, kInside | kSel, a, 0, 0},
        {"a selected graphic's handle ends the pass", [](Scene& s) {
             s.doc.GetGraphicList().GetAt(1)->SetSelected(TRUE);
         }, {35, 35}, kHandle | kUnsel, handleGraphic, 10, 0},
        {"an unselected graphic's handle is not tried", [](Scene&) {}, {35, 35}, kUnsel, c, 0, 0},
        {"a snap point under the others while snap points show", [](Scene& s) {
             s.canvas.options.SetShowSnapPoints(TRUE);
         }, {52, 42}, kSnap | kUnsel, symbol, 0, 1},
        {"a selected symbol's snap point", [](Scene& s) {
             s.canvas.options.SetShowSnapPoints(TRUE);
             s.doc.GetGraphicList().GetAt(0)->SetSelected(TRUE);
         }, {41, 43}, kSnap | kSel, symbol, 0, 0},
        {"snap points shown, none in range: the graphics themselves", [](Scene& s) {
             s.canvas.options.SetShowSnapPoints(TRUE);
         }, {45, 55}, kUnsel, c, 0, 0},
        {"snap points hidden: the symbol is a graphic like the others", [](Scene&) {}, {52, 42}, kUnsel, c, 0, 0},
        {"a graphic off the active layer view", [](Scene&) {}, {155, 155}, 0, none, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Scene s;
        KelGraphic* who[8] = {};
        who[ref] = &s.doc.GetRefPoint();
        s.doc.GetRefPoint().SetHidden(FALSE);
        s.doc.GetRefPoint().SetPosition(KePoint(150, 20));
        // The symbol's snap points lie at (40, 40) and (50, 40), under A,
        // B and C; the handle graphic's handle at (35, 35).
        who[symbol] = s.Symbol(40, 40);
        who[handleGraphic] = s.Add(new HandleGraphic, KeRect(35, 35, 36, 36));
        who[a] = s.Add(KeRect(10, 10, 60, 60));
        who[b] = s.Add(KeRect(20, 20, 70, 70));
        who[c] = s.Add(KeRect(30, 30, 80, 80));
        who[offView] = s.Add(KeRect(150, 150, 160, 160), FALSE, s.second);
        row.set(s);

        KelHitTest hit(&s.doc);
        EXPECT_EQ(hit.HitTest(&s.canvas.draw, row.point, FALSE), row.flags != 0);
        EXPECT_EQ(hit.GetFlags(), row.flags);
        EXPECT_EQ(hit.GetHit(), who[row.hit]);
        EXPECT_EQ(hit.GetHandle(), row.handle);
        if (row.flags & kSnap) {
            EXPECT_EQ(hit.GetSnapIndex(), row.snapIndex);
        }
    }
}

// The symbol's snap point at (40, 40) lies inside A; the tips' test walks
// from the head whatever the last press did.
TEST(KelHitTest, ForTheTips)
{
    const struct {
        const char* name;
        BOOL tipMode;
        BOOL symbolFirst;
        DWORD flags;
        BOOL symbolIsTheHit;   ///< else A
    } rows[] = {
        {"tip mode: the symbol's snap point ends the walk", TRUE, TRUE, KelHitTest::hitSnapPoint, TRUE},
        {"tip mode, A below the symbol", TRUE, FALSE, KelHitTest::hitSnapPoint | KelHitTest::hitSelected, TRUE},
        {"no tip mode: the first graphic hit", FALSE, TRUE, KelHitTest::hitUnselected | KelHitTest::hitSelected,
         TRUE},
        {"no tip mode, A first", FALSE, FALSE, KelHitTest::hitUnselected | KelHitTest::hitSelected, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Scene s;
        KelGraphic* symbol = nullptr;
        if (row.symbolFirst)
            symbol = s.Symbol(40, 40);
        KelGraphic* a = s.Add(KeRect(10, 10, 60, 60), TRUE);
        if (!row.symbolFirst)
            symbol = s.Symbol(40, 40);
        s.Add(KeRect(30, 30, 80, 80));   // on top, never the tips' hit
        KelHitTest press(&s.doc);
        ASSERT_TRUE(press.HitTest(&s.canvas.draw, KePoint(41, 41), TRUE));
        KelHitTest tips(press);
        tips.SetTipMode(row.tipMode);
        EXPECT_EQ(tips.GetFlags(), 0u);
        EXPECT_EQ(tips.HitTestForTip(&s.canvas.draw, KePoint(41, 41)), TRUE);
        EXPECT_EQ(tips.GetFlags(), row.flags);
        EXPECT_EQ(tips.GetHit(), row.symbolIsTheHit ? symbol : a);
        if (row.flags & KelHitTest::hitSnapPoint) {
            EXPECT_EQ(tips.GetSnapIndex(), 0);
        }
        EXPECT_FALSE(tips.HitTestForTip(&s.canvas.draw, KePoint(150, 10)));
        EXPECT_EQ(tips.GetHit(), nullptr);
    }
}

// The enclosure (20, 20, 61, 41) of one selected graphic: inclusive
// corners (20, 20) and (60, 40), middle (40, 30). Each press hits the
// middle of a handle's square.
TEST(KelHitTest, OppositeHandlePoints)
{
    const struct {
        KePoint press;
        int handle;
        KePoint opposite;
    } rows[] = {
        {{23, 23}, 1, {60, 40}}, {{57, 23}, 2, {20, 40}}, {{23, 37}, 3, {60, 20}}, {{57, 37}, 4, {20, 20}},
        {{40, 23}, 5, {40, 40}}, {{40, 38}, 6, {40, 20}}, {{23, 30}, 7, {60, 30}}, {{58, 30}, 8, {20, 30}},
    };
    Scene s;
    s.Add(KeRect(20, 20, 61, 41), TRUE);
    // A selected graphic's own handle of another type, at (100, 100).
    s.Add(new HandleGraphic, KeRect(100, 100, 101, 101), TRUE);
    s.doc.GetSelectionMgr().Update();
    ASSERT_EQ(s.doc.GetSelectionMgr().GetRect(), KeRect(20, 20, 101, 101));
    s.doc.GetGraphicList().GetAt(1)->SetSelected(FALSE);
    s.doc.GetSelectionMgr().Update();
    KelHitTest hit(&s.doc);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.handle);
        ASSERT_TRUE(hit.HitTest(&s.canvas.draw, row.press, FALSE));
        EXPECT_TRUE(hit.IsFlag(KelHitTest::hitHandle));
        EXPECT_EQ(hit.GetHandle(), row.handle);
        EXPECT_EQ(hit.GetOppositeHandlePoint(), row.opposite);
    }
    s.doc.GetGraphicList().GetAt(1)->SetSelected(TRUE);
    ASSERT_TRUE(hit.HitTest(&s.canvas.draw, KePoint(100, 100), FALSE));
    EXPECT_EQ(hit.GetHandle(), 10);
    EXPECT_EQ(hit.GetOppositeHandlePoint(), KePoint(20, 20));
}
