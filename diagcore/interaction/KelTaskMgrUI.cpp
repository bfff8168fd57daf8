// The task manager's user-interface side: what its commands show, the
// status texts of the generated ones, the cursor of each tool, the combo
// boxes of the toolbars, the symbol-generation switch, the styles the
// tools work with, and the hit tips.
//
// Command updates run on every idle pass: combos refill only on a stale
// stamp, and texts and enabled states are written only when they change.
#include "diagcore/interaction/KelTaskMgr.h"

#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelSnap.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/interaction/KelTask.h"
#include "diagcore/interaction/KelTaskBuildSymDef.h"
#include "diagcore/interaction/KelTaskDelete.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLayerView.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelUndoManager.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelSampleWnd.h"
#include "platform/CFrameWnd.h"
#include "platform/CMenu.h"
#include "platform/CToolBar.h"
#include "platform/CWinApp.h"
#include "platform/ResourceApi.h"
#include "uibase/KeClientDC.h"
#include "uibase/KeComboBox.h"

#include <map>
#include <vector>

namespace {

// Library menu commands occupy this closed id range. An id's distance from the first one is the
// library's index in the name list, as GetMessageString computes it, so the range must stay
// contiguous and in list order.
constexpr UINT kFirstLibraryId = KelTaskBuildSymDef::kFirstLibraryId;
constexpr UINT kLastLibraryId = KelTaskBuildSymDef::kLastLibraryId;
// Forty ids, 20 to 59, whose status texts GetMessageString hands over to the layer manager.
constexpr UINT kFirstLayerId = 20;
constexpr UINT kLastLayerId = 59;
constexpr UINT kIdToolCombo = ID_KEL_TOOL_COMBO;
constexpr UINT kIdSample = 60006;
constexpr UINT kIdLayerCombo = ID_KEL_LAYER_COMBO;
constexpr UINT kIdLayerViewCombo = ID_KEL_LAYER_VIEW_COMBO;
constexpr UINT kIdLibsCombo = ID_KEL_COMBO_60023;
constexpr UINT kIdShapesBar = 32851;
constexpr UINT kIdBuildSymbol = KelTaskBuildSymDef::kIdNewLibrary;
constexpr UINT kIdRebuildSymbol = KelTaskBuildSymDef::kIdRebuild;
constexpr UINT kIdsBuildInLibrary = 32779;
constexpr UINT kIdsShapesPopup = 166;
constexpr UINT kIdsNone = 265;
constexpr UINT kIdsSymbols = 267;
// A tip's tool covers this far around the cursor, in device pixels.
constexpr LONG kTipReach = 500;

// The cursors of the tools: the framework's images.
enum : WORD {
    // Resource numbers, passed to FrameworkCursor. They must match the cursor resources in the
    // module that AfxFindResourceHandle finds.
    curLine = 131,
    curArrow = 132,
    curZoomArea = 133,
    curRotateArea = 135,
    curRotateHandle = 136,
    curStream = 189,
    curArcEnd = 190,
    curSymbolLine = 199,
};

// Library-wide, as the one tool combo of each frame shares them: where
// type-ahead last matched, per combo (reset at each refill), and whether
// the view takes the focus back once a choice is applied.
std::map<HWND, int>& LastMatched()
{
    // A function-local static, built on first use, so it does not depend on the order in which
    // other static objects are constructed.
    static std::map<HWND, int> last;
    return last;
}
// Set by OnToolComboSelEndOK and consumed by the next OnToolCombo, which clears it before moving
// the focus.
BOOL s_returnFocus = FALSE;

int GetLastMatched(const KeComboBox* combo)
{
    // Looked up with find rather than operator[], so that asking about an unknown combo adds no
    // entry. The -1 for "no match yet" also serves as the start index that makes SelectString
    // search from the first item.
    auto it = LastMatched().find(combo->m_hWnd);
    return it == LastMatched().end() ? -1 : it->second;
}

void SetLastMatched(const KeComboBox* combo, int index)
{
    LastMatched()[combo->m_hWnd] = index;
}

// Emptied: nothing to match, and a stale stamp for the next fill.
void EmptyCombo(KeComboBox* combo)
{
    // The stamp goes back to 0 together with the contents. A combo emptied for a tool without a
    // list therefore differs from a nonzero m_timeStamp and is filled again when a tool with a
    // list returns.
    combo->ResetContent();
    combo->SetTimeStamp(0);
    SetLastMatched(combo, -1);
}

void EnableIfChanged(CCmdUI* ui, CWnd* wnd, BOOL enable)
{
    // Both sides are negated to 0 or 1 before the comparison, since two BOOLs can both mean true
    // and still differ in value. Without a window there is no state to compare, so the enable call
    // goes through.
    if (!wnd || !wnd->m_hWnd || !wnd->IsWindowEnabled() != !enable)
        ui->Enable(enable);
}

void SetTextIfChanged(CWnd* wnd, const char* text)
{
    // Update handlers come here on idle passes. Writing the same text again would repaint the
    // control and disturb the caret of a user typing in a combo's edit field.
    CString now;
    wnd->GetWindowText(now);
    if (now != text)
        wnd->SetWindowText(text);
}

HCURSOR FrameworkCursor(WORD id)
{
    // The numeric id travels as a pseudo string pointer, the form in which both the module search
    // and LoadCursor take resource numbers. LoadCursor returns a shared cursor, so callers must
    // not destroy the handle.
    LPCSTR name = MAKEINTRESOURCE(id);
    return ::LoadCursor(AfxFindResourceHandle(name, RT_CURSOR), name);
}

KelGlobalOptions* GlobalOf(KelOptions* options)
{
    return options ? options->GetGlobalOptions() : nullptr;
}

// The popup with that text in menu or one of its popups, and its place.
BOOL FindPopup(CMenu* menu, const CString& text, CMenu*& holder, UINT& pos)
{
    // A depth-first search. At each popup its own text is compared before its contents are
    // searched, so an outer popup wins over one nested inside it. On failure holder and pos are
    // left untouched; read them only after TRUE.
    if (!menu)
        return FALSE;
    const UINT count = menu->GetMenuItemCount();
    for (UINT i = 0; i < count; ++i) {
        CMenu* sub = menu->GetSubMenu(int(i));
        // Plain commands and separators have no submenu and are skipped, even if a command carries
        // the wanted text.
        if (!sub)
            continue;
        CString itemText;
        menu->GetMenuString(i, itemText, MF_BYPOSITION);
        if (itemText == text) {
            holder = menu;
            pos = i;
            return TRUE;
        }
        if (FindPopup(sub, text, holder, pos))
            return TRUE;
    }
    return FALSE;
}

} // namespace

// ---- Tools and their graphic types

DWORD KelTaskMgr::GetToolGraphicType(WORD tool)
{
    // Several tools share a graphic type: the stream and line tools both give typeStream, and the
    // three arc tools give typeArc. Select, rotate and other tools give 0, which GetSelectedOfType
    // reads as "no filter" and GetDefaultGraphic as "no default".
    switch (tool) {
    case toolStream:
    case toolLine: return KelGraphic::typeStream;
    case toolText: return KelGraphic::typeText;
    case toolSymbol: return KelGraphic::typeSymbol;
    case toolArrow: return KelGraphic::typeArrow;
    case toolRectangle: return KelGraphic::typeRect;
    case toolEllipse: return KelGraphic::typeEllipse;
    case toolArc:
    case toolVArc:
    case toolHArc: return KelGraphic::typeArc;
    case toolTriangle: return KelGraphic::typeTriangle;
    case toolSymLine: return KelGraphic::typeSymLine;
    default: return 0;
    }
}

