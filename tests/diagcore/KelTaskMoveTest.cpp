// The move task: drags of the selection through the view's queue (moves
// and copies by the Auto-copy option and Ctrl, the offset the reference
// point's snap gives, Esc, undo and redo, streams re-routed, arrows back on
// their lines), the drag image's pixels in both modes, and the move-only
// drag that places what other tasks made.
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelTaskMove.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelOptions.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/TaskFixtures.h"
#include "tests/support/RouteScene.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Points(const KelGraphicLine& line)
{
    std::string out;
    for (int i = 0; i < line.GetLineVertxCount(); ++i) {
        const KePoint& p = line.GetVertx(i)->GetPoint();
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return out;
}

std::vector<KelGraphicLine*> LinesOf(KelDoc& doc)
{
    std::vector<KelGraphicLine*> out;
    KelGraphicList& list = doc.GetGraphicList();
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* line = dynamic_cast<KelGraphicLine*>(static_cast<KelGraphic*>(list.GetNext(p))))
            out.push_back(line);
    return out;
}

// The window once g alone is selected and the view repainted.
Image PaintedWithSelected(TaskDrawing& d, KelGraphic* g)
{
    d.Select({g});
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    return WindowImage(d.View());
}

// The grid every 50 units and the drawing's snap priorities; a stream
// from (100, 100) to (400, 100) selected, the reference point on its
// first vertex.
struct Dragging {
    TaskDrawing d;
    Queue q{d};
    KelOptions* options = d.View()->GetOptions();
    KelGraphicLine* stream = nullptr;

    Dragging()
    {
        options->GetGrid().SetGrid(TRUE);
        options->SetGridSpacing(50);
        options->GetSnapMgr()->CreateDefaultSnapOptions();
        stream = d.Stream({{100, 100}, {400, 100}});
        Select({stream});
        d.View()->ScheduleFullBkgndRefresh();
        d.framed->Pump();
        d.doc.SetModifiedFlag(FALSE);
    }
    void Select(std::initializer_list<KelGraphic*> graphics)
    {
        d.Select(graphics);
        d.doc.GetRefPoint().SetPosition(KePoint(100, 100));
        d.doc.GetRefPoint().SetHidden(FALSE);
    }
    // A press on the stream, a move to, and the release there; keys are
    // held from before the press to after the release.
    void Drag(const KePoint& to, UINT keys = 0)
    {
        Press(keys);
        q.Run(WM_MOUSEMOVE, MK_LBUTTON | keys, At(to.x, to.y));
        q.Run(WM_LBUTTONUP, keys, At(to.x, to.y));
        Release(keys);
    }
    void Press(UINT keys)
    {
        if (keys & MK_CONTROL)
            q.Run(WM_KEYDOWN, VK_CONTROL, 1);
        q.Run(WM_LBUTTONDOWN, MK_LBUTTON | keys, At(200, 100));
    }
    void Release(UINT keys)
    {
        if (keys & MK_CONTROL)
            q.Run(WM_KEYUP, VK_CONTROL, 1);
    }
};

} // namespace

