// Placed symbols: their snap points under the placement, snapping, the
// definition going away or being replaced, copies, and their drawing on a
// memory DC with and without snap points.
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelSymDef.h"

#include "diagcore/model/KelLayerMgr.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kInactive = RGB(192, 192, 192);
// Matches none of the other colours used here, so finding it proves that the temporary colour was
// applied.
constexpr COLORREF kTemp = RGB(10, 20, 30);

// A box of 101 x 51 units with snap points on its left and right sides
// and its top.
struct Pump {
    // Declared before def and therefore destroyed after it, because the box inside the definition
    // points to this line style.
    std::unique_ptr<KelLineStyle> line = Hairline();
    KelSymDef def;
    Pump()
    {
        def.SetName("Pump");
        // The right and bottom of the rectangle lie one past the box, so its sides run at x 0 and
        // 100 and y 0 and 50, where the snap points are.
        auto* box = new KelSLPRect(KeRect(0, 0, 101, 51));
        box->SetBaseStyle(line.get());
        def.AddPrimitive(box);
        def.AddSnapPoint(KePoint(0, 25));
        def.AddSnapPoint(KePoint(100, 25));
        def.AddSnapPoint(KePoint(50, 0));
    }
};

// The symbol only points to def, so the definition has to outlive it. The defaults place it
// unturned, unflipped and at its defined size.
KelGraphicSymbol Placed(KelSymDef* def, const KePoint& at, short orientation = 0, BOOL flipped = FALSE,
                        float hs = 1.0f, float vs = 1.0f)
{
    KelGraphicSymbol s;
    s.SetBaseStyle(def);
    s.SetPosition(at);
    s.SetOrientation(orientation);
    s.SetFlipped(flipped);
    s.SetScale(hs, vs);
    return s;
}

std::vector<KePoint> SnapPositions(const KelGraphicSymbol& s)
{
    std::vector<KePoint> out;
    for (WORD i = 0; i < s.GetSnapPointCount(); ++i) {
        KePoint p(-1, -1);
        EXPECT_TRUE(s.GetSnapPointPos(i, p)) << i;
        out.push_back(p);
    }
    return out;
}

// A manager whose draw layer is not the graphics' (they lie on none).
struct OtherDrawLayer {
    // The symbols have no layer, so any draw layer the manager has is a different one from theirs.
    OtherDrawLayer() { mgr.CreateDefaultLayer(); }
    KelLayerMgr mgr;
};

} // namespace

