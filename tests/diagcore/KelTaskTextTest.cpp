// The text tools driven through the layer's queue: the keys acting on the
// library's buffer, starting and finishing new and edited texts, the
// leader and its blinking marker, the exported CreateText and EditText,
// and the hand placement whose pump holds closes back.
#include "diagcore/interaction/KelTaskEditText.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskNewText.h"
#include "diagcore/interaction/KelTaskText.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "platform/CStatusBar.h"
#include "platform/Caret.h"
#include "platform/CFrameWnd.h"
#include "platform/MessageBox.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/interaction/KelHitTest.h"
#include "platform/LayerClock.h"
#include "platform/TaskPump.h"
#include "platform/UiScript.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/diagcore/LineFixtures.h"
#include "diagcore/model/Kel2Draw.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

KelTextStyle* TestStyle()
{
    EnsureLiveStyles();
    KeObjList<KelTextStyle>& styles = LiveTexts().GetTextStyleList();
    return styles.GetCount() ? static_cast<KelTextStyle*>(styles.GetHead()) : nullptr;
}

// A message bar on the drawing's frame, where the prompts go without a
// main frame.
BOOL MessageBarOn(LineDrawing& d, CStatusBar& bar)
{
    static const UINT pane = ID_SEPARATOR;
    return bar.Create(d.View()->GetParentFrame()) && bar.SetIndicators(&pane, 1);
}

struct TextDrawing : LineDrawing {
    KelTextStyle* style;

    TextDrawing() : style(TestStyle())
    {
        EXPECT_NE(style, nullptr) << "no text style to type in";
        View()->GetOptions()->SetDefaultTextStyle(style, style);
        UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); });
        TakeMessageBeeps();
        View()->SetFocus();
        framed->Pump();
    }
    ~TextDrawing() { UiScript::End(); }

    KelTaskText* TextTask() const { return dynamic_cast<KelTaskText*>(TaskMgr()->GetActiveTask()); }
    void Char(UINT ch) { Run(WM_CHAR, ch, 1); }
    void CtrlChar(UINT ch)
    {
        Run(WM_KEYDOWN, VK_CONTROL, 1);
        Char(ch);
        Run(WM_KEYUP, VK_CONTROL, 1);
    }
    // Each byte typed; a carriage return by the Enter key.
    void Type(const std::string& text)
    {
        for (char c : text) {
            if (c == '\r')
                Key(VK_RETURN);
            else
                Char(BYTE(c));
        }
    }
    std::string Buffer() const
    {
        KelTaskText* t = TextTask();
        return t && t->GetBuffer() ? t->GetBuffer() : "<none>";
    }
    // The texts of the drawing that are not deleted.
    std::vector<KelGraphicText*> Texts()
    {
        std::vector<KelGraphicText*> out;
        KelGraphicList& graphics = doc.GetGraphicList();
        for (POSITION p = graphics.GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
                g && !g->IsDeleted() && g->IsType(KelGraphic::typeText))
                out.push_back(static_cast<KelGraphicText*>(g));
        return out;
    }
    KelGraphicText* AddText(const KePoint& at, const char* string)
    {
        KelGraphicText* t = GetLibClassCreate()->CreateText();
        t->SetStyles(style, style);
        t->SetText(KeString(string));
        t->SetPosition(at);
        Add(t);
        KeClientDC dc(View(), TRUE);
        Kel2Draw draw(&dc, View()->GetOptions());
        t->CalcAndUpdateDisplayEnclosure(&draw);
        return t;
    }
    // A point inside the text's enclosure, at two logical units a pixel.
    static KePoint Inside(const KelGraphicText* t)
    {
        const KeRect r = t->GetDisplayEnclosure();
        KePoint c = r.Centre();
        c.x &= ~1;
        c.y &= ~1;
        return c;
    }
    void Repaint()
    {
        View()->ScheduleFullBkgndRefresh();
        framed->Pump();
    }
};

struct Act {
    enum Kind { key, ctrlKey, chr, ctrlChr } kind;
    UINT code;
};

} // namespace

