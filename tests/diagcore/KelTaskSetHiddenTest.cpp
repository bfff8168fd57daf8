// Hiding and showing one graphic through the task manager: no undo
// record, a hidden graphic unselected and off the screen, shown again as
// a repaint draws it.
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelUndoManager.h"
#include "tests/diagcore/SymbolFixtures.h"

#include <gtest/gtest.h>

TEST(KelTaskSetHidden, HideAndShowWithoutUndo)
{
    SymbolDrawing d;
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    const Image empty = WindowImage(d.View());
    KelGraphicSymbol* box = d.Box(KePoint(100, 100));
    KelGraphicSymbol* other = d.Box(KePoint(300, 100));
    d.Select({box, other});
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    const Image both = WindowImage(d.View());
    const DWORD undoBefore = d.doc.GetUndoMgr().GetCurrentActionNo();

    d.TaskMgr()->SetHidden(box, TRUE);
    d.framed->Pump();
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_TRUE(box->IsHidden());
    EXPECT_FALSE(box->IsSelected());
    EXPECT_TRUE(other->IsSelected()) << "only the hidden one leaves the selection";
    EXPECT_EQ(d.doc.GetRefPoint().GetPosition(), other->GetPosition());
    EXPECT_EQ(Difference(WindowImage(d.View()), ReferenceImage(d.View()), d.View()), "none");
    EXPECT_NE(WindowImage(d.View()), both);
    EXPECT_EQ(d.doc.GetUndoMgr().GetCurrentActionNo(), undoBefore);
    d.Command(ID_KEL_UNDO);
    EXPECT_TRUE(box->IsHidden()) << "no undo record";

    d.TaskMgr()->SetHidden(box, FALSE);
    d.framed->Pump();
    EXPECT_FALSE(box->IsHidden());
    EXPECT_FALSE(box->IsSelected());
    EXPECT_EQ(Difference(WindowImage(d.View()), ReferenceImage(d.View()), d.View()), "none");
    EXPECT_NE(WindowImage(d.View()), empty);
}