// The reference point (100, 100) dragged by the pointer's offset lands on
// the grid: a drag to (320, 180) puts it at (200, 200).
TEST(KelTaskMove, MovesAndCopiesByOptionAndCtrl)
{
    struct Row {
        const char* name;
        BOOL autoCopy;
        UINT keys;
        KePoint to;
        BOOL copies;
        const char* moved;    // where the stream, or its copy, ends
    };
    const Row rows[] = {
        {"no movement: a move changes nothing", FALSE, 0, {200, 100}, FALSE, "(100,100)(400,100)"},
        {"no movement: a copy lies in place", TRUE, 0, {200, 100}, TRUE, "(100,100)(400,100)"},
        {"a move by the snapped offset", FALSE, 0, {320, 180}, FALSE, "(200,200)(500,200)"},
        {"auto-copy copies", TRUE, 0, {320, 180}, TRUE, "(200,200)(500,200)"},
        {"auto-copy with Ctrl moves", TRUE, MK_CONTROL, {320, 180}, FALSE, "(200,200)(500,200)"},
        {"Ctrl without auto-copy copies", FALSE, MK_CONTROL, {320, 180}, TRUE, "(200,200)(500,200)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dragging s;
        s.options->SetDragDropModeCopy(row.autoCopy);
        const DWORD id = s.stream->GetID();
        s.Drag(row.to, row.keys);
        EXPECT_EQ(s.d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_TRUE(s.d.doc.IsModified());
        std::vector<KelGraphicLine*> lines = LinesOf(s.d.doc);
        ASSERT_EQ(lines.size(), row.copies ? 2u : 1u);
        if (row.copies) {
            // The original stays, unselected; the copy is new and selected.
            EXPECT_EQ(Points(*lines[0]), "(100,100)(400,100)");
            EXPECT_FALSE(lines[0]->IsSelected());
            EXPECT_EQ(lines[0]->GetGraphicLink_Prev(), nullptr);
            EXPECT_EQ(Points(*lines[1]), row.moved);
            EXPECT_TRUE(lines[1]->IsSelected());
            EXPECT_NE(lines[1]->GetID(), id);
            ASSERT_NE(lines[1]->GetGraphicLink_Prev(), nullptr);
            EXPECT_TRUE(lines[1]->GetGraphicLink_Prev()->IsDeleted());
        } else {
            EXPECT_EQ(Points(*lines[0]), row.moved);
            EXPECT_TRUE(lines[0]->IsSelected());
            EXPECT_EQ(lines[0]->GetID(), id);
            // Recorded for undo even when nothing moved.
            EXPECT_NE(lines[0]->GetGraphicLink_Prev(), nullptr);
        }
        EXPECT_EQ(s.d.doc.GetSelectionMgr().GetRect(), lines.back()->GetDisplayEnclosure());
    }
}

// Ctrl pressed mid-drag switches to copying, released switches back;
// what is held at the release decides.
TEST(KelTaskMove, CtrlMidDragSwitches)
{
    struct Row {
        const char* name;
        BOOL autoCopy;
        BOOL releaseCtrlFirst;
        BOOL copies;
    };
    const Row rows[] = {
        {"option off, Ctrl held to the release: copy", FALSE, FALSE, TRUE},
        {"option off, Ctrl let go first: move", FALSE, TRUE, FALSE},
        {"option on, Ctrl held to the release: move", TRUE, FALSE, FALSE},
        {"option on, Ctrl let go first: copy", TRUE, TRUE, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Dragging s;
        s.options->SetDragDropModeCopy(row.autoCopy);
        s.Press(0);
        s.q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(240, 140));
        auto* task = dynamic_cast<KelTaskMove*>(s.d.TaskMgr()->GetActiveTask());
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->IsCopyingNow(), row.autoCopy);
        s.q.Run(WM_KEYDOWN, VK_CONTROL, 1);
        EXPECT_EQ(task->IsCopyingNow(), !row.autoCopy);
        if (row.releaseCtrlFirst) {
            s.q.Run(WM_KEYUP, VK_CONTROL, 1);
            EXPECT_EQ(task->IsCopyingNow(), row.autoCopy);
        }
        s.q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(320, 180));
        s.q.Run(WM_LBUTTONUP, 0, At(320, 180));
        if (!row.releaseCtrlFirst)
            s.q.Run(WM_KEYUP, VK_CONTROL, 1);
        EXPECT_EQ(LinesOf(s.d.doc).size(), row.copies ? 2u : 1u);
        EXPECT_EQ(Points(*LinesOf(s.d.doc).back()), "(200,200)(500,200)");
        // What the screen shows once repainted is the drawing.
        s.d.framed->Pump();
        EXPECT_EQ(WindowImage(s.d.View()), ReferenceImage(s.d.View()));
    }
}

// Until the release nothing in the document changes; Esc ends the drag
// with the view as it was.
TEST(KelTaskMove, EscapeMidDragChangesNothing)
{
    for (BOOL autoCopy : {FALSE, TRUE}) {
        SCOPED_TRACE(autoCopy ? "copying" : "moving");
        Dragging s;
        s.options->SetDragDropModeCopy(autoCopy);
        const Image before = WindowImage(s.d.View());
        ASSERT_EQ(before, ReferenceImage(s.d.View()));
        s.Press(0);
        s.q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(320, 180));
        ASSERT_NE(dynamic_cast<KelTaskMove*>(s.d.TaskMgr()->GetActiveTask()), nullptr);
        EXPECT_EQ(Points(*s.stream), "(100,100)(400,100)");
        EXPECT_EQ(s.d.doc.GetRefPoint().GetPosition(), KePoint(100, 100));
        EXPECT_NE(WindowImage(s.d.View()), before);
        s.q.Key(VK_ESCAPE);
        EXPECT_EQ(s.d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_EQ(LinesOf(s.d.doc).size(), 1u);
        EXPECT_EQ(Points(*s.stream), "(100,100)(400,100)");
        EXPECT_EQ(s.stream->GetGraphicLink_Prev(), nullptr);
        EXPECT_FALSE(s.d.doc.IsModified());
        s.d.framed->Pump();
        EXPECT_EQ(WindowImage(s.d.View()), before);
    }
}

