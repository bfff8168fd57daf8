/*
 * Checks the undo counters alone, then together with the linked versions of a graphic. Scripts of
 * steps run on a bare manager first, with its counters compared after each step. The Doc fixture
 * then joins a manager to a graphic list: a move takes an action number and keeps the old state
 * under it, and undo or redo hands the manager's level to UndoRedoGraphics, which changes what the
 * list shows. The tests that use a Doc compare the count of living graphics before and after its
 * lifetime, so a version left behind fails them.
 */
#include "diagcore/model/KelUndoManager.h"

#include "diagcore/model/KelGrAssociationMgr.h"

#include "GraphicFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One script letter: a = new action, u = undo, r = redo, s = history
// forgotten. Checks what each step answers and the counters after it.
struct Step {
    char op;
    BOOL answer;   // for u and r
    DWORD value;   // the action number or the level
    DWORD current;
    DWORD undoStart;
    WORD redoCount;
};

// Plays the steps on m as it stands, without resetting it, so the expected counters are absolute
// and build on the steps before.
void RunScript(KelUndoManager& m, const std::vector<Step>& steps)
{
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++) + " " + s.op);
        // A marker no script expects as a level: a refused undo or redo must leave it in place,
        // not write 0 or the current number.
        DWORD level = 0xDEADBEEF;
        switch (s.op) {
        case 'a':
            EXPECT_EQ(m.GetActionNo(), s.value);
            break;
        case 'u':
            EXPECT_EQ(m.GetUndoLevel(level), s.answer);
            EXPECT_EQ(level, s.answer ? s.value : 0xDEADBEEF);
            break;
        case 'r':
            EXPECT_EQ(m.GetRedoLevel(level), s.answer);
            EXPECT_EQ(level, s.answer ? s.value : 0xDEADBEEF);
            break;
        case 's':
            m.SetUndoStartAsCurrentActionNo();
            break;
        }
        EXPECT_EQ(m.GetCurrentActionNo(), s.current);
        EXPECT_EQ(m.GetUndoStart(), s.undoStart);
        EXPECT_EQ(m.GetRedoCount(), s.redoCount);
    }
}

