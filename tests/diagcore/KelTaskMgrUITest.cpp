// The task manager's user-interface side on a frame with its toolbars:
// command states, status texts, cursors, the combos through the idle
// command-UI pass and their notifications, symbol-generation mode and the
// hit tips, all through the layer's messages.
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicRef.h"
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
#include "diagcore/interaction/KelTask.h"
#include "diagcore/model/Kel2Draw.h"
#include "platform/CMenu.h"
#include "uibase/KeClientDC.h"
#include "platform/CToolBar.h"
#include "platform/CWinApp.h"
#include "platform/ResourceApi.h"
#include "tests/diagcore/BarFixtures.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/support/CountingCombo.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// What an update set: enabled, the check (-1 untouched) and the text.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override
    {
        enabled = on;
        CCmdUI::Enable(on);
    }
    void SetCheck(int check) override { checked = check; }
    void SetText(LPCSTR text) override
    {
        this->text = text;
        CCmdUI::SetText(text);
    }
    int enabled = -1;
    int checked = -1;
    std::string text;
};

// The program-wide switches come back as they were.
struct ModeGuard {
    KelGlobalOptions* global;
    BOOL symGen, formal, needInit;
    explicit ModeGuard(KelOptions* options)
        : global(options->GetGlobalOptions()), symGen(global->IsSymGenMode()), formal(global->IsFormalSymGen()),
          needInit(global->IsNeedSymGenInit())
    {
    }
    ~ModeGuard()
    {
        global->SetSymGenMode(symGen);
        global->SetFormalSymGen(formal);
        if (needInit)
            global->SetNeedSymGenInit(TRUE);
    }
};

// A task that answers every update, leaving the item disabled.
class AnsweringTask : public RecordingTask {
public:
    using RecordingTask::RecordingTask;
    BOOL OnCommandUpdate(UINT, CCmdUI* ui) override
    {
        ui->Enable(FALSE);
        return TRUE;
    }
};

// A symbol definition with a number of snap points.
std::unique_ptr<KelSymDef> Definition(const char* name, int snaps)
{
    auto def = std::make_unique<KelSymDef>();
    def->SetName(name);
    auto* rect = new KelSLPRect(KeRect(0, 0, 40, 20));
    rect->SetBaseStyle(LiveLines().GetDefaultLineStyle());
    def->AddPrimitive(rect);
    for (int i = 0; i < snaps; ++i)
        def->AddSnapPoint(KePoint(0, 10 * i));
    return def;
}

KelGraphicSymbol* PlaceSymbol(TaskDrawing& d, KelSymDef* def, KePoint at)
{
    KelGraphicSymbol* symbol = GetLibClassCreate()->CreateSymbol();
    symbol->SetStyles(def, def);
    symbol->SetPosition(at);
    d.Add(symbol);
    return symbol;
}

// A device point as a mouse message carries it.
LPARAM AtDP(LONG x, LONG y)
{
    return MAKELPARAM(WORD(x), WORD(y));
}

} // namespace

// ---- Command states

