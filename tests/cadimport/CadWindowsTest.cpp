// The import over an owner window: the messages window along its bottom,
// the progress dialog with its Cancel, the owner disabled meanwhile, and
// the error channel's commands to the owner.
#include "CadTestSupport.h"

#include "cadimport/CadMessageWindow.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadProgress.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfImport.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// The WM_APP range belongs to the application, so this number meets no system message. A test
// posts it to the owner before calling Import, and it waits in the queue until the import
// dispatches messages itself. Whatever it finds was therefore seen in the middle of an import.
constexpr UINT kRunDuringImport = WM_APP + 1;

// What the owner heard, and what it does when the import runs its messages.
std::vector<std::string> g_heard;
// A function set here may capture a test's locals by reference, so it has to be cleared before
// they go out of scope. TearDown clears it as well, for a test that an ASSERT ends early.
std::function<void(HWND)> g_during;

// The low word of a WM_COMMAND's wParam is the command's number, and that is all the record keeps
// of it. The record is in order of arrival, so a test compares the whole vector and notices a
// repeated or an extra message too.
LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        g_heard.push_back("command " + std::to_string(LOWORD(DWORD(wParam))));
        return 0;
    case WM_CLOSE:
        // DefWindowProc would destroy the window on WM_CLOSE. Returning 0 keeps m_owner valid for
        // the rest of the test and for TearDown.
        g_heard.push_back("close");
        return 0;
    case kRunDuringImport:
        // Calling an empty std::function throws, so the message does nothing when no test has set
        // one.
        if (g_during)
            g_during(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The base fixture's SetUp comes first and its TearDown last, so the owner window lives wholly
// within fresh tables and a private log folder. Import takes the owner as an argument because some
// tests pass nullptr for it.
class CadWindowsTest : public CadTest {
protected:
    void SetUp() override
    {
        CadTest::SetUp();
        // A window class stays registered for the whole process, and registering the same name
        // twice fails. The static runs the registration once, and each test then asserts the
        // remembered result.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = OwnerProc;
            wc.lpszClassName = "CadTestOwner";
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        m_owner = CreateWindow("CadTestOwner", "Owner", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 400, 300,
                               nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
        g_heard.clear();
        g_during = nullptr;
        // Takes away what creating the window queued. ErrorChannelCommandsTheOwner later picks
        // single messages with PeekMessage and relies on getting the one it has just posted.
        Drain();
    }
    void TearDown() override
    {
        // A test may have closed the messages window already, hence the check. It goes before its
        // parent, and the import's owner is reset below so that no later message is sent to a
        // destroyed window.
        if (MessageWindow())
            DestroyWindow(MessageWindow());
        DestroyWindow(m_owner);
        g_during = nullptr;
        SetImportOwner(nullptr);
        CadTest::TearDown();
    }

    // Imports bytes with the owner; boxes answered by the script.
    BOOL Import(const std::string& bytes, HWND owner)
    {
        // The bytes come from the descriptor and the path supplies the name shown to the user, so
        // /data/drawing.dxf need not exist. The file object outlives the call and closes the
        // descriptor on return.
        DxfFile file(bytes);
        char path[] = "/data/drawing.dxf";
        return LoadMyDXFFile(file.fd(), owner, nullptr, path);
    }

    // Runs until the queue is empty, so messages posted by a handler during the loop are
    // dispatched too. The null window handle takes the messages of all this thread's windows, not
    // just the owner's.
    void Drain()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }

    // The extra byte is for the terminating null, which GetWindowText counts in the size it is
    // given. The buffer starts zeroed, so an empty title gives an empty string.
    static std::string Text(HWND hwnd)
    {
        std::vector<char> buffer(size_t(GetWindowTextLength(hwnd)) + 1);
        GetWindowText(hwnd, buffer.data(), int(buffer.size()));
        return buffer.data();
    }

    HWND m_owner = nullptr;
};

// There is no line end here because the edit control has CR LF between messages and none after the
// last.
const std::string kBadLine = "WARNING! - Invalid LINE definition           : Ignored";
const std::string kCircle = "WARNING! - Primitive 'CIRCLE' not handled by Tarnwick : Ignored";

std::string Entities(const std::vector<std::string>& body)
{
    return Lines({"0", "SECTION", "2", "ENTITIES"}) + Lines(body) + Lines({"0", "ENDSEC", "0", "EOF"});
}

// The first LINE runs from (0,0) to (1,0) and is valid. The second has no coordinates, so its ends
// coincide, and the CIRCLE is not handled: two warnings, in that order.
const std::string kTwoWarnings = Entities({"0", "LINE", "11", "1", "0", "LINE", "0", "CIRCLE"});

TEST_F(CadWindowsTest, MessagesWindowRunsAlongTheOwnersBottom)
{
    // The answer has to be queued before the import, because the box comes up and is answered
    // while Import is still running.
    UiScript::AnswerMessageBox(IDOK, "warnings logged = 2");
    ASSERT_TRUE(Import(kTwoWarnings, m_owner));
    HWND window = MessageWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), m_owner);
    EXPECT_EQ(Text(window), "CADIMPORT Messages");
    EXPECT_EQ(GetDlgCtrlID(window), 20);
    EXPECT_EQ(GetDlgCtrlID(MessageWindowEdit()), 20);
    RECT client{}, r{};
    GetClientRect(m_owner, &client);
    GetWindowRect(window, &r);
    // GetWindowRect gives screen coordinates. A RECT is laid out as two POINTs, so one call maps
    // both corners into the owner's client area, where they compare directly with the client
    // rectangle.
    MapWindowPoints(nullptr, m_owner, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, client.right);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_EQ(r.bottom - r.top, 150);
    EXPECT_EQ(Text(MessageWindowEdit()), kBadLine + "\r\n" + kCircle);

    // A later import appends; the window stays until the user closes it.
    UiScript::AnswerMessageBox(IDOK, "warnings logged = 1");
    // The LINE is valid, so the count in the box is 1: it starts again with each import, while the
    // edit keeps its earlier text.
    ASSERT_TRUE(Import(Entities({"0", "LINE", "11", "1", "0", "CIRCLE"}), m_owner));
    EXPECT_EQ(MessageWindow(), window);
    EXPECT_EQ(Text(MessageWindowEdit()), kBadLine + "\r\n" + kCircle + "\r\n" + kCircle);
    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(MessageWindow(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    WriteLogMessage("next");
    ASSERT_NE(MessageWindow(), nullptr);
    EXPECT_EQ(Text(MessageWindowEdit()), "next");
}

TEST_F(CadWindowsTest, MessagesWindowOverAHiddenOwnerOrNone)
{
    // With the owner hidden the window is expected at 200 by 100 in the top left corner, not along
    // the bottom at full width.
    ShowWindow(m_owner, SW_HIDE);
    SetImportOwner(m_owner);
    WriteLogMessage("hidden owner");
    ASSERT_NE(MessageWindow(), nullptr);
    RECT r{};
    GetWindowRect(MessageWindow(), &r);
    MapWindowPoints(nullptr, m_owner, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 100);
    DestroyWindow(MessageWindow());
    EXPECT_EQ(MessageWindow(), nullptr);

    // Without an owner only the log has it.
    SetImportOwner(nullptr);
    WriteLogMessage("no owner");
    EXPECT_EQ(MessageWindow(), nullptr);
    EXPECT_NE(Log().find("no owner"), std::string::npos);
}

TEST_F(CadWindowsTest, AFullMessagesWindowKeepsItsFirstLine)
{
    SetImportOwner(m_owner);
    // Each message takes 104 to 106 bytes with its number and line end, so 400 of them come to
    // about 42,000, well past the limit of 32,767 checked below.
    const std::string line(100, 'w');
    for (int i = 0; i < 400; ++i)
        WriteLogMessage((std::to_string(i) + " " + line).c_str());
    const std::string text = Text(MessageWindowEdit());
    EXPECT_EQ(text.rfind("0 " + line + "\r\n", 0), 0u) << text.substr(0, 120);
    EXPECT_LT(text.size(), 32767u);
    EXPECT_NE(text.find("399 " + line), std::string::npos) << "messages after the trim still come";
    // The line break before the 1 ties the search to a line's start; without it "1 " would also
    // match inside "391 ".
    EXPECT_EQ(text.find("\r\n1 " + line), std::string::npos) << "the lines after the first went";
}

TEST_F(CadWindowsTest, ProgressDialogAndCancelWhileTheOwnerIsDisabled)
{
    std::string many = Lines({"0", "SECTION", "2", "ENTITIES"});
    // The ends run from 1 to 100 and never equal the start at 0, so no line is warned of and no
    // answer for a box is needed.
    for (int i = 0; i < 100; ++i)
        many += Lines({"0", "LINE", "11", std::to_string(i + 1)});
    many += Lines({"0", "ENDSEC", "0", "EOF"});

    // Each default is the opposite of what is expected, so a value that the callback never filled
    // in fails its check.
    struct Seen {
        HWND dialog = nullptr;
        std::string caption, status;
        BOOL completeShown = TRUE, cancelShown = FALSE, ownerEnabled = TRUE, nested = TRUE;
    } seen;
    // Runs inside the import, from the owner's window procedure. The nested import gets a valid
    // drawing, so its refusal can only come from the one under way. Cancel is posted rather than
    // sent, so it is handled after this function has returned to the import.
    g_during = [&](HWND owner) {
        seen.dialog = ProgressDialog();
        if (!seen.dialog)
            return;
        seen.caption = Text(seen.dialog);
        seen.status = Text(GetDlgItem(seen.dialog, 513));
        seen.completeShown = IsWindowVisible(GetDlgItem(seen.dialog, 515));
        seen.cancelShown = IsWindowVisible(GetDlgItem(seen.dialog, IDCANCEL));
        seen.ownerEnabled = IsWindowEnabled(owner);
        DxfFile other(Entities({"0", "LINE", "11", "1"}));
        char path[] = "/data/other.dxf";
        seen.nested = LoadMyDXFFile(other.fd(), owner, nullptr, path);
        // The user presses Cancel.
        PostMessage(seen.dialog, WM_COMMAND, IDCANCEL, 0);
    };
    PostMessage(m_owner, kRunDuringImport, 0, 0);
    EXPECT_FALSE(Import(many, m_owner)) << "Cancel ends the import";
    ASSERT_NE(seen.dialog, nullptr) << "the import ran the owner's messages";
    EXPECT_EQ(seen.caption, "DXF Import");
    EXPECT_EQ(seen.status, "Importing: drawing.dxf");
    EXPECT_FALSE(seen.completeShown);
    EXPECT_TRUE(seen.cancelShown);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_FALSE(seen.nested);
    EXPECT_FALSE(IsWindow(seen.dialog)) << "the dialog closes with the import";
    EXPECT_EQ(ProgressDialog(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(m_owner));

    // An owner disabled before stays so; an import that is not cancelled
    // succeeds.
    g_during = nullptr;
    EnableWindow(m_owner, FALSE);
    EXPECT_TRUE(Import(many, m_owner));
    EXPECT_FALSE(IsWindowEnabled(m_owner));
}

// Text is measured on the owner's client context; without an owner on a
// memory context of the same resolution, so the fit is the same.
TEST_F(CadWindowsTest, TextMeasuresAlikeWithAndWithoutAnOwner)
{
    const std::string dxf = Entities({"0", "TEXT", "1", "Feed water to the boiler", "40", "500", "10", "100",
                                      "20", "50", "0", "LINE", "10", "0", "20", "0", "11", "10", "21", "10"});
    ASSERT_TRUE(Import(dxf, m_owner));
    // A copy, so the second import cannot change the values it is compared with.
    const CadDrawingSetup withOwner = LastDrawingSetup();
    ASSERT_TRUE(Import(dxf, nullptr));
    const CadDrawingSetup without = LastDrawingSetup();
    EXPECT_GT(withOwner.extents.maxX, 600) << "the text's width counts";
    EXPECT_EQ(withOwner.extents.minX, without.extents.minX);
    EXPECT_EQ(withOwner.extents.minY, without.extents.minY);
    EXPECT_EQ(withOwner.extents.maxX, without.extents.maxX);
    EXPECT_EQ(withOwner.extents.maxY, without.extents.maxY);
    EXPECT_EQ(withOwner.scale, without.scale);
    EXPECT_LT(withOwner.scale, 1) << "a text of height 500 makes the drawing too tall for A0";
}

TEST_F(CadWindowsTest, ErrorChannelCommandsTheOwner)
{
    SetImportOwner(m_owner);
    InitMessages();
    // Only this first error asks for the owner to be closed. The one after it adds its text
    // without a second command and does not take the request back, as the box and the final
    // "close" show.
    AppError(kAppErrRecordAndClose, IDS_CAD_READ_FAILED, "/a.dxf");
    AppError(kAppErrRecord, IDS_CAD_NO_MEMORY);
    Drain();
    EXPECT_EQ(g_heard, std::vector<std::string>{"command 1873"}) << "the first error is announced once";

    // A button held down puts the box off: the command comes round again.
    g_heard.clear();
    PostMessage(m_owner, WM_MOUSEMOVE, MK_LBUTTON, 0);
    MSG msg;
    // GetKeyState follows the messages a thread has taken from its queue, so the button counts as
    // down only once this one is removed. A negative result means down.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_LT(GetKeyState(VK_LBUTTON), 0);
    AppError(kAppErrShow, 0);
    EXPECT_TRUE(UiScript::Requests().empty());
    Drain();
    EXPECT_EQ(g_heard, std::vector<std::string>{"command 1873"});

    // Released: the box, then the owner is closed as asked.
    g_heard.clear();
    PostMessage(m_owner, WM_MOUSEMOVE, 0, 0);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    UiScript::AnswerMessageBox(IDOK);
    AppError(kAppErrShow, 0);
    ASSERT_EQ(UiScript::Requests().size(), 1u);
    EXPECT_EQ(std::string(UiScript::Requests()[0].text),
              "Error reading from file /a.dxf\nFATAL ERROR! - Failed to allocate memory.\n");
    EXPECT_EQ(PendingAppErrorId(), kAppErrNone);
    Drain();
    EXPECT_EQ(g_heard, std::vector<std::string>{"close"});
}

} // namespace