TEST(KelUndoManager, CountersThroughScripts)
{
    struct Script {
        const char* name;
        std::vector<Step> steps;
    };
    // Columns follow Step: op, answer, value, current, undoStart, redoCount. In the third script
    // five actions reach 5, two undos answer 4 and 3 with a redo count of 2, and the next action
    // answers 4 and clears that count, so redo is refused.
    const Script scripts[] = {
        {"nothing to undo or redo in a new document",
         {{'u', FALSE, 0, 0, 0, 0}, {'r', FALSE, 0, 0, 0, 0}}},
        {"first action is 1, undo to 0, redo to 1",
         {{'a', 0, 1, 1, 0, 0}, {'u', TRUE, 0, 0, 0, 1}, {'u', FALSE, 0, 0, 0, 1},
          {'r', TRUE, 1, 1, 0, 0}, {'r', FALSE, 0, 1, 0, 0}}},
        {"two undos after five actions, then a new action takes 4",
         {{'a', 0, 1, 1, 0, 0}, {'a', 0, 2, 2, 0, 0}, {'a', 0, 3, 3, 0, 0},
          {'a', 0, 4, 4, 0, 0}, {'a', 0, 5, 5, 0, 0}, {'u', TRUE, 4, 4, 0, 1},
          {'u', TRUE, 3, 3, 0, 2}, {'a', 0, 4, 4, 0, 0}, {'r', FALSE, 0, 4, 0, 0}}},
        {"a forgotten history stops undo at the start",
         {{'a', 0, 1, 1, 0, 0}, {'a', 0, 2, 2, 0, 0}, {'s', 0, 0, 2, 2, 0},
          {'u', FALSE, 0, 2, 2, 0}, {'a', 0, 3, 3, 2, 0}, {'u', TRUE, 2, 2, 2, 1},
          {'u', FALSE, 0, 2, 2, 1}, {'r', TRUE, 3, 3, 2, 0}}},
        {"forgetting after an undo drops the redo history",
         {{'a', 0, 1, 1, 0, 0}, {'a', 0, 2, 2, 0, 0}, {'u', TRUE, 1, 1, 0, 1},
          {'s', 0, 0, 1, 1, 0}, {'r', FALSE, 0, 1, 1, 0}, {'u', FALSE, 0, 1, 1, 0}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        KelUndoManager m;
        RunScript(m, script.steps);
    }
}

TEST(KelUndoManager, CopyAndReset)
{
    KelUndoManager m;
    for (int i = 0; i < 3; ++i)
        m.GetActionNo();
    m.SetUndoStartAsCurrentActionNo();
    KelUndoManager copy;
    // Assigned to an existing object, so this tests the assignment operator and not the copy
    // constructor.
    copy = m;
    EXPECT_EQ(copy.GetCurrentActionNo(), 3u);
    EXPECT_EQ(copy.GetUndoStart(), 3u);
    DWORD level = 0;
    // The copied start and current number are both 3, which leaves nothing to undo.
    EXPECT_FALSE(copy.GetUndoLevel(level));
    EXPECT_EQ(copy.GetActionNo(), 4u);
    EXPECT_EQ(m.GetCurrentActionNo(), 3u);   // the copy is independent
    copy.Reset();
    EXPECT_EQ(copy.GetCurrentActionNo(), 0u);
    EXPECT_EQ(copy.GetUndoStart(), 0u);
    EXPECT_EQ(copy.GetRedoCount(), 0u);
    EXPECT_EQ(copy.GetActionNo(), 1u);
}

struct Doc {
    // Declared before the manager, which is attached to it: members are destroyed in reverse
    // order, so the list outlives the manager.
    KelGraphicList list;
    KelUndoManager undo;
    KeTestGraphic* g = new KeTestGraphic;
    Doc()
    {
        undo.Attach(nullptr, &list);
        g->SetPosition(KePoint(0, 0));
        list.AddTail(g);
        list.AddTail(static_cast<KelGraphic*>(nullptr));   // a list read from a file may hold one
    }
    ~Doc()
    {
        // Older and newer versions are reached through the links of the listed graphics, so they
        // must go before the loop deletes those graphics.
        undo.DeleteAllLinkedGraphics();
        // GetNext moves p on before the delete, and deleting the null entry does nothing.
        for (POSITION p = list.GetHeadPosition(); p;)
            delete static_cast<KelGraphic*>(list.GetNext(p));
    }
    // Reads the list's head and not g, since after an undo or redo another version may be the one
    // shown.
    KelGraphic* Shown() const { return list.GetAt(0); }
    // A move of 10 under a new action number.
    void Move()
    {
        const DWORD n = undo.GetActionNo();
        KelGraphic* now = Shown();
        // Must come before the move, so that the old position is what gets kept: the first move
        // keeps 0 and shows 10.
        now->CreateUndoObject(n);
        now->Move(KePoint(10, 0));
    }
    void Undo()
    {
        DWORD level = 0;
        // This moves the manager's counters; the list follows in the next call. Leaving out either
        // would put the two out of step. A failed assertion leaves this method only, not the
        // calling test.
        ASSERT_TRUE(undo.GetUndoLevel(level));
        UndoRedoGraphics(list, level);
    }
    void Redo()
    {
        DWORD level = 0;
        ASSERT_TRUE(undo.GetRedoLevel(level));
        UndoRedoGraphics(list, level);
    }
    // Goes back to the oldest version and counts forward from there, so the result does not depend
    // on which version is shown. An untouched graphic gives 1, and five moves give 6.
    int ChainLength() const
    {
        const KelGraphic* first = Shown();
        while (first->GetGraphicLink_Prev())
            first = first->GetGraphicLink_Prev();
        int n = 0;
        for (; first; first = first->GetGraphicLink_Next())
            ++n;
        return n;
    }
};

TEST(KelUndoManager, NewActionAfterUndoFreesTheNewerVersions)
{
    const int before = KeTestGraphic::s_alive;
    {
        Doc d;
        for (int i = 0; i < 5; ++i)
            d.Move();
        EXPECT_EQ(d.Shown()->GetPosition().x, 50);
        d.Undo();
        d.Undo();
        EXPECT_EQ(d.Shown()->GetPosition().x, 30);
        // Undo keeps the newer versions linked: positions 0 to 50 are all still there.
        EXPECT_EQ(d.ChainLength(), 6);
        d.Move();   // takes 4: versions 4 and 5 go
        EXPECT_EQ(d.undo.GetCurrentActionNo(), 4u);
        EXPECT_EQ(d.Shown()->GetPosition().x, 40);
        // Positions 0, 10, 20, 30 and the new 40 remain.
        EXPECT_EQ(d.ChainLength(), 5);
        EXPECT_EQ(d.Shown()->GetGraphicLink_Next(), nullptr);
        d.Undo();
        EXPECT_EQ(d.Shown()->GetPosition().x, 30);
        d.Redo();
        EXPECT_EQ(d.Shown()->GetPosition().x, 40);
    }
    EXPECT_EQ(KeTestGraphic::s_alive, before);
}

TEST(KelUndoManager, ForgettingTheHistoryFreesTheOlderVersions)
{
    const int before = KeTestGraphic::s_alive;
    {
        Doc d;
        d.Move();
        d.Move();
        d.Undo();   // a newer version is linked
        ASSERT_NE(d.Shown()->GetGraphicLink_Next(), nullptr);
        // The chain is 0, 10, 20 with 10 shown; both neighbours go and the shown graphic stays.
        d.undo.SetUndoStartAsCurrentActionNo();
        EXPECT_EQ(d.Shown()->GetGraphicLink_Prev(), nullptr);
        EXPECT_EQ(d.Shown()->GetGraphicLink_Next(), nullptr);
        EXPECT_EQ(d.Shown()->GetPosition().x, 10);
        DWORD level = 0;
        EXPECT_FALSE(d.undo.GetUndoLevel(level));
        EXPECT_FALSE(d.undo.GetRedoLevel(level));
        // The next action's number was that of the version dropped: undo
        // and redo show the new state, never the dropped one.
        d.Move();
        EXPECT_EQ(d.undo.GetCurrentActionNo(), 2u);
        EXPECT_EQ(d.ChainLength(), 2);
        EXPECT_EQ(d.Shown()->GetPosition().x, 20);
        d.Move();
        d.Undo();
        EXPECT_EQ(d.Shown()->GetPosition().x, 20);
        d.Redo();
        EXPECT_EQ(d.Shown()->GetPosition().x, 30);
    }
    EXPECT_EQ(KeTestGraphic::s_alive, before);
}

TEST(KelUndoManager, SingleGraphicAndUnattachedOperations)
{
    const int before = KeTestGraphic::s_alive;
    {
        Doc d;
        d.Move();
        d.Move();
        d.Undo();
        KelGraphic* shown = d.Shown();
        // Position 10 is shown between 0 and 20. This call cuts the newer side only, and
        // DeleteUndoGraphics below cuts the older one.
        d.undo.DeleteRedoGraphics(shown);
        EXPECT_EQ(shown->GetGraphicLink_Next(), nullptr);
        ASSERT_NE(shown->GetGraphicLink_Prev(), nullptr);
        d.undo.DeleteUndoGraphics(shown);
        EXPECT_EQ(shown->GetGraphicLink_Prev(), nullptr);
        EXPECT_EQ(d.ChainLength(), 1);

        // Without a list the counters move and nothing is walked.
        KelUndoManager alone;
        EXPECT_TRUE(alone.GetDoc() == nullptr);
        alone.GetActionNo();
        DWORD level = 0;
        EXPECT_TRUE(alone.GetUndoLevel(level));
        // The undo went back to 0, so the number 1 is given out again.
        EXPECT_EQ(alone.GetActionNo(), 1u);
        alone.SetUndoStartAsCurrentActionNo();
        alone.DeleteAllLinkedGraphics();
        EXPECT_EQ(alone.GetUndoStart(), 1u);
    }
    EXPECT_EQ(KeTestGraphic::s_alive, before);
}

}   // namespace
