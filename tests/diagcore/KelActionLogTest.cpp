// The action log of one snap: what each action says it is, copies that
// own their actions, and the nearest snap.
#include "diagcore/interaction/KelActionLog.h"
#include "diagcore/model/KelGraphicLine.h"

#include <gtest/gtest.h>

// Plain actions and point snaps both report type 0, so GetActionType cannot tell them apart, while
// IsType answers by shared bits. The line snap reports 4 and matches the first mask but not the
// second, so that bit comes from typeSnapLine.
TEST(KelAction, TypesAndMasks)
{
    KelAction plain;
    KelActionSnap snap(KePoint(3, 4), 9);
    KelGraphicLine line;
    KelActionSnapLine onLine(&line, 6, -90);
    EXPECT_EQ(plain.GetActionType(), 0u);
    EXPECT_EQ(snap.GetActionType(), 0u);
    EXPECT_EQ(onLine.GetActionType(), 4u);
    EXPECT_FALSE(plain.IsType(0xFFFFFFFF));   // type 0 shares no bit
    EXPECT_TRUE(onLine.IsType(KelAction::typeSnapLine | KelAction::typeSnapGrid));
    EXPECT_FALSE(onLine.IsType(KelAction::typeSnapGrid | KelAction::typeSnapSymbol));

    EXPECT_EQ(onLine.GetObjectA(), &line);
    EXPECT_EQ(onLine.GetDistance(), 6);
    EXPECT_EQ(onLine.GetOrientation(), -90);
    KelActionSnapLine bare(&line);
    EXPECT_EQ(bare.GetDistance(), 0);
    EXPECT_EQ(bare.GetVertx1(), nullptr);
}

TEST(KelActionLog, CopiesOwnTheirActions)
{
    KelGraphicLine line;
    line.AddVertx(KePoint(0, 0), TRUE);
    line.AddVertx(KePoint(10, 0), TRUE);
    KelActionLog log;
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(log.GetLastAction(), nullptr);
    EXPECT_EQ(log.GetSingleAction(), nullptr);
    EXPECT_EQ(log.GetSnapAction_MinDistance(), nullptr);

    // The test deletes none of the actions it creates, because AddAction hands them to the log.
    auto* first = new KelActionSnapLine(&line, 5, 0);
    first->SetPoint(KePoint(7, 0));
    first->SetVertx1(line.GetFirstVertx());
    first->SetVertx2(line.GetLastVertx());
    log.AddAction(first);
    // A null action is dropped, not stored: the log still counts as single here and the copy below
    // holds two.
    log.AddAction(nullptr);
    EXPECT_TRUE(log.IsSingleAction());
    log.AddAction(new KelActionSnap(KePoint(1, 1), 2));

    KelActionLog copy(log);
    ASSERT_EQ(copy.GetActionList().GetCount(), 2);
    // With two actions GetSingleAction still returns the first. The cast succeeds only if copying
    // kept the derived type; a copy sliced to its base would give null here.
    auto* copied = dynamic_cast<KelActionSnapLine*>(copy.GetSingleAction());
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, first);
    EXPECT_EQ(copied->GetPoint(), KePoint(7, 0));
    // The action is duplicated but its vertices are not: the copy points at the same vertex of the
    // line.
    EXPECT_EQ(copied->GetVertx2(), line.GetLastVertx());
    EXPECT_EQ(copied->GetDistance(), 5);

    // Resetting the original leaves the copy whole (and the sanitizer sees
    // no action freed twice).
    log.Reset();
    EXPECT_TRUE(log.IsEmpty());
    EXPECT_EQ(copy.GetLastAction()->GetActionType(), 0u);
    log = copy;
    const KelActionLog& same = log;
    log = same;   // itself: nothing lost, nothing freed
    EXPECT_EQ(log.GetActionList().GetCount(), 2);
    EXPECT_NE(log.GetSingleAction(), copy.GetSingleAction());
}

TEST(KelActionLog, NearestSnapTheEarliestOfEquals)
{
    KelActionLog log;
    // A plain action that is no snap comes first and must be passed over. Then 4 is beaten by 3,
    // and the second 3 does not replace the first, so the comparison has to be strictly less.
    log.AddAction(new KelAction);
    auto* a = new KelActionSnap(KePoint(0, 0), 4);
    auto* b = new KelActionSnap(KePoint(1, 0), 3);
    auto* c = new KelActionSnap(KePoint(2, 0), 3);
    log.AddAction(a);
    log.AddAction(b);
    log.AddAction(c);
    EXPECT_EQ(log.GetSnapAction_MinDistance(), b);
    EXPECT_EQ(log.GetLastAction(), c);
}
