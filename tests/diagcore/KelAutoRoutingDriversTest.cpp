// The drivers around an edit: which streams a move disturbs, the task
// hooks that route them with one undo step, and the topology queries.
#include "diagcore/interaction/KelAutoRouting.h"
#include "diagcore/interaction/KelTaskUndoRedo.h"
#include "diagcore/interaction/KelTopology.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelOptions.h"
#include "tests/support/RouteScene.h"

#include <gtest/gtest.h>

namespace {

// Moves its work list as a move task's finish does, around the hooks.
class MovingTask : public KelTask {
public:
    explicit MovingTask(KelView* view) : KelTask(view) {}
    void Run(const KePoint& offset, BOOL checkSnap)
    {
        const DWORD n = AllocActionNum();
        GetGraphicList().CreateUndoObjects(n);
        SetupForAutoRouting(n, checkSnap);
        GetGraphicList().Move(offset);
        FinishAutoRouting();
        ReSnapArrows(GetGraphicList());
        Completion();
    }
    using KelTask::CreateGrAssociation;
    using KelTask::GetAutoRouter;
    using KelTask::GetRoutingList;
    using KelTask::IsRoutingActive;
};

// Two boxes joined by a stream from a's right side to b's left side.
struct Joined {
    RouteHost h;
    KelGraphicSymbol* a = h.Box({0, 0});
    KelGraphicSymbol* b = h.Box({1000, 0});
    KelGraphicLine* s = h.Stream({RouteHost::Snap(a, kSnapRight), RouteHost::Snap(b, kSnapLeft)});
    KelGraphicLine* free = h.Stream({{0, 2000}, {500, 2000}});
};

// The segment of the line that the point lies on, or -1.
int SegmentAt(const KelGraphicLine& line, const KePoint& p)
{
    for (int i = 1; i < line.GetLineVertxCount(); ++i) {
        const KePoint& a = line.GetVertx(i - 1)->GetPoint();
        const KePoint& b = line.GetVertx(i)->GetPoint();
        if ((a.x == b.x && p.x == a.x && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y)) ||
            (a.y == b.y && p.y == a.y && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x)))
            return i - 1;
    }
    return -1;
}

std::string Text(const KelGraphicLine& line)
{
    std::string out;
    for (int i = 0; i < line.GetLineVertxCount(); ++i) {
        const KePoint& p = line.GetVertx(i)->GetPoint();
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    }
    return out;
}

} // namespace