// (text, position, mode, keys) giving (text, position, beeps).
TEST(KelTaskText, KeyTable)
{
    struct Row {
        const char* name;
        std::string text;
        WORD pos;
        BOOL insert;
        BOOL warnings;
        std::vector<Act> acts;
        std::string after;
        WORD afterPos;
        size_t beeps;
    };
    const Row rows[] = {
        {"Left", "abc", 3, TRUE, TRUE, {{Act::key, VK_LEFT}}, "abc", 2, 0},
        {"Left at 0", "abc", 0, TRUE, TRUE, {{Act::key, VK_LEFT}}, "abc", 0, 1},
        {"Right at the end", "abc", 3, TRUE, TRUE, {{Act::key, VK_RIGHT}}, "abc", 3, 1},
        {"Left at 0, warnings off", "abc", 0, TRUE, FALSE, {{Act::key, VK_LEFT}}, "abc", 0, 0},
        {"Backspace at 0", "abc", 0, TRUE, TRUE, {{Act::key, VK_BACK}}, "abc", 0, 1},
        {"Backspace", "abc", 1, TRUE, TRUE, {{Act::key, VK_BACK}}, "bc", 0, 0},
        {"Delete", "abc", 1, TRUE, TRUE, {{Act::key, VK_DELETE}}, "ac", 1, 0},
        {"Delete at the end", "abc", 3, TRUE, TRUE, {{Act::key, VK_DELETE}}, "abc", 3, 1},
        {"Home on the second line", "ab\rcd", 4, TRUE, TRUE, {{Act::key, VK_HOME}}, "ab\rcd", 3, 0},
        {"End on the first line", "ab\rcd", 0, TRUE, TRUE, {{Act::key, VK_END}}, "ab\rcd", 2, 0},
        {"End at a line end", "ab\rcd", 2, TRUE, TRUE, {{Act::key, VK_END}}, "ab\rcd", 2, 1},
        {"Ctrl+End", "ab\rcd", 1, TRUE, TRUE, {{Act::ctrlKey, VK_END}}, "ab\rcd", 5, 0},
        {"Ctrl+End at the end", "ab\rcd", 5, TRUE, TRUE, {{Act::ctrlKey, VK_END}}, "ab\rcd", 5, 1},
        {"Ctrl+Home", "ab\rcd", 4, TRUE, TRUE, {{Act::ctrlKey, VK_HOME}}, "ab\rcd", 0, 0},
        {"Ctrl+Home at 0", "ab\rcd", 0, TRUE, TRUE, {{Act::ctrlKey, VK_HOME}}, "ab\rcd", 0, 1},
        {"Ctrl+Left does nothing", "abc", 2, TRUE, TRUE, {{Act::ctrlKey, VK_LEFT}}, "abc", 2, 0},
        {"Down and Down keep the offset", "abcd\rx\rabcd", 4, TRUE, TRUE,
         {{Act::key, VK_DOWN}, {Act::key, VK_DOWN}}, "abcd\rx\rabcd", 11, 0},
        {"Up on the first line", "ab\rcd", 1, TRUE, TRUE, {{Act::key, VK_UP}}, "ab\rcd", 1, 1},
        {"Down on the last line", "ab\rcd", 4, TRUE, TRUE, {{Act::key, VK_DOWN}}, "ab\rcd", 4, 1},
        {"a character inserted", "abc", 1, TRUE, TRUE, {{Act::chr, 'X'}}, "aXbc", 2, 0},
        {"Insert: a character overwrites", "abc", 1, TRUE, TRUE, {{Act::key, VK_INSERT}, {Act::chr, 'X'}}, "aXc",
         2, 0},
        {"overwrite at a line end inserts", "ab\rc", 2, FALSE, TRUE, {{Act::chr, 'X'}}, "abX\rc", 3, 0},
        {"Ctrl with a letter types nothing", "abc", 1, TRUE, TRUE, {{Act::ctrlChr, 'x'}, {Act::ctrlChr, 24}},
         "abc", 1, 0},
        {"Tab types nothing", "abc", 1, TRUE, TRUE, {{Act::chr, 9}}, "abc", 1, 0},
        {"Enter inserts a line end", "abc", 1, TRUE, TRUE, {{Act::key, VK_RETURN}}, "a\rbc", 2, 0},
        {"overwrite Enter: the next line", "ab\rcd", 1, FALSE, TRUE, {{Act::key, VK_RETURN}}, "ab\rcd", 3, 0},
        {"overwrite Enter on the last line beeps, warnings off", "ab\rcd", 4, FALSE, FALSE,
         {{Act::key, VK_RETURN}}, "ab\rcd", 4, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextDrawing d;
        d.Char('s');
        ASSERT_NE(d.TextTask(), nullptr);
        d.Type(row.text);
        ASSERT_EQ(d.Buffer(), row.text);
        d.CtrlKey(VK_HOME);
        for (WORD i = 0; i < row.pos; ++i)
            d.Key(VK_RIGHT);
        ASSERT_EQ(d.TextTask()->GetInsertionPos(), row.pos);
        if (!row.insert)
            d.Key(VK_INSERT);
        ASSERT_EQ(d.TextTask()->IsInsertMode(), row.insert);
        d.View()->GetOptions()->SetTextBeepWarningOn(row.warnings);
        TakeMessageBeeps();
        for (const Act& a : row.acts) {
            switch (a.kind) {
            case Act::key: d.Key(a.code); break;
            case Act::ctrlKey: d.CtrlKey(a.code); break;
            case Act::chr: d.Char(a.code); break;
            case Act::ctrlChr: d.CtrlChar(a.code); break;
            }
        }
        ASSERT_NE(d.TextTask(), nullptr);
        EXPECT_EQ(d.Buffer(), row.after);
        EXPECT_EQ(d.TextTask()->GetInsertionPos(), row.afterPos);
        EXPECT_EQ(TakeMessageBeeps().size(), row.beeps);
        d.Key(VK_ESCAPE);
    }
}

// The library refuses to grow a text past 65,535 bytes: the insertion
// warns, and text and position stay.
TEST(KelTaskText, InsertionAtTheCap)
{
    TextDrawing d;
    std::string big;
    while (big.size() + 101 <= 65535)
        big += std::string(100, 'a') + '\r';
    big += std::string(65535 - big.size(), 'b');
    ASSERT_EQ(big.size(), 65535u);
    KelGraphicText* t = d.AddText(KePoint(0, 0), "x");
    KelTaskEditText* task = nullptr;
    {
        t->SetText(KeString(big.c_str()));
        auto* edit = new KelTaskEditText(d.View(), t);
        ASSERT_TRUE(d.TaskMgr()->StartNewTask(edit));
        task = edit;
    }
    ASSERT_EQ(d.TaskMgr()->GetActiveTask(), task);
    const WORD pos = task->GetInsertionPos();
    TakeMessageBeeps();
    d.Char('z');
    EXPECT_EQ(std::string(task->GetBuffer()).size(), 65535u);
    EXPECT_EQ(task->GetInsertionPos(), pos);
    EXPECT_EQ(TakeMessageBeeps().size(), 1u);
    d.Key(VK_ESCAPE);
}

// The first character starts the text at the view's centre and is not
// typed; a click off the text finishes it as one undo step; an empty one
// adds nothing.
TEST(KelTaskText, StartAndFinish)
{
    TextDrawing d;
    d.Char('q');
    KelTaskText* task = d.TextTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(d.Buffer(), "");
    RECT client{};
    d.View()->GetClientRect(&client);
    KePoint centre((client.right / 2 - 10) * 2, (200 - client.bottom / 2) * 2);
    EXPECT_NEAR(task->GetText()->GetPosition().x, centre.x, 2);
    EXPECT_NEAR(task->GetText()->GetPosition().y, centre.y, 2);
    CaretState caret;
    EXPECT_TRUE(GetCaretState(&caret));
    EXPECT_TRUE(caret.window == d.View()->GetSafeHwnd());
    d.Type("Hi");
    EXPECT_EQ(d.Buffer(), "Hi");
    d.Click(-400, -300);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_FALSE(GetCaretState(&caret));
    std::vector<KelGraphicText*> texts = d.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::string(texts[0]->GetText().GetString()), "Hi");
    EXPECT_TRUE(texts[0]->IsSelected());
    EXPECT_EQ(texts[0]->GetLayer(), d.layer);
    d.Command(ID_KEL_UNDO);
    EXPECT_TRUE(d.Texts().empty());
    d.Command(ID_KEL_REDO);
    EXPECT_EQ(d.Texts().size(), 1u);

    TextDrawing e;
    e.Char('q');
    e.Type("ab");
    e.Key(VK_BACK);
    e.Key(VK_BACK);
    e.TaskMgr()->Finish(FALSE);
    EXPECT_EQ(e.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_TRUE(e.Texts().empty());
    EXPECT_FALSE(e.doc.IsModified());
}

// With the Text tool the click that finishes one text starts the next at
// the click.
TEST(KelTaskText, TextToolClickStartsTheNext)
{
    TextDrawing d;
    d.View()->GetOptions()->SetAutoRevertText(FALSE);
    d.Command(KelTaskMgr::toolText);
    d.Click(100, 100);
    ASSERT_NE(d.TextTask(), nullptr);
    EXPECT_EQ(d.TextTask()->GetText()->GetPosition(), KePoint(100, 100));
    d.Type("one");
    d.Click(-300, -200);
    ASSERT_EQ(d.Texts().size(), 1u);
    ASSERT_NE(d.TextTask(), nullptr);
    EXPECT_EQ(d.TextTask()->GetText()->GetPosition(), KePoint(-300, -200));
    EXPECT_EQ(d.Buffer(), "");
}

// The Text tool released on a text edits it; an emptied text is deleted,
// undoably; a changed one keeps its old state under one action number; a
// static text is not edited.
TEST(KelTaskText, EditExisting)
{
    {
        TextDrawing d;
        KelGraphicText* t = d.AddText(KePoint(100, 100), "abc");
        d.Repaint();
        d.View()->GetOptions()->SetAutoRevertText(FALSE);
        d.Command(KelTaskMgr::toolText);
        const KePoint in = TextDrawing::Inside(t);
        d.Click(in.x, in.y);
        auto* edit = dynamic_cast<KelTaskEditText*>(d.TextTask());
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(t->IsHiddenForEdit());
        d.CtrlKey(VK_END);
        d.Char('d');
        d.Click(-400, -300);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask() == edit, false);
        ASSERT_EQ(d.Texts().size(), 1u);
        EXPECT_EQ(std::string(t->GetText().GetString()), "abcd");
        EXPECT_FALSE(t->IsHiddenForEdit());
        EXPECT_FALSE(t->IsSelected());
        d.Key(VK_ESCAPE);
        d.Command(ID_KEL_UNDO);
        ASSERT_EQ(d.Texts().size(), 1u);
        EXPECT_EQ(std::string(d.Texts()[0]->GetText().GetString()), "abc");
    }
    {
        TextDrawing d;
        KelGraphicText* t = d.AddText(KePoint(100, 100), "ab");
        d.Command(KelTaskMgr::toolText);
        const KePoint in = TextDrawing::Inside(t);
        d.Click(in.x, in.y);
        ASSERT_NE(dynamic_cast<KelTaskEditText*>(d.TextTask()), nullptr);
        d.CtrlKey(VK_END);
        d.Key(VK_BACK);
        d.Key(VK_BACK);
        d.TaskMgr()->Finish(FALSE);
        EXPECT_TRUE(d.Texts().empty());
        d.Command(ID_KEL_UNDO);
        ASSERT_EQ(d.Texts().size(), 1u);
        EXPECT_EQ(std::string(d.Texts()[0]->GetText().GetString()), "ab");
    }
    {
        TextDrawing d;
        KelGraphicText* t = d.AddText(KePoint(100, 100), "ab");
        t->SetStatic(TRUE);
        d.Command(KelTaskMgr::toolText);
        const KePoint in = TextDrawing::Inside(t);
        d.Click(in.x, in.y);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_FALSE(t->IsHiddenForEdit());
    }
}

