// The select tasks on an offscreen view: clicks and bands by the select
// mode, Ctrl and Shift from the mouse message's flags, the type filter and
// touch mode, the selection's enclosure and reference point after each;
// the list-driven forms; select all and deselect all; the band's pixels
// while it is dragged, repainted under, and ended.
#include "diagcore/interaction/KelHitTest.h"
#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelTaskSelect.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "platform/WinUser.h"
#include "tests/diagcore/TaskFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Graphics = std::vector<KelGraphic*>;

Graphics SelectedOf(KelDoc& doc)
{
    Graphics out;
    KelGraphicList& list = doc.GetGraphicList();
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* g = static_cast<KelGraphic*>(list.GetNext(p)); g->IsSelected())
            out.push_back(g);
    return out;
}

KelHitTest* PressHit(TaskDrawing& d, KelTask& task, const KePoint& at)
{
    KelHitTest* hit = d.TaskMgr()->GetHitTest();
    hit->HitTest(task.GetDraw(), at, FALSE);
    return hit;
}

// A press and a release at one point, as the task manager passes them on.
void Click(TaskDrawing& d, KePoint at, UINT flags)
{
    KelTaskSelect task(d.View());
    PressHit(d, task, at);
    task.OnLButtonDown(MK_LBUTTON | flags, at);
    task.OnLButtonUp(flags, at);
    EXPECT_TRUE(task.IsComplete());
}

void Band(TaskDrawing& d, KePoint from, KePoint to, UINT flags)
{
    KelTaskSelect task(d.View());
    PressHit(d, task, from);
    task.OnLButtonDown(MK_LBUTTON | flags, from);
    task.OnMouseMove(MK_LBUTTON | flags, to);
    EXPECT_TRUE(task.IsBandMode());
    task.OnLButtonUp(flags, to);
    EXPECT_FALSE(task.IsBandMode());
    EXPECT_TRUE(task.IsComplete());
}

void SetFilter(KelOptions* options, DWORD filter)
{
    for (WORD bit : {1, 2, 4, 8, 16})
        options->SetTypeFlag((filter & bit) != 0, bit);
}

void SetMode(KelOptions* options, WORD mode)
{
    switch (mode) {
    case KelDocOptions::selectSet: options->SetSelectMode_Set(); break;
    case KelDocOptions::selectAdd: options->SetSelectMode_Add(); break;
    case KelDocOptions::selectRemove: options->SetSelectMode_Remove(); break;
    default: options->SetSelectMode_Toggle(); break;
    }
}

// Symbols A and B and a text C side by side, 100 units square, 100 apart;
// the grid off, so the reference point of several sits at the centre of
// their enclosure (the middle of its first and last units).
struct Row3 {
    TaskDrawing d;
    KelGraphic* g[3];
    KelOptions* options;

    Row3()
    {
        g[0] = d.Add(Boxed(KeRect(0, 0, 100, 100)).release());
        g[1] = d.Add(Boxed(KeRect(200, 0, 300, 100)).release());
        g[2] = d.Add(Boxed(KeRect(400, 0, 500, 100), KelGraphic::typeText).release());
        options = d.View()->GetOptions();
        options->GetGrid().SetGrid(FALSE);
    }
    // Bits 1 A, 2 B, 4 C.
    void Select(int bits)
    {
        d.doc.GetGraphicList().SetSelected(FALSE);
        for (int i = 0; i < 3; ++i)
            g[i]->SetSelected((bits >> i) & 1);
        d.doc.GetSelectionMgr().Update();
        d.doc.GetRefPoint().SetHidden(bits == 0);
    }
    Graphics Of(int bits) const
    {
        Graphics out;
        for (int i = 0; i < 3; ++i)
            if ((bits >> i) & 1)
                out.push_back(g[i]);
        return out;
    }
};

