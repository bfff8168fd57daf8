// A program's application derived from the framework's, run offscreen:
// commands, the default template for new drawings, crash backups, the
// drawing template's claims, the file dialogs' filters, the desktop's
// commands, idle passes, closing, mail and strings of the machine.
#include "diagcore/interaction/KelView.h"
#include "diagcore/shell/KelApp.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelDocManager.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "diagcore/shell/KelFileDialog.h"
#include "diagcore/shell/KelSymLibDocTemplate.h"
#include "platform/AfxRes.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMDIFrameWnd.h"
#include "platform/CRecentFileList.h"
#include "platform/FileApi.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"
#include "tests/support/ExpectedBoxes.h"
#include "tests/support/MutexHolder.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The program's drawing: a file is "TWD" and a name; anything else is
// damaged. It notes whether its view was there when it read.
class AppDrawing : public KelDoc {
    // The document template creates the drawing through its RUNTIME_CLASS, with no arguments, so
    // the fields get their start values from their initializers.
    DECLARE_DYNCREATE(AppDrawing)
public:
    std::string body;
    bool viewAtLoad = false;
    int idles = 0;
    bool closeWhenIdle = false;
    // Storing writes just the three-byte marker. Reading takes at most 64 bytes, ample for the
    // planted 8-byte "TWD plan". A file shorter than the marker, even an empty one, compares
    // unequal and so counts as damaged.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.Write("TWD", 3);
            return;
        }
        viewAtLoad = GetActiveView() != nullptr;
        char buffer[64];
        const UINT n = ar.Read(buffer, sizeof buffer);
        body.assign(buffer, n);
        if (body.compare(0, 3, "TWD") != 0)
            AfxThrowArchiveException(CArchiveException::badIndex, nullptr);
    }
    // The count is raised first because closing can delete this document; nothing may touch a
    // member after OnCloseDocument.
    void OnIdle() override
    {
        ++idles;
        if (closeWhenIdle)
            OnCloseDocument();
    }
};
IMPLEMENT_DYNCREATE(AppDrawing, KelDoc)

class DrawingFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(DrawingFrame)
};
IMPLEMENT_DYNCREATE(DrawingFrame, CMDIChildWnd)

// The main frame notes each print command and what it was to print.
class MainFrame : public CMDIFrameWnd {
public:
    std::vector<std::string> printed;
    void OnFilePrintDirect()
    {
        // The command-line info is lent only while a command runs and is null again afterwards, so
        // its strings are copied into the entry here. A print without a printer named gives
        // "path|||".
        const CCommandLineInfo* info = AfxGetApp()->m_pCmdInfo;
        printed.push_back(info ? std::string(info->m_strFileName) + "|" + info->m_strPrinterName.GetString() + "|" +
                                     info->m_strDriverName.GetString() + "|" + info->m_strPortName.GetString()
                               : "no command line");
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &MainFrame::OnFilePrintDirect)
END_MESSAGE_MAP()

class TestApp : public KelApp {
public:
    CString program;
    // Placing the program inside the scratch folder lets a test decide whether a default template
    // lies beside it.
    CString GetProgramPath() override { return program; }
};

class KelAppTest : public testing::Test {
protected:
    // The members, m_app among them, are already built when this body runs. The settings folders
    // are redirected before the profile is loaded, so no test reads or writes the user's own
    // settings, and the registry key is set before the load because it names the store.
    KelAppTest()
    {
        m_scratch.SetEnv("XDG_CONFIG_HOME", m_dir + "/config");
        m_scratch.SetEnv("XDG_STATE_HOME", m_dir + "/state");
        RegSetStoreFolder((m_dir + "/registry").c_str());
        fs::create_directories(m_dir + "/bin");
        m_app.program = (m_dir + "/bin/tarnwick").c_str();
        m_app.SetRegistryKey("Test Works");
        m_app.LoadStdProfileSettings(4);
        m_drawings = new KelDocTemplate(7410, RUNTIME_CLASS(AppDrawing), RUNTIME_CLASS(DrawingFrame),
                                        RUNTIME_CLASS(KelView));
        m_app.AddDocTemplate(m_drawings);
        // The library template follows the drawing template in the list. The expected dialog
        // filters, and the choice between equally good matches, depend on this order.
        m_app.EnableLibrarySupport();
        // The frame is never deleted by the tests: as a framework frame window it deletes itself
        // when destroyed. m_main therefore dangles once the window is closed, and m_pMainWnd,
        // which then becomes null, is the one to check.
        m_main = new MainFrame;
        EXPECT_TRUE(m_main->LoadFrame(0));
        m_main->MoveWindow(0, 0, 500, 400);
        m_app.m_pMainWnd = m_main;
        char folder[512];
        EXPECT_GT(GetTempPath(sizeof folder, folder), 0u);
        m_temp = folder;
    }
    ~KelAppTest() override
    {
        // A test that closed the main window itself leaves m_pMainWnd null and skips this.
        // Otherwise force-exit lets modified drawings go without a save question, for which no
        // answer would be queued.
        if (m_app.m_pMainWnd) {
            m_app.SetForceExitWithoutSave(TRUE);
            m_app.m_pMainWnd->SendMessage(WM_CLOSE);
        }
        RegSetStoreFolder(nullptr);
    }