// Typing, deleting and Esc leave the screen as it was before, a stream
// under the text included.
TEST(KelTaskText, PixelsAfterEscape)
{
    for (BOOL edit : {FALSE, TRUE}) {
        SCOPED_TRACE(edit ? "an edit" : "a new text");
        TextDrawing d;
        d.Stream({{-400, 0}, {400, 0}});
        KelGraphicText* t = edit ? d.AddText(KePoint(0, 0), "abc") : nullptr;
        d.Repaint();
        const Image before = WindowImage(d.View());
        if (edit) {
            d.Command(KelTaskMgr::toolText);
            const KePoint in = TextDrawing::Inside(t);
            d.Click(in.x, in.y);
        } else {
            d.Command(KelTaskMgr::toolText);
            d.Click(0, 0);
        }
        ASSERT_NE(d.TextTask(), nullptr);
        d.Type("Wide words");
        d.Key(VK_BACK);
        d.Key(VK_HOME);
        d.Key(VK_DELETE);
        d.Key(VK_ESCAPE);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        d.framed->Pump();
        EXPECT_EQ(Difference(WindowImage(d.View()), before, d.View()), "none");
        if (edit) {
            EXPECT_EQ(std::string(t->GetText().GetString()), "abc");
        } else {
            EXPECT_TRUE(d.Texts().empty());
        }
    }
}

