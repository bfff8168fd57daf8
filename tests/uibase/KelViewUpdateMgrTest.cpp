// Repainting a view in idle slices: which calls draw, when the window's
// image changes, and what it shows afterwards.
#include "uibase/KelViewUpdateMgr.h"

#include "platform/CView.h"
#include "platform/CWnd.h"
#include "platform/GdiTestHooks.h"
#include "platform/LayerClock.h"
#include "platform/WinUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kClientW = 96, kClientH = 72;
constexpr COLORREF kErase = RGB(255, 255, 240);
constexpr COLORREF kStale = RGB(0, 128, 255);
constexpr COLORREF kStaleStripe = RGB(90, 0, 60);
constexpr COLORREF kPreColour = RGB(250, 240, 200);
constexpr COLORREF kPostColour = RGB(10, 10, 10);

// Two logical units to a pixel, origin moved: the mapping must reach the
// bitmap and the window alike. Even logical values keep pixels exact.
class MappedView : public CView {
public:
    // Logical (0, 0) lands on pixel (7, 5) and logical lengths are halved. The anisotropic mode
    // has to be set before the extents, which the fixed modes ignore.
    void OnPrepareDC(CDC* dc, CPrintInfo*) override
    {
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(2, 2);
        dc->SetViewportExt(1, 1);
        dc->SetViewportOrg(7, 5);
    }
    // CView requires this override; the drawing is done by the manager's hooks instead.
    void OnDraw(CDC*) override {}
};

// Overlapping filled rectangles, so the order of drawing shows.
void DrawGraphic(CDC* dc, int i)
{
    // Neighbours start 34 units apart across and 30 down while being 44 by 36, so they overlap by
    // 10 and 6. Six go in a row and the grid repeats after 30: i = 7 lands at (14, 14). For the
    // counts used here, up to 30, the colour parts stay within 0 to 255.
    const int x = -20 + (i % 6) * 34, y = -16 + (i / 6 % 5) * 30;
    dc->FillSolidRect(x, y, 44, 36, RGB(40 + 7 * i, 200 - 5 * i, (i * 53) % 256));
}

void DrawPre(CDC* dc)
{
    dc->FillSolidRect(0, 0, 120, 80, kPreColour);
}

void DrawPost(CDC* dc)
{
    dc->FillSolidRect(60, 40, 100, 70, kPostColour);
}

// Draws `count` graphics, `perSlice` a slice, the layer clock moving on
// `msEach` for each. Logs the hooks: S start, P pre, d a graphic, Q post,
// B after the copy.
class TestMgr : public KelViewUpdateMgr {
public:
    TestMgr(CView* view, int count, int perSlice, DWORD msEach)
        : KelViewUpdateMgr(view), m_count(count), m_perSlice(perSlice), m_msEach(msEach)
    {
        // ReferenceImage starts from the same colour, so pixels that no shape covers compare
        // equal.
        SetWindowEraseColor(kErase);
    }

    void OnStartOfUpdate() override
    {
        // A restarted repaint has to begin at the first graphic again. The counter drawn is left
        // alone, so it also includes the graphics of an abandoned pass.
        m_next = 0;
        log += 'S';
    }
    void PreDraw() override
    {
        DrawPre(Dc());
        log += 'P';
    }
    void PostDraw() override
    {
        DrawPost(Dc());
        log += 'Q';
    }
    void DoALittleMoreUpdate() override
    {
        // A slice ends early once the graphics run out: with 30 graphics and 7 a slice, the fifth
        // slice draws 2. The clock moves after each graphic, which ties elapsed time to the
        // drawing and not to the speed of the machine.
        for (int k = 0; k < m_perSlice && m_next < m_count; ++k) {
            DrawGraphic(Dc(), m_next++);
            ++drawn;
            LayerClockStep(m_msEach);
            log += 'd';
        }
    }
    void PostBitBlt() override { log += 'B'; }
    BOOL IsEverythingDrawn() override { return m_next >= m_count; }
    void AdoptMemDC(CDC* dc) override
    {
        // The DC handed over is the memory DC or, when there is no bitmap, another one, and
        // IsMemBitmapInUse has to agree with which it is.
        EXPECT_EQ(dc, GetCurrentDC());
        EXPECT_EQ(dc == &m_memDC, IsMemBitmapInUse());
        m_adopted = dc;
    }