BOOL KelTaskMgr::IsLineStyleTool(WORD tool)
{
    // The middle test relies on the numeric order of the tool ids: whatever lies from
    // toolRectangle to toolTriangle counts as a line style tool. A new tool id placed in that
    // range would join them.
    return tool == toolStream || tool == toolLine || (tool >= toolRectangle && tool <= toolTriangle) ||
           tool == toolSymLine;
}

BOOL KelTaskMgr::OnToolTipText(NMHDR*, LRESULT*)
{
    // FALSE reports the notification as not handled here.
    return FALSE;
}

BOOL KelTaskMgr::IsToolBarVisible(UINT id) const
{
    // The cast gives null both when there is no main window and when it is not a frame. In either
    // case the bar counts as not visible.
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CControlBar* bar = frame ? frame->GetControlBar(id) : nullptr;
    return bar && bar->IsVisible();
}

// ---- Command states

BOOL KelTaskMgr::OnCommandUpdate(UINT id, CCmdUI* ui)
{
    if (!ui)
        return FALSE;
    // The active task is asked first and can claim a command before the manager's own rules apply.
    // What it claims ends up enabled, because Enable(TRUE) follows. Library ids are enabled
    // without further tests.
    if ((m_pActiveTask && m_pActiveTask->OnCommandUpdate(id, ui)) || (id >= kFirstLibraryId && id <= kLastLibraryId)) {
        ui->Enable(TRUE);
        return TRUE;
    }
    // The toolbar controls are dealt with and left before the general part below, whose closing
    // Enable call would overrule the enabled state their handlers choose.
    switch (id) {
    case kIdToolCombo: OnUpdateToolCombo(ui); return TRUE;
    case kIdSample: OnUpdateToolSymView(ui); return TRUE;
    case kIdLayerCombo: OnUpdatecboLayers(ui); return TRUE;
    case kIdLayerViewCombo: OnUpdatecboLayerViews(ui); return TRUE;
    case kIdLibsCombo: OnUpdateToolLibsCombo(ui); return TRUE;
    default: break;
    }
    // TRUE is the default: an id that is listed below but has no case of its own in
    // UpdateCommandState, such as 32771, stays enabled.
    BOOL enabled = TRUE;
    BOOL known = TRUE;
    switch (id) {
    case 32771: case 32861: case 32868: case 32869: case 32870: case 32873: case 32874: case 32876:
    case 32877: case 32879: case 32883: case 32904: case 32907:
    case 32773: case 32774: case 32775: case 32776: case 32905:
    case 32801: case 32812: case 32813:
    case kIdBuildSymbol: case kIdShapesBar: case kIdRebuildSymbol:
    case 32856: case 32857: case 32858: case 32878: case 32886:
    case toolStream: case toolSymbol: case toolLine: case toolSymLine:
    case 32902: case 32908: case 32917: case 32918: case toolEditSnapNums: case toolSnap: case 60112:
    case KelTaskDelete::kIdDeleteSelection:
        UpdateCommandState(id, ui, enabled);
        break;
    default:
        known = FALSE;
        break;
    }
    // An unknown id leaves the item untouched and tells the caller that the command was not
    // handled here.
    if (!known)
        return FALSE;
    ui->Enable(enabled);
    return TRUE;
}

void KelTaskMgr::UpdateCommandState(UINT id, CCmdUI* ui, BOOL& enabled)
{
    // Null without a view. The cases below test it, so that option-driven items show unchecked in
    // that state instead of failing.
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    const BOOL selected = m_pDoc && m_pDoc->IsAnythingSelected();
    const BOOL offered = IsSymBuildOffered();
    switch (id) {
    case 32773: case 32774: case 32775: case 32776: case 32905:
        enabled = selected;
        break;
    case 32801:
        ui->SetCheck(options && options->IsDrawEnclosureActive());
        break;
    case 32812:
        ui->SetCheck(options && options->IsCornerHandlesActive());
        break;
    case 32813:
        ui->SetCheck(options && options->IsSideHandlesActive());
        break;
    case kIdBuildSymbol:
        enabled = IsTaskEnabled() && selected && offered;
        // m_pMenu is set when a menu item is being updated, not a toolbar button, so the submenu
        // is rebuilt just when there is one to show. Its popup comes from m_pSubMenu or, failing
        // that, from the item's position.
        if (ui->m_pMenu && IsTaskEnabled()) {
            CMenu* sub = ui->m_pSubMenu ? ui->m_pSubMenu : ui->m_pMenu->GetSubMenu(int(ui->m_nIndex));
            if (sub)
                RefreshBuildSymMenu(sub);
        }
        break;
    case kIdShapesBar:
        // Disabled in one combination alone: options exist, symbol generation mode is off and
        // formal symbol generation is on. Without options the command stays enabled.
        enabled = !(options && !options->IsSymGenMode() && options->IsFormalSymGen());
        ui->SetCheck(IsToolBarVisible(kIdShapesBar));
        break;
    case kIdRebuildSymbol: {
        KelSymDef* def = nullptr;
        // TRUE here does not promise a definition: def stays null when the selected symbol's base
        // style is not a KelSymDef. This is why the name below is added after a test of def as
        // well.
        const BOOL one = GetSymDefForRebuild(def);
        enabled = IsTaskEnabled() && offered && one;
        if (ui->m_pMenu) {
            // The item names the definition only while it can be rebuilt;
            // the stem is cut afresh each time, so names never pile up.
            CString text;
            ui->m_pMenu->GetMenuString(ui->m_nIndex, text, MF_BYPOSITION);
            // Everything from the first blank on is dropped, so the menu resource's own text must
            // be a single word. "Rebuild Valve" is cut to "Rebuild" and becomes "Rebuild Pump"
            // once Pump is the definition.
            const int blank = text.Find(' ');
            CString wanted = blank >= 0 ? text.Left(blank) : text;
            if (enabled && def) {
                wanted += " ";
                wanted += def->GetName().GetString();
            }
            if (wanted != text)
                ui->SetText(wanted);
        }
        break;
    }
    case 32856: case 32857:
        // These two commands act on a running task, so they follow its presence and ignore the
        // selection.
        enabled = m_pActiveTask != nullptr;
        break;
    case 32858:
        enabled = IsTaskEnabled() && offered && m_pDoc && m_pDoc->IsAnySymbolsSelected();
        break;
    case 32878:
        ui->SetCheck(options && options->IsSymGenMode() && options->IsFormalSymGen());
        break;
    case 32886:
        ui->SetCheck(m_pActiveTask != nullptr);
        break;
    case toolStream: case toolSymbol: case toolLine: case toolSymLine:
        enabled = IsTaskEnabled();
        // The tool constants double as command ids, which lets the check mark come from comparing
        // the current tool with the command.
        ui->SetCheck(m_tool == id);
        break;
    case 32902:
        enabled = IsTaskEnabled();
        break;
    case 32908:
    case KelTaskDelete::kIdDeleteSelection:
        enabled = selected && IsTaskEnabled();
        break;
    case 32917: case 32918:
        // These two commands are switched off in every state, unless the active task claims them
        // earlier in OnCommandUpdate.
        enabled = FALSE;
        break;
    case toolEditSnapNums: {
        BOOL symbolWithSnaps = FALSE;
        KelGraphic* single = nullptr;
        int count = 0;
        if (m_pDoc) {
            KelGraphicList& graphics = m_pDoc->GetGraphicList();
            // The walk ends at the second selected graphic, as the question is just whether
            // exactly one is selected.
            for (POSITION p = graphics.GetHeadPosition(); p && count < 2;) {
                auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
                if (g && g->IsSelected()) {
                    single = g;
                    ++count;
                }
            }
        }
        // The cast is tried for a single selected graphic; with none or several, symbol is null
        // and the definition is not consulted.
        if (auto* symbol = count == 1 ? dynamic_cast<KelGraphicSymbol*>(single) : nullptr) {
            KelSymDef* def = symbol->GetUsedSymDef();
            // One snap point is not enough: a count of 1 gives FALSE, a count of 2 gives TRUE.
            // IsAnySnapPoints_Dwg sets the same threshold for markers in the drawing.
            symbolWithSnaps = def && def->GetSnapPointCount() > 1;
        }
        // The display option is a precondition. Beyond it, either the single selected symbol or
        // the drawing's own snap markers suffice.
        enabled = options && options->IsShowSGSnapTips() && (symbolWithSnaps || IsAnySnapPoints_Dwg());
        ui->SetCheck(m_tool == id);
        break;
    }
    case toolSnap:
        enabled = offered;
        ui->SetCheck(m_tool == id);
        // A popup entry has no command id and so gets no update call of its own. Its grey state is
        // set here, by position, along with the snap tool's item that is being updated.
        if (ui->m_pMenu) {
            CString popupText;
            popupText.LoadString(kIdsShapesPopup);
            CMenu* holder = nullptr;
            UINT pos = 0;
            // Without a parent menu the search starts from the main window's menu. If there is
            // none either, top stays null and FindPopup returns FALSE.
            CMenu* top = ui->m_pParentMenu;
            if (!top)
                if (CWnd* main = AfxGetMainWnd())
                    top = main->GetMenu();
            if (FindPopup(top, popupText, holder, pos))
                holder->EnableMenuItem(pos, MF_BYPOSITION | (enabled ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
        }
        break;
    case 60112:
        ui->SetCheck(options && options->IsOrthoLines());
        break;
    default:
        break;
    }
}

BOOL KelTaskMgr::GetMessageString(UINT id, CString& text)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    // The layer manager both supplies the text and decides the result; without one the answer is
    // FALSE.
    if (id >= kFirstLayerId && id <= kLastLayerId) {
        KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
        return layers && layers->GetMessageString(id, text);
    }
    if (id >= kFirstLibraryId && id <= kLastLibraryId) {
        KelGlobalOptions* global = GlobalOf(options);
        KelSymLibMgr* libs = global ? global->GetSymLibMgr() : nullptr;
        // Stays empty without a library manager. An index then lies beyond the end and the text is
        // built with an empty name.
        std::vector<CString> names;
        if (libs)
            libs->GetSymLibNameList(names);
        CString format;
        format.LoadString(kIdsBuildInLibrary);
        // The range test above keeps this unsigned subtraction from wrapping: the first library id
        // gives 0, the next gives 1.
        const size_t index = id - kFirstLibraryId;
        // No library at that index names nothing, rather than a stray one.
        text = format;
        // The name is spliced in rather than formatted, so a percent sign inside a library name
        // has no effect. With the format "Build in %s" and the name "Pumps", the two characters of
        // the marker give way and "Build in Pumps" results.
        const int at = text.Find("%s");
        if (at >= 0)
            text = text.Left(at) + (index < names.size() ? names[index] : CString()) + text.Mid(at + 2);
        return TRUE;
    }
    return FALSE;
}

BOOL KelTaskMgr::IsAnySnapPoints_Dwg()
{
    if (!m_pDoc)
        return FALSE;
    // Counts snap markers and stops at the second. A drawing with one marker gives FALSE, because
    // a numbering needs at least two to tell apart.
    int markers = 0;
    KelGraphicList& graphics = m_pDoc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (g && g->IsType(KelGraphic::typeSnap) && ++markers == 2)
            return TRUE;
    }
    return FALSE;
}

