// The Symbol tool driven through the layer's queue: a release prepares,
// the posted "TaskFinish" places one symbol of the right definition,
// snapped by the Symbol priorities, as one undo step.
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskSymbol.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelOptions.h"
#include "platform/Caret.h"
#include "platform/MessageBox.h"
#include "tests/diagcore/SymbolFixtures.h"

#include <gtest/gtest.h>

namespace {

constexpr WORD kSymbol = KelTaskMgr::toolSymbol;

class FactorySymbol : public KelGraphicSymbol {
public:
    KelGraphic* Clone() const override { return new FactorySymbol(*this); }
};

class SymbolFactory : public KelClassCreate {
public:
    KelGraphicSymbol* CreateSymbol() override { return new FactorySymbol; }
};

std::string At(const KelGraphic* g)
{
    return std::to_string(g->GetPosition().x) + "," + std::to_string(g->GetPosition().y);
}

} // namespace

// A click with the Symbol tool. Each row sets the drawing up, clicks at
// P and finds what it says; one undo takes the symbol away, one redo
// brings it back.
TEST(KelTaskSymbol, Placing)
{
    enum Setup { plain, noDefinition, streamBelow, defaultSymbolDef };
    struct Row {
        const char* name;
        Setup setup;
        KePoint p;
        const char* at;   // where the symbol lands; null: none placed
    };
    const Row rows[] = {
        {"at the click, nothing to snap to", plain, {300, 200}, "300,200"},
        {"no active definition: a beep and nothing", noDefinition, {300, 200}, nullptr},
        {"onto a stream within the snap range (Lines first)", streamBelow, {300, 8}, "300,0"},
        {"beyond the range: where it was clicked", streamBelow, {300, 60}, "300,60"},
        {"the default symbol's definition before the layer's", defaultSymbolDef, {300, 200}, "300,200"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SymbolDrawing d;
        TakeMessageBeeps();
        KelSymDef* expected = d.active;
        KelGraphicSymbol* defaults = d.View()->GetOptions()->GetDocOptions()->GetDefaultSymbol();
        switch (row.setup) {
        case noDefinition:
            d.layer->SetActiveSymDef(nullptr);
            break;
        case streamBelow:
            d.Stream({{0, 0}, {600, 0}});
            break;
        case defaultSymbolDef:
            expected = d.BoxDef(20);
            defaults->SetBaseStyle(expected);
            break;
        case plain:
            break;
        }
        d.Command(kSymbol);
        d.Click(row.p.x, row.p.y);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        std::vector<KelGraphicSymbol*> symbols = d.Symbols();
        if (!row.at) {
            EXPECT_TRUE(symbols.empty());
            EXPECT_EQ(TakeMessageBeeps(), std::vector<UINT>({MB_ICONASTERISK}));
            EXPECT_FALSE(d.doc.IsModified());
            continue;
        }
        EXPECT_TRUE(TakeMessageBeeps().empty());
        ASSERT_EQ(symbols.size(), 1u);
        KelGraphicSymbol* s = symbols[0];
        EXPECT_EQ(At(s), row.at);
        EXPECT_EQ(s->GetBaseSymDef(), expected);
        EXPECT_EQ(s->GetLayer(), d.layer);
        EXPECT_TRUE(s->IsSelected());
        EXPECT_FALSE(s->GetDisplayEnclosure().IsRectEmpty());
        EXPECT_EQ(d.doc.GetRefPoint().GetPosition(), s->GetPosition());
        EXPECT_TRUE(d.doc.IsModified());
        EXPECT_TRUE(d.ReadsBack());
        d.Command(ID_KEL_UNDO);
        EXPECT_TRUE(d.Symbols().empty());
        d.Command(ID_KEL_REDO);
        ASSERT_EQ(d.Symbols().size(), 1u);
        EXPECT_EQ(At(d.Symbols()[0]), row.at);
        defaults->SetBaseStyle(nullptr);
    }
}

// Each click deselects what was selected and adds one more symbol; a
// symbol is the class factory's, with a fresh identifier.
TEST(KelTaskSymbol, SymbolsComeFromTheClassFactory)
{
    SymbolFactory factory;
    SymbolDrawing d;
    d.View()->GetOptions()->SetAutoRevertSymbols(FALSE);
    d.Command(kSymbol);
    d.Click(200, 200);
    d.Click(400, 200);
    EXPECT_EQ(d.TaskMgr()->GetToolInUse(), kSymbol);
    std::vector<KelGraphicSymbol*> symbols = d.Symbols();
    ASSERT_EQ(symbols.size(), 2u);
    for (KelGraphicSymbol* s : symbols)
        EXPECT_NE(dynamic_cast<FactorySymbol*>(s), nullptr);
    EXPECT_NE(symbols[0]->GetID(), symbols[1]->GetID());
    EXPECT_FALSE(symbols[0]->IsSelected());
    EXPECT_TRUE(symbols[1]->IsSelected());
    // Two clicks, two steps.
    d.Command(ID_KEL_UNDO);
    EXPECT_EQ(d.Symbols().size(), 1u);

    // With the option on, the tool goes back to Select after one.
    d.View()->GetOptions()->SetAutoRevertSymbols(TRUE);
    d.Command(KelTaskMgr::toolSelect);
    d.Command(kSymbol);
    d.Click(300, 300);
    EXPECT_EQ(d.TaskMgr()->GetToolInUse(), KelTaskMgr::toolSelect);
    EXPECT_EQ(d.Symbols().size(), 2u);
}

// The build task's placing: no snapping, the caller's action number, the
// given definition at exactly the given point.
TEST(KelTaskSymbol, PlaceSymbolUnsnappedUnderTheCallersNumber)
{
    SymbolDrawing d;
    d.Stream({{0, 0}, {600, 0}});
    KelSymDef* def = d.BoxDef(20);
    KelTaskMgr* tm = d.TaskMgr();
    const DWORD n = tm->AllocActionNum();
    {
        KelTaskSymbol task(d.View());
        task.SetEnableSnapping(FALSE);
        task.PlaceSymbol(KePoint(300, 8), def);
        EXPECT_TRUE(task.IsComplete());
        EXPECT_EQ(task.GetActionNum(), n);
    }
    EXPECT_EQ(tm->GetActionNum(), n) << "the caller still holds it";
    tm->ReleaseActionNum();
    ASSERT_EQ(d.Symbols().size(), 1u);
    KelGraphicSymbol* s = d.Symbols()[0];
    EXPECT_EQ(At(s), "300,8");
    EXPECT_EQ(s->GetBaseSymDef(), def);
    EXPECT_EQ(s->GetActionNo(), n);
    EXPECT_TRUE(s->IsSelected());
}

// The view goes between the release and the finish it posted: closed, the
// symbol is placed once; destroyed, the prepared symbol goes with the task.
TEST(KelTaskSymbol, ViewGoneBeforeTheFinish)
{
    {
        SymbolDrawing d;
        d.Command(kSymbol);
        d.Press(300, 200);
        ::PostMessage(d.View()->GetSafeHwnd(), WM_LBUTTONUP, 0, LineDrawing::At(300, 200));
        ::PostMessage(d.View()->GetSafeHwnd(), WM_CLOSE, 0, 0);
        d.framed->Pump();
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        ASSERT_EQ(d.Symbols().size(), 1u);
        EXPECT_EQ(At(d.Symbols()[0]), "300,200");
    }
    {
        SymbolDrawing d;
        d.Command(kSymbol);
        d.Press(300, 200);
        d.View()->SendMessage(WM_LBUTTONUP, 0, LineDrawing::At(300, 200));
        ASSERT_NE(dynamic_cast<KelTaskSymbol*>(d.TaskMgr()->GetActiveTask()), nullptr);
        d.framed.reset();
        EXPECT_TRUE(d.Symbols().empty());
    }
}

// Esc between the release and the finish: nothing placed, no step taken.
TEST(KelTaskSymbol, EscapeBeforeTheFinishPlacesNothing)
{
    SymbolDrawing d;
    d.Command(kSymbol);
    d.Press(300, 200);
    d.View()->SendMessage(WM_LBUTTONUP, 0, LineDrawing::At(300, 200));
    d.View()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    d.framed->Pump();
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_TRUE(d.Symbols().empty());
    EXPECT_EQ(d.TaskMgr()->GetActionNum(), 0u);
    EXPECT_FALSE(d.doc.IsModified());
}