// Which requests a moved list makes, with the flags on and off.
TEST(KelAutoRoutingDrivers, Requests)
{
    struct Row {
        const char* name;
        int moved;   // bits: 1 a, 2 b, 4 the stream, 8 the stream on no symbol
        BOOL autoRoute, checkSnap;
        int routes, checks;
        BOOL startMoved, endMoved;
    };
    const Row rows[] = {
        {"symbol b moved, auto-route", 2, TRUE, FALSE, 1, 0, FALSE, TRUE},
        {"symbol b moved, auto-route off: not kept", 2, FALSE, TRUE, 0, 0, FALSE, FALSE},
        {"stream alone moved", 4, TRUE, FALSE, 1, 0, TRUE, TRUE},
        {"stream with a: only the far end", 5, TRUE, FALSE, 1, 0, FALSE, TRUE},
        {"all three, checked", 7, TRUE, TRUE, 0, 1, FALSE, FALSE},
        {"all three, unchecked", 7, TRUE, FALSE, 0, 0, FALSE, FALSE},
        {"nothing moved", 0, TRUE, TRUE, 0, 0, FALSE, FALSE},
        {"a stream on no symbol moved", 8, TRUE, TRUE, 0, 0, FALSE, FALSE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Joined j;
        KelGraphicList moved;
        if (r.moved & 1)
            moved.AddTail(j.a);
        if (r.moved & 2)
            moved.AddTail(j.b);
        if (r.moved & 4)
            moved.AddTail(j.s);
        if (r.moved & 8)
            moved.AddTail(j.free);
        KelAutoRouting router(j.h.View(), j.h.Doc().GetGraphicList());
        router.SetAutoRoute(r.autoRoute);
        router.SetChkSnapCnxs(r.checkSnap);
        router.SetListOfMovedGraphics(moved);
        router.BuildListOfLinesToBeRouted();
        EXPECT_EQ(router.GetRouteList().GetCount(), r.routes);
        EXPECT_EQ(router.GetCheckList().GetCount(), r.checks);
        KelGraphicList lines;
        EXPECT_EQ(router.GetListOfLinesToBeRouted(lines), r.routes > 0);
        for (auto* list : {&router.GetRouteList(), &router.GetCheckList()})
            if (auto* q = list->IsEmpty() ? nullptr : list->GetAt(0)) {
                EXPECT_EQ(q->line, j.s);
                EXPECT_EQ(q->startSymbol, j.a);
                EXPECT_EQ(q->startSnapIndex, kSnapRight);
                EXPECT_EQ(q->endSymbol, j.b);
                EXPECT_EQ(q->endSnapIndex, kSnapLeft);
                EXPECT_EQ(q->startMoved, r.startMoved);
                EXPECT_EQ(q->endMoved, r.endMoved);
            }
    }
}

// With auto-routing off and no check nothing is routed or recorded.
TEST(KelAutoRoutingDrivers, OffRoutesNothing)
{
    Joined j;
    j.h.View()->GetOptions()->SetAutoRoute(FALSE);
    const std::string before = Text(*j.s);
    MovingTask task(j.h.View());
    KelGraphicList work;
    work.AddTail(j.b);
    task.SetGraphicList(work);
    task.Run(KePoint(0, 300), FALSE);
    EXPECT_FALSE(task.IsRoutingActive());
    EXPECT_EQ(task.GetAutoRouter(), nullptr);
    EXPECT_EQ(Text(*j.s), before);
    EXPECT_EQ(j.s->GetUndoGraphic(0), j.s);   // no older version recorded
}

// A moved symbol re-routes its stream; one undo puts it back.
TEST(KelAutoRoutingDrivers, MoveRoutesAndOneUndoRestores)
{
    Joined j;
    j.h.View()->GetOptions()->SetAutoRoute(TRUE);
    const std::string before = Text(*j.s);
    {
        MovingTask task(j.h.View());
        KelGraphicList work;
        work.AddTail(j.b);
        task.SetGraphicList(work);
        task.Run(KePoint(0, 300), FALSE);
        EXPECT_TRUE(task.IsRoutingActive());
        EXPECT_EQ(task.GetRoutingList().GetCount(), 1);
    }
    EXPECT_EQ(j.s->GetFirstVertx()->GetPoint(), RouteHost::Snap(j.a, kSnapRight));
    EXPECT_EQ(j.s->GetLastVertx()->GetPoint(), RouteHost::Snap(j.b, kSnapLeft));
    EXPECT_NE(Text(*j.s), before);
    KelTaskUndoRedo undo(j.h.View(), TRUE);
    undo.DoTask();
    auto* shown = static_cast<KelGraphicLine*>(j.h.Doc().GetGraphicList().GetAt(2));
    EXPECT_EQ(Text(*shown), before);
}

// An arrow on a re-routed stream is routed with it: back on the new path,
// pointing along its segment, and under the same undo step.
TEST(KelAutoRoutingDrivers, ArrowsGoBackOnTheRoutedStream)
{
    Joined j;
    j.h.View()->GetOptions()->SetAutoRoute(TRUE);
    KelGraphicArrow* arrow = GetLibClassCreate()->CreateArrow();
    arrow->SetPosition(KePoint(500, 0));
    arrow->SetOrientation(0);
    arrow->SetID(j.h.Doc().AllocUniqueGraphicID());
    j.h.Doc().GetGraphicList().AddTail(arrow);
    {
        MovingTask task(j.h.View());
        task.CreateGrAssociation(j.s, arrow);
        KelGraphicList work;
        work.AddTail(j.b);
        task.SetGraphicList(work);
        // Down and to the left: the new path no longer passes (500, 0).
        task.Run(KePoint(-400, 900), FALSE);
        ASSERT_TRUE(task.IsRoutingActive());
        EXPECT_TRUE(task.GetRoutingList().Find(arrow) != nullptr);
        EXPECT_TRUE(task.GetRoutingList().Find(j.s) != nullptr);
    }
    ASSERT_EQ(SegmentAt(*j.s, KePoint(500, 0)), -1) << Text(*j.s);
    const int at = SegmentAt(*j.s, arrow->GetPosition());
    ASSERT_GE(at, 0) << Text(*j.s) << " arrow at " << arrow->GetPosition().x << "," << arrow->GetPosition().y;
    EXPECT_EQ(arrow->GetOrientation(),
              j.s->GetSegmentOrient(j.s->GetVertx(at)->GetPoint(), j.s->GetVertx(at + 1)->GetPoint()));
    KelTaskUndoRedo undo(j.h.View(), TRUE);
    undo.DoTask();
    auto* shown = static_cast<KelGraphicArrow*>(j.h.Doc().GetGraphicList().GetAt(4));
    EXPECT_EQ(shown->GetPosition(), KePoint(500, 0));
    EXPECT_EQ(shown->GetOrientation(), 0);
}

// A request whose snap index the symbol no longer has: that end stays
// where the line has it and is not re-routed from; the other end is.
TEST(KelAutoRoutingDrivers, MissingSnapIndex)
{
    struct Row {
        const char* name;
        WORD startIndex;
        BOOL startMoved, endMoved, checkSnap;
        BOOL done;
    };
    const Row rows[] = {
        {"missing start, end moved: routed, the head kept", 9, FALSE, TRUE, FALSE, TRUE},
        {"missing start, only the start moved: not routed", 9, TRUE, FALSE, FALSE, FALSE},
        {"missing start, checked: only the end goes back on its point", 9, TRUE, FALSE, TRUE, FALSE},
        {"both found, the start moved: routed", kSnapRight, TRUE, FALSE, FALSE, TRUE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Joined j;
        // Both symbols moved off the stream's ends, which stay behind.
        j.a->Move(KePoint(0, -300));
        j.b->Move(KePoint(0, 300));
        const KePoint head = j.s->GetFirstVertx()->GetPoint();
        const std::string before = Text(*j.s);
        KelAutoRouting router(j.h.View(), j.h.Doc().GetGraphicList());
        router.SetChkSnapCnxs(r.checkSnap);
        auto* q = new KelRouteRequest;
        q->line = j.s;
        q->startSymbol = j.a;
        q->startSnapIndex = r.startIndex;
        q->startMoved = r.startMoved;
        q->endSymbol = j.b;
        q->endSnapIndex = kSnapLeft;
        q->endMoved = r.endMoved;
        router.GetRouteList().AddTail(q);
        router.RouteAllInList();
        EXPECT_EQ(q->done, r.done);
        const KePoint wantHead = r.startIndex == kSnapRight ? RouteHost::Snap(j.a, kSnapRight) : head;
        EXPECT_EQ(j.s->GetFirstVertx()->GetPoint(), wantHead);
        if (r.done || r.checkSnap) {
            EXPECT_EQ(j.s->GetLastVertx()->GetPoint(), RouteHost::Snap(j.b, kSnapLeft));
        } else {
            EXPECT_EQ(Text(*j.s), before);
        }
        if (r.done) {
            EXPECT_GT(j.s->GetLineVertxCount(), 2);
        }
    }
}

// Moved with both its symbols, a stream gets no request.
TEST(KelAutoRoutingDrivers, MovedTogetherNoRequest)
{
    Joined j;
    j.h.View()->GetOptions()->SetAutoRoute(TRUE);
    MovingTask task(j.h.View());
    KelGraphicList work;
    for (KelGraphic* g : {static_cast<KelGraphic*>(j.a), static_cast<KelGraphic*>(j.b), static_cast<KelGraphic*>(j.s)})
        work.AddTail(g);
    task.SetGraphicList(work);
    task.Run(KePoint(100, 100), FALSE);
    EXPECT_FALSE(task.IsRoutingActive());
    EXPECT_TRUE(task.GetRoutingList().IsEmpty());
    ASSERT_TRUE(task.GetAutoRouter());
    EXPECT_TRUE(task.GetAutoRouter()->GetRouteList().IsEmpty());
}

// The topology queries; a stream's end in flow order.
TEST(KelAutoRoutingDrivers, Topology)
{
    Joined j;
    KelTopology topo(j.h.View());
    KelGraphicSymbol* symbol = j.a;
    WORD index = kSnapRight;
    EXPECT_TRUE(topo.FindConnectedSymbol(symbol, index));
    EXPECT_EQ(symbol, j.b);
    EXPECT_EQ(index, kSnapLeft);
    symbol = j.a;
    index = kSnapTop;   // nothing connects there
    EXPECT_TRUE(topo.FindConnectedSymbol(symbol, index));
    EXPECT_EQ(symbol, nullptr);
    EXPECT_EQ(index, 0);
    symbol = j.a;
    index = 9;          // no such snap point
    EXPECT_FALSE(topo.FindConnectedSymbol(symbol, index));
    struct Row {
        BOOL forward;
        WORD end;
        KelGraphicSymbol* found;
    };
    for (const Row& r : {Row{TRUE, 1, j.b}, Row{TRUE, 0, j.a}, Row{FALSE, 1, j.a}, Row{FALSE, 0, j.b}}) {
        if (j.s->IsForwardFlow() != r.forward)
            j.s->ToggleForwardFlow();
        DWORD id = j.s->GetID();
        WORD end = r.end;
        EXPECT_TRUE(topo.FindConnectedSymbol(id, end));
        EXPECT_EQ(id, r.found->GetID());
    }
    DWORD id = j.free->GetID();
    WORD end = 0;
    EXPECT_FALSE(topo.FindConnectedSymbol(id, end));
    EXPECT_EQ(id, 0u);
    KelGraphicLine* line = nullptr;
    EXPECT_TRUE(topo.FindLineConnectedToSnap(j.b, kSnapLeft, line));
    EXPECT_EQ(line, j.s);
    EXPECT_FALSE(topo.FindLineConnectedToSnap(j.b, 7, line));
}