constexpr int A = 1, B = 2, C = 4;
constexpr WORD kSet = KelDocOptions::selectSet, kAdd = KelDocOptions::selectAdd;
constexpr WORD kRemove = KelDocOptions::selectRemove, kToggle = KelDocOptions::selectToggle;
constexpr DWORD kAll = 31, kSymbols = KelGraphic::typeSymbol;

// What the selection manager and the reference point show for a
// selection of the three.
struct Shown {
    KeRect rect;
    BOOL refHidden;
    KePoint ref;
};

Shown ShownFor(int bits)
{
    switch (bits) {
    case 0: return {KeRect(0, 0, 0, 0), TRUE, {}};
    case A: return {KeRect(0, 0, 100, 100), FALSE, {0, 0}};
    case B: return {KeRect(200, 0, 300, 100), FALSE, {200, 0}};
    case C: return {KeRect(400, 0, 500, 100), FALSE, {400, 0}};
    case A | B: return {KeRect(0, 0, 300, 100), FALSE, {149, 49}};
    case A | C: return {KeRect(0, 0, 500, 100), FALSE, {249, 49}};
    case B | C: return {KeRect(200, 0, 500, 100), FALSE, {349, 49}};
    default: return {KeRect(0, 0, 500, 100), FALSE, {249, 49}};
    }
}

} // namespace