BOOL KelTaskMgr::GetSymDefForRebuild(KelSymDef*& out)
{
    // Cleared first, so that a caller sees null on the paths that return FALSE.
    out = nullptr;
    if (!m_pDoc)
        return FALSE;
    int symbols = 0;
    KelGraphic* found = nullptr;
    KelGraphicList& graphics = m_pDoc->GetGraphicList();
    // Selected graphics of other types do not count: one symbol among several selected lines still
    // qualifies. A second selected symbol ends the walk and fails the test after it.
    for (POSITION p = graphics.GetHeadPosition(); p && symbols < 2;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (g && g->IsSelected() && g->IsType(KelGraphic::typeSymbol)) {
            found = g;
            ++symbols;
        }
    }
    if (symbols != 1)
        return FALSE;
    // Here out can still be null although the function returns TRUE, namely when the symbol's base
    // style is of another class. Callers have to test both.
    out = dynamic_cast<KelSymDef*>(found->GetBaseStyle());
    return TRUE;
}

// ---- Layers, views, activation

void KelTaskMgr::OnActivateView(BOOL activate, CView*, CView*)
{
    // The combos compare their own stamp with the manager's, so a new stamp on activation makes
    // them refill from this view's data at the next update.
    if (activate)
        UpdateTimeStamp();
}

void KelTaskMgr::OnSelectLayerOrView(UINT id)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
    if (!layers)
        return;
    // A layer is tried first; the id is looked up among the views just when no layer has it. An id
    // unknown to both does nothing.
    if (KelLayer* layer = layers->MapToLayer(id))
        OnSelectLayer(layer);
    else if (KelLayerView* view = layers->MapToView(id))
        OnSelectView(view);
}

namespace {
// After the layer manager reports a change of draw layer or view: the
// history starts afresh, nothing stays selected, the view repaints and
// the active definition follows the layer.
void AfterLayerChange(KelView* view, KelDoc* doc, KelOptions* options)
{
    doc->GetUndoMgr().SetUndoStartAsCurrentActionNo();
    // The order matters: the graphics lose their selected flags first, then the selection manager
    // updates from that state, and the repaint comes after both. The caller guarantees that the
    // three pointers are valid.
    doc->GetGraphicList().SetSelected(FALSE);
    doc->GetSelectionMgr().Update();
    view->RefreshDisplay();
    options->UpdateActiveSymDef();
}
} // namespace

void KelTaskMgr::OnSelectLayer(KelLayer* layer)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
    // The follow-up runs when the manager reports a change, so picking the current draw layer
    // again need not cost the user the undo history. m_pView needs no test, since options came
    // from it.
    if (layers && m_pDoc && layers->SetDrawLayer(layer))
        AfterLayerChange(m_pView, m_pDoc, options);
    // Renewed even when nothing changed, so the combos refill and show the actual draw layer
    // instead of a refused choice.
    UpdateTimeStamp();
}

void KelTaskMgr::OnSelectView(KelLayerView* view)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
    if (layers && m_pDoc && layers->ChangeView(view))
        AfterLayerChange(m_pView, m_pDoc, options);
    UpdateTimeStamp();
}

void KelTaskMgr::OncboLayers()
{
    KeComboBox* combo = FindCombo(kIdLayerCombo);
    if (!combo)
        return;
    // A null item means that nothing is chosen, and the draw layer stays as it is.
    if (auto* layer = reinterpret_cast<KelLayer*>(combo->GetCurSelItem()))
        OnSelectLayer(layer);
}

void KelTaskMgr::OncboLayerViews()
{
    // Unlike OncboLayers, a null item is passed on to ChangeView. Having no active view is a
    // regular state, which OnUpdatecboLayerViews shows with a text of its own.
    if (KeComboBox* combo = FindCombo(kIdLayerViewCombo))
        OnSelectView(reinterpret_cast<KelLayerView*>(combo->GetCurSelItem()));
}