    // The default text starts with the marker AppDrawing accepts, so a planted file loads unless
    // other text is given. The temporary stream closes at the end of its statement, so the content
    // is on disk on return. An existing file is overwritten, and the folder must exist already.
    std::string Plant(const std::string& path, const char* text = "TWD plan")
    {
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    KelDocManager* Manager() { return dynamic_cast<KelDocManager*>(m_app.GetDocManager()); }
    int Documents() { return m_app.GetDocManager()->GetDocumentCount(); }
    AppDrawing* Active() { return dynamic_cast<AppDrawing*>(m_main->GetActiveDocument()); }
    std::vector<std::string> Boxes() const { return RecordedBoxTexts(); }
    static std::string Recent(CRecentFileList* list, int i) { return list ? std::string((*list)[i]) : "<none>"; }

    // Order matters: m_dir is taken from m_scratch, and since members are destroyed in reverse,
    // m_app is gone before the scratch folder object is.
    ScratchDir m_scratch{"kelapp"};
    const std::string m_dir = m_scratch.Path();
    TestApp m_app;
    KelDocTemplate* m_drawings = nullptr;
    MainFrame* m_main = nullptr;
    std::string m_temp;
};

} // namespace

TEST_F(KelAppTest, NewOpenCloseAndExitThroughCommands)
{
    m_main->SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_EQ(Documents(), 1);
    AppDrawing* untitled = Active();
    ASSERT_NE(untitled, nullptr);
    EXPECT_STREQ(untitled->GetTitle(), "Untitled1");
    EXPECT_NE(untitled->GetActiveView(), nullptr);

    const std::string plan = Plant(m_dir + "/plan.twd");
    // Answers are queued before the command that asks, because the modal dialog runs inside
    // SendMessage and has to find its answer there.
    UiScript::AnswerFileDialog(IDOK, plan.c_str());
    m_main->SendMessage(WM_COMMAND, ID_FILE_OPEN);
    ASSERT_EQ(Documents(), 2);
    AppDrawing* opened = Active();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->viewAtLoad) << "the view exists before the drawing is read";
    EXPECT_STREQ(opened->GetPathName(), plan.c_str());
    const UiRequest& asked = UiScript::Requests().back();
    EXPECT_TRUE(asked.openDialog);
    EXPECT_STREQ(asked.filter, "Drawings (*.twd)|*.twd|Compiled libraries (*.cmp)|*.cmp|Templates (*.twt)|*.twt|"
                               "dxf files (*.dxf)|*.dxf|All Files (*.*)|*.*||");
    // Filter indexes count from 1, so this is the Drawings entry.
    EXPECT_EQ(asked.filterIndex, 1u);
    EXPECT_STREQ(asked.defaultExt, "twd");
    EXPECT_EQ(Recent(m_app.GetRecentFileList(), 0), plan);

    // Close: the active child, its drawing unmodified.
    m_main->MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_EQ(Documents(), 1);
    EXPECT_EQ(Active(), untitled);

    // Exit asks for the modified drawing; No closes everything.
    untitled->SetModifiedFlag();
    UiScript::AnswerMessageBox(IDNO, "Untitled1");
    m_main->SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    m_app.ExitInstance();

    // The profile holds the recent drawings and templates under their names.
    EXPECT_EQ(ReadIniWithPython(m_app.GetProfilePath().GetString()), "Recent File List/File1=" + plan + "\n");
}

