#include "diagcore/interaction/KelFrameToolBars.h"

#include "diagcore/interaction/KelToolBar.h"
#include "platform/CFrameWnd.h"
#include "platform/CGdiObject.h"
#include "platform/WinStyles.h"
#include "uibase/KeComboBox.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kIdDrawingBar = 32852;
constexpr UINT kIdLayersBar = 32897;
constexpr UINT kIdShapesBar = 32851;
constexpr UINT kIdToolCombo = 60005;
constexpr UINT kIdSample = 60006;
constexpr UINT kIdLayerCombo = 60020;
constexpr UINT kIdLayerViewCombo = 60021;
constexpr UINT kIdRotate90 = 32908;
constexpr UINT kBitmapStandard = 128;
constexpr UINT kBitmapDrawing = 130;
constexpr UINT kBitmapLayers = 173;
constexpr UINT kToolbarShapes = 172;
constexpr int kComboWidth = 160;
constexpr int kComboDrop = 200;
constexpr int kSampleWidth = 25;

const UINT kStandardButtons[] = {
    32900, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664, 0, 57643, 57644, 0,
    32878, 0, 60100, 60101, 60102, 32868, 32869, 0, 60110, 60112, 60103, 32855, 32815,
};
const UINT kDrawingButtons[] = {
    60000, 60007, kIdRotate90, 60010, 60011, 0, 60001, 60002, 60003, 60004, 32896, 0, 0,
};
const UINT kLayersButtons[] = {0, 0, 32902};

// One frame's set of the framework's bars and combos. Each piece ends
// with its window; the set with its last piece.
struct FrameSet;
std::vector<FrameSet*>& Sets()
{
    static std::vector<FrameSet*> sets;
    return sets;
}

struct FrameSet {
    HWND frame = nullptr;
    KelFrameBarSet pieces;
    int alive = 0;

    void Gone(CWnd* piece)
    {
        KelFrameBarSet& p = pieces;
        if (piece == p.drawingBar) p.drawingBar = nullptr;
        if (piece == p.layersBar) p.layersBar = nullptr;
        if (piece == p.layerCombo) p.layerCombo = nullptr;
        if (piece == p.layerViewCombo) p.layerViewCombo = nullptr;
        if (--alive > 0)
            return;
        auto& sets = Sets();
        sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
        delete this;
    }
};

// The set's pieces delete themselves once their windows have ended.
template <class Base>
class SetPiece : public Base {
public:
    explicit SetPiece(FrameSet* set) : m_set(set) { ++set->alive; }
    void PostNcDestroy() override
    {
        m_set->Gone(this);
        AfxDeleteWindowObject(this);
    }

private:
    FrameSet* m_set;
};

void AddBarStyles(CToolBar* bar)
{
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
}

// A bar made, its images and buttons set, its owner given.
BOOL MakeBar(CToolBar* bar, CFrameWnd* frame, CWnd* owner, DWORD style, const CRect& borders, UINT id, UINT bitmap,
             const UINT* buttons, int count)
{
    if (!bar->CreateEx(frame, TBSTYLE_FLAT, style, borders, id))
        return FALSE;
    if (!bar->LoadBitmap(bitmap) || !bar->SetButtons(buttons, count))
        return FALSE;
    bar->SetOwner(owner);
    AddBarStyles(bar);
    return TRUE;
}

// One of the set's bars, hidden while active in place; null when it could
// not be made whole (a bar made but not filled stays, to end with the frame).
KelToolBar* MakeSetBar(FrameSet* set, KelToolBar*& slot, CFrameWnd* frame, CWnd* owner, UINT id, UINT bitmap,
                       const UINT* buttons, int count)
{
    auto* bar = new SetPiece<KelToolBar>(set);
    slot = bar;
    if (MakeBar(bar, frame, owner, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE, CRect(0, 1, 0, 1), id,
                bitmap, buttons, count))
        return bar;
    if (!bar->m_hWnd) {
        set->Gone(bar);   // never made: no window to end it
        delete bar;
    }
    return nullptr;
}

void Dock(CFrameWnd* frame, CToolBar* bar, const char* title, UINT dockBar)
{
    bar->EnableDocking(CBRS_ALIGN_ANY);
    bar->SetWindowText(title);
    frame->DockControlBar(bar, dockBar);
}

