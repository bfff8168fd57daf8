// The drawing view: its idle repaint against the drawing drawn once, input
// that interrupts it, views closed while it runs, the view records, the
// scale pane, the toggles and the context menu.
#include "diagcore/interaction/KelContextMenu.h"
#include "diagcore/interaction/KelDocViewUpdateMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "diagcore/shell/KelSymLibDoc.h"
#include "platform/CCmdTarget.h"
#include "platform/CFrameWnd.h"
#include "platform/CWinApp.h"
#include "platform/LayerClock.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/diagcore/GraphicFixtures.h"
#include "tests/diagcore/ListFixtures.h"
#include "tests/diagcore/ShapeFixtures.h"
#include "tests/diagcore/ViewImages.h"
#include "tests/support/TestFiles.h"
#include "tests/uibase/ArchiveFixtures.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrameW = 300, kFrameH = 260;

// A quarter of a logical unit to a pixel, y up, origin in the middle: the
// mapping a viewport gives, so the repaint must carry it into its bitmap.
class MappedView : public KelView {
    DECLARE_DYNCREATE(MappedView)
public:
    void OnPrepareDC(CDC* dc, CPrintInfo*) override
    {
        RECT client{};
        GetClientRect(&client);
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(4, -4);
        dc->SetViewportExt(1, 1);
        dc->SetViewportOrg(client.right / 2, client.bottom / 2);
    }
};
IMPLEMENT_DYNCREATE(MappedView, KelView)

class TestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TestFrame)
};
IMPLEMENT_DYNCREATE(TestFrame, CFrameWnd)

