// The reference point dragged with the Select tool, and the switches of
// the reference point's and the snap points' display, by the layer's
// messages, the images compared.
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskMoveRefPoint.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelUndoManager.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/SymbolFixtures.h"

#include <gtest/gtest.h>

namespace {

// A box at (100, 100), selected by a click, so that the reference point
// shows at its centre; a stream along y = 200.
struct RefDrawing : SymbolDrawing {
    KelGraphicSymbol* box;
    KelGraphicLine* stream;
    RefDrawing() : box(Box(KePoint(100, 100))), stream(Stream({{0, 200}, {600, 200}}))
    {
        // The grid went off after the first paint.
        View()->ScheduleFullBkgndRefresh();
        Click(60, 120);   // on the box's left side
        framed->Pump();
    }
    KePoint Ref() { return doc.GetRefPoint().GetPosition(); }
    Image Shown()
    {
        framed->Pump();
        return WindowImage(View());
    }
};

} // namespace

// Pressed on the marker, the Select tool drags the point: snapped by the
// Reference point priorities onto the stream, no undo number taken, the
// image what a repaint draws.
TEST(KelTaskMoveRefPoint, DragAndRelease)
{
    RefDrawing d;
    ASSERT_TRUE(d.box->IsSelected());
    ASSERT_FALSE(d.doc.GetRefPoint().IsHidden());
    ASSERT_EQ(d.Ref(), KePoint(100, 100));
    const DWORD undoBefore = d.doc.GetUndoMgr().GetCurrentActionNo();
    d.Press(100, 100);
    ASSERT_NE(dynamic_cast<KelTaskMoveRefPoint*>(d.TaskMgr()->GetActiveTask()), nullptr);
    d.Move(200, 150, MK_LBUTTON);
    d.Move(300, 206, MK_LBUTTON);
    auto* task = dynamic_cast<KelTaskMoveRefPoint*>(d.TaskMgr()->GetActiveTask());
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetWorkingCopy().GetPosition(), KePoint(300, 200)) << "onto the stream";
    EXPECT_EQ(d.Ref(), KePoint(100, 100)) << "the document's stays while dragging";
    EXPECT_EQ(d.TaskMgr()->GetActionNum(), 0u);
    d.Release(300, 206);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(d.Ref(), KePoint(300, 200));
    EXPECT_EQ(d.doc.GetUndoMgr().GetCurrentActionNo(), undoBefore);
    EXPECT_TRUE(d.box->IsSelected()) << "the selection stays";
    EXPECT_EQ(Difference(d.Shown(), ReferenceImage(d.View()), d.View()), "none");
}

// Esc mid-drag: the point where it was, the image as before the press.
TEST(KelTaskMoveRefPoint, EscapeLeavesItWhereItWas)
{
    RefDrawing d;
    const Image before = d.Shown();
    d.Press(100, 100);
    d.Move(250, 50, MK_LBUTTON);
    EXPECT_NE(d.Shown(), before) << "the working copy shows";
    d.Key(VK_ESCAPE);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(d.Ref(), KePoint(100, 100));
    EXPECT_EQ(Difference(d.Shown(), before, d.View()), "none");
}

// Each switch toggled twice gives back the pixels, the option and the
// symbols' enclosures; the set form sets whatever the state.
TEST(KelTaskShowPoints, TogglesTwiceRestore)
{
    struct Row {
        const char* name;
        UINT command;
        BOOL (KelOptions::*shown)() const;
    };
    const Row rows[] = {
        {"reference point", ID_KEL_SHOW_REF_POINT, &KelOptions::IsShowRefPoint},
        {"snap points", ID_KEL_SHOW_SNAP_POINTS, &KelOptions::IsShowSnapPoints},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RefDrawing d;
        KelOptions* options = d.View()->GetOptions();
        const BOOL was = (options->*row.shown)();
        const Image before = d.Shown();
        const KeRect enclosure = d.box->GetDisplayEnclosure();
        d.Command(row.command);
        EXPECT_NE((options->*row.shown)(), was);
        const Image toggled = d.Shown();
        EXPECT_NE(toggled, before);
        EXPECT_EQ(Difference(toggled, ReferenceImage(d.View()), d.View()), "none") << "what a repaint draws";
        d.Command(row.command);
        EXPECT_EQ((options->*row.shown)(), was);
        EXPECT_EQ(Difference(d.Shown(), before, d.View()), "none");
        EXPECT_EQ(d.box->GetDisplayEnclosure(), enclosure);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    }
    RefDrawing d;
    KelOptions* options = d.View()->GetOptions();
    for (BOOL value : {TRUE, TRUE, FALSE, FALSE}) {
        d.TaskMgr()->ChangeShowSnapPoints(FALSE, value);
        EXPECT_EQ(options->IsShowSnapPoints(), value);
    }
}

// With auto-hide on, the Stream tool shows the snap points and Select
// hides them again: the image comes back.
TEST(KelTaskShowPoints, StreamToolShowsThemWithAutoHide)
{
    RefDrawing d;
    KelOptions* options = d.View()->GetOptions();
    ASSERT_TRUE(options->IsAutoHideSnapPoints());
    ASSERT_FALSE(options->IsShowSnapPoints());
    const Image before = d.Shown();
    d.doc.SetModifiedFlag(FALSE);
    d.Command(KelTaskMgr::toolStream);
    EXPECT_TRUE(options->IsShowSnapPoints());
    EXPECT_NE(d.Shown(), before);
    d.Command(KelTaskMgr::toolSelect);
    EXPECT_FALSE(options->IsShowSnapPoints());
    EXPECT_EQ(Difference(d.Shown(), before, d.View()), "none");
    EXPECT_FALSE(d.doc.IsModified()) << "a tool's display is not an edit";

    options->SetAutoHideSnapPoints(FALSE);
    d.Command(KelTaskMgr::toolStream);
    EXPECT_FALSE(options->IsShowSnapPoints());
}

// With the manager's view of all layers active, the symbols of every layer
// show their snap points at once, before any repaint.
TEST(KelTaskShowPoints, AllLayersViewShowsThemAtOnce)
{
    RefDrawing d;
    KelLayerMgr* layers = d.View()->GetOptions()->GetLayerMgr();
    ASSERT_NE(layers, nullptr);
    layers->SetActiveView(layers->GetAllLayerView());
    d.View()->ScheduleFullBkgndRefresh();
    const Image before = d.Shown();
    d.View()->SendMessage(WM_COMMAND, ID_KEL_SHOW_SNAP_POINTS, 0);
    const Image at = WindowImage(d.View());   // before any repaint
    EXPECT_NE(Difference(at, before, d.View()), "none");
    EXPECT_EQ(Difference(d.Shown(), ReferenceImage(d.View()), d.View()), "none");
    layers->SetActiveView(nullptr);
}
