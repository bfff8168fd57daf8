/*
 * Saves and closes documents directly, with no application or frame around them, then checks
 * default titles, clipboard format numbers and the stepped clock. The test document writes its
 * text in two parts and can throw between them, which lets a save fail with data already written.
 * The save tests work in a scratch folder and judge a save by its return value, by the document's
 * modified flag and path, and by the files left on disk. Where a call will ask something, the
 * answer is set up before the call.
 */
#include "platform/AfxRes.h"
#include "platform/CArchive.h"
#include "platform/CDocTemplate.h"
#include "platform/CDocument.h"
#include "platform/CException.h"
#include "platform/COleServerDoc.h"
#include "platform/CView.h"
#include "platform/ClipboardFormats.h"
#include "platform/LayerClock.h"
#include "platform/UiScript.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes its text; throws an archive exception after the first half when
// told to, as a damaged store would midway.
class TextDoc : public CDocument {
public:
    std::string text = "new contents";
    bool failMidway = false;
    int emptied = 0;
    // Optional. The flag it points to must outlive the document, as the destructor writes to it.
    bool* deleted = nullptr;
    ~TextDoc() override
    {
        if (deleted)
            *deleted = true;
    }
    void Serialize(CArchive& ar) override
    {
        // The second part takes whatever the first leaves, so an odd length loses nothing: 5
        // splits into 2 and 3. The default text of 12 characters splits into "new co" and
        // "ntents".
        const UINT half = UINT(text.size() / 2);
        ar.Write(text.data(), half);
        // By now half the text has been handed to the archive, so a save that wrote straight into
        // the target would leave a cut-off file.
        if (failMidway)
            AfxThrowArchiveException(CArchiveException::generic);
        ar.Write(text.data() + half, UINT(text.size() - half));
    }
    // Counts instead of clearing, so a test can see that closing emptied the document.
    void DeleteContents() override { ++emptied; }
};