TEST(TaskMgrUI, CommandStatesFollowTheTableOfTaskSelectionModeToolAndMarkers)
{
    BarDrawing b;
    ASSERT_TRUE(b.built);
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    KelOptions* options = d.View()->GetOptions();
    ModeGuard guard(options);
    auto oneSnap = Definition("One", 1);
    auto twoSnaps = Definition("Two", 2);
    KelGraphicSymbol* a = PlaceSymbol(d, twoSnaps.get(), KePoint(100, 100));
    KelGraphicSymbol* c = PlaceSymbol(d, oneSnap.get(), KePoint(400, 100));
    KelGraphicLine* line = d.Stream({{0, 400}, {200, 400}});

    enum Sel { none, symbolA, symbolC, twoSymbols, symbolAndLine, lineOnly };
    struct Row {
        const char* name;
        UINT id;
        BOOL task;       // an answering task is active
        Sel selection;
        BOOL symGen, formal;
        WORD tool;
        int markers;     // snap-point markers in the drawing
        BOOL snapTips;
        int enabled, checked;
    };
    const WORD sel = KelTaskMgr::toolSelect;
    const Row rows[] = {
        {"library item, nothing selected", 60, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 1, -1},
        {"library item under a refusing task", 79, TRUE, none, FALSE, TRUE, sel, 0, FALSE, 1, -1},
        {"a task's answer is enabled after it", 32771, TRUE, none, FALSE, TRUE, sel, 0, FALSE, 1, -1},
        {"open library", 32771, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 1, -1},
        {"zoom selection, nothing selected", 32905, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 0, -1},
        {"zoom selection", 32905, FALSE, lineOnly, FALSE, TRUE, sel, 0, FALSE, 1, -1},
        {"enclosure shown", 32801, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 1, 0},
        {"corner handles", 32812, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 1, 1},
        {"build, formal and out of the mode", 32850, FALSE, lineOnly, FALSE, TRUE, sel, 0, FALSE, 0, -1},
        {"build, informal", 32850, FALSE, lineOnly, FALSE, FALSE, sel, 0, FALSE, 1, -1},
        {"build, in the mode, nothing selected", 32850, FALSE, none, TRUE, TRUE, sel, 0, FALSE, 0, -1},
        {"shapes bar, formal and out of the mode", 32851, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 0, 0},
        {"shapes bar in the mode", 32851, FALSE, none, TRUE, TRUE, sel, 0, FALSE, 1, 0},
        {"rebuild, one symbol", 32853, FALSE, symbolA, TRUE, TRUE, sel, 0, FALSE, 1, -1},
        {"rebuild, one symbol and a line", 32853, FALSE, symbolAndLine, TRUE, TRUE, sel, 0, FALSE, 1, -1},
        {"rebuild, two symbols", 32853, FALSE, twoSymbols, TRUE, TRUE, sel, 0, FALSE, 0, -1},
        {"rebuild, out of the formal mode", 32853, FALSE, symbolA, FALSE, TRUE, sel, 0, FALSE, 0, -1},
        {"end task, none", 32856, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 0, -1},
        {"break symbol", 32858, FALSE, symbolA, FALSE, FALSE, sel, 0, FALSE, 1, -1},
        {"break symbol, a line", 32858, FALSE, lineOnly, FALSE, FALSE, sel, 0, FALSE, 0, -1},
        {"symgen, formal in the mode", 32878, FALSE, none, TRUE, TRUE, sel, 0, FALSE, 1, 1},
        {"symgen, informal in the mode", 32878, FALSE, none, TRUE, FALSE, sel, 0, FALSE, 1, 0},
        {"task shown", 32886, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 1, 0},
        {"stream tool current", 32896, FALSE, none, FALSE, TRUE, KelTaskMgr::toolStream, 0, FALSE, 1, 1},
        {"line tool not current", 60004, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 1, 0},
        {"rotate 90, nothing selected", 32908, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 0, -1},
        {"properties", 32917, FALSE, lineOnly, FALSE, TRUE, sel, 0, FALSE, 0, -1},
        {"snap ids, one marker", 32912, FALSE, none, FALSE, TRUE, sel, 1, TRUE, 0, 0},
        {"snap ids, two markers", 32912, FALSE, none, FALSE, TRUE, sel, 2, TRUE, 1, 0},
        {"snap ids, tips off", 32912, FALSE, none, FALSE, TRUE, sel, 2, FALSE, 0, 0},
        {"snap ids, a symbol of two", 32912, FALSE, symbolA, FALSE, TRUE, sel, 0, TRUE, 1, 0},
        {"snap ids, a symbol of one", 32912, FALSE, symbolC, FALSE, TRUE, sel, 0, TRUE, 0, 0},
        {"snap point tool, formal", 60018, FALSE, none, FALSE, TRUE, KelTaskMgr::toolSnap, 0, FALSE, 0, 1},
        {"ortho lines", 60112, FALSE, none, FALSE, TRUE, sel, 0, FALSE, 1, 1},
    };
    std::vector<std::unique_ptr<KeTestGraphic>> markers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<KelGraphic*> chosen;
        switch (r.selection) {
        case symbolA: chosen = {a}; break;
        case symbolC: chosen = {c}; break;
        case twoSymbols: chosen = {a, c}; break;
        case symbolAndLine: chosen = {a, line}; break;
        case lineOnly: chosen = {line}; break;
        default: break;
        }
        d.doc.GetGraphicList().SetSelected(FALSE);
        for (KelGraphic* g : chosen)
            g->SetSelected(TRUE);
        d.doc.GetSelectionMgr().Update();
        options->SetSymGenMode(r.symGen);
        options->SetFormalSymGen(r.formal);
        options->SetShowSGSnapTips(r.snapTips);
        options->SetOrthoLines(TRUE);
        while (int(markers.size()) < r.markers) {
            markers.push_back(Boxed(KeRect(0, 0, 4, 4), KelGraphic::typeSnap));
            d.doc.GetGraphicList().AddTail(markers.back().get());
        }
        while (int(markers.size()) > r.markers) {
            d.doc.GetGraphicList().Remove(markers.back().get());
            markers.pop_back();
        }
        tm->ChangeTool(r.tool);
        if (r.task)
            tm->StartSubTaskHelper(new AnsweringTask(d.View()));
        RecordingCmdUI ui;
        ui.m_nID = r.id;
        EXPECT_TRUE(tm->OnCommandUpdate(r.id, &ui));
        EXPECT_EQ(ui.enabled, r.enabled);
        EXPECT_EQ(ui.checked, r.checked);
        if (r.task)
            tm->Terminate(TRUE);
        tm->Finish(TRUE);
    }
    for (auto& m : markers)
        d.doc.GetGraphicList().Remove(m.get());
    d.doc.GetGraphicList().SetSelected(FALSE);
    // An id of no row touches nothing.
    RecordingCmdUI ui;
    EXPECT_FALSE(tm->OnCommandUpdate(57601, &ui));
    EXPECT_EQ(ui.enabled, -1);
}

TEST(TaskMgrUI, TheRebuildItemNamesTheDefinitionOnlyWhileEnabled)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelOptions* options = d.View()->GetOptions();
    ModeGuard guard(options);
    options->SetSymGenMode(TRUE);
    options->SetFormalSymGen(TRUE);
    auto pump = Definition("Pump", 2);
    KelGraphicSymbol* a = PlaceSymbol(d, pump.get(), KePoint(100, 100));
    KelGraphicSymbol* c = PlaceSymbol(d, pump.get(), KePoint(300, 100));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 32853, "&Rebuild Symbol");
    auto update = [&] {
        RecordingCmdUI ui;
        ui.m_pMenu = &menu;
        ui.m_nIndex = 0;
        ui.m_nID = 32853;
        d.TaskMgr()->OnCommandUpdate(32853, &ui);
        CString text;
        menu.GetMenuString(0, text, MF_BYPOSITION);
        return std::make_pair(ui.enabled, std::string(text.GetString()));
    };
    d.Select({a});
    EXPECT_EQ(update(), std::make_pair(1, std::string("&Rebuild Pump")));
    // Every update cuts before the first blank: no name piles on another.
    EXPECT_EQ(update(), std::make_pair(1, std::string("&Rebuild Pump")));
    d.Select({a, c});
    EXPECT_EQ(update(), std::make_pair(0, std::string("&Rebuild")));
    EXPECT_EQ(update(), std::make_pair(0, std::string("&Rebuild")));
}

