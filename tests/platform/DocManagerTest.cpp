// The document manager: which template opens a file, the same file by
// another path, frames made before reading, closing that asks to save,
// the recent-file list in the profile, and the MDI frames' active child.
#include "platform/CArchive.h"
#include "platform/CDocManager.h"
#include "platform/CDocument.h"
#include "platform/CMDIFrameWnd.h"
#include "platform/CRecentFileList.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A document of text read whole; it says whether a view was there when
// it read.
class TextDoc : public CDocument {
    // The templates below create documents from RUNTIME_CLASS(TextDoc). This macro and its
    // IMPLEMENT partner supply that, and the class must keep a default constructor for it.
    DECLARE_DYNCREATE(TextDoc)
public:
    std::string text;
    bool viewAtLoad = false;
    void Serialize(CArchive& ar) override
    {
        // The bytes go out bare, with no length before them, so the file holds exactly the text
        // and the reading branch can only stop at the end of the data.
        if (ar.IsStoring()) {
            ar.Write(text.data(), UINT(text.size()));
            return;
        }
        // Taken before the first read, so it records the views present when loading starts. A
        // document that was never loaded keeps false.
        viewAtLoad = GetFirstViewPosition() != nullptr;
        char buffer[256];
        // Read returns the count it delivered and 0 at the end, and only n characters are appended
        // because the buffer is not terminated. The four bytes of "body" take one read of 4 and
        // one of 0; 600 bytes would take 256, 256, 88 and 0.
        for (UINT n; (n = ar.Read(buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
    }
};
IMPLEMENT_DYNCREATE(TextDoc, CDocument)

class TextView : public CView {
    DECLARE_DYNCREATE(TextView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(TextView, CView)

class ChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(ChildFrame)
};
IMPLEMENT_DYNCREATE(ChildFrame, CMDIChildWnd)

class DocManagerTest : public testing::Test {
protected:
    DocManagerTest()
    {
        // The configuration home moves into the scratch directory before the application gets its
        // key, so the profile of these tests stays apart from the user's own settings.
        m_scratch.SetEnv("XDG_CONFIG_HOME", m_dir + "/config");
        m_app.SetRegistryKey("Test Works");
        // Both templates name the same three classes and differ only in their resource number. A
        // test therefore tells them apart by comparing GetDocTemplate() with these pointers, not
        // by the document's type.
        m_text = new CMultiDocTemplate(1501, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(TextView));
        m_note = new CMultiDocTemplate(1502, RUNTIME_CLASS(TextDoc), RUNTIME_CLASS(ChildFrame), RUNTIME_CLASS(TextView));
        // The order of adding matters: m_text comes first, so it wins a tie and serves a new
        // document.
        m_app.AddDocTemplate(m_text);
        m_app.AddDocTemplate(m_note);
        m_main = new CMDIFrameWnd;
        // EXPECT rather than ASSERT, because an ASSERT returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(m_main->LoadFrame(0));
        m_main->MoveWindow(0, 0, 400, 300);
        m_app.m_pMainWnd = m_main;
    }
    ~DocManagerTest() override
    {
        // A test that closed the main window has left this pointer null, so the window is not
        // destroyed twice. The body runs before the members go, while the application and the
        // scratch directory still exist.
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
    }
    std::string Plant(const std::string& name, const char* text)
    {
        // The stream is a temporary that closes at the end of the statement, so the contents are
        // in the file before the path is returned. An existing file of that name is overwritten.
        std::ofstream(m_dir + "/" + name) << text;
        return m_dir + "/" + name;
    }
    static std::string FrameOf(CDocument* doc)
    {
        // Looks at the first view only. A document without views gives a null position and so
        // "none", as does a view that has no parent frame.
        POSITION p = doc->GetFirstViewPosition();
        CView* view = p ? doc->GetNextView(p) : nullptr;
        return view && view->GetParentFrame() ? "frame" : "none";
    }

    // Declaration order counts: m_dir is read from m_scratch, and the application, declared later,
    // is destroyed before the directory.
    ScratchDir m_scratch{"docmgr"};
    const std::string m_dir = m_scratch.Path();
    CWinApp m_app{"Doc manager test"};
    CMultiDocTemplate* m_text = nullptr;
    CMultiDocTemplate* m_note = nullptr;
    // Not reset when the window closes, so the tests ask m_app.m_pMainWnd whether the main window
    // is still there.
    CMDIFrameWnd* m_main = nullptr;
};

} // namespace

TEST_F(DocManagerTest, TheSurestTemplateOpensAndTheFirstWinsATie)
{
    struct Case {
        const char* name;
        bool note;
    };
    const Case cases[] = {
        {"a.txt", false},
        {"b.NOT", true},    // extensions ignore ASCII case
        {"c.dat", false},   // both foreign: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast checks two things at once: that a document came back, and that it was made from
        // the class the template names.
        auto* doc = dynamic_cast<TextDoc*>(m_app.OpenDocumentFile(Plant(c.name, "body").c_str()));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->GetDocTemplate(), c.note ? m_note : m_text);
        EXPECT_TRUE(doc->viewAtLoad) << "the frame and view come before the file is read";
        EXPECT_EQ(doc->text, "body");
        EXPECT_EQ(FrameOf(doc), "frame");
        EXPECT_STREQ(doc->GetPathName(), (m_dir + "/" + c.name).c_str());
    }
    // The documents of all three cases stay open together, each with one child frame.
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 3);
    EXPECT_EQ(m_main->GetChildren().size(), 3u);
}

TEST_F(DocManagerTest, TheSameFileByAnotherPathIsTheOpenDocumentAndAnotherCaseIsAnotherFile)
{
    const std::string path = Plant("plan.txt", "one");
    // Differs from plan.txt in case alone and holds other text, so it must count as a second file.
    Plant("PLAN.txt", "two");
    ::mkdir((m_dir + "/sub").c_str(), 0700);
    ASSERT_EQ(::symlink(path.c_str(), (m_dir + "/link.txt").c_str()), 0);
    CDocument* doc = m_app.OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    CDocument* other = m_app.OpenDocumentFile(Plant("other.txt", "3").c_str());
    EXPECT_NE(m_main->MDIGetActive(), nullptr);
    EXPECT_EQ(m_main->GetActiveDocument(), other);
    // Each spelling is followed by a return to the other document. Without that step the next
    // spelling would find doc already active, and the check that opening activates its frame would
    // prove nothing.
    for (const std::string& same : {m_dir + "/link.txt", m_dir + "/sub/../plan.txt", m_dir + "//plan.txt"}) {
        SCOPED_TRACE(same);
        EXPECT_EQ(m_app.OpenDocumentFile(same.c_str()), doc);
        EXPECT_EQ(m_main->GetActiveDocument(), doc) << "its frame became the active child";
        EXPECT_EQ(m_app.OpenDocumentFile((m_dir + "/other.txt").c_str()), other);
        EXPECT_EQ(m_main->GetActiveDocument(), other);
    }
    CDocument* upper = m_app.OpenDocumentFile((m_dir + "/PLAN.txt").c_str());
    EXPECT_NE(upper, doc);
    // plan.txt, other.txt and PLAN.txt. The six openings in the loop added none.
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 3);
}