TEST(KelTaskSelect, SelectModes)
{
    const KePoint onA(50, 50), onB(250, 50), onC(450, 50), empty(700, 50);
    struct Row {
        const char* name;
        WORD mode;
        int before;
        BOOL band;
        KePoint from, to;
        UINT keys;
        BOOL touch;
        DWORD filter;
        int after;
    };
    const Row rows[] = {
        // Clicks.
        {"set: an unselected one", kSet, B, FALSE, onA, onA, 0, FALSE, kAll, A},
        {"set: the selected one", kSet, B, FALSE, onB, onB, 0, FALSE, kAll, B},
        {"set: one of two selected", kSet, A | B, FALSE, onB, onB, 0, FALSE, kAll, B},
        {"set: an empty place deselects everything", kSet, A | B, FALSE, empty, empty, 0, FALSE, kAll, 0},
        {"add: an unselected one", kAdd, B, FALSE, onA, onA, 0, FALSE, kAll, A | B},
        {"add: the selected one", kAdd, B, FALSE, onB, onB, 0, FALSE, kAll, B},
        {"add: an empty place changes nothing", kAdd, B, FALSE, empty, empty, 0, FALSE, kAll, B},
        {"remove: a selected one", kRemove, A | B, FALSE, onB, onB, 0, FALSE, kAll, A},
        {"remove: an unselected one", kRemove, B, FALSE, onA, onA, 0, FALSE, kAll, B},
        {"remove: an empty place", kRemove, B, FALSE, empty, empty, 0, FALSE, kAll, B},
        {"toggle: the selected one", kToggle, B, FALSE, onB, onB, 0, FALSE, kAll, 0},
        {"toggle: an unselected one", kToggle, B, FALSE, onA, onA, 0, FALSE, kAll, A | B},
        {"toggle: an empty place", kToggle, B, FALSE, empty, empty, 0, FALSE, kAll, B},
        {"set with Ctrl: a selected one is deselected", kSet, A | B, FALSE, onB, onB, MK_CONTROL, FALSE, kAll,
         A},
        {"set with Ctrl: an unselected one joins", kSet, B, FALSE, onA, onA, MK_CONTROL, FALSE, kAll, A | B},
        {"add with Shift: a selected one is deselected", kAdd, B, FALSE, onB, onB, MK_SHIFT, FALSE, kAll, 0},
        {"remove with Shift: an unselected one joins", kRemove, B, FALSE, onA, onA, MK_SHIFT, FALSE, kAll,
         A | B},
        {"set with Ctrl on an empty place keeps the selection", kSet, B, FALSE, empty, empty, MK_CONTROL, FALSE,
         kAll, B},
        {"set: a text past the filter is no candidate", kSet, B, FALSE, onC, onC, 0, FALSE, kSymbols, 0},
        {"add: a text past the filter", kAdd, B, FALSE, onC, onC, 0, FALSE, kSymbols, B},
        // Bands, drawn either way round.
        {"set: a band over A and B", kSet, C, TRUE, {-10, -10}, {310, 110}, 0, FALSE, kAll, A | B},
        {"set: a band drawn from its far corner", kSet, C, TRUE, {310, 110}, {-10, -10}, 0, FALSE, kAll, A | B},
        {"set: a band over one already selected", kSet, A | C, TRUE, {-10, -10}, {110, 110}, 0, FALSE, kAll, A},
        {"set: a band over part of A, enclosed mode", kSet, B, TRUE, {50, 50}, {150, 150}, 0, FALSE, kAll, 0},
        {"set: a band over part of A, touch mode", kSet, B, TRUE, {50, 50}, {150, 150}, 0, TRUE, kAll, A},
        {"set: a band touching A and B", kSet, 0, TRUE, {50, 50}, {250, 150}, 0, TRUE, kAll, A | B},
        {"set: a band over nothing", kSet, A | B, TRUE, {600, -10}, {900, 110}, 0, FALSE, kAll, 0},
        {"set: a band over all, symbols only", kSet, C, TRUE, {-10, -10}, {510, 110}, 0, FALSE, kSymbols,
         A | B},
        {"add: a band over A and B", kAdd, C, TRUE, {-10, -10}, {310, 110}, 0, FALSE, kAll, A | B | C},
        {"remove: a band over A and B", kRemove, A | B | C, TRUE, {-10, -10}, {310, 110}, 0, FALSE, kAll, C},
        {"toggle: a band over A and B", kToggle, A, TRUE, {-10, -10}, {310, 110}, 0, FALSE, kAll, B},
        {"set with Shift: a band toggles", kSet, A | C, TRUE, {-10, -10}, {310, 110}, MK_SHIFT, FALSE, kAll,
         B | C},
    };
    Row3 s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetMode(s.options, row.mode);
        SetFilter(s.options, row.filter);
        s.options->SetTouchMode(row.touch);
        s.Select(row.before);
        if (row.band)
            Band(s.d, row.from, row.to, row.keys);
        else
            Click(s.d, row.from, row.keys);
        EXPECT_EQ(SelectedOf(s.d.doc), s.Of(row.after));
        const Shown shown = ShownFor(row.after);
        EXPECT_EQ(s.d.doc.GetSelectionMgr().GetRect(), shown.rect);
        EXPECT_EQ(s.d.doc.GetRefPoint().IsHidden(), shown.refHidden);
        if (!shown.refHidden) {
            EXPECT_EQ(s.d.doc.GetRefPoint().GetPosition(), shown.ref);
        }
    }
}

// Select all takes no notice of Ctrl or Shift: it has no mouse message.
TEST(KelTaskSelect, SelectAllAndDeselectAll)
{
    struct Row {
        const char* name;
        WORD mode;
        DWORD filter;
        int before;
        int after;
    };
    const Row rows[] = {
        {"set, every type", kSet, kAll, B, A | B | C},
        {"set, symbols only: the text leaves", kSet, kSymbols, C, A | B},
        {"add, symbols only: the text stays", kAdd, kSymbols, C, A | B | C},
        {"remove, symbols only", kRemove, kSymbols, A | C, C},
        {"toggle, every type", kToggle, kAll, A, B | C},
    };
    Row3 s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetMode(s.options, row.mode);
        SetFilter(s.options, row.filter);
        s.Select(row.before);
        KelTaskSelectAll all(s.d.View());
        all.DoTask();
        EXPECT_TRUE(all.IsComplete());
        EXPECT_EQ(SelectedOf(s.d.doc), s.Of(row.after));
        EXPECT_EQ(s.d.doc.GetSelectionMgr().GetRect(), ShownFor(row.after).rect);
    }

    s.Select(A | C);
    KelTaskDeselectAll none(s.d.View());
    none.DoTask();
    EXPECT_TRUE(none.IsComplete());
    EXPECT_TRUE(SelectedOf(s.d.doc).empty());
    EXPECT_TRUE(s.d.doc.GetSelectionMgr().IsEmpty());
    EXPECT_TRUE(s.d.doc.GetRefPoint().IsHidden());
    // The old enclosure is repainted.
    EXPECT_FALSE(none.GetBag().IsEmpty());
    EXPECT_EQ(none.GetBag().GetUpdateRect(), KeRect(0, 0, 500, 100));
}

