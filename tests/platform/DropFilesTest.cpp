// Files dragged from the desktop onto the layer's windows: the window
// system's drag events over a window's widget are taken only where the
// window or a parent accepts files, and the drop comes to that window as
// WM_DROPFILES with a handle that lists the local files.
#include "platform/ShellApi.h"
#include "platform/WinStyles.h"
#include "platform/WinUser.h"
#include "platform/intern/QtWindow.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one WM_DROPFILES message delivered. DropProc copies it all out of the handle, because the
// handle is finished before the message returns.
struct Dropped {
    HWND window = nullptr;
    std::vector<std::string> files;
    POINT point{};
};

// The window procedure has no way to reach the fixture, so it and the tests share this one list.
// It lives as long as the process, which is why the fixture's constructor empties it.
std::vector<Dropped>& Drops()
{
    static std::vector<Dropped> drops;
    return drops;
}

LRESULT DropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DROPFILES) {
        auto drop = reinterpret_cast<HDROP>(wParam);
        Dropped d{hwnd, {}, {}};
        // The index 0xFFFFFFFF asks for the number of files instead of a name.
        const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // With a null buffer the call gives the name's length without its terminator. The
            // string is made that long, and the second call is told one more, since the terminator
            // lands on the string's own closing null: "/b.twd" gives a string of 6 and a size of
            // 7.
            std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
            DragQueryFile(drop, i, name.data(), UINT(name.size() + 1));
            d.files.push_back(name);
        }
        DragQueryPoint(drop, &d.point);
        // Names and point must be read before this: a finished handle counts no files and gives no
        // point, as the last test checks.
        DragFinish(drop);
        Drops().push_back(d);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* DropClass()
{
    // The initialiser of a static local runs once, so the class is registered on the first call
    // and every later fixture reuses it.
    static const bool done = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DropProc;
        wc.lpszClassName = "DropFilesTest";
        return RegisterClass(&wc) != 0;
    }();
    (void)done;
    return "DropFilesTest";
}

// Dispatches what is queued until the queue is empty. A drop is posted, so DropProc records it
// only once a test calls this.
void Pump()
{
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
}

// The caller owns the result. The drag events only carry its pointer, so it has to outlive them
// both.
QMimeData* Files(const std::vector<QUrl>& urls)
{
    auto* mime = new QMimeData;
    mime->setUrls(QList<QUrl>(urls.begin(), urls.end()));
    return mime;
}

// What the widget of hwnd answers to a drag entering at a point, and the
// drop that follows when it took the drag.
bool DragAndDrop(HWND hwnd, const QPoint& at, const std::vector<QUrl>& urls)
{
    QWidget* widget = qtwindow::WidgetOf(hwnd);
    EXPECT_NE(widget, nullptr);
    if (!widget)
        return false;
    QMimeData* mime = Files(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &enter);
    // A drop follows only an accepted enter, so a refused drag can never add to Drops().
    if (enter.isAccepted()) {
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &drop);
    }
    // The posted message is still waiting in the queue here. The handle must therefore hold its
    // own list of files and not lean on the mime data.
    delete mime;
    return enter.isAccepted();
}

class DropFiles : public testing::Test {
protected:
    // Builds a top window with a child pane at (20, 10). Neither accepts files at first, so each
    // test turns that on for the window it means to.
    DropFiles()
    {
        Drops().clear();
        m_top = CreateWindowEx(0, DropClass(), "top", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
        m_pane = CreateWindowEx(0, DropClass(), "pane", WS_CHILD | WS_VISIBLE, 20, 10, 200, 150, m_top, nullptr,
                                nullptr, nullptr);
    }
    // Destroying the top window takes the pane with it, so the pane needs no call of its own.
    ~DropFiles() override { DestroyWindow(m_top); }

    HWND m_top = nullptr;
    HWND m_pane = nullptr;
};

} // namespace

