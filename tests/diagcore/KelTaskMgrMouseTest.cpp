// The mouse through the view's queue. A double click with the Select tool
// and no task, on an embedded object, opens the item by its primary verb
// in this view; anywhere else, with another tool or under a task, it does
// not. A release that went to another window is seen on the next move.
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/KelContainer.h"
#include "diagcore/model/KelGraphicOle.h"
#include "platform/COleClientItem.h"
#include "platform/OleApi.h"
#include "tests/diagcore/TaskFixtures.h"
#include "tests/platform/OleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records the verbs run on it instead of running them.
class VerbItem : public KelContainer {
public:
    explicit VerbItem(COleDocument* document) : KelContainer(document) {}
    BOOL DoVerb(LONG verb, CView* view) override
    {
        verbs.push_back(Verb{verb, view});
        return TRUE;
    }
    struct Verb {
        LONG verb;
        CView* view;
    };
    std::vector<Verb> verbs;
};

// Records the double clicks that reach it.
class ClickTask : public RecordingTask {
public:
    explicit ClickTask(KelView* view) : RecordingTask(view) { SetModifiesDocument(FALSE); }
    void OnLButtonDblClk(UINT, KePoint&) override { calls.push_back("double click"); }
};

// Press, release, double click and release at one point, as the window
// system sends a double click.
void DoubleClick(TaskDrawing& d, LPARAM at)
{
    const HWND view = d.View()->GetSafeHwnd();
    ::PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessage(view, WM_LBUTTONUP, 0, at);
    ::PostMessage(view, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::PostMessage(view, WM_LBUTTONUP, 0, at);
    d.framed->Pump();
}

} // namespace

TEST(KelTaskMgrMouse, DoubleClickOpensTheEmbeddedObjectUnderTheSelectTool)
{
    const struct {
        const char* name;
        WORD tool;
        BOOL task;
        LPARAM at;
        size_t verbs;
    } rows[] = {
        {"on the object", KelTaskMgr::toolSelect, FALSE, At(600, 400), 1},
        {"on a symbol", KelTaskMgr::toolSelect, FALSE, At(200, 600), 0},
        {"on nothing", KelTaskMgr::toolSelect, FALSE, At(900, 0), 0},
        {"with the Rotate tool", KelTaskMgr::toolRotate, FALSE, At(600, 400), 0},
        {"under a task", KelTaskMgr::toolSelect, TRUE, At(600, 400), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TaskDrawing d;
        auto* item = new VerbItem(&d.doc);   // the document's
        KelGraphic* object = d.Add(new KelGraphicOle(item, KeRect(500, 300, 701, 501)));
        d.Add(Boxed(KeRect(100, 500, 301, 701)).release());
        KelTaskMgr* tm = d.TaskMgr();
        if (row.tool != KelTaskMgr::toolSelect) {
            ::PostMessage(d.View()->GetSafeHwnd(), WM_COMMAND, row.tool, 0);
            d.framed->Pump();
        }
        ASSERT_EQ(tm->GetToolInUse(), row.tool);
        ClickTask* task = nullptr;
        if (row.task) {
            task = new ClickTask(d.View());
            ASSERT_TRUE(tm->StartNewTask(task));
        }
        DoubleClick(d, row.at);
        ASSERT_EQ(item->verbs.size(), row.verbs);
        if (row.verbs) {
            EXPECT_EQ(item->verbs[0].verb, LONG(OLEIVERB_PRIMARY));
            EXPECT_EQ(item->verbs[0].view, d.View());
            EXPECT_TRUE(object->IsSelected()) << "the first click selected it";
        }
        if (task) {
            EXPECT_EQ(std::count(task->calls.begin(), task->calls.end(), "double click"), 1);
        }
    }
}

// The layer's own verb runs: the desktop is handed a copy of the item's
// bytes to open.
class KelTaskMgrMouseDesktop : public ole_test::ScriptedDesktop {};

TEST_F(KelTaskMgrMouseDesktop, DoubleClickOpensACopyOfTheItemOnTheDesktop)
{
    const std::string file = Scratch("notes.txt");
    ole_test::WriteFile(file, "the object's own bytes");
    TaskDrawing d;
    auto* item = new KelContainer(&d.doc);
    ASSERT_TRUE(item->CreateFromFile(file.c_str()));
    d.Add(new KelGraphicOle(item, KeRect(500, 300, 701, 501)));
    DoubleClick(d, At(600, 400));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0], file) << "a copy, not the file it was made from";
    EXPECT_EQ(ole_test::ReadFile(opened[0]), ole_test::BytesOf("the object's own bytes"));
    EXPECT_EQ(item->GetItemState(), UINT(COleClientItem::openState));
    item->Close(OLECLOSE_NOSAVE);
}

// The button came up over another window: the next move, with the button
// up, ends the band as its release would and lets the mouse go.
TEST(KelTaskMgrMouse, AReleaseElsewhereIsSeenOnTheNextMove)
{
    TaskDrawing d;
    KelGraphic* symbol = d.Add(Boxed(KeRect(500, 300, 701, 501)).release());
    const HWND view = d.View()->GetSafeHwnd();
    ::PostMessage(view, WM_LBUTTONDOWN, MK_LBUTTON, At(900, 0));
    ::PostMessage(view, WM_MOUSEMOVE, MK_LBUTTON, At(450, 550));
    d.framed->Pump();
    ASSERT_NE(d.TaskMgr()->GetActiveTask(), nullptr) << "banding";
    ASSERT_TRUE(::GetCapture() == view);
    ::PostMessage(view, WM_MOUSEMOVE, 0, At(450, 550));
    d.framed->Pump();
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_TRUE(symbol->IsSelected());
    EXPECT_TRUE(::GetCapture() == nullptr);
}
