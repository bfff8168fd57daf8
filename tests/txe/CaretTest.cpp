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
    ASSERT_TRUE(CreateCaret(window, nullptr, 2, 5));
    ASSERT_TRUE(SetCaretPos(3, 1));
    CaretState s;
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.window, window);
    EXPECT_EQ(s.width, 2);
    EXPECT_EQ(s.height, 5);
    EXPECT_EQ(s.hideLevel, 1);
    EXPECT_FALSE(s.drawn);
    EXPECT_EQ(Picture(0, 0, 7, 7), Rows({".......", ".......", ".......", ".......", ".......", ".......", "......."}));

    ASSERT_TRUE(ShowCaret(window));
    EXPECT_EQ(Picture(0, 0, 7, 7), Rows({".......", "...##..", "...##..", "...##..", "...##..", "...##..", "......."}));
    // Hidden twice, it takes two shows to come back.
    ASSERT_TRUE(HideCaret(window));
    ASSERT_TRUE(HideCaret(nullptr));
    EXPECT_EQ(Count(kBlack), 0);
    ASSERT_TRUE(ShowCaret(window));
    EXPECT_EQ(Count(kBlack), 0);
    ASSERT_TRUE(ShowCaret(nullptr));
    EXPECT_EQ(Count(kBlack), 10);
    // One show too many changes nothing.
    ASSERT_TRUE(ShowCaret(window));
    EXPECT_EQ(Count(kBlack), 10);
    ASSERT_TRUE(HideCaret(window));
    EXPECT_EQ(Count(kBlack), 0);
}

TEST_F(CaretWindow, InvertsWhatIsUnderItAndGivesItBack)
{
    Fill(0, 0, 4, 8, kRed);
    ASSERT_TRUE(CreateCaret(window, nullptr, 3, 2));
    ASSERT_TRUE(SetCaretPos(2, 2));
    ASSERT_TRUE(ShowCaret(window));
    // Red inverts to cyan, white to black.
    const COLORREF cyan = RGB(0, 255, 255);
    EXPECT_EQ(At(2, 2), cyan);
    EXPECT_EQ(At(3, 3), cyan);
    EXPECT_EQ(At(4, 2), kBlack);
    EXPECT_EQ(At(5, 2), kWhite);
    // Moving takes it away from the old place.
    ASSERT_TRUE(SetCaretPos(10, 5));
    EXPECT_EQ(At(2, 2), kRed);
    EXPECT_EQ(At(4, 2), kWhite);
    EXPECT_EQ(At(10, 5), kBlack);
    POINT p{};
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 5);
    // Destroying it while shown restores the image.
    ASSERT_TRUE(DestroyCaret());
    EXPECT_EQ(Count(kBlack), 0);
    EXPECT_EQ(Count(kRed), 32);
}

TEST_F(CaretWindow, ANewCaretReplacesTheOldAndGoesWithItsWindow)
{
    ASSERT_TRUE(CreateCaret(window, nullptr, 1, 4));
    ASSERT_TRUE(ShowCaret(window));
    ASSERT_EQ(Count(kBlack), 4);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "other", WS_POPUP, 100, 0, 20, 20, nullptr, nullptr));
    ASSERT_TRUE(CreateCaret(other.m_hWnd, nullptr, 1, 4));
    EXPECT_EQ(Count(kBlack), 0);
    // Only the owner shows and hides it.
    EXPECT_FALSE(ShowCaret(window));
    EXPECT_FALSE(HideCaret(window));
    CaretState s;
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.window, other.m_hWnd);
    EXPECT_EQ(s.hideLevel, 1);
    EXPECT_TRUE(ShowCaret(other.m_hWnd));
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.hideLevel, 0);
    EXPECT_TRUE(s.drawn);
    // Its window destroyed, there is no caret; a handle that is no window
    // gets none.
    other.DestroyWindow();
    EXPECT_FALSE(GetCaretState(&s));
    EXPECT_FALSE(SetCaretPos(2, 2));
    EXPECT_FALSE(CreateCaret(reinterpret_cast<HWND>(0x5678), nullptr, 1, 4));
}