// In insert mode the enclosure is renewed only at the next refresh; every
// deletion refreshes first, so the changed rectangle holds every extent
// the text had and the finish repaints all it covered.
TEST(KelTaskText, ChangedRectCoversEveryExtent)
{
    TextDrawing d;
    d.Command(KelTaskMgr::toolText);
    d.Click(0, 0);
    d.Type("a long first line");
    KelTaskText* task = d.TextTask();
    ASSERT_NE(task, nullptr);
    for (int i = 0; i < 12; ++i)
        d.Key(VK_BACK);
    const KeRect changed = task->GetChangedRect();
    // What the text measured with all it held.
    KelGraphicText probe(*task->GetText());
    probe.SetText(KeString("a long first line"));
    KeClientDC dc(d.View(), TRUE);
    Kel2Draw draw(&dc, d.View()->GetOptions());
    probe.CalcAndUpdateDisplayEnclosure(&draw);
    const KeRect widest = probe.GetDisplayEnclosure();
    EXPECT_LE(changed.left, widest.left);
    EXPECT_GE(changed.right, widest.right);
    EXPECT_LE(changed.top, widest.top);
    EXPECT_GE(changed.bottom, widest.bottom);
    d.Key(VK_ESCAPE);
}

// The leader: one symbol or stream selected and on the view; the marker
// box its visible part (a stream's crossing segment), the text at its
// centre; two selected graphics give none.
TEST(KelTaskText, Leader)
{
    {
        TextDrawing d;
        // Half off the left edge of the client area (x from -20).
        KelGraphicSymbol* s = d.Box(KePoint(-20, 100));
        d.Select({s});
        d.Char('a');
        KelTaskText* task = d.TextTask();
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->GetLeader(), s);
        EXPECT_FALSE(task->IsAutoCentre());
        const KeRect enc = s->GetDisplayEnclosure();
        const KeRect box = task->GetMarkerBox();
        EXPECT_EQ(box.left, -20);
        EXPECT_EQ(box.right, enc.right);
        EXPECT_EQ(box.top, enc.top);
        EXPECT_EQ(box.bottom, enc.bottom);
        EXPECT_EQ(task->GetText()->GetPosition(), KePoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
        EXPECT_FALSE(s->IsSelected());
    }
    {
        TextDrawing d;
        KelGraphicLine* line = d.Stream({{-2000, 100}, {3000, 100}});
        d.Select({line});
        d.Char('a');
        KelTaskText* task = d.TextTask();
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->GetLeader(), line);
        const KeRect box = task->GetMarkerBox();
        EXPECT_GE(box.left, -20);
        EXPECT_LE(box.right, 580);
        EXPECT_LE(box.top, 100);
        EXPECT_GT(box.bottom, 100);
        EXPECT_EQ(task->GetText()->GetPosition(), KePoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    }
    {
        TextDrawing d;
        KelGraphicSymbol* a = d.Box(KePoint(100, 100));
        KelGraphicSymbol* b = d.Box(KePoint(300, 100));
        d.Select({a, b});
        d.Char('a');
        ASSERT_NE(d.TextTask(), nullptr);
        EXPECT_EQ(d.TextTask()->GetLeader(), nullptr);
        EXPECT_TRUE(d.TextTask()->IsAutoCentre());
    }
    {
        TextDrawing d;
        // Wholly off the view: no leader.
        KelGraphicSymbol* s = d.Box(KePoint(-2000, 100));
        d.Select({s});
        d.Char('a');
        ASSERT_NE(d.TextTask(), nullptr);
        EXPECT_EQ(d.TextTask()->GetLeader(), nullptr);
    }
}