TEST(KelTaskMove, OneUndoAndRedo)
{
    for (BOOL autoCopy : {FALSE, TRUE}) {
        SCOPED_TRACE(autoCopy ? "a copy" : "a move");
        Dragging s;
        s.options->SetDragDropModeCopy(autoCopy);
        s.Drag({320, 180});
        ASSERT_EQ(LinesOf(s.d.doc).size(), autoCopy ? 2u : 1u);
        s.q.Command(ID_KEL_UNDO);
        std::vector<KelGraphicLine*> lines = LinesOf(s.d.doc);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(Points(*lines[0]), "(100,100)(400,100)");
        size_t live = 0;
        for (KelGraphicLine* line : lines)
            live += !line->IsDeleted();
        EXPECT_EQ(live, 1u);
        s.q.Command(ID_KEL_REDO);
        lines = LinesOf(s.d.doc);
        ASSERT_EQ(lines.size(), autoCopy ? 2u : 1u);
        EXPECT_EQ(Points(*lines.back()), "(200,200)(500,200)");
        EXPECT_FALSE(lines.back()->IsDeleted());
    }
}

// An arrow on the moved stream goes with it and ends on its line.
TEST(KelTaskMove, ArrowOnAMovedStreamStaysOnItsLine)
{
    Dragging s;
    KelGraphicArrow* arrow = GetLibClassCreate()->CreateArrow();
    arrow->SetPosition(KePoint(250, 100));
    arrow->SetOrientation(0);
    s.d.Add(arrow);
    s.d.doc.GetAssociationMgr().FindOrCreateAssociationByLeader(s.stream)->GetMembers().AddTail(arrow);
    s.Drag({320, 180});
    EXPECT_EQ(Points(*s.stream), "(200,200)(500,200)");
    EXPECT_EQ(arrow->GetPosition(), KePoint(350, 200));
    EXPECT_EQ(arrow->GetOrientation(), 0);
}

// A stream joined to a moved symbol, not itself selected, is routed to the
// symbol's new place only with auto-routing on; one undo takes both back.
TEST(KelTaskMove, JoinedStreamReroutedByOption)
{
    for (BOOL autoRoute : {TRUE, FALSE}) {
        SCOPED_TRACE(autoRoute ? "auto-routing" : "no routing");
        RouteHost h(RUNTIME_CLASS(QuarterView));
        KelOptions* options = h.View()->GetOptions();
        options->SetAutoRoute(autoRoute);
        options->GetGrid().SetGrid(TRUE);
        options->SetGridSpacing(50);
        options->GetSnapMgr()->CreateDefaultSnapOptions();
        KelGraphicSymbol* a = h.Box({0, 0});
        KelGraphicSymbol* b = h.Box({1000, 0});
        KelGraphicLine* stream = h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapLeft)});
        const std::string before = Points(*stream);
        h.Doc().GetGraphicList().SetSelected(FALSE);
        b->SetSelected(TRUE);
        h.Doc().GetSelectionMgr().Update();
        h.Doc().GetRefPoint().SetPosition(b->GetPosition());
        h.Doc().GetRefPoint().SetHidden(FALSE);
        Queue q(h.View(), [&h] { h.Pump(); });
        // Beside the reference point, which a press on it would drag.
        q.Run(WM_LBUTTONDOWN, MK_LBUTTON, At(1000, 30));
        q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(1000, 230));
        q.Run(WM_LBUTTONUP, 0, At(1000, 230));
        ASSERT_EQ(b->GetPosition(), KePoint(1000, 200));
        const KePoint end = stream->GetVertx(stream->GetLineVertxCount() - 1)->GetPoint();
        if (autoRoute) {
            EXPECT_EQ(stream->GetVertx(0)->GetPoint(), RouteHost::Snap(a, kSnapRight));
            EXPECT_EQ(end, RouteHost::Snap(b, kSnapLeft));
            EXPECT_NE(stream->GetGraphicLink_Prev(), nullptr);
        } else {
            EXPECT_EQ(Points(*stream), before);
        }
        // Undo puts the older versions in the list in place of these.
        const DWORD bId = b->GetID(), streamId = stream->GetID();
        q.Command(ID_KEL_UNDO);
        KelGraphic* g = nullptr;
        ASSERT_TRUE(h.Doc().GetGraphicList().FindByID(bId, g));
        EXPECT_EQ(g->GetPosition(), KePoint(1000, 0));
        ASSERT_TRUE(h.Doc().GetGraphicList().FindByID(streamId, g));
        EXPECT_EQ(Points(*static_cast<KelGraphicLine*>(g)), before);
    }
}