    // Looks at both handles, so a DC left behind without its bitmap still counts as held.
    BOOL HasBitmap() const { return m_memBitmap.GetSafeHandle() != nullptr || m_memDC.GetSafeHdc() != nullptr; }

    std::string log;
    int drawn = 0;

private:
    CDC* Dc()
    {
        // Hooks draw only on the DC they were handed, within a slice.
        EXPECT_NE(m_adopted, nullptr);
        EXPECT_EQ(m_adopted, GetCurrentDC());
        return m_adopted;
    }

    int m_count;
    int m_perSlice;
    DWORD m_msEach;
    // Index of the next graphic: it carries the position from slice to slice and also decides
    // whether everything is drawn.
    int m_next = 0;
    CDC* m_adopted = nullptr;
};

using Image = std::vector<COLORREF>;

// Pixels are stored row by row, so (x, y) is at y * kClientW + x. ReferenceImage uses the same
// layout, and the comparison in Run relies on it.
Image WindowImage(HWND h)
{
    Image img;
    HDC dc = GetDC(h);
    for (int y = 0; y < kClientH; ++y)
        for (int x = 0; x < kClientW; ++x)
            img.push_back(GetPixel(dc, x, y));
    ReleaseDC(h, dc);
    return img;
}

// The drawing done once, whole, on a memory DC of the client's size.
Image ReferenceImage(CView* view, int count)
{
    CDC mem;
    EXPECT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&mem, kClientW, kClientH));
    CBitmap* old = mem.SelectObject(&bitmap);
    // Erased before the view's mapping is set, so the rectangle is in pixels. The order that
    // follows, pre, graphics by index, post, is the one the hooks must keep too, since the shapes
    // overlap.
    mem.FillSolidRect(0, 0, kClientW, kClientH, kErase);
    view->OnPrepareDC(&mem, nullptr);
    DrawPre(&mem);
    for (int i = 0; i < count; ++i)
        DrawGraphic(&mem, i);
    DrawPost(&mem);
    // Back to one unit a pixel for reading. Changing the mode does not reset the origin, so
    // without the second call the image would be read from pixel (7, 5) on.
    mem.SetMapMode(MM_TEXT);
    mem.SetViewportOrg(0, 0);
    Image img;
    for (int y = 0; y < kClientH; ++y)
        for (int x = 0; x < kClientW; ++x)
            img.push_back(mem.GetPixel(x, y));
    // The bitmap must be out of the DC before its destructor runs, which happens ahead of mem's.
    mem.SelectObject(old);
    return img;
}

// What the window shows before a row: stale content, striped so that a
// copy landing in the wrong place shows.
void PaintStale(HWND h)
{
    HDC dc = GetDC(h);
    CDC* cdc = CDC::FromHandle(dc);
    cdc->FillSolidRect(0, 0, kClientW, kClientH, kStale);
    // Stripes two pixels wide repeat every six, so a sideways shift that is not a multiple of six
    // shows up as changed pixels.
    for (int x = 0; x < kClientW; x += 6)
        cdc->FillSolidRect(x, 0, 2, kClientH, kStaleStripe);
    ReleaseDC(h, dc);
}

void MakeRgn(KeRgn& r, const RECT& rect)
{
    ASSERT_TRUE(r.CreateRectRgnIndirect(&rect));
}

// Merge and MergePaint differ in the copying: a paint region may be shown part-finished, a merged
// one when it is complete. UntilIdle calls DoUpdate until it returns FALSE.
enum class Op { Merge, MergePaint, Rects, Wnd, Cancel, Update, UntilIdle };

// One call (or n calls) and what must hold after it; -1 and null check nothing.
struct Step {
    Op op;
    RECT rect{0, 0, 0, 0};     ///< Merge, MergePaint; Rects: the first of n, each moved 1 right
    int n = 1;                 ///< Rects: how many; Update: how many calls
    int ret = -1;              ///< DoUpdate's result, each call
    int drawn = -1;            ///< graphics drawn during the step
    int copies = -1;           ///< copies onto the window during the step
    const char* hooks = nullptr;   ///< hooks called during the step, in order
    int list = -1;             ///< rectangles kept
    int whole = -1;            ///< whole-window flag
    int pending = -1;          ///< IsUpdatePending
    int waiting = -1;          ///< IsRefreshWaiting
    int bitmap = -1;           ///< memory bitmap or DC held
    RECT updateRect{0, 0, 0, 0};   ///< checked when not empty
    bool unchanged = false;    ///< the window image is as before the step
};

