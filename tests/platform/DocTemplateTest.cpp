// Templates with their documents, frames and views; window objects kept
// while a handler runs; windows' placement.
#include "platform/CDocTemplate.h"
#include "platform/CDocument.h"
#include "platform/CFrameWnd.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/WinUser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Log()
{
    // One log shared by the classes and tests below. It outlives each test, so a test that reads
    // it clears it first.
    static std::vector<std::string> log;
    return log;
}

class IdleDoc : public CDocument {
    DECLARE_DYNCREATE(IdleDoc)
public:
    // Templates make the document with its default constructor, so a test that needs distinct
    // names sets them afterwards.
    std::string name = "doc";
    void OnIdle() override { Log().push_back(name); }
};
IMPLEMENT_DYNCREATE(IdleDoc, CDocument)

class LiveView : public CView {
    DECLARE_DYNCREATE(LiveView)
public:
    // Counts constructions less destructions, which shows whether an object was deleted without
    // touching a pointer that may no longer be valid.
    static int s_alive;
    LiveView() { ++s_alive; }
    ~LiveView() override { --s_alive; }
    // Not an override: WM_CREATE reaches it through the ON_WM_CREATE entry in the message map
    // below, and without that entry nothing would be logged.
    int OnCreate(LPCREATESTRUCT cs)
    {
        // The view meets its document before its window is made.
        Log().push_back(GetDocument() ? "create with document" : "create without");
        return CView::OnCreate(cs);
    }
    void OnDraw(CDC*) override {}
    DECLARE_MESSAGE_MAP()
};
int LiveView::s_alive = 0;
IMPLEMENT_DYNCREATE(LiveView, CView)
BEGIN_MESSAGE_MAP(LiveView, CView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class PlainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(PlainFrame)
public:
    static int s_alive;
    PlainFrame() { ++s_alive; }
    ~PlainFrame() override { --s_alive; }
};
int PlainFrame::s_alive = 0;
IMPLEMENT_DYNCREATE(PlainFrame, CFrameWnd)

