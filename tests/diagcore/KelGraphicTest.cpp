/*
 * Checks the geometry, flags, vertex list and style ownership of the base graphic, then the
 * remembering cast. Many tests walk a table of rows: a graphic is built from the row, one
 * operation is applied, and position, vertices, orientation and enclosure are compared with worked
 * values. KeTestGraphic computes its enclosure from its vertices even without a draw context, so
 * these tests can pass nullptr and still see the box follow the points. The style tests count live
 * pens through the static KeTestPen::s_alive, so a leaked or doubly freed private copy shows as a
 * wrong number. In the ownership test the steps build on each other and must keep their order.
 */
#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicEllipse.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"

#include "GraphicFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The neutral values matter to later arithmetic: scales start at 1, not 0, because sizing
// multiplies them. The base class has no type bits and cannot clone itself, so callers of Clone
// must expect null.
TEST(KelGraphic, ANewGraphic)
{
    KelGraphic g;
    EXPECT_EQ(g.GetPosition(), KePoint(0, 0));
    EXPECT_EQ(g.GetDisplayEnclosure(), KeRect(0, 0, 0, 0));
    EXPECT_FALSE(g.IsSelected() || g.IsHidden() || g.IsHiddenForEdit() || g.IsMarked() || g.IsFlipped() ||
                 g.IsStatic() || g.IsFixedAttr() || g.IsTempColor());
    EXPECT_EQ(g.GetVerticalScale(), 1.0f);
    EXPECT_EQ(g.GetHorizontalScale(), 1.0f);
    EXPECT_EQ(g.GetActionNo(), 0u);
    EXPECT_EQ(g.GetGraphicType(), 0u);
    EXPECT_EQ(g.Clone(), nullptr);
    EXPECT_EQ(KelGraphic::GetGrTypeAllLineBased(), 0xF04u);
    EXPECT_EQ(KelGraphic::GetGraphicType_Ruvex(), 32);
}

