// Rotate, size and flip: the angle of a point and its snap to right
// angles, the arithmetic of a size drag (anchors and free axes per handle,
// keep aspect, the narrowest size, the grid's refinement), the tasks
// through the view's queue with Shift from the key messages, the outlines'
// pixels, and flips of a symbol, a text and an arc about the reference
// point.
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelTaskFlip.h"
#include "diagcore/interaction/KelTaskMove.h"
#include "diagcore/interaction/KelTaskRotate.h"
#include "diagcore/interaction/KelTaskSize.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelSymDef.h"
#include "platform/ResourceApi.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/diagcore/ShapeFixtures.h"
#include "tests/diagcore/TaskFixtures.h"
#include "tests/support/RouteScene.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LPARAM DeviceOf(KelView* view, const KePoint& lp)
{
    POINT p{lp.x, lp.y};
    KeClientDC dc(view, TRUE);
    dc.LPtoDP(&p, 1);
    return MAKELPARAM(WORD(p.x), WORD(p.y));
}

KePoint Vertex(KelGraphicLine* line, int i)
{
    return line->GetVertx(i)->GetPoint();
}

KePoint Turned(KePoint p, const KePoint& centre, short degrees)
{
    RotatePointAboutCentre(&p, &centre, degrees);
    return p;
}

} // namespace

TEST(KelTaskRotate, AngleOfAPoint)
{
    struct Row {
        const char* name;
        KePoint p;
        short angle;
    };
    const KePoint c(100, 100);
    // y grows downwards: a point of smaller y lies above the centre.
    const Row rows[] = {
        {"right", {200, 100}, 0},
        {"above", {100, 0}, 90},
        {"left", {0, 100}, 180},
        {"below", {100, 200}, -90},
        {"above right", {200, 0}, 45},
        {"above left", {0, 0}, 135},
        {"below left", {0, 200}, -135},
        {"below right", {200, 200}, -45},
        {"just below the left axis: -180 becomes 180", {-900, 101}, 180},
        {"just above the left axis", {-900, 99}, 180},
        {"0.52 degrees rounds up", {1100, 91}, 1},
        {"0.46 degrees rounds down", {1100, 92}, 0},
        {"-0.52 degrees rounds away from zero", {1100, 109}, -1},
        {"-0.46 degrees", {1100, 108}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KelTaskRotate::AngleOf(c, row.p), row.angle);
    }
    EXPECT_EQ(KelTaskRotate::Normalise(-180), 180);
    EXPECT_EQ(KelTaskRotate::Normalise(-179), -179);
    EXPECT_EQ(KelTaskRotate::Normalise(181), -179);
    EXPECT_EQ(KelTaskRotate::Normalise(-270), 90);
}

TEST(KelTaskRotate, SnapToRightAngles)
{
    const std::pair<short, short> rows[] = {
        {0, 0},     {44, 0},   {45, 90},  {46, 90},   {-44, 0},    {-45, -90}, {-46, -90},
        {134, 90},  {135, 180}, {-135, 180}, {-134, -90}, {180, 180}, {90, 90},  {-90, -90},
    };
    for (auto [in, out] : rows) {
        SCOPED_TRACE(in);
        EXPECT_EQ(KelTaskRotate::SnapTo90(in), out);
    }
}