TEST(TaskMgrUI, StatusTextsOfTheLibraryItemsNameTheirLibrary)
{
    BarDrawing b;
    KelTaskMgr* tm = b.d.TaskMgr();
    KelSymLibMgr* libs = b.d.View()->GetOptions()->GetGlobalOptions()->GetSymLibMgr();
    KelSymbolLibrary* lib = libs->CreateNewLib(KeString("Valves"));
    std::vector<CString> names;
    libs->GetSymLibNameList(names);
    const int index = int(names.size()) - 1;
    CString text;
    EXPECT_TRUE(tm->GetMessageString(UINT(60 + index), text));
    EXPECT_EQ(std::string(text.GetString()), "Build a new symbol in library " + std::string(names.back().GetString()));
    EXPECT_FALSE(tm->GetMessageString(57601, text));
    libs->RemoveLibrary(lib);
    delete lib;
}

// ---- The idle pass over the bars

TEST(TaskMgrUI, TheIdlePassSetsTheBarsButtonsThroughTheTaskManager)
{
    BarDrawing b;
    ASSERT_TRUE(b.built);
    KelToolBar* drawing = b.Set().drawingBar;
    b.d.TaskMgr()->ChangeTool(KelTaskMgr::toolStream);
    // The application's own idle pass, over its main window.
    {
        CWinApp app("Idle pass test");
        app.m_pMainWnd = b.Frame();
        app.OnIdle(0);
        app.m_pMainWnd = nullptr;
    }
    const int stream = drawing->CommandToIndex(32896);
    ASSERT_GE(stream, 0);
    EXPECT_TRUE(drawing->GetButtonStyle(stream) & TBBS_CHECKED);
    EXPECT_FALSE(drawing->GetButtonStyle(stream) & TBBS_DISABLED);
    b.d.TaskMgr()->ChangeTool(KelTaskMgr::toolSelect);
    b.Idle();
    EXPECT_FALSE(drawing->GetButtonStyle(stream) & TBBS_CHECKED);
    // Symbol generation is offered on the Standard bar only checked in
    // the formal mode.
    const int symGen = b.standard.CommandToIndex(32878);
    ASSERT_GE(symGen, 0);
    EXPECT_FALSE(b.standard.GetButtonStyle(symGen) & TBBS_DISABLED);
}

// ---- Cursors

TEST(TaskMgrUI, TheCursorFollowsToolTaskLockAndHit)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    KelGraphicLine* line = d.Stream({{200, 200}, {600, 600}});
    d.Select({line});
    // The reference point apart from the line, shown.
    d.doc.GetRefPoint().SetHidden(FALSE);
    d.doc.GetRefPoint().SetPosition(KePoint(800, 0));
    // Handle 3 and the reference point, found by the hit test itself.
    KePoint handle3(-1, -1), refPoint(-1, -1), nothing(290, 250);
    {
        KelHitTest probe(&d.doc);
        KeClientDC dc(d.View(), TRUE);
        Kel2Draw draw(&dc, d.View()->GetOptions());
        for (int y = 0; y < 260 && (handle3.x < 0 || refPoint.x < 0); ++y)
            for (int x = 0; x < 300; ++x) {
                KePoint lp(x, y);
                tm->DPtoLP(lp);
                if (!probe.HitTest(&draw, lp, FALSE))
                    continue;
                if (handle3.x < 0 && probe.IsFlag(KelHitTest::hitHandle) && probe.GetHandle() == 3)
                    handle3 = KePoint(x, y);
                if (refPoint.x < 0 && probe.IsFlag(KelHitTest::hitRefPoint))
                    refPoint = KePoint(x, y);
            }
    }
    ASSERT_GE(handle3.x, 0);
    const HCURSOR wait = ::LoadCursor(nullptr, IDC_WAIT);
    const HCURSOR locked = ::LoadCursor(nullptr, IDC_HAND);
    auto framework = [](WORD id) { return ::LoadCursor(AfxFindResourceHandle(MAKEINTRESOURCE(id), RT_CURSOR), MAKEINTRESOURCE(id)); };
    struct Row {
        const char* name;
        WORD tool;
        BOOL task;
        BOOL lock;
        KePoint at;
        HCURSOR want;
    } rows[] = {
        {"select over handle 3", KelTaskMgr::toolSelect, FALSE, FALSE, handle3, ::LoadCursor(nullptr, IDC_SIZENESW)},
        {"select over nothing", KelTaskMgr::toolSelect, FALSE, FALSE, nothing, ::LoadCursor(nullptr, IDC_ARROW)},
        {"rotate over nothing", KelTaskMgr::toolRotate, FALSE, FALSE, nothing, framework(135)},
        {"rotate over handle 3", KelTaskMgr::toolRotate, FALSE, FALSE, handle3, framework(136)},
        {"zoom area", KelTaskMgr::toolZoomArea, FALSE, FALSE, nothing, framework(133)},
        {"zoom area in a task", KelTaskMgr::toolZoomArea, TRUE, FALSE, nothing, framework(133)},
        {"a task decides (it leaves it)", KelTaskMgr::toolSelect, TRUE, FALSE, handle3, wait},
        {"locked", KelTaskMgr::toolStream, FALSE, TRUE, nothing, locked},
        {"stream", KelTaskMgr::toolStream, FALSE, FALSE, nothing, framework(189)},
        {"line", KelTaskMgr::toolLine, FALSE, FALSE, nothing, framework(131)},
        {"symbol line", KelTaskMgr::toolSymLine, FALSE, FALSE, nothing, framework(199)},
        {"arrow", KelTaskMgr::toolArrow, FALSE, FALSE, nothing, framework(132)},
        {"symbol", KelTaskMgr::toolSymbol, FALSE, FALSE, nothing, ::LoadCursor(nullptr, IDC_CROSS)},
        {"text", KelTaskMgr::toolText, FALSE, FALSE, nothing, ::LoadCursor(nullptr, IDC_IBEAM)},
        {"rectangle", KelTaskMgr::toolRectangle, FALSE, FALSE, nothing, ::LoadCursor(nullptr, IDC_ARROW)},
    };
    ASSERT_GE(refPoint.x, 0);
    {
        ::SetCursor(wait);
        tm->ChangeTool(KelTaskMgr::toolSelect);
        ::PostMessage(d.View()->m_hWnd, WM_MOUSEMOVE, 0, AtDP(refPoint.x, refPoint.y));
        d.framed->Pump();
        EXPECT_TRUE(::GetCursor() == ::LoadCursor(nullptr, IDC_CROSS)) << "over the reference point";
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.want != nullptr);
        tm->ChangeTool(r.tool);
        tm->SetLockedCursor(r.lock ? locked : nullptr);
        if (r.task)
            tm->StartSubTaskHelper(new RecordingTask(d.View()));
        ::SetCursor(wait);
        ::PostMessage(d.View()->m_hWnd, WM_MOUSEMOVE, 0, AtDP(r.at.x, r.at.y));
        d.framed->Pump();
        EXPECT_TRUE(::GetCursor() == r.want);
        if (r.task)
            tm->Terminate(TRUE);
        tm->SetLockedCursor(nullptr);
    }
}

