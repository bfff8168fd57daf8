// The task base on an offscreen view: its drawing context against the
// view's, the repaint bag at a y-up mapping, the refresh schedulers and
// what reaches the repaint manager at completion, the reference point,
// the shared action number and the associate lists.
#include "diagcore/interaction/KelDocViewUpdateMgr.h"
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelTask.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelUndoManager.h"
#include "platform/LayerClock.h"
#include "platform/WinUser.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/diagcore/GraphicFixtures.h"
#include "tests/diagcore/TaskFixtures.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Strings = std::vector<std::string>;

} // namespace

TEST(KelTask, FirstUniqueTagIsOne)
{
    // ctest runs each test in a process of its own: this is the first call.
    EXPECT_EQ(KelTask::GetUniqueTag(), 1u);
    EXPECT_EQ(KelTask::GetUniqueTag(), 2u);
}

TEST(KelTask, ViewBindsItsTaskManager)
{
    LayerClockUseSteps(TRUE);
    LayerClockStep(1234);
    const DWORD now = ::GetTickCount();
    TaskDrawing d;
    KelTaskMgr* mgr = d.TaskMgr();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetView(), d.View());
    EXPECT_EQ(mgr->GetDocument(), &d.doc);
    ASSERT_NE(mgr->GetHitTest(), nullptr);
    EXPECT_EQ(mgr->GetHitTest()->GetEnclosure(), &d.doc.GetSelectionMgr());
    EXPECT_EQ(mgr->GetTimeStamp(), now);
    EXPECT_EQ(mgr->GetUndoMgr(), &d.doc.GetUndoMgr());
    EXPECT_EQ(mgr->GetToolInUse(), KelTaskMgr::toolSelect);
    EXPECT_TRUE(mgr->IsToolInUse(60000));
    EXPECT_FALSE(mgr->IsStreamToolInUse());
    EXPECT_FALSE(mgr->IsLineToolInUse());
    EXPECT_TRUE(mgr->IsTaskEnabled());
    EXPECT_EQ(mgr->GetTaskOnStack(), nullptr);
    EXPECT_FALSE(mgr->IsATaskOnStack());
    EXPECT_FALSE(mgr->OnCommandMsg(57643));
    LayerClockStep(50);
    mgr->UpdateTimeStamp();
    EXPECT_EQ(mgr->GetTimeStamp(), now + 50);
    LayerClockUseSteps(FALSE);

    RecordingTask task(d.View());
    EXPECT_EQ(task.GetTaskMgr(), mgr);
    EXPECT_TRUE(task.OnCommandMsg(32901));
    EXPECT_FALSE(task.OnCommandMsg(32902));
    EXPECT_FALSE(task.OnCommandUpdate(32902, nullptr));
    EXPECT_TRUE(task.OnCommandUpdate(32901, nullptr));
}

// The task's context maps as the view does, before and after the view's
// own viewport zooms and scrolls.
TEST(KelTask, ContextFollowsTheViewAfterZoomAndScroll)
{
    KelDoc doc;
    FramedView framed(&doc, 400, 300);
    ASSERT_NE(framed.view, nullptr);
    KelView* view = framed.view;
    RecordingTask task(view);
    ASSERT_NE(task.GetDraw(), nullptr);
    const KePoint probes[] = {KePoint(0, 0), KePoint(500, 300), KePoint(-200, 1200)};
    auto viewLPtoDP = [&](KePoint p) {
        KeClientDC dc(view, TRUE);
        dc.LPtoDP(&p);
        return p;
    };
    auto agree = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const KePoint& lp : probes) {
            KePoint dp = lp;
            task.LPtoDP(dp);
            EXPECT_EQ(dp, viewLPtoDP(lp));
            KePoint back = dp;
            task.DPtoLP(back);
            KePoint viewBack = dp;
            KeClientDC dc(view, TRUE);
            dc.DPtoLP(&viewBack);
            EXPECT_EQ(back, viewBack);
            EXPECT_EQ(task.PtVisible(const_cast<KePoint&>(lp)), dc.PtVisible(lp));
        }
    };
    agree("as made");
    const KePoint before = [&] { KePoint p = probes[1]; task.LPtoDP(p); return p; }();
    view->EffectZoomIn();
    KePoint stale = probes[1];
    task.LPtoDP(stale);
    EXPECT_EQ(stale, before);   // not yet told
    EXPECT_NE(viewLPtoDP(probes[1]), before);
    task.OnChangeDCAttrib();
    agree("zoomed in");
    view->OffsetScrollOffsets(40, 30);
    task.OnChangeDCAttrib();
    agree("scrolled");
}