TEST(KelGraphicSymbol, SnapPointsUnderThePlacement)
{
    Pump pump;
    // A turn to 90 takes (x, y) to (y, -x), and the flip negates x after the turn: (100, 25)
    // becomes (25, -100) and then (-25, -100). Flipping first would give (25, 100) instead.
    const struct {
        const char* name;
        KelGraphicSymbol symbol;
        // In the order in which Pump added them: left, right, top. In the last row (100, 25) is
        // scaled to (200, 10), negated by the half turn to (-200, -10) and moved by (7, 7) to
        // (-193, -3).
        std::vector<KePoint> want;
    } rows[] = {
        {"as defined, moved", Placed(&pump.def, {1000, 500}), {{1000, 525}, {1100, 525}, {1050, 500}}},
        {"scaled 2 across, 3 down", Placed(&pump.def, {0, 0}, 0, FALSE, 2.0f, 3.0f), {{0, 75}, {200, 75}, {100, 0}}},
        {"turned to 90", Placed(&pump.def, {10, 20}, 90), {{35, 20}, {35, -80}, {10, -30}}},
        {"flipped", Placed(&pump.def, {0, 0}, 0, TRUE), {{0, 25}, {-100, 25}, {-50, 0}}},
        {"turned to 90, then flipped", Placed(&pump.def, {0, 0}, 90, TRUE), {{-25, 0}, {-25, -100}, {0, -50}}},
        {"scaled and at 180", Placed(&pump.def, {7, 7}, 180, FALSE, 2.0f, 0.4f), {{7, -3}, {-193, -3}, {-93, 7}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.symbol.GetSnapPointCount(), 3);
        EXPECT_TRUE(row.symbol.IsAnySnapPoints());
        EXPECT_EQ(SnapPositions(row.symbol), row.want);
        KePoint untouched(-1, -1);
        // Index 3 is one past the last point; the call has to fail and leave the output alone.
        EXPECT_FALSE(row.symbol.GetSnapPointPos(3, untouched));
        EXPECT_EQ(untouched, KePoint(-1, -1));
    }
}

TEST(KelGraphicSymbol, WithoutSnapPointsOrWithoutADefinition)
{
    KelSymDef bare;
    bare.SetName("Bare");
    bare.AddPrimitive(new KelSLPRect(KeRect(0, 0, 10, 10)));
    KelGraphicSymbol none;   // no definition at all
    const KelGraphicSymbol symbols[] = {Placed(&bare, {5, 5}, 90, TRUE), none};
    for (const KelGraphicSymbol& s : symbols) {
        EXPECT_EQ(s.GetSnapPointCount(), 0);
        EXPECT_FALSE(s.IsAnySnapPoints());
        // With no points even 0 is out of range, and 0xFFFF is the largest index a WORD can hold.
        for (WORD i : {0, 1, 2, 0xFFFF}) {
            KePoint p(-1, -1);
            EXPECT_FALSE(s.GetSnapPointPos(i, p));
            EXPECT_EQ(p, KePoint(-1, -1));
        }
    }
    EXPECT_STREQ(symbols[0].GetSymDefName(), "Bare");
    EXPECT_STREQ(symbols[1].GetSymDefName(), "");
}

TEST(KelGraphicSymbol, ConstrainFindsTheSnapPointUnderThePlacement)
{
    Pump pump;
    Canvas canvas(10, 10);
    // Snap points placed at (65, 40), (65, -60) and (40, -10).
    KelGraphicSymbol s = Placed(&pump.def, {40, 40}, 90);
    // The range is a distance from the snap point: (68, 38) is 3 across and 2 up from (65, 40) and
    // snaps within 7, while with range 0 only the exact position does. A miss reports index 3, the
    // number of snap points.
    const struct {
        KePoint probe;
        WORD range;
        BOOL hit;
        KePoint out;
        WORD index;
    } rows[] = {
        {{68, 38}, 7, TRUE, {65, 40}, 0},
        {{40, -4}, 7, TRUE, {40, -10}, 2},
        {{65, -60}, 0, TRUE, {65, -60}, 1},
        {{66, -60}, 0, FALSE, {0, 0}, 3},
        {{100, 100}, 7, FALSE, {0, 0}, 3},
    };
    for (const auto& row : rows) {
        // Packs both coordinates into one number for the trace: (68, 38) shows as 68038.
        SCOPED_TRACE(row.probe.x * 1000 + row.probe.y);
        KePoint out(0, 0);
        int distance = -1;
        // No row expects 99, so a call that leaves the index unwritten fails, on a miss as well as
        // on a hit.
        WORD index = 99;
        EXPECT_EQ(s.Constrain(&canvas.draw, row.probe, out, row.range, 0, distance, index), row.hit);
        EXPECT_EQ(index, row.index);
        if (row.hit) {
            EXPECT_EQ(out, row.out);
            KePoint placed(0, 0);
            // Snapping and asking for the point by index must agree on where it lies.
            ASSERT_TRUE(s.GetSnapPointPos(index, placed));
            EXPECT_EQ(out, placed);
        }
    }
    KelGraphicSymbol gone;
    KePoint out(0, 0);
    int distance = 0;
    WORD index = 0;
    EXPECT_FALSE(gone.Constrain(&canvas.draw, KePoint(0, 0), out, 7, 0, distance, index));
}

TEST(KelGraphicSymbol, SquaresAroundASnapPoint)
{
    // The attribute DC at two pixels a unit, the output DC at one.
    Canvas canvas(10, 10);
    CDC attrib;
    attrib.CreateCompatibleDC(nullptr);
    // Set before the extents, because the fixed mapping modes ignore them.
    attrib.SetMapMode(MM_ANISOTROPIC);
    attrib.SetWindowExt(1, 1);
    attrib.SetViewportExt(2, 2);
    canvas.dc.SetAttribDC(attrib.GetSafeHdc());
    canvas.options.SetSnapRange(8);
    KelGraphicSymbol s;
    KeRect r;
    // Unit 20 is pixel 40 on the attribute DC. The snap range of 8 pixels gives 32 to 48, which is
    // units 16 to 24, and the right and bottom edges lie one past that, at 25.
    s.CalcEnclosureAroundSnapPt(&canvas.draw, KePoint(20, 20), r);
    EXPECT_EQ(r, KeRect(16, 16, 25, 25));   // pixels 32..48 of the attribute DC
    // On the output DC a unit is one pixel, so the same range gives 12 to 28, with the far edges
    // at 29.
    s.CalcDPEnclosureAroundSnapPtLP(&canvas.draw, KePoint(20, 20), r);
    EXPECT_EQ(r, KeRect(12, 12, 29, 29));   // pixels of the output DC
    // attrib is destroyed before canvas, so the canvas gets its own DC back and does not keep a
    // dead handle.
    canvas.dc.SetAttribDC(canvas.dc.GetSafeHdc());
}

TEST(KelGraphicSymbol, DefinitionReplacedOrGone)
{
    Pump pump, other;
    other.def.SetName("Other");
    // An arbitrary rectangle that no calculation here would produce, so finding it again means the
    // enclosure was left alone.
    const KeRect kept(1, 2, 3, 4);

    // Shared: the symbol follows the base, to null as well.
    KelGraphicSymbol shared = Placed(&pump.def, {0, 0});
    shared.SetDisplayEnclosure(kept);
    {
        KelPtrUpdate update;
        update.Add(&pump.def, &other.def);
        // A shared symbol uses its base directly, so both pointers have to move together; one left
        // behind would point to a definition on its way out.
        shared.ReplacePtrs(update);
        EXPECT_EQ(shared.GetUsedStyle(), &other.def);
        EXPECT_EQ(shared.GetBaseStyle(), &other.def);
    }
    {
        KelPtrUpdate update;
        update.Add(&other.def, nullptr);
        shared.ReplacePtrs(update);
    }
    EXPECT_EQ(shared.GetUsedStyle(), nullptr);
    EXPECT_EQ(shared.GetBaseStyle(), nullptr);
    EXPECT_EQ(shared.GetSnapPointCount(), 0);
    EXPECT_STREQ(shared.GetSymDefName(), "");
    Canvas canvas(200, 150);
    canvas.options.SetShowSnapPoints(TRUE);
    shared.Draw(&canvas.draw, FALSE);
    shared.FastErase(&canvas.draw);
    EXPECT_EQ(canvas.Count(kWhite), canvas.width * canvas.height);
    shared.CalcAndUpdateDisplayEnclosure(&canvas.draw);
    EXPECT_EQ(shared.GetDisplayEnclosure(), kept);
    KeRect basic;
    // With no definition to measure, the basic enclosure falls back on the stored one.
    shared.CalculateBasicEnclosure(&canvas.draw, basic);
    EXPECT_EQ(basic, kept);

    // The layer is replaced in the same pass, the definition only once.
    KelLayer before("Before"), after("After");
    KelGraphicSymbol layered = Placed(&pump.def, {0, 0});
    layered.SetLayer(&before);
    {
        KelPtrUpdate update;
        update.Add(&before, &after);
        update.Add(&pump.def, &other.def);
        // One pass carries both pairs, so replacing one pointer must not stop the other from being
        // looked up.
        layered.ReplacePtrs(update);
    }
    EXPECT_EQ(layered.GetLayer(), &after);
    EXPECT_EQ(layered.GetBaseStyle(), &other.def);
    EXPECT_EQ(layered.GetUsedStyle(), &other.def);

    // A private copy stays when its base goes, and is still drawn.
    KelGraphicSymbol own = Placed(&pump.def, {10, 10});
    own.CreatePrivateStyleFromBase();
    ASSERT_TRUE(own.IsUsingPrivateStyle());
    {
        KelPtrUpdate update;
        update.Add(&pump.def, nullptr);
        // Only the link to the base is cleared; name, snap points and drawing come from the
        // private copy.
        own.ReplacePtrs(update);
    }
    EXPECT_EQ(own.GetBaseStyle(), nullptr);
    EXPECT_STREQ(own.GetSymDefName(), "Pump");
    EXPECT_EQ(own.GetSnapPointCount(), 3);
    own.Draw(&canvas.draw, FALSE);
    // The box's top runs along y 10 from x 10 to 110. Snap points are still shown, and x 50 is
    // clear of the circle about (60, 10), which starts at x 53.
    EXPECT_EQ(canvas.At(50, 10), kInk);
}

TEST(KelGraphicSymbol, PrivateCopiesAndClones)
{
    Pump pump;
    KelGraphicSymbol s = Placed(&pump.def, {3, 4}, 90, TRUE, 2.0f, 0.5f);
    s.CreatePrivateStyleFromBase();
    // The used style is now the private copy, while the base still names the shared definition.
    auto* copy = dynamic_cast<KelSymDef*>(s.GetUsedStyle());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &pump.def);
    EXPECT_EQ(s.GetBaseStyle(), &pump.def);
    EXPECT_STREQ(copy->GetName(), "Pump");
    EXPECT_TRUE(copy->IsSameSymDef(&pump.def));
    // The copy is deep: changing the definition leaves it.
    pump.def.AddSnapPoint(KePoint(1, 1));
    EXPECT_EQ(s.GetSnapPointCount(), 3);

    s.GetUserList().AddTail(new KelGrLineVertx(KePoint(1, 1)));
    s.SetUserValue(77);
    std::unique_ptr<KelGraphic> clone(s.Clone());
    auto* back = dynamic_cast<KelGraphicSymbol*>(clone.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetGraphicType(), 8u);
    EXPECT_EQ(SnapPositions(*back), SnapPositions(s));
    // The clone gets a private copy of its own, so changing or deleting either symbol cannot reach
    // the other's definition.
    EXPECT_NE(back->GetUsedStyle(), s.GetUsedStyle());   // never shared
    EXPECT_EQ(back->GetBaseStyle(), &pump.def);
    // The program's own list and value are neither copied nor shared.
    EXPECT_TRUE(back->GetUserList().IsEmpty());
    EXPECT_EQ(back->GetUserValue(), 0u);
}