// A combo in the separator at index, which becomes 160 pixels wide.
void MakeCombo(CToolBar* bar, int index, UINT id, KeComboBox* combo)
{
    bar->SetButtonInfo(index, id, TBBS_SEPARATOR, kComboWidth);
    if (!combo)
        return;
    RECT r{};
    bar->GetItemRect(index, &r);
    r.bottom = r.top + kComboDrop;
    if (!combo->Create(WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_SORT | CBS_DROPDOWN, r, bar, id))
        return;
    combo->SendMessage(CB_SETEXTENDEDUI, TRUE);
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfWeight = 400;
    lf.lfPitchAndFamily = 0x22;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    auto* font = new CFont;
    if (font->CreateFontIndirect(&lf))
        combo->SetFont(font);
    else
        delete font;
}

} // namespace

BOOL CreateFrameToolBars(CFrameWnd* frame, CWnd* owner, CToolBar* standardBar, CToolBar* shapesBar,
                         KeComboBox* toolCombo, CWnd* sampleWnd)
{
    if (!frame || !frame->m_hWnd || !standardBar || !shapesBar)
        return FALSE;
    if (!owner)
        owner = frame;
    const BOOL docked = owner == frame;

    if (!MakeBar(standardBar, frame, owner, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0),
                 AFX_IDW_TOOLBAR, kBitmapStandard, kStandardButtons, int(std::size(kStandardButtons))))
        return FALSE;
    if (docked)
        Dock(frame, standardBar, "Standard", 0);

    // The framework's pieces of this frame: a set of their own, which the
    // frame's windows take with them.
    auto* set = new FrameSet;
    set->frame = frame->m_hWnd;
    Sets().push_back(set);
    const CRect thin(0, 1, 0, 1);
    KelToolBar* drawing = MakeSetBar(set, set->pieces.drawingBar, frame, owner, kIdDrawingBar, kBitmapDrawing,
                                     kDrawingButtons, int(std::size(kDrawingButtons)));
    if (!drawing)
        return FALSE;
    if (docked)
        Dock(frame, drawing, "Drawing", AFX_IDW_DOCKBAR_TOP);
    KelToolBar* layers = MakeSetBar(set, set->pieces.layersBar, frame, owner, kIdLayersBar, kBitmapLayers,
                                    kLayersButtons, int(std::size(kLayersButtons)));
    if (!layers)
        return FALSE;
    if (docked)
        Dock(frame, layers, "Layers and Views", AFX_IDW_DOCKBAR_TOP);

    if (!shapesBar->CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | CBRS_ALIGN_TOP | CBRS_HIDE_INPLACE, thin, kIdShapesBar) ||
        !shapesBar->LoadToolBar(kToolbarShapes))
        return FALSE;
    shapesBar->SetOwner(owner);
    AddBarStyles(shapesBar);
    if (docked)
        Dock(frame, shapesBar, "Shapes", AFX_IDW_DOCKBAR_BOTTOM);

    MakeCombo(drawing, 11, kIdToolCombo, toolCombo);

    drawing->SetButtonInfo(12, kIdSample, TBBS_SEPARATOR, kSampleWidth);
    if (sampleWnd) {
        RECT r{};
        drawing->GetItemRect(12, &r);
        r.top -= 2;
        r.bottom += 1;
        sampleWnd->Create(nullptr, "MF_SAMPLEWND", WS_CHILD | WS_VISIBLE, r, drawing, kIdSample);
    }

    auto* layerCombo = new SetPiece<KeComboBox>(set);
    set->pieces.layerCombo = layerCombo;
    auto* viewCombo = new SetPiece<KeComboBox>(set);
    set->pieces.layerViewCombo = viewCombo;
    MakeCombo(layers, 0, kIdLayerCombo, layerCombo);
    MakeCombo(layers, 1, kIdLayerViewCombo, viewCombo);
    for (KeComboBox* combo : {static_cast<KeComboBox*>(layerCombo), static_cast<KeComboBox*>(viewCombo)})
        if (!combo->m_hWnd) {
            set->Gone(combo);
            delete combo;
        }

    drawing->SendMessage(TB_DELETEBUTTON, 2);
    for (int i = 0; i < drawing->GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        drawing->GetButtonInfo(i, id, style, image);
        if (!(style & TBBS_SEPARATOR) || id == 0)
            continue;
        CWnd* child = drawing->GetDlgItem(int(id));
        if (!child)
            continue;
        RECT item{}, placed{};
        drawing->GetItemRect(i, &item);
        child->GetWindowRect(&placed);
        drawing->ScreenToClient(&placed);
        child->SetWindowPos(nullptr, item.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    frame->RecalcLayout();
    return TRUE;
}

KelFrameBarSet GetFrameBarSet(const CWnd* frame)
{
    for (FrameSet* set : Sets())
        if (frame && set->frame == frame->m_hWnd)
            return set->pieces;
    return KelFrameBarSet{};
}

int GetFrameBarSetCount()
{
    return int(Sets().size());
}