// ---- Combos

namespace {
std::string Text(CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text.GetString();
}
} // namespace

TEST(TaskMgrUI, CombosRefillOnlyOnAStaleStampAndHideTheOtherModesStyles)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    KelOptions* options = d.View()->GetOptions();
    ModeGuard guard(options);
    options->SetSymGenMode(FALSE);
    KelLineStyleMgr& lines = LiveLines();
    auto* drawingOnly = new KelLineStyle;
    drawingOnly->SetName("DrawingOnly");
    drawingOnly->SetHiddenInSymGenMode(TRUE);
    drawingOnly->SetHiddenOutofSymGenMode(FALSE);
    auto* symbolOnly = new KelLineStyle;
    symbolOnly->SetName("SymbolOnly");
    symbolOnly->SetHiddenInSymGenMode(FALSE);
    symbolOnly->SetHiddenOutofSymGenMode(TRUE);
    lines.GetLineStyleList().AddTail(drawingOnly);
    lines.GetLineStyleList().AddTail(symbolOnly);

    CountingCombo combo;
    RECT r{0, 0, 160, 200};
    ASSERT_TRUE(combo.Create(WS_VISIBLE | WS_VSCROLL | CBS_SORT | CBS_DROPDOWN, r, b.Set().drawingBar, 60005));
    auto update = [&] {
        CCmdUI ui;
        ui.m_nID = 60005;
        ui.m_pOther = &combo;
        tm->OnCommandUpdate(60005, &ui);
    };
    tm->ChangeTool(KelTaskMgr::toolLine);
    update();
    const int afterFill = combo.resets;
    EXPECT_GE(afterFill, 1);
    const std::vector<std::string> outOfMode = ComboItems(&combo);
    EXPECT_NE(std::find(outOfMode.begin(), outOfMode.end(), "DrawingOnly"), outOfMode.end());
    EXPECT_EQ(std::find(outOfMode.begin(), outOfMode.end(), "SymbolOnly"), outOfMode.end());
    // A fresh stamp: many passes, no refill.
    for (int i = 0; i < 5; ++i)
        update();
    EXPECT_EQ(combo.resets, afterFill);
    // A stale one: one refill, with the styles of the mode.
    options->SetSymGenMode(TRUE);
    tm->SetTimeStamp(tm->GetTimeStamp() + 1);
    update();
    update();
    EXPECT_EQ(combo.resets, afterFill + 1);
    const std::vector<std::string> inMode = ComboItems(&combo);
    EXPECT_EQ(std::find(inMode.begin(), inMode.end(), "DrawingOnly"), inMode.end());
    EXPECT_NE(std::find(inMode.begin(), inMode.end(), "SymbolOnly"), inMode.end());
    // A tool without styles empties and disables it.
    tm->ChangeTool(KelTaskMgr::toolRotate);
    update();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetTimeStamp(), 0u);
    EXPECT_FALSE(combo.IsWindowEnabled());
    combo.DestroyWindow();
    lines.GetLineStyleList().Remove(drawingOnly);
    lines.GetLineStyleList().Remove(symbolOnly);
    delete drawingOnly;
    delete symbolOnly;
}

