// Text graphics: the enclosure by alignment and orientation, against the
// text library's extent and the ink drawn on a memory DC; sizing, turning
// and flipping; private styles made and dropped; a text without a style.
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelTextStyle.h"

#include "uibase/KeFont.h"

#include "diagcore/model/KelLayerMgr.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"

#include "txe/txe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kInactive = RGB(192, 192, 192);

// A negative height asks GDI for the character height rather than the cell height. The face name
// is copied into a fixed array of 32 characters, so a longer name must not be put here.
KeLogFont Face(LONG height)
{
    KeLogFont f;
    f.Empty();
    f.lfHeight = height;
    std::strcpy(f.lfFaceName, "DejaVu Sans");
    return f;
}

// The graphics keep a pointer to this style, so it has to be declared before them and outlive
// them.
struct Style {
    KelTextStyle text{"Label", Face(-20), KelTextStyle::bitLeft | KelTextStyle::bitTop};
    Style() { text.SetColor(kInk); }
};

// The style is set as the shared base, so a text fresh from here owns no private style. The
// enclosure is not computed; tests that need it call Enclosure.
KelGraphicText Text(KelTextStyle* style, const char* s, const KePoint& at, short orientation = 0)
{
    KelGraphicText t;
    t.SetBaseStyle(style);
    t = s;
    t.SetPosition(at);
    t.SetOrientation(orientation);
    return t;
}

// The library's extent of the text in the style's font, unturned.
SIZE Extent(Canvas& canvas, const KelTextStyle& style, const char* s)
{
    KeFont font(style.GetLogFont());
    CFont* old = canvas.dc.SelectObject(&font);
    // The library is handed a writable buffer, so the literal is copied first.
    std::string buffer(s);
    const RECT r = TXE_GetTextStringEnc(canvas.dc.GetSafeHdc(), buffer.data(), POINT{0, 0}, 0);
    // The font must be deselected before it goes out of scope, as a GDI object may not be deleted
    // while selected into a DC.
    canvas.dc.SelectObject(old);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The draw context is needed here because the text's size can only be measured with its font on a
// device.
KeRect Enclosure(Canvas& canvas, KelGraphicText& t)
{
    t.CalcAndUpdateDisplayEnclosure(&canvas.draw);
    return t.GetDisplayEnclosure();
}

std::string Str(const RECT& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// A manager whose draw layer is not the graphics' (they lie on none).
struct OtherDrawLayer {
    // The default layer gives the manager a draw layer, which a text lying on no layer cannot
    // match.
    OtherDrawLayer() { mgr.CreateDefaultLayer(); }
    KelLayerMgr mgr;
};

} // namespace

TEST(KelGraphicText, EnclosureByAlignment)
{
    Canvas canvas(10, 10);
    Style style;
    const char* s = "Flow\rsheet";
    const SIZE e = Extent(canvas, style.text, s);
    // Without these checks an empty extent would let the rows below pass with empty boxes.
    ASSERT_GT(e.cx, 10);
    ASSERT_GT(e.cy, 20);   // two lines
    const LONG w = e.cx, h = e.cy;
    // Alignment says which part of the box lies on the position: 1, 2 and 3 are left, centre and
    // right, 4, 5 and 6 are top, centre and bottom. Halves are cut to whole numbers: for w = 81 a
    // centred text at x = 100 starts at 60 and ends at 141.
    const struct {
        WORD h, v;
        LONG dx, dy;
    } rows[] = {
        {1, 4, 0, 0},            {3, 4, -w, 0},          {2, 4, -(w / 2), 0}, {1, 6, 0, -h},
        {1, 5, 0, -(h / 2)},     {3, 6, -w, -h},         {2, 5, -(w / 2), -(h / 2)},
        {1, 7, 0, -(h / 2)},   // the baseline places as the centre does
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.h) + "/" + std::to_string(row.v));
        KelGraphicText t = Text(&style.text, s, {100, 200});
        t.SetAlignment(row.h, row.v);
        EXPECT_EQ(Enclosure(canvas, t), KeRect(100 + row.dx, 200 + row.dy, 100 + row.dx + w, 200 + row.dy + h));
    }
}