struct Row {
    const char* name;
    int count;                       ///< graphics
    int perSlice;
    DWORD msEach;
    std::vector<Step> steps;
    // The rows fill this struct by position, so the order of the fields is part of the table's
    // format; a new one belongs at the end with a default.
    bool noBitmap = false;           ///< bitmap limit lowered to nothing
    DWORD startTick = 0;             ///< clock moved there first when not 0
    bool checkImage = false;         ///< reference inside `drawn`, stale outside
    // Pixels outside the union of these must still be stale, even where they lie inside its
    // bounding box.
    std::vector<RECT> drawnArea;     ///< device rectangles drawn, as a union
};

// The bounding box of kA and kB is {10, 8, 90, 70}, but columns 50 to 59 between them belong to
// neither and must stay as they were.
constexpr RECT kA{10, 8, 50, 40};
constexpr RECT kB{60, 30, 90, 70};
constexpr RECT kAll{0, 0, kClientW, kClientH};

// In the rows that draw, a merged region takes one DoUpdate to be scheduled, with nothing drawn;
// the next call begins with S and P. The last slice draws, runs Q and B, and returns FALSE unless
// another region waits. So 20 graphics at one a slice take 1 + 1 + 18 + 1 calls. The whole window,
// requested while idle, takes two calls before the first graphic.
const Row kRows[] = {
    {"nothing pending returns FALSE and changes nothing", 5, 1, 10,
     {{.op = Op::Update, .n = 3, .ret = FALSE, .drawn = 0, .copies = 0, .hooks = "", .pending = 0, .waiting = 0,
       .unchanged = true}},
     false, 0, true, {}},
    {"600 then 399 rectangles are kept, one more gives the whole window", 4, 4, 10,
     {{.op = Op::Rects, .rect = {0, 0, 4, 4}, .n = 600, .list = 600, .whole = 0, .pending = 1},
      {.op = Op::Rects, .rect = {0, 0, 4, 4}, .n = 399, .list = 999, .whole = 0},
      {.op = Op::Rects, .rect = {0, 0, 4, 4}, .n = 1, .list = 0, .whole = 1, .pending = 1},
      {.op = Op::Rects, .rect = {0, 0, 4, 4}, .n = 5, .list = 0, .whole = 1},
      {.op = Op::Update, .ret = TRUE, .drawn = 0, .copies = 0, .hooks = ""},
      // the whole window joins the drawing region: nothing drawn yet
      {.op = Op::Update, .ret = TRUE, .drawn = 0, .copies = 0, .hooks = "", .whole = 0, .pending = 0},
      {.op = Op::Update, .ret = FALSE, .drawn = 4, .copies = 1, .hooks = "SPddddQB", .waiting = 0, .bitmap = 0,
       .updateRect = kAll}},
     false, 0, true, {kAll}},
    {"a merged region is copied once, when everything is drawn", 20, 1, 400,
     {{.op = Op::Merge, .rect = kA, .pending = 1, .waiting = 1},
      {.op = Op::Update, .ret = TRUE, .drawn = 0, .copies = 0, .pending = 0, .waiting = 1, .unchanged = true},
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 0, .hooks = "SPd", .bitmap = 1, .updateRect = kA,
       .unchanged = true},
      {.op = Op::Update, .n = 18, .ret = TRUE, .drawn = 18, .copies = 0, .unchanged = true},
      {.op = Op::Update, .ret = FALSE, .drawn = 1, .copies = 1, .hooks = "dQB", .waiting = 0, .bitmap = 0}},
     false, 0, true, {kA}},
    // Slice k ends at 500 k ms after the start; the first partial copy
    // comes at once (the last one counts from 0), then only after more
    // than 1000 ms: exactly 1000 is not enough.
    {"a paint region copies at most once a second, then when done", 8, 1, 500,
     {{.op = Op::MergePaint, .rect = kA},
      {.op = Op::Update, .ret = TRUE, .drawn = 0, .copies = 0},
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 1, .hooks = "SPd"},
      {.op = Op::Update, .n = 2, .ret = TRUE, .drawn = 2, .copies = 0},
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 1},
      {.op = Op::Update, .n = 2, .ret = TRUE, .drawn = 2, .copies = 0},
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 1},
      {.op = Op::Update, .ret = FALSE, .drawn = 1, .copies = 1, .hooks = "dQB", .waiting = 0}},
     false, 0, true, {kA}},
    {"the same across the tick count's wrap", 8, 1, 500,
     {{.op = Op::MergePaint, .rect = kA},
      {.op = Op::Update, .ret = TRUE, .drawn = 0, .copies = 0},
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 1, .hooks = "SPd"},
      {.op = Op::Update, .n = 2, .ret = TRUE, .drawn = 2, .copies = 0},
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 1},
      {.op = Op::Update, .n = 2, .ret = TRUE, .drawn = 2, .copies = 0},
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 1},
      {.op = Op::Update, .ret = FALSE, .drawn = 1, .copies = 1, .waiting = 0}},
     false, 0xFFFFFFFFu - 1200, true, {kA}},
    {"a paint's partial copies end with its repaint", 6, 1, 2000,
     {{.op = Op::MergePaint, .rect = kA},
      {.op = Op::UntilIdle, .drawn = 6, .copies = 6},
      {.op = Op::Merge, .rect = kB},
      {.op = Op::UntilIdle, .drawn = 6, .copies = 1}},
     false, 0, true, {kA, kB}},
    {"rectangles arriving mid-repaint restart it on the union", 10, 1, 10,
     {{.op = Op::Merge, .rect = kA},
      {.op = Op::Update, .n = 4, .ret = TRUE, .drawn = 3, .hooks = "SPddd"},
      {.op = Op::Rects, .rect = kB, .n = 1, .list = 1},
      {.op = Op::Update, .ret = TRUE, .drawn = 0, .copies = 0, .hooks = "", .list = 0, .bitmap = 0,
       .unchanged = true},
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 0, .hooks = "SPd", .bitmap = 1,
       .updateRect = {10, 8, 90, 70}},
      {.op = Op::UntilIdle, .drawn = 9, .copies = 1}},
     false, 0, true, {kA, kB}},
    {"the whole window arriving mid-repaint restarts it on all of it", 10, 2, 10,
     {{.op = Op::Merge, .rect = kA},
      {.op = Op::Update, .n = 3, .ret = TRUE, .drawn = 4},
      {.op = Op::Wnd, .whole = 1},
      {.op = Op::Update, .ret = TRUE, .drawn = 0, .copies = 0, .hooks = "", .whole = 0},
      {.op = Op::UntilIdle, .drawn = 10, .copies = 1, .hooks = "SPddddddddddQB", .updateRect = kAll}},
     false, 0, true, {kAll}},
    {"a region merged mid-repaint is drawn after it", 4, 1, 10,
     {{.op = Op::Merge, .rect = kA},
      {.op = Op::Update, .n = 2, .ret = TRUE, .drawn = 1},
      {.op = Op::Merge, .rect = kB, .pending = 1},
      {.op = Op::Update, .n = 2, .ret = TRUE, .drawn = 2, .copies = 0},
      // the first repaint ends and the second is scheduled in the same call
      {.op = Op::Update, .ret = TRUE, .drawn = 1, .copies = 1, .hooks = "dQB", .pending = 0, .waiting = 1},
      {.op = Op::UntilIdle, .drawn = 4, .copies = 1, .hooks = "SPddddQB", .updateRect = kB}},
     false, 0, true, {kA, kB}},
    {"CancelPendingRefresh mid-repaint frees the bitmap and forgets everything", 10, 1, 10,
     {{.op = Op::Merge, .rect = kA},
      {.op = Op::Update, .n = 3, .ret = TRUE, .drawn = 2, .bitmap = 1},
      {.op = Op::Merge, .rect = kB},
      {.op = Op::Rects, .rect = kB, .n = 3},
      {.op = Op::Cancel, .list = 0, .whole = 0, .pending = 0, .waiting = 0, .bitmap = 0, .unchanged = true},
      {.op = Op::Update, .ret = FALSE, .drawn = 0, .copies = 0, .hooks = "", .unchanged = true}},
     false, 0, true, {}},
    {"a region outside the client area ends without drawing", 3, 1, 10,
     {{.op = Op::Merge, .rect = {200, 200, 260, 240}},
      {.op = Op::Update, .ret = TRUE, .drawn = 0},
      {.op = Op::Update, .ret = FALSE, .drawn = 0, .copies = 0, .hooks = "", .waiting = 0, .bitmap = 0}},
     false, 0, true, {}},
    // Without a bitmap the slices draw straight onto the window, clipped
    // to the region, and nothing is copied.
    {"without a bitmap a merged region is drawn on the window", 12, 3, 10,
     {{.op = Op::Merge, .rect = kA},
      {.op = Op::Merge, .rect = kB},
      {.op = Op::Update, .n = 2, .ret = TRUE, .drawn = 3, .hooks = "SPddd", .bitmap = 0},
      {.op = Op::UntilIdle, .drawn = 9, .copies = 0, .hooks = "dddddddddQB", .bitmap = 0}},
     true, 0, true, {kA, kB}},
    {"without a bitmap a paint region is drawn on the window", 6, 1, 1500,
     {{.op = Op::MergePaint, .rect = kB},
      {.op = Op::UntilIdle, .drawn = 6, .copies = 0}},
     true, 0, true, {kB}},
    {"without a bitmap the whole window is drawn on it", 30, 7, 10,
     {{.op = Op::Wnd},
      {.op = Op::UntilIdle, .drawn = 30, .copies = 0, .updateRect = kAll}},
     true, 0, true, {kAll}},
    {"the whole window, drawn in a bitmap", 30, 7, 10,
     {{.op = Op::Wnd},
      {.op = Op::UntilIdle, .drawn = 30, .copies = 1, .updateRect = kAll}},
     false, 0, true, {kAll}},
};