// Rectangle (100, 100)-(300, 200) inclusive; the press on the handle's own
// point.
TEST(KelTaskSize, TrackerPerHandle)
{
    const KeRect r(100, 100, 301, 201);
    struct Row {
        const char* name;
        int handle;
        KePoint start;
        BOOL keep;
        KePoint to;
        BOOL accepted;
        KeRect rect;
        BOOL refAnchor = FALSE;   // the anchor at (0, 0), not the handle's
    };
    const Row rows[] = {
        {"1 top-left doubled", 1, {100, 100}, FALSE, {-100, 0}, TRUE, {-100, 0, 301, 201}},
        {"2 top-right doubled", 2, {300, 100}, FALSE, {500, 0}, TRUE, {100, 0, 501, 201}},
        {"3 bottom-left doubled", 3, {100, 200}, FALSE, {-100, 300}, TRUE, {-100, 100, 301, 301}},
        {"4 bottom-right doubled", 4, {300, 200}, FALSE, {500, 300}, TRUE, {100, 100, 501, 301}},
        {"5 top: y only", 5, {200, 100}, FALSE, {0, 0}, TRUE, {100, 0, 301, 201}},
        {"6 bottom: y only", 6, {200, 200}, FALSE, {900, 300}, TRUE, {100, 100, 301, 301}},
        {"7 left: x only", 7, {100, 150}, FALSE, {-100, 999}, TRUE, {-100, 100, 301, 201}},
        {"8 right: x only", 8, {300, 150}, FALSE, {500, -999}, TRUE, {100, 100, 501, 201}},
        {"keep aspect: the smaller scale", 4, {300, 200}, TRUE, {500, 250}, TRUE, {100, 100, 401, 251}},
        {"keep aspect off", 4, {300, 200}, FALSE, {500, 250}, TRUE, {100, 100, 501, 251}},
        {"keep aspect on a side handle scales one axis", 7, {100, 150}, TRUE, {-100, 999}, TRUE,
         {-100, 100, 301, 201}},
        {"past the anchor mirrors nothing", 4, {300, 200}, FALSE, {-100, 0}, TRUE, {100, 100, 301, 201}},
        {"10 units wide is taken", 8, {300, 150}, FALSE, {109, 150}, TRUE, {100, 100, 110, 201}},
        {"9 units wide is refused", 8, {300, 150}, FALSE, {108, 150}, FALSE, {100, 100, 301, 201}},
        {"9 units high is refused", 6, {200, 200}, FALSE, {200, 104}, FALSE, {100, 100, 301, 201}},
        {"the reference point as anchor", 4, {300, 200}, FALSE, {600, 400}, TRUE, {200, 200, 601, 401}, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KePoint anchor = row.refAnchor ? KePoint(0, 0) : KelHitTest::GetOppositeHandlePoint(r, row.handle);
        WORD flags = KelTaskSize::FreeAxesOf(row.handle);
        if (row.keep)
            flags |= KelSizeTracker::keepAspect;
        KelSizeTracker t;
        t.Start(anchor, row.start, r, flags);
        double sx = 0, sy = 0;
        t.ScalesAt(row.to, sx, sy);
        t.ApplyAspect(sx, sy);
        EXPECT_EQ(t.Accept(row.to, sx, sy), row.accepted);
        EXPECT_EQ(t.GetRect(), row.rect);
        EXPECT_EQ(t.GetLastPoint(), row.accepted ? row.to : row.start);
    }
}

TEST(KelTaskSize, PressLevelWithTheAnchorCountsOneUnit)
{
    KelSizeTracker t;
    t.Start(KePoint(100, 100), KePoint(100, 100), KeRect(100, 100, 201, 201), KelSizeTracker::freeX);
    EXPECT_EQ(t.GetRefDistX(), 1.0);
    EXPECT_EQ(t.GetRefDistY(), 1.0);
}

// The grid every 50 units: the scaled point the grid moves least gives
// the scale that puts it on the grid line.
TEST(KelTaskSize, GridRefinement)
{
    struct Row {
        const char* name;
        KePoint anchor;
        std::vector<KePoint> points;
        WORD flags;
        double sx, sy;
        double wantX, wantY;
    };
    const WORD xy = KelSizeTracker::freeX | KelSizeTracker::freeY;
    const Row rows[] = {
        // 120 moves 20 to 100, 156 moves 6 to 150.
        {"the least move wins", {0, 0}, {{100, 0}, {130, 0}}, KelSizeTracker::freeX, 1.2, 1.0, 150.0 / 130, 1.0},
        // 110 and 440 both move 10: the first.
        {"first on ties", {0, 0}, {{100, 0}, {400, 0}}, KelSizeTracker::freeX, 1.1, 1.0, 1.0, 1.0},
        {"a point on the anchor's line is passed over", {0, 0}, {{0, 130}, {130, 0}}, KelSizeTracker::freeX,
         1.2, 1.0, 150.0 / 130, 1.0},
        {"y alone", {0, 0}, {{0, 130}}, KelSizeTracker::freeY, 1.0, 1.2, 1.0, 150.0 / 130},
        {"a fixed axis is not refined", {0, 0}, {{130, 130}}, KelSizeTracker::freeY, 1.2, 1.2, 1.2, 150.0 / 130},
        // 110 + 0.3 * 30 = 119 goes to 100, across the anchor at 110.
        {"snapped across the anchor", {110, 0}, {{140, 0}}, KelSizeTracker::freeX, 0.3, 1.0, -10.0 / 30, 1.0},
        {"both axes", {0, 0}, {{130, 260}}, xy, 1.2, 1.2, 150.0 / 130, 300.0 / 260},
    };
    TaskDrawing d;
    d.View()->GetOptions()->GetGrid().SetGrid(TRUE);
    d.View()->GetOptions()->SetGridSpacing(50);
    RecordingTask task(d.View());
    KelGraphicList none;
    KelSnap snap(task.GetDraw(), none, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        double sx = row.sx, sy = row.sy;
        KelTaskSize::RefineToGrid(snap, row.points, row.anchor, row.flags, sx, sy);
        EXPECT_DOUBLE_EQ(sx, row.wantX);
        EXPECT_DOUBLE_EQ(sy, row.wantY);
    }

    // The refined scale below zero turns the rectangle inside out: refused.
    KelSizeTracker t;
    t.Start(KePoint(110, 0), KePoint(210, 0), KeRect(110, 0, 141, 31), KelSizeTracker::freeX);
    EXPECT_FALSE(t.Accept(KePoint(140, 0), -10.0 / 30, 1.0));
    EXPECT_FALSE(t.Accept(KePoint(140, 0), 0.0, 1.0));

    // Without the grid shown nothing is refined.
    d.View()->GetOptions()->GetGrid().SetGrid(FALSE);
    double sx = 1.2, sy = 1.0;
    KelTaskSize::RefineToGrid(snap, {{100, 0}}, KePoint(0, 0), KelSizeTracker::freeX, sx, sy);
    EXPECT_EQ(sx, 1.2);
}

namespace {

// Two streams selected, so no single graphic snaps its size; the grid
// and the reference point where the row puts them.
struct TwoStreams {
    TaskDrawing d;
    Queue q{d};
    KelOptions* options = d.View()->GetOptions();
    KelGraphicLine* a = d.Stream({{100, 100}, {300, 100}});
    KelGraphicLine* b = d.Stream({{100, 300}, {300, 300}});

    TwoStreams()
    {
        options->GetGrid().SetGrid(FALSE);
        d.Select({a, b});
        d.doc.GetRefPoint().SetHidden(FALSE);
        d.doc.GetRefPoint().SetPosition(KePoint(200, 200));
        d.View()->ScheduleFullBkgndRefresh();
        d.framed->Pump();
        d.doc.SetModifiedFlag(FALSE);
    }
    KeRect Enclosure() { return d.doc.GetSelectionMgr().GetRect(); }
};

} // namespace

// The Select tool on a corner handle sizes about the opposite corner; keep
// aspect is the option, inverted while Shift is held, also mid-drag.
TEST(KelTaskSize, ThroughTheQueue)
{
    struct Row {
        const char* name;
        BOOL option;
        BOOL shiftBefore;      // held from before the press
        BOOL shiftMidDrag;     // pressed after the first move
        double sx, sy;
        BOOL useRef = FALSE;   // about the reference point (200, 200)
    };
    const Row rows[] = {
        {"keep aspect off", FALSE, FALSE, FALSE, 2.0, 1.5},
        {"keep aspect on", TRUE, FALSE, FALSE, 1.5, 1.5},
        {"on, Shift inverts it", TRUE, TRUE, FALSE, 2.0, 1.5},
        {"off, Shift inverts it", FALSE, TRUE, FALSE, 1.5, 1.5},
        {"on, Shift pressed mid-drag", TRUE, FALSE, TRUE, 2.0, 1.5},
        {"about the reference point", FALSE, FALSE, FALSE, 2.0, 1.5, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoStreams s;
        s.options->SetMaintainAspectRatio(row.option);
        s.options->SetUseRefPtForSize(row.useRef);
        const KeRect e = s.Enclosure();
        const KePoint corner = e.BottomRightCorner(), anchor = row.useRef ? KePoint(200, 200) : e.TopLeftCorner();
        // Twice as far in x, one and a half times in y, in whole pixels.
        const KePoint to(anchor.x + 2 * (corner.x - anchor.x), anchor.y + (3 * (corner.y - anchor.y)) / 2);
        if (row.shiftBefore)
            s.q.Run(WM_KEYDOWN, VK_SHIFT, 1);
        s.q.Run(WM_LBUTTONDOWN, MK_LBUTTON, DeviceOf(s.d.View(), corner));
        auto* task = dynamic_cast<KelTaskSize*>(s.d.TaskMgr()->GetActiveTask());
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->GetTracker().GetAnchor(), anchor);
        s.q.Run(WM_MOUSEMOVE, MK_LBUTTON, DeviceOf(s.d.View(), to));
        if (row.shiftMidDrag) {
            s.q.Run(WM_KEYDOWN, VK_SHIFT, 1);
            s.q.Run(WM_MOUSEMOVE, MK_LBUTTON, DeviceOf(s.d.View(), to));
        }
        const double sx = task->GetTracker().GetScaleX(), sy = task->GetTracker().GetScaleY();
        // A pixel is 4 units: over 100 units, 0.04 of a scale.
        EXPECT_NEAR(sx, row.sx, 0.05);
        EXPECT_NEAR(sy, row.sy, 0.05);
        s.q.Run(WM_LBUTTONUP, 0, DeviceOf(s.d.View(), to));
        if (row.shiftBefore || row.shiftMidDrag)
            s.q.Run(WM_KEYUP, VK_SHIFT, 1);
        EXPECT_EQ(s.d.TaskMgr()->GetActiveTask(), nullptr);
        KePoint p = KePoint(100, 300);
        p.Size(anchor, sx, sy);
        EXPECT_EQ(Vertex(s.b, 0), p);
        EXPECT_TRUE(s.d.doc.IsModified());
        EXPECT_NE(s.a->GetGraphicLink_Prev(), nullptr);
    }
}

// One graphic sized with "Defaults track selection" on gives its kind its
// attributes; off, nothing changes.
TEST(KelTaskSize, OneSizedGraphicSetsTheDefaults)
{
    for (BOOL track : {FALSE, TRUE}) {
        SCOPED_TRACE(track ? "tracking" : "not tracking");
        RouteHost h(RUNTIME_CLASS(QuarterView));
        Queue q(h.View(), [&h] { h.Pump(); });
        KelOptions* options = h.View()->GetOptions();
        options->GetGrid().SetGrid(FALSE);
        options->SetMaintainAspectRatio(FALSE);
        options->SetUpdateDefaultAttr(track);
        KelGraphicSymbol* symbol = h.Box({200, 200});
        symbol->SetSelected(TRUE);
        h.Doc().GetSelectionMgr().Update();
        h.Doc().GetRefPoint().SetHidden(FALSE);
        h.Doc().GetRefPoint().SetPosition(symbol->GetPosition());
        const float before = options->GetDefaultSymbol()->GetHorizontalScale();
        const KeRect e = h.Doc().GetSelectionMgr().GetRect();
        q.Run(WM_LBUTTONDOWN, MK_LBUTTON, DeviceOf(h.View(), e.BottomRightCorner()));
        auto* task = dynamic_cast<KelTaskSize*>(h.View()->GetTaskMgr()->GetActiveTask());
        ASSERT_NE(task, nullptr);
        EXPECT_TRUE(task->IsSingleGraphic());
        const KePoint to(e.left + 2 * (e.right - 1 - e.left), e.bottom - 1);
        q.Run(WM_MOUSEMOVE, MK_LBUTTON, DeviceOf(h.View(), to));
        q.Run(WM_LBUTTONUP, 0, DeviceOf(h.View(), to));
        KelGraphic* now = nullptr;
        ASSERT_TRUE(h.Doc().GetGraphicList().FindByID(symbol->GetID(), now));
        EXPECT_NEAR(now->GetHorizontalScale(), 2.0f, 0.05f);
        EXPECT_EQ(now->GetVerticalScale(), 1.0f);
        EXPECT_EQ(options->GetDefaultSymbol()->GetHorizontalScale(), track ? now->GetHorizontalScale() : before);
    }
}

// The Rotate tool on a handle turns about the reference point, snapping
// to right angles by the option inverted while Shift is held.
TEST(KelTaskRotate, DragAHandle)
{
    struct Row {
        const char* name;
        BOOL option;
        BOOL shift;
        BOOL rightAngle;
    };
    const Row rows[] = {
        {"snapping", TRUE, FALSE, TRUE},
        {"snapping, Shift held", TRUE, TRUE, FALSE},
        {"free", FALSE, FALSE, FALSE},
        {"free, Shift held", FALSE, TRUE, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TwoStreams s;
        s.options->SetRotateInMultOf90(row.option);
        s.q.Command(KelTaskMgr::toolRotate);
        const KeRect e = s.Enclosure();
        const KePoint corner = e.TopRightCorner();
        const KePoint centre(200, 200);
        s.q.Run(WM_LBUTTONDOWN, MK_LBUTTON, DeviceOf(s.d.View(), corner));
        auto* task = dynamic_cast<KelTaskRotate*>(s.d.TaskMgr()->GetActiveTask());
        ASSERT_NE(task, nullptr);
        EXPECT_TRUE(task->IsOutlineShown());
        EXPECT_EQ(task->GetCentre(), centre);
        // A quarter turn and a little more, the wrong way for the corner.
        const KePoint to = Turned(corner, centre, 97);
        s.q.Run(WM_MOUSEMOVE, MK_LBUTTON, DeviceOf(s.d.View(), to));
        const short free = task->GetAngle();
        if (row.shift)
            s.q.Run(WM_KEYDOWN, VK_SHIFT, 1);
        const short angle = task->GetAngle();
        s.q.Run(WM_LBUTTONUP, 0, DeviceOf(s.d.View(), to));
        if (row.shift)
            s.q.Run(WM_KEYUP, VK_SHIFT, 1);
        if (row.rightAngle) {
            EXPECT_EQ(angle, 90);
        } else {
            EXPECT_NEAR(angle, 97, 2);
        }
        if (!row.shift) {
            EXPECT_EQ(free, angle);
        }
        EXPECT_EQ(Vertex(s.a, 0), Turned(KePoint(100, 100), centre, angle));
        EXPECT_EQ(Vertex(s.b, 1), Turned(KePoint(300, 300), centre, angle));
        EXPECT_EQ(s.d.TaskMgr()->GetActiveTask(), nullptr);
    }
}

TEST(KelTaskRotate, PressOnTheCentreDoesNothing)
{
    TwoStreams s;
    KelTaskRotate task(s.d.View());
    KePoint at(200, 200);
    const Image before = WindowImage(s.d.View());
    task.OnLButtonDown(MK_LBUTTON, at);
    EXPECT_TRUE(task.IsComplete());
    EXPECT_FALSE(task.IsOutlineShown());
    EXPECT_EQ(WindowImage(s.d.View()), before);
    EXPECT_EQ(Vertex(s.a, 0), KePoint(100, 100));
    EXPECT_FALSE(s.d.doc.IsModified());
}

// The quarter-turn command turns the selection and its associates by -90
// about the reference point at once, as one undo step.
TEST(KelTaskRotate, QuarterTurnOfAMixedSelection)
{
    TwoStreams s;
    KelGraphic* box = s.d.Add(Boxed(KeRect(400, 100, 500, 200)).release());
    KelGraphicArrow* arrow = GetLibClassCreate()->CreateArrow();
    arrow->SetPosition(KePoint(200, 100));
    arrow->SetOrientation(0);
    s.d.Add(arrow);
    s.d.doc.GetAssociationMgr().FindOrCreateAssociationByLeader(s.a)->GetMembers().AddTail(arrow);
    s.d.Select({s.a, s.b, box});
    s.d.doc.GetRefPoint().SetPosition(KePoint(200, 200));
    const KePoint centre(200, 200);
    s.q.Command(ID_KEL_ROTATE_90);
    EXPECT_EQ(s.d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(Vertex(s.a, 0), Turned(KePoint(100, 100), centre, -90));
    EXPECT_EQ(Vertex(s.a, 1), Turned(KePoint(300, 100), centre, -90));
    EXPECT_EQ(Vertex(s.b, 0), Turned(KePoint(100, 300), centre, -90));
    EXPECT_EQ(box->GetPosition(), Turned(KePoint(400, 100), centre, -90));
    // The arrow turned with its stream and lies on it, along it.
    EXPECT_EQ(arrow->GetPosition(), Turned(KePoint(200, 100), centre, -90));
    EXPECT_EQ(arrow->GetOrientation(), KelTaskRotate::Normalise(-90));
    EXPECT_TRUE(s.d.doc.IsModified());

    const DWORD ids[] = {s.a->GetID(), arrow->GetID()};
    s.q.Command(ID_KEL_UNDO);
    KelGraphic* g = nullptr;
    ASSERT_TRUE(s.d.doc.GetGraphicList().FindByID(ids[0], g));
    EXPECT_EQ(Vertex(static_cast<KelGraphicLine*>(g), 0), KePoint(100, 100));
    ASSERT_TRUE(s.d.doc.GetGraphicList().FindByID(ids[1], g));
    EXPECT_EQ(g->GetPosition(), KePoint(200, 100));
}

// The outlines are inverted onto the view: shown, followed and ended, the
// window is what it was.
TEST(KelTaskRotateSize, OutlinesEraseCleanly)
{
    for (BOOL rotate : {TRUE, FALSE}) {
        SCOPED_TRACE(rotate ? "rotate" : "size");
        TwoStreams s;
        // A quarter turn of this square looks as none.
        s.options->SetRotateInMultOf90(FALSE);
        const Image before = WindowImage(s.d.View());
        const KeRect e = s.Enclosure();
        KePoint corner = e.BottomRightCorner();
        std::unique_ptr<KelTask> task;
        if (rotate) {
            task = std::make_unique<KelTaskRotate>(s.d.View());
        } else {
            task = std::make_unique<KelTaskSize>(s.d.View());
            s.d.TaskMgr()->GetHitTest()->HitTest(task->GetDraw(), corner, FALSE);
            ASSERT_EQ(s.d.TaskMgr()->GetHitTest()->GetHandle(), int(KelGraphic::handleBottomRight));
        }
        task->OnLButtonDown(MK_LBUTTON, corner);
        const Image first = WindowImage(s.d.View());
        EXPECT_NE(first, before);
        // Far enough to turn the outline a quarter, snapping as it does.
        KePoint to = rotate ? Turned(corner, KePoint(200, 200), 60) : KePoint(corner.x + 120, corner.y + 80);
        task->OnMouseMove(MK_LBUTTON, to);
        const Image moved = WindowImage(s.d.View());
        EXPECT_NE(moved, first);
        if (rotate) {
            // A repaint wipes the outline; Draw puts it back. (The size
            // task took the selection's handles off, which the repaint
            // brings back.)
            s.d.View()->ScheduleFullBkgndRefresh();
            s.d.framed->Pump();
            task->Draw();
            EXPECT_EQ(WindowImage(s.d.View()), moved);
        }
        task->Terminate(TRUE);
        EXPECT_TRUE(task->IsComplete());
        s.d.framed->Pump();
        EXPECT_EQ(WindowImage(s.d.View()), before);
        EXPECT_EQ(Vertex(s.a, 0), KePoint(100, 100));
    }
}

// Flips about a reference point off the selection's centre: the vertical
// flip (60011) mirrors y, the horizontal one (60010) x; the symbol turns
// over, the text keeps reading (it turns instead), the arc keeps its
// shape.
TEST(KelTaskFlip, SymbolTextAndArc)
{
    struct Row {
        const char* name;
        UINT command;
        BOOL vertical;
    };
    const Row rows[] = {
        {"vertical", ID_KEL_FLIP_V, TRUE},
        {"horizontal", ID_KEL_FLIP_H, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TaskDrawing d;
        Queue q{d};
        KelSymDef def;
        def.SetName("Pump");
        auto* symbol = new KelGraphicSymbol;
        symbol->SetBaseStyle(&def);
        symbol->SetPosition(KePoint(100, 100));
        d.Add(symbol);
        KelGraphicText* text = GetLibClassCreate()->CreateText();
        text->SetPosition(KePoint(300, 150));
        d.Add(text);
        auto* arc = new KelGraphicArc;
        SetVertices(*arc, {{500, 100}, {700, 200}, {700, 150}, {600, 100}});
        arc->SetBaseStyle(LiveLines().GetDefaultLineStyle());
        d.Add(arc);
        // Measured on the view, as the flip measures them.
        RecordingTask probe(d.View());
        text->CalcAndUpdateDisplayEnclosure(probe.GetDraw());
        arc->CalcAndUpdateDisplayEnclosure(probe.GetDraw());
        const KeRect arcBefore = arc->GetDisplayEnclosure();
        d.Select({symbol, text, arc});
        const KePoint ref(250, 40);
        d.doc.GetRefPoint().SetHidden(FALSE);
        d.doc.GetRefPoint().SetPosition(ref);
        const KeRect textBefore = text->GetDisplayEnclosure();

        q.Command(row.command);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        auto mirror = [&](KePoint p) {
            return row.vertical ? KePoint(p.x, 2 * ref.y - p.y) : KePoint(2 * ref.x - p.x, p.y);
        };
        EXPECT_EQ(symbol->GetPosition(), mirror(KePoint(100, 100)));
        EXPECT_TRUE(symbol->IsFlipped());
        EXPECT_EQ(symbol->GetOrientation(), row.vertical ? 180 : 0);
        // The text's middle is mirrored (a unit or two apart, as the
        // turned text measures); the text itself is not.
        const KePoint textCentre = text->GetDisplayEnclosure().Centre(), wanted = mirror(textBefore.Centre());
        EXPECT_NEAR(textCentre.x, wanted.x, 2);
        EXPECT_NEAR(textCentre.y, wanted.y, 2);
        EXPECT_FALSE(text->IsFlipped());
        EXPECT_EQ(text->GetOrientation(), row.vertical ? 180 : 0);
        // The arc's box keeps its size; its middle is mirrored.
        const KePoint a0 = arc->GetVertx(0)->GetPoint(), a1 = arc->GetVertx(1)->GetPoint();
        EXPECT_EQ(std::abs(a1.x - a0.x), 200);
        EXPECT_EQ(std::abs(a1.y - a0.y), 100);
        EXPECT_EQ(KePoint((a0.x + a1.x) / 2, (a0.y + a1.y) / 2), mirror(KePoint(600, 150)));
        const KeRect arcAfter = arc->GetDisplayEnclosure();
        EXPECT_NEAR(arcAfter.Width(), arcBefore.Width(), 2);
        EXPECT_NEAR(arcAfter.Height(), arcBefore.Height(), 2);
        EXPECT_TRUE(d.doc.IsModified());
    }
}

// The Rotate tool's own cursor while it turns; the move's four arrows.
TEST(KelTaskRotate, Cursors)
{
    TwoStreams s;
    KelTaskRotate rotate(s.d.View());
    rotate.UpdateCursor(KePoint(0, 0));
    HINSTANCE module = ::AfxFindResourceHandle(MAKEINTRESOURCE(134), RT_CURSOR);
    ASSERT_TRUE(module != nullptr);
    const HCURSOR turning = ::LoadCursor(module, MAKEINTRESOURCE(134));
    ASSERT_TRUE(turning != nullptr);
    EXPECT_TRUE(::GetCursor() == turning);
    KelTaskMove move(s.d.View());
    move.UpdateCursor(KePoint(0, 0));
    EXPECT_TRUE(::GetCursor() == ::LoadCursor(nullptr, IDC_SIZEALL));
}