TEST(TaskMgrUI, TheToolComboShowsTheWorkingStyleWithAStarForAPrivateOne)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    KelOptions* options = d.View()->GetOptions();
    KelGraphicLine* defaultLine = options->GetDefaultLine();
    ASSERT_NE(defaultLine, nullptr);
    options->SetActiveLineStyle(LiveLines().GetDefaultLineStyle(), LiveLines().GetDefaultLineStyle());
    ASSERT_NE(defaultLine->GetBaseStyle(), nullptr);
    const std::string defaultName = defaultLine->GetBaseStyle()->GetName().GetString();

    // A selected line with a private copy of its style; the line's own
    // base style is another.
    auto* other = new KelLineStyle;
    other->SetName("Other");
    LiveLines().GetLineStyleList().AddTail(other);
    KelGraphicLine* line = d.Stream({{0, 0}, {100, 0}});
    KelLineStyle* copy = static_cast<KelLineStyle*>(other->Clone());
    copy->SetName("");
    line->SetStyles(other, copy);
    d.Select({line});

    tm->ChangeTool(KelTaskMgr::toolLine);
    b.Idle();
    // A drawing tool takes the default line's base; the star comes from
    // the selection's private style.
    EXPECT_EQ(Text(&b.toolCombo), "* " + defaultName);
    // Nothing selected, the Text tool: the default text's base style.
    d.Select({});
    tm->ChangeTool(KelTaskMgr::toolText);
    b.Idle();
    KelGraphicText* text = options->GetDefaultText();
    ASSERT_NE(text, nullptr);
    options->SetDefaultTextStyle(LiveTexts().GetDefaultTextStyle(), LiveTexts().GetDefaultTextStyle());
    b.Idle();
    ASSERT_NE(text->GetBaseStyle(), nullptr);
    const BOOL textPrivate = text->GetUsedStyle() != text->GetBaseStyle();
    EXPECT_EQ(Text(&b.toolCombo), (textPrivate ? "* " : "") + std::string(text->GetBaseStyle()->GetName().GetString()));
    // Select with a mixed selection: empty list, disabled, the common base
    // style when there is one.
    KelGraphicLine* second = d.Stream({{0, 100}, {100, 100}});
    second->SetStyles(other, other);
    d.Select({line, second});
    tm->ChangeTool(KelTaskMgr::toolSelect);
    b.Idle();
    EXPECT_EQ(b.toolCombo.GetCount(), 0);
    EXPECT_FALSE(b.toolCombo.IsWindowEnabled());
    // Their common base, marked for the private copy among them.
    EXPECT_EQ(Text(&b.toolCombo), "* Other");
    auto symbolDef = Definition("Mixer", 0);
    KelGraphicSymbol* symbol = PlaceSymbol(d, symbolDef.get(), KePoint(300, 300));
    d.Select({line, symbol});
    b.Idle();
    EXPECT_EQ(Text(&b.toolCombo), "");
    d.Select({});
    d.doc.GetGraphicList().Remove(symbol);
    delete symbol;
    line->SetStyles(other, other);
    delete copy;
    d.doc.GetGraphicList().Remove(line);
    d.doc.GetGraphicList().Remove(second);
    delete line;
    delete second;
    LiveLines().GetLineStyleList().Remove(other);
    delete other;
}

TEST(TaskMgrUI, TypeAheadAppliesTheNextMatchAndARefillForgetsTheLastOne)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    auto alpha = Definition("Alpha", 0), alpine = Definition("Alpine", 0), beta = Definition("Beta", 0);
    for (KelSymDef* def : {beta.get(), alpine.get(), alpha.get()})
        d.layer->GetSymDefList()->AddTail(def);
    tm->ChangeTool(KelTaskMgr::toolSymbol);
    b.Idle();
    ASSERT_EQ(ComboItems(&b.toolCombo), (std::vector<std::string>{"Alpha", "Alpine", "Beta"}));
    auto type = [&](const char* text) {
        b.toolCombo.SetWindowText(text);
        b.Notify(&b.toolCombo, CBN_EDITUPDATE);
    };
    type("Al");
    EXPECT_EQ(d.layer->GetActiveSymDef(), alpha.get());
    EXPECT_EQ(Text(&b.toolCombo), "Alpha");
    type("Al");
    EXPECT_EQ(d.layer->GetActiveSymDef(), alpine.get());
    EXPECT_EQ(Text(&b.toolCombo), "Alpine");
    // After the last match the search wraps to the first.
    type("Al");
    EXPECT_EQ(d.layer->GetActiveSymDef(), alpha.get());
    type("Al");   // Alpine, at index 1, is the last match now

    // Another draw layer, another list: nothing selected in it, and the
    // old index must not pick its second item.
    auto* layer2 = new KelLayer;
    layer2->SetName("Second");
    d.doc.GetLayerMgr()->AddNewLayer(layer2);
    auto xray = Definition("Xray", 0), yankee = Definition("Yankee", 0);
    layer2->GetSymDefList()->AddTail(xray.get());
    layer2->GetSymDefList()->AddTail(yankee.get());
    ASSERT_TRUE(d.doc.GetLayerMgr()->SetDrawLayer(layer2));
    tm->UpdateTimeStamp();
    tm->SetTimeStamp(tm->GetTimeStamp() + 7);
    b.Idle();
    ASSERT_EQ(ComboItems(&b.toolCombo), (std::vector<std::string>{"Xray", "Yankee"}));
    ASSERT_EQ(b.toolCombo.GetCurSel(), -1);
    b.Notify(&b.toolCombo, CBN_SELCHANGE);
    EXPECT_EQ(layer2->GetActiveSymDef(), nullptr);
    // A choice in the list applies its own item.
    b.toolCombo.SetCurSel(1);
    b.Notify(&b.toolCombo, CBN_SELENDOK);
    b.Notify(&b.toolCombo, CBN_SELCHANGE);
    EXPECT_EQ(layer2->GetActiveSymDef(), yankee.get());
    // The view took the focus back after the choice.
    EXPECT_TRUE(::GetFocus() == d.View()->m_hWnd);
    d.doc.GetLayerMgr()->SetDrawLayer(d.layer);
    layer2->GetSymDefList()->RemoveAll();
    d.layer->GetSymDefList()->RemoveAll();
}