TEST_F(DropFiles, OnlyAWindowThatAcceptsFilesOrItsChildTakesTheDrag)
{
    const std::vector<QUrl> files{QUrl::fromLocalFile("/srv/plant/a.twd")};
    EXPECT_FALSE(DragAndDrop(m_pane, QPoint(5, 5), files)) << "nobody accepts files yet";
    DragAcceptFiles(m_top, TRUE);
    EXPECT_TRUE(GetWindowLongPtr(m_top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_FALSE(DragAndDrop(m_pane, QPoint(5, 5), {QUrl("https://example.org/a.twd")}))
        << "no local file among them";
    // The pane never gets the accepting style itself; the drag is taken because the search goes on
    // to its parent.
    EXPECT_TRUE(DragAndDrop(m_pane, QPoint(5, 5), files));
    DragAcceptFiles(m_top, FALSE);
    // Aimed at the top window itself, to show that withdrawing the acceptance works there and not
    // just through the child.
    EXPECT_FALSE(DragAndDrop(m_top, QPoint(5, 5), files));
    Pump();
    // Of the four drags one was taken, so one drop is recorded. Pumping first matters: before it
    // the list would be empty whatever had happened.
    EXPECT_EQ(Drops().size(), 1u);
}

TEST_F(DropFiles, TheDropListsTheLocalFilesAtThePointInTheAcceptingWindow)
{
    DragAcceptFiles(m_top, TRUE);
    // The web address between the two local files neither spoils the drag nor leaves a gap in the
    // list: two names arrive, in their order.
    ASSERT_TRUE(DragAndDrop(m_pane, QPoint(7, 9),
                            {QUrl::fromLocalFile("/srv/plant/a b.twd"), QUrl("https://example.org/x.twd"),
                             QUrl::fromLocalFile("/srv/plant/caf\u00e9.twd")}));
    EXPECT_TRUE(Drops().empty()) << "posted, not sent";
    Pump();
    ASSERT_EQ(Drops().size(), 1u);
    const Dropped& d = Drops()[0];
    EXPECT_EQ(d.window, m_top);
    // Paths are the file system's bytes, not the code page's.
    EXPECT_EQ(d.files, (std::vector<std::string>{"/srv/plant/a b.twd", "/srv/plant/caf\xc3\xa9.twd"}));
    // The drop reports its point in the accepting window's coordinates, not the pane's. With the
    // pane at (20, 10), its point (7, 9) becomes (27, 19) in the top window.
    POINT expected{7, 9};
    MapWindowPoints(m_pane, m_top, &expected, 1);
    EXPECT_EQ(d.point.x, expected.x);
    EXPECT_EQ(d.point.y, expected.y);
}

// Tests the handle alone, made directly by LayerMakeDrop, so no window or message takes part.
TEST(DropHandle, ReadsCountsCutsAndEnds)
{
    const HDROP drop = LayerMakeDrop({"/a/plan.twd", "/b.twd"}, POINT{3, 4});
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFile(drop, 0, nullptr, 0), 11u);
    char cut[6];
    // Six bytes hold five characters and the terminator. The result is the number of characters
    // copied, not the full length of 11.
    EXPECT_EQ(DragQueryFile(drop, 0, cut, sizeof cut), 5u);
    EXPECT_STREQ(cut, "/a/pl");
    char whole[32];
    EXPECT_EQ(DragQueryFile(drop, 1, whole, sizeof whole), 6u);
    EXPECT_STREQ(whole, "/b.twd");
    // Two files have the indexes 0 and 1, so 2 is the first past the end and gives 0.
    EXPECT_EQ(DragQueryFile(drop, 2, whole, sizeof whole), 0u);
    POINT at{};
    EXPECT_TRUE(DragQueryPoint(drop, &at));
    EXPECT_EQ(at.x, 3);
    EXPECT_EQ(at.y, 4);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
    EXPECT_FALSE(DragQueryPoint(drop, &at));
    EXPECT_NE(LayerMakeDrop({}, POINT{}), drop) << "a finished handle is not handed out again";
}
