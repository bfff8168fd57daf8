// The shape tools driven through the layer's queue: the vertices each
// tool lays for a drag, keep-square and Shift, flat clicks, one undo step
// per shape, an arc's end dragged by its handle, and Esc.
#include "diagcore/interaction/KelTaskArc.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskShape.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/diagcore/LineFixtures.h"
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/model/Kel2Draw.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr WORD kRect = KelTaskMgr::toolRectangle;
constexpr WORD kEllipse = KelTaskMgr::toolEllipse;
constexpr WORD kArc = KelTaskMgr::toolArc;
constexpr WORD kVArc = KelTaskMgr::toolVArc;
constexpr WORD kHArc = KelTaskMgr::toolHArc;
constexpr WORD kTriangle = KelTaskMgr::toolTriangle;
constexpr WORD kSnap = KelTaskMgr::toolSnap;

std::string PointsOf(const KelGraphic* g)
{
    std::string out;
    for (int i = 0; g && i < g->GetLineVertxCount(); ++i) {
        const KePoint& p = g->GetVertx(i)->GetPoint();
        if (!out.empty())
            out += ' ';
        out += std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return out;
}

struct ShapeDrawing : LineDrawing {
    KelTaskShape* ShapeTask() const { return dynamic_cast<KelTaskShape*>(TaskMgr()->GetActiveTask()); }
    // The graphics of the drawing that are not deleted.
    std::vector<KelGraphic*> Live()
    {
        std::vector<KelGraphic*> out;
        KelGraphicList& graphics = doc.GetGraphicList();
        for (POSITION p = graphics.GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(graphics.GetNext(p)); g && !g->IsDeleted())
                out.push_back(g);
        return out;
    }
    // Pressed at a, dragged to p, held there.
    void Drag(const KePoint& a, const KePoint& p)
    {
        Press(a.x, a.y);
        Move(p.x, p.y, MK_LBUTTON);
    }
    // An arc in the box (100,100)-(300,300) from its right point to its top
    // one, in the drawing and selected.
    KelGraphicArc* AddArc()
    {
        auto* arc = new KelGraphicArc;
        for (KePoint p : {KePoint(100, 100), KePoint(300, 300), KePoint(300, 200), KePoint(200, 300)})
            arc->AddVertx(p, TRUE);
        KelLineStyle* style = LiveLines().GetDefaultLineStyle();
        arc->SetStyles(style, style);
        Add(arc);
        Select({arc});
        return arc;
    }
};

} // namespace