// Timer 100 blinks the marker every 500 ms while the view has the focus
// and the task runs; the finished text is associated with the leader,
// and the association is stored.
TEST(KelTaskText, MarkerBlinksAndTheTextIsAssociated)
{
    LayerClockUseSteps(TRUE);
    {
        TextDrawing d;
        KelGraphicSymbol* s = d.Box(KePoint(200, 200));
        d.Select({s});
        d.Repaint();
        d.Char('a');
        KelTaskText* task = d.TextTask();
        ASSERT_NE(task, nullptr);
        ASSERT_TRUE(task->IsTimerRunning());
        const Image plain = WindowImage(d.View());
        auto tick = [&d] {
            LayerClockStep(500);
            d.framed->Pump();
        };
        tick();
        EXPECT_TRUE(task->IsUIFeedbackOnScreen());
        EXPECT_NE(WindowImage(d.View()), plain);
        EXPECT_EQ(task->GetTimeOutCount(), 1u);
        tick();
        EXPECT_FALSE(task->IsUIFeedbackOnScreen());
        EXPECT_EQ(WindowImage(d.View()), plain);
        // Unfocused: no blink, no caret; focused again: the caret back.
        d.Run(WM_KILLFOCUS, 0, 0);
        CaretState caret;
        EXPECT_FALSE(GetCaretState(&caret));
        const Image bare = WindowImage(d.View());
        tick();
        EXPECT_FALSE(task->IsUIFeedbackOnScreen());
        EXPECT_EQ(task->GetTimeOutCount(), 3u);
        d.Run(WM_SETFOCUS, 0, 0);
        EXPECT_TRUE(GetCaretState(&caret));
        tick();
        EXPECT_TRUE(task->IsUIFeedbackOnScreen());
        // Paused: the marker goes and stays off; resumed, it blinks again.
        ASSERT_TRUE(d.TaskMgr()->PushTask());
        EXPECT_FALSE(task->IsUIFeedbackOnScreen());
        EXPECT_FALSE(GetCaretState(&caret));
        EXPECT_EQ(WindowImage(d.View()), bare);
        tick();
        EXPECT_FALSE(task->IsUIFeedbackOnScreen());
        d.TaskMgr()->PopTask();
        tick();
        EXPECT_TRUE(task->IsUIFeedbackOnScreen());
        d.Type("Pump");
        EXPECT_FALSE(task->IsUIFeedbackOnScreen());
        d.Click(-400, -200);
        ASSERT_EQ(d.Texts().size(), 1u);
        KelGraphicAssociation* a = d.doc.GetAssociationMgr().FindAssociationByLeader(s);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->GetMembers().Find(d.Texts()[0]) != nullptr);
        // The timer went with the task.
        LayerClockStep(500);
        d.framed->Pump();
    }
    LayerClockUseSteps(FALSE);
}

