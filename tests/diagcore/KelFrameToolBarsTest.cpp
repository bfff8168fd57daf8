// The frame toolbars as the builder leaves them: the items of each bar,
// where the combos and the sample sit, titles and docking by owner, a
// missing bitmap, and one set of the framework's bars per frame.
#include "diagcore/interaction/KelFrameToolBars.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "platform/CDC.h"
#include "platform/CToolBar.h"
#include "platform/ResourceApi.h"
#include "platform/ResourceModule.h"
#include "tests/diagcore/BarFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <strings.h>

namespace {

// One item: its id, whether it is a separator, its left and right edges.
struct Item {
    UINT id;
    BOOL separator;
    LONG left, right;
};

// Buttons are 23 pixels (16 of image and the frame), separators 8 unless
// they carry a control.
const std::vector<Item> kStandard = {
    {32900, 0, 0, 23},      {57601, 0, 23, 46},     {57603, 0, 46, 69},     {0, 1, 69, 77},
    {57635, 0, 77, 100},    {57634, 0, 100, 123},   {57637, 0, 123, 146},   {0, 1, 146, 154},
    {57607, 0, 154, 177},   {57664, 0, 177, 200},   {0, 1, 200, 208},       {57643, 0, 208, 231},
    {57644, 0, 231, 254},   {0, 1, 254, 262},       {32878, 0, 262, 285},   {0, 1, 285, 293},
    {60100, 0, 293, 316},   {60101, 0, 316, 339},   {60102, 0, 339, 362},   {32868, 0, 362, 385},
    {32869, 0, 385, 408},   {0, 1, 408, 416},       {60110, 0, 416, 439},   {60112, 0, 439, 462},
    {60103, 0, 462, 485},   {32855, 0, 485, 508},   {32815, 0, 508, 531},
};
const std::vector<Item> kDrawing = {
    {60000, 0, 0, 23},   {60007, 0, 23, 46},   {60010, 0, 46, 69},   {60011, 0, 69, 92},
    {0, 1, 92, 100},     {60001, 0, 100, 123}, {60002, 0, 123, 146}, {60003, 0, 146, 169},
    {60004, 0, 169, 192}, {32896, 0, 192, 215}, {60005, 1, 215, 375}, {60006, 1, 375, 400},
};
const std::vector<Item> kLayers = {{60020, 1, 0, 160}, {60021, 1, 160, 320}, {32902, 0, 320, 343}};
const std::vector<Item> kShapes = {
    {60012, 0, 0, 23},    {60013, 0, 23, 46},   {60014, 0, 46, 69},   {60015, 0, 69, 92},
    {60016, 0, 92, 115},  {60017, 0, 115, 138}, {60018, 0, 138, 161}, {60001, 0, 161, 184},
    {60004, 0, 184, 207}, {32876, 0, 207, 230},
};

void ExpectItems(const CToolBar& bar, const std::vector<Item>& want, LONG top)
{
    ASSERT_EQ(bar.GetCount(), int(want.size()));
    for (int i = 0; i < bar.GetCount(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        UINT id = 0, style = 0;
        int image = 0;
        bar.GetButtonInfo(i, id, style, image);
        EXPECT_EQ(id, want[size_t(i)].id);
        EXPECT_EQ((style & TBBS_SEPARATOR) != 0, want[size_t(i)].separator != 0);
        RECT r{};
        bar.GetItemRect(i, &r);
        EXPECT_EQ(r.left, want[size_t(i)].left);
        EXPECT_EQ(r.right, want[size_t(i)].right);
        EXPECT_EQ(r.top, top);
    }
}

RECT ChildRect(CWnd* bar, CWnd* child)
{
    RECT r{};
    child->GetWindowRect(&r);
    bar->ScreenToClient(&r);
    return r;
}

std::string Title(CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text.GetString();
}

} // namespace

TEST(FrameToolBars, EachBarHoldsItsItemsWithTheControlsAtTheirSeparators)
{
    BarDrawing b;
    ASSERT_TRUE(b.built);
    const KelFrameBarSet set = b.Set();
    ASSERT_NE(set.drawingBar, nullptr);
    ASSERT_NE(set.layersBar, nullptr);
    {
        SCOPED_TRACE("Standard");
        ExpectItems(b.standard, kStandard, 0);
        EXPECT_EQ(b.standard.GetDlgCtrlID(), int(AFX_IDW_TOOLBAR));
    }
    {
        SCOPED_TRACE("Drawing");
        ExpectItems(*set.drawingBar, kDrawing, 1);
        EXPECT_EQ(set.drawingBar->GetDlgCtrlID(), 32852);
    }
    {
        SCOPED_TRACE("Layers and Views");
        ExpectItems(*set.layersBar, kLayers, 1);
        EXPECT_EQ(set.layersBar->GetDlgCtrlID(), 32897);
    }
    {
        SCOPED_TRACE("Shapes");
        ExpectItems(b.shapes, kShapes, 1);
        EXPECT_EQ(b.shapes.GetDlgCtrlID(), 32851);
    }
    // The controls followed the deleted Rotate 90: tops stay where made.
    const RECT combo = ChildRect(set.drawingBar, &b.toolCombo);
    EXPECT_EQ(combo.left, 215);
    EXPECT_EQ(combo.top, 1);
    EXPECT_EQ(combo.right - combo.left, 160);
    const RECT sample = ChildRect(set.drawingBar, &b.sample);
    EXPECT_EQ(sample.left, 375);
    EXPECT_EQ(sample.top, -1);
    EXPECT_EQ(sample.bottom, 24);
    EXPECT_EQ(ChildRect(set.layersBar, set.layerCombo).left, 0);
    EXPECT_EQ(ChildRect(set.layersBar, set.layerViewCombo).left, 160);
    EXPECT_EQ(Title(&b.sample), "MF_SAMPLEWND");

    for (KeComboBox* c : {&b.toolCombo, set.layerCombo, set.layerViewCombo}) {
        EXPECT_TRUE(c->SendMessage(CB_GETEXTENDEDUI));
        EXPECT_TRUE(c->GetStyle() & CBS_SORT);
        EXPECT_NE(c->GetFont(), nullptr);
    }
    // The Shapes bar waits hidden for symbol generation.
    EXPECT_TRUE(b.standard.IsVisible());
    EXPECT_TRUE(set.drawingBar->IsVisible());
    EXPECT_TRUE(set.layersBar->IsVisible());
    EXPECT_FALSE(b.shapes.IsVisible());
    for (CToolBar* bar : {static_cast<CToolBar*>(&b.standard), static_cast<CToolBar*>(set.drawingBar),
                          static_cast<CToolBar*>(set.layersBar), static_cast<CToolBar*>(&b.shapes)}) {
        const DWORD style = bar->GetBarStyle();
        EXPECT_EQ(style & (CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC),
                  DWORD(CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC));
        EXPECT_EQ(bar == &b.standard, !(style & CBRS_HIDE_INPLACE));
    }
}

TEST(FrameToolBars, BarsAreTitledAndDockedOnlyWhenFrameAndOwnerAreOne)
{
    for (BOOL viewOwns : {FALSE, TRUE}) {
        SCOPED_TRACE(viewOwns ? "the view owns" : "the frame owns");
        BarDrawing b(viewOwns);
        ASSERT_TRUE(b.built);
        CWnd* owner = viewOwns ? static_cast<CWnd*>(b.d.View()) : b.Frame();
        const KelFrameBarSet set = b.Set();
        const struct {
            CToolBar* bar;
            const char* title;
            UINT side;
            int row;
        } bars[] = {{&b.standard, "Standard", AFX_IDW_DOCKBAR_TOP, 0},
                    {set.drawingBar, "Drawing", AFX_IDW_DOCKBAR_TOP, 1},
                    {set.layersBar, "Layers and Views", AFX_IDW_DOCKBAR_TOP, 2},
                    {&b.shapes, "Shapes", AFX_IDW_DOCKBAR_BOTTOM, 0}};
        for (const auto& bar : bars) {
            SCOPED_TRACE(bar.title);
            EXPECT_EQ(bar.bar->GetOwner(), owner);
            EXPECT_EQ(Title(bar.bar), viewOwns ? "" : bar.title);
            EXPECT_EQ(bar.bar->GetDockSide(), viewOwns ? 0u : bar.side);
            EXPECT_EQ(bar.bar->GetDockStyle(), viewOwns ? 0u : DWORD(CBRS_ALIGN_ANY));
            // Each docked bar takes a row of its own, in the order docked.
            if (!viewOwns) {
                EXPECT_EQ(bar.bar->GetDockRow(), bar.row);
            }
        }
    }
}

TEST(FrameToolBars, AMissingBitmapEndsTheBuilderWithFalse)
{
    // The program's module without bitmap 130: its other images stand in a
    // module of their own while the real one is out of the look-ups.
    HINSTANCE program = ::GetModuleHandle("tarnwick");
    ASSERT_TRUE(program != nullptr);
    ResourceBytes standardBytes, shapesBytes;
    ASSERT_TRUE(AfxFindResourceBytes(program, rcformat::typeBitmap, MAKEINTRESOURCE(128), standardBytes));
    ASSERT_TRUE(AfxFindResourceBytes(program, rcformat::typeToolbar, MAKEINTRESOURCE(172), shapesBytes));
    const rcformat::Entry entries[] = {
        {rcformat::typeBitmap, 128, nullptr, standardBytes.data, standardBytes.size},
        {rcformat::typeToolbar, 172, nullptr, shapesBytes.data, shapesBytes.size},
    };
    const int setsBefore = GetFrameBarSetCount();
    {
        ResourceModuleWithdrawal out(program);
        ResourceModuleRegistration partial("nodrawingbitmap", rcformat::roleLibrary, entries, 2);
        BarDrawing b;
        EXPECT_FALSE(b.built);
        // Standard was whole before the Drawing bar failed.
        EXPECT_EQ(b.standard.GetCount(), 27);
        EXPECT_EQ(b.Set().drawingBar->GetCount(), 0);
        EXPECT_EQ(b.Set().layersBar, nullptr);
    }
    {
        ResourceModuleWithdrawal out(program);
        BarDrawing b;
        EXPECT_FALSE(b.built);
        EXPECT_EQ(b.standard.GetCount(), 0);
    }
    // The half-built set went with its frame.
    EXPECT_EQ(GetFrameBarSetCount(), setsBefore);
}

TEST(FrameToolBars, LayerCombosListTheirItemsSorted)
{
    BarDrawing b;
    ASSERT_TRUE(b.built);
    KelLayerMgr* layers = b.d.doc.GetLayerMgr();
    for (const char* name : {"Zeta", "alpha", "Mid"}) {
        auto* layer = new KelLayer;
        layer->SetName(name);
        layers->AddNewLayer(layer);
    }
    b.d.TaskMgr()->UpdateTimeStamp();
    b.d.TaskMgr()->SetTimeStamp(b.d.TaskMgr()->GetTimeStamp() + 1);
    b.Idle();
    const std::vector<std::string> listed = ComboItems(b.Set().layerCombo);
    // Added in manager order; the control sorts, case aside.
    const std::string first = b.d.layer->GetName().GetString();
    std::vector<std::string> want = {"alpha", "Mid", "Zeta"};
    want.insert(std::lower_bound(want.begin(), want.end(), first,
                                 [](const std::string& a, const std::string& c) { return strcasecmp(a.c_str(), c.c_str()) < 0; }),
                first);
    EXPECT_EQ(listed, want);
}

TEST(FrameToolBars, EachFrameHasItsOwnSetAndNoneOutlivesItsFrame)
{
    const int before = GetFrameBarSetCount();
    auto one = std::make_unique<BarDrawing>();
    auto two = std::make_unique<BarDrawing>();
    ASSERT_TRUE(one->built);
    ASSERT_TRUE(two->built);
    EXPECT_EQ(GetFrameBarSetCount(), before + 2);
    const KelFrameBarSet a = one->Set(), b = two->Set();
    EXPECT_NE(a.drawingBar, b.drawingBar);
    EXPECT_NE(a.layerCombo, b.layerCombo);
    EXPECT_EQ(a.drawingBar->GetParent(), one->Frame());
    EXPECT_EQ(b.drawingBar->GetParent(), two->Frame());
    one.reset();
    EXPECT_EQ(GetFrameBarSetCount(), before + 1);
    // The other frame's bars are untouched.
    EXPECT_TRUE(::IsWindow(b.drawingBar->m_hWnd));
    EXPECT_TRUE(::IsWindow(b.layerViewCombo->m_hWnd));
    EXPECT_EQ(two->Set().drawingBar, b.drawingBar);
    two.reset();
    EXPECT_EQ(GetFrameBarSetCount(), before);
}

namespace {
// Sees the erase that painting the frame part sends.
class WatchedBar : public KelToolBar {
public:
    BOOL OnEraseBkgnd(CDC* dc)
    {
        erasedWithDc = dc && dc->GetSafeHdc();
        return TRUE;
    }
    BOOL erasedWithDc = FALSE;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(WatchedBar, KelToolBar)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()
} // namespace

TEST(FrameToolBars, PaintingTheFramePartErasesTheBarThroughTheWindowDc)
{
    TaskDrawing d;
    WatchedBar bar;
    ASSERT_TRUE(bar.CreateEx(d.framed->frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 1, 0, 1),
                             32852));
    bar.SendMessage(WM_NCPAINT, 1);
    EXPECT_TRUE(bar.erasedWithDc);
}
