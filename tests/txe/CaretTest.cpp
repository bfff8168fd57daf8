// The layer's caret and beep. A stand-in window gives its image through
// the window DC hooks, so the caret's inversion can be seen.
#include "tests/txe/CaretWindow.h"

#include <algorithm>
#include <set>

namespace {

std::set<std::pair<LONG, LONG>> AsSet(const std::vector<POINT>& pixels)
{
    std::set<std::pair<LONG, LONG>> s;
    for (const POINT& p : pixels)
        s.insert({p.x, p.y});
    return s;
}

// Whether the pixels touch one another, sides or corners, as one piece.
bool Connected(const std::set<std::pair<LONG, LONG>>& pixels)
{
    if (pixels.empty())
        return false;
    std::set<std::pair<LONG, LONG>> reached{*pixels.begin()};
    std::vector<std::pair<LONG, LONG>> todo{*pixels.begin()};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (LONG dy = -1; dy <= 1; ++dy)
            for (LONG dx = -1; dx <= 1; ++dx)
                if (pixels.count({x + dx, y + dy}) && reached.insert({x + dx, y + dy}).second)
                    todo.push_back({x + dx, y + dy});
    }
    return reached.size() == pixels.size();
}

TEST_F(CaretWindow, IsHiddenUntilShownAndCountsHides)
{
    ASSERT_TRUE(CreateCaret(kWindow, nullptr, 2, 5));
    ASSERT_TRUE(SetCaretPos(3, 1));
    CaretState s;
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.window, kWindow);
    EXPECT_EQ(s.width, 2);
    EXPECT_EQ(s.height, 5);
    EXPECT_EQ(s.hideLevel, 1);
    EXPECT_FALSE(s.drawn);
    EXPECT_EQ(Picture(0, 0, 7, 7), Rows({".......", ".......", ".......", ".......", ".......", ".......", "......."}));

    ASSERT_TRUE(ShowCaret(kWindow));
    EXPECT_EQ(Picture(0, 0, 7, 7), Rows({".......", "...##..", "...##..", "...##..", "...##..", "...##..", "......."}));
    // Hidden twice, it takes two shows to come back.
    ASSERT_TRUE(HideCaret(kWindow));
    ASSERT_TRUE(HideCaret(nullptr));
    EXPECT_EQ(Window().Count(kBlack), 0);
    ASSERT_TRUE(ShowCaret(kWindow));
    EXPECT_EQ(Window().Count(kBlack), 0);
    ASSERT_TRUE(ShowCaret(nullptr));
    EXPECT_EQ(Window().Count(kBlack), 10);
    // One show too many changes nothing.
    ASSERT_TRUE(ShowCaret(kWindow));
    EXPECT_EQ(Window().Count(kBlack), 10);
    ASSERT_TRUE(HideCaret(kWindow));
    EXPECT_EQ(Window().Count(kBlack), 0);
}

TEST_F(CaretWindow, InvertsWhatIsUnderItAndGivesItBack)
{
    Window().dc.FillSolidRect(0, 0, 4, 8, kRed);
    ASSERT_TRUE(CreateCaret(kWindow, nullptr, 3, 2));
    ASSERT_TRUE(SetCaretPos(2, 2));
    ASSERT_TRUE(ShowCaret(kWindow));
    // Red inverts to cyan, white to black.
    const COLORREF cyan = RGB(0, 255, 255);
    EXPECT_EQ(Window().At(2, 2), cyan);
    EXPECT_EQ(Window().At(3, 3), cyan);
    EXPECT_EQ(Window().At(4, 2), kBlack);
    EXPECT_EQ(Window().At(5, 2), kWhite);
    // Moving takes it away from the old place.
    ASSERT_TRUE(SetCaretPos(10, 5));
    EXPECT_EQ(Window().At(2, 2), kRed);
    EXPECT_EQ(Window().At(4, 2), kWhite);
    EXPECT_EQ(Window().At(10, 5), kBlack);
    POINT p{};
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 5);
    // Destroying it while shown restores the image.
    ASSERT_TRUE(DestroyCaret());
    EXPECT_EQ(Window().Count(kBlack), 0);
    EXPECT_EQ(Window().Count(kRed), 32);
}

TEST_F(CaretWindow, ANewCaretReplacesTheOld)
{
    ASSERT_TRUE(CreateCaret(kWindow, nullptr, 1, 4));
    ASSERT_TRUE(ShowCaret(kWindow));
    ASSERT_EQ(Window().Count(kBlack), 4);
    const HWND other = reinterpret_cast<HWND>(0x5678);
    ASSERT_TRUE(CreateCaret(other, nullptr, 1, 4));
    EXPECT_EQ(Window().Count(kBlack), 0);
    // Only the owner shows and hides it.
    EXPECT_FALSE(ShowCaret(kWindow));
    EXPECT_FALSE(HideCaret(kWindow));
    CaretState s;
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.window, other);
    EXPECT_EQ(s.hideLevel, 1);
    // A window the layer has no DC for keeps the caret as state.
    EXPECT_TRUE(ShowCaret(other));
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.hideLevel, 0);
    EXPECT_FALSE(s.drawn);
}