void KelTaskMgr::SetActiveSymDefOnDrawLayer(KelSymDef* def)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
    // The layer keeps the definition and the options take theirs from the draw layer, so the layer
    // has to be set before the options update. A null layer skips the first step and still runs
    // the second.
    if (KelLayer* layer = layers ? layers->GetDrawLayer() : nullptr)
        layer->SetActiveSymDef(def);
    if (options)
        options->UpdateActiveSymDef();
}

// ---- Symbol generation

void KelTaskMgr::ToggleSymGenMode()
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelGlobalOptions* global = GlobalOf(options);
    if (!global)
        return;
    // Saving comes before the flip and restoring after it, so that the state is stored under the
    // mode being left and read under the one being entered. Swapping the calls would mix up the
    // two modes.
    global->SaveCurrentModeState();
    global->SetSymGenMode(!global->IsSymGenMode());
    global->RestoreCurrentModeState();
    KelLineStyleMgr* lines = global->GetLineStyleMgr();
    if (global->IsSymGenMode()) {
        // A one-time step at the first switch into the mode: it brings up the shapes bar, and the
        // flag then keeps later switches from reopening a bar the user has closed.
        if (global->IsNeedSymGenInit()) {
            if (!IsToolBarVisible(kIdShapesBar))
                if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
                    frame->OnBarCheck(kIdShapesBar);
            global->SetNeedSymGenInit(FALSE);
        }
        if (lines) {
            // Created before the search, so that FindAnySymbolStyle has candidates in a library
            // without symbol styles. The options pointer is valid here because global was obtained
            // through it.
            lines->CreateDefSymbolLineStyles();
            if (KelLineStyle* style = lines->FindAnySymbolStyle())
                options->SetActiveLineStyle(style, style);
        }
    } else {
        if (lines)
            if (KelLineStyle* style = lines->FindAnyNonSymbolStyle())
                options->SetActiveLineStyle(style, style);
        // Leaving the mode goes back to the select tool, so that no symbol generation tool stays
        // current in normal mode.
        ChangeTool(toolSelect);
    }
    UpdateTimeStamp();
}

void KelTaskMgr::SetMarked_LibsUsed()
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelGlobalOptions* global = GlobalOf(options);
    KelGraphicSymbol* defaultSymbol = options ? options->GetDefaultSymbol() : nullptr;
    // Held as the general style type: it is just compared by address with the definitions below,
    // so no cast is needed.
    KelGraphicStyle* defaultDef = defaultSymbol ? defaultSymbol->GetBaseStyle() : nullptr;
    KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
    // The global libraries and those of the document go through the same walk; a missing manager
    // is skipped.
    for (KelSymLibMgr* libs : {global ? global->GetSymLibMgr() : nullptr, options ? options->GetDocSymLibMgr() : nullptr}) {
        if (!libs)
            continue;
        KeObjList<KelSymbolLibrary>& list = libs->GetSymLibList();
        for (POSITION p = list.GetHeadPosition(); p;) {
            auto* lib = static_cast<KelSymbolLibrary*>(list.GetNext(p));
            if (!lib)
                continue;
            BOOL used = FALSE;
            const KelSymDefList* defs = lib->GetSymDefList();
            for (POSITION q = defs->GetHeadPosition(); q && !used;) {
                auto* def = static_cast<KelSymDef*>(defs->GetNext(q));
                // A definition counts as used through a reference from the document, the default
                // symbol or the layers. The loop ends at the first one found; a library without
                // definitions stays unused.
                used = def && ((m_pDoc && m_pDoc->IsPtrInUse(def)) || def == defaultDef ||
                               (layers && layers->IsPtrInUse(def)));
            }
            // Written for both outcomes, so a mark left from an earlier run is cleared when the
            // library is no longer in use.
            lib->SetMarked(used);
        }
    }
}

// ---- The combo boxes

CWnd* KelTaskMgr::FindBarControl(UINT id) const
{
    // The control that sent the message being handled, when it is this one.
    if (const MSG* msg = CWnd::GetCurrentMessage(); msg && msg->message == WM_COMMAND && msg->lParam &&
                                                    LOWORD(DWORD(msg->wParam)) == id) {
        // Asks for the permanent wrapper, since FromHandle could make a temporary plain CWnd on
        // which the cast in FindCombo fails. Taking the sender also picks the right control when
        // several frames hold one with the same id.
        if (CWnd* wnd = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(msg->lParam)))
            return wnd;
    }
    // The search goes from the view's own frame outward and ends with the main frame. A main frame
    // that is also a parent is listed twice, which costs a repeated look but does not change the
    // result.
    std::vector<CFrameWnd*> frames;
    for (CFrameWnd* f = m_pView ? m_pView->GetParentFrame() : nullptr; f; f = f->GetParentFrame())
        frames.push_back(f);
    if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frames.push_back(main);
    // The first match wins. A bar whose window does not exist yet is passed over, as it has no
    // children to ask for.
    for (CFrameWnd* frame : frames)
        for (CControlBar* bar : frame->GetControlBars())
            if (CWnd* child = bar->m_hWnd ? bar->GetDlgItem(int(id)) : nullptr)
                return child;
    return nullptr;
}

KeComboBox* KelTaskMgr::FindCombo(UINT id) const
{
    // Null both for a missing control and for one of another class, so callers need a single test.
    return dynamic_cast<KeComboBox*>(FindBarControl(id));
}

void KelTaskMgr::OnToolComboSelEndOK()
{
    s_returnFocus = TRUE;
}

void KelTaskMgr::OnToolComboEditUpdate()
{
    KeComboBox* combo = FindCombo(kIdToolCombo);
    if (!combo)
        return;
    CString typed;
    combo->GetWindowText(typed);
    // The search begins after the item last matched and wraps around. With Pump at 0, Pipe at 1
    // and a last match of 0, typing "P" goes on to Pipe.
    const int found = combo->SelectString(GetLastMatched(combo), typed);
    // A failed search keeps the previous match, which OnToolCombo can then fall back on.
    if (found != CB_ERR)
        SetLastMatched(combo, found);
    OnToolCombo();
}

void KelTaskMgr::OnToolCombo()
{
    KeComboBox* combo = FindCombo(kIdToolCombo);
    if (!combo)
        return;
    DWORD_PTR value = combo->GetCurSelItem();
    const int last = GetLastMatched(combo);
    // With nothing chosen in the list, the last type-ahead match takes its place. It is checked
    // against the count, because the stored index may refer to a longer list than the present one.
    if (value == 0 && last != -1 && last < combo->GetCount()) {
        const DWORD_PTR data = combo->GetItemData(last);
        // CB_ERR is how a combo reports that it could not read the item data; as a value it would
        // later be taken for a pointer.
        if (data != DWORD_PTR(CB_ERR)) {
            value = data;
            // Makes the list's selection agree with the match that is about to be applied.
            combo->SetCurSelByItemData(value);
        }
    }
    if (value != 0) {
        int index = 0;
        // Starting one before the item makes it the first one examined, and the empty string
        // matches there. For index 0 the start is -1, the beginning of the list.
        if (combo->FindItem(value, index)) {
            // The full text of the chosen item replaces what was typed.
            combo->ClearText();
            combo->SelectString(index - 1, "");
        }
        // The value is a pointer whose real type depends on which fill ran last. These branches
        // must therefore mirror those of OnUpdateToolCombo, or the cast for the symbol tool would
        // be applied to a different kind of object.
        if (IsLineStyleTool(m_tool))
            ChangeLineStyle(value);
        else if (m_tool == toolText)
            ChangeTextStyle(value);
        else if (m_tool == toolSymbol)
            SetActiveSymDefOnDrawLayer(reinterpret_cast<KelSymDef*>(value));
    }
    // Cleared before SetFocus, so that notifications caused by the focus change do not find it
    // still set. It is also consumed when there is no view.
    if (s_returnFocus) {
        s_returnFocus = FALSE;
        if (m_pView)
            m_pView->SetFocus();
    }
}