// Closing it closes its document, as a drawing's last frame does.
class ClosingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(ClosingFrame)
public:
    void OnClose()
    {
        if (CDocument* doc = GetActiveDocument())
            doc->OnCloseDocument();
        else
            DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ClosingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(ClosingFrame, CFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

// A filled box that moves the layer clock on as it draws, so that a slice
// draws only a few; on a chosen draw it posts a message.
class SlowBox : public KelGraphicRect {
public:
    SlowBox(const KeRect& r, KelLineStyle* line) : KelGraphicRect(Rectangle(r, line)) {}
    void Draw(Kel2Draw* draw, BOOL erase) override
    {
        KelGraphicRect::Draw(draw, erase);
        ++s_draws;
        if (s_draws == s_postAt && s_postTo)
            ::PostMessage(s_postTo, s_post, 0, 0);
        LayerClockStep(100);
    }
    static int s_draws, s_postAt;
    static HWND s_postTo;
    static UINT s_post;
};
int SlowBox::s_draws = 0, SlowBox::s_postAt = 0;
HWND SlowBox::s_postTo = nullptr;
UINT SlowBox::s_post = 0;

// Every waiting message handled (paints are made while windows are
// invalid, so they cannot just be taken away).
void DrainQueue()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A drawing template of test views and frames, and the drawing fixture's
// document joined to it, shown in its first frame.
struct ViewFixture {
    KelDocTemplate docTemplate{0, nullptr, RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(MappedView)};
    Drawing drawing;
    CFrameWnd* frame = nullptr;
    MappedView* view = nullptr;

    ViewFixture()
    {
        // Without a layer view, only the draw layer shows.
        drawing.doc.GetLayerMgr()->SetDrawLayer(drawing.pipes);
        docTemplate.AddDocument(&drawing.doc);
        frame = docTemplate.CreateNewFrame(&drawing.doc, nullptr);
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return;
        frame->MoveWindow(0, 0, kFrameW, kFrameH);
        frame->ShowWindow(SW_SHOW);
        view = dynamic_cast<MappedView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
        EXPECT_NE(view, nullptr);
        PumpAndIdle(docTemplate);
    }
    ~ViewFixture()
    {
        for (CFrameWnd* f : Frames())
            f->DestroyWindow();
        DrainQueue();
        docTemplate.RemoveDocument(&drawing.doc);
    }
    std::vector<CFrameWnd*> Frames()
    {
        std::vector<CFrameWnd*> frames;
        for (POSITION p = drawing.doc.GetFirstViewPosition(); p;)
            if (CView* v = drawing.doc.GetNextView(p))
                frames.push_back(v->GetParentFrame());
        return frames;
    }
};

TEST(KelView, IdleRepaintShowsTheDrawingAsDrawnOnce)
{
    ViewFixture f;
    ASSERT_NE(f.view, nullptr);
    EXPECT_EQ(f.drawing.doc.GetActiveView(), f.view);
    EXPECT_EQ(f.drawing.doc.GetViewCount(), 1);
    EXPECT_EQ(f.drawing.doc.GetClashMgr(), &f.view->GetUpdateMgr()->GetClashMgr());
    const Image reference = ReferenceImage(f.view);
    // Something of the drawing shows, or the comparisons prove little.
    int inked = 0;
    for (COLORREF c : reference)
        inked += c != GetWindowEraseColor();
    EXPECT_GT(inked, 200);

    // A paint (the whole window shown), the whole window scheduled, and a
    // merged region over a scribbled window: each ends as drawn once.
    EXPECT_EQ(WindowImage(f.view), reference);
    f.view->ScheduleFullBkgndRefresh();
    PumpAndIdle(f.docTemplate);
    EXPECT_FALSE(f.view->IsRefreshWaiting());
    EXPECT_EQ(WindowImage(f.view), reference);

    RECT client{};
    f.view->GetClientRect(&client);
    CDC* dc = f.view->GetDC();
    dc->FillSolidRect(0, 0, client.right, client.bottom, RGB(0, 200, 0));
    f.view->ReleaseDC(dc);
    KeRgn part;
    part.CreateRectRgn(20, 10, 120, 90);
    f.view->MergeRgn(part);
    PumpAndIdle(f.docTemplate);
    const Image after = WindowImage(f.view);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const size_t i = size_t(y) * client.right + x;
            const bool inside = x >= 20 && x < 120 && y >= 10 && y < 90;
            ASSERT_EQ(after[i], inside ? reference[i] : RGB(0, 200, 0)) << x << "," << y;
        }
}

namespace {

// Graphics that cross the edges of the partial repaints below, as a file
// or a task leaves them: their enclosures measured.
struct CrossingEdges {
    std::unique_ptr<KelLineStyle> thick = SolidStyle({{40, 0}});   // 10 pixels wide
    std::unique_ptr<KelSymDef> def = std::make_unique<KelSymDef>();
    ViewFixture f;
    SlowBox* far = nullptr;       ///< measured, outside every region
    SlowBox* unknown = nullptr;   ///< far too, but never measured

    KelGraphicLine* Stream(std::initializer_list<KePoint> points, KelLineStyle* style)
    {
        KelGraphicLine* line = GetLibClassCreate()->CreateLine();
        for (const KePoint& p : points)
            line->AddVertx(p, TRUE);
        line->SetStyles(style, style);
        f.drawing.Add(line);
        return line;
    }

    CrossingEdges()
    {
        if (!f.view)
            return;
        KelLineStyle* hair = LiveLines().GetDefaultLineStyle();
        // A thick stream cut by a hairline that ends just past it: the gap
        // reaches further right than the hairline does.
        Stream({{-100, -300}, {-100, 300}}, thick.get());
        Stream({{-400, 0}, {-99, 0}}, hair);
        // A hairline under a thick stream: its gap reaches far above.
        Stream({{150, -300}, {150, 300}}, hair);
        Stream({{140, -100}, {400, -100}}, thick.get());
        // A mesh of hairlines, a gap at each crossing.
        for (int i = 0; i < 5; ++i) {
            Stream({{-300 + 120 * i, -340}, {-300 + 120 * i, 340}}, hair);
            Stream({{-440, -250 + 110 * i}, {440, -250 + 110 * i}}, hair);
        }
        // A symbol with a body in a corner of its own, its snap points
        // shown (the drawing's option): circles of the snap range in pixels
        // about its corners, beyond its enclosure.
        def->SetName(KeString("Tank"));
        auto* body = new KelSLPRect(KeRect(0, 0, 121, 81));
        body->SetBaseStyle(hair);
        def->AddPrimitive(body);
        def->AddSnapPoint(KePoint(0, 0));
        def->AddSnapPoint(KePoint(120, 80));
        KelGraphicSymbol* symbol = GetLibClassCreate()->CreateSymbol();
        symbol->SetStyles(def.get(), def.get());
        symbol->Move(KePoint(-330, -330));
        f.drawing.Add(symbol);
        KelGraphicText* text = GetLibClassCreate()->CreateText();
        text->SetStyles(f.drawing.text->GetBaseStyle(), f.drawing.text->GetBaseStyle());
        text->SetText(KeString("Feed water"));
        text->Move(KePoint(-380, 200));
        f.drawing.Add(text);
        far = new SlowBox(KeRect(300, -340, 340, -300), hair);
        f.drawing.Add(far);
        {
            KeClientDC dc(f.view, TRUE);
            Kel2Draw draw(&dc, f.view->GetOptions());
            KelGraphicList& list = f.drawing.doc.GetGraphicList();
            for (POSITION p = list.GetHeadPosition(); p;)
                static_cast<KelGraphic*>(list.GetNext(p))->CalcAndUpdateDisplayEnclosure(&draw);
        }
        unknown = new SlowBox(KeRect(340, -340, 380, -300), hair);
        f.drawing.Add(unknown);
        // A hairline added after the measuring: it crosses every region.
        Stream({{-440, 20}, {440, 20}, {440, 30}}, hair);
    }
};

} // namespace

// Partial repaints, their edges through the graphics and the clash gaps:
// what lies outside is not drawn (or clash-detected), and the area shows
// as the drawing drawn once while the rest of the window is kept.
TEST(KelView, PartialRepaintsLeaveOutWhatMissesThemAndShowTheDrawingAsDrawnOnce)
{
    CrossingEdges c;
    ASSERT_NE(c.f.view, nullptr);
    MappedView* view = c.f.view;
    ASSERT_TRUE(view->GetOptions()->IsLineClashDetection());
    ASSERT_TRUE(view->GetOptions()->IsShowSnapPoints());
    ASSERT_TRUE(c.far->GetDisplayEnclosure().IsRectEmpty() == FALSE);
    ASSERT_TRUE(c.unknown->GetDisplayEnclosure().IsRectEmpty());
    // With the grid shown: its dots must fall where the whole repaint
    // puts them.
    view->GetOptions()->GetGrid().SetGrid(FALSE);
    const Image withoutGrid = ReferenceImage(view);
    view->GetOptions()->GetGrid().SetGrid(TRUE);
    KelClashMgr all;
    Kel2Draw draw(nullptr, view->GetOptions(), view->GetOptions()->GetActiveView());
    all.DetectAllLineClashes(c.f.drawing.doc.GetGraphicList(), &draw);
    const Image reference = ReferenceImage(view);
    ASSERT_NE(reference, withoutGrid) << "the grid shows";
    RECT client{};
    view->GetClientRect(&client);

    // Logical rectangles, one or two a repaint.
    const struct {
        const char* what;
        std::vector<KeRect> areas;
    } cases[] = {
        {"right of the hairline's end, over the thick stream's gap", {KeRect(-95, -40, 100, 40)}},
        {"the thick stream's edge through its gap", {KeRect(-116, -30, -40, 60)}},
        {"above the thick horizontal, through the hairline's gap", {KeRect(100, -80, 220, 40)}},
        {"an edge along a mesh line's gap", {KeRect(-320, -150, -150, -132)}},
        {"through the symbol and its snap circle", {KeRect(-350, -300, -250, -270)}},
        {"past the symbol's corner, its snap circle only", {KeRect(-362, -362, -346, -346)}},
        {"through the text", {KeRect(-400, 190, -330, 230)}},
        {"a symbol's old and new places", {KeRect(-310, -260, -230, -200), KeRect(-170, -120, -90, -60)}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        CDC* dc = view->GetDC();
        dc->FillSolidRect(0, 0, client.right, client.bottom, RGB(0, 200, 0));
        view->ReleaseDC(dc);
        std::vector<KeRect> device;
        CArray<KeRect, KeRect&> rects;
        {
            KeClientDC prepared(view, TRUE);
            for (KeRect r : t.areas) {
                prepared.LPtoDP(&r);
                r.NormalizeRect();
                device.push_back(r);
                rects.Add(r);
            }
        }
        SlowBox::s_draws = 0;
        view->InvalidateRectList(rects);
        PumpAndIdle(c.f.docTemplate);
        EXPECT_FALSE(view->IsRefreshWaiting());
        EXPECT_EQ(SlowBox::s_draws, 1) << "the measured box far off is left out, the unmeasured one drawn";
        const Image after = WindowImage(view);
        int differ = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                bool inside = false;
                for (const KeRect& r : device)
                    inside = inside || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                const size_t i = size_t(y) * client.right + x;
                if (after[i] != (inside ? reference[i] : RGB(0, 200, 0)) && differ++ < 5)
                    ADD_FAILURE() << x << "," << y << (inside ? " inside " : " outside ");
            }
        EXPECT_EQ(differ, 0);
        EXPECT_LT(view->GetUpdateMgr()->GetClashMgr().GetCount(), all.GetCount())
            << "only the streams near the area are clash-detected";
    }
}

TEST(KelView, AWaitingReleaseEndsTheIdlePassAndTheNextOneFinishes)
{
    LayerClockUseSteps(TRUE);
    {
        ViewFixture f;
        ASSERT_NE(f.view, nullptr);
        for (int i = 0; i < 12; ++i)
            f.drawing.Add(new SlowBox(KeRect(-400 + 60 * i, -200, -360 + 60 * i, -150), LiveLines().GetDefaultLineStyle()));
        SlowBox::s_draws = 0;
        SlowBox::s_postAt = 4;   // within the second slice (three boxes a slice)
        SlowBox::s_postTo = f.view->m_hWnd;
        SlowBox::s_post = WM_LBUTTONUP;
        f.view->ScheduleFullBkgndRefresh();
        f.docTemplate.OnIdle();
        EXPECT_EQ(SlowBox::s_draws, 6) << "the pass ends after the slice in which the release came";
        EXPECT_TRUE(f.view->IsRefreshWaiting());
        MSG msg;
        ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, UINT(WM_LBUTTONUP)) << "the release is left to the program";
        EXPECT_FALSE(f.docTemplate.IsIdleStop()) << "the walk clears the flag it stopped on";
        SlowBox::s_postTo = nullptr;
        DrainQueue();
        f.docTemplate.OnIdle();
        EXPECT_EQ(SlowBox::s_draws, 12);
        EXPECT_FALSE(f.view->IsRefreshWaiting());
        EXPECT_EQ(WindowImage(f.view), ReferenceImage(f.view));
    }
    LayerClockUseSteps(FALSE);
}