TEST_F(KelAppTest, TheDefaultTemplateForNewDrawings)
{
    const std::string beside = m_dir + "/bin/newdwg.twt";
    const std::string chosen = m_dir + "/chosen.twt";
    const std::string damaged = m_dir + "/damaged.twt";
    struct Case {
        const char* name;
        const char* setting;   // null: absent
        bool besideProgram;
        std::string opened;    // the template the drawing came from, or empty
        std::vector<std::string> boxes;
    };
    // A null setting falls back to newdwg.twt beside the program, "?NOTMPL" turns templates off
    // even when that file exists, and other values are used as a path. The damaged template yields
    // two boxes, first for the failed load and then for the missing template.
    const Case cases[] = {
        {"no template", "?NOTMPL", true, "", {}},
        {"absent, none beside the program", nullptr, false, "",
         {"The template(" + beside + ") for new drawings is missing"}},
        {"absent, one beside the program", nullptr, true, beside, {}},
        {"set and present", "chosen", false, chosen, {}},
        {"set and missing", "missing", false, "",
         {"The template(" + m_dir + "/missing.twt) for new drawings is missing"}},
        {"damaged", "damaged", false, "",
         {damaged + "\nFailed to open document.", "The template(" + damaged + ") for new drawings is missing"}},
    };
    Plant(chosen);
    Plant(damaged, "not a drawing");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarting the script for each case leaves only this case's boxes in Boxes(), and the
        // handler turns a message it is given into a test failure.
        UiScript::End();
        UiScript::Begin([](const CString& message) { ADD_FAILURE() << message.GetString(); });
        if (c.besideProgram)
            Plant(beside);
        else
            fs::remove(beside);
        // Writing null removes the entry, which is how the absent cases are made. The path built
        // in the last branch is a temporary, but it lives until the call has returned.
        m_app.WriteProfileString("General", "New Dwg Template",
                                 !c.setting ? nullptr
                                 : std::string(c.setting) == "?NOTMPL"
                                     ? c.setting
                                     : (m_dir + "/" + c.setting + ".twt").c_str());
        for (const std::string& box : c.boxes)
            UiScript::AnswerMessageBox(IDOK, box.c_str());
        // Drawings of earlier cases stay open, so the count is compared with the one just before
        // the command.
        const int before = Documents();
        m_main->SendMessage(WM_COMMAND, ID_FILE_NEW_DEFAULT_TEMPLATE);
        EXPECT_EQ(Boxes(), c.boxes);
        ASSERT_EQ(Documents(), before + 1) << "a drawing every time";
        AppDrawing* doc = Active();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->GetPathName().IsEmpty()) << "untitled";
        // The damaged case also expects an empty body, although Serialize fills body before it
        // throws. The drawing left open is thus a fresh one and not the one whose load failed.
        EXPECT_EQ(doc->body, c.opened.empty() ? "" : "TWD plan");
        // The flag has to be down after a failed open too, or the next ordinary open would be
        // treated as a template.
        EXPECT_FALSE(m_app.IsOpenAsTemplate());
        if (!c.opened.empty()) {
            EXPECT_EQ(Recent(m_app.GetRecentTemplateList(), 0), c.opened);
        }
    }
    EXPECT_EQ(Recent(m_app.GetRecentFileList(), 0), "") << "no template became a recent drawing";

    CString name;
    m_app.WriteProfileString("General", "New Dwg Template", nullptr);
    // The return value separates two cases that both give an empty name: true when nothing is set,
    // so that the fallback applies, and false when templates are turned off.
    EXPECT_TRUE(m_app.GetNewDwgTmplName(name));
    EXPECT_STREQ(name, "");
    m_app.WriteProfileString("General", "New Dwg Template", "?NOTMPL");
    EXPECT_FALSE(m_app.GetNewDwgTmplName(name));
    EXPECT_STREQ(name, "");
    m_app.WriteProfileString("General", "New Dwg Template", chosen.c_str());
    EXPECT_TRUE(m_app.GetNewDwgTmplName(name));
    EXPECT_EQ(std::string(name), chosen);
}

TEST_F(KelAppTest, TheFirstCrashBackupByNameIsOfferedOnlyToTheFirstInstance)
{
    KeString path;
    EXPECT_FALSE(m_app.FindCrashBackup(path)) << "none there";
    // The first search creates the mutex and keeps its handle even when it finds no backup.
    EXPECT_NE(m_app.GetMutexHandle(), nullptr);

    // A link and names that only look like backups are passed by.
    const std::string elsewhere = Plant(m_dir + "/elsewhere.twd");
    // The link has a well-formed name that would sort first, so only its being a link rules it
    // out. Of the others, XYZW is not hexadecimal, 00A has three digits, and 0001 is a folder.
    ASSERT_EQ(::symlink(elsewhere.c_str(), (m_temp + "~twd0000.twd").c_str()), 0);
    Plant(m_temp + "~twdXYZW.twd");
    Plant(m_temp + "~twd00A.twd");
    fs::create_directory(m_temp + "~twd0001.twd");
    Plant(m_temp + "~twd00B2.twd");
    Plant(m_temp + "~twd00a3.twd");
    ASSERT_TRUE(m_app.FindCrashBackup(path));
    // Order is by character, not by number: "B" (0x42) sorts before "a" (0x61), so 00B2 comes
    // before 00a3 although 0xA3 is less than 0xB2.
    EXPECT_EQ(std::string(path), m_temp + "~twd00B2.twd");

    // No deletes it; the next one is offered then; Yes opens it untitled.
    UiScript::AnswerMessageBox(IDNO, "An unsaved drawing has been detected.\r\nTry to recover it?");
    m_app.RecoverCrashBackups(path);
    EXPECT_FALSE(fs::exists(m_temp + "~twd00B2.twd"));
    ASSERT_TRUE(m_app.FindCrashBackup(path));
    EXPECT_EQ(std::string(path), m_temp + "~twd00a3.twd");
    UiScript::AnswerMessageBox(IDYES, "Try to recover it?");
    m_app.RecoverCrashBackups(path);
    AppDrawing* recovered = Active();
    ASSERT_NE(recovered, nullptr);
    EXPECT_TRUE(recovered->GetPathName().IsEmpty());
    // The recovered drawing is marked modified although it was just read, so closing it asks to
    // save. It also keeps the name of its backup file, which still exists under that name in the
    // temporary folder.
    EXPECT_TRUE(recovered->IsModified());
    EXPECT_EQ(std::string(recovered->GetCrashBackupFile()), m_temp + "~twd00a3.twd");
    EXPECT_EQ(Recent(m_app.GetRecentFileList(), 0), "") << "a backup is no recent drawing";
    EXPECT_TRUE(fs::exists(elsewhere)) << "the link's target is left alone";
    EXPECT_TRUE(fs::is_symlink(m_temp + "~twd0000.twd"));
}