TEST(KelGraphicSymbolDraw, ColoursOfTheSymbolAndItsSnapPoints)
{
    const struct {
        const char* name;
        // Rows also set flags of lower rank, to show which one wins: erasing beats everything,
        // Show Color off beats the temporary colour, that beats the selection, and the selection
        // beats the layer.
        BOOL erase, colorOn, colorMode, temp, selected, offLayer;
        COLORREF body, snap;
    } rows[] = {
        {"erasing", TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, kWhite, kWhite},
        {"Show Color off", FALSE, FALSE, TRUE, TRUE, TRUE, TRUE, RGB(0, 0, 0), RGB(0, 0, 0)},
        {"colour mode off: the snap points still follow the layer", FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, kInk,
         kInactive},
        {"temporary colour", FALSE, TRUE, TRUE, TRUE, TRUE, TRUE, kTemp, kTemp},
        {"selected", FALSE, TRUE, TRUE, FALSE, TRUE, TRUE, kGreen, kGreen},
        {"on the draw layer", FALSE, TRUE, TRUE, FALSE, FALSE, FALSE, kInk, kBlue},
        {"off the draw layer", FALSE, TRUE, TRUE, FALSE, FALSE, TRUE, kInactive, kInactive},
    };
    Pump pump;
    OtherDrawLayer otherLayer;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The grey background keeps white drawn by erasing apart from a canvas that was never
        // touched.
        Canvas canvas(200, 150, RGB(128, 128, 128));
        canvas.options.SetShowSnapPoints(TRUE);
        canvas.options.SetColorOn(row.colorOn);
        canvas.draw.m_bColorMode = row.colorMode;
        if (row.offLayer)
            canvas.options.SetLayerMgr(&otherLayer.mgr);
        // The box from (40, 40) to (140, 90); snap circles of radius 7 about
        // (40, 65), (140, 65) and (90, 40).
        KelGraphicSymbol s = Placed(&pump.def, {40, 40});
        if (row.temp)
            s.SetTempColor(kTemp);
        s.SetSelected(row.selected);
        s.Draw(&canvas.draw, row.erase);
        // On the top side between two snap circles: the left one ends near x 47 and the top one
        // starts at x 83.
        EXPECT_EQ(canvas.At(60, 40), row.body) << "the box's top";
        EXPECT_EQ(canvas.At(33, 65), row.snap) << "the left snap circle";
        // The right side is sampled at 6 and not 7 from the centre, because a GDI ellipse leaves
        // out the right and bottom edges of its bounding rectangle.
        EXPECT_EQ(canvas.At(146, 65), row.snap) << "the right snap circle";
    }
}