// One row per drag: the vertices the tool lays while the button is held.
TEST(KelTaskShape, VerticesByTool)
{
    struct Row {
        const char* name;
        WORD tool;
        KePoint a, p;
        BOOL shift;
        BOOL keepSquare;
        const char* vertices;
    };
    const Row rows[] = {
        {"rectangle", kRect, {100, 100}, {300, 220}, FALSE, FALSE, "100,100 100,220 300,220 300,100 100,100"},
        {"rectangle 100 by 60 kept square", kRect, {100, 100}, {200, 160}, FALSE, TRUE,
         "100,100 100,160 160,160 160,100 100,100"},
        {"kept square on the pointer's side", kRect, {100, 100}, {40, 200}, FALSE, TRUE,
         "100,100 100,160 40,160 40,100 100,100"},
        {"Shift lifts keep-square", kRect, {100, 100}, {200, 160}, TRUE, TRUE,
         "100,100 100,160 200,160 200,100 100,100"},
        {"Shift brings keep-square", kRect, {100, 100}, {200, 160}, TRUE, FALSE,
         "100,100 100,160 160,160 160,100 100,100"},
        {"ellipse: the smaller corner first", kEllipse, {300, 220}, {100, 100}, FALSE, FALSE, "100,100 300,220"},
        {"triangle: apex on the anchor's y, midway", kTriangle, {100, 100}, {300, 220}, FALSE, FALSE,
         "200,100 100,220 300,220 200,100"},
        {"vertical arc dragged down", kVArc, {100, 100}, {300, 220}, FALSE, FALSE,
         "100,-20 300,220 100,100 300,100"},
        {"vertical arc dragged up", kVArc, {100, 220}, {300, 100}, FALSE, FALSE, "100,100 300,340 300,220 100,220"},
        {"horizontal arc dragged right", kHArc, {100, 100}, {300, 220}, FALSE, FALSE,
         "-100,100 300,220 100,220 100,100"},
        {"horizontal arc dragged left", kHArc, {300, 100}, {100, 220}, FALSE, FALSE,
         "100,100 500,220 300,100 300,220"},
        {"arc right and down", kArc, {100, 100}, {300, 220}, FALSE, FALSE, "100,100 300,220 150,110 250,210"},
        {"arc right and up", kArc, {100, 220}, {300, 100}, FALSE, FALSE, "100,100 300,220 250,110 150,210"},
        {"arc left and down", kArc, {300, 100}, {100, 220}, FALSE, FALSE, "100,100 300,220 150,210 250,110"},
        {"arc left and up", kArc, {300, 220}, {100, 100}, FALSE, FALSE, "100,100 300,220 250,210 150,110"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapeDrawing d;
        d.View()->GetOptions()->SetMaintainAspectRatio(row.keepSquare);
        d.Command(row.tool);
        if (row.shift)
            d.Run(WM_KEYDOWN, VK_SHIFT, 1);
        d.Drag(row.a, row.p);
        KelTaskShape* task = d.ShapeTask();
        ASSERT_NE(task, nullptr);
        EXPECT_TRUE(task->IsCreatingANewOne());
        EXPECT_EQ(PointsOf(task->GetGraphic()), row.vertices);
        if (row.shift)
            d.Run(WM_KEYUP, VK_SHIFT, 1);
    }
}

// An arc with no drag at all is laid as one dragged left and up.
TEST(KelTaskShape, ArcWithoutMovement)
{
    KePoint v[4];
    KelTaskArc::ArcVertices(kArc, KePoint(100, 100), KePoint(100, 100), v);
    EXPECT_EQ(v[2], KePoint(150, 150));
    EXPECT_EQ(v[3], KePoint(50, 50));
}

// Releasing Shift mid-drag re-lays the shape at once.
TEST(KelTaskShape, ShiftFollowsAtOnce)
{
    ShapeDrawing d;
    d.View()->GetOptions()->SetMaintainAspectRatio(FALSE);
    d.Command(kRect);
    d.Drag({100, 100}, {200, 160});
    ASSERT_NE(d.ShapeTask(), nullptr);
    EXPECT_EQ(d.ShapeTask()->GetCurrent(), KePoint(200, 160));
    d.Run(WM_KEYDOWN, VK_SHIFT, 1);
    EXPECT_EQ(d.ShapeTask()->GetCurrent(), KePoint(160, 160));
    d.Run(WM_KEYUP, VK_SHIFT, 1);
    EXPECT_EQ(d.ShapeTask()->GetCurrent(), KePoint(200, 160));
}

// The release adds the shape, measured, as one undo step; a click lays a
// flat shape that adds nothing, except the snap point, which stays where
// it was pressed.
TEST(KelTaskShape, ReleaseAddsOneUndoStep)
{
    for (WORD tool : {kRect, kEllipse, kArc, kVArc, kHArc, kTriangle, kSnap}) {
        SCOPED_TRACE(tool);
        ShapeDrawing d;
        d.View()->GetOptions()->SetMaintainAspectRatio(FALSE);
        d.Command(tool);
        d.Click(100, 100);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        std::vector<KelGraphic*> live = d.Live();
        if (tool == kSnap) {
            ASSERT_EQ(live.size(), 1u);
            EXPECT_EQ(live[0]->GetPosition(), KePoint(100, 100));
            EXPECT_TRUE(live[0]->IsSelected());
            continue;
        }
        EXPECT_TRUE(live.empty()) << "a flat shape was added";
        // The tool went back to Select, as a new drawing's option says.
        EXPECT_EQ(d.TaskMgr()->GetToolInUse(), KelTaskMgr::toolSelect);
        d.Command(tool);
        d.Drag({100, 100}, {300, 220});
        d.Release(300, 220);
        live = d.Live();
        ASSERT_EQ(live.size(), 1u);
        KelGraphic* shape = live[0];
        EXPECT_TRUE(shape->IsSelected());
        EXPECT_EQ(shape->GetLayer(), d.layer);
        const KeRect r = shape->GetDisplayEnclosure();
        EXPECT_FALSE(r.IsRectEmpty());
        EXPECT_EQ(shape->GetPosition(), r.Centre());
        d.Command(ID_KEL_UNDO);
        EXPECT_TRUE(d.Live().empty());
        d.Command(ID_KEL_REDO);
        EXPECT_EQ(d.Live().size(), 1u);
    }
}

// Select or Rotate on an arc's end handle: the nearer end (the start on
// a tie) follows the drag; one undo puts it back; dropped on the other end
// the arc goes, undoably.
TEST(KelTaskShape, ArcEndEdit)
{
    struct Row {
        const char* name;
        WORD tool;
        KePoint press, drop;
        int vertex;
        BOOL deleted;
    };
    const Row rows[] = {
        {"Select drags the end", KelTaskMgr::toolSelect, {200, 300}, {100, 200}, KelTaskArc::vertexEnd, FALSE},
        {"Rotate drags the start", KelTaskMgr::toolRotate, {300, 200}, {200, 100}, KelTaskArc::vertexStart, FALSE},
        {"the end dropped on the start", KelTaskMgr::toolSelect, {200, 300}, {300, 200}, KelTaskArc::vertexEnd, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShapeDrawing d;
        KelGraphicArc* arc = d.AddArc();
        if (row.tool != KelTaskMgr::toolSelect)
            d.Command(row.tool);
        d.Drag(row.press, row.drop);
        auto* task = dynamic_cast<KelTaskArc*>(d.ShapeTask());
        ASSERT_NE(task, nullptr);
        EXPECT_FALSE(task->IsCreatingANewOne());
        EXPECT_EQ(task->GetEditedVertex(), row.vertex);
        EXPECT_EQ(task->GetGraphic()->GetVertx(row.vertex)->GetPoint(), row.drop);
        d.Release(row.drop.x, row.drop.y);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        std::vector<KelGraphic*> live = d.Live();
        if (row.deleted) {
            EXPECT_TRUE(live.empty());
        } else {
            ASSERT_EQ(live.size(), 1u);
            auto* now = static_cast<KelGraphicArc*>(live[0]);
            const KePoint moved = row.vertex == KelTaskArc::vertexEnd ? now->GetEnd() : now->GetStart();
            EXPECT_EQ(moved, row.drop);
            EXPECT_EQ(row.vertex == KelTaskArc::vertexEnd ? now->GetStart() : now->GetEnd(),
                      row.vertex == KelTaskArc::vertexEnd ? KePoint(300, 200) : KePoint(200, 300));
        }
        d.Command(ID_KEL_UNDO);
        live = d.Live();
        ASSERT_EQ(live.size(), 1u);
        auto* back = static_cast<KelGraphicArc*>(live[0]);
        EXPECT_EQ(back->GetStart(), KePoint(300, 200));
        EXPECT_EQ(back->GetEnd(), KePoint(200, 300));
        EXPECT_EQ(arc->GetID(), back->GetID());
    }
}

// The nearer end by the sum of the coordinate differences, the start on
// a tie.
TEST(KelTaskShape, ArcEndChosenByDistance)
{
    struct Row {
        KePoint press;
        int vertex;
    };
    // Start (300,200), end (200,300): (250,250) is 100 from both.
    const Row rows[] = {{{250, 250}, KelTaskArc::vertexStart},
                        {{240, 250}, KelTaskArc::vertexEnd},
                        {{250, 240}, KelTaskArc::vertexStart}};
    for (const Row& row : rows) {
        ShapeDrawing d;
        d.AddArc();
        d.TaskMgr()->ChangeTool(KelTaskMgr::toolSelect);
        auto* task = new KelTaskArc(d.View());
        // As the hit test of a press on the handle leaves it.
        KeClientDC dc(d.View(), TRUE);
        Kel2Draw draw(&dc, d.View()->GetOptions());
        KePoint at(200, 300);
        d.TaskMgr()->GetHitTest()->HitTest(&draw, at, TRUE);
        ASSERT_TRUE(d.TaskMgr()->StartNewTask(task));
        KePoint press = row.press;
        task->OnLButtonDown(MK_LBUTTON, press);
        EXPECT_EQ(task->GetEditedVertex(), row.vertex) << row.press.x;
        d.Key(VK_ESCAPE);
    }
}

// Esc leaves the screen as it was before the press, the snap point's
// marker (drawn plainly at the press) included, and adds nothing.
TEST(KelTaskShape, EscapeLeavesNothing)
{
    for (WORD tool : {kRect, kEllipse, kArc, kVArc, kHArc, kTriangle, kSnap}) {
        SCOPED_TRACE(tool);
        ShapeDrawing d;
        d.Stream({{0, 100}, {400, 100}});
        d.View()->ScheduleFullBkgndRefresh();
        d.framed->Pump();
        d.Command(tool);
        const Image before = WindowImage(d.View());
        ASSERT_EQ(Difference(before, ReferenceImage(d.View()), d.View()), "none");
        d.Drag({100, 100}, {300, 220});
        ASSERT_NE(d.ShapeTask(), nullptr);
        EXPECT_NE(WindowImage(d.View()), before);
        d.Key(VK_ESCAPE);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_EQ(d.Live().size(), 1u);
        EXPECT_EQ(Difference(WindowImage(d.View()), before, d.View()), "none");
    }
}
