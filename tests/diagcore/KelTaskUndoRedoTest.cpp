// Undo numbering driven through tasks on a view, and the undo/redo task
// over a document: graphics and associations exchanged in place, the
// selection and reference point after it, and the beep with nothing to do.
#include "diagcore/interaction/KelTaskUndoRedo.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelUndoManager.h"
#include "platform/Caret.h"
#include "platform/MessageBox.h"
#include "tests/diagcore/GraphicFixtures.h"
#include "tests/diagcore/TaskFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A test drawing of graphics the leak counter sees: three boxes in a row
// and an association led by the first with the second.
struct UndoDrawing {
    TaskDrawing d;
    KelGraphic* g[3] = {};
    KelGraphicAssociation* association = nullptr;

    UndoDrawing()
    {
        for (int i = 0; i < 3; ++i) {
            auto* box = new KeTestGraphic(KelGraphic::typeSymbol);
            box->SetPosition(KePoint(100 * i, 0));
            box->SetDisplayEnclosure(KeRect(100 * i, 0, 100 * i + 50, 50));
            g[i] = d.Add(box);
        }
        association = d.doc.GetAssociationMgr().FindOrCreateAssociationByLeader(g[0]);
        association->GetMembers().AddTail(g[1]);
    }
    ~UndoDrawing() { d.doc.DeleteContents(); }

    KelGraphic* Shown(int i) { return d.doc.GetGraphicList().GetAt(i); }
    KelGraphicAssociation* ShownAssociation()
    {
        return static_cast<KelGraphicAssociation*>(d.doc.GetAssociationMgr().GetAt(0));
    }
    // One operation: a task moves graphic i by dx under its number.
    DWORD Move(int i, LONG dx)
    {
        RecordingTask task(d.View());
        const DWORD n = task.AllocActionNum();
        KelGraphic* now = Shown(i);
        now->CreateUndoObject(n);
        now->Move(KePoint(dx, 0));
        task.Completion();
        return n;
    }
    // An operation that changes the association: graphic 2 joins it.
    DWORD Associate()
    {
        RecordingTask task(d.View());
        const DWORD n = task.AllocActionNum();
        KelGraphicAssociation* a = ShownAssociation();
        a->CreateUndoObject(n);
        a->GetMembers().AddTail(Shown(2));
        task.Completion();
        return n;
    }
    // The undo or redo task run as the task manager runs it.
    BOOL Run(BOOL undo)
    {
        KelTaskUndoRedo task(d.View(), undo);
        task.DoTask();
        EXPECT_TRUE(task.IsComplete());
        EXPECT_EQ(task.GetActionNum(), 0u);   // no number of its own
        EXPECT_EQ(d.TaskMgr()->GetActionNum(), 0u);
        return TakeMessageBeeps().empty();
    }
};

// Beeps of earlier tests are not this one's.
struct FreshBeeps {
    FreshBeeps() { TakeMessageBeeps(); }
};

} // namespace

// One script letter: m = a task moves graphic 0 by 10, u = undo task,
// r = redo task, s = a change that cannot be undone (a layer-view change).
TEST(KelTaskUndoRedo, NumbersThroughTasks)
{
    struct Step {
        char op;
        DWORD number;   // m: the number taken; u, r: 0 for a beep
        DWORD current, undoStart, redoCount;
        LONG x;         // where graphic 0 stands afterwards
    };
    struct Script {
        const char* name;
        std::vector<Step> steps;
    };
    const Script scripts[] = {
        {"first operation 1, undo to 0, redo to 1",
         {{'m', 1, 1, 0, 0, 10}, {'u', 1, 0, 0, 1, 0}, {'r', 1, 1, 0, 0, 10}, {'r', 0, 1, 0, 0, 10}}},
        {"five operations, two undos, a new one takes 4 and ends the redo",
         {{'m', 1, 1, 0, 0, 10}, {'m', 2, 2, 0, 0, 20}, {'m', 3, 3, 0, 0, 30}, {'m', 4, 4, 0, 0, 40},
          {'m', 5, 5, 0, 0, 50}, {'u', 1, 4, 0, 1, 40}, {'u', 1, 3, 0, 2, 30}, {'m', 4, 4, 0, 0, 40},
          {'r', 0, 4, 0, 0, 40}, {'u', 1, 3, 0, 1, 30}}},
        {"after a layer-view change undo beeps",
         {{'m', 1, 1, 0, 0, 10}, {'m', 2, 2, 0, 0, 20}, {'s', 0, 2, 2, 0, 20}, {'u', 0, 2, 2, 0, 20}}},
        {"nothing to undo in a new drawing", {{'u', 0, 0, 0, 0, 0}, {'r', 0, 0, 0, 0, 0}}},
    };
    FreshBeeps beeps;
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        UndoDrawing u;
        int i = 0;
        for (const Step& step : s.steps) {
            SCOPED_TRACE("step " + std::to_string(i++) + " " + step.op);
            switch (step.op) {
            case 'm':
                EXPECT_EQ(u.Move(0, 10), step.number);
                break;
            case 'u':
            case 'r':
                EXPECT_EQ(u.Run(step.op == 'u'), step.number != 0);
                break;
            case 's':
                u.d.doc.GetUndoMgr().SetUndoStartAsCurrentActionNo();
                break;
            }
            const KelUndoManager& m = u.d.doc.GetUndoMgr();
            EXPECT_EQ(m.GetCurrentActionNo(), step.current);
            EXPECT_EQ(m.GetUndoStart(), step.undoStart);
            EXPECT_EQ(m.GetRedoCount(), step.redoCount);
            EXPECT_EQ(u.Shown(0)->GetPosition().x, step.x);
        }
    }
    EXPECT_EQ(KeTestGraphic::s_alive, 0);
}