TEST_F(KelAppTest, ASecondInstanceLooksForNoBackupUntilTheFirstIsGone)
{
    Plant(m_temp + "~twd0001.twd");
    // The holder must use the very mutex name the application uses, or the two would not exclude
    // each other.
    MutexHolder first("DiagcoreMutex");
    ASSERT_TRUE(first.Holds());
    KeString path;
    EXPECT_FALSE(m_app.FindCrashBackup(path)) << "another instance runs";
    EXPECT_NE(m_app.GetMutexHandle(), nullptr) << "the handle is kept all the same";
    first.Release();
    // The earlier refusal is not remembered: the same application object tests the mutex again on
    // each search and now finds it free.
    EXPECT_TRUE(m_app.FindCrashBackup(path)) << "the killed instance's mutex went with it";
    EXPECT_EQ(std::string(path), m_temp + "~twd0001.twd");
}

TEST_F(KelAppTest, WhatTheDrawingTemplateClaimsAndHowItOpensTemplates)
{
    KelDocTemplate* libraries = nullptr;
    // GetNextDocTemplate moves p on and sets it to null after the last template, which ends the
    // loop. The library template is found by its type because the fixture holds no pointer to it.
    for (POSITION p = m_app.GetFirstDocTemplatePosition(); p;)
        if (auto* t = dynamic_cast<KelSymLibDocTemplate*>(m_app.GetNextDocTemplate(p)))
            libraries = t;
    ASSERT_NE(libraries, nullptr);
    EXPECT_FALSE(IsKelDocTemplate(libraries)) << "the library template is not of the drawing template's kind";
    EXPECT_TRUE(IsKelDocTemplate(m_drawings));
    struct Case {
        const char* name;
        int drawing, library;
    };
    // The numbers are the framework's match confidences: 3 is yesAttemptForeign and 4 is
    // yesAttemptNative. Each template claims its own extensions in either letter case and offers
    // merely to try the rest, so a.dxf is a tie at 3.
    const Case cases[] = {
        {"a.twd", 4, 3}, {"a.TWD", 4, 3}, {"a.twt", 4, 3}, {"a.TwT", 4, 3},
        {"a.dxf", 3, 3}, {"a.abc", 3, 3}, {"a", 3, 3},     {"a.cmp", 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-null dummy shows that MatchDocType itself clears the pointer when no open document
        // matches. It must not be dereferenced.
        CDocument* doc = reinterpret_cast<CDocument*>(1);
        EXPECT_EQ(int(m_drawings->MatchDocType((m_dir + "/" + c.name).c_str(), doc)), c.drawing);
        EXPECT_EQ(doc, nullptr);
        EXPECT_EQ(int(libraries->MatchDocType((m_dir + "/" + c.name).c_str(), doc)), c.library);
    }

    // An open drawing, by its path or by a link to it.
    const std::string plan = Plant(m_dir + "/plan.twd");
    ASSERT_EQ(::symlink(plan.c_str(), (m_dir + "/link.twd").c_str()), 0);
    CDocument* open = m_app.OpenDocumentFile(plan.c_str());
    ASSERT_NE(open, nullptr);
    CDocument* found = nullptr;
    EXPECT_EQ(m_drawings->MatchDocType((m_dir + "/link.twd").c_str(), found), CDocTemplate::yesAlreadyOpen);
    EXPECT_EQ(found, open);
    EXPECT_EQ(m_app.OpenDocumentFile((m_dir + "/link.twd").c_str()), open);
    // The folder "sub" is never created, so the ".." has to be resolved in the text of the path,
    // without the disk's help.
    EXPECT_TRUE(m_drawings->FindDoc((m_dir + "/sub/../plan.twd").c_str(), found));
    EXPECT_EQ(found, open);
    // Starting from a non-null pointer shows that a failed search clears it. The name differs only
    // in letter case, and paths are compared exactly.
    found = open;
    EXPECT_FALSE(m_drawings->FindDoc((m_dir + "/PLAN.twd").c_str(), found));
    EXPECT_EQ(found, nullptr) << "no document when none matches";
    CString path = plan.c_str();
    EXPECT_TRUE(m_app.IsFileOpen(path));

    // A DXF file comes to the drawing template.
    CDocument* dxf = m_app.OpenDocumentFile(Plant(m_dir + "/import.dxf").c_str());
    ASSERT_NE(dxf, nullptr);
    // Both templates rate a .dxf file at 3; the tie goes to the drawing template, which was added
    // first.
    EXPECT_EQ(dxf->GetDocTemplate(), m_drawings);

    // A template in upper case: untitled with the flag, named without.
    const std::string upper = Plant(m_dir + "/STANDARD.TWT");
    m_app.SetOpenAsTemplate(TRUE);
    CDocument* fromTemplate = m_app.OpenDocumentFile(upper.c_str());
    ASSERT_NE(fromTemplate, nullptr);
    EXPECT_FALSE(m_app.IsOpenAsTemplate()) << "the open took the flag";
    EXPECT_TRUE(fromTemplate->GetPathName().IsEmpty());
    EXPECT_STREQ(fromTemplate->GetTitle(), "Untitled1");
    EXPECT_EQ(Recent(m_app.GetRecentTemplateList(), 0), upper);
    EXPECT_EQ(Recent(m_app.GetRecentFileList(), 0), m_dir + "/import.dxf");
    CDocument* named = m_app.OpenDocumentFile(upper.c_str());
    ASSERT_NE(named, nullptr);
    // The same file opens a second time because the first document is untitled: it has no path, so
    // the file does not count as already open.
    EXPECT_NE(named, fromTemplate);
    EXPECT_EQ(std::string(named->GetPathName()), upper);
    EXPECT_EQ(Recent(m_app.GetRecentTemplateList(), 0), upper);
    // Only the open without the flag puts the template among the recent drawings; after the
    // flagged one, import.dxf was still at the head of that list.
    EXPECT_EQ(Recent(m_app.GetRecentFileList(), 0), upper);

    // A file nothing can read.
    UiScript::AnswerMessageBox(IDOK, "nothing.xyz");
    EXPECT_EQ(m_app.OpenDocumentFile((m_dir + "/nothing.xyz").c_str()), nullptr);

    // Closing by path asks to save first.
    open->SetModifiedFlag();
    UiScript::AnswerMessageBox(IDCANCEL, "plan.twd");
    // Cancel at the save question makes CloseFile return false and leaves the drawing open. A true
    // result means that no drawing is open under that path, which also covers the case where none
    // was.
    EXPECT_FALSE(m_app.CloseFile(path));
    EXPECT_TRUE(m_app.IsFileOpen(path));
    UiScript::AnswerMessageBox(IDNO, "plan.twd");
    EXPECT_TRUE(m_app.CloseFile(path));
    EXPECT_FALSE(m_app.IsFileOpen(path));
    EXPECT_TRUE(m_app.CloseFile(path)) << "nothing open by that name";
}

TEST_F(KelAppTest, TheFileDialogsFilters)
{
    auto* sheets = new KelDocTemplate(7411, RUNTIME_CLASS(AppDrawing), RUNTIME_CLASS(DrawingFrame),
                                      RUNTIME_CLASS(KelView));
    // The application takes ownership of the template, so the test does not delete it.
    m_app.AddDocTemplate(sheets);   // without a filter: no entry of its own
    KelDocTemplate* libraries = nullptr;
    for (POSITION p = m_app.GetFirstDocTemplatePosition(); p;)
        if (auto* t = dynamic_cast<KelSymLibDocTemplate*>(m_app.GetNextDocTemplate(p)))
            libraries = t;
    const char* withExtras = "Drawings (*.twd)|*.twd|Templates (*.twt)|*.twt|dxf files (*.dxf)|*.dxf|"
                             "All Files (*.*)|*.*||";
    struct Case {
        const char* name;
        CDocTemplate* docTemplate;
        const char* file;
        const char* filter;
        DWORD selected;
        const char* defaultExt;
    };
    // The Templates and dxf entries are added for drawing templates and for the dialog over all
    // templates, but not for the library. A .twt name in either letter case selects the Templates
    // entry by its place in that list: 2 after Drawings, 1 where the template has no filter, 3
    // after Drawings and libraries.
    const Case cases[] = {
        {"drawing", m_drawings, "plan.twd", withExtras, 1, "twd"},
        {"template preselects Templates", m_drawings, "/x/standard.TWT", withExtras, 2, "twd"},
        {"library: no extras", libraries, "a.cmp", "Compiled libraries (*.cmp)|*.cmp|All Files (*.*)|*.*||", 1, "cmp"},
        {"no filter of its own", sheets, "a.twt",
         "Templates (*.twt)|*.twt|dxf files (*.dxf)|*.dxf|All Files (*.*)|*.*||", 1, ""},
        {"every template", nullptr, "b.twt",
         "Drawings (*.twd)|*.twd|Compiled libraries (*.cmp)|*.cmp|Templates (*.twt)|*.twt|dxf files (*.dxf)|*.dxf|"
         "All Files (*.*)|*.*||",
         3, "twd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString name = c.file;
        UiScript::AnswerFileDialog(IDOK, (m_dir + "/chosen").c_str());
        ASSERT_TRUE(Manager()->DoPromptFileName(name, AFX_IDS_SAVEFILE, 0, FALSE, c.docTemplate));
        const UiRequest& asked = UiScript::Requests().back();
        EXPECT_STREQ(asked.filter, c.filter);
        EXPECT_EQ(asked.filterIndex, c.selected);
        EXPECT_STREQ(asked.defaultExt, c.defaultExt);
        EXPECT_STREQ(asked.text, c.file);
        // The call passes 0 as flags, so both bits are added by the prompt. The mask leaves other
        // flags out of the comparison.
        EXPECT_EQ(asked.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
        // The picked name has no extension and gets the default one: "chosen" becomes
        // "chosen.twd", even in the row where Templates is selected. With an empty default it
        // stays "chosen".
        EXPECT_EQ(std::string(name), m_dir + "/chosen" + (*c.defaultExt ? std::string(".") + c.defaultExt : ""));
    }
    CString kept = "kept.twd";
    UiScript::AnswerFileDialog(IDCANCEL);
    EXPECT_FALSE(Manager()->DoPromptFileName(kept, AFX_IDS_OPENFILE, 0, TRUE, nullptr));
    EXPECT_STREQ(kept, "kept.twd");

    // Save As of a template goes through the same prompt.
    m_app.SetOpenAsTemplate(FALSE);
    CDocument* doc = m_app.OpenDocumentFile(Plant(m_dir + "/std.twt").c_str());
    ASSERT_NE(doc, nullptr);
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/copy.twt").c_str());
    EXPECT_TRUE(doc->DoSave(nullptr));
    // The document's current path ends in .twt, so Save As starts at the second entry, Templates.
    // The picked name already has an extension and keeps it.
    EXPECT_EQ(UiScript::Requests().back().filterIndex, 2u);
    EXPECT_EQ(std::string(doc->GetPathName()), m_dir + "/copy.twt");
}

TEST_F(KelAppTest, TheFileDialogKeepsToItsInitialFolder)
{
    fs::create_directories(m_dir + "/a/b");
    fs::create_directories(m_dir + "/a/bc");
    fs::create_directories(m_dir + "/a/B");
    for (const char* f : {"/a/b/in.twd", "/a/bc/out.twd", "/a/in.twd", "/a/B/out.twd"})
        Plant(m_dir + f);
    ASSERT_EQ(::symlink((m_dir + "/a/bc").c_str(), (m_dir + "/a/b/link").c_str()), 0);
    const std::string folder = m_dir + "/a/b";
    struct Case {
        const char* pick;
        bool accepted;
    };
    // Comparing text prefixes would not do: "/a/bc" begins with "/a/b", and the path through
    // "link" lies inside by name but leads to /a/bc. Likewise "/a/b/../in.twd" ends up in /a. A
    // file that does not exist yet, such as new.twd, is accepted.
    const Case cases[] = {
        {"/a/b/in.twd", true},       {"/a/b/new.twd", true},        {"/a/bc/out.twd", false},
        {"/a/b/../in.twd", false},   {"/a/b/link/out.twd", false},  {"/a/B/out.twd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        KelFileDialog dialog(FALSE);
        EXPECT_FALSE(dialog.GetAllowAnyFolder()) << "restricted unless told";
        // The dialog structure stores only the pointer, so the folder string has to outlive the
        // dialog.
        dialog.m_ofn.lpstrInitialDir = folder.c_str();
        UiScript::AnswerFileDialog(IDOK, (m_dir + c.pick).c_str());
        if (!c.accepted) {
            // A refused pick shows the box and then opens the dialog again, so a second dialog
            // answer is needed; Cancel ends the loop.
            UiScript::AnswerMessageBox(IDOK, ("You must select files from directory:\r\n" + folder).c_str());
            UiScript::AnswerFileDialog(IDCANCEL);
        }
        EXPECT_EQ(dialog.DoModal(), c.accepted ? IDOK : IDCANCEL);
    }
    KelFileDialog any(FALSE);
    any.m_ofn.lpstrInitialDir = folder.c_str();
    any.SetAllowAnyFolder(TRUE);
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/a/bc/out.twd").c_str());
    EXPECT_EQ(any.DoModal(), IDOK);
    KelFileDialog unbound(TRUE);
    UiScript::AnswerFileDialog(IDOK, (m_dir + "/a/bc/out.twd").c_str());
    EXPECT_EQ(unbound.DoModal(), IDOK) << "no initial folder, no bound";
}

TEST_F(KelAppTest, TheDesktopsCommands)
{
    const std::string plan = Plant(m_dir + "/plan.twd");
    struct Case {
        std::string command;
        BOOL result;
        int documents;                // open afterwards
        std::vector<std::string> printed;
    };
    const std::string q = "\"";
    // The rows build on each other: the first leaves the plan open, and the print in the second
    // closes it, hence 0 documents. The refused ones lack quotes around an argument, a closing
    // quote or two of the four printto arguments, or use a command that is not known.
    const Case cases[] = {
        {"[open(" + q + plan + q + ")]", TRUE, 1, {}},
        // Printing closes the drawing it printed, the open one too.
        {"[print(" + q + plan + q + ")]", TRUE, 0, {plan + "|||"}},
        {"[printto(" + q + plan + q + "," + q + "Office" + q + "," + q + "pdf" + q + "," + q + "lp0" + q + ")]", TRUE,
         0, {plan + "|Office|pdf|lp0"}},
        {"[printto(" + q + plan + q + ",Office," + q + "pdf" + q + "," + q + "lp0" + q + ")]", FALSE, 0, {}},
        {"[printto(" + q + plan + q + "," + q + "Office" + q + ")]", FALSE, 0, {}},
        {"[open(" + q + plan + ")]", FALSE, 0, {}},
        {"[open(" + plan + ")]", FALSE, 0, {}},
        {"[new(" + q + plan + q + ")]", FALSE, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        m_main->printed.clear();
        // OnDDECommand takes a writable buffer, so it gets a copy and the case's own text stays as
        // it is.
        std::string command = c.command;
        EXPECT_EQ(Manager()->OnDDECommand(command.data()), c.result);
        EXPECT_EQ(Documents(), c.documents);
        EXPECT_EQ(m_main->printed, c.printed);
        // The pointer must be null again after refused commands as well, since the info it refers
        // to lasts only for the command.
        EXPECT_EQ(m_app.m_pCmdInfo, nullptr);
    }
    EXPECT_TRUE(m_main->IsWindowVisible()) << "open shows the main window";

    // A file that cannot be opened prints nothing.
    std::string missing = "[print(\"" + m_dir + "/missing.twd\")]";
    UiScript::AnswerMessageBox(IDOK, "missing.twd");
    EXPECT_FALSE(Manager()->OnDDECommand(missing.data()));
    EXPECT_TRUE(m_main->printed.empty());

    // Started for the print alone, the program closes after it.
    AfxOleSetUserCtrl(FALSE);
    Plant(m_dir + "/other.twd");
    std::string other = "[print(\"" + m_dir + "/other.twd\")]";
    EXPECT_TRUE(Manager()->OnDDECommand(other.data()));
    MSG msg{};
    // The close is posted, not sent, so the window still exists here. Taking the message out of
    // the queue keeps the program running for the open command that follows.
    EXPECT_TRUE(::PeekMessage(&msg, m_main->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    std::string open = "[open(\"" + m_dir + "/other.twd\")]";
    EXPECT_TRUE(Manager()->OnDDECommand(open.data()));
    EXPECT_TRUE(AfxOleGetUserCtrl()) << "opening hands the program to the user";
    // The start-up show state is used up by the first show; -1 makes later ones use the default.
    EXPECT_EQ(m_app.m_nCmdShow, -1);
}

TEST_F(KelAppTest, IdlePassesForceExitAndFileNewWithoutTemplates)
{
    auto* first = dynamic_cast<AppDrawing*>(m_drawings->OpenDocumentFile(nullptr));
    auto* second = dynamic_cast<AppDrawing*>(m_drawings->OpenDocumentFile(nullptr));
    ASSERT_TRUE(first && second);
    first->closeWhenIdle = true;
    // The first drawing closes itself in the middle of the walk over the documents, so the pass
    // stops instead of going on through a changed list. The pointer "first" dangles from here on.
    m_app.OnIdle(0);
    EXPECT_EQ(Documents(), 1);
    EXPECT_EQ(second->idles, 0) << "a document closed in the pass ends it";
    // The stop mark must be down again after the pass, or the next one could not reach the second
    // drawing.
    EXPECT_FALSE(m_drawings->IsIdleStop());
    m_app.OnIdle(0);
    EXPECT_EQ(second->idles, 1);

    // A drawing of the new-from-view command asks first.
    second->SetModifiedFlag();
    UiScript::AnswerMessageBox(IDCANCEL, "Untitled2");
    second->OnNewFromView();
    EXPECT_TRUE(second->IsModified());
    m_app.SetForceExitWithoutSave(TRUE);
    EXPECT_TRUE(second->SaveModified()) << "no question under force-exit";
    EXPECT_FALSE(second->IsModified());
    // SaveModified has just cleared the flag. Setting it again makes the close below meet a
    // modified drawing, which force-exit must drop without a question.
    second->SetModifiedFlag();
    m_main->SendMessage(WM_CLOSE);
    EXPECT_EQ(m_app.m_pMainWnd, nullptr);
    EXPECT_EQ(Documents(), 0);

    UiScript::AnswerMessageBox(IDOK, "A new document could not be created.");
    // This separate manager has no templates, so it cannot create a document and reports that in a
    // box.
    KelDocManager().OnFileNew();
    EXPECT_EQ(Boxes().back(), "A new document could not be created.");
}

TEST_F(KelAppTest, RecentTemplatesOnlyWithAList)
{
    // A size of 0 removes the lists the fixture loaded with 4 entries. Adding to and saving the
    // missing list must then do nothing, so the read below gets its default back.
    m_app.LoadStdProfileSettings(0);
    EXPECT_EQ(m_app.GetRecentTemplateList(), nullptr);
    EXPECT_EQ(m_app.GetRecentFileList(), nullptr);
    m_app.AddToRecentTemplateList((m_dir + "/a.twt").c_str());
    m_app.SaveStdProfileSettings();
    EXPECT_STREQ(m_app.GetProfileString("Template File List", "Template1", "<none>"), "<none>");

    m_app.LoadStdProfileSettings(2);
    // With room for two, the third name pushes out the oldest: after a, b, c the list holds c and
    // then b. ExitInstance writes it to the profile.
    for (const char* name : {"a.twt", "b.twt", "c.twt"})
        m_app.AddToRecentTemplateList((m_dir + "/" + name).c_str());
    m_app.ExitInstance();
    EXPECT_EQ(std::string(m_app.GetProfileString("Template File List", "Template1")), m_dir + "/c.twt");
    EXPECT_EQ(std::string(m_app.GetProfileString("Template File List", "Template2")), m_dir + "/b.twt");
    EXPECT_STREQ(m_app.GetProfileString("Template File List", "Template3", "<none>"), "<none>");
}

TEST_F(KelAppTest, MailGoesToTheSetAddressesThroughTheDesktopsProgram)
{
    // The mail program is a setting outside the fixture, so it is put back at the end. The checks
    // in between are EXPECTs, which do not leave the function, so the last line is reached even
    // when one fails.
    const std::string saved = MapiMailProgram();
    const std::string program = m_dir + "/mailer", out = m_dir + "/mailed";
    MapiSetMailProgram(program.c_str());
    m_app.WriteProfileString("Mail", "User Group Address", "group@example.org");
    m_app.WriteProfileString("Mail", "Originator Address", "me@example.org");
    UiScript::AnswerMessageBox(IDOK, "No mail program was found");
    m_app.OnSendEmailToVORTANEUserGroup();
    EXPECT_FALSE(fs::exists(out));

    // The script writes its arguments to the file one to a line, so the first line is the first
    // argument. The temporary stream is closed before the program is run, and the result is read
    // right after the call, which therefore must not return before the mailer has finished.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << out << "'\n";
    ::chmod(program.c_str(), 0700);
    m_app.OnSendEmailToVORTANEUserGroup();
    std::ifstream in(out);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "mailto:group@example.org");
    // Without this removal the file from the successful call would still be there and hide whether
    // the next call ran the program.
    fs::remove(out);

    m_app.WriteProfileString("Mail", "User Group Address", nullptr);
    UiScript::AnswerMessageBox(IDOK, "The message could not be sent.");
    m_app.OnSendEmailToVORTANEUserGroup();
    EXPECT_FALSE(fs::exists(out)) << "nothing run without an address";
    MapiSetMailProgram(saved.c_str());
}

TEST_F(KelAppTest, StringsOfTheMachineStoreAndDefaultsWhenItCannot)
{
    EXPECT_STREQ(m_app.GetLocalMachineString("Paths", "Libraries", "dflt"), "dflt");
    m_app.SetLocalMachineString("Paths", "Libraries", "/opt/libs");
    EXPECT_STREQ(m_app.GetLocalMachineString("Paths", "Libraries", "dflt"), "/opt/libs");
    EXPECT_TRUE(fs::exists(m_dir + "/registry/HKEY_LOCAL_MACHINE/Software/Test Works.ini"));
    // The same section and key are written to the user's profile, so a store shared between the
    // two would return "/home/libs" below.
    m_app.WriteProfileString("Paths", "Libraries", "/home/libs");
    EXPECT_STREQ(m_app.GetLocalMachineString("Paths", "Libraries", "dflt"), "/opt/libs") << "hives apart";

    const std::string software = m_dir + "/registry/HKEY_LOCAL_MACHINE/Software";
    // While the folder is held, the key cannot be opened: reads fall back to the caller's default
    // although "/opt/libs" is still stored, and a write is dropped silently. The hold must be
    // lifted again before the old value can be read.
    HoldPathReadOnly(software.c_str(), TRUE);
    EXPECT_TRUE(m_app.GetLocalMachineRegistryKey() == nullptr);
    EXPECT_STREQ(m_app.GetLocalMachineString("Paths", "Libraries", "dflt"), "dflt");
    m_app.SetLocalMachineString("Paths", "Libraries", "/elsewhere");
    HoldPathReadOnly(software.c_str(), FALSE);
    EXPECT_STREQ(m_app.GetLocalMachineString("Paths", "Libraries", "dflt"), "/opt/libs");
}
