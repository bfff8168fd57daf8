// Arrows put back on the lines that lead their associations, after
// reading a drawing (the stream's flow follows the arrow) and from a task
// (the arrow follows the segment, on the grid along it while it stays on
// the segment).
#include "diagcore/interaction/KelTask.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelOptions.h"
#include "tests/diagcore/GraphicFixtures.h"
#include "tests/diagcore/TaskFixtures.h"

#include <gtest/gtest.h>

namespace {

// One unit a pixel, so the snap range (7 pixels) is 7 units.
struct ReSnap {
    TaskDrawing d;
    std::unique_ptr<RecordingTask> task;

    explicit ReSnap(double grid)
    {
        QuarterView::s_scale = 1;
        KelOptions* options = d.View()->GetOptions();
        options->GetGrid().SetGrid(grid > 0);
        if (grid > 0)
            options->SetGridSpacing(grid);
        task = std::make_unique<RecordingTask>(d.View());
    }
    ~ReSnap() { QuarterView::s_scale = 4; }

    KelGraphicArrow* Arrow(KelGraphic* leader, const KePoint& at, short orientation)
    {
        KelGraphicArrow* arrow = GetLibClassCreate()->CreateArrow();
        arrow->SetPosition(at);
        arrow->SetOrientation(orientation);
        d.Add(arrow);
        if (leader)
            task->CreateGrAssociation(leader, arrow);
        return arrow;
    }
    void Run(std::initializer_list<KelGraphic*> arrows, BOOL taskCall)
    {
        KelGraphicList list;
        for (KelGraphic* a : arrows)
            list.AddTail(a);
        if (taskCall)
            task->ReSnapArrows(list);
        else
            KelTask::ReSnapArrows(&d.doc, task->GetDraw(), list, FALSE);
    }
};

} // namespace

TEST(KelTaskReSnap, StreamDrawnRightToLeftAfterReading)
{
    for (BOOL taskCall : {FALSE, TRUE}) {
        SCOPED_TRACE(taskCall ? "from a task" : "after reading");
        ReSnap r(0);
        KelGraphicLine* stream = r.d.Stream({{400, 0}, {0, 0}});   // flows 180
        KelGraphicArrow* arrow = r.Arrow(stream, KePoint(200, 0), 0);
        arrow->SetFlipped(FALSE);
        r.Run({arrow}, taskCall);
        EXPECT_EQ(arrow->GetPosition(), KePoint(200, 0));
        EXPECT_FALSE(arrow->IsFlipped());
        if (!taskCall) {
            // The file's arrow keeps its direction; the stream turns.
            EXPECT_FALSE(stream->IsForwardFlow());
            EXPECT_EQ(arrow->GetOrientation(), 0);
        } else {
            EXPECT_TRUE(stream->IsForwardFlow());
            EXPECT_EQ(arrow->GetOrientation(), 180);
        }
    }
}

TEST(KelTaskReSnap, TwoArrowsTurnTheStreamOnce)
{
    ReSnap r(0);
    KelGraphicLine* stream = r.d.Stream({{400, 0}, {0, 0}});
    KelGraphicArrow* first = r.Arrow(stream, KePoint(300, 0), 0);
    KelGraphicArrow* second = r.Arrow(stream, KePoint(100, 0), 0);
    r.Run({first, second}, FALSE);
    EXPECT_FALSE(stream->IsForwardFlow());
    EXPECT_EQ(first->GetOrientation(), 0);
    EXPECT_EQ(second->GetOrientation(), 0);
    EXPECT_EQ(second->GetPosition(), KePoint(100, 0));
}

// From a task, on a grid of 100: the arrow goes to the grid along a long
// segment, stays on an end vertex, and stays where it is when the nearest
// grid line lies off a short segment.
TEST(KelTaskReSnap, GridAlongTheSegmentOnlyWhileOnIt)
{
    struct Case {
        const char* name;
        KePoint a, b, at;
        LONG x;   // where the arrow ends
    };
    const Case cases[] = {
        {"long segment", {0, 0}, {400, 0}, {140, 0}, 100},
        {"on the end vertex", {0, 0}, {430, 0}, {430, 0}, 430},
        {"short segment, coarse grid", {110, 0}, {170, 0}, {140, 0}, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReSnap r(100);
        KelGraphicLine* stream = r.d.Stream({c.a, c.b});
        KelGraphicArrow* arrow = r.Arrow(stream, c.at, 180);
        r.Run({arrow}, TRUE);
        EXPECT_EQ(arrow->GetPosition(), KePoint(c.x, 0));
        EXPECT_EQ(arrow->GetOrientation(), 0);
        EXPECT_TRUE(stream->IsForwardFlow());
    }
}

TEST(KelTaskReSnap, SlantedSegmentGivesItsOrientation)
{
    for (BOOL taskCall : {FALSE, TRUE}) {
        SCOPED_TRACE(taskCall ? "from a task" : "after reading");
        ReSnap r(100);
        KelGraphicLine* stream = r.d.Stream({{0, 0}, {300, 300}});
        KelGraphicArrow* arrow = r.Arrow(stream, KePoint(150, 150), 0);
        r.Run({arrow}, taskCall);
        const int slant = stream->GetSegmentOrient(KePoint(0, 0), KePoint(300, 300));
        ASSERT_TRUE(slant == 45 || slant == -45);
        EXPECT_EQ(arrow->GetOrientation(), slant);
        EXPECT_EQ(arrow->GetPosition(), KePoint(150, 150));   // no grid on a slant
        EXPECT_TRUE(stream->IsForwardFlow());
    }
}

// A leader read from a file may be anything: an arrow led by a symbol, or
// by something of the stream type that is no line, or by nothing, stays.
TEST(KelTaskReSnap, LeaderThatIsNoLineLeavesTheArrow)
{
    for (BOOL taskCall : {FALSE, TRUE}) {
        SCOPED_TRACE(taskCall ? "from a task" : "after reading");
        ReSnap r(100);
        r.d.Stream({{0, 0}, {400, 0}});   // a line nearby leads nothing
        KelGraphic* symbol = r.d.Add(new KeTestGraphic(KelGraphic::typeSymbol));
        KelGraphic* fake = r.d.Add(new KeTestGraphic(KelGraphic::typeStream));
        KelGraphicArrow* bySymbol = r.Arrow(symbol, KePoint(140, 3), 180);
        KelGraphicArrow* byFake = r.Arrow(fake, KePoint(160, 3), 180);
        KelGraphicArrow* alone = r.Arrow(nullptr, KePoint(180, 3), 180);
        r.Run({bySymbol, byFake, alone}, taskCall);
        for (KelGraphicArrow* a : {bySymbol, byFake, alone}) {
            EXPECT_EQ(a->GetPosition().y, 3);
            EXPECT_EQ(a->GetOrientation(), 180);
        }
    }
}