TEST_F(CaretWindow, CallsWithoutACaretFail)
{
    POINT p{7, 7};
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(ShowCaret(kWindow));
    EXPECT_FALSE(HideCaret(nullptr));
    CaretState s;
    EXPECT_FALSE(GetCaretState(&s));
    EXPECT_EQ(s.window, nullptr);
    EXPECT_TRUE(GetCaretPixels().empty());
    EXPECT_FALSE(CreateCaret(nullptr, nullptr, 1, 1));
    EXPECT_FALSE(CreateCaret(kWindow, nullptr, -1, 4));
    EXPECT_FALSE(CreateTurnedCaret(kWindow, 1, 100000, 30));
    EXPECT_FALSE(GetCaretState(&s));
}

TEST_F(CaretWindow, ShapesBySizeGreyAndBitmap)
{
    // A size of 0 is the border's, one pixel.
    ASSERT_TRUE(CreateCaret(kWindow, nullptr, 0, 0));
    CaretState s;
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 1);

    // Grey inverts half of each channel.
    ASSERT_TRUE(CreateCaret(kWindow, reinterpret_cast<HBITMAP>(1), 2, 2));
    ASSERT_TRUE(ShowCaret(kWindow));
    EXPECT_EQ(Window().At(0, 0), RGB(127, 127, 127));
    EXPECT_EQ(Window().Count(RGB(127, 127, 127)), 4);

    // A bitmap gives the shape and the size: set pixels invert.
    // Rows of one-bit pixels padded to 16 bits: (0, 0) and (2, 1) set.
    const BYTE bits[] = {0x80, 0x00, 0x20, 0x00};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 1, bits));
    ASSERT_TRUE(CreateCaret(kWindow, bitmap, 50, 50));
    bitmap.DeleteObject();   // the shape was read when the caret was made
    ASSERT_TRUE(SetCaretPos(1, 1));
    ASSERT_TRUE(ShowCaret(kWindow));
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.width, 3);
    EXPECT_EQ(s.height, 2);
    EXPECT_EQ(Picture(0, 0, 5, 4), Rows({".....", ".#...", "...#.", "....."}));
}

TEST_F(CaretWindow, ATurnedCaretLiesAcrossTheTurnedLine)
{
    struct Case {
        int angle;
        int width, height;
        std::vector<POINT> corners;   // where the bar's far ends land
    };
    const Case cases[] = {
        {0, 1, 6, {{0, 0}, {0, 5}}},
        {90, 1, 6, {{0, 0}, {5, 0}}},      // text going up: the bar lies to the right
        {180, 1, 6, {{0, 0}, {0, -5}}},
        {-90, 1, 6, {{0, 0}, {-5, 0}}},
        {45, 1, 8, {{0, 0}, {5, 5}}},
        {30, 2, 10, {{0, 0}, {5, 7}, {1, 0}}},
        {-135, 3, 9, {{0, 0}, {-6, -6}}},   // down-left, the bar up-left
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << k.angle);
        Window().Fill(kWhite);
        ASSERT_TRUE(CreateTurnedCaret(kWindow, k.width, k.height, k.angle));
        ASSERT_TRUE(SetCaretPos(30, 30));
        CaretState s;
        ASSERT_TRUE(GetCaretState(&s));
        EXPECT_EQ(s.angle, k.angle);
        const auto pixels = AsSet(GetCaretPixels());
        // Each pixel once, in one piece.
        EXPECT_EQ(pixels.size(), GetCaretPixels().size());
        EXPECT_LE(int(pixels.size()), k.width * k.height);
        EXPECT_TRUE(Connected(pixels));
        for (const POINT& c : k.corners)
            EXPECT_TRUE(pixels.count({30 + c.x, 30 + c.y})) << c.x << ", " << c.y;
        // Shown, exactly those pixels are inverted; hidden, none.
        ASSERT_TRUE(ShowCaret(kWindow));
        EXPECT_EQ(Window().Count(kBlack), int(pixels.size()));
        for (const auto& [x, y] : pixels)
            EXPECT_EQ(Window().At(x, y), kBlack);
        ASSERT_TRUE(HideCaret(kWindow));
        EXPECT_EQ(Window().Count(kBlack), 0);
    }
}

TEST(LayerBeep, EveryBeepIsRecorded)
{
    TakeMessageBeeps();
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    txe_WarningBeep();
    const std::vector<UINT> beeps = TakeMessageBeeps();
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_EQ(beeps[0], UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(beeps[1], 0xFFFFFFFFu);
    EXPECT_TRUE(TakeMessageBeeps().empty());
}

} // namespace