// A repaint gathers what it draws at its start: graphics removed (and
// deleted) or added between its slices send it back to the list's head,
// so nothing gone is drawn and nothing new is missed.
TEST(KelView, GraphicsRemovedOrAddedBetweenSlicesStartTheSlicesOver)
{
    LayerClockUseSteps(TRUE);
    {
        ViewFixture f;
        ASSERT_NE(f.view, nullptr);
        std::vector<SlowBox*> boxes;
        for (int i = 0; i < 9; ++i) {
            boxes.push_back(new SlowBox(KeRect(-400 + 60 * i, -200, -360 + 60 * i, -150), LiveLines().GetDefaultLineStyle()));
            f.drawing.Add(boxes.back());
        }
        SlowBox::s_draws = 0;
        f.view->ScheduleFullBkgndRefresh();
        // Scheduled, the whole client taken in, then a first slice of
        // three boxes.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(f.view->DoUpdate());
        ASSERT_EQ(SlowBox::s_draws, 3);
        KelGraphicList& list = f.drawing.doc.GetGraphicList();
        POSITION gone = list.Find(boxes[6]);
        ASSERT_TRUE(gone != nullptr);
        list.RemoveAt(gone);
        delete boxes[6];
        f.drawing.Add(new SlowBox(KeRect(-400, -100, -360, -50), LiveLines().GetDefaultLineStyle()));
        while (f.view->DoUpdate()) {
        }
        EXPECT_EQ(SlowBox::s_draws, 3 + 9) << "the eight boxes left and the new one, from the head again";
        EXPECT_EQ(WindowImage(f.view), ReferenceImage(f.view));
    }
    LayerClockUseSteps(FALSE);
}