TEST(KelTaskSelect, ListDrivenForms)
{
    enum Form { oneGraphic, list };
    struct Row {
        const char* name;
        Form form;
        int before;
        std::vector<int> listed;   // indexes of the three; repeats allowed
        BOOL target;
        BOOL keepOthers;
        int after;
    };
    const Row rows[] = {
        {"keep others, select one", oneGraphic, B, {0}, TRUE, TRUE, A | B},
        {"keep others, select one already selected", oneGraphic, B, {1}, TRUE, TRUE, B},
        {"keep others, deselect one", oneGraphic, A | B, {0}, FALSE, TRUE, B},
        {"keep others, deselect one not selected", oneGraphic, B, {0}, FALSE, TRUE, B},
        {"only it, select", oneGraphic, B | C, {0}, TRUE, FALSE, A},
        {"only it, select one already selected", oneGraphic, A | B, {0}, TRUE, FALSE, A},
        {"only it, deselect: nothing stays", oneGraphic, A | B, {0}, FALSE, FALSE, 0},
        {"only it, deselect one not selected: nothing stays", oneGraphic, B, {0}, FALSE, FALSE, 0},
        {"keep others, a list", list, C, {0, 1}, TRUE, TRUE, A | B | C},
        {"exactly the list", list, B | C, {0, 1}, TRUE, FALSE, A | B},
        {"a list of one selected and one not", list, A | C, {0, 1}, TRUE, FALSE, A | B},
        {"listed twice, keep others", list, 0, {0, 0}, TRUE, TRUE, A},
        {"listed twice, exactly the list", list, C, {0, 0, 1}, TRUE, FALSE, A | B},
        {"an empty list, exactly the list", list, A | C, {}, TRUE, FALSE, 0},
    };
    Row3 s;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.Select(row.before);
        KelGraphicList listed;
        for (int i : row.listed)
            listed.AddTail(s.g[i]);
        std::unique_ptr<KelTaskSelect> task;
        if (row.form == oneGraphic)
            task = std::make_unique<KelTaskSelect>(s.d.View(), s.g[row.listed[0]], row.target, row.keepOthers);
        else
            task = std::make_unique<KelTaskSelect>(s.d.View(), listed, row.keepOthers);
        task->DoTask();
        EXPECT_TRUE(task->IsComplete());
        EXPECT_EQ(SelectedOf(s.d.doc), s.Of(row.after));
        EXPECT_EQ(s.d.doc.GetSelectionMgr().GetRect(), ShownFor(row.after).rect);
    }

    // The interactive form waits for its press.
    s.Select(A);
    KelTaskSelect mouse(s.d.View());
    mouse.DoTask();
    EXPECT_FALSE(mouse.IsComplete());
    EXPECT_EQ(SelectedOf(s.d.doc), s.Of(A));
}