// Holds the visible parent window. Run gives each row a new view and manager in it, so neither
// carries state from one row to the next.
class KelViewUpdateMgrSequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows count milliseconds exactly, so the clock must move by steps and not by itself.
        // A failed assertion here skips the test body, while TearDown still runs.
        ASSERT_TRUE(LayerClockIsStepped());
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 200, nullptr,
                                     nullptr));
    }
    void TearDown() override { m_frame.DestroyWindow(); }

    void Run(const Row& row);

    CWnd m_frame;
};

// want < 0 checks nothing.
void Expect(int want, int got, const char* what)
{
    if (want >= 0) {
        EXPECT_EQ(got, want) << what;
    }
}

void KelViewUpdateMgrSequence::Run(const Row& row)
{
    SCOPED_TRACE(row.name);
    auto* view = new MappedView;   // deleted with its window
    // A child without a border, so its client area is the whole of kAll and the image indices
    // hold.
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, kAll, &m_frame, 1));
    const HWND h = view->m_hWnd;
    PaintStale(h);
    // Taken after the stripes are painted: pixels outside the drawn area are compared with this at
    // the end.
    const Image start = WindowImage(h);
    // DWORD subtraction wraps, so the step is right even when the target is below the present
    // tick. From 0xFFFFFFFF - 1200, slices of 500 ms pass zero in the third, which ends at tick
    // 1500 - 1201 = 299.
    if (row.startTick)
        LayerClockStep(row.startTick - GetTickCount());
    // The previous limit is handed back and kept for restoring after the row. A limit of 0 leaves
    // no room for a bitmap, which makes the manager draw straight onto the window.
    const LONGLONG limit = row.noBitmap ? GdiSetMaxBitmapPixels(0) : 0;
    {
        // The manager lives in an inner block because it was given the view: it has to be gone
        // before DestroyWindow deletes that view.
        TestMgr mgr(view, row.count, row.perSlice, row.msEach);
        for (size_t s = 0; s < row.steps.size(); ++s) {
            const Step& step = row.steps[s];
            SCOPED_TRACE("step " + std::to_string(s + 1));
            // Taken just where a step needs it, since it reads 96 * 72 = 6912 pixels one at a
            // time.
            const Image before = step.unchanged ? WindowImage(h) : Image();
            GdiResetWindowCopyCount();
            // Copies and hooks start afresh for the step, while drawn runs on through the row and
            // is compared by difference.
            mgr.log.clear();
            const int drawnBefore = mgr.drawn;
            switch (step.op) {
            case Op::Merge:
            case Op::MergePaint: {
                KeRgn r;
                MakeRgn(r, step.rect);
                step.op == Op::Merge ? mgr.MergeRgn(r) : mgr.MergePaintRgn(r);
                break;
            }
            case Op::Rects: {
                CArray<KeRect, KeRect&> rects;
                // Moving each rectangle one pixel right makes those of one step differ. The next
                // step starts at the first position again, and its repeats still count: 600 and
                // then 399 give 999.
                for (int i = 0; i < step.n; ++i) {
                    KeRect r(step.rect);
                    r.OffsetRect(i, 0);
                    rects.Add(r);
                }
                mgr.InvalidateRectList(rects);
                break;
            }
            case Op::Wnd: mgr.InvalidateWnd(); break;
            case Op::Cancel: mgr.CancelPendingRefresh(); break;
            case Op::Update:
                for (int i = 0; i < step.n; ++i) {
                    const BOOL ret = mgr.DoUpdate();
                    Expect(step.ret, ret, "DoUpdate's result");
                }
                break;
            case Op::UntilIdle: {
                int calls = 0;
                // The call that returns FALSE may itself draw the last slice, so the counts below
                // include it. The bound turns a repaint that does not finish into a failed
                // assertion in place of a hang.
                while (mgr.DoUpdate())
                    ASSERT_LT(++calls, 10000) << "the repaint never ends";
                break;
            }
            }
            Expect(step.drawn, mgr.drawn - drawnBefore, "graphics drawn");
            Expect(step.copies, int(GdiWindowCopyCount()), "copies onto the window");
            // An empty string demands that no hook ran; a null pointer leaves the log unchecked.
            if (step.hooks) {
                EXPECT_EQ(mgr.log, step.hooks);
            }
            Expect(step.list, int(mgr.GetRectListCount()), "rectangles kept");
            Expect(step.whole, mgr.IsWholeWindow(), "whole window");
            Expect(step.pending, mgr.IsUpdatePending(), "IsUpdatePending");
            Expect(step.waiting, mgr.IsRefreshWaiting(), "IsRefreshWaiting");
            Expect(step.bitmap, mgr.HasBitmap(), "bitmap held");
            // An empty rectangle is the default and means unchecked, so a row cannot demand an
            // empty update rectangle.
            if (!IsRectEmpty(&step.updateRect)) {
                EXPECT_TRUE(EqualRect(&mgr.GetUpdateRect(), &step.updateRect));
            }
            if (step.unchanged) {
                EXPECT_TRUE(WindowImage(h) == before) << "the window changed";
            }
        }
    }
    // Has to come before ReferenceImage, which creates a bitmap of its own.
    if (row.noBitmap)
        GdiSetMaxBitmapPixels(limit);
    const Image now = WindowImage(h);
    // Uses the view for its mapping, so it must run before the window, and the view with it, is
    // destroyed.
    const Image ref = ReferenceImage(view, row.count);
    view->DestroyWindow();
    if (!row.checkImage)
        return;
    // Counts the wrong pixels but describes five at most, so that a misplaced copy does not flood
    // the output.
    int wrong = 0;
    for (int y = 0; y < kClientH; ++y)
        for (int x = 0; x < kClientW; ++x) {
            // Half-open test against the union of the drawn rectangles: x = 50 is already outside
            // kA. Inside, the reference image decides; elsewhere the stale one from before the
            // row.
            bool inside = false;
            for (const RECT& r : row.drawnArea)
                inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            const size_t i = size_t(y) * kClientW + x;
            const COLORREF want = inside ? ref[i] : start[i];
            if (now[i] != want && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << std::hex << now[i] << " not " << want
                              << (inside ? " (drawn)" : " (kept)");
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(KelViewUpdateMgrSequence, Table)
{
    // A fatal assertion in Run ends that row alone, and the loop goes on with the next.
    for (const Row& row : kRows)
        Run(row);
}

} // namespace