// Under the address checker: an idle pass whose pumped message closes the
// view, or the document with it, touches nothing of theirs afterwards.
TEST(KelView, AViewOrDocumentClosedByAPumpedMessageStopsTheIdleWalk)
{
    for (bool closeDocument : {false, true}) {
        SCOPED_TRACE(closeDocument ? "document" : "view");
        LayerClockUseSteps(TRUE);
        KelDocTemplate docTemplate{0, nullptr,
                                   closeDocument ? RUNTIME_CLASS(ClosingFrame) : RUNTIME_CLASS(TestFrame),
                                   RUNTIME_CLASS(MappedView)};
        EnsureLiveStyles();
        auto* doc = new KelDoc;
        docTemplate.AddDocument(doc);
        for (int i = 0; i < 9; ++i)
            doc->GetGraphicList().AddTail(
                new SlowBox(KeRect(60 * i, 0, 60 * i + 40, 40), LiveLines().GetDefaultLineStyle()));
        CFrameWnd* first = docTemplate.CreateNewFrame(doc, nullptr);
        CFrameWnd* second = docTemplate.CreateNewFrame(doc, nullptr);
        ASSERT_TRUE(first && second);
        auto* view = dynamic_cast<KelView*>(first->GetDlgItem(AFX_IDW_PANE_FIRST));
        ASSERT_NE(view, nullptr);
        DrainQueue();
        view->ScheduleFullBkgndRefresh();
        SlowBox::s_draws = 0;
        SlowBox::s_postAt = 2;
        SlowBox::s_postTo = first->m_hWnd;
        SlowBox::s_post = WM_CLOSE;
        docTemplate.OnIdle();
        SlowBox::s_postTo = nullptr;
        EXPECT_EQ(SlowBox::s_draws, 3) << "the close came in the first slice, handled after it";
        EXPECT_FALSE(docTemplate.IsIdleStop());
        if (closeDocument) {
            EXPECT_TRUE(docTemplate.GetFirstDocPosition() == nullptr) << "the document closed itself";
        } else {
            EXPECT_EQ(doc->GetViewCount(), 1);
            doc->OnCloseDocument();
        }
        DrainQueue();
        LayerClockUseSteps(FALSE);
    }
}