TEST(TaskMgrUI, LayerAndViewCombosChooseTheDrawLayerAndTheView)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelLayerMgr* layers = d.doc.GetLayerMgr();
    auto* second = new KelLayer;
    second->SetName("Second");
    layers->AddNewLayer(second);
    auto* view = new KelLayerView(KeString("Both"));
    view->AddLayer(d.layer);
    view->AddLayer(second);
    view->SetDrawLayer(d.layer);
    layers->AddNewView(view);
    KelTaskMgr* tm = d.TaskMgr();
    tm->SetTimeStamp(tm->GetTimeStamp() + 3);
    b.Idle();
    KeComboBox* layerCombo = b.Set().layerCombo;
    KeComboBox* viewCombo = b.Set().layerViewCombo;
    EXPECT_EQ(Text(viewCombo), "[None]");
    EXPECT_EQ(Text(layerCombo), std::string(d.layer->GetName().GetString()));

    // A layer change starts the undo history afresh and deselects.
    KelGraphicLine* line = d.Stream({{0, 0}, {50, 0}});
    d.Select({line});
    KelUndoManager& undo = d.doc.GetUndoMgr();
    undo.GetActionNo();
    undo.GetActionNo();
    ASSERT_NE(undo.GetUndoStart(), undo.GetCurrentActionNo());
    int index = 0;
    ASSERT_TRUE(layerCombo->FindItem(reinterpret_cast<DWORD_PTR>(second), index));
    layerCombo->SetCurSel(index);
    b.Notify(layerCombo, CBN_SELCHANGE);
    EXPECT_EQ(layers->GetDrawLayer(), second);
    EXPECT_EQ(undo.GetUndoStart(), undo.GetCurrentActionNo());
    EXPECT_FALSE(line->IsSelected());
    EXPECT_EQ(tm->GetTimeStamp(), ::GetTickCount());
    tm->SetTimeStamp(tm->GetTimeStamp() + 1);
    b.Idle();
    EXPECT_EQ(Text(layerCombo), "Second");

    // The view combo: a view, then "[None]" deactivates it.
    ASSERT_TRUE(viewCombo->FindItem(reinterpret_cast<DWORD_PTR>(view), index));
    viewCombo->SetCurSel(index);
    b.Notify(viewCombo, CBN_SELCHANGE);
    EXPECT_EQ(layers->GetActiveView(), view);
    tm->SetTimeStamp(tm->GetTimeStamp() + 1);
    b.Idle();
    EXPECT_EQ(Text(viewCombo), "Both");
    ASSERT_TRUE(viewCombo->FindItem(0, index));
    viewCombo->SetCurSel(index);
    b.Notify(viewCombo, CBN_SELCHANGE);
    EXPECT_EQ(layers->GetActiveView(), nullptr);
    b.Idle();
    EXPECT_EQ(Text(viewCombo), "[None]");

    // The menu's commands 20 on reach the same: 21 is the second layer.
    ASSERT_EQ(layers->GetDrawLayer(), d.layer);
    d.framed->frame->SendMessage(WM_COMMAND, 21, 0);
    EXPECT_EQ(layers->GetDrawLayer(), second);
}

TEST(TaskMgrUI, TheSampleShowsOnlyWithTheSymbolToolAndItsDefaultDefinition)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    auto def = Definition("Tank", 0);
    KelGraphicSymbol* defaultSymbol = d.View()->GetOptions()->GetDefaultSymbol();
    ASSERT_NE(defaultSymbol, nullptr);
    KelGraphicStyle* oldBase = defaultSymbol->GetBaseStyle();
    KelGraphicStyle* oldUsed = defaultSymbol->GetUsedStyle();
    defaultSymbol->SetStyles(def.get(), def.get());
    tm->ChangeTool(KelTaskMgr::toolSelect);
    b.Idle();
    EXPECT_FALSE(b.sample.IsWindowVisible());
    tm->ChangeTool(KelTaskMgr::toolSymbol);
    b.Idle();
    EXPECT_TRUE(b.sample.IsWindowVisible());
    EXPECT_EQ(b.sample.GetSymDef(), def.get());
    defaultSymbol->SetStyles(oldBase, oldUsed);
    b.Idle();
}

// ---- Symbol generation

TEST(TaskMgrUI, EnteringSymbolGenerationShowsShapesOnceAndLeavingGivesSelect)
{
    ScratchDir scratch{"symgen-layout"};
    scratch.SetEnv("XDG_CONFIG_HOME", scratch.Path());
    CWinApp application("Layout test");
    CWinApp* app = &application;
    BarDrawing b;
    ASSERT_TRUE(b.built);
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    KelOptions* options = d.View()->GetOptions();
    ModeGuard guard(options);
    CWnd* mainBefore = app->m_pMainWnd;
    app->m_pMainWnd = b.Frame();
    options->SetSymGenMode(FALSE);
    options->SetFormalSymGen(TRUE);
    app->WriteProfileInt("Layout\\SymGen", "SymGenInit", 1);
    ASSERT_FALSE(b.shapes.IsVisible());
    // The program's extra bar goes whenever a layout comes back.
    KelToolBar extra;
    ASSERT_TRUE(extra.CreateEx(b.Frame(), TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 1, 0, 1), 32911));

    tm->ChangeTool(KelTaskMgr::toolLine);
    tm->ToggleSymGenMode();
    EXPECT_TRUE(options->IsSymGenMode());
    EXPECT_TRUE(b.shapes.IsVisible());
    EXPECT_FALSE(extra.IsVisible());
    EXPECT_FALSE(options->IsNeedSymGenInit());
    // The default line now draws in a symbol style.
    KelGraphicLine* defaultLine = options->GetDefaultLine();
    ASSERT_NE(defaultLine->GetBaseStyle(), nullptr);
    EXPECT_TRUE(static_cast<KelLineStyle*>(defaultLine->GetBaseStyle())->IsHiddenOutofSymGenMode());
    b.shapes.ShowWindow(SW_HIDE);
    tm->ToggleSymGenMode();
    EXPECT_FALSE(options->IsSymGenMode());
    EXPECT_EQ(tm->GetToolInUse(), KelTaskMgr::toolSelect);
    // Entering again restores the mode's layout: Shapes hidden as saved,
    // and not shown again now that the first entry is done.
    tm->ToggleSymGenMode();
    EXPECT_FALSE(b.shapes.IsVisible());
    tm->ToggleSymGenMode();

    // Both layouts are in the store, read by an outside reader.
    const std::string out = ReadIniWithPython(app->GetProfilePath().GetString());
    EXPECT_NE(out.find("Layout/Drawing\\Bars-Bar32852\\Visible=1"), std::string::npos) << out;
    EXPECT_NE(out.find("Layout/SymGen\\Bars-Bar32851\\Visible=0"), std::string::npos) << out;
    EXPECT_NE(out.find("Layout/SymGen\\Bars-Bar32851\\Side=59422"), std::string::npos) << out;
    app->m_pMainWnd = mainBefore;
}