TEST(KelTaskUndoRedo, ExchangesInPlaceAndUpdatesTheSelection)
{
    FreshBeeps beeps;
    {
        UndoDrawing u;
        u.Move(1, 30);   // 1
        u.Move(2, 40);   // 2
        u.Associate();   // 3
        KelGraphic* before[3] = {u.Shown(0), u.Shown(1), u.Shown(2)};
        KelGraphicAssociation* associated = u.ShownAssociation();
        ASSERT_EQ(associated->GetMembers().GetCount(), 3);
        u.Shown(2)->SetSelected(TRUE);
        u.d.doc.GetSelectionMgr().Update();
        u.d.doc.SetModifiedFlag(FALSE);

        EXPECT_TRUE(u.Run(TRUE));   // undoes 3: the association
        EXPECT_EQ(u.ShownAssociation()->GetMembers().GetCount(), 2);
        EXPECT_EQ(u.Shown(2), before[2]);   // graphics without a version stay
        EXPECT_TRUE(u.d.doc.IsModified());

        EXPECT_TRUE(u.Run(TRUE));   // undoes 2: graphic 2 back in its place
        EXPECT_EQ(u.Shown(0), before[0]);
        EXPECT_EQ(u.Shown(1), before[1]);
        EXPECT_NE(u.Shown(2), before[2]);
        EXPECT_EQ(u.Shown(2)->GetPosition(), KePoint(200, 0));
        EXPECT_EQ(u.d.doc.GetGraphicList().GetCount(), 3);
        // The older version was not selected: nothing is now.
        EXPECT_TRUE(u.d.doc.GetSelectionMgr().IsEmpty());
        EXPECT_TRUE(u.d.doc.GetRefPoint().IsHidden());

        EXPECT_TRUE(u.Run(FALSE));   // redo 2
        EXPECT_EQ(u.Shown(2), before[2]);
        EXPECT_EQ(RectText(u.d.doc.GetSelectionMgr().GetRect()), "240,0,290,50");
        EXPECT_FALSE(u.d.doc.GetRefPoint().IsHidden());
        EXPECT_EQ(u.d.doc.GetRefPoint().GetPosition(), KePoint(240, 0));
        EXPECT_TRUE(u.Run(FALSE));   // redo 3
        EXPECT_EQ(u.ShownAssociation(), associated);
    }
    EXPECT_EQ(KeTestGraphic::s_alive, 0);
}

// The exchange's own walk finds the selection of the graphics now in
// place: an operation that moved graphic 1 and took it out of the
// selection leaves two selected after its undo and one after its redo,
// with a graphic between them that has no version.
TEST(KelTaskUndoRedo, SelectionOfTheVersionsInPlace)
{
    FreshBeeps beeps;
    {
        UndoDrawing u;
        u.d.View()->GetOptions()->GetGrid().SetGrid(FALSE);
        u.Shown(0)->SetSelected(TRUE);
        u.Shown(1)->SetSelected(TRUE);
        {
            RecordingTask task(u.d.View());
            const DWORD n = task.AllocActionNum();
            KelGraphic* now = u.Shown(1);
            now->CreateUndoObject(n);
            now->Move(KePoint(40, 0));
            now->SetSelected(FALSE);
            task.Completion();
        }
        struct Step {
            BOOL undo;
            const char* rect;
            KePoint ref;
        };
        // Two selected: the centre of 0,0 to 150,50, rounded down to the
        // pixel left of it; one: its position.
        const Step steps[] = {
            {TRUE, "0,0,150,50", KePoint(74, 24)},
            {FALSE, "0,0,50,50", KePoint(0, 0)},
            {TRUE, "0,0,150,50", KePoint(74, 24)},
        };
        KelGraphicRef& ref = u.d.doc.GetRefPoint();
        for (const Step& step : steps) {
            SCOPED_TRACE(step.undo ? "undo" : "redo");
            ref.SetPosition(KePoint(-1, -1));
            EXPECT_TRUE(u.Run(step.undo));
            EXPECT_EQ(RectText(u.d.doc.GetSelectionMgr().GetRect()), step.rect);
            EXPECT_FALSE(ref.IsHidden());
            EXPECT_EQ(ref.GetPosition(), step.ref);
        }
    }
    EXPECT_EQ(KeTestGraphic::s_alive, 0);
}