// Three views with their own grids and frames' places, stored and read
// into a fresh document of the same template, are stored again the same.
TEST(KelView, ThreeViewRecordsComeBackAsThreeViews)
{
    ViewFixture f;
    ASSERT_NE(f.view, nullptr);
    CFrameWnd* second = f.docTemplate.CreateNewFrame(&f.drawing.doc, nullptr);
    CFrameWnd* third = f.docTemplate.CreateNewFrame(&f.drawing.doc, nullptr);
    ASSERT_TRUE(second && third);
    f.frame->MoveWindow(10, 20, 300, 200);
    second->MoveWindow(40, 50, 320, 240);
    third->MoveWindow(70, 80, 200, 150);
    third->ShowWindow(SW_MAXIMIZE);
    auto viewOf = [](CFrameWnd* frame) { return dynamic_cast<KelView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)); };
    viewOf(second)->GetOptions()->GetGrid().SetGrid(FALSE);   // shown by default
    viewOf(third)->GetOptions()->GetGrid().SetGridSpacing(127.0);
    ASSERT_EQ(f.drawing.doc.GetViewCount(), 3);
    const ByteVec stored = StoreBytes([&](KeArchive& ar) { f.drawing.doc.StoreViews(ar); });
    // Count, then per view: grid spacing (double), grid flags, 44, placement.
    ASSERT_EQ(stored.size(), 2u + 3 * (8 + 1 + 2 + 44));
    EXPECT_EQ(stored[0], 3);
    EXPECT_EQ(stored[2 + 9], 44);
    const BYTE* firstPlacement = stored.data() + 2 + 11;
    EXPECT_EQ(firstPlacement[0], 44) << "the placement's own length";
    EXPECT_EQ(firstPlacement[8], SW_SHOWNORMAL);
    EXPECT_EQ(firstPlacement[28], 10) << "normal rectangle's left";
    EXPECT_EQ(firstPlacement[36] | firstPlacement[37] << 8, 10 + 300) << "and right";
    EXPECT_EQ(stored[2 + 2 * 55 + 11 + 8], SW_SHOWMAXIMIZED);
    // The record as an independent decoder of its layout reads it.
    RECT r1{}, r2{}, r3{};
    f.frame->GetWindowRect(&r1);
    second->GetWindowRect(&r2);
    third->GetWindowRect(&r3);
    auto line = [](const char* grid, int show, const RECT& r) {
        return std::string("grid ") + grid + " placement 44 length 44 flags 0 show " + std::to_string(show) +
               " min -1,-1 max -1,-1 normal " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + "\n";
    };
    EXPECT_EQ(RunPythonDecoder(TW_DETECT_FIXTURES "/decode-body.py", stored, {"views"}),
              "views 3\n" + line("50.0 on", SW_SHOWNORMAL, r1) + line("50.0 off", SW_SHOWNORMAL, r2) +
                  line("127.0 on", SW_SHOWMAXIMIZED, RECT{70, 80, 270, 230}) + "rest 0\n");

    KelDocTemplate otherTemplate{0, nullptr, RUNTIME_CLASS(TestFrame), RUNTIME_CLASS(MappedView)};
    KelDoc other;
    otherTemplate.AddDocument(&other);
    CFrameWnd* otherFirst = otherTemplate.CreateNewFrame(&other, nullptr);
    ASSERT_NE(otherFirst, nullptr);
    LoadBytes(stored, [&](KeArchive& ar) { other.LoadViews(ar); });
    EXPECT_EQ(other.GetViewCount(), 3);
    EXPECT_EQ(StoreBytes([&](KeArchive& ar) { other.StoreViews(ar); }), stored);
    std::vector<CFrameWnd*> frames;
    for (POSITION p = other.GetFirstViewPosition(); p;)
        frames.push_back(other.GetNextView(p)->GetParentFrame());
    for (CFrameWnd* fr : frames)
        fr->DestroyWindow();
    DrainQueue();
    otherTemplate.RemoveDocument(&other);
}