void KelTaskMgr::ChangeLineStyle(DWORD_PTR)
{
    // The change is the settings task's, which the style dialogs bring.
}

void KelTaskMgr::ChangeTextStyle(DWORD_PTR)
{
}

namespace {
// The styles of a manager's list, less those hidden in the mode.
template <class Style>
void AddModeStyles(KeComboBox* combo, KeObjList<Style>* list, BOOL symGen)
{
    // A missing manager arrives here as a null list, and the combo stays empty.
    if (!list)
        return;
    for (POSITION p = list->GetHeadPosition(); p;) {
        auto* style = static_cast<Style*>(list->GetNext(p));
        // One hidden flag is consulted per mode: the first in symbol generation mode, the second
        // outside it. The item carries the style's address, which OnToolCombo gets back as its
        // value.
        if (style && !(symGen ? style->IsHiddenInSymGenMode() : style->IsHiddenOutofSymGenMode()))
            combo->AddItem(style->GetName(), reinterpret_cast<DWORD_PTR>(style));
    }
}
} // namespace

namespace {
// Only on a stale stamp: emptied, filled by add, and the stamp kept.
template <class F>
void Refill(KeComboBox* combo, DWORD stamp, F add)
{
    // Tested for equality, not for age: any difference causes a refill. EmptyCombo puts the
    // combo's stamp at 0, so the new stamp must be stored after it.
    if (!combo || combo->GetTimeStamp() == stamp)
        return;
    EmptyCombo(combo);
    add();
    combo->SetTimeStamp(stamp);
}
} // namespace

void KelTaskMgr::UpdateToolbarComboLineStyles(KeComboBox* combo, int)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    // The three fills share one combo and one stamp. Going from a line tool to the text tool
    // therefore shows the new list just when m_timeStamp has changed in between; otherwise the old
    // items would stay.
    Refill(combo, m_timeStamp, [&] {
        KelLineStyleMgr* lines = options ? options->GetLineStyleMgr() : nullptr;
        AddModeStyles(combo, lines ? &lines->GetLineStyleList() : nullptr, options && options->IsSymGenMode());
    });
}

void KelTaskMgr::UpdateToolbarComboTextStyles(KeComboBox* combo, int)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    Refill(combo, m_timeStamp, [&] {
        KelTextStyleMgr* texts = options ? options->GetTextStyleMgr() : nullptr;
        AddModeStyles(combo, texts ? &texts->GetTextStyleList() : nullptr, options && options->IsSymGenMode());
    });
}

void KelTaskMgr::UpdateToolbarCombo_Symbols(KeComboBox* combo, int)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    Refill(combo, m_timeStamp, [&] {
        KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
        KelLayer* layer = layers ? layers->GetDrawLayer() : nullptr;
        KelSymDefList* defs = layer ? layer->GetSymDefList() : nullptr;
        // A null list gives a null start position, so the body, which uses defs, does not run.
        for (POSITION p = defs ? defs->GetHeadPosition() : nullptr; p;)
            if (auto* def = static_cast<KelSymDef*>(defs->GetNext(p)))
                combo->AddItem(def->GetName(), reinterpret_cast<DWORD_PTR>(def));
    });
}

void KelTaskMgr::OnUpdateToolCombo(CCmdUI* ui)
{
    // m_pOther is the control being updated; it is null when the update concerns a menu item.
    auto* combo = dynamic_cast<KeComboBox*>(ui->m_pOther);
    if (!combo)
        return;
    BOOL enable = TRUE;
    if (IsLineStyleTool(m_tool)) {
        UpdateToolbarComboLineStyles(combo, 0);
    } else if (m_tool == toolText) {
        UpdateToolbarComboTextStyles(combo, 0);
    } else if (m_tool == toolSymbol) {
        UpdateToolbarCombo_Symbols(combo, 0);
    } else {
        // The count test keeps this from resetting an already empty combo on each idle pass. Once
        // emptied, the combo has a stale stamp and refills when a tool with a list returns.
        if (combo->GetCount() > 0)
            EmptyCombo(combo);
        enable = FALSE;
    }
    EnableIfChanged(ui, combo, enable);
    // While the list is open the text belongs to the user's choice; writing the working style into
    // it would interfere.
    if (combo->GetDroppedState())
        return;
    const DWORD type = GetToolGraphicType(m_tool);
    KelGraphicStyle* base = nullptr;
    KelGraphicStyle* used = nullptr;
    // A drawing tool starts from its default graphic, Select from the
    // common base style of the whole selection.
    GetWorkingBaseStyle(base, type, m_tool != toolSelect);
    // Just the return value is used: it tells that the style in use departs from the base style. A
    // base style "Thin" with private changes shows as "* Thin".
    const BOOL differs = GetWorkingPrivateStyle(used, type);
    CString text;
    // Without a common base style the text stays empty, for example when selected graphics have
    // different ones.
    if (base)
        text = differs ? CString("* ") + base->GetName().GetString() : CString(base->GetName().GetString());
    SetTextIfChanged(combo, text);
}

void KelTaskMgr::OnUpdateToolLibsCombo(CCmdUI* ui)
{
    auto* combo = dynamic_cast<KeComboBox*>(ui->m_pOther);
    if (!combo)
        return;
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelGlobalOptions* global = GlobalOf(options);
    KelSymLibMgr* globalLibs = global ? global->GetSymLibMgr() : nullptr;
    KelSymLibMgr* docLibs = options ? options->GetDocSymLibMgr() : nullptr;
    BOOL enable = TRUE;
    if (m_tool != toolSymbol) {
        if (combo->GetCount() > 0)
            EmptyCombo(combo);
        enable = FALSE;
    } else if (combo->GetTimeStamp() != m_timeStamp) {
        // The tag keeps these marks apart from those of other operations on the same definitions
        // and libraries. The marks form a short pipeline: definitions on the draw layer, then the
        // libraries holding one of them, then the list.
        const DWORD tag = KelTask::GetUniqueTag();
        KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
        KelLayer* layer = layers ? layers->GetDrawLayer() : nullptr;
        KelSymDefList* defs = layer ? layer->GetSymDefList() : nullptr;
        if (defs)
            for (POSITION p = defs->GetHeadPosition(); p;)
                if (auto* def = static_cast<KelSymDef*>(defs->GetNext(p)))
                    def->SetMarked(tag, TRUE);
        EmptyCombo(combo);
        // Global libraries are listed ahead of the document's. For each manager the marking pass
        // runs in full before the pass that reads the marks.
        for (KelSymLibMgr* libs : {globalLibs, docLibs}) {
            if (!libs)
                continue;
            KeObjList<KelSymbolLibrary>& list = libs->GetSymLibList();
            for (POSITION p = list.GetHeadPosition(); p;)
                if (auto* lib = static_cast<KelSymbolLibrary*>(list.GetNext(p)))
                    lib->SetMarked_LibsWithMarkedSymDefs(tag);
            for (POSITION p = list.GetHeadPosition(); p;)
                if (auto* lib = static_cast<KelSymbolLibrary*>(list.GetNext(p)); lib && lib->IsMarked(tag))
                    combo->AddItem(lib->GetDisplayName(), reinterpret_cast<DWORD_PTR>(lib));
        }
        KelGraphicSymbol* symbol = options ? options->GetDefaultSymbol() : nullptr;
        auto* def = symbol ? dynamic_cast<KelSymDef*>(symbol->GetBaseStyle()) : nullptr;
        // Preselects the library that the default symbol comes from, looking in the global
        // libraries first and in the document's if that fails.
        if (def) {
            KelSymbolLibrary* lib = globalLibs ? globalLibs->FindSymDefLib(def) : nullptr;
            if (!lib && docLibs)
                lib = docLibs->FindSymDefLib(def);
            if (lib)
                combo->SetCurSelByItemData(reinterpret_cast<DWORD_PTR>(lib));
        }
        combo->SetTimeStamp(m_timeStamp);
        // The marks are taken back from the definitions here and from the libraries below, so
        // nothing keeps the tag after the fill. An early return inserted above would leave them
        // set.
        if (defs)
            for (POSITION p = defs->GetHeadPosition(); p;)
                if (auto* d = static_cast<KelSymDef*>(defs->GetNext(p)))
                    d->SetMarked(tag, FALSE);
        for (KelSymLibMgr* libs : {globalLibs, docLibs}) {
            if (!libs)
                continue;
            KeObjList<KelSymbolLibrary>& list = libs->GetSymLibList();
            for (POSITION p = list.GetHeadPosition(); p;)
                if (auto* lib = static_cast<KelSymbolLibrary*>(list.GetNext(p)))
                    lib->SetMarked(tag, FALSE);
        }
    }
    EnableIfChanged(ui, combo, enable);
    if (combo->GetDroppedState())
        return;
    KelGraphicStyle* base = nullptr;
    // The type is fixed to symbols whatever the tool is, so with the select tool the text can name
    // the library of the selected symbols although the list is empty and disabled.
    GetWorkingBaseStyle(base, KelGraphic::typeSymbol, m_tool != toolSelect);
    CString text;
    // The type test is what makes the static cast below valid, as a running task may supply a
    // style of another kind.
    if (base && base->IsType(KelGraphicStyle::typeSymDef)) {
        auto* def = static_cast<KelSymDef*>(base);
        KelSymbolLibrary* lib = globalLibs ? globalLibs->FindSymDefLib(def) : nullptr;
        if (!lib && docLibs)
            lib = docLibs->FindSymDefLib(def);
        if (lib)
            text = lib->GetDisplayName().GetString();
    }
    SetTextIfChanged(combo, text);
}

