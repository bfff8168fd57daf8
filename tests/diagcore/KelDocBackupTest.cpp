// Automatic backups of a drawing in a private temporary folder of the
// test's own, on the clock the tests set: the interval, the next free
// name, failed saves, names planted ahead, and crash backups opened.

#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/FileApi.h"
#include "platform/LayerClock.h"
#include "platform/UiScript.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The program's document writes its drawing; this one a short text, or
// fails halfway when told to.
class TestDoc : public KelDoc {
public:
    // Writes the text in two parts with the failure point between them, so a failed save has
    // already put bytes in its file when the exception leaves. A loading archive is left unread.
    void Serialize(CArchive& ar) override
    {
        if (!ar.IsStoring())
            return;
        const char half[] = "first half ";
        // The size less one leaves out the closing zero, so a finished file reads exactly "first
        // half second half" when Slurp compares it.
        ar.Write(half, sizeof half - 1);
        if (failing)
            AfxThrowArchiveException(CArchiveException::generic, nullptr);
        const char rest[] = "second half";
        ar.Write(rest, sizeof rest - 1);
    }
    // Looked at on each store, so a test can let one backup succeed and then make the next one
    // fail on the same document.
    bool failing = false;
};

// A file that cannot be opened reads as an empty string, so comparing the result with a text also
// proves that the file is there.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement; the text is on disk before the
// next line of the test runs.
void Plant(const std::string& path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class KelDocBackup : public testing::Test {
protected:
    // The variable has to point into the scratch folder before the temporary path is asked for.
    // The clock is put back to kStart here, so each test counts its seconds from the same point
    // whatever the one before it did.
    void SetUp() override
    {
        m_scratch.SetEnv("XDG_STATE_HOME", m_dir + "/state");
        char folder[512];
        ASSERT_GT(GetTempPathA(sizeof folder, folder), 0u);
        m_tmp = folder;
        LayerClockSetTime(kStart);
    }
    // Four lower-case hex digits, padded with zeros: 0x2BFC gives "~twd2bfc.twd". The leaf is
    // joined without a separator, so m_tmp must end in one, as a path from GetTempPathA does.
    std::string Name(unsigned n) const
    {
        char leaf[16];
        std::snprintf(leaf, sizeof leaf, "~twd%04x.twd", n);
        return m_tmp + leaf;
    }
    static constexpr DWORD kStart = 1000000;
    // Must stay above m_dir: members are initialised in the order of their declaration, and m_dir
    // takes its value from m_scratch.
    ScratchDir m_scratch{"keldoc"};
    const std::string m_dir = m_scratch.Path();
    std::string m_tmp;
};

} // namespace

// The interval is 60: ticks at 59 and 119 do nothing, those at 60 and 120 write. The document
// lives on the heap so that the test can destroy it and then look at the folder.
TEST_F(KelDocBackup, OncePerIntervalTheNextFreeNameAndTheOldOneGoesOnlyThen)
{
    auto doc = std::make_unique<TestDoc>();
    doc->OnAutoBackupTimer(1);
    EXPECT_TRUE(doc->GetAutoBackupFile().IsEmpty()) << "backups not yet enabled";
    doc->EnableAutoBackup(TRUE);
    LayerClockSetTime(kStart + 59);
    doc->OnAutoBackupTimer(1);
    EXPECT_TRUE(doc->GetAutoBackupFile().IsEmpty());
    EXPECT_FALSE(fs::exists(Name(0x2BFC)));

    // Set before the tick, so that the check further down can tell a backup from a save, which
    // would clear the flag.
    doc->SetModifiedFlag(TRUE);
    LayerClockSetTime(kStart + 60);
    doc->OnAutoBackupTimer(1);
    EXPECT_EQ(std::string(doc->GetAutoBackupFile()), Name(0x2BFC));
    EXPECT_EQ(Slurp(Name(0x2BFC)), "first half second half");
    // The mask drops all but the permission bits; what remains must be exactly read and write for
    // the owner, with nothing for group or others.
    EXPECT_EQ((fs::status(Name(0x2BFC)).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(doc->IsModified()) << "a backup is no save";
    EXPECT_TRUE(doc->GetPathName().IsEmpty());

    // The interval now runs from the backup at 60, so 119 is 59 later and still too early.
    LayerClockSetTime(kStart + 119);
    doc->OnAutoBackupTimer(1);
    EXPECT_FALSE(fs::exists(Name(0x2BFD)));

    // With the flag cleared a backup is still written at 120, and it must not set the flag either.
    doc->SetModifiedFlag(FALSE);
    LayerClockSetTime(kStart + 120);
    doc->OnAutoBackupTimer(1);
    EXPECT_EQ(std::string(doc->GetAutoBackupFile()), Name(0x2BFD));
    EXPECT_TRUE(fs::exists(Name(0x2BFD)));
    // The earlier file goes once the later one has been written; the next test shows that it stays
    // when the writing fails.
    EXPECT_FALSE(fs::exists(Name(0x2BFC)));
    EXPECT_FALSE(doc->IsModified());

    doc.reset();
    EXPECT_FALSE(fs::exists(Name(0x2BFD))) << "the backup goes with the document";
}

TEST_F(KelDocBackup, AFailedSaveLeavesNoFileKeepsThePreviousAndSaysNothing)
{
    // A good backup comes first, so that there is a previous file for the failed attempt to leave
    // alone.
    TestDoc doc;
    doc.EnableAutoBackup(TRUE);
    LayerClockSetTime(kStart + 60);
    doc.OnAutoBackupTimer(1);
    ASSERT_EQ(std::string(doc.GetAutoBackupFile()), Name(0x2BFC));

    doc.failing = true;
    doc.SetModifiedFlag(TRUE);
    LayerClockSetTime(kStart + 120);
    doc.OnAutoBackupTimer(1);   // an unanswered message would fail the test
    EXPECT_EQ(std::string(doc.GetAutoBackupFile()), Name(0x2BFC));
    EXPECT_EQ(Slurp(Name(0x2BFC)), "first half second half");
    EXPECT_FALSE(fs::exists(Name(0x2BFD)));
    EXPECT_TRUE(doc.IsModified());
    // Counting the entries catches a leftover under any name, not just under the next number.
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_tmp))
        ++files;
    EXPECT_EQ(files, 1u) << "nothing half-written stays behind";
}