// Records of other placement lengths and hostile placements leave the
// frame where it is; the next record still reads right.
TEST(KelView, PlacementsThatAreNotSoundLeaveTheFrame)
{
    struct Case {
        const char* name;
        WORD length;
        DWORD ownLength, show;
        LONG left, top, right, bottom;
        bool applied;
    };
    const Case cases[] = {
        {"length 0", 0, 44, 1, 0, 0, 0, 0, false},
        {"length 12 skipped", 12, 44, 1, 0, 0, 0, 0, false},
        {"sound", 44, 44, 1, 30, 40, 330, 260, true},
        {"own length not 44", 44, 40, 1, 30, 40, 330, 260, false},
        {"hidden", 44, 44, SW_HIDE, 30, 40, 330, 260, false},
        {"show command unknown", 44, 44, 99, 30, 40, 330, 260, false},
        {"reversed", 44, 44, 1, 330, 40, 30, 260, false},
        {"empty", 44, 44, 1, 30, 40, 30, 260, false},
        {"off the screen", 44, 44, 1, 20000, 20000, 20300, 20200, false},
        {"at the ends of the range", 44, 44, 1, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, false},
    };
    ViewFixture f;
    ASSERT_NE(f.view, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.frame->MoveWindow(5, 6, kFrameW, kFrameH);
        f.frame->ShowWindow(SW_SHOWNORMAL);
        Bytes b;
        b.u16(2);
        for (int record = 0; record < 2; ++record) {
            b.u32(0).u32(0x40490000).u8(record == 1 ? 1 : 0);   // spacing 50, the second shown
            b.u16(record == 0 ? c.length : 0);
            if (record == 0 && c.length == 44)
                b.u32(c.ownLength).u32(0).u32(c.show).u32(DWORD(-1)).u32(DWORD(-1)).u32(DWORD(-1)).u32(DWORD(-1))
                    .u32(DWORD(c.left)).u32(DWORD(c.top)).u32(DWORD(c.right)).u32(DWORD(c.bottom));
            else if (record == 0)
                b.zeros(c.length);
        }
        // The second record has no view: it is read past.
        LoadBytes(b.v, [&](KeArchive& ar) { f.drawing.doc.LoadViews(ar); });
        // A second record made a frame; close it again.
        std::vector<CFrameWnd*> frames = f.Frames();
        for (CFrameWnd* fr : frames)
            if (fr != f.frame)
                fr->DestroyWindow();
        DrainQueue();
        RECT r{};
        f.frame->GetWindowRect(&r);
        if (c.applied) {
            EXPECT_EQ(r.left, c.left);
            EXPECT_EQ(r.right, c.right);
            EXPECT_EQ(r.bottom, c.bottom);
        } else {
            EXPECT_EQ(r.left, 5);
            EXPECT_EQ(r.top, 6);
            EXPECT_EQ(r.right, 5 + kFrameW);
        }
        EXPECT_TRUE(f.frame->IsWindowVisible());
    }
    // A placement cut short is the end of the file.
    Bytes cut;
    cut.u16(1).u32(0).u32(0x40490000).u8(0).u16(44).zeros(20);
    EXPECT_EQ(LoadCause(cut.v, [&](KeArchive& ar) { f.drawing.doc.LoadViews(ar); }), CArchiveException::endOfFile);
}