TEST_F(DocManagerTest, AFileThatCannotBeReadLeavesNoDocumentOrFrame)
{
    // The answer is set up first, because the box appears inside the call below.
    UiScript::AnswerMessageBox(IDOK, "missing.txt");
    EXPECT_EQ(m_app.OpenDocumentFile((m_dir + "/missing.txt").c_str()), nullptr);
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 0);
    // The frame is made before the file is read, so a failed read has to take down a frame that
    // already exists.
    EXPECT_TRUE(m_main->GetChildren().empty());
    EXPECT_EQ(m_main->MDIGetActive(), nullptr);
}

TEST_F(DocManagerTest, ClosingTheMainWindowAsksEachDocumentAndStopsAtCancel)
{
    auto* a = dynamic_cast<TextDoc*>(m_app.OpenDocumentFile(Plant("a.txt", "a").c_str()));
    auto* b = dynamic_cast<TextDoc*>(m_app.OpenDocumentFile(Plant("b.txt", "b").c_str()));
    ASSERT_TRUE(a && b);
    a->SetModifiedFlag();
    b->SetModifiedFlag();
    // Answers are given in the order of the questions: a.txt gets No, then b.txt gets Cancel.
    UiScript::AnswerMessageBox(IDNO, "a.txt");
    UiScript::AnswerMessageBox(IDCANCEL, "b.txt");
    m_main->SendMessage(WM_CLOSE);
    EXPECT_NE(m_main->m_hWnd, nullptr) << "cancel keeps everything open";
    // The No for a.txt has not closed it either. Every document is asked before the first one
    // closes, so a late Cancel loses nothing.
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 2);

    // A child frame asks its own document only.
    UiScript::AnswerMessageBox(IDNO, "b.txt");
    // b was opened last, so its child frame is the active one.
    CFrameWnd* frameB = m_main->MDIGetActive();
    ASSERT_NE(frameB, nullptr);
    EXPECT_EQ(frameB->GetActiveDocument(), b);
    frameB->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 1);
    EXPECT_EQ(m_main->GetActiveDocument(), a) << "the other child is active again";

    // The earlier No left a's modified flag set, so a is asked again; b is gone, so one answer is
    // enough.
    UiScript::AnswerMessageBox(IDNO, "a.txt");
    m_main->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 0);
}