// ---- Hit tips

TEST(TaskMgrUI, HitTipsWaitForTheirSwitchAndThenFollowTheGraphicUnderTheCursor)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    KelGraphicLine* line = d.Stream({{0, 0}, {400, 0}});
    // Over the line at DP (10 + 200/4, 200).
    const LPARAM over = AtDP(60, 200), away = AtDP(250, 20);
    EXPECT_FALSE(tm->IsTipsOn());
    ::PostMessage(d.View()->m_hWnd, WM_MOUSEMOVE, 0, over);
    ::PostMessage(d.View()->m_hWnd, WM_TIMER, 101, 0);
    d.framed->Pump();
    EXPECT_EQ(tm->GetTipId(), -1);
    EXPECT_TRUE(tm->GetToolTipCtrl().m_hWnd == nullptr);

    tm->SetTipsOn(TRUE);
    ::PostMessage(d.View()->m_hWnd, WM_MOUSEMOVE, 0, over);
    ::PostMessage(d.View()->m_hWnd, WM_TIMER, 101, 0);
    d.framed->Pump();
    EXPECT_EQ(tm->GetTipId(), int(line->GetID()));
    EXPECT_EQ(tm->GetTipGraphic(), line);
    ASSERT_TRUE(tm->GetToolTipCtrl().m_hWnd != nullptr);
    EXPECT_EQ(tm->GetToolTipCtrl().GetToolCount(), 1);
    TOOLINFO info;
    ASSERT_TRUE(tm->GetToolTipCtrl().GetToolInfo(info, d.View(), UINT_PTR(line->GetID())));
    EXPECT_EQ(info.rect.left, 60 - 500);
    EXPECT_EQ(info.rect.bottom, 200 + 500);
    // Moving off the line drops the tip and its tool.
    ::PostMessage(d.View()->m_hWnd, WM_MOUSEMOVE, 0, away);
    d.framed->Pump();
    EXPECT_EQ(tm->GetTipId(), -1);
    EXPECT_EQ(tm->GetToolTipCtrl().GetToolCount(), 0);
    // A press kills a tip shown.
    ::PostMessage(d.View()->m_hWnd, WM_MOUSEMOVE, 0, over);
    ::PostMessage(d.View()->m_hWnd, WM_TIMER, 101, 0);
    d.framed->Pump();
    ASSERT_NE(tm->GetTipId(), -1);
    tm->TipKillLastHit();
    EXPECT_EQ(tm->GetTipId(), -1);
    // With snap points shown, a symbol's snap point under the cursor gives
    // a snap-point tip.
    auto def = Definition("Nozzle", 1);
    KelGraphicSymbol* symbol = PlaceSymbol(d, def.get(), KePoint(400, 400));
    d.View()->GetOptions()->SetShowSnapPoints(TRUE);
    tm->TipKillLastHit();
    ::PostMessage(d.View()->m_hWnd, WM_MOUSEMOVE, 0, AtDP(10 + 400 / 4, 200 - 400 / 4));
    ::PostMessage(d.View()->m_hWnd, WM_TIMER, 101, 0);
    d.framed->Pump();
    EXPECT_EQ(tm->GetTipId(), -2);
    EXPECT_EQ(tm->GetTipGraphic(), symbol);
    d.View()->GetOptions()->SetShowSnapPoints(FALSE);
    tm->TipKillLastHit();
    // The manager answers tip-text requests with FALSE.
    NMHDR hdr{};
    LRESULT result = 0;
    EXPECT_FALSE(tm->OnToolTipText(&hdr, &result));
}

