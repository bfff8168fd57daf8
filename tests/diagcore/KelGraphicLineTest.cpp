// Streams and lines as the snapping, routing and line tools see them:
// flow and orientation, enclosures, hits on ends and vertices, snapping to
// segments and ends, tidying and deleting vertices, and lines of fewer
// than two vertices.
#include "diagcore/interaction/KelActionLog.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymLine.h"
#include "diagcore/model/KelLineSegment.h"

#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The line only points at the style, which stays the caller's and must outlive it. With the
// default, no base style is set.
KelGraphicLine Line(std::initializer_list<KePoint> points, KelLineStyle* style = nullptr)
{
    KelGraphicLine line;
    SetVertices(line, points);
    line.SetBaseStyle(style);
    return line;
}

std::vector<KePoint> PointsOf(const KelGraphic& g)
{
    std::vector<KePoint> out;
    for (int i = 0; i < g.GetLineVertxCount(); ++i)
        out.push_back(g.GetVertx(i)->GetPoint());
    return out;
}

// Compares addresses, not points, since two vertices may lie on the same spot. The result is -1
// for a vertex that is not in this line.
int IndexOf(const KelGraphic& g, const KelGrLineVertx* v)
{
    for (int i = 0; i < g.GetLineVertxCount(); ++i)
        if (g.GetVertx(i) == v)
            return i;
    return -1;
}

} // namespace

TEST(KelGraphicLine, FlowTurnsOrientationAndEnds)
{
    KelGraphicLine line = Line({{0, 0}, {100, 0}});
    EXPECT_TRUE(line.IsForwardFlow());
    EXPECT_EQ(line.GetSegmentOrient(KePoint(0, 0), KePoint(100, 0)), 0);
    EXPECT_EQ(line.GetStartVertx(), line.GetFirstVertx());
    line.ToggleForwardFlow();
    // Reversing the flow turns a direction by 180 degrees: 0 becomes 180 and, y growing downwards,
    // the -90 of a segment running down becomes 90. The points passed in need not be vertices of
    // the line.
    EXPECT_EQ(line.GetSegmentOrient(KePoint(0, 0), KePoint(100, 0)), 180);
    EXPECT_EQ(line.GetSegmentOrient(KePoint(0, 0), KePoint(0, 50)), 90);
    EXPECT_EQ(line.GetStartVertx(), line.GetLastVertx());
    EXPECT_EQ(line.GetEndVertx(), line.GetFirstVertx());

    // A copy keeps the flow and has vertices of its own.
    KelGraphicLine copy(line);
    EXPECT_FALSE(copy.IsForwardFlow());
    EXPECT_NE(copy.GetFirstVertx(), line.GetFirstVertx());
    EXPECT_EQ(PointsOf(copy), PointsOf(line));
    // Clone is reached through the base class, so both the class and the flow have to come from
    // the object and not from the pointer's type.
    std::unique_ptr<KelGraphic> clone(line.Clone());
    ASSERT_TRUE(dynamic_cast<KelGraphicLine*>(clone.get()));
    EXPECT_FALSE(static_cast<KelGraphicLine*>(clone.get())->IsForwardFlow());
}

TEST(KelGraphicLine, SymbolLineIsItsOwnType)
{
    KelGraphicSymLine line;
    SetVertices(line, {{0, 0}, {10, 0}});
    // Backward is not the default, so a clone that forgot the flow would show up below.
    line.ToggleForwardFlow();
    EXPECT_EQ(line.GetGraphicType(), 4096u);
    // Code that looks for streams must not pick up symbol lines: the types 4 and 4096 share no
    // bit.
    EXPECT_FALSE(line.IsType(KelGraphic::typeStream));
    EXPECT_STREQ(line.GetKeRuntimeClass()->m_lpszClassName, "KelGraphicSymLine");
    std::unique_ptr<KelGraphic> clone(line.Clone());
    ASSERT_TRUE(dynamic_cast<KelGraphicSymLine*>(clone.get()));
    EXPECT_FALSE(static_cast<KelGraphicSymLine*>(clone.get())->IsForwardFlow());
    EXPECT_EQ(KelGraphicLine().GetGraphicType(), 4u);
}