TEST(KelGraphicText, EnclosureByOrientation)
{
    Canvas canvas(10, 10);
    Style style;
    const SIZE e = Extent(canvas, style.text, "Pump P-101");
    const LONG w = e.cx, h = e.cy;
    // Turning maps pixels, not edges, which is why w - 1 and 1 appear. For w = 100 and h = 24 the
    // box at 90 is (0, -99, 24, 1): still 100 pixels tall and 24 wide, with the position's own
    // pixel inside. Using w and 0 instead would shift it by one pixel.
    const struct {
        short orientation;
        KeRect want;   // about the position
    } rows[] = {
        {0, KeRect(0, 0, w, h)},
        {90, KeRect(0, -(w - 1), h, 1)},
        {180, KeRect(-(w - 1), -(h - 1), 1, 1)},
        {-90, KeRect(-(h - 1), 0, 1, w)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.orientation);
        KelGraphicText t = Text(&style.text, "Pump P-101", {300, 400}, row.orientation);
        KeRect want = row.want;
        want.OffsetRect(300, 400);
        EXPECT_EQ(Enclosure(canvas, t), want);
    }
    // Off right angles the box holds the turned corners.
    KelGraphicText t = Text(&style.text, "Pump P-101", {0, 0}, 45);
    const KeRect r = Enclosure(canvas, t);
    // At 45 degrees both sides are (w + h) * cos 45; for w = 100 and h = 24 that is about 87.7.
    // The tolerance covers rounding of the corners.
    EXPECT_NEAR(r.Width(), (w + h) * 0.7071, 2.0);
    EXPECT_NEAR(r.Height(), (w + h) * 0.7071, 2.0);
}

TEST(KelGraphicTextDraw, InkStaysInTheEnclosure)
{
    Style style;
    // Centred both ways, the text turns about the middle of the canvas and stays on it at each
    // angle. The shared style is changed before any text uses it.
    style.text.SetAlignment(KelTextStyle::alignHCentre, KelTextStyle::alignVCentre);
    for (short orientation : {0, 90, 30, -135}) {
        SCOPED_TRACE(orientation);
        Canvas canvas(300, 300);
        KelGraphicText t = Text(&style.text, "Vessel\rV-2", {150, 150}, orientation);
        const KeRect r = Enclosure(canvas, t);
        t.Draw(&canvas.draw, FALSE);
        int inside = 0, outside = 0;
        for (int y = 0; y < canvas.height; ++y)
            for (int x = 0; x < canvas.width; ++x)
                if (canvas.At(x, y) != kWhite)
                    ++(r.PtInRect(KePoint(x, y)) ? inside : outside);
        // The lower bound makes sure that something was drawn; with no ink at all the check on the
        // outside would pass for nothing.
        EXPECT_GT(inside, 50) << Str(r);
        EXPECT_EQ(outside, 0) << Str(r);
        // Erasing takes it all away again.
        t.Draw(&canvas.draw, TRUE);
        // Each pixel must be white again, so erasing has to cover the same ink at the same angle
        // as drawing did.
        EXPECT_EQ(canvas.Count(kWhite), canvas.width * canvas.height);
    }
}

// The rules apply in order: colour switched off gives black, colour mode off gives the text's own
// colour, then selection gives green, and only then does the layer count. The selected row is also
// off the draw layer and still comes out green.
TEST(KelGraphicTextDraw, ColourChoice)
{
    const struct {
        const char* name;
        BOOL colorOn, colorMode, temp, selected, offLayer;
        COLORREF want;
    } rows[] = {
        {"Show Color off", FALSE, TRUE, FALSE, TRUE, TRUE, RGB(0, 0, 0)},
        {"colour mode off: its own, selected or not", TRUE, FALSE, FALSE, TRUE, TRUE, kInk},
        {"selected", TRUE, TRUE, FALSE, TRUE, TRUE, kGreen},
        {"on the draw layer", TRUE, TRUE, FALSE, FALSE, FALSE, kInk},
        {"a temporary colour does not count", TRUE, TRUE, TRUE, FALSE, FALSE, kInk},
        {"off the draw layer", TRUE, TRUE, FALSE, FALSE, TRUE, kInactive},
    };
    Style style;
    // Shared by the rows and declared before each canvas, whose options refer to its manager.
    OtherDrawLayer otherLayer;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(200, 60);
        canvas.options.SetColorOn(row.colorOn);
        canvas.draw.m_bColorMode = row.colorMode;
        if (row.offLayer)
            canvas.options.SetLayerMgr(&otherLayer.mgr);
        KelGraphicText t = Text(&style.text, "MMMM", {10, 10});
        if (row.temp)
            t.SetTempColor(RGB(10, 20, 30));
        t.SetSelected(row.selected);
        t.Draw(&canvas.draw, FALSE);
        EXPECT_GT(canvas.Count(row.want), 20);
        // The other candidates must be wholly absent, so a draw that mixed two rules, or let the
        // temporary colour through, fails.
        for (COLORREF other : {RGB(0, 0, 0), kInk, kGreen, kInactive, RGB(10, 20, 30)}) {
            if (other != row.want) {
                EXPECT_EQ(canvas.Count(other), 0) << other;
            }
        }
    }
}