// The first two numbers are taken, one by a plain file and one by a link, so the search must go on
// to 0x2BFE.
TEST_F(KelDocBackup, NamesPlantedAheadArePassedOverUntouched)
{
    const std::string target = m_dir + "/victim";
    Plant(target, "precious");
    Plant(Name(0x2BFC), "someone's file");
    // The link leads to an existing file. Opening this name for writing in the usual way would
    // follow it and overwrite "precious", so the target and the link are both checked afterwards.
    ASSERT_EQ(symlink(target.c_str(), Name(0x2BFD).c_str()), 0);

    TestDoc doc;
    doc.EnableAutoBackup(TRUE);
    LayerClockSetTime(kStart + 60);
    doc.OnAutoBackupTimer(1);
    EXPECT_EQ(std::string(doc.GetAutoBackupFile()), Name(0x2BFE));
    EXPECT_EQ(Slurp(Name(0x2BFE)), "first half second half");
    EXPECT_EQ(Slurp(Name(0x2BFC)), "someone's file");
    EXPECT_EQ(Slurp(target), "precious");
    EXPECT_TRUE(fs::is_symlink(Name(0x2BFD)));
}

TEST_F(KelDocBackup, NoFreeNameMeansNoBackupAndAnotherTryAfterTheInterval)
{
    // Fills the whole range, both ends included, so the search runs through it without finding a
    // gap.
    for (unsigned n = KelDoc::kFirstBackupNo; n <= KelDoc::kLastBackupNo; ++n)
        std::ofstream(Name(n)).put('x');
    EXPECT_FALSE(fs::exists(Name(0x2BFB)));

    TestDoc doc;
    doc.EnableAutoBackup(TRUE);
    LayerClockSetTime(kStart + 60);
    doc.OnAutoBackupTimer(1);
    EXPECT_TRUE(doc.GetAutoBackupFile().IsEmpty());
    EXPECT_FALSE(fs::exists(Name(0x2BFB))) << "no name below the range";
    EXPECT_FALSE(fs::exists(m_tmp + "~twd10000.twd")) << "no name above it";

    // One name in the middle becomes free. The tick at 90 is 30 after the failed attempt at 60 and
    // is passed over, so an attempt that found no name starts the interval anew as well; at 120
    // the search reaches 0x3000.
    fs::remove(Name(0x3000));
    LayerClockSetTime(kStart + 90);
    doc.OnAutoBackupTimer(1);
    EXPECT_TRUE(doc.GetAutoBackupFile().IsEmpty()) << "the tick came within the interval";
    LayerClockSetTime(kStart + 120);
    doc.OnAutoBackupTimer(1);
    EXPECT_EQ(std::string(doc.GetAutoBackupFile()), Name(0x3000));
}

TEST_F(KelDocBackup, OnlyTheFolderAndFormOfABackupMakeOne)
{
    // Each refused path misses the valid form in one respect. None of the files is created, so the
    // answer comes from the path alone.
    const struct { const char* name; std::string path; BOOL backup; } rows[] = {
        {"a backup", Name(0x2BFC), TRUE},
        {"in another folder", m_dir + "/~twd2bfc.twd", FALSE},
        {"a user's tilde name", m_tmp + "~plan.twd", FALSE},
        {"below the folder", m_tmp + "sub/~twd2bfc.twd", FALSE},
        {"another extension", m_tmp + "~twd2bfc.bak", FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KelDoc::IsAutoBackupFileName(row.path.c_str()), row.backup);
    }
}