TEST_F(DocManagerTest, FileNewAndExitThroughCommands)
{
    m_main->SendMessage(WM_COMMAND, ID_FILE_NEW);   // nobody maps it: the application's own map does not
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 0);
    // With two templates registered, the one added first makes the document, and no choice is
    // asked for.
    m_app.OnFileNew();
    ASSERT_EQ(m_app.GetDocManager()->GetDocumentCount(), 1);
    CDocument* doc = m_main->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetDocTemplate(), m_text);
    EXPECT_STREQ(doc->GetTitle(), "Untitled1");
    // The new document is unmodified, so closing asks nothing and no answer is set up.
    m_main->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_EQ(m_app.m_pMainWnd, nullptr) << "exit closes the main window";
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 0);
}

// While a document is active the main frame shows its kind's menu, takes
// its keys wherever they arrive and names it in its caption; with none
// open, its own menu and title again.
TEST_F(DocManagerTest, TheMainFrameShowsTheActiveDocumentsMenuKeysAndTitle)
{
    constexpr UINT kTestFrame = 300;
    // The fixture's frame was loaded with number 0. It is replaced by one with a menu and title of
    // its own, and m_pMainWnd must follow so that the destructor ends the new window.
    m_main->DestroyWindow();
    m_main = new CMDIFrameWnd;
    // FWS_ADDTOTITLE is the style that lets the frame add the document's name to its caption.
    ASSERT_TRUE(m_main->LoadFrame(kTestFrame, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    m_app.m_pMainWnd = m_main;
    auto caption = [this] {
        CString text;
        m_main->GetWindowText(text);
        return std::string(text.GetString());
    };
    // Kept to show later that this same handle returns once the last document closes.
    const HMENU own = ::GetMenu(m_main->m_hWnd);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(caption(), "Test frame");

    const std::string path = Plant("a.txt", "old");
    auto* doc = dynamic_cast<TextDoc*>(m_app.OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    const HMENU shown = ::GetMenu(m_main->m_hWnd);
    EXPECT_NE(shown, own);
    // GetMenuState gives UINT(-1) when the menu has no such command.
    EXPECT_NE(::GetMenuState(shown, ID_FILE_CLOSE, MF_BYCOMMAND), UINT(-1)) << "the documents' menu";
    EXPECT_EQ(caption(), "Test frame - a.txt");

    doc->text = "new";
    doc->SetModifiedFlag();
    // Addressed to the main frame, not to the child or its view, so the key is found only if the
    // main frame also consults the active document's keys.
    MSG key{m_main->m_hWnd, WM_KEYDOWN, VK_F2, 1, 0, POINT{0, 0}};
    EXPECT_TRUE(m_app.PreTranslateMessage(&key)) << "the document's key, pressed where the frame has the focus";
    // Opened after the key was handled, so it reads what the save wrote.
    std::ifstream saved(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "new");

    // The save cleared the modified flag, so closing asks nothing.
    m_main->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    EXPECT_EQ(m_app.GetDocManager()->GetDocumentCount(), 0);
    EXPECT_EQ(::GetMenu(m_main->m_hWnd), own);
    EXPECT_EQ(caption(), "Test frame");
}

TEST_F(DocManagerTest, TheRecentFilesLiveInTheProfileMostRecentFirst)
{
    m_app.LoadStdProfileSettings(2);
    // With room for two, the list goes a, then b a, then a b, then c a: reopening a.txt moves it
    // to the front instead of entering it twice, and c.txt pushes b.txt out. Each document is
    // closed at once, so the second a.txt is a real opening.
    for (const char* name : {"a.txt", "b.txt", "a.txt", "c.txt"}) {
        CDocument* doc = m_app.OpenDocumentFile(Plant(name, name).c_str());
        ASSERT_NE(doc, nullptr);
        doc->OnCloseDocument();
    }
    CRecentFileList* list = m_app.GetRecentFileList();
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ((*list)[0], (m_dir + "/c.txt").c_str());
    EXPECT_STREQ((*list)[1], (m_dir + "/a.txt").c_str());
    // The list is written to the profile here, so this must come before the file is read back.
    m_app.ExitInstance();

    // Read back by an independent INI reader.
    EXPECT_EQ(ReadIniWithPython(m_app.GetProfilePath().GetString()),
              "Recent File List/File1=" + m_dir + "/c.txt\nRecent File List/File2=" + m_dir + "/a.txt\n");

    // Read again by the next run; without a list nothing is kept.
    CWinApp next("Doc manager test");
    // The same name and key as m_app, so this application finds the same profile.
    next.SetRegistryKey("Test Works");
    next.LoadStdProfileSettings(4);
    EXPECT_STREQ((*next.GetRecentFileList())[1], (m_dir + "/a.txt").c_str());
    // There is room for four but only two were stored; an unused place reads as an empty string,
    // not null.
    EXPECT_STREQ((*next.GetRecentFileList())[2], "");
    next.LoadStdProfileSettings(0);
    EXPECT_EQ(next.GetRecentFileList(), nullptr);
}

TEST(DocManager, DocumentsStillOpenGoWithTheApplication)
{
    struct Counted : TextDoc {
        bool* gone = nullptr;
        // Writes through the pointer without a test, so gone must be set before the document can
        // be destroyed.
        ~Counted() override { *gone = true; }
    };
    // Declared outside the inner block because the destructor writes to it while the application
    // is ending.
    bool gone = false;
    {
        CWinApp app("Doc manager end test");
        // No frame or view class is needed, as the document is put into the template by hand.
        auto* docTemplate = new CMultiDocTemplate(1501, RUNTIME_CLASS(TextDoc), nullptr, nullptr);
        app.AddDocTemplate(docTemplate);
        auto* doc = new Counted;
        doc->gone = &gone;
        // From here the template holds the document, and nothing in the test deletes it.
        docTemplate->AddDocument(doc);
    }
    EXPECT_TRUE(gone) << "the manager closed what its templates held";
}