// A handler that ends its own frame, then reads the frame's object.
class SelfEndingFrame : public CFrameWnd {
    DECLARE_DYNCREATE(SelfEndingFrame)
public:
    static int s_alive;
    // Read after the window is destroyed, to show that the object's memory is still in use as an
    // object.
    int value = 7;
    SelfEndingFrame() { ++s_alive; }
    ~SelfEndingFrame() override { --s_alive; }
    void OnClose()
    {
        // The base handler is not called; this ends the window directly, from inside one of its
        // own message handlers.
        DestroyWindow();
        // Still here: the deletion waits for the handler to return.
        Log().push_back("after destroy " + std::to_string(value) + " alive " + std::to_string(s_alive));
    }
    DECLARE_MESSAGE_MAP()
};
int SelfEndingFrame::s_alive = 0;
IMPLEMENT_DYNCREATE(SelfEndingFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(SelfEndingFrame, CFrameWnd)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST(DocTemplate, FramesHoldAViewOfTheTemplateOnTheDocumentAndGoWithIt)
{
    Log().clear();
    // Template and document live on the stack and no application holds them, so the test attaches
    // and detaches the document itself.
    CMultiDocTemplate docTemplate(0, RUNTIME_CLASS(IdleDoc), RUNTIME_CLASS(PlainFrame), RUNTIME_CLASS(LiveView));
    IdleDoc doc;
    docTemplate.AddDocument(&doc);
    EXPECT_EQ(doc.GetDocTemplate(), &docTemplate);
    CFrameWnd* frame = docTemplate.CreateNewFrame(&doc, nullptr);
    ASSERT_NE(frame, nullptr);
    // The view is found by the child id that a frame gives its main pane.
    auto* view = dynamic_cast<LiveView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(view->GetDocument(), &doc);
    // A single entry: one view was made, and it already had its document when its window was
    // created.
    EXPECT_EQ(Log(), (std::vector<std::string>{"create with document"}));
    frame->MoveWindow(0, 0, 300, 200);
    RECT client{}, pane{};
    frame->GetClientRect(&client);
    view->GetWindowRect(&pane);
    // GetWindowRect answers in screen coordinates and GetClientRect in the frame's own, so the
    // pane is converted before the two are compared.
    frame->ScreenToClient(&pane);
    EXPECT_EQ(pane.left, client.left);
    EXPECT_EQ(pane.right, client.right) << "the pane fills the client area";
    EXPECT_EQ(pane.bottom, client.bottom);

    // A template without a frame or view class makes nothing.
    CMultiDocTemplate noFrame(0, RUNTIME_CLASS(IdleDoc), nullptr, RUNTIME_CLASS(LiveView));
    EXPECT_EQ(noFrame.CreateNewFrame(&doc, nullptr), nullptr);
    CMultiDocTemplate noView(0, RUNTIME_CLASS(IdleDoc), RUNTIME_CLASS(PlainFrame), nullptr);
    // The first frame is still alive, so the count is compared with its value before the call
    // rather than with zero.
    const int frames = PlainFrame::s_alive;
    EXPECT_EQ(noView.CreateNewFrame(&doc, nullptr), nullptr);
    EXPECT_EQ(PlainFrame::s_alive, frames) << "the frame made for it went again";

    // The view is a child window and goes with its frame, and it also leaves the document's list.
    // The document stays, since it belongs to the test.
    frame->DestroyWindow();
    EXPECT_EQ(LiveView::s_alive, 0);
    EXPECT_EQ(PlainFrame::s_alive, 0);
    EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
    docTemplate.RemoveDocument(&doc);
    EXPECT_EQ(doc.GetDocTemplate(), nullptr);
}

TEST(DocTemplate, TheApplicationsIdleRunsEachTemplatesDocuments)
{
    Log().clear();
    {
        // The inner block ends the application, and its templates with it, within the test.
        CWinApp app("Template idle test");
        auto* first = new CMultiDocTemplate(0, RUNTIME_CLASS(IdleDoc), nullptr, nullptr);
        auto* second = new CMultiDocTemplate(0, RUNTIME_CLASS(IdleDoc), nullptr, nullptr);
        app.AddDocTemplate(first);
        app.AddDocTemplate(second);
        // A null path asks for a new document. With no frame or view class the template still
        // returns one, without a window.
        auto* a = static_cast<IdleDoc*>(first->OpenDocumentFile(nullptr));
        auto* b = static_cast<IdleDoc*>(first->OpenDocumentFile(nullptr));
        auto* c = static_cast<IdleDoc*>(second->OpenDocumentFile(nullptr));
        ASSERT_TRUE(a && b && c);
        a->name = "a";
        b->name = "b";
        c->name = "c";
        // Called with 1 first, while the log is empty, so an entry made by this call could not be
        // mistaken for one from the call with 0.
        app.OnIdle(1);
        EXPECT_TRUE(Log().empty()) << "only the first idle call runs documents";
        app.OnIdle(0);
        // Templates run in the order they were added, and documents within each in the order they
        // were opened.
        EXPECT_EQ(Log(), (std::vector<std::string>{"a", "b", "c"}));
        // A document that goes leaves its template's list.
        delete b;
        Log().clear();
        app.OnIdle(0);
        EXPECT_EQ(Log(), (std::vector<std::string>{"a", "c"}));
        // The remaining two are deleted by hand while their templates exist, so each can leave its
        // list before the application goes.
        delete a;
        delete c;
    }   // the application deletes its templates
}

TEST(DocTemplate, AWindowObjectEndedInItsOwnHandlerGoesWhenTheHandlerReturns)
{
    Log().clear();
    // On the heap, since the object deletes itself once its window has gone.
    auto* frame = new SelfEndingFrame;
    ASSERT_TRUE(frame->LoadFrame(0));
    // SendMessage returns only when OnClose has finished. Inside the handler the count was still
    // 1; by the next lines the object is gone and only the static count may be read.
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(Log(), (std::vector<std::string>{"after destroy 7 alive 1"}));
    EXPECT_EQ(SelfEndingFrame::s_alive, 0) << "deleted once the outermost handler returned";

    // A guard of an idle pass keeps it too, until the guard goes.
    auto* other = new SelfEndingFrame;
    ASSERT_TRUE(other->LoadFrame(0));
    {
        // No handler is running here, so the guard alone holds the object back: the count stays 1
        // after DestroyWindow and falls to 0 when the block ends.
        CWndDeleteGuard keep;
        other->DestroyWindow();
        EXPECT_EQ(SelfEndingFrame::s_alive, 1);
    }
    EXPECT_EQ(SelfEndingFrame::s_alive, 0);
}

TEST(DocTemplate, PlacementIsTheWindowsShowStateAndNormalRectangle)
{
    auto* frame = new PlainFrame;
    ASSERT_TRUE(frame->LoadFrame(0));
    // Takes a position and a size, while the placement gives edges: 12 + 200 is the right edge
    // 212, and 34 + 100 the bottom edge 134.
    frame->MoveWindow(12, 34, 200, 100);
    WINDOWPLACEMENT wp{};
    ASSERT_TRUE(frame->GetWindowPlacement(&wp));
    // The call fills in the length, which went in as zero. The record is three 4-byte numbers, two
    // points of 8 bytes and a rectangle of 16, so 44.
    EXPECT_EQ(wp.length, 44u);
    EXPECT_EQ(wp.showCmd, UINT(SW_SHOWNORMAL));
    EXPECT_EQ(wp.rcNormalPosition.left, 12);
    EXPECT_EQ(wp.rcNormalPosition.top, 34);
    EXPECT_EQ(wp.rcNormalPosition.right, 212);
    EXPECT_EQ(wp.rcNormalPosition.bottom, 134);

    // Copied from a filled record so that it carries the valid length.
    WINDOWPLACEMENT to = wp;
    to.rcNormalPosition = RECT{50, 60, 250, 210};
    to.showCmd = SW_SHOWMAXIMIZED;
    ASSERT_TRUE(frame->SetWindowPlacement(&to));
    EXPECT_TRUE(frame->IsZoomed());
    ASSERT_TRUE(frame->GetWindowPlacement(&wp));
    EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
    // The normal rectangle is the one just set, not the larger area the maximized window covers.
    EXPECT_EQ(wp.rcNormalPosition.left, 50);
    EXPECT_EQ(wp.rcNormalPosition.bottom, 210);
    to.length = 40;
    // A rectangle unlike the present one, so if the refused record were applied after all, the
    // left edge would read 0 instead of 50.
    to.rcNormalPosition = RECT{0, 0, 10, 10};
    EXPECT_FALSE(frame->SetWindowPlacement(&to)) << "a record of another length is refused";
    ASSERT_TRUE(frame->GetWindowPlacement(&wp));
    EXPECT_EQ(wp.rcNormalPosition.left, 50);

    // The window rectangle around a client rectangle is the frame's own
    // border around it.
    RECT window{}, client{};
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    POINT origin{0, 0};
    frame->ClientToScreen(&origin);
    // A client rectangle starts at 0,0, so its right and bottom are a width and a height. Added to
    // the client origin on the screen, they give the client area in screen coordinates, which
    // CalcWindowRect then widens by the border.
    RECT want{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    frame->CalcWindowRect(&want);
    EXPECT_EQ(want.left, window.left);
    EXPECT_EQ(want.top, window.top);
    EXPECT_EQ(want.right, window.right);
    EXPECT_EQ(want.bottom, window.bottom);
    frame->DestroyWindow();
}

} // namespace