void KelTaskMgr::OnUpdateToolSymView(CCmdUI* ui)
{
    CWnd* sample = ui->m_pOther;
    // ShowWindow and IsWindowVisible need a real window; before it is created there is nothing to
    // update.
    if (!sample || !sample->m_hWnd)
        return;
    const BOOL show = m_tool == toolSymbol;
    // Changed just on a difference, with both sides brought to 0 or 1. SW_SHOWNOACTIVATE shows the
    // sample without taking the activation away from the window the user works in.
    if (!sample->IsWindowVisible() != !show)
        sample->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!show)
        return;
    // Another kind of window is still shown and hidden above but gets no definition. Without a
    // default symbol, null is passed to the sample.
    if (auto* window = dynamic_cast<KelSampleWnd*>(sample)) {
        KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
        KelGraphicSymbol* symbol = options ? options->GetDefaultSymbol() : nullptr;
        window->SetSymDef(symbol ? dynamic_cast<KelSymDef*>(symbol->GetBaseStyle()) : nullptr, TRUE);
    }
}

namespace {
// The layer combos' common part: enabled, refilled by the layer manager
// on a stale stamp; null without a combo or while its list is dropped.
KeComboBox* UpdateLayerCombo(CCmdUI* ui, KelLayerMgr* layers, DWORD stamp,
                             void (KelLayerMgr::*refresh)(KeComboBox*) const)
{
    auto* combo = dynamic_cast<KeComboBox*>(ui->m_pOther);
    if (!combo)
        return nullptr;
    // Layer combos are enabled here and not disabled by this code, whatever the tool is.
    if (!combo->IsWindowEnabled())
        ui->Enable(TRUE);
    // Without a layer manager the stamp is left stale, so the fill takes place as soon as there is
    // one.
    if (layers && combo->GetTimeStamp() != stamp) {
        (layers->*refresh)(combo);
        // The remembered index belonged to the old list and would point at an unrelated item in
        // the new one.
        SetLastMatched(combo, -1);
        combo->SetTimeStamp(stamp);
    }
    return combo->GetDroppedState() ? nullptr : combo;
}
} // namespace

void KelTaskMgr::OnUpdatecboLayers(CCmdUI* ui)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
    KeComboBox* combo = UpdateLayerCombo(ui, layers, m_timeStamp, &KelLayerMgr::RefreshcboLayer);
    if (!combo)
        return;
    // Without a draw layer the combo keeps its present text.
    if (KelLayer* layer = layers ? layers->GetDrawLayer() : nullptr)
        SetTextIfChanged(combo, layer->GetName());
}

void KelTaskMgr::OnUpdatecboLayerViews(CCmdUI* ui)
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    KelLayerMgr* layers = options ? options->GetLayerMgr() : nullptr;
    KeComboBox* combo = UpdateLayerCombo(ui, layers, m_timeStamp, &KelLayerMgr::RefreshcboLayerView);
    if (!combo)
        return;
    // A null view is a valid state. It is shown by the text of kIdsNone, which is loaded just in
    // that case.
    KelLayerView* view = layers ? layers->GetActiveView() : nullptr;
    CString none;
    if (!view)
        none.LoadString(kIdsNone);
    SetTextIfChanged(combo, view ? CString(view->GetName().GetString()) : none);
}

// ---- Working styles

BOOL KelTaskMgr::GetStylesFromTask(KelGraphicStyle*& base, KelGraphicStyle*& used)
{
    base = used = nullptr;
    // The running task has priority over the one on the stack. A task whose GetStyles returns
    // false is treated as having none.
    if (m_pActiveTask && m_pActiveTask->GetStyles(base, used))
        return TRUE;
    if (KelTask* paused = GetTaskOnStack(); paused && paused->GetStyles(base, used))
        return TRUE;
    // Cleared again, since a task may have written to the outputs before reporting failure.
    base = used = nullptr;
    return FALSE;
}

void KelTaskMgr::GetSelectedOfType(KelGraphicList& out, DWORD type)
{
    if (!m_pDoc)
        return;
    KelGraphicList& graphics = m_pDoc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        // Type 0 lets each selected graphic through. The matches are appended without emptying out
        // first, so callers pass in an empty list.
        if (g && g->IsSelected() && (type == 0 || g->IsType(type)))
            out.AddTail(g);
    }
}

KelGraphic* KelTaskMgr::GetDefaultGraphic(DWORD type) const
{
    KelOptions* options = m_pView ? m_pView->GetOptions() : nullptr;
    // Type 0 and arrows have no default graphic. Symbols and text have their own, and the
    // remaining types, such as rectangles and arcs, share the default line.
    if (!options || type == 0 || type == KelGraphic::typeArrow)
        return nullptr;
    if (type == KelGraphic::typeSymbol)
        return options->GetDefaultSymbol();
    if (type == KelGraphic::typeText)
        return options->GetDefaultText();
    return options->GetDefaultLine();
}

void KelTaskMgr::GetWorkingBaseStyle(KelGraphicStyle*& out, DWORD type, BOOL ignoreSelection)
{
    out = nullptr;
    KelGraphicStyle* used = nullptr;
    // Three sources in falling priority: a task's own styles, the selection unless ignored, and
    // the default graphic.
    if (GetStylesFromTask(out, used))
        return;
    out = nullptr;
    if (!ignoreSelection) {
        KelGraphicList selected;
        GetSelectedOfType(selected, type);
        if (selected.GetCount() > 0) {
            // A selection settles the result even when its members disagree. The caller then gets
            // null, and the default graphic is not consulted.
            GetCommonBaseStyle(selected, out);
            return;
        }
    }
    if (KelGraphic* g = GetDefaultGraphic(type))
        out = g->GetBaseStyle();
}