class CountingView : public CView {
public:
    int updates = 0;
    void OnDraw(CDC*) override {}
    // Does not call the base, so the view can be notified without having a window.
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened gives an empty string, so a missing file and an empty one look
    // the same here; the tests use Names() or access() where the difference matters.
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class DocumentSave : public testing::Test {
protected:
    ScratchDir m_scratch{"docsave"};
    // Ends in a slash, so file names are appended directly.
    const std::string m_dir = m_scratch.Path() + "/";
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(m_dir.c_str())) {
            // Entries starting with a dot are skipped, which also drops "." and "..". The order of
            // readdir is not defined, so the names are sorted before they are compared.
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DocumentSave, ReplacesTheFileOnlyWhenComplete)
{
    struct Case {
        const char* name;
        bool oldFile;
        bool failMidway;
        BOOL saved;
        const char* after;   // the target's contents after the save; null: none
    };
    const Case cases[] = {
        {"new file", false, false, TRUE, "new contents"},
        {"over an old file", true, false, TRUE, "new contents"},
        {"failing midway over an old file", true, true, FALSE, "old"},
        {"failing midway with no old file", false, true, FALSE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = m_dir + "plan.twd";
        ::unlink(target.c_str());
        if (c.oldFile)
            WriteAll(target, "old");
        TextDoc doc;
        doc.failMidway = c.failMidway;
        doc.SetModifiedFlag(TRUE);
        // Only a failing save reports itself, so only those cases set up an answer.
        if (!c.saved)
            UiScript::AnswerMessageBox(IDOK, target.c_str());
        EXPECT_EQ(doc.OnSaveDocument(target.c_str()), c.saved);
        // The flag is cleared by a completed save alone; after a failure the user's changes still
        // count as unsaved.
        EXPECT_EQ(doc.IsModified(), !c.saved);
        // Nothing but the target is left in the folder.
        const std::vector<std::string> expected =
            c.after ? std::vector<std::string>{"plan.twd"} : std::vector<std::string>{};
        // In the third case this leaves plan.twd alone, still holding "old": the half-written data
        // went elsewhere and was removed.
        EXPECT_EQ(Names(), expected);
        if (c.after) {
            EXPECT_EQ(ReadAll(target), c.after);
        }
    }
}

TEST_F(DocumentSave, KeepsTheModeAndFollowsNoPlantedLink)
{
    const std::string target = m_dir + "plan.twd";
    // The planted link points here, so a save that opened the link for writing would change this
    // file.
    const std::string victim = m_dir + "victim";
    WriteAll(target, "old");
    ::chmod(target.c_str(), 0640);
    WriteAll(victim, "untouched");
    // The first names a new file beside the target could take.
    ASSERT_EQ(::symlink(victim.c_str(), (m_dir + "~sav2bfc.tmp").c_str()), 0);
    // An ordinary file under the next name, to show that a taken name is passed over and not
    // overwritten.
    WriteAll(m_dir + "~sav2bfd.tmp", "planted");
    TextDoc doc;
    ASSERT_TRUE(doc.OnSaveDocument(target.c_str()));
    EXPECT_EQ(ReadAll(target), "new contents");
    EXPECT_EQ(ReadAll(victim), "untouched");
    EXPECT_EQ(ReadAll(m_dir + "~sav2bfd.tmp"), "planted");
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission bits. The target had 0640 before the
    // save, and its replacement must have the same.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The planted link and file are still there, and the save added no temporary file of its own.
    EXPECT_EQ(Names(), (std::vector<std::string>{"plan.twd", "victim", "~sav2bfc.tmp", "~sav2bfd.tmp"}));
}

TEST_F(DocumentSave, UnwritableFolderIsReported)
{
    // The subfolder is never created, so no file can be made beside the target.
    const std::string target = m_dir + "missing/plan.twd";
    TextDoc doc;
    doc.SetModifiedFlag(TRUE);
    UiScript::AnswerMessageBox(IDOK, "Failed to save");
    EXPECT_FALSE(doc.OnSaveDocument(target.c_str()));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DocumentSave, ASilencedFailureStillFailsAndLeavesTheOldFile)
{
    class QuietDoc : public TextDoc {
    public:
        int reported = 0;
    protected:
        // Replaces the report itself, so the failure raises no message box while DoSave still
        // returns FALSE.
        void ReportSaveFailure(LPCSTR) override { ++reported; }
    };
    const std::string target = m_dir + "plan.twd";
    WriteAll(target, "old");
    QuietDoc doc;
    doc.failMidway = true;
    // FALSE for the second argument saves without taking the path over as the document's own.
    EXPECT_FALSE(doc.DoSave(target.c_str(), FALSE));   // no message box answered
    EXPECT_EQ(doc.reported, 1);
    EXPECT_EQ(ReadAll(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"plan.twd"});
}

TEST_F(DocumentSave, SaveModifiedFollowsTheAnswer)
{
    struct Case {
        const char* name;
        BOOL modified;
        int answer;   // 0: no question expected
        BOOL mayClose;
        bool written;
    };
    const Case cases[] = {
        {"unmodified closes unasked", FALSE, 0, TRUE, false},
        {"cancel keeps it open", TRUE, IDCANCEL, FALSE, false},
        {"no closes without saving", TRUE, IDNO, TRUE, false},
        {"yes saves under its path", TRUE, IDYES, TRUE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = m_dir + "plan.twd";
        ::unlink(target.c_str());
        TextDoc doc;
        doc.SetPathName(target.c_str());
        doc.SetModifiedFlag(c.modified);
        // An answer of 0 means that no question may come, so none is set up.
        if (c.answer)
            UiScript::AnswerMessageBox(c.answer, "plan.twd");
        EXPECT_EQ(doc.SaveModified(), c.mayClose);
        EXPECT_EQ(access(target.c_str(), F_OK) == 0, c.written);
        // Answering No lets the document close but leaves it modified; of the modified cases only
        // Yes, which saves, clears the flag.
        EXPECT_EQ(doc.IsModified(), c.modified && !c.written);
    }
}

TEST_F(DocumentSave, DoSaveAsksForANameAndKeepsThePathWhenTold)
{
    const std::string asked = m_dir + "asked.twd";
    const std::string copy = m_dir + "copy.twd";
    TextDoc doc;
    doc.SetModifiedFlag(TRUE);
    UiScript::AnswerFileDialog(IDOK, asked.c_str());
    // A null path makes DoSave ask for one. The chosen path becomes the document's, and its last
    // part becomes the title.
    ASSERT_TRUE(doc.DoSave(nullptr));
    EXPECT_EQ(std::string(doc.GetPathName()), asked);
    EXPECT_EQ(std::string(doc.GetTitle()), "asked.twd");
    EXPECT_FALSE(doc.IsModified());

    ASSERT_TRUE(doc.DoSave(copy.c_str(), FALSE));   // a copy, as a backup is made
    // The copy was written, but the document still belongs to asked.twd, so a later plain save
    // would go there.
    EXPECT_EQ(std::string(doc.GetPathName()), asked);
    EXPECT_EQ(ReadAll(copy), "new contents");

    UiScript::AnswerFileDialog(IDCANCEL);
    // An empty path asks as a null one does. Cancel then fails the save and leaves the path as it
    // was.
    EXPECT_FALSE(doc.DoSave(""));
    EXPECT_EQ(std::string(doc.GetPathName()), asked);
}

TEST(Document, CloseDetachesViewsEmptiesAndDeletes)
{
    bool deleted = false;
    auto* doc = new TextDoc;
    doc->deleted = &deleted;
    // The views are on the stack, so closing the document may only detach them.
    CountingView a, b;
    doc->AddView(&a);
    doc->AddView(&b);
    // The view passed in is the sender of the change and is skipped; the others are told.
    doc->UpdateAllViews(&a);
    EXPECT_EQ(a.updates, 0);
    EXPECT_EQ(b.updates, 1);
    // The document deletes itself here, so afterwards only the flag and the views may be looked
    // at.
    doc->OnCloseDocument();
    EXPECT_TRUE(deleted);
    EXPECT_EQ(a.GetDocument(), nullptr);
    EXPECT_EQ(b.GetDocument(), nullptr);

    TextDoc kept;   // one that does not delete itself
    // On the stack, so it must not delete itself. The object survives its closing, which allows
    // its state to be examined.
    kept.m_bAutoDelete = FALSE;
    kept.AddView(&a);
    kept.OnCloseDocument();
    EXPECT_EQ(kept.emptied, 1);
    EXPECT_EQ(kept.GetFirstViewPosition(), nullptr);
}

TEST(Document, ServerDocumentClosesAsADocument)
{
    class ServerDoc : public COleServerDoc {
    public:
        bool* deleted = nullptr;
        // Writes without testing the pointer, so deleted must be set before the document is
        // closed.
        ~ServerDoc() override { *deleted = true; }
    };
    bool deleted = false;
    auto* doc = new ServerDoc;
    doc->deleted = &deleted;
    doc->OnCloseDocument();
    EXPECT_TRUE(deleted);
}

TEST(DocTemplate, DefaultTitlesCountAndATemplateWithoutClassesMakesNoFrame)
{
    CMultiDocTemplate one(0, nullptr, nullptr, nullptr);
    CMultiDocTemplate other(0, nullptr, nullptr, nullptr);
    TextDoc doc;
    one.SetDefaultTitle(&doc);
    EXPECT_EQ(std::string(doc.GetTitle()), "Untitled1");
    // The number grows with each call, even for the same document, and each template keeps its own
    // count: one reaches 2 while other still starts at 1.
    one.SetDefaultTitle(&doc);
    EXPECT_EQ(std::string(doc.GetTitle()), "Untitled2");
    other.SetDefaultTitle(&doc);
    EXPECT_EQ(std::string(doc.GetTitle()), "Untitled1");
    EXPECT_EQ(one.CreateNewFrame(&doc, nullptr), nullptr);
}

TEST(ClipboardFormats, OneNumberPerNameWhateverItsCase)
{
    const UINT a = RegisterClipboardFormat("Test Document");
    const UINT b = RegisterClipboardFormat("Test drawing to active layer");
    // Registered formats lie from 0xC000 up, clear of the predefined ones, and 0 stands for
    // failure.
    EXPECT_GE(a, 0xC000u);
    EXPECT_GE(b, 0xC000u);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterClipboardFormat("TEST DOCUMENT"), a);
    EXPECT_EQ(RegisterClipboardFormat("Test drawing to active layer"), b);
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);
    EXPECT_EQ(RegisterClipboardFormat(nullptr), 0u);
}

TEST(LayerClock, CalendarTimeMovesOnlyWithSteps)
{
    ASSERT_TRUE(LayerClockIsStepped());   // the test listener steps the clock
    LayerClockSetTime(1000000);
    EXPECT_EQ(LayerClockTime(), 1000000u);
    // The clock is read in whole seconds and stepped in milliseconds. 59999 ms shows as 59
    // seconds, and the fraction is kept, so the single millisecond below completes the 60th.
    LayerClockStep(59999);
    EXPECT_EQ(LayerClockTime(), 1000059u);
    LayerClockStep(1);
    EXPECT_EQ(LayerClockTime(), 1000060u);
    // A real clock ignores a set time.
    LayerClockUseSteps(FALSE);
    LayerClockSetTime(5);
    EXPECT_GT(LayerClockTime(), 1000000000u);
    // Also puts back the stepped mode the test started with, since the clock is shared by the
    // whole program.
    LayerClockUseSteps(TRUE);
    EXPECT_GT(LayerClockTime(), 1000000000u);   // a stepped clock starts from now
}

} // namespace