TEST(KelGraphicLine, EnclosuresAndSingleSegments)
{
    auto thick = SolidStyle({{9, 0}});   // half width 5 (rounded up)
    KelGraphicLine line = Line({{10, 20}, {60, 20}, {60, -40}}, thick.get());
    // Starts with values so that a call that merged into the rectangle instead of replacing it
    // would show.
    KeRect r(1, 1, 1, 1);
    line.CalculateDisplayEnclosure(nullptr, r);
    // The points span x 10 to 60 and y -40 to 20. The half width of 5 goes on every side, and
    // right and bottom get one more because they are exclusive: 60 + 5 + 1 = 66 and 20 + 5 + 1 =
    // 26.
    EXPECT_EQ(r, KeRect(5, -45, 66, 26));
    // A segment's enclosure leaves the pen width out and has only the extra 1: a horizontal
    // segment is still one unit high, 20 to 21, so it is not empty.
    EXPECT_EQ(line.GetFirstSegmentEnclosure(), KeRect(10, 20, 61, 21));
    EXPECT_EQ(line.GetLastSegmentEnclosure(), KeRect(60, -40, 61, 21));
    EXPECT_EQ(line.GetStartSegmentEnclosure(), line.GetFirstSegmentEnclosure());
    line.ToggleForwardFlow();
    EXPECT_EQ(line.GetStartSegmentEnclosure(), line.GetLastSegmentEnclosure());
    EXPECT_FALSE(line.IsSingleSegmentHorz());

    // Moving keeps the enclosure on the vertices.
    line.Move(KePoint(100, 0));
    EXPECT_EQ(line.GetDisplayEnclosure(), KeRect(105, -45, 166, 26));

    EXPECT_TRUE(Line({{0, 5}, {30, 5}}).IsSingleSegmentHorz());
    EXPECT_FALSE(Line({{0, 5}, {30, 5}}).IsSingleSegmentVert());
    EXPECT_TRUE(Line({{3, 0}, {3, 9}}).IsSingleSegmentVert());
}

TEST(KelGraphicLine, SelectingTakesTheVerticesAlong)
{
    KelGraphicLine line = Line({{0, 0}, {10, 0}, {10, 10}});
    line.SetSelected(TRUE);
    EXPECT_TRUE(line.IsSelected());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(line.GetVertx(i)->IsSelected());
    line.SetSelected(FALSE);
    EXPECT_FALSE(line.GetVertx(1)->IsSelected());

    line.SetHidden(TRUE);
    line.SetSelected(TRUE);
    EXPECT_FALSE(line.IsSelected());
}

TEST(KelGraphicLine, HitTestEndsIsStrictlyWithinFivePixels)
{
    const struct {
        const char* name;
        int scale;
        KePoint p;
        BOOL hit;
        // Which end was hit: 0 for the first vertex in the list, 1 for the last.
        int which;
    } rows[] = {
        {"4 pixels from the first", 1, {14, 10}, TRUE, 0},
        {"exactly 5 pixels from the first in x", 1, {15, 10}, FALSE, 0},
        {"exactly 5 pixels from the first in y", 1, {10, 5}, FALSE, 0},
        {"near the last", 1, {97, 53}, TRUE, 1},
        {"near a middle vertex only", 1, {100, 10}, FALSE, 0},
        {"2 units at scale 2 are 4 pixels", 2, {12, 10}, TRUE, 0},
        {"3 units at scale 2 are 6 pixels", 2, {13, 10}, FALSE, 0},
    };
    KelGraphicLine line = Line({{10, 10}, {100, 10}, {100, 50}});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(10, 10);
        // The tolerance is counted in pixels, not drawing units: at scale 2 a distance of 2 units
        // is 4 pixels and hits, while 3 units are 6 and miss.
        canvas.Map(row.scale, POINT{0, 0});
        int which = -1;
        EXPECT_EQ(line.HitTestEnds(&canvas.draw, &canvas.options, row.p, which), row.hit);
        if (row.hit) {
            EXPECT_EQ(which, row.which);
        }
    }
}