TEST(KelTaskUndoRedo, RefreshesWhatChanged)
{
    UndoDrawing u;
    u.Move(1, 40);
    u.d.View()->ScheduleFullBkgndRefresh();
    u.d.framed->Pump();
    ASSERT_FALSE(u.d.View()->IsRefreshWaiting());
    KelTaskUndoRedo task(u.d.View(), TRUE);
    task.DoTask();
    // The old and new enclosures, 140,0 to 190,50 and 100,0 to 150,50 at
    // the quarter mapping, and no outline: nothing is selected.
    EXPECT_EQ(Rects(task.GetBag()), std::vector<std::string>({"45,188,58,201", "35,188,48,201"}));
    EXPECT_TRUE(u.d.View()->IsRefreshWaiting());
}

TEST(KelTaskUndoRedo, NothingToUndoBeepsAndChangesNothing)
{
    FreshBeeps beeps;
    UndoDrawing u;
    u.d.doc.SetModifiedFlag(FALSE);
    KelGraphic* before = u.Shown(0);
    KelTaskUndoRedo task(u.d.View(), TRUE);
    task.DoTask();
    EXPECT_EQ(TakeMessageBeeps(), std::vector<UINT>({MB_ICONASTERISK}));
    EXPECT_TRUE(task.IsComplete());
    EXPECT_FALSE(u.d.doc.IsModified());
    EXPECT_EQ(u.Shown(0), before);
    KelTaskUndoRedo redo(u.d.View(), FALSE);
    redo.DoTask();
    EXPECT_EQ(TakeMessageBeeps(), std::vector<UINT>({MB_ICONASTERISK}));
    EXPECT_FALSE(u.d.doc.IsModified());
}

// Two undos, a new operation, undo, redo: the association's versions of
// the undone operations went with the graphics', so none comes back.
TEST(KelTaskUndoRedo, NoStaleAssociationReturns)
{
    FreshBeeps beeps;
    {
        UndoDrawing u;
        u.Associate();   // 1
        u.Associate();   // 2: graphic 2 twice, so the versions differ
        ASSERT_EQ(u.ShownAssociation()->GetMembers().GetCount(), 4);
        EXPECT_TRUE(u.Run(TRUE));
        EXPECT_TRUE(u.Run(TRUE));
        KelGraphicAssociation* original = u.ShownAssociation();
        ASSERT_EQ(original->GetMembers().GetCount(), 2);
        EXPECT_EQ(u.Move(0, 10), 1u);   // the new operation reuses 1
        EXPECT_EQ(original->GetGraphicLink_Next(), nullptr);
        EXPECT_TRUE(u.Run(TRUE));
        EXPECT_TRUE(u.Run(FALSE));
        EXPECT_EQ(u.ShownAssociation(), original);
        EXPECT_EQ(original->GetMembers().GetCount(), 2);
        EXPECT_EQ(u.Shown(0)->GetPosition().x, 10);

        // A forgotten history frees the associations' older versions too.
        u.Associate();   // 2
        EXPECT_NE(u.ShownAssociation()->GetGraphicLink_Prev(), nullptr);
        u.d.doc.GetUndoMgr().SetUndoStartAsCurrentActionNo();
        EXPECT_EQ(u.ShownAssociation()->GetGraphicLink_Prev(), nullptr);
        EXPECT_EQ(u.Shown(0)->GetGraphicLink_Prev(), nullptr);
    }
    EXPECT_EQ(KeTestGraphic::s_alive, 0);
}

// The redo count is not a 16-bit value: 65,536 undone actions all redo.
TEST(KelTaskUndoRedo, RedoCountDoesNotWrap)
{
    KelUndoManager m;
    for (DWORD i = 0; i < 65536; ++i)
        m.GetActionNo();
    DWORD level = 0;
    for (DWORD i = 0; i < 65536; ++i)
        ASSERT_TRUE(m.GetUndoLevel(level));
    EXPECT_EQ(m.GetRedoCount(), 65536u);
    EXPECT_TRUE(m.GetRedoLevel(level));
    EXPECT_EQ(level, 1u);
}