// Find Text's list: two matching texts, one of them selected, and a symbol
// selected beside them.
TEST(KelTaskSelect, TwoMatchingTextsLeaveExactlyThoseSelected)
{
    TaskDrawing d;
    KelGraphic* symbol = d.Add(Boxed(KeRect(0, 0, 100, 100)).release());
    KelGraphic* first = d.Add(Boxed(KeRect(200, 0, 300, 50), KelGraphic::typeText).release());
    KelGraphic* other = d.Add(Boxed(KeRect(200, 100, 300, 150), KelGraphic::typeText).release());
    KelGraphic* second = d.Add(Boxed(KeRect(400, 0, 500, 50), KelGraphic::typeText).release());
    d.Select({symbol, second});
    KelGraphicList found;
    found.AddTail(first);
    found.AddTail(second);
    KelTaskSelect task(d.View(), found, FALSE);
    task.DoTask();
    EXPECT_EQ(SelectedOf(d.doc), (Graphics{first, second}));
    EXPECT_FALSE(other->IsSelected());
    EXPECT_EQ(d.doc.GetSelectionMgr().GetRect(), KeRect(200, 0, 500, 50));
}

// With the option on, the one graphic a release selects gives the drawing
// its default attributes; two selected at once give none.
TEST(KelTaskSelect, OneNewlySelectedGraphicSetsTheDefaults)
{
    KelSymDef def;
    def.SetName("Pump");
    TaskDrawing d;
    auto symbol = [&](LONG x, float scale) {
        auto* s = new KelGraphicSymbol;
        s->SetBaseStyle(&def);
        s->SetPosition(KePoint(x, 0));
        s->SetScale(scale, scale);
        d.Add(s);
        s->SetDisplayEnclosure(KeRect(x, 0, x + 100, 100));
        return s;
    };
    symbol(0, 2.5f);
    symbol(200, 3.0f);
    KelOptions* options = d.View()->GetOptions();
    const float before = options->GetDefaultSymbol()->GetHorizontalScale();
    ASSERT_NE(before, 2.5f);

    options->SetUpdateDefaultAttr(FALSE);
    Band(d, {-10, -10}, {110, 110}, 0);
    EXPECT_EQ(options->GetDefaultSymbol()->GetHorizontalScale(), before);

    d.Select({});
    options->SetUpdateDefaultAttr(TRUE);
    Band(d, {-10, -10}, {310, 110}, 0);
    EXPECT_EQ(SelectedOf(d.doc).size(), 2u);
    EXPECT_EQ(options->GetDefaultSymbol()->GetHorizontalScale(), before);

    d.Select({});
    Band(d, {-10, -10}, {110, 110}, 0);
    EXPECT_EQ(options->GetDefaultSymbol()->GetHorizontalScale(), 2.5f);
}

// A press on an unselected stream, then a drag: a band from the press, the
// stream where it was, and nothing selected, for the band holds no whole
// graphic.
TEST(KelTaskSelect, PressOnAGraphicThenDragDrawsABand)
{
    TaskDrawing d;
    KelGraphicLine* line = d.Stream({{40, 40}, {400, 40}});
    d.View()->ScheduleFullBkgndRefresh();
    d.framed->Pump();
    const Image before = WindowImage(d.View());
    ASSERT_EQ(before, ReferenceImage(d.View()));

    KelTaskSelect task(d.View());
    KePoint at(200, 40);
    KelHitTest* hit = PressHit(d, task, at);
    ASSERT_EQ(hit->GetFlags(), DWORD(KelHitTest::hitUnselected));
    ASSERT_EQ(hit->GetHit(), line);
    task.OnLButtonDown(MK_LBUTTON, at);
    EXPECT_FALSE(task.IsBandMode());
    EXPECT_EQ(WindowImage(d.View()), before);

    KePoint to(600, 300);
    task.OnMouseMove(MK_LBUTTON, to);
    EXPECT_TRUE(task.IsBandMode());
    EXPECT_NE(WindowImage(d.View()), before);
    task.OnLButtonUp(0, to);
    EXPECT_EQ(task.GetBandRect(), KeRect(200, 40, 600, 300));
    EXPECT_EQ(line->GetVertx(0)->GetPoint(), KePoint(40, 40));
    EXPECT_EQ(line->GetVertx(1)->GetPoint(), KePoint(400, 40));
    EXPECT_FALSE(line->IsSelected());
    EXPECT_EQ(WindowImage(d.View()), before);
}