TEST(KelGraphicLine, HitTestVertx)
{
    Canvas canvas(10, 10);
    KelGraphicLine line = Line({{0, 0}, {50, 0}, {50, 50}, {0, 50}});
    line.GetVertx(2)->SetSelected(TRUE);
    int index = -1;
    EXPECT_TRUE(line.HitTestVertx(&canvas.draw, &canvas.options, KePoint(52, -3), index, FALSE));
    EXPECT_EQ(index, 1);
    // Only selected vertices: the second is passed by, the third counts
    // by its place in the whole list.
    EXPECT_FALSE(line.HitTestVertx(&canvas.draw, &canvas.options, KePoint(52, -3), index, TRUE));
    EXPECT_TRUE(line.HitTestVertx(&canvas.draw, &canvas.options, KePoint(48, 47), index, TRUE));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(line.HitTestVertx(&canvas.draw, &canvas.options, KePoint(25, 25), index, FALSE));
}

TEST(KelGraphicLine, HitTestGraphicOnAnySegment)
{
    Canvas canvas(10, 10);
    KelGraphicLine line = Line({{0, 0}, {50, 0}, {50, 50}});
    EXPECT_TRUE(line.HitTestGraphic(&canvas.draw, &canvas.options, KePoint(25, 5)));
    EXPECT_TRUE(line.HitTestGraphic(&canvas.draw, &canvas.options, KePoint(46, 40)));
    // Against a segment the limit of 5 still hits, as (25, 5) shows, and 6 misses; the ends, by
    // contrast, are missed at exactly 5.
    EXPECT_FALSE(line.HitTestGraphic(&canvas.draw, &canvas.options, KePoint(25, 6)));
    EXPECT_FALSE(line.HitTestGraphic(&canvas.draw, &canvas.options, KePoint(25, 25)));
}

