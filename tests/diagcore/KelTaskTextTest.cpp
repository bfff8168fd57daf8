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
#include "platform/Caret.h"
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

#include <string>
#include <vector>

namespace {

KelTextStyle* TestStyle()
{
    EnsureLiveStyles();
    KeObjList<KelTextStyle>& styles = LiveTexts().GetTextStyleList();
    return styles.GetCount() ? static_cast<KelTextStyle*>(styles.GetHead()) : nullptr;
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