BOOL KelTaskMgr::GetWorkingPrivateStyle(KelGraphicStyle*& out, DWORD type)
{
    out = nullptr;
    KelGraphicStyle* base = nullptr;
    if (GetStylesFromTask(base, out))
        return out != base;
    out = nullptr;
    // The selection always decides here, whatever the tool.
    KelGraphicList selected;
    GetSelectedOfType(selected, type);
    if (selected.GetCount() > 0)
        return GetCommonPrivateStyle(selected, out);
    KelGraphic* g = GetDefaultGraphic(type);
    if (!g)
        return FALSE;
    // Without a task or selection, the default graphic's style in use is given back, together with
    // whether it departs from its base style.
    out = g->GetUsedStyle();
    return out != g->GetBaseStyle();
}

void KelTaskMgr::GetCommonBaseStyle(KelGraphicList& list, KelGraphicStyle*& out)
{
    out = nullptr;
    // A flag marks the first graphic instead of a null test on out, because the first base style
    // may itself be null. Base styles A, A, B give null at the third graphic; an empty list gives
    // null too.
    BOOL first = TRUE;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (!g)
            continue;
        if (first) {
            out = g->GetBaseStyle();
            first = FALSE;
        } else if (g->GetBaseStyle() != out) {
            out = nullptr;
            return;
        }
    }
}

namespace {
// The walk shared by the common-style queries: the first graphic's used
// style, kept while each later one agrees under the mask the later style
// gives; the first disagreement gives null.
template <class Mask>
BOOL CommonUsedStyle(KelGraphicList& list, KelGraphicStyle*& out, Mask mask)
{
    out = nullptr;
    // Gathered over the whole list and returned, independently of whether a common style is found.
    BOOL anyPrivate = FALSE;
    BOOL first = TRUE;
    BOOL agree = TRUE;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (!g)
            continue;
        KelGraphicStyle* used = g->GetUsedStyle();
        if (used != g->GetBaseStyle())
            anyPrivate = TRUE;
        if (first) {
            out = used;
            first = FALSE;
            continue;
        }
        // The walk goes on after a disagreement, because a later graphic can still turn anyPrivate
        // to TRUE. If the second of three differs and the third has private changes, out is null
        // and the result is TRUE.
        if (!agree)
            continue;
        BOOL same;
        // Two missing styles agree, while one missing style against a present one does not. The
        // other branch compares classes first, so attributes are compared between styles of the
        // same class.
        if (!out || !used)
            same = !out && !used;
        else
            same = out->GetKeRuntimeClass() == used->GetKeRuntimeClass() && used->IsEqualAttrib(out, mask(used));
        if (!same) {
            out = nullptr;
            agree = FALSE;
        }
    }
    return anyPrivate;
}
} // namespace

BOOL KelTaskMgr::GetCommonPrivateStyle(KelGraphicList& list, KelGraphicStyle*& out)
{
    // The mask covers all attributes, so a single differing one makes the common style null.
    return CommonUsedStyle(list, out, [](const KelGraphicStyle*) { return KelGraphicStyle::GetTypeAll(); });
}

void KelTaskMgr::GetCommonFillAttrib(KelGraphicList& list, KelGraphicStyle*& out)
{
    // Compares just the fill attributes named by the later style's mask: graphics with different
    // line attributes but equal fills still have a common style. The private flag that the walk
    // returns is not needed.
    CommonUsedStyle(list, out, [](const KelGraphicStyle* s) { return s->GetChkBits_Fill(); });
}

void KelTaskMgr::GetCommonLineAttrib(KelGraphicList& list, KelGraphicStyle*& out)
{
    // The same walk restricted to line attributes; differing fills do not matter here.
    CommonUsedStyle(list, out, [](const KelGraphicStyle* s) { return s->GetChkBits_LineAttrib(); });
}

void KelTaskMgr::DetectStyleContext(KelGraphicList& out, DWORD type, BOOL& fromTask, BOOL& noneSelected,
                                    BOOL& someSelected)
{
    // On return exactly one of the three flags is TRUE. When a task supplies the styles, the
    // selection is not looked at and nothing is added to out.
    fromTask = noneSelected = someSelected = FALSE;
    if (m_pActiveTask)
        fromTask = m_pActiveTask->IsUsingStylesForGrType(type);
    if (!fromTask)
        if (KelTask* paused = GetTaskOnStack())
            fromTask = paused->IsUsingStylesForGrType(type);
    if (fromTask)
        return;
    GetSelectedOfType(out, type);
    // Decided by the list's count, so the caller must pass in an empty list; leftovers would pass
    // for a selection.
    if (out.GetCount() > 0)
        someSelected = TRUE;
    else
        noneSelected = TRUE;
}

// ---- The cursor

void KelTaskMgr::UpdateCursor(KePoint pointDP)
{
    // The order of the tests is the order of precedence: area zoom beats a running task, a task
    // beats a locked cursor, and the locked cursor beats the cursor of the tool.
    if (m_tool == toolZoomArea) {
        ::SetCursor(FrameworkCursor(curZoomArea));
        return;
    }
    if (m_pActiveTask) {
        // The task works in logical coordinates, so a copy of the device point is converted for
        // it.
        KePoint lp = pointDP;
        DPtoLP(lp);
        m_pActiveTask->UpdateCursor(lp);
        return;
    }
    if (m_lockedCursor) {
        ::SetCursor(m_lockedCursor);
        return;
    }
    switch (m_tool) {
    case toolStream: ::SetCursor(FrameworkCursor(curStream)); return;
    case toolSymbol: ::SetCursor(::LoadCursor(nullptr, IDC_CROSS)); return;
    case toolText: ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM)); return;
    case toolArrow: ::SetCursor(FrameworkCursor(curArrow)); return;
    case toolLine: ::SetCursor(FrameworkCursor(curLine)); return;
    case toolSymLine: ::SetCursor(FrameworkCursor(curSymbolLine)); return;
    // Select and rotate do not return here, because their cursor depends on what lies under the
    // point; the hit test below decides it.
    case toolSelect:
    case toolRotate: break;
    default: ::SetCursor(::LoadCursor(nullptr, IDC_ARROW)); return;
    }
    const BOOL rotate = m_tool == toolRotate;
    // Without a view or document nothing can be hit, so the tool's cursor for empty space is
    // shown.
    if (!m_pView || !m_pDoc) {
        ::SetCursor(rotate ? FrameworkCursor(curRotateArea) : ::LoadCursor(nullptr, IDC_ARROW));
        return;
    }
    // A test of its own: the press's hit test keeps its place in the cycle.
    KelHitTest hit(m_pDoc);
    KeClientDC dc(m_pView, TRUE);
    Kel2Draw draw(&dc, m_pView->GetOptions());
    POINT p{pointDP.x, pointDP.y};
    dc.DPtoLP(&p, 1);   // no task: the view's own mapping, on the DC at hand
    KePoint lp(p.x, p.y);
    hit.HitTest(&draw, lp, FALSE);
    // A reference point is tested ahead of handles, and handles ahead of the interior, so the more
    // specific target sets the cursor where they overlap.
    if (hit.IsFlag(KelHitTest::hitRefPoint)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    } else if (hit.IsFlag(KelHitTest::hitHandle)) {
        const int handle = hit.GetHandle();
        // Handles 10 and 11 come before the rotate test, so they keep the arc-end cursor with the
        // rotate tool as well. With the select tool, handles 1 to 8 get the sizing arrow for their
        // axis: 1 and 4 share one diagonal, 2 and 3 the other.
        if (handle == 10 || handle == 11)
            ::SetCursor(FrameworkCursor(curArcEnd));
        else if (rotate)
            ::SetCursor(FrameworkCursor(curRotateHandle));
        else if (handle == 1 || handle == 4)
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENWSE));
        else if (handle == 2 || handle == 3)
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENESW));
        else if (handle == 5 || handle == 6)
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        else if (handle == 7 || handle == 8)
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        // Any other handle leaves the cursor as it is.
    } else if (hit.IsFlag(KelHitTest::hitInsideEnclosure | KelHitTest::hitSelected)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
    } else {
        ::SetCursor(rotate ? FrameworkCursor(curRotateArea) : ::LoadCursor(nullptr, IDC_ARROW));
    }
}