// The band's outline inverts what lies under it: ending the task mid-drag
// leaves the window as it was, also after a repaint copied over the band
// and the task was asked to draw its feedback again.
TEST(KelTaskSelect, BandErasesCleanly)
{
    struct Row {
        const char* name;
        BOOL repaintMidDrag;
        BOOL release;
    };
    const Row rows[] = {
        {"terminated", FALSE, FALSE},
        {"terminated after a repaint under the band", TRUE, FALSE},
        {"released after a repaint under the band", TRUE, TRUE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TaskDrawing d;
        d.Stream({{40, 40}, {400, 40}, {400, 300}});
        d.View()->ScheduleFullBkgndRefresh();
        d.framed->Pump();
        const Image before = WindowImage(d.View());
        ASSERT_EQ(before, ReferenceImage(d.View()));

        KelTaskSelect task(d.View());
        KePoint at(-20, 600);
        PressHit(d, task, at);
        task.OnLButtonDown(MK_LBUTTON, at);
        ASSERT_TRUE(task.IsBandMode());
        KePoint mid(300, 100);
        task.OnMouseMove(MK_LBUTTON, mid);
        const Image dragged = WindowImage(d.View());
        EXPECT_NE(dragged, before);
        if (row.repaintMidDrag) {
            d.View()->ScheduleFullBkgndRefresh();
            d.framed->Pump();
            ASSERT_EQ(WindowImage(d.View()), before);
            task.Draw();
            EXPECT_EQ(WindowImage(d.View()), dragged);
        }
        // Short of the stream's far end: the band encloses nothing.
        KePoint end(300, -100);
        task.OnMouseMove(MK_LBUTTON, end);
        if (row.release)
            task.OnLButtonUp(0, end);
        else
            task.Terminate(FALSE);
        EXPECT_TRUE(task.IsComplete());
        EXPECT_FALSE(task.IsBandMode());
        EXPECT_EQ(WindowImage(d.View()), before);
    }
}

// What a click selects and a band deselects is drawn at once and the rest
// repainted: the window then shows the drawing drawn afresh, for a few
// graphics and for more than the task draws one by one.
TEST(KelTaskSelect, WindowShowsTheNewSelection)
{
    for (int count : {3, 60}) {
        SCOPED_TRACE(count);
        TaskDrawing d;
        KelGraphicLine* first = nullptr;
        // Up to 15 rows of 4 columns, apart by more than the hit distance.
        for (int i = 0; i < count; ++i) {
            const LONG x = 40 + 270 * (i / 15), y = 20 + 40 * (i % 15);
            KelGraphicLine* line = d.Stream({{x, y}, {x + 200, y}});
            first = first ? first : line;
        }
        d.View()->GetOptions()->SetSelectMode_Set();
        // The repaint draws a grid dot over the reference point, which the
        // task draws over the dot.
        d.View()->GetOptions()->GetGrid().SetGrid(FALSE);
        d.View()->ScheduleFullBkgndRefresh();
        d.framed->Pump();
        ASSERT_EQ(WindowImage(d.View()), ReferenceImage(d.View()));
        const Image plain = WindowImage(d.View());

        Click(d, KePoint(200, 20), 0);
        ASSERT_TRUE(first->IsSelected());
        d.framed->Pump();
        EXPECT_EQ(WindowImage(d.View()), ReferenceImage(d.View()));
        EXPECT_NE(WindowImage(d.View()), plain);

        Band(d, KePoint(0, 0), KePoint(1100, 700), 0);
        EXPECT_EQ(SelectedOf(d.doc).size(), size_t(count));
        d.framed->Pump();
        EXPECT_EQ(WindowImage(d.View()), ReferenceImage(d.View()));

        Click(d, KePoint(1100, 750), 0);
        EXPECT_TRUE(SelectedOf(d.doc).empty());
        d.framed->Pump();
        EXPECT_EQ(WindowImage(d.View()), plain);
    }
}
