// The Arrow tool driven through the layer's queue: a press on a stream
// puts an arrow on the segment, turned along it and associated with the
// stream; away from streams it stands alone, with a warning box that
// swallows the release when the drawing asks for one.
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/interaction/KelTask.h"
#include "diagcore/interaction/KelTaskArrow.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelOptions.h"
#include "platform/UiScript.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/SymbolFixtures.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr WORD kArrow = KelTaskMgr::toolArrow;

// The association the stream leads holds the arrow.
BOOL Follows(KelDoc& doc, KelGraphicLine* stream, KelGraphic* arrow)
{
    KelGraphicAssociation* a = doc.GetAssociationMgr().FindAssociationByLeader(stream);
    return a && a->GetMembers().Find(arrow) != nullptr;
}

// The direction of a-b in whole degrees, as the drawing's y runs up the
// screen here: counter-clockwise on the screen is positive.
short Degrees(const KePoint& a, const KePoint& b)
{
    return short(std::lround(std::atan2(double(b.y - a.y), double(b.x - a.x)) * 180.0 / M_PI));
}

} // namespace

// A press near a segment: the arrow sits on it, turned along it, and
// joins the stream's association.
TEST(KelTaskArrow, OnAStreamSegment)
{
    struct Row {
        const char* name;
        KePoint a, b;   // the stream
        KePoint p;      // the press
        BOOL project;   // the Lines priority projects onto slanted segments
    };
    const Row rows[] = {
        {"horizontal", {0, 0}, {600, 0}, {300, 6}, FALSE},
        {"vertical", {100, -300}, {100, 300}, {106, 50}, FALSE},
        {"slanted, projected", {0, 0}, {400, 300}, {200, 156}, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SymbolDrawing d;
        d.View()->GetOptions()->SetArrowSnapWarning(TRUE);   // no box expected
        KelGraphicLine* stream = d.Stream({row.a, row.b});
        KeObjList<KelSnapOption>& priorities = d.View()->GetOptions()->GetSnapMgr()->GetSnapArrowOptionList();
        for (POSITION p = priorities.GetHeadPosition(); p;)
            if (auto* lines = dynamic_cast<KelLineSnapOption*>(static_cast<KelSnapOption*>(priorities.GetNext(p))))
                lines->SetProject(row.project);
        const size_t asked = UiScript::Requests().size();
        d.Command(kArrow);
        d.Click(row.p.x, row.p.y);
        EXPECT_EQ(UiScript::Requests().size(), asked);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        ASSERT_EQ(d.Arrows().size(), 1u);
        KelGraphicArrow* arrow = d.Arrows()[0];
        const KePoint at = arrow->GetPosition();
        // On the segment: no further from its line than rounding puts it.
        const double cross = double(row.b.x - row.a.x) * (at.y - row.a.y) - double(row.b.y - row.a.y) * (at.x - row.a.x);
        const double length = std::hypot(double(row.b.x - row.a.x), double(row.b.y - row.a.y));
        EXPECT_LE(std::fabs(cross) / length, 1.0) << at.x << "," << at.y;
        EXPECT_LE(std::abs(at.x - row.p.x) + std::abs(at.y - row.p.y), 12) << "near the press";
        EXPECT_EQ(std::abs(arrow->GetOrientation() % 180), std::abs(Degrees(row.a, row.b) % 180));
        EXPECT_TRUE(Follows(d.doc, stream, arrow));
        EXPECT_TRUE(arrow->IsSelected());
        EXPECT_EQ(arrow->GetLayer(), d.layer);
        EXPECT_TRUE(d.AssociatesListed());
        EXPECT_TRUE(d.ReadsBack());
        d.Command(ID_KEL_UNDO);
        EXPECT_TRUE(d.Arrows().empty());
        EXPECT_TRUE(d.AssociatesListed());
        d.Command(ID_KEL_REDO);
        ASSERT_EQ(d.Arrows().size(), 1u);
        EXPECT_TRUE(Follows(d.doc, stream, d.Arrows()[0]));
    }
}

// Away from streams: no turn, no association; with warnings on, message
// 153 comes in a box that takes the release, and the next move (the
// button up) completes the task with one arrow.
TEST(KelTaskArrow, AwayFromStreams)
{
    for (BOOL warnings : {FALSE, TRUE}) {
        SCOPED_TRACE(warnings ? "warnings on" : "warnings off");
        SymbolDrawing d;
        d.View()->GetOptions()->SetArrowSnapWarning(warnings);
        d.Stream({{0, 0}, {600, 0}});
        if (warnings)
            UiScript::AnswerMessageBox(IDOK, "this arrow did NOT snap to a line");
        const size_t asked = UiScript::Requests().size();
        d.Command(kArrow);
        d.Press(300, 200);
        if (warnings) {
            ASSERT_EQ(UiScript::Requests().size(), asked + 1);
            EXPECT_STREQ(UiScript::Requests().back().text, "Snap Warning: this arrow did NOT snap to a line");
            EXPECT_NE(d.TaskMgr()->GetActiveTask(), nullptr) << "the release went to the box";
            d.Move(302, 200);
        } else {
            d.Release(300, 200);
            EXPECT_EQ(UiScript::Requests().size(), asked);
        }
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        ASSERT_EQ(d.Arrows().size(), 1u);
        KelGraphicArrow* arrow = d.Arrows()[0];
        EXPECT_EQ(arrow->GetPosition(), KePoint(300, 200));
        EXPECT_EQ(arrow->GetOrientation(), 0);
        EXPECT_EQ(d.doc.GetAssociationMgr().GetAssociateAssociation(arrow), nullptr);
        EXPECT_TRUE(d.ReadsBack());
    }
}

// Moved afterwards, the stream takes its arrow along: the association is
// what the re-snap after a move follows.
TEST(KelTaskArrow, FollowsTheStreamMoved)
{
    SymbolDrawing d;
    KelGraphicLine* stream = d.Stream({{0, 0}, {600, 0}});
    d.Command(kArrow);
    d.Click(300, 4);
    ASSERT_EQ(d.Arrows().size(), 1u);
    KelGraphicArrow* arrow = d.Arrows()[0];
    ASSERT_EQ(arrow->GetPosition(), KePoint(300, 0));
    stream->Move(KePoint(0, 100));
    KelGraphicList arrows;
    arrows.AddTail(arrow);
    KeClientDC dc(d.View(), TRUE);
    Kel2Draw draw(&dc, d.View()->GetOptions());
    KelTask::ReSnapArrows(&d.doc, &draw, arrows, TRUE);
    EXPECT_EQ(arrow->GetPosition().y, 100);
    EXPECT_EQ(arrow->GetOrientation() % 180, 0);
}

// Esc before the release: the arrow placed by the press stays, the task
// goes; a task ended before any press leaves nothing behind.
TEST(KelTaskArrow, EscapeBeforeTheRelease)
{
    SymbolDrawing d;
    d.Command(kArrow);
    d.Press(300, 200);
    ASSERT_NE(dynamic_cast<KelTaskArrow*>(d.TaskMgr()->GetActiveTask()), nullptr);
    d.Key(VK_ESCAPE);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(d.Arrows().size(), 1u);
    d.Release(300, 200);
    EXPECT_EQ(d.Arrows().size(), 1u) << "the release after Esc places nothing";

    KelTaskArrow unpressed(d.View());
    unpressed.Terminate(TRUE);
    EXPECT_TRUE(unpressed.IsComplete());
    EXPECT_EQ(unpressed.GetArrow(), nullptr);
    EXPECT_EQ(d.Arrows().size(), 1u);
}