// A text typed on a stream is stored with its association.
TEST(KelTaskText, AssociationStored)
{
    TextDrawing d;
    KelGraphicLine* line = d.Stream({{0, 100}, {400, 100}});
    d.Select({line});
    d.Char('a');
    d.Type("Flow");
    d.TaskMgr()->Finish(FALSE);
    ASSERT_EQ(d.Texts().size(), 1u);
    KelGraphicAssociation* a = d.doc.GetAssociationMgr().FindAssociationByLeader(line);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->GetMembers().Find(d.Texts()[0]) != nullptr);
    EXPECT_TRUE(d.AssociatesListed());
    EXPECT_TRUE(d.ReadsBack());
}

// CreateText: the layer of the given graphic, leader kept or not, static
// and fixed flags, the style by name else the default; one undo step; an
// empty text adds nothing and hands back null.
TEST(KelTaskText, CreateText)
{
    struct Row {
        const char* name;
        const char* style;   // null: a name no style bears
        const char* text;
        BOOL withGraphic;
        int isStatic, keepLeader, fixed;
        BOOL added;
    };
    const Row rows[] = {
        {"plain", nullptr, "Hello", FALSE, 0, 0, 0, TRUE},
        {"by style name", "second", "Named", FALSE, 0, 0, 0, TRUE},
        {"static and fixed", nullptr, "Fixed", FALSE, 1, 0, 1, TRUE},
        {"on a graphic's layer, its leader kept", nullptr, "Led", TRUE, 0, 1, 0, TRUE},
        {"on a graphic's layer, no leader", nullptr, "Beside", TRUE, 0, 0, 0, TRUE},
        {"empty", nullptr, "", FALSE, 0, 0, 0, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TextDrawing d;
        KelLayer* other = new KelLayer(KeString("Other"));
        d.doc.GetLayerMgr()->AddNewLayer(other);
        KelGraphicSymbol* s = d.Box(KePoint(300, 100));
        s->SetLayer(other);
        KeObjList<KelTextStyle>& styles = LiveTexts().GetTextStyleList();
        KelTextStyle* second = styles.GetCount() > 1 ? static_cast<KelTextStyle*>(styles.GetAt(styles.FindIndex(1)))
                                                     : d.style;
        KeString styleName = row.style ? second->GetName() : KeString("no such style");
        KeString text(row.text);
        KePoint at(100, 60);
        KelGraphic* graphic = row.withGraphic ? s : nullptr;
        d.TaskMgr()->CreateText(at, styleName, text, graphic, row.isStatic, row.keepLeader, row.fixed, 0);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        std::vector<KelGraphicText*> texts = d.Texts();
        if (!row.added) {
            EXPECT_TRUE(texts.empty());
            EXPECT_EQ(graphic, nullptr);
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        KelGraphicText* t = texts[0];
        EXPECT_EQ(graphic, t);
        EXPECT_EQ(std::string(t->GetText().GetString()), row.text);
        EXPECT_EQ(t->GetPosition(), at);
        EXPECT_FALSE(t->GetDisplayEnclosure().IsRectEmpty());
        EXPECT_EQ(t->IsStatic(), row.isStatic != 0);
        EXPECT_EQ(t->IsFixedAttr(), row.fixed != 0);
        EXPECT_EQ(t->GetLayer(), row.withGraphic ? other : d.layer);
        KelTextStyle *base = nullptr, *used = nullptr;
        t->GetTextStyles(base, used);
        EXPECT_EQ(base, row.style ? second : d.style);
        KelGraphicAssociation* a = d.doc.GetAssociationMgr().FindAssociationByLeader(s);
        EXPECT_EQ(a != nullptr, row.keepLeader && row.withGraphic);
        d.Command(ID_KEL_UNDO);
        EXPECT_TRUE(d.Texts().empty());
    }
}

// EditText sets the string at once, measured and drawn, with no undo
// record.
TEST(KelTaskText, EditText)
{
    TextDrawing d;
    KelGraphicText* t = d.AddText(KePoint(100, 100), "ab");
    const KeRect before = t->GetDisplayEnclosure();
    KeString now("a much longer text");
    d.TaskMgr()->EditText(t, &now);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_EQ(std::string(t->GetText().GetString()), "a much longer text");
    EXPECT_GT(t->GetDisplayEnclosure().right, before.right);
    d.Command(ID_KEL_UNDO);
    EXPECT_EQ(std::string(t->GetText().GetString()), "a much longer text");
}

// Placed by the user: the move-only drag runs inside the task, the status
// bar asks for the click and a beep sounds; the click fixes the text. A
// close posted meanwhile acts only once the pump has returned.
TEST(KelTaskText, PlacedByTheUser)
{
    TextDrawing d;
    ASSERT_TRUE(d.View()->GetOptions()->IsAllowUserToPlace());
    CFrameWnd* other = new CFrameWnd;
    ASSERT_TRUE(other->Create(nullptr, "other", WS_OVERLAPPEDWINDOW));
    const HWND otherWnd = other->GetSafeHwnd();
    HWND view = d.View()->GetSafeHwnd();
    ::PostMessage(otherWnd, WM_CLOSE, 0, 0);
    // The view's close finishes every task: the one pumping too, were it
    // not held.
    ::PostMessage(view, WM_CLOSE, 0, 0);
    ::PostMessage(view, WM_MOUSEMOVE, 0, LineDrawing::At(300, 300));
    ::PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, LineDrawing::At(300, 300));
    ::PostMessage(view, WM_LBUTTONUP, 0, LineDrawing::At(300, 300));
    KePoint at(100, 60);
    KeString style("no such style"), text("Placed");
    KelGraphic* graphic = nullptr;
    CStatusBar bar;
    ASSERT_TRUE(MessageBarOn(d, bar));
    TakeMessageBeeps();
    d.TaskMgr()->CreateText(at, style, text, graphic, 0, 0, 0, 1);
    EXPECT_EQ(GetTaskPumpCount(), 0);
    // Held: the other frame is still there.
    EXPECT_TRUE(::IsWindow(otherWnd));
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    std::vector<KelGraphicText*> texts = d.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(graphic, texts[0]);
    EXPECT_NE(texts[0]->GetPosition(), at);
    std::vector<UINT> beeps = TakeMessageBeeps();
    EXPECT_NE(std::find(beeps.begin(), beeps.end(), UINT(MB_ICONEXCLAMATION)), beeps.end());
    EXPECT_STREQ(bar.GetPaneText(0).GetString(), "Position new object, click to fix");
    d.framed->Pump();
    EXPECT_FALSE(::IsWindow(otherWnd));
    // Undone in one step.
    d.Command(ID_KEL_UNDO);
    EXPECT_TRUE(d.Texts().empty());
}

// Asked to let the user place it, with the drawing's option off: placed
// where it was asked at once, no prompt, no beep.
TEST(KelTaskText, PlacedAtOnceWithoutTheOption)
{
    TextDrawing d;
    d.View()->GetOptions()->SetAllowUserToPlace(FALSE);
    KePoint at(100, 60);
    KeString style("no such style"), text("Here");
    KelGraphic* graphic = nullptr;
    CStatusBar bar;
    ASSERT_TRUE(MessageBarOn(d, bar));
    TakeMessageBeeps();
    d.TaskMgr()->CreateText(at, style, text, graphic, 0, 0, 0, 1);
    ASSERT_EQ(d.Texts().size(), 1u);
    EXPECT_EQ(d.Texts()[0]->GetPosition(), at);
    EXPECT_TRUE(TakeMessageBeeps().empty());
    EXPECT_TRUE(bar.GetPaneText(0).IsEmpty());
}

// A document's close during a pump waits for the pump's end.
TEST(KelTaskText, DocumentCloseHeldWhilePumping)
{
    struct CountingDoc : CDocument {
        int deletes = 0;
        void DeleteContents() override { ++deletes; }
    };
    CountingDoc doc;
    doc.m_bAutoDelete = FALSE;
    {
        TaskPumpScope pumping;
        doc.OnCloseDocument();
        EXPECT_EQ(doc.deletes, 0);
    }
    // No window to wait in: it closed as the pump ended.
    EXPECT_EQ(doc.deletes, 1);
    doc.OnCloseDocument();
    EXPECT_EQ(doc.deletes, 2);
}

// Font, alignment and style changes while typing redraw the text where it
// now stands; Esc still leaves the screen as it was.
TEST(KelTaskText, RestyledWhileTyping)
{
    TextDrawing d;
    d.Repaint();
    const Image before = WindowImage(d.View());
    d.Command(KelTaskMgr::toolText);
    d.Click(100, 100);
    d.Type("Shifted");
    KelTaskText* task = d.TextTask();
    ASSERT_NE(task, nullptr);
    const Image typed = WindowImage(d.View());
    task->SetTextAlignment(KelTextStyle::bitRight | KelTextStyle::bitTop);
    EXPECT_EQ(task->GetText()->GetHorizontalAlign(), KelTextStyle::alignRight);
    const KeRect right = task->GetText()->GetDisplayEnclosure();
    // Right-aligned, the text stands left of its position.
    EXPECT_LE(right.right, 101);
    EXPECT_LT(right.left, 60);
    EXPECT_NE(WindowImage(d.View()), typed);
    KeLogFont font;
    task->GetLogFont(font);
    font.lfHeight *= 2;
    task->SetLogFont(font);
    KeLogFont now;
    task->GetLogFont(now);
    EXPECT_EQ(now.lfHeight, font.lfHeight);
    EXPECT_GT(task->GetText()->GetDisplayEnclosure().Height(), right.Height());
    task->ChangeTextStyle(d.style, d.style);
    KelGraphicStyle *base = nullptr, *used = nullptr;
    EXPECT_TRUE(task->GetStyles(base, used));
    EXPECT_EQ(base, d.style);
    d.Key(VK_ESCAPE);
    EXPECT_EQ(Difference(WindowImage(d.View()), before, d.View()), "none");
}