struct PaneState : CCmdUI {
    int enabled = -1;
    CString text = "untouched";
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
    void SetText(LPCSTR t) override { text = t; }
    int checked = -1;
    void SetCheck(int c) override { checked = c; }
};

PaneState AskUpdate(KelView* view, UINT id)
{
    PaneState ui;
    ui.m_nID = id;
    ui.DoUpdate(view, FALSE);
    return ui;
}

TEST(KelView, ScalePaneShowsOneArrowOrSymbolsScaleInAnyLocale)
{
    ViewFixture f;
    ASSERT_NE(f.view, nullptr);
    f.drawing.symbol->SetScale(1.5f, 1.0f);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        const std::string was = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "locale not installed";
        f.drawing.symbol->SetSelected(TRUE);
        PaneState one = AskUpdate(f.view, ID_KEL_SCALE_PANE);
        EXPECT_EQ(one.enabled, 1);
        EXPECT_STREQ(one.text, "Scale%:\t150.0,\t100.0");
        f.drawing.stream->SetSelected(TRUE);
        PaneState two = AskUpdate(f.view, ID_KEL_SCALE_PANE);
        EXPECT_EQ(two.enabled, 0);
        EXPECT_STREQ(two.text, "untouched");
        f.drawing.symbol->SetSelected(FALSE);
        PaneState line = AskUpdate(f.view, ID_KEL_SCALE_PANE);
        EXPECT_EQ(line.enabled, -1) << "a lone stream leaves the pane as it is";
        EXPECT_STREQ(line.text, "untouched");
        f.drawing.stream->SetSelected(FALSE);
        EXPECT_EQ(AskUpdate(f.view, ID_KEL_SCALE_PANE).enabled, 0) << "nothing selected";
        std::setlocale(LC_ALL, was.c_str());
    }
}