// The line (0,0) right to (50,0), then down to (50,300): segment A of
// orientation 0 and length 50, segment B of orientation -90 and length 300.
TEST(KelGraphicLine, ConstrainToSegment)
{
    // A segment must first pass the filters (orientation, minimum length, free axis); among those
    // left the nearest wins, or the first accepted when firstOnly is set.
    struct Row {
        const char* name;
        // With project the range of 7 does not limit the distance: (40, 150) is taken from 10
        // units away. exact wants the row's orientation precisely, either takes the opposite one
        // too, so 90 finds the -90 of segment B.
        BOOL project, exact, either;
        short orientation;
        BOOL firstOnly;
        WORD minLength;   ///< 0: no check
        // A horizontal segment fixes y and needs the y flag, a vertical one fixes x and needs the
        // x flag.
        WORD freeAxes;
        BOOL reversed;
        KePoint p;
        BOOL found;
        // A snapped point within the range of a segment end is pulled onto that end: (45, 20)
        // projects to (45, 0) and, 5 from the end, becomes (50, 0).
        KePoint want;
        // Measured from the given point to the segment, not to the place it was pulled to: (44, 3)
        // snaps to (50, 0) at distance 3.
        int distance;
        short wantOrientation;
        // In list order whatever the flow: reversing turns the orientation to 90 but leaves 1, 2.
        int first, second;   ///< the segment's vertices
    };
    const WORD both = kFreeAxisX | kFreeAxisY;
    const Row rows[] = {
        {"projection, exact orientation", TRUE, TRUE, FALSE, -90, FALSE, 0, both, FALSE, {40, 150}, TRUE,
         {50, 150}, 10, -90, 1, 2},
        {"projection, exact orientation the other way", TRUE, TRUE, FALSE, 90, FALSE, 0, both, FALSE, {40, 150},
         FALSE, {}, 0, 0, 0, 0},
        {"projection, exact orientation with the flow reversed", TRUE, TRUE, FALSE, 90, FALSE, 0, both, TRUE,
         {40, 150}, TRUE, {50, 150}, 10, 90, 1, 2},
        {"projection, either direction", TRUE, FALSE, TRUE, 90, FALSE, 0, both, FALSE, {40, 150}, TRUE, {50, 150},
         10, -90, 1, 2},
        {"projection onto the nearest", TRUE, FALSE, FALSE, 0, FALSE, 0, both, FALSE, {20, 6}, TRUE, {20, 0}, 6, 0,
         0, 1},
        {"horizontal with only the y flag", FALSE, FALSE, FALSE, 0, FALSE, 0, kFreeAxisY, FALSE, {20, 3}, TRUE,
         {20, 0}, 3, 0, 0, 1},
        {"horizontal with only the x flag", FALSE, FALSE, FALSE, 0, FALSE, 0, kFreeAxisX, FALSE, {20, 3}, FALSE,
         {}, 0, 0, 0, 0},
        {"vertical with the x flag", FALSE, FALSE, FALSE, 0, FALSE, 0, kFreeAxisX, FALSE, {47, 150}, TRUE,
         {50, 150}, 3, -90, 1, 2},
        {"exact orientation keeps the point", FALSE, TRUE, FALSE, 0, FALSE, 0, both, FALSE, {20, 3}, TRUE, {20, 3},
         3, 0, 0, 1},
        {"out of range", FALSE, FALSE, FALSE, 0, FALSE, 0, both, FALSE, {20, 8}, FALSE, {}, 0, 0, 0, 0},
        {"the pull to an end", FALSE, FALSE, FALSE, 0, FALSE, 0, both, FALSE, {44, 3}, TRUE, {50, 0}, 3, 0, 0, 1},
        {"minimum length leaves the short segment out", FALSE, FALSE, FALSE, 0, FALSE, 100, both, FALSE, {44, 3},
         TRUE, {50, 0}, 6, -90, 1, 2},
        {"a tie goes to the earlier segment", FALSE, FALSE, FALSE, 0, FALSE, 0, both, FALSE, {45, 5}, TRUE, {50, 0},
         5, 0, 0, 1},
        {"the nearer of two", TRUE, FALSE, FALSE, 0, FALSE, 0, both, FALSE, {45, 20}, TRUE, {50, 20}, 5, -90, 1, 2},
        {"first only: the first accepted", TRUE, FALSE, FALSE, 0, TRUE, 0, both, FALSE, {45, 20}, TRUE, {50, 0},
         20, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(10, 10);
        KelGraphicLine line = Line({{0, 0}, {50, 0}, {50, 300}});
        if (row.reversed)
            line.ToggleForwardFlow();
        KelLineSnapOption option;
        option.SetRange(7);
        option.SetProject(row.project);
        option.SetExactOrientation(row.exact);
        option.SetEitherDirection(row.either);
        option.SetOrientation(row.orientation);
        option.SetFirstHitOnly(row.firstOnly);
        option.SetMinLengthCheck(row.minLength != 0);
        option.SetMinLength(row.minLength);
        KelActionLog log;
        WORD axes = row.freeAxes;
        // Constrain reports through the log alone. The point and the axes go in as variables, so
        // both are compared afterwards to show that a snap does not change them.
        const KePoint before = row.p;
        KePoint p = row.p;

        ASSERT_EQ(line.Constrain(&canvas.draw, p, log, option, axes), row.found);
        EXPECT_EQ(p, before);
        EXPECT_EQ(axes, row.freeAxes);
        if (!row.found) {
            EXPECT_TRUE(log.IsEmpty());
            continue;
        }
        ASSERT_TRUE(log.IsSingleAction());
        auto* action = dynamic_cast<KelActionSnapLine*>(log.GetSingleAction());
        ASSERT_TRUE(action);
        EXPECT_EQ(action->GetObjectA(), &line);
        EXPECT_EQ(action->GetPoint(), row.want);
        EXPECT_EQ(action->GetDistance(), row.distance);
        EXPECT_EQ(action->GetOrientation(), row.wantOrientation);
        EXPECT_EQ(IndexOf(line, action->GetVertx1()), row.first);
        EXPECT_EQ(IndexOf(line, action->GetVertx2()), row.second);
    }
}

TEST(KelGraphicLine, ConstrainToEnds)
{
    const struct {
        const char* name;
        // Either flag alone makes the call try both ends, so a row sets one of them and may still
        // hit the other end.
        BOOL firstOnly, reversed;
        KePoint p;
        BOOL found;
        // first is the end that was hit and second the end at the far side of the line, not the
        // neighbouring vertex: hitting vertex 2 gives 0, not 1.
        int first, second;
        // Taken from the segment at the end that was hit: 0 at the first vertex, -90 at the last,
        // and 90 there once the flow is reversed.
        short orientation;
    } rows[] = {
        {"on the first vertex", TRUE, FALSE, {0, 0}, TRUE, 0, 2, 0},
        {"the last tried too, with first-end-only", TRUE, FALSE, {50, 300}, TRUE, 2, 0, -90},
        {"with last-end-only", FALSE, FALSE, {0, 0}, TRUE, 0, 2, 0},
        {"the end segment's orientation follows the flow", TRUE, TRUE, {50, 300}, TRUE, 2, 0, 90},
        {"one unit off", TRUE, FALSE, {1, 0}, FALSE, 0, 0, 0},
        {"on a middle vertex", TRUE, FALSE, {50, 0}, FALSE, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(10, 10);
        KelGraphicLine line = Line({{0, 0}, {50, 0}, {50, 300}});
        if (row.reversed)
            line.ToggleForwardFlow();
        KelLineSnapOption option;
        // The range has no say for ends: the point must lie exactly on the vertex, and (1, 0)
        // misses although it is well within 7.
        option.SetRange(7);
        option.SetFirstEndOnly(row.firstOnly);
        option.SetLastEndOnly(!row.firstOnly);
        KelActionLog log;
        WORD axes = kFreeAxisX | kFreeAxisY;
        ASSERT_EQ(line.Constrain(&canvas.draw, row.p, log, option, axes), row.found);
        if (!row.found) {
            EXPECT_TRUE(log.IsEmpty());
            continue;
        }
        auto* action = dynamic_cast<KelActionSnapLine*>(log.GetLastAction());
        ASSERT_TRUE(action);
        EXPECT_EQ(action->GetDistance(), 0);
        EXPECT_EQ(action->GetPoint(), row.p);
        EXPECT_EQ(IndexOf(line, action->GetVertx1()), row.first);
        EXPECT_EQ(IndexOf(line, action->GetVertx2()), row.second);
        EXPECT_EQ(action->GetOrientation(), row.orientation);
    }
}

TEST(KelGraphicLine, ConstrainAlongAFreeAxis)
{
    Canvas canvas(10, 10);
    KelGraphicLine line = Line({{0, 0}, {40, 40}, {40, 100}, {100, 100}});
    KePoint out;
    int distance = -1, orientation = -1;
    // The sloping segment is hit first but fixes no axis: the walk goes on.
    ASSERT_TRUE(line.Constrain(&canvas.draw, KePoint(37, 42), out, 5, kFreeAxisX | kFreeAxisY, distance,
                               orientation));
    EXPECT_EQ(out, KePoint(40, 42));
    EXPECT_EQ(orientation, -90);
    // Signed in this overload, point minus segment: 37 - 40 = -3. The overload that logs gives the
    // plain distance.
    EXPECT_EQ(distance, -3);
    // A horizontal segment without the y flag fixes nothing.
    EXPECT_FALSE(line.Constrain(&canvas.draw, KePoint(70, 102), out, 5, kFreeAxisX, distance, orientation));
    // The orientation is written even though the call failed, replacing the -90 of the first call,
    // so only the return value tells whether there was a hit.
    EXPECT_EQ(orientation, 0);
    EXPECT_TRUE(line.Constrain(&canvas.draw, KePoint(70, 102), out, 5, kFreeAxisY, distance, orientation));
    EXPECT_EQ(out, KePoint(70, 100));
}

TEST(KelGraphicLine, Defrag)
{
    const struct {
        const char* name;
        // A middle vertex goes when it repeats its neighbour or lies between its neighbours on a
        // straight run. A vertex where the line doubles back, such as (10, 0) between (0, 0) and
        // (5, 0), is kept, since dropping it would shorten the drawn line. The first and last
        // points survive, and a line of three vertices is left as it is even when straight.
        std::vector<KePoint> in, want;
    } rows[] = {
        {"a vertex on a straight run", {{0, 0}, {10, 0}, {20, 0}, {20, 10}}, {{0, 0}, {20, 0}, {20, 10}}},
        {"three vertices stay", {{0, 0}, {10, 0}, {20, 0}}, {{0, 0}, {10, 0}, {20, 0}}},
        {"a vertex repeated", {{0, 0}, {10, 0}, {10, 0}, {20, 10}}, {{0, 0}, {10, 0}, {20, 10}}},
        {"a run of several", {{0, 0}, {0, 10}, {0, 20}, {0, 30}, {5, 30}}, {{0, 0}, {0, 30}, {5, 30}}},
        {"a turn back stays", {{0, 0}, {10, 0}, {5, 0}, {5, 10}}, {{0, 0}, {10, 0}, {5, 0}, {5, 10}}},
        {"corners stay", {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, {{0, 0}, {10, 0}, {10, 10}, {20, 10}}},
        {"a middle vertex repeating the last goes, the last stays", {{0, 0}, {10, 0}, {10, 10}, {10, 10}},
         {{0, 0}, {10, 0}, {10, 10}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelGraphicLine line;
        for (const KePoint& p : row.in)
            line.AddVertx(p, TRUE);
        line.Defrag();
        EXPECT_EQ(PointsOf(line), row.want);
    }
}

TEST(KelGraphicLine, DeleteVertxsClampsToTheList)
{
    const struct {
        const char* name;
        // end is exclusive, and 0 stands for the end of the list: 1, 3 deletes the vertices 1 and
        // 2, while 1, 0 deletes all from 1 on. -2, 99 is clamped to 0, 4 and empties the line; a
        // start beyond the end deletes nothing.
        int start, end;
        std::vector<KePoint> want;
    } rows[] = {
        {"from the second to the end", 1, 0, {{0, 0}}},
        {"the middle two", 1, 3, {{0, 0}, {30, 0}}},
        {"beyond both ends", -2, 99, {}},
        {"start after end", 3, 1, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"start past the list", 7, 0, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelGraphicLine line = Line({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
        line.DeleteVertxs(row.start, row.end);
        EXPECT_EQ(PointsOf(line), row.want);
    }
}

TEST(KelGraphicLine, FirstIntersectRect)
{
    KelGraphicLine line = Line({{0, 0}, {30, 30}, {50, 30}, {50, 200}, {100, 200}});
    KeRect out;
    // The sloping first segment never matches; the horizontal one does.
    ASSERT_TRUE(line.GetFirstIntersectRect(out, KeRect(10, 10, 60, 40)));
    // The horizontal segment counts as a rectangle one unit high, 30 to 31, and lies wholly inside
    // the given one.
    EXPECT_EQ(out, KeRect(30, 30, 50, 31));
    ASSERT_TRUE(line.GetFirstIntersectRect(out, KeRect(45, 100, 60, 150)));
    EXPECT_EQ(out, KeRect(50, 100, 51, 150));
    EXPECT_FALSE(line.GetFirstIntersectRect(out, KeRect(60, 40, 90, 190)));
}

TEST(KelGraphicLine, ShortVertexListsDoNothing)
{
    auto style = Hairline();
    for (int count : {0, 1}) {
        SCOPED_TRACE(count);
        KelGraphicLine line;
        if (count)
            line.AddVertx(KePoint(20, 20), TRUE);
        line.SetBaseStyle(style.get());
        Canvas canvas(40, 40);
        KeRect r(5, 5, 9, 9);
        line.CalculateDisplayEnclosure(&canvas.draw, r);
        EXPECT_EQ(r, KeRect(0, 0, 0, 0));
        line.Draw(&canvas.draw, FALSE);
        EXPECT_EQ(canvas.Count(kWhite), 40 * 40);
        EXPECT_FALSE(line.HitTestGraphic(&canvas.draw, &canvas.options, KePoint(20, 20)));
        int which = -1;
        // With one vertex the point lies exactly on it, and it still counts neither as an end nor
        // as a vertex to hit.
        EXPECT_FALSE(line.HitTestEnds(&canvas.draw, &canvas.options, KePoint(20, 20), which));
        EXPECT_FALSE(line.HitTestVertx(&canvas.draw, &canvas.options, KePoint(20, 20), which, FALSE));
        EXPECT_EQ(line.GetFirstSegmentEnclosure(), KeRect(0, 0, 0, 0));
        EXPECT_FALSE(line.IsSingleSegmentHorz());
        KeRect out;
        EXPECT_FALSE(line.GetFirstIntersectRect(out, KeRect(0, 0, 40, 40)));

        KelLineSnapOption option;
        option.SetRange(7);
        KelActionLog log;
        WORD axes = kFreeAxisX | kFreeAxisY;
        EXPECT_FALSE(line.Constrain(&canvas.draw, KePoint(20, 20), log, option, axes));
        option.SetFirstEndOnly(TRUE);
        EXPECT_FALSE(line.Constrain(&canvas.draw, KePoint(20, 20), log, option, axes));
        EXPECT_TRUE(log.IsEmpty());
        line.Defrag();
        line.DeleteVertxs(1, 0);
        EXPECT_EQ(line.GetLineVertxCount(), count);
    }
    KelGraphicLine empty;
    EXPECT_EQ(empty.GetFirstVertx(), nullptr);
    EXPECT_EQ(empty.GetLastVertx(), nullptr);
    EXPECT_EQ(empty.GetStartVertx(), nullptr);
}

TEST(KelGraphicLine, PrivateStyles)
{
    auto base = SolidStyle({{4, 0}});
    KelGraphicLine line = Line({{0, 0}, {10, 0}}, base.get());
    line.CreatePrivateStyleFromBase();
    // The private style is a copy with the base's name and width, yet an object of its own, so
    // changing it leaves the shared base alone.
    ASSERT_NE(line.GetUsedStyle(), base.get());
    EXPECT_EQ(line.GetLineUsedStyle()->GetName(), base->GetName());
    EXPECT_EQ(line.GetLineUsedStyle()->GetWidth(FALSE), 4);

    KelGraphicLine bare = Line({{0, 0}, {10, 0}});
    // Without a base there is nothing to copy, so the line gets an unnamed style with a pen of
    // width zero and its base stays null.
    bare.MakeSafeAndUsable();
    KelLineStyle* baseOut = nullptr;
    KelLineStyle* usedOut = nullptr;
    bare.GetLineStyles(baseOut, usedOut);
    EXPECT_EQ(baseOut, nullptr);
    ASSERT_TRUE(usedOut);
    EXPECT_TRUE(usedOut->GetName().IsEmpty());
    EXPECT_TRUE(usedOut->IsWidthWinPenZero());
    // A style it has is kept.
    KelLineStyle* kept = usedOut;
    bare.MakeSafeAndUsable();
    // A second call must not replace the style, or pointers taken from the first, like usedOut,
    // would go stale.
    EXPECT_EQ(bare.GetUsedStyle(), kept);
}