// Painting takes the caret off before it draws and puts it back after, so
// the new picture shows no trace of the old bar.
TEST_F(CaretWindow, PaintingHidesTheCaretMeanwhile)
{
    ASSERT_TRUE(CreateCaret(window, nullptr, 2, 3));
    ASSERT_TRUE(SetCaretPos(5, 5));
    ASSERT_TRUE(ShowCaret(window));
    ASSERT_EQ(Count(kBlack), 6);
    m_wnd.paper = kBlue;
    m_wnd.InvalidateRect(nullptr, FALSE);
    PumpMessages();
    const COLORREF yellow = RGB(255, 255, 0);
    EXPECT_EQ(Count(yellow), 6);
    EXPECT_EQ(At(5, 5), yellow);
    CaretState s;
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.hideLevel, 0);
    ASSERT_TRUE(HideCaret(window));
    EXPECT_EQ(Count(kBlue), kSide * kSide);
    // A hidden caret stays hidden through a paint.
    m_wnd.paper = kRed;
    m_wnd.InvalidateRect(nullptr, FALSE);
    PumpMessages();
    EXPECT_EQ(Count(kRed), kSide * kSide);
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.hideLevel, 1);
}

TEST_F(CaretWindow, CallsWithoutACaretFail)
{
    POINT p{7, 7};
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(ShowCaret(window));
    EXPECT_FALSE(HideCaret(nullptr));
    CaretState s;
    EXPECT_FALSE(GetCaretState(&s));
    EXPECT_EQ(s.window, nullptr);
    EXPECT_TRUE(GetCaretPixels().empty());
    EXPECT_FALSE(CreateCaret(nullptr, nullptr, 1, 1));
    EXPECT_FALSE(CreateCaret(window, nullptr, -1, 4));
    EXPECT_FALSE(CreateTurnedCaret(window, 1, 100000, 30));
    EXPECT_FALSE(GetCaretState(&s));
}

TEST_F(CaretWindow, ShapesBySizeGreyAndBitmap)
{
    // A size of 0 is the border's, one pixel.
    ASSERT_TRUE(CreateCaret(window, nullptr, 0, 0));
    CaretState s;
    ASSERT_TRUE(GetCaretState(&s));
    EXPECT_EQ(s.width, 1);
    EXPECT_EQ(s.height, 1);

    // Grey inverts half of each channel.
    ASSERT_TRUE(CreateCaret(window, reinterpret_cast<HBITMAP>(1), 2, 2));
    ASSERT_TRUE(ShowCaret(window));
    EXPECT_EQ(At(0, 0), RGB(127, 127, 127));
    EXPECT_EQ(Count(RGB(127, 127, 127)), 4);

    // A bitmap gives the shape and the size: set pixels invert.
    // Rows of one-bit pixels padded to 16 bits: (0, 0) and (2, 1) set.
    const BYTE bits[] = {0x80, 0x00, 0x20, 0x00};
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(3, 2, 1, 1, bits));
    ASSERT_TRUE(CreateCaret(window, bitmap, 50, 50));
    bitmap.DeleteObject();   // the shape was read when the caret was made
    ASSERT_TRUE(SetCaretPos(1, 1));
    ASSERT_TRUE(ShowCaret(window));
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
        Fill(0, 0, kSide, kSide, kWhite);
        ASSERT_TRUE(CreateTurnedCaret(window, k.width, k.height, k.angle));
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
        ASSERT_TRUE(ShowCaret(window));
        EXPECT_EQ(Count(kBlack), int(pixels.size()));
        for (const auto& [x, y] : pixels)
            EXPECT_EQ(At(x, y), kBlack);
        ASSERT_TRUE(HideCaret(window));
        EXPECT_EQ(Count(kBlack), 0);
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