// File Save, Save As and Close as the menu sends them, through the
// document's own command map.
TEST_F(DocumentSave, TheFileMenusDocumentCommands)
{
    const std::string target = m_dir + "plan.twd";
    const std::string asked = m_dir + "asked.twd";
    struct Case {
        const char* name;
        UINT command;
        const char* oldFile;   // the target's contents before; null: none
        bool withPath;
        const char* written;   // the file the contents reach
    };
    const Case cases[] = {
        {"save under its path", ID_FILE_SAVE, "old", true, "plan.twd"},
        {"save without a path asks", ID_FILE_SAVE, nullptr, false, "asked.twd"},
        {"save of a file gone asks", ID_FILE_SAVE, nullptr, true, "asked.twd"},
        {"save as asks", ID_FILE_SAVE_AS, "old", true, "asked.twd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(target.c_str());
        ::unlink(asked.c_str());
        if (c.oldFile)
            WriteAll(target, c.oldFile);
        TextDoc doc;
        if (c.withPath)
            doc.SetPathName(target.c_str());
        doc.SetModifiedFlag(TRUE);
        // Whether a dialog is expected follows from the file the contents should reach, so the
        // table needs no column for it.
        const bool asks = std::string(c.written) == "asked.twd";
        if (asks)
            UiScript::AnswerFileDialog(IDOK, asked.c_str());
        // TRUE means that the document's own map handled the command.
        EXPECT_TRUE(doc.OnCmdMsg(c.command, CN_COMMAND, nullptr, nullptr));
        EXPECT_EQ(ReadAll(m_dir + c.written), "new contents");
        if (asks) {
            // When the user picks another file, the old target must be untouched. Where there was
            // none, ReadAll gives an empty string.
            EXPECT_EQ(ReadAll(target), c.oldFile ? c.oldFile : "");
        }
        EXPECT_FALSE(doc.IsModified());
        // A save through the dialog moves the document to the chosen path.
        EXPECT_EQ(std::string(doc.GetPathName()), asks ? asked : target);
    }

    // Close asks for a modified document: Cancel keeps it, No closes it.
    bool deleted = false;
    // On the heap, because a close that goes through deletes the document.
    auto* doc = new TextDoc;
    doc->deleted = &deleted;
    doc->SetPathName(target.c_str());
    doc->SetModifiedFlag(TRUE);
    UiScript::AnswerMessageBox(IDCANCEL, "plan.twd");
    // The command counts as handled even though Cancel stopped the close; only the flag tells
    // whether the document went.
    EXPECT_TRUE(doc->OnCmdMsg(ID_FILE_CLOSE, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(deleted);
    // Cancel left the document modified, so the second close asks again.
    UiScript::AnswerMessageBox(IDNO, "plan.twd");
    EXPECT_TRUE(doc->OnCmdMsg(ID_FILE_CLOSE, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(deleted);
}