// ---- Hit tips

void KelTaskMgr::UpdateToolTip(int id)
{
    if (!m_bTipsOn || !m_pView || !m_pView->m_hWnd)
        return;
    // The id has three kinds of value: -1 for no tip, -2 for a symbol's snap point, otherwise the
    // graphic's id. The previous one is kept because the old tool has to be removed under its own
    // id.
    const int previous = m_tipId;
    m_tipId = id;
    // The tip window is created on first use, when the view's window is known to exist.
    if (!m_toolTip.m_hWnd)
        m_toolTip.Create(m_pView);
    if (previous != -1 && previous != id)
        m_toolTip.DelTool(m_pView, UINT_PTR(INT_PTR(previous)));
    if (id != -1) {
        // The cursor at 600, 400 gives a tool area from 100, -100 to 1100, 900. The wide area
        // keeps the control from dropping the tip on small moves; whether it still applies is
        // decided by TipReChkLastHit.
        const RECT around{m_cursorDP.x - kTipReach, m_cursorDP.y - kTipReach, m_cursorDP.x + kTipReach,
                          m_cursorDP.y + kTipReach};
        // An unchanged id keeps its tool, so the tip does not restart. The text is requested
        // through a callback when the control needs it. Going through INT_PTR extends the sign, so
        // -2 gives the same key here and in DelTool.
        if (previous != id)
            m_toolTip.AddTool(m_pView, LPSTR_TEXTCALLBACK, &around, UINT_PTR(INT_PTR(id)));
        ::SetWindowPos(m_toolTip.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The control learns about the mouse through relayed messages. This made-up move lets it
    // notice the added or removed tool at once instead of at the next real move; it is also sent
    // when a tip ends.
    MSG msg{};
    msg.hwnd = m_pView->m_hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.lParam = MAKELPARAM(WORD(m_cursorDP.x), WORD(m_cursorDP.y));
    m_toolTip.RelayEvent(&msg);
}

void KelTaskMgr::TipChkForNewHit(KePoint pointLP)
{
    // Works just while no tip is active, whereas TipReChkLastHit works just while one is, so of
    // the two a given m_tipId lets at most one do anything.
    if (!m_bTipsOn || m_tipId != -1 || !m_pView || !m_pDoc || !m_pHitTest)
        return;
    KelOptions* options = m_pView->GetOptions();
    KeClientDC dc(m_pView, TRUE);
    Kel2Draw draw(&dc, options);
    int id = -1;
    // Forgets the previous hit before searching, so that a miss leaves no old graphic behind.
    m_pTipGraphic = nullptr;
    m_bTipOnSnapPoint = FALSE;
    // Snap points are tried before graphics: near a symbol's snap point the tip is about that
    // point, and the general hit test is skipped.
    if (options && options->IsShowSnapPoints()) {
        KeObjList<KelSnapOption> list;
        // Allocated because the list takes it over; DeleteAll below frees it. The snap object uses
        // the same list and action is read from it, so the list must stay filled until the results
        // are copied out.
        auto* symbols = new KelSymbolSnapOption;
        CString name;
        name.LoadString(kIdsSymbols);
        symbols->SetName(KeString(name));
        symbols->SetRange(options->GetSnapRange());
        symbols->SetFirstHitOnly(TRUE);
        list.AddTail(symbols);
        KelSnap snap(&draw, m_pDoc->GetGraphicList(), &list);
        // A copy, since snapping may move the point, and the hit test further down needs the
        // original position.
        KePoint at = pointLP;
        // No axis is free: only a symbol's snap point itself is taken.
        if (snap.SnapToSymbol(at, 0, symbols)) {
            if (auto* action = dynamic_cast<KelActionSnapSymbol*>(snap.GetSingleAction())) {
                m_pTipGraphic = action->GetObjectA();
                m_tipSnapIndex = action->GetSnapIndex();
                m_bTipOnSnapPoint = TRUE;
                // A separate value tells a snap point from "no tip" and stops the graphic test
                // below from running.
                id = -2;
            }
        }
        list.DeleteAll();
    }
    if (id == -1) {
        // Starts from a copy of the shared hit test, so the search for a tip does not change the
        // state that the next mouse press relies on.
        KelHitTest hit(*m_pHitTest);
        if (hit.HitTestForTip(&draw, pointLP) &&
            hit.IsFlag(KelHitTest::hitUnselected | KelHitTest::hitSelected | KelHitTest::hitSnapPoint) &&
            hit.GetHit()) {
            m_pTipGraphic = hit.GetHit();
            id = int(m_pTipGraphic->GetID());
        }
    }
    // Called on a miss as well. The id then stays at -1, no tool is added or removed, and the
    // control just gets the move.
    UpdateToolTip(id);
}

void KelTaskMgr::TipReChkLastHit(KePoint pointLP)
{
    if (!m_bTipsOn || m_tipId == -1 || !m_pView)
        return;
    // Assumes that the tip has ended until one of the two tests below confirms it.
    int id = -1;
    KelGraphic* g = m_pTipGraphic;
    KelOptions* options = m_pView->GetOptions();
    KeClientDC dc(m_pView, TRUE);
    Kel2Draw draw(&dc, options);
    // Casting a null graphic gives null, so a tip without a graphic falls through both tests and
    // is ended.
    auto* symbol = dynamic_cast<KelGraphicSymbol*>(g);
    if (symbol && options && options->IsShowSnapPoints()) {
        KePoint out = pointLP;
        int distance = 0;
        WORD index = 0;
        // Tests the remembered symbol alone, not the whole drawing. Moving to another snap point
        // of that symbol keeps the id at -2, so the tool stays and the stored index changes.
        if (symbol->Constrain(&draw, pointLP, out, options->GetSnapRange(), 6, distance,
                                                         index)) {
            m_tipSnapIndex = index;
            m_bTipOnSnapPoint = TRUE;
            id = -2;
        }
    }
    // A tip can turn from a snap point into one for the whole graphic: off the snap point but
    // still on the symbol, the id changes from -2 to the graphic's id and UpdateToolTip replaces
    // the tool. Failing this test leaves -1.
    if (id == -1 && g && g->IsType(KelGraphic::typeSymbol | KelGraphic::typeStream) &&
        g->HitTestGraphic(&draw, options, pointLP)) {
        id = int(g->GetID());
        m_bTipOnSnapPoint = FALSE;
    }
    // With no hit left the pointer is dropped, so it is not kept beyond the tip it belongs to.
    if (id == -1)
        m_pTipGraphic = nullptr;
    UpdateToolTip(id);
}

void KelTaskMgr::TipKillLastHit()
{
    // Repeated calls are harmless: the first one brings m_tipId to -1 and later ones stop at this
    // test.
    if (m_bTipsOn && m_tipId != -1) {
        // The tool is taken away before the graphic is forgotten, so the control does not ask for
        // a text while the pointer is already null.
        UpdateToolTip(-1);
        m_pTipGraphic = nullptr;
    }
}