TEST(KelGraphicText, SizeChangesTheFontAtRightAnglesOnly)
{
    // The height follows the factor across the lines of text: fy at 0 and 180, fx at 90 and -90,
    // none at 45. The result is cut toward zero, so -25 * 0.5 = -12.5 gives -12, and -20 * 0.01 =
    // -0.2 would give 0 but is held at -1.
    const struct {
        short orientation;
        LONG height;
        float fx, fy;
        LONG want;
    } rows[] = {
        {90, -20, 2.0f, 3.0f, -40}, {-90, -20, 2.0f, 3.0f, -40}, {0, -20, 2.0f, 3.0f, -60},
        {180, -20, 2.0f, 3.0f, -60}, {45, -20, 2.0f, 3.0f, -20}, {0, -25, 1.0f, 0.5f, -12},
        {0, -20, 1.0f, 0.01f, -1},   // a height of 0 would be the default font
    };
    Canvas canvas(10, 10);
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.orientation) + " " + std::to_string(row.fx) + " " + std::to_string(row.fy));
        KelTextStyle base("Label", Face(row.height), 9);
        KelGraphicText t = Text(&base, "Pump", {100, 50}, row.orientation);
        t.Size(&canvas.draw, KePoint(0, 0), row.fx, row.fy);
        EXPECT_EQ(t.GetLogFont().lfHeight, row.want);
        EXPECT_EQ(base.GetLogFont().lfHeight, row.height) << "the shared style stays";
        // A private style appears only if the height really changed. At 45 the text is moved but
        // goes on using the shared style.
        EXPECT_EQ(t.IsUsingPrivateStyle(), row.want != row.height);
        // The position is sized about the origin whatever the orientation, even where the font
        // stays.
        EXPECT_EQ(t.GetPosition(), KePoint(LONG(100 * row.fx), LONG(50 * row.fy)));
    }
}

// Unlike the base graphic, a flipped text does not turn the other way: 0 by 90 gives 90 in both
// states. The wrap is the same, so 170 + 20 = 190 becomes -170 and -170 - 20 = -190 becomes 170.
TEST(KelGraphicText, RotateTurnsTheOrientationFlippedOrNot)
{
    Canvas canvas(10, 10);
    Style style;
    const struct {
        short orientation;
        BOOL flipped;
        short d;
        short want;
    } rows[] = {{0, FALSE, 90, 90}, {0, TRUE, 90, 90}, {170, FALSE, 20, -170}, {-170, TRUE, -20, 170}};
    for (const auto& row : rows) {
        KelGraphicText t = Text(&style.text, "T", {100, 0}, row.orientation);
        t.SetFlipped(row.flipped);
        t.Rotate(&canvas.draw, KePoint(0, 0), row.d);
        EXPECT_EQ(t.GetOrientation(), row.want);
        EXPECT_EQ(t.IsFlipped(), row.flipped);
    }
    // The position turns about the centre, the enclosure is made anew.
    KelGraphicText t = Text(&style.text, "Turned", {100, 0});
    const KeRect before = Enclosure(canvas, t);
    t.Rotate(&canvas.draw, KePoint(0, 0), 90);
    EXPECT_EQ(t.GetPosition(), KePoint(0, -100));
    const KeRect after = t.GetDisplayEnclosure();
    EXPECT_EQ(after.Width(), before.Height());
    EXPECT_EQ(after.Height(), before.Width());
    // The bottom edge is exclusive and lies at -99; the corner is the last pixel inside, which is
    // the position itself.
    EXPECT_EQ(after.BottomLeftCorner(), KePoint(0, -100));
}