TEST(KelTask, BagConvertsBothWaysAtAYUpMapping)
{
    TaskDrawing d;
    RecordingTask task(d.View());
    KelUpdateRgnBag& bag = task.GetBag();
    // Nothing selected: the task added nothing when made.
    EXPECT_TRUE(bag.IsEmpty());
    EXPECT_TRUE(Rects(bag).empty());

    bag.AddRegionLP(KeRect(40, 40, 440, 240));
    EXPECT_FALSE(bag.IsEmpty());
    // The pixels of the first and last logical unit, at 20,190 and
    // 119.75,140.25, both included.
    EXPECT_EQ(Rects(bag), Strings({"20,140,121,191"}));
    EXPECT_EQ(RectText(bag.GetUpdateRect()), "40,40,440,240");
    bag.AddRegionDP(KeRect(30, 100, 50, 120));
    EXPECT_EQ(Rects(bag), Strings({"20,140,121,191", "30,100,50,120"}));
    EXPECT_EQ(RectText(bag.GetUpdateRect()), "40,40,440,400");
    bag.SetEmpty(TRUE);
    EXPECT_TRUE(bag.IsEmpty());
    bag.SetEmpty(FALSE);
    EXPECT_FALSE(bag.IsEmpty());
    // The region is for callers that combine rectangles themselves.
    KeRect two[] = {KeRect(0, 0, 10, 10), KeRect(20, 0, 30, 10)};
    bag.AddUpdateRgns(two, 2);
    RECT box{};
    bag.GetRgn().GetRgnBox(&box);
    EXPECT_EQ(RectText(box), "0,0,30,10");
}

TEST(KelTask, SelectionOutlineBandsAt96Dpi)
{
    TaskDrawing d;
    d.doc.GetSelectionMgr().SetRect(KeRect(40, 40, 440, 240));
    // Made with a selection: its outline, 7 pixels of handle (0.67 mm is
    // 3 pixels a side) and one more, on each edge of 20,140,120,190.
    RecordingTask task(d.View());
    EXPECT_EQ(Rects(task.GetBag()),
              Strings({"20,140,120,148", "20,181,120,190", "20,140,28,190", "111,140,120,190"}));
    EXPECT_FALSE(task.GetBag().IsEmpty());
}

TEST(KelTask, RefreshOfManyGraphicsIsOneRectangle)
{
    TaskDrawing d;
    RecordingTask task(d.View());
    std::vector<std::unique_ptr<KeTestGraphic>> owned;
    KelGraphicList list;
    for (int i = 0; i < 50; ++i) {
        owned.push_back(Boxed(KeRect(4 * i, 0, 4 * i + 8, 8)));
        list.AddTail(owned.back().get());
    }
    KeRect area(0, 0, 400, 400);
    task.ScheduleGraphicsRefresh(&area, &list);
    EXPECT_EQ(Rects(task.GetBag()), Strings({"10,100,111,201"}));

    list.RemoveTail();   // 49: the outline bands of the area, then each graphic
    RecordingTask fewer(d.View());
    fewer.ScheduleGraphicsRefresh(&area, &list);
    const Strings rects = Rects(fewer.GetBag());
    ASSERT_EQ(rects.size(), 4u + 49u);
    EXPECT_EQ(Strings(rects.begin(), rects.begin() + 4),
              Strings({"10,100,110,108", "10,191,110,200", "10,100,18,200", "101,100,110,200"}));
    EXPECT_EQ(rects[4], "10,198,13,201");
    EXPECT_EQ(rects[4 + 48], "58,198,61,201");
    // The work list is the default list; a graphic adds its enclosure
    // only with bit 0 of the flags.
    RecordingTask work(d.View());
    work.GetGraphicList().AddTail(owned[0].get());
    work.ScheduleGraphicsRefresh(&area);
    EXPECT_EQ(Rects(work.GetBag()).size(), 5u);
    RecordingTask none(d.View());
    owned[0]->AddUpdateRgn(none.GetBag(), 2);
    EXPECT_TRUE(none.GetBag().IsEmpty());
    EXPECT_EQ(none.GetUpdateRgnFlags(), 3);
    d.doc.GetOptions()->SetCornerHandlesActive(FALSE);
    d.doc.GetOptions()->SetSideHandlesActive(FALSE);
    EXPECT_EQ(none.GetUpdateRgnFlags(), 1);
}

TEST(KelTask, CompletionWithNothingSelectedInvalidatesNothing)
{
    TaskDrawing d;
    d.Stream({{40, 40}, {400, 40}});
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    ASSERT_FALSE(d.View()->IsRefreshWaiting());
    d.doc.SetModifiedFlag(FALSE);
    RecordingTask task(d.View());
    task.Completion();
    EXPECT_TRUE(task.IsComplete());
    EXPECT_FALSE(d.View()->IsRefreshWaiting());
    EXPECT_TRUE(d.doc.IsModified());

    // A task that changed nothing says so: the flag stays as it was.
    d.doc.SetModifiedFlag(FALSE);
    RecordingTask zoom(d.View());
    zoom.SetModifiesDocument(FALSE);
    zoom.Completion();
    EXPECT_FALSE(d.doc.IsModified());
}