TEST(KelGraphic, TypeMasks)
{
    // A type matches when it shares a bit with the mask. Type 0 shares none, so it fails even
    // against the mask of all types, and typeSymLine is deliberately expected outside the
    // line-based mask.
    const struct {
        DWORD type, mask;
        BOOL is;
    } rows[] = {
        {KelGraphic::typeStream, KelGraphic::GetGrTypeAllLineBased(), TRUE},
        {KelGraphic::typeSymLine, KelGraphic::GetGrTypeAllLineBased(), FALSE},
        {KelGraphic::typeArc, KelGraphic::GetGrTypeAllLineBased(), TRUE},
        {KelGraphic::typeText, KelGraphic::typeText | KelGraphic::typeArrow, TRUE},
        {0, KelGraphic::GetGrTypeAll(), FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(KeTestGraphic(row.type).IsType(row.mask), row.is);
    }
}

TEST(KelGraphic, EnclosureIsKeptRelative)
{
    KeTestGraphic g;
    // The position is set first because the enclosure is stored as an offset from it: 90 - 100 =
    // -10, 80 - 100 = -20, 120 - 100 = 20 and 130 - 100 = 30.
    g.SetPosition(KePoint(100, 100));
    g.SetDisplayEnclosure(KeRect(90, 80, 120, 130));
    EXPECT_EQ(g.RelativeEnclosure(), KeRect(-10, -20, 20, 30));
    // Moving changes the position to (50, 107) and leaves the offsets alone, so the absolute box
    // follows by itself: 50 - 10 = 40, 107 - 20 = 87, 50 + 20 = 70, 107 + 30 = 137.
    g.Move(KePoint(-50, 7));
    EXPECT_EQ(g.GetDisplayEnclosure(), KeRect(40, 87, 70, 137));
    EXPECT_TRUE(g.HitTestGraphic(nullptr, nullptr, KePoint(40, 87)));
    EXPECT_FALSE(g.HitTestGraphic(nullptr, nullptr, KePoint(70, 100)));   // half-open
    // Without vertices the test graphic computes nothing: the enclosure stays.
    g.CalcAndUpdateDisplayEnclosure(nullptr);
    EXPECT_EQ(g.GetDisplayEnclosure(), KeRect(40, 87, 70, 137));
    std::vector<KePoint> corners;
    g.GetSizeSnapPoints(nullptr, corners);
    // Snap points lie on the last pixels inside the box, hence 69 and 136 for the exclusive edges
    // 70 and 137. The order is top left, bottom left, bottom right, top right.
    const std::vector<KePoint> expected = {KePoint(40, 87), KePoint(40, 136), KePoint(69, 136), KePoint(69, 87)};
    EXPECT_EQ(corners, expected);
}

TEST(KelGraphic, Selection)
{
    KeTestGraphic g;
    g.SetHidden(TRUE);
    g.SetSelected(TRUE);
    EXPECT_FALSE(g.IsSelected());   // a hidden graphic is not selected
    g.SetHidden(FALSE);
    // Selected while visible and hidden only afterwards, so the next call has to clear the
    // selection on a hidden graphic. The refusal above applies to selecting alone.
    g.SetSelected(TRUE);
    g.SetHidden(TRUE);
    g.SetSelected(FALSE);
    EXPECT_FALSE(g.IsSelected());   // deselecting always works
}

TEST(KelGraphic, RoundAngleTo90)
{
    // Halves round away from zero on both sides: 45 gives 90 and -45 gives -90, while 44 and -44
    // give 0. The result is not wrapped into one turn, so 225 gives 270 and -300 gives -270.
    const struct {
        short in, out;
    } rows[] = {{0, 0}, {1, 0}, {44, 0}, {45, 90}, {46, 90}, {89, 90}, {90, 90}, {134, 90}, {135, 180},
                {-1, 0}, {-44, 0}, {-45, -90}, {-46, -90}, {-135, -180}, {225, 270}, {-300, -270}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        EXPECT_EQ(KelGraphic::RoundAngleTo90(row.in), row.out);
    }
}

// Orientation is kept above -180 and up to and including 180: 180 + 90 = 270 becomes -90, and -90
// - 90 = -180 becomes 180. A flipped graphic subtracts the angle instead, so 10 turned by -30
// gives 40. Points ignore the flip and turn by the angle given; a positive 90 takes (100, 0) to
// (0, -100).
TEST(KelGraphic, Rotations)
{
    const struct {
        const char* name;
        short orientation;
        BOOL flipped, rightAngles;
        short degrees;
        short after;
        KePoint vertex;   // (100, 0) about the origin
    } rows[] = {
        {"180 by 90 wraps to -90", 180, FALSE, FALSE, 90, -90, KePoint(0, -100)},
        {"-90 by -90 gives 180", -90, FALSE, FALSE, -90, 180, KePoint(0, 100)},
        {"flipped turns the other way", 0, TRUE, FALSE, 90, -90, KePoint(0, -100)},
        {"flipped 10 by -30", 10, TRUE, FALSE, -30, 40, KePoint(87, 50)},
        {"170 by 20", 170, FALSE, FALSE, 20, -170, KePoint(94, -34)},
        {"right angles: 45 turns by 90", 0, FALSE, TRUE, 45, 90, KePoint(71, -71)},
        {"right angles: -45 turns by -90", 0, FALSE, TRUE, -45, -90, KePoint(71, 71)},
        {"right angles: 44 leaves it", 0, FALSE, TRUE, 44, 0, KePoint(72, -69)},
        {"right angles, flipped: 45 turns by -90", 90, TRUE, TRUE, 45, 0, KePoint(71, -71)},
        {"two full turns", 30, FALSE, FALSE, 720, 30, KePoint(100, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KeTestGraphic g;
        g.SetOrientation(row.orientation);
        g.SetFlipped(row.flipped);
        // With right angles on, only the change of orientation is rounded to a multiple of 90.
        // Turning by 44 leaves the orientation at 0 although the vertex still moves to (72, -69).
        g.SetRightAngles(row.rightAngles);
        g.SetPosition(KePoint(100, 0));
        g.AddVertx(KePoint(100, 0), TRUE);
        g.Rotate(nullptr, KePoint(0, 0), row.degrees);
        EXPECT_EQ(g.GetOrientation(), row.after);
        EXPECT_EQ(g.GetPosition(), row.vertex);   // the exact angle, not the rounded one
        EXPECT_EQ(g.GetVertx(0)->GetPoint(), row.vertex);
        const KePoint v = row.vertex;
        // The test graphic's box reaches 5 units round the vertex, and its right and bottom edges
        // are exclusive, which makes them v + 6. A stale box would still surround (100, 0).
        EXPECT_EQ(g.GetDisplayEnclosure(), KeRect(v.x - 5, v.y - 5, v.x + 6, v.y + 6));
    }
}

// Two points of equal x mirror y about the first point's y, and two of equal y mirror x about the
// first point's x. With a = (5, 3), y becomes 2 * 3 - 2 = 4; with a = (5, 0) and equal y, x
// becomes 2 * 5 - 1 = 9. Only the first kind also turns the orientation by 180, wrapped as in a
// rotation: 90 + 180 = 270 becomes -90.
TEST(KelGraphic, Flips)
{
    const struct {
        const char* name;
        short orientation;
        KePoint a, b;
        short after;
        KePoint point;   // (1, 2) mirrored
    } rows[] = {
        {"vertical axis mirrors y and turns by 180", 0, KePoint(5, 0), KePoint(5, 10), 180, KePoint(1, -2)},
        {"vertical axis at 90", 90, KePoint(5, 0), KePoint(5, 10), -90, KePoint(1, -2)},
        {"vertical axis at 180", 180, KePoint(5, 0), KePoint(5, 10), 0, KePoint(1, -2)},
        {"vertical axis at -90", -90, KePoint(5, 3), KePoint(5, -10), 90, KePoint(1, 4)},
        {"horizontal axis mirrors x", 30, KePoint(5, 0), KePoint(9, 0), 30, KePoint(9, 2)},
        {"oblique axis leaves the points", 30, KePoint(0, 0), KePoint(1, 1), 30, KePoint(1, 2)},
    };
    for (const auto& row : rows) {
        // Both starting states are run because the flag is toggled, not set. It toggles for the
        // oblique line too, where neither the points nor the orientation change.
        for (BOOL flipped : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(row.name) + (flipped ? ", flipped" : ""));
            KeTestGraphic g;
            g.SetOrientation(row.orientation);
            g.SetFlipped(flipped);
            g.SetPosition(KePoint(1, 2));
            g.AddVertx(KePoint(1, 2), TRUE);
            KePoint a = row.a, b = row.b;
            g.Flip(nullptr, a, b);
            EXPECT_EQ(g.GetOrientation(), row.after);
            EXPECT_EQ(g.IsFlipped(), !flipped);
            EXPECT_EQ(g.GetPosition(), row.point);
            EXPECT_EQ(g.GetVertx(0)->GetPoint(), row.point);
            EXPECT_EQ(g.GetDisplayEnclosure(), KeRect(row.point.x - 5, row.point.y - 5, row.point.x + 6, row.point.y + 6));
        }
    }
}

// The scales belong to the graphic's own axes, the factors to the page's. At 90 and -90 the
// graphic lies across, so the x factor goes to the vertical scale; at 30 neither axis matches and
// both scales stay at 1.
TEST(KelGraphic, Sizes)
{
    const struct {
        const char* name;
        short orientation;
        float vscale, hscale;
    } rows[] = {
        {"at 0 the factors go to their own axes", 0, 3.0f, 2.0f},
        {"at 180 too", 180, 3.0f, 2.0f},
        {"at 90 they cross", 90, 2.0f, 3.0f},
        {"at -90 too", -90, 2.0f, 3.0f},
        {"at 30 the scales stay", 30, 1.0f, 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KeTestGraphic g;
        g.SetOrientation(row.orientation);
        g.SetPosition(KePoint(10, 20));
        g.AddVertx(KePoint(5, -5), TRUE);
        g.AddVertx(KePoint(-3, 7), TRUE);
        g.Size(nullptr, KePoint(1, 1), 2.0f, 3.0f);
        // Points move away from the centre (1, 1) by factor: x is 1 + (10 - 1) * 2 = 19 and y is 1
        // + (20 - 1) * 3 = 58. This holds at any of the listed orientations, as only the scales
        // depend on the angle.
        EXPECT_EQ(g.GetPosition(), KePoint(19, 58));
        EXPECT_EQ(g.GetVertx(0)->GetPoint(), KePoint(9, -17));
        EXPECT_EQ(g.GetVertx(1)->GetPoint(), KePoint(-7, 19));
        EXPECT_EQ(g.GetVerticalScale(), row.vscale);
        EXPECT_EQ(g.GetHorizontalScale(), row.hscale);
        // Recomputed from the moved vertices: x runs from -7 - 5 to 9 + 6, y from -17 - 5 to 19 +
        // 6. The position (19, 58) lies outside and does not widen the box.
        EXPECT_EQ(g.GetDisplayEnclosure(), KeRect(-12, -22, 15, 25));
    }
}

TEST(KelGraphic, ASizeThatWouldOverflowAScaleKeepsIt)
{
    // A scale that is not finite could not be read back.
    KeTestGraphic g;
    // Doubling 3.0e38 gives 6.0e38, beyond the float maximum of about 3.4e38, so the horizontal
    // scale must stay. The axes are judged separately: the vertical one still goes from 0.5 to 1.
    g.SetScale(3.0e38f, 0.5f);
    g.Size(nullptr, KePoint(0, 0), 2.0f, 2.0f);
    EXPECT_EQ(g.GetHorizontalScale(), 3.0e38f);
    EXPECT_EQ(g.GetVerticalScale(), 1.0f);
}

TEST(KelGraphic, ScaleMovesOnlyTheEnclosureAboutThePosition)
{
    KeTestGraphic g;
    g.SetPosition(KePoint(100, 100));
    g.SetDisplayEnclosure(KeRect(95, 80, 130, 140));   // relative (-5, -20, 30, 40)
    g.AddVertx(KePoint(3, 3), TRUE);
    // Scale works on the stored offsets: -5 * 0.5 = -2.5 becomes -3, and -20 * 1.5 = -30. Unlike
    // Size it leaves position, vertices and the scale members as they are, and it does not
    // recompute the box from the vertices.
    g.Scale(0.5f, 1.5f);
    EXPECT_EQ(g.RelativeEnclosure(), KeRect(-3, -30, 15, 60));   // -2.5 rounds away from zero
    EXPECT_EQ(g.GetPosition(), KePoint(100, 100));
    EXPECT_EQ(g.GetVertx(0)->GetPoint(), KePoint(3, 3));
    EXPECT_EQ(g.GetVerticalScale(), 1.0f);
}

TEST(KelGraphic, Vertices)
{
    KelGraphic g;
    // TRUE adds at the end and FALSE at the start, so the three calls leave (1, 1), (2, 2), (3,
    // 3).
    g.AddVertx(KePoint(2, 2), TRUE);
    g.AddVertx(KePoint(1, 1), FALSE);
    g.AddVertx(KePoint(3, 3), TRUE);
    ASSERT_EQ(g.GetLineVertxCount(), 3);
    EXPECT_EQ(g.GetLineStartVertx()->GetPoint(), KePoint(1, 1));
    EXPECT_EQ(g.GetLineEndVertx()->GetPoint(), KePoint(3, 3));
    // The index must be below the count. Index 1 is accepted, while 3, one past the last of three
    // vertices, is refused with FALSE.
    EXPECT_TRUE(g.ChangeVertx(1, KePoint(9, 9)));
    EXPECT_FALSE(g.ChangeVertx(3, KePoint(9, 9)));
    EXPECT_EQ(g.GetVertx(1)->GetPoint(), KePoint(9, 9));
    // The flag picks the end as in AddVertx: TRUE drops (3, 3), FALSE drops (1, 1), and the
    // changed middle vertex (9, 9) remains.
    g.DeleteEndVertx(TRUE);
    g.DeleteEndVertx(FALSE);
    ASSERT_EQ(g.GetLineVertxCount(), 1);
    EXPECT_EQ(g.GetVertx(0)->GetPoint(), KePoint(9, 9));
    g.DeleteEndVertx(TRUE);
    g.DeleteEndVertx(TRUE);   // empty: nothing
    EXPECT_EQ(g.GetLineVertxCount(), 0);
    EXPECT_EQ(g.GetLineStartVertx(), nullptr);
}

TEST(KelGraphic, AssignmentCopiesWhatItShould)
{
    KeTestPen base("Base", 1);
    KeTestGraphic source;
    source.SetPosition(KePoint(4, 5));
    source.SetDisplayEnclosure(KeRect(0, 0, 10, 10));
    source.SetSelected(TRUE);
    source.SetHiddenForEdit(TRUE);
    source.SetStatic(TRUE);
    source.SetFixedAttr(TRUE);
    source.SetFlipped(TRUE);
    source.SetMarked(TRUE);
    source.SetTempColor(RGB(1, 2, 3));
    source.SetID(42);
    source.SetOrientation(-45);
    source.SetScale(2.0f, 4.0f);
    // This overload keeps numbered marks, separate from the plain flag set above. Like the flag,
    // the temporary colour and the action number, they stay with each object and are not assigned.
    source.SetMarked(7, TRUE);
    source.SetActionNo(12);
    source.SetBaseStyle(&base);
    source.AddVertx(KePoint(1, 1), TRUE);
    source.GetVertx(0)->SetSelected(TRUE);

    KeTestGraphic target;
    // The target starts with its own action number, vertex and mark, so that the checks can tell a
    // value that was kept from one that was never set. Its vertex (8, 8) must be replaced, not
    // joined by the source's.
    target.SetActionNo(3);
    target.AddVertx(KePoint(8, 8), TRUE);
    target.SetMarked(3, TRUE);
    target = source;
    EXPECT_EQ(target.GetPosition(), KePoint(4, 5));
    EXPECT_EQ(target.GetDisplayEnclosure(), KeRect(0, 0, 10, 10));
    EXPECT_TRUE(target.IsSelected() && target.IsHiddenForEdit() && target.IsStatic() && target.IsFixedAttr() &&
                target.IsFlipped());
    EXPECT_FALSE(target.IsMarked());      // the target's own
    EXPECT_FALSE(target.IsTempColor());   // the target's own
    EXPECT_EQ(target.GetID(), 42u);
    EXPECT_EQ(target.GetOrientation(), -45);
    EXPECT_EQ(target.GetHorizontalScale(), 2.0f);
    EXPECT_EQ(target.GetVerticalScale(), 4.0f);
    EXPECT_EQ(target.GetActionNo(), 3u);
    EXPECT_FALSE(target.IsMarked(7));
    EXPECT_TRUE(target.IsMarked(3));
    ASSERT_EQ(target.GetLineVertxCount(), 1);
    // Vertices are copied as new objects, selection included. If the two graphics shared them, a
    // later change to one would alter the other.
    EXPECT_NE(target.GetVertx(0), source.GetVertx(0));
    EXPECT_EQ(target.GetVertx(0)->GetPoint(), KePoint(1, 1));
    EXPECT_TRUE(target.GetVertx(0)->IsSelected());
    // The base style is shared by pointer, not copied, and so must outlive both graphics.
    EXPECT_EQ(target.GetBaseStyle(), &base);
    EXPECT_EQ(target.GetUsedStyle(), &base);

    // An assignment that emptied the target's vertex list before copying would here empty its own
    // source and leave no vertex.
    KeTestGraphic& self = target;
    target = self;
    EXPECT_EQ(target.GetLineVertxCount(), 1);
    EXPECT_EQ(target.GetID(), 42u);
}

// Style ownership, step by step on one graphic over two shared pens.
TEST(KelGraphic, StyleOwnership)
{
    KeTestPen a("A", RGB(1, 0, 0)), b("B", RGB(0, 2, 0)), red("", RGB(9, 0, 0));
    // Counted after the three pens above exist, so that s_alive - shared is the number of private
    // copies alive at any step.
    const int shared = KeTestPen::s_alive;
    auto* g = new KeTestGraphic;
    // Made in one step and deleted in a later one. Steps between the two may use it; a step added
    // after the deletion must not.
    KeTestGraphic* copy = nullptr;
    KelGraphicStyle* lastPrivate = nullptr;

    enum Used { usesA, usesB, usesPrivate };
    // One operation and the state it must leave. The base pointer and the used style are given
    // separately because a graphic may have a private style while its base is another pen or null.
    struct Step {
        const char* name;
        std::function<void()> act;
        KelGraphicStyle* base;
        Used used;
        const char* privateName;   // when used is a private copy
        COLORREF color;            // of the used style
        int privates;              // pens beyond the shared ones
    };
    // The used style is first split off from the base, then gets red's colour. A second call finds
    // a private copy already there and changes it in place, so the count stays at 1.
    auto changeToRed = [&] { g->ChangeStyleAttrib(&red, KeTestPen::kAttribColor); };
    const Step steps[] = {
        {"set the base", [&] { g->SetBaseStyle(&a); }, &a, usesA, nullptr, RGB(1, 0, 0), 0},
        {"use another style: a nameless copy", [&] { g->SetUsedStyle(&b); }, &a, usesPrivate, "", RGB(0, 2, 0), 1},
        {"again: the old copy goes", [&] { g->SetUsedStyle(&b); }, &a, usesPrivate, "", RGB(0, 2, 0), 1},
        {"back to the base", [&] { g->SetUsedStyle(&a); }, &a, usesA, nullptr, RGB(1, 0, 0), 0},
        {"a null used style is the base", [&] { g->SetUsedStyle(nullptr); }, &a, usesA, nullptr, RGB(1, 0, 0), 0},
        {"change an attribute: a copy named as the base", changeToRed, &a, usesPrivate, "A", RGB(9, 0, 0), 1},
        {"change again: the same copy", changeToRed, &a, usesPrivate, "A", RGB(9, 0, 0), 1},
        {"replace the base, keeping the copy", [&] { g->ReplaceBaseStyle(&b); }, &b, usesPrivate, "A", RGB(9, 0, 0), 1},
        {"set the base drops the copy", [&] { g->SetBaseStyle(&a); }, &a, usesA, nullptr, RGB(1, 0, 0), 0},
        {"replace the shared base", [&] { g->ReplaceBaseStyle(&b); }, &b, usesB, nullptr, RGB(0, 2, 0), 0},
        {"pointer update to another style",
         [&] {
             // Add takes the old pointer, then the new one. The graphic holds b as its base, and
             // using the base follows along, so no private copy is needed.
             KelPtrUpdate update;
             update.Add(&b, &a);
             g->ReplacePtrs(update);
         },
         &a, usesA, nullptr, RGB(1, 0, 0), 0},
        {"pointer update to null keeps a copy",
         [&] {
             // A null replacement means that pen a is going away. The graphic must copy it before
             // letting go, or it would be left with no style; the copy keeps the name and colour
             // of a while the base becomes null.
             KelPtrUpdate update;
             update.Add(&a, nullptr);
             g->ReplacePtrs(update);
         },
         nullptr, usesPrivate, "A", RGB(1, 0, 0), 1},
        {"copying the graphic copies the private style",
         [&] {
             lastPrivate = g->GetUsedStyle();
             copy = new KeTestGraphic(*g);
         },
         nullptr, usesPrivate, "A", RGB(1, 0, 0), 2},
        {"assigning over the copy frees its old private style",
         [&] {
             // Setting the base drops the private copy that came with the cloned graphic, and
             // using a, which is not that base, makes a new one. The assignment must free that one
             // and clone g's, so the total returns to 2 rather than 3.
             copy->SetBaseStyle(&b);
             copy->SetUsedStyle(&a);   // a private copy of a
             *copy = *g;
         },
         nullptr, usesPrivate, "A", RGB(1, 0, 0), 2},
        {"self-assignment changes nothing",
         [&] {
             // Freeing the private style before cloning it from the source would destroy the very
             // style to be copied, since both are the same object.
             KeTestGraphic& self = *g;
             *g = self;
         },
         nullptr, usesPrivate, "A", RGB(1, 0, 0), 2},
        {"deleting the copy frees its style", [&] { delete copy; }, nullptr, usesPrivate, "A", RGB(1, 0, 0), 1},
        {"setting a base over a private copy with no base", [&] { g->SetBaseStyle(&b); }, &b, usesB, nullptr,
         RGB(0, 2, 0), 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(g->GetBaseStyle(), step.base);
        switch (step.used) {
        case usesA: EXPECT_EQ(g->GetUsedStyle(), &a); break;
        case usesB: EXPECT_EQ(g->GetUsedStyle(), &b); break;
        case usesPrivate:
            // An assertion rather than an expectation, since the checks below dereference the
            // pointer. Comparing with both shared pens proves that the style is a separate object.
            ASSERT_NE(g->GetUsedStyle(), nullptr);
            EXPECT_NE(g->GetUsedStyle(), &a);
            EXPECT_NE(g->GetUsedStyle(), &b);
            EXPECT_TRUE(g->IsUsingPrivateStyle());
            EXPECT_EQ(g->GetUsedStyle()->GetName().Std(), step.privateName);
            break;
        }
        // A failed expectation in the cases above lets the run go on, so a null style still has to
        // be kept from the dereference.
        if (g->GetUsedStyle()) {
            EXPECT_EQ(g->GetUsedStyle()->GetColor(), step.color);
        }
        EXPECT_EQ(KeTestPen::s_alive - shared, step.privates);
        EXPECT_EQ(a.GetColor(), RGB(1, 0, 0));   // shared styles never change
        EXPECT_EQ(b.GetColor(), RGB(0, 2, 0));
    }
    EXPECT_NE(lastPrivate, nullptr);
    // At this point g uses the shared pen b. The count must equal the starting one, so the
    // destructor may free a private style but not a shared one.
    delete g;
    EXPECT_EQ(KeTestPen::s_alive, shared);
}

// A class that makes no private copy of its own still never changes the
// shared style, and never keeps one that goes away.
TEST(KelGraphic, TheBaseClassKeepsSharedStylesShared)
{
    const int before = KeTestPen::s_alive;
    KeTestPen a("A", RGB(1, 0, 0));
    const KeTestPen red("", RGB(9, 0, 0));
    {
        // The inner scope ends the graphics before the final count, so that their private copies
        // are gone by then.
        KelGraphic g;
        g.SetBaseStyle(&a);
        g.ChangeStyleAttrib(&red, KeTestPen::kAttribColor);
        ASSERT_TRUE(g.IsUsingPrivateStyle());
        EXPECT_EQ(g.GetUsedStyle()->GetColor(), RGB(9, 0, 0));
        EXPECT_EQ(a.GetColor(), RGB(1, 0, 0));

        // A second plain graphic on the same pen, this time losing it: the base becomes null and a
        // separate copy named A takes its place as the used style.
        KelGraphic h;
        h.SetBaseStyle(&a);
        KelPtrUpdate update;
        update.Add(&a, nullptr);
        h.ReplacePtrs(update);
        EXPECT_EQ(h.GetBaseStyle(), nullptr);
        ASSERT_NE(h.GetUsedStyle(), nullptr);
        EXPECT_NE(h.GetUsedStyle(), &a);
        EXPECT_EQ(h.GetUsedStyle()->GetName().Std(), "A");

        // A style that cannot be copied is not shared out either.
        KelGraphicStyle plain;
        KelGraphic k;
        k.SetBaseStyle(&plain);
        // With no copy to be had, the change is dropped instead of being written into the shared
        // style.
        k.ChangeStyleAttrib(&red, KeTestPen::kAttribColor);
        EXPECT_EQ(k.GetUsedStyle(), &plain);
        KelPtrUpdate gone;
        gone.Add(&plain, nullptr);
        // The style goes away and cannot be copied, so both pointers become null. Keeping the old
        // one would leave k pointing at a style that no longer exists.
        k.ReplacePtrs(gone);
        EXPECT_EQ(k.GetUsedStyle(), nullptr);
        EXPECT_EQ(k.GetBaseStyle(), nullptr);
        k.SetUsedStyle(&a);   // a copy of a pen can be made
        EXPECT_TRUE(k.IsUsingPrivateStyle());
        // The new copy has to be tried before the old one is released; the colour still being that
        // of pen a shows that the earlier private copy survived.
        k.SetUsedStyle(&plain);   // one of the base cannot: nothing changes
        EXPECT_EQ(k.GetUsedStyle()->GetName().Std(), "");
        EXPECT_EQ(k.GetUsedStyle()->GetColor(), RGB(1, 0, 0));
    }
    // Only a and red may remain on top of the starting count.
    EXPECT_EQ(KeTestPen::s_alive, before + 2);
}

TEST(KelGraphic, MarksAndPointersInUse)
{
    KeTestPen a("A"), b("B");
    KeTestGraphic g;
    g.SetMarked_UsedStyles();   // no base: nothing
    g.SetBaseStyle(&a);
    EXPECT_TRUE(g.IsPtrInUse(&a));
    EXPECT_FALSE(g.IsPtrInUse(&b));
    // The graphic holds no null pointer as a style worth reporting, so null is answered with FALSE
    // and not matched against an unset member.
    EXPECT_FALSE(g.IsPtrInUse(nullptr));
    g.SetMarked_UsedStyles();
    EXPECT_TRUE(a.IsMarked());
    EXPECT_FALSE(b.IsMarked());
    g.SetMarked(4, TRUE);
    // Marks are a set, not a counter: after marking twice with the same number, a single unmark
    // clears it.
    g.SetMarked(4, TRUE);
    g.SetMarked(4, FALSE);
    EXPECT_FALSE(g.IsMarked(4));
}

} // namespace

// The remembering cast answers as dynamic_cast does while more dynamic
// types come by than it remembers, yes and no alike.
TEST(KeDynamicCast, AnswersAsDynamicCastAcrossManyTypes)
{
    KelGraphicLine line;
    KelGraphicSymbol symbol;
    KelGraphicText text;
    KelGraphicArrow arrow;
    KelGraphicEllipse ellipse;
    KelLayer layer;
    // Held as CObject pointers so that each cast is a real downcast. The layer is no KelGraphic
    // and gives the no answers, while the five graphics give the yes answers for that target.
    CObject* objects[] = {&line, &symbol, &text, &arrow, &ellipse, &layer};
    // Later rounds meet types already seen with others in between, so an answer remembered for one
    // type but returned for another would show up here.
    for (int round = 0; round < 3; ++round) {
        for (CObject* o : objects) {
            EXPECT_EQ(KeDynamicCast<KelGraphic>(o), dynamic_cast<KelGraphic*>(o));
            EXPECT_EQ(KeDynamicCast<KelGraphicLine>(o), dynamic_cast<KelGraphicLine*>(o));
            EXPECT_EQ(KeDynamicCast<KelLayer>(o), dynamic_cast<KelLayer*>(o));
            const CObject* c = o;
            EXPECT_EQ(KeDynamicCast<const KelGraphic>(c), dynamic_cast<const KelGraphic*>(c));
        }
    }
    // A null pointer has no dynamic type to look up, so it must be answered before any memory of
    // types is consulted.
    EXPECT_EQ(KeDynamicCast<KelGraphic>(static_cast<CObject*>(nullptr)), nullptr);
}