TEST(KelView, TogglesChangeTheOptionMarkTheDrawingAndCheckTheirItem)
{
    struct Case {
        UINT id;
        BOOL (*on)(KelOptions*);
    };
    const Case cases[] = {
        {ID_KEL_GRID, [](KelOptions* o) { return o->IsGrid(); }},
        {ID_KEL_AUTOROUTING, [](KelOptions* o) { return o->IsAutoRoute(); }},
        {ID_KEL_MAINTAIN_ASPECT_RATIO, [](KelOptions* o) { return o->IsMaintainAspectRatio(); }},
        {ID_KEL_DRAGDROP_COPY, [](KelOptions* o) { return o->IsDragDropModeCopy(); }},
        {ID_KEL_COLOR_ON, [](KelOptions* o) { return o->IsColorOn(); }},
        {ID_KEL_UPDATE_DEFAULT_ATTR, [](KelOptions* o) { return o->IsUpdateDefaultAttr(); }},
    };
    ViewFixture f;
    ASSERT_NE(f.view, nullptr);
    KelOptions* options = f.view->GetOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        for (int round = 0; round < 2; ++round) {
            f.drawing.doc.SetModifiedFlag(FALSE);
            const BOOL before = c.on(options);
            options->SetOrthoLines(TRUE);
            // As a menu or accelerator sends it: through the queue.
            ASSERT_TRUE(f.view->PostMessage(WM_COMMAND, MAKEWPARAM(WORD(c.id), 0), 0));
            DrainQueue();
            EXPECT_NE(c.on(options), before);
            EXPECT_TRUE(f.drawing.doc.IsModified());
            EXPECT_EQ(AskUpdate(f.view, c.id).checked, c.on(options) ? 1 : 0);
            if (c.id == ID_KEL_AUTOROUTING) {
                EXPECT_EQ(options->IsOrthoLines(), !c.on(options)) << "routing on turns orthogonal lines off";
            }
        }
    }
    // The view's own no-op commands are handled and enabled.
    for (UINT id : {ID_KEL_NOTHING_32839, ID_KEL_NOTHING_32919, ID_KEL_NOTHING_32920}) {
        EXPECT_TRUE(f.view->OnCmdMsg(id, CN_COMMAND, nullptr, nullptr)) << id;
        EXPECT_EQ(AskUpdate(f.view, id).enabled, 1) << id;
    }
    EXPECT_TRUE(f.view->OnCmdMsg(ID_KEL_NOTHING_32770, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(f.view->SendMessage(KelPromptUpdateLibMessage(), 0, 0), 0);
    // The cursor is the tools' in the client area only.
    EXPECT_TRUE(f.view->SendMessage(WM_SETCURSOR, WPARAM(f.view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
}

TEST(KelView, ContextMenuIsTheResourcesFirstPopupTrackedAtThePoint)
{
    KelContextMenu menu;
    ASSERT_TRUE(menu.m_hMenu != nullptr);
    UINT pos = 0;
    EXPECT_TRUE(menu.GetItemPos(32857u, pos));
    EXPECT_TRUE(menu.GetItemPos(32858u, pos));
    CString build;
    ASSERT_TRUE(build.LoadString(IDS_KEL_BUILD_SYMBOL_IN));
    EXPECT_TRUE(menu.GetItemPos(build, pos)) << "the popup is found by string 154";
    KePoint at(40, 30);
    EXPECT_FALSE(menu.TrackMenu(at)) << "no main window to own it";
    CWinApp app("Context menu test");
    auto* main = new TestFrame;
    ASSERT_TRUE(main->LoadFrame(0));
    app.m_pMainWnd = main;
    // Dismissed: nobody here handles its commands, so all are disabled.
    UiScript::AnswerMenu(0);
    menu.TrackMenu(at);
    ASSERT_FALSE(UiScript::Requests().empty());
    EXPECT_EQ(UiScript::Requests().back().text.Left(21), CString("Cancel Task|End Task|"));
    EXPECT_EQ(UiScript::Requests().back().kind, UiRequest::menu);
    EXPECT_TRUE(UiScript::Requests().back().flags & TPM_RIGHTBUTTON);
    main->DestroyWindow();
    DrainQueue();
}

} // namespace