// A graphic changed behind the window's back: what the task put in its
// bag repaints it, and the window then shows the drawing as drawn afresh.
// The view's own mapping (its viewport), the grid showing.
TEST(KelTask, BagReachesTheRepaintAtCompletion)
{
    TaskDrawing d(RUNTIME_CLASS(KelView));
    KelGraphicLine* line = d.Stream({{40, 40}, {400, 40}, {400, 300}});
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    ASSERT_EQ(WindowImage(d.View()), ReferenceImage(d.View()));

    RecordingTask task(d.View());
    task.GetGraphicList().AddTail(line);
    task.ScheduleGraphicsRefresh();
    line->Move(KePoint(120, 200));
    task.ScheduleGraphicsRefresh();
    d.framed->Pump();
    EXPECT_NE(WindowImage(d.View()), ReferenceImage(d.View()));   // nothing handed over yet
    task.Completion();
    EXPECT_TRUE(d.View()->IsRefreshWaiting());
    d.framed->Pump();
    EXPECT_EQ(WindowImage(d.View()), ReferenceImage(d.View()));
}

TEST(KelTask, ReferencePointFollowsTheSelection)
{
    TaskDrawing d;
    KelGraphic* a = d.Add(Boxed(KeRect(0, 0, 100, 10)).release());
    KelGraphic* b = d.Add(Boxed(KeRect(200, 300, 231, 331)).release());
    KelGraphicRef& ref = d.doc.GetRefPoint();
    KelOptions* options = d.View()->GetOptions();
    options->GetGrid().SetGrid(TRUE);
    options->SetGridSpacing(50);
    struct Case {
        const char* name;
        std::vector<KelGraphic*> selected;
        BOOL grid;
        BOOL hidden;
        KePoint at;
    };
    // The union is 0,0 to 231,331, whose centre is 115,165.
    const Case cases[] = {
        {"none", {}, TRUE, TRUE, KePoint(-1, -1)},
        {"one", {b}, TRUE, FALSE, KePoint(200, 300)},
        {"two, on the grid", {a, b}, TRUE, FALSE, KePoint(100, 150)},
        {"two, grid off", {a, b}, FALSE, FALSE, KePoint(115, 165)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options->GetGrid().SetGrid(c.grid);
        d.doc.GetGraphicList().SetSelected(FALSE);
        for (KelGraphic* g : c.selected)
            g->SetSelected(TRUE);
        d.doc.GetSelectionMgr().Update();
        ref.SetPosition(KePoint(-1, -1));
        RecordingTask task(d.View());
        task.MaintainRefPoint();
        EXPECT_EQ(ref.IsHidden(), c.hidden);
        EXPECT_EQ(ref.GetPosition(), c.at);
    }
}

// Two live tasks of one operation share its number; a task that asks
// twice still counts once; the next operation gets a new number.
TEST(KelTask, ActionNumberIsSharedAndCountedOncePerTask)
{
    TaskDrawing d;
    KelTaskMgr* mgr = d.TaskMgr();
    auto first = std::make_unique<RecordingTask>(d.View());
    auto sub = std::make_unique<RecordingTask>(d.View());
    EXPECT_EQ(first->GetActionNum(), 0u);
    EXPECT_EQ(first->AllocActionNum(), 1u);
    EXPECT_EQ(first->AllocActionNum(), 1u);
    EXPECT_EQ(sub->AllocActionNum(), 1u);
    EXPECT_EQ(mgr->GetActionUsers(), 2u);
    first.reset();
    EXPECT_EQ(mgr->GetActionNum(), 1u);
    sub.reset();
    EXPECT_EQ(mgr->GetActionNum(), 0u);
    EXPECT_EQ(mgr->GetActionUsers(), 0u);
    mgr->ReleaseActionNum();   // nobody holds one: nothing happens
    EXPECT_EQ(mgr->GetActionUsers(), 0u);
    {
        RecordingTask next(d.View());
        EXPECT_EQ(next.AllocActionNum(), 2u);
        RecordingTask unrelated(d.View());   // holds none, gives none back
    }
    EXPECT_EQ(mgr->GetActionUsers(), 0u);
    RecordingTask after(d.View());
    EXPECT_EQ(after.AllocActionNum(), 3u);
    EXPECT_EQ(d.doc.GetUndoMgr().GetCurrentActionNo(), 3u);
}

TEST(KelTask, FlagsForwardersAndFeedback)
{
    TaskDrawing d;
    RecordingTask task(d.View());
    EXPECT_TRUE(task.IsModifiesDocument());
    EXPECT_TRUE(task.IsTaskWndInFocus());
    EXPECT_TRUE(task.IsSnappingEnabled());
    EXPECT_FALSE(task.IsSafeToOutputUIFeedback());
    task.SetTaskOnDisplay(TRUE);
    EXPECT_TRUE(task.IsSafeToOutputUIFeedback());
    task.SetPaused(TRUE);
    EXPECT_FALSE(task.IsSafeToOutputUIFeedback());
    task.SetPaused(FALSE);
    task.SetTaskWndInFocus(FALSE);
    EXPECT_FALSE(task.IsSafeToOutputUIFeedback());

    task.EnsureUIFeedbackIsRemoved();
    EXPECT_TRUE(task.calls.empty());
    task.ToggleUIFeedbackOnScreen();
    task.EnsureUIFeedbackIsRemoved();
    EXPECT_EQ(task.calls, Strings({"RemoveUIFeedback"}));
    EXPECT_FALSE(task.IsUIFeedbackOnScreen());

    task.AdvanceTimeOutCount();
    task.AdvanceTimeOutCount();
    EXPECT_EQ(task.GetTimeOutCount(), 2u);
    task.ResetTimeOutCount();
    EXPECT_EQ(task.GetTimeOutCount(), 0u);
    RecordingTask other(d.View());
    task.SetTaskSignalOnCompletion(&other);
    EXPECT_EQ(task.GetTaskToSignal(), &other);
    EXPECT_TRUE(task.IsSignalOnCompletion());
    task.CheckClickHoldMode();   // the cursor never left the jitter range
    EXPECT_FALSE(task.IsClickHoldMode());
    // Terminate completes.
    d.doc.SetModifiedFlag(FALSE);
    task.Terminate(TRUE);
    EXPECT_TRUE(task.IsComplete());
    EXPECT_TRUE(d.doc.IsModified());

    KelGraphic* a = d.Stream({{0, 0}, {100, 0}});
    KelGraphic* b = d.Stream({{0, 50}, {100, 50}});
    KelGraphicList two;
    two.AddTail(a);
    two.AddTail(b);
    task.SetGraphicList(two);
    task.SetGraphicList(two);   // replaces, does not append
    EXPECT_EQ(task.GetGraphicList().GetCount(), 2);
    task.SetDocObjectsHiddenForEdit(TRUE);
    EXPECT_TRUE(a->IsHiddenForEdit() && b->IsHiddenForEdit());
    task.SetDocObjectsHiddenForEdit(FALSE);
    EXPECT_FALSE(a->IsHiddenForEdit() || b->IsHiddenForEdit());
    EXPECT_EQ(task.GetDrawLayer(), d.layer);
    EXPECT_EQ(task.GetOptions(), d.View()->GetOptions());
}

TEST(KelTask, AssociatesJoinOnceAndByType)
{
    TaskDrawing d;
    KelGraphic* stream = d.Stream({{0, 0}, {400, 0}});
    KelGraphic* other = d.Stream({{0, 100}, {400, 100}});
    KelGraphic* arrow = d.Add(Boxed(KeRect(100, -20, 180, 20), KelGraphic::typeArrow).release());
    KelGraphic* text = d.Add(Boxed(KeRect(100, 40, 300, 80), KelGraphic::typeText).release());
    RecordingTask task(d.View());
    task.CreateGrAssociation(stream, arrow);
    task.CreateGrAssociation(stream, text);
    task.CreateGrAssociation(other, text);   // text follows both

    d.Select({stream, other, text});
    KelGraphicList list;
    task.GetListOfSelectedGraphicsAndAssociates(list);
    const std::vector<KelGraphic*> expected{stream, other, text, arrow};
    std::vector<KelGraphic*> got;
    for (POSITION p = list.GetHeadPosition(); p;)
        got.push_back(static_cast<KelGraphic*>(list.GetNext(p)));
    EXPECT_EQ(got, expected);

    KelGraphicList leaders;
    leaders.AddTail(stream);
    leaders.AddTail(other);
    task.AddAssociates(leaders, KelGraphic::typeText);
    got.clear();
    for (POSITION p = leaders.GetHeadPosition(); p;)
        got.push_back(static_cast<KelGraphic*>(leaders.GetNext(p)));
    EXPECT_EQ(got, (std::vector<KelGraphic*>{stream, other, text}));

    // Deleted under a number: a placeholder in its place, in the list and
    // in the association.
    const DWORD n = task.AllocActionNum();
    task.DeleteGraphic(arrow, n);
    KelGraphic* now = d.doc.GetGraphicList().GetAt(2);
    EXPECT_TRUE(now->IsDeleted());
    KelGraphicAssociation* a = d.doc.GetAssociationMgr().FindAssociationByLeader(stream);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsMember(now));
    EXPECT_FALSE(a->IsMember(arrow));
}