TEST(TaskMgrUI, ALibraryComboListsTheLibrariesOfTheDrawLayersDefinitions)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    KelSymLibMgr* libs = d.View()->GetOptions()->GetGlobalOptions()->GetSymLibMgr();
    KelSymbolLibrary* used = libs->CreateNewLib(KeString("UsedLib"));
    KelSymbolLibrary* unused = libs->CreateNewLib(KeString("UnusedLib"));
    auto* def = new KelSymDef;
    def->SetName("Valve");
    used->AddSymDef(def);
    auto* spare = new KelSymDef;
    spare->SetName("Spare");
    unused->AddSymDef(spare);
    d.layer->GetSymDefList()->AddTail(def);
    KeComboBox combo;
    ASSERT_TRUE(combo.Create(WS_VISIBLE | CBS_SORT | CBS_DROPDOWN, RECT{0, 0, 160, 200}, b.Set().drawingBar, 60023));
    b.Idle();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_FALSE(combo.IsWindowEnabled());
    tm->ChangeTool(KelTaskMgr::toolSymbol);
    b.Idle();
    EXPECT_TRUE(combo.IsWindowEnabled());
    EXPECT_EQ(ComboItems(&combo), std::vector<std::string>{std::string(used->GetDisplayName().GetString())});
    combo.DestroyWindow();
    d.layer->GetSymDefList()->RemoveAll();
    libs->RemoveLibrary(used);
    libs->RemoveLibrary(unused);
    delete used;
    delete unused;
}

// ---- Working styles

namespace {
// A task that works with line styles of its own.
class StyledTask : public RecordingTask {
public:
    StyledTask(KelView* view, KelGraphicStyle* base, KelGraphicStyle* used, BOOL usesLines)
        : RecordingTask(view), m_base(base), m_used(used), m_usesLines(usesLines)
    {
    }
    BOOL GetStyles(KelGraphicStyle*& base, KelGraphicStyle*& used) override
    {
        if (!m_base)
            return FALSE;
        base = m_base;
        used = m_used;
        return TRUE;
    }
    BOOL IsUsingStylesForGrType(DWORD type) override { return m_usesLines && type == KelGraphic::typeStream; }

private:
    KelGraphicStyle* m_base;
    KelGraphicStyle* m_used;
    BOOL m_usesLines;
};
} // namespace

TEST(TaskMgrUI, WorkingStylesComeFromTheTaskThenTheSelectionThenTheDefault)
{
    BarDrawing b;
    TaskDrawing& d = b.d;
    KelTaskMgr* tm = d.TaskMgr();
    KelLineStyle* plain = LiveLines().GetDefaultLineStyle();
    std::unique_ptr<KelLineStyle> sameAttrs(static_cast<KelLineStyle*>(plain->Clone()));
    std::unique_ptr<KelLineStyle> red(static_cast<KelLineStyle*>(plain->Clone()));
    red->SetColor(RGB(0xFF, 0, 0));
    KelGraphicLine* a = d.Stream({{0, 0}, {100, 0}});
    KelGraphicLine* c = d.Stream({{0, 100}, {100, 100}});

    struct Row {
        const char* name;
        KelGraphicStyle* usedA;
        KelGraphicStyle* usedC;
        BOOL anyPrivate;
        BOOL common;   // a common used style comes out
    } rows[] = {
        {"both plain", plain, plain, FALSE, TRUE},
        {"a private copy equal in every attribute", plain, sameAttrs.get(), TRUE, TRUE},
        {"a private copy of another colour", plain, red.get(), TRUE, FALSE},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        a->SetStyles(plain, r.usedA);
        c->SetStyles(plain, r.usedC);
        KelGraphicList both;
        both.AddTail(a);
        both.AddTail(c);
        KelGraphicStyle* out = nullptr;
        EXPECT_EQ(tm->GetCommonPrivateStyle(both, out), r.anyPrivate);
        EXPECT_EQ(out != nullptr, r.common);
        KelGraphicStyle* base = nullptr;
        tm->GetCommonBaseStyle(both, base);
        EXPECT_EQ(base, plain);
    }
    // A copy of another colour agrees in its fill, not in its line.
    a->SetStyles(plain, plain);
    c->SetStyles(plain, red.get());
    {
        KelGraphicList both;
        both.AddTail(a);
        both.AddTail(c);
        KelGraphicStyle* out = nullptr;
        tm->GetCommonFillAttrib(both, out);
        EXPECT_EQ(out, plain);
        tm->GetCommonLineAttrib(both, out);
        EXPECT_EQ(out, nullptr);
    }
    c->SetStyles(plain, plain);

    // Where the context comes from.
    KelGraphicList list;
    BOOL fromTask = TRUE, none = TRUE, some = TRUE;
    tm->DetectStyleContext(list, KelGraphic::typeStream, fromTask, none, some);
    EXPECT_FALSE(fromTask);
    EXPECT_TRUE(none);
    EXPECT_FALSE(some);
    d.Select({a});
    KelGraphicList selected;
    tm->DetectStyleContext(selected, KelGraphic::typeStream, fromTask, none, some);
    EXPECT_TRUE(some);
    EXPECT_EQ(selected.GetCount(), 1);
    // A paused task that uses line styles answers when the active one
    // does not.
    tm->StartSubTaskHelper(new StyledTask(d.View(), red.get(), red.get(), TRUE));
    tm->StartSubTaskHelper(new StyledTask(d.View(), nullptr, nullptr, FALSE));
    KelGraphicList untouched;
    tm->DetectStyleContext(untouched, KelGraphic::typeStream, fromTask, none, some);
    EXPECT_TRUE(fromTask);
    EXPECT_FALSE(none || some);
    EXPECT_EQ(untouched.GetCount(), 0);
    // The paused task's styles are the working ones, over the selection.
    KelGraphicStyle* base = nullptr;
    tm->GetWorkingBaseStyle(base, KelGraphic::typeStream, FALSE);
    EXPECT_EQ(base, red.get());
    KelGraphicStyle* used = nullptr;
    EXPECT_FALSE(tm->GetWorkingPrivateStyle(used, KelGraphic::typeStream));
    EXPECT_EQ(used, red.get());
    tm->Terminate(TRUE);
    tm->Terminate(TRUE);
    d.Select({});
    a->SetStyles(plain, plain);
    c->SetStyles(plain, plain);
}