TEST(KelGraphicSymbolDraw, SnapPointsOnlyWithTheOptionAndErasedOutsideTheEnclosure)
{
    Pump pump;
    Canvas canvas(200, 150);
    KelGraphicSymbol s = Placed(&pump.def, {40, 40});
    s.CalcAndUpdateDisplayEnclosure(&canvas.draw);
    const KeRect r = s.GetDisplayEnclosure();
    // The enclosure holds the box alone, although the snap circles reach 7 units past it.
    EXPECT_EQ(r, KeRect(40, 40, 141, 91));

    s.Draw(&canvas.draw, FALSE);
    EXPECT_EQ(canvas.At(60, 40), kInk);
    EXPECT_EQ(canvas.Count(kBlue), 0) << "snap points without the option";

    canvas.options.SetShowSnapPoints(TRUE);
    s.Draw(&canvas.draw, FALSE);
    int outside = 0;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.At(x, y) == kBlue && !r.PtInRect(KePoint(x, y)))
                ++outside;
    EXPECT_GT(outside, 20) << "the circles reach past the box";

    // Erasing fast takes them away even once the option is off again.
    canvas.options.SetShowSnapPoints(FALSE);
    // The enclosure is too small for the circles, so erasing has to cover them separately, and
    // without asking whether snap points are shown now.
    s.FastErase(&canvas.draw);
    EXPECT_EQ(canvas.Count(kWhite), canvas.width * canvas.height);

    // Under a turn and a flip the drawing follows the snap points.
    canvas.options.SetShowSnapPoints(TRUE);
    // The snap points land at (75, 120), (75, 20) and (100, 70), which all lie on the canvas.
    KelGraphicSymbol turned = Placed(&pump.def, {100, 120}, 90, TRUE);
    turned.Draw(&canvas.draw, FALSE);
    for (WORD i = 0; i < turned.GetSnapPointCount(); ++i) {
        KePoint p(0, 0);
        ASSERT_TRUE(turned.GetSnapPointPos(i, p));
        // The leftmost pixel of each circle. For the first it is (68, 120), which also lies on the
        // box's outline, so blue there means that the circles are drawn over the body.
        EXPECT_EQ(canvas.At(p.x - 7, p.y), kBlue) << i;
    }
}