// The drag image inverts onto the view and off again: shown, moved and
// taken off, the window is what it was, in either mode. The outline is
// taken when the selection's image would pass the limit.
TEST(KelTaskMove, DragImageLeavesTheViewAsItWas)
{
    struct Row {
        const char* name;
        int scale;
        KePoint far;
        BOOL bitmap;
    };
    const Row rows[] = {
        {"bitmap", 4, {400, 100}, TRUE},
        // 2,000 pixels square at a unit a pixel: past four screens of
        // 1024 x 768.
        {"outline past the limit", 1, {2100, 2100}, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TaskDrawing d;
        QuarterView::s_scale = row.scale;
        d.View()->GetOptions()->SetDragDropModeCopy(TRUE);   // nothing leaves its place
        KelGraphicLine* stream = d.Stream({{100, 100}, row.far});
        const Image before = PaintedWithSelected(d, stream);
        KelTaskMove task(d.View());
        KePoint at(100, 100);
        task.OnLButtonDown(MK_LBUTTON, at);
        ASSERT_FALSE(task.IsComplete());
        EXPECT_EQ(task.GetTracker().IsBitmapMode(), row.bitmap);
        const Image shown = WindowImage(d.View());
        EXPECT_NE(shown, before);
        KePoint to(100 + 40 * row.scale, 100 - 40 * row.scale);
        task.OnMouseMove(MK_LBUTTON, to);
        EXPECT_TRUE(task.GetTracker().IsMoving());
        const Image moved = WindowImage(d.View());
        EXPECT_NE(moved, shown);
        EXPECT_NE(moved, before);
        task.Terminate(FALSE);
        EXPECT_EQ(WindowImage(d.View()), before);
        EXPECT_EQ(Points(*stream), "(100,100)(" + std::to_string(row.far.x) + "," + std::to_string(row.far.y) + ")");
        QuarterView::s_scale = 4;
    }
}

// A repaint during the drag copies over the image; the task's Draw puts
// it back where the copy went, so the next step leaves no trail.
TEST(KelTaskMove, RepaintMidDragLeavesNoTrail)
{
    for (BOOL autoCopy : {TRUE, FALSE}) {
        SCOPED_TRACE(autoCopy ? "copying" : "moving");
        Dragging s;
        s.options->SetDragDropModeCopy(autoCopy);
        const Image before = WindowImage(s.d.View());
        s.Press(0);
        s.q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(320, 180));
        const Image dragged = WindowImage(s.d.View());
        ASSERT_NE(dragged, before);
        s.d.View()->ScheduleFullBkgndRefresh();
        s.d.framed->Pump();
        if (autoCopy) {
            // Nothing left its place: the window shows the drag again.
            EXPECT_EQ(WindowImage(s.d.View()), dragged);
        }
        s.q.Run(WM_MOUSEMOVE, MK_LBUTTON, At(440, 260));
        s.q.Key(VK_ESCAPE);
        s.d.framed->Pump();
        EXPECT_EQ(WindowImage(s.d.View()), before);
    }
}