TEST_F(KelDocBackup, AUsersTildeFileSurvivesACrashBackupOpensUntitledAndGoes)
{
    const std::string plan = m_dir + "/~x.twd";
    Plant(plan, "plan");
    {
        // The inner block ends the document's life before the folder is looked at, since it is the
        // destructor that may delete a file.
        TestDoc doc;
        doc.SetPathName(plan.c_str(), FALSE);
        EXPECT_EQ(std::string(doc.GetPathName()), plan);
        EXPECT_TRUE(doc.GetCrashBackupFile().IsEmpty());
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_TRUE(fs::exists(plan));

    const std::string crash = Name(0x2C00);
    Plant(crash, "recovered");
    {
        TestDoc doc;
        // A path of the backup form is kept as the crash backup and not as the document's path.
        // The drawing counts as modified, having no file of its own yet, and the backup goes with
        // the document.
        doc.SetPathName(crash.c_str(), FALSE);
        EXPECT_TRUE(doc.GetPathName().IsEmpty());
        EXPECT_EQ(std::string(doc.GetCrashBackupFile()), crash);
        EXPECT_EQ(std::string(doc.GetTitle()), "Untitled");
        EXPECT_TRUE(doc.IsModified());
    }
    EXPECT_FALSE(fs::exists(crash));
}

TEST_F(KelDocBackup, SavingToAFileThatCannotBeWrittenAsksForAName)
{
    const std::string plain = m_dir + "/plain.twd", locked = m_dir + "/locked.twd", chosen = m_dir + "/chosen.twd";
    Plant(plain, "old");
    Plant(locked, "old");
    fs::permissions(locked, fs::perms::owner_read);
    HoldPathReadOnly(locked.c_str(), TRUE);   // for root too, who writes any file
    {
        TestDoc doc;
        doc.SetPathName(plain.c_str(), FALSE);
        EXPECT_TRUE(doc.DoFileSave());   // no dialog: an unanswered one fails the test
        EXPECT_EQ(Slurp(plain), "first half second half");
    }
    {
        TestDoc doc;
        doc.SetPathName(locked.c_str(), FALSE);
        // The answer must be queued before the save, which opens the dialog and takes it from
        // there.
        UiScript::AnswerFileDialog(IDOK, chosen.c_str());
        EXPECT_TRUE(doc.DoFileSave());
        EXPECT_EQ(Slurp(locked), "old");
        EXPECT_EQ(Slurp(chosen), "first half second half");
        EXPECT_EQ(std::string(doc.GetPathName()), chosen);
    }
    HoldPathReadOnly(locked.c_str(), FALSE);
    {
        TestDoc doc;
        // No file of this name was ever made: a path whose file is missing asks for a name just as
        // a locked one does, and is not created again.
        doc.SetPathName((m_dir + "/gone.twd").c_str(), FALSE);
        UiScript::AnswerFileDialog(IDOK, chosen.c_str());
        EXPECT_TRUE(doc.DoFileSave());
        EXPECT_FALSE(fs::exists(m_dir + "/gone.twd"));
        EXPECT_EQ(Slurp(chosen), "first half second half");
    }
    {
        TestDoc doc;
        doc.SetPathName((m_dir + "/gone.twd").c_str(), FALSE);
        // Cancelling makes the save report failure.
        UiScript::AnswerFileDialog(IDCANCEL);
        EXPECT_FALSE(doc.DoFileSave());
    }
}

TEST_F(KelDocBackup, ANewDrawingHasItsDefaultsAndBacksUpAnIntervalLater)
{
    TestDoc doc;
    // Moved well past the start, so that an interval counted from kStart would already be over at
    // the first tick below.
    LayerClockSetTime(kStart + 500);
    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_NE(doc.GetLayerMgr()->GetDrawLayer(), nullptr);
    EXPECT_GT(doc.GetLineStyleMgr()->GetCount(), 0);
    EXPECT_GT(doc.GetTextStyleMgr()->GetCount(), 0);
    // Nothing here calls EnableAutoBackup; OnNewDocument has switched the backups on.
    EXPECT_TRUE(doc.IsAutoBackupEnabled());
    LayerClockSetTime(kStart + 559);   // the interval counts from the new drawing
    doc.OnAutoBackupTimer(1);
    EXPECT_TRUE(doc.GetAutoBackupFile().IsEmpty());
    LayerClockSetTime(kStart + 560);
    doc.OnAutoBackupTimer(1);
    EXPECT_EQ(std::string(doc.GetAutoBackupFile()), Name(0x2BFC));
}