// A text stays readable, so it is turned and moved but its flipped flag is not set. Points of
// equal x give 180 minus the orientation, points of equal y its negative: 30 becomes 150 or -30.
TEST(KelGraphicText, FlipTurnsAndMovesWithoutMirroring)
{
    Canvas canvas(10, 10);
    Style style;
    const struct {
        const char* name;
        short orientation;
        KePoint a, b;
        short want;
        BOOL halfTurn;   // placed about the mirrored centre turned by 180
    } rows[] = {
        {"at 0, points of equal x", 0, {200, 0}, {200, 50}, 180, TRUE},
        {"at 0, points of equal y", 0, {200, 10}, {300, 10}, 0, FALSE},
        {"at 90, points of equal x", 90, {200, 0}, {200, 50}, 90, FALSE},
        {"at 90, points of equal y", 90, {200, 10}, {300, 10}, -90, TRUE},
        {"at 30, points of equal x", 30, {200, 0}, {200, 50}, 150, FALSE},
        {"at 30, points of equal y", 30, {200, 10}, {300, 10}, -30, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelGraphicText t = Text(&style.text, "Heat exchanger", {100, 100}, row.orientation);
        const KeRect before = Enclosure(canvas, t);
        const KePoint c = before.Centre();
        // Only the first point counts. For equal x the centre's y is mirrored about a.y, otherwise
        // its x about a.x.
        const KePoint mirrored = row.a.x == row.b.x ? KePoint(c.x, 2 * row.a.y - c.y) : KePoint(2 * row.a.x - c.x, c.y);
        KePoint a = row.a, b = row.b;
        t.Flip(&canvas.draw, a, b);
        EXPECT_EQ(t.GetOrientation(), row.want);
        EXPECT_FALSE(t.IsFlipped());
        // The expected position below is worked out for texts that keep their angle or make a half
        // turn, which at 30 degrees is not the case.
        if (row.orientation == 30)
            continue;
        const KePoint p(100, 100);
        // The offset from centre to position is carried over, negated for a half turn. With a
        // centre of (160, 112) mirrored to (160, -112), the position (100, 100) goes to (220,
        // -100).
        const KePoint want = row.halfTurn ? KePoint(mirrored.x - (p.x - c.x), mirrored.y - (p.y - c.y))
                                          : KePoint(mirrored.x + (p.x - c.x), mirrored.y + (p.y - c.y));
        EXPECT_EQ(t.GetPosition(), want);
        // The text now stands about the mirrored centre.
        const KePoint now = t.GetDisplayEnclosure().Centre();
        // One unit is allowed because a centre of whole numbers loses half a unit when a side is
        // odd.
        EXPECT_LE(std::abs(now.x - mirrored.x), 1);
        EXPECT_LE(std::abs(now.y - mirrored.y), 1);
    }
    // Any other line leaves the text where it is.
    KelGraphicText t = Text(&style.text, "Heat exchanger", {100, 100}, 30);
    const KeRect before = Enclosure(canvas, t);
    KePoint a(0, 0), b(10, 10);
    t.Flip(&canvas.draw, a, b);
    EXPECT_EQ(t.GetOrientation(), 30);
    EXPECT_EQ(t.GetPosition(), KePoint(100, 100));
    EXPECT_EQ(t.GetDisplayEnclosure(), before);
}

TEST(KelGraphicText, AttributesBackAtTheBaseDropThePrivateCopy)
{
    Style style;
    KelGraphicText t = Text(&style.text, "T", {0, 0});
    t.SetTextColor(RGB(1, 2, 3));
    ASSERT_TRUE(t.IsUsingPrivateStyle());
    EXPECT_EQ(t.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(style.text.GetColor(), kInk);
    EXPECT_STREQ(t.GetUsedStyle()->GetName(), "Label");
    // Setting the base's colour again makes the private copy equal to the base, so it is dropped
    // and the text follows the shared style once more.
    t.SetTextColor(kInk);
    EXPECT_FALSE(t.IsUsingPrivateStyle());
    EXPECT_EQ(t.GetUsedStyle(), &style.text);

    // Two changes: the copy goes only once both are undone.
    t.SetAlignment(KelTextStyle::bitRight | KelTextStyle::bitBottom);
    t.SetLogFont(Face(-30));
    EXPECT_EQ(t.GetHorizontalAlign(), 3);
    EXPECT_EQ(t.GetVerticalAlign(), 6);
    EXPECT_EQ(t.GetAlignment(), KelTextStyle::bitRight | KelTextStyle::bitBottom);
    // The alignment is back at the base's, but the font height is still -30, so the copy must stay
    // until the font is restored too.
    t.SetAlignment(1, 4);
    EXPECT_TRUE(t.IsUsingPrivateStyle());
    t.SetLogFont(Face(-20));
    EXPECT_FALSE(t.IsUsingPrivateStyle());

    KelTextStyle* base = nullptr;
    KelTextStyle* used = nullptr;
    // A private style is needed again, so that GetTextStyles has two different pointers to return
    // and the clone has one to copy.
    t.SetTextColor(RGB(9, 9, 9));
    t.GetTextStyles(base, used);
    EXPECT_EQ(base, &style.text);
    EXPECT_NE(used, base);
    // A clone takes its own copy of the private style, the text and the
    // string type.
    t.SetStringType(42);
    // Clone hands over ownership, so the result goes straight into a unique_ptr.
    std::unique_ptr<KelGraphic> clone(t.Clone());
    auto* back = dynamic_cast<KelGraphicText*>(clone.get());
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetText(), "T");
    EXPECT_EQ(back->GetStringType(), 42u);
    EXPECT_NE(back->GetUsedStyle(), t.GetUsedStyle());
    EXPECT_EQ(back->GetTextColor(), RGB(9, 9, 9));
    EXPECT_EQ(back->GetGraphicType(), 16u);
}

TEST(KelGraphicText, WithoutAStyle)
{
    Canvas canvas(100, 60);
    KelGraphicText t;
    t = "Orphan";
    t.SetPosition(KePoint(20, 20));
    const KeRect kept(1, 2, 30, 40);
    // The box is unrelated to the text or its position, so any attempt to recompute it without a
    // style would be noticed.
    t.SetDisplayEnclosure(kept);
    t.Draw(&canvas.draw, FALSE);
    EXPECT_EQ(canvas.Count(kWhite), canvas.width * canvas.height);
    t.CalcAndUpdateDisplayEnclosure(&canvas.draw);
    EXPECT_EQ(t.GetDisplayEnclosure(), kept);
    // With no style there is nothing to copy and change, so the setters do nothing and the getters
    // give left, top and an empty font.
    t.SetTextColor(RGB(1, 2, 3));
    t.SetAlignment(3, 6);
    t.SetLogFont(Face(-50));
    t.Size(&canvas.draw, KePoint(0, 0), 2.0f, 2.0f);
    EXPECT_EQ(t.GetUsedStyle(), nullptr);
    EXPECT_EQ(t.GetHorizontalAlign(), 1);
    EXPECT_EQ(t.GetVerticalAlign(), 4);
    EXPECT_EQ(t.GetLogFont().lfHeight, 0);
    // Sizing still moves the position, 20 * 2 = 40, though there is no font to change.
    EXPECT_EQ(t.GetPosition(), KePoint(40, 40));
    KePoint a(0, 0), b(0, 10);
    t.Flip(&canvas.draw, a, b);
    t.Rotate(&canvas.draw, KePoint(0, 0), 90);
    EXPECT_EQ(t.GetUsedStyle(), nullptr);
    // An enclosure as extreme as a file may give, never recomputed: its
    // centre's sums overflow 32 bits (which the sanitizer's run catches).
    t.SetOrientation(0);
    t.SetPosition(KePoint(0, 0));
    // Adding 1500000000 and 2000000000 gives 3500000000, above the 32-bit limit of 2147483647.
    // With the position at the origin the stored offsets are these same numbers.
    t.SetDisplayEnclosure(KeRect(1500000000, 1500000000, 2000000000, 2000000000));
    t.Flip(&canvas.draw, a, b);
    EXPECT_EQ(t.GetOrientation(), 180);

    // Without a device context a styled text cannot be measured either:
    // it turns, and its enclosure moves with its position only.
    Style style;
    KelGraphicText styled = Text(&style.text, "Styled", {10, 0});
    styled.SetDisplayEnclosure(KeRect(10, 0, 50, 20));
    styled.Rotate(nullptr, KePoint(0, 0), 90);
    EXPECT_EQ(styled.GetOrientation(), 90);
    // The position turns from (10, 0) to (0, -10). The box keeps its offsets (0, 0, 40, 20) and
    // its unturned 40 by 20 size, since nothing could measure it anew.
    EXPECT_EQ(styled.GetDisplayEnclosure(), KeRect(0, -10, 40, 10));
}