// The bitmap holds the graphics: shown at an offset, the pixels that
// change are those the stream covers drawn there.
TEST(KelTaskMove, DragImageShowsTheGraphicsAtTheOffset)
{
    TaskDrawing d;
    d.View()->GetOptions()->SetDragDropModeCopy(TRUE);
    d.View()->GetOptions()->GetGrid().SetGrid(FALSE);
    d.View()->GetOptions()->SetShowRefPoint(FALSE);
    KelGraphicLine* stream = d.Stream({{100, 100}, {400, 100}});
    const Image before = PaintedWithSelected(d, stream);
    KelTaskMove task(d.View());
    KePoint at(100, 100);
    task.OnLButtonDown(MK_LBUTTON, at);
    KePoint to(100, 500);   // 100 pixels up, clear of the stream
    task.OnMouseMove(MK_LBUTTON, to);
    const Image dragged = WindowImage(d.View());
    task.Terminate(FALSE);

    // The stream drawn at its new place, on a copy of the window.
    stream->Move(KePoint(0, 400));
    d.framed->Pump();
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    const Image expected = WindowImage(d.View());
    const int width = 300;
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const int y = int(i) / width;
        if (y > 120)
            continue;   // where the stream lay before
        const BOOL drawn = expected[i] != before[i];
        EXPECT_EQ(dragged[i] != before[i], drawn) << "at " << i % width << "," << y;
        changed += drawn;
    }
    EXPECT_GT(changed, 50);
}

// Move-only: the given list moves, with no undo record, no repaint and
// the drawing not marked; the pointer starts one grid spacing past the
// centre, held inside the client area (300 x 260).
TEST(KelTaskMove, MoveOnlyPlacesTheGivenList)
{
    struct Row {
        const char* name;
        KePoint from, to;     // the stream's ends
        BOOL clampX, clampY;  // held at the last column, the last row
    };
    const Row rows[] = {
        {"inside", {100, 100}, {400, 100}, FALSE, FALSE},
        {"past the right edge", {1200, 100}, {1600, 100}, TRUE, FALSE},
        {"past the bottom", {100, -900}, {400, -900}, FALSE, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TaskDrawing d;
        Queue q{d};
        d.View()->GetOptions()->GetGrid().SetGrid(FALSE);
        d.View()->GetOptions()->SetGridSpacing(50);
        d.View()->GetOptions()->SetDragDropModeCopy(TRUE);   // move-only holds all the same
        KelGraphicLine* stream = d.Stream({row.from, row.to});
        d.doc.SetModifiedFlag(FALSE);
        const KePoint centre = stream->GetDisplayEnclosure().Centre();
        KelGraphicList made;
        made.AddTail(stream);
        // The task that made the stream waits beneath the drag.
        auto* maker = new RecordingTask(d.View());
        maker->SetModifiesDocument(FALSE);
        ASSERT_TRUE(d.TaskMgr()->StartNewTask(maker));
        KelTaskMove* task = KelTaskMove::StartMoveOnly(d.View(), made, maker);
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), task);
        EXPECT_EQ(d.TaskMgr()->GetTaskOnStack(), maker);
        ASSERT_FALSE(task->IsComplete());
        POINT expected{centre.x + 50, centre.y + 50};
        {
            KeClientDC dc(d.View(), TRUE);
            dc.LPtoDP(&expected, 1);
        }
        RECT client{};
        d.View()->GetClientRect(&client);
        EXPECT_EQ(expected.x >= client.right, row.clampX);
        EXPECT_EQ(expected.y >= client.bottom, row.clampY);
        if (row.clampX)
            expected.x = client.right - 1;
        if (row.clampY)
            expected.y = client.bottom - 1;
        d.View()->ClientToScreen(&expected);
        POINT cursor{};
        ::GetCursorPos(&cursor);
        EXPECT_EQ(cursor.x, expected.x);
        EXPECT_EQ(cursor.y, expected.y);
        EXPECT_FALSE(d.doc.GetRefPoint().IsHidden());

        // Moves without the button, then a click, at DP (150, 100): LP
        // (560, 400).
        const LPARAM at = MAKELPARAM(150, 100);
        q.Run(WM_MOUSEMOVE, 0, at);
        q.Run(WM_LBUTTONDOWN, MK_LBUTTON, at);
        q.Run(WM_LBUTTONUP, 0, at);
        ASSERT_EQ(d.TaskMgr()->GetActiveTask(), maker);
        EXPECT_EQ(maker->calls.back(), "Signal");
        EXPECT_EQ(stream->GetVertx(0)->GetPoint(), KePoint(row.from.x + 560 - centre.x, row.from.y + 400 - centre.y));
        EXPECT_EQ(LinesOf(d.doc).size(), 1u);
        EXPECT_EQ(stream->GetGraphicLink_Prev(), nullptr);
        EXPECT_FALSE(d.doc.IsModified());
    }
}
