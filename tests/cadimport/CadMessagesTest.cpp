/*
 * Checks the import's log file, its warning count, the channel for pending errors and the message
 * boxes. The log is written lazily: SetLogHeader only stores text, and the first warning after
 * InitMessages empties the old file and puts the header before itself. Failures inside the
 * messaging code go to the pending error, whose id is the first one recorded while the texts pile
 * up. InitMessages marks the start of an import and resets this state. Boxes are answered by
 * UiScript, which must be given its answer before the code under test asks.
 */
#include "CadTestSupport.h"

#include "cadimport/CadMessages.h"
#include "cadimport/CadStringIds.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using CadMessagesTest = CadTest;

// Log lines end in CR LF, the header's two lines included.
const char kHeader[] = "CADIMPORT LOG FILE:- Filename /data/drawing.dxf\r\n"
                       "---------------------------------------------\r\n";

TEST_F(CadMessagesTest, LogHoldsHeaderThenEachWarningOnItsLine)
{
    ASSERT_TRUE(SetLogHeader(IDS_CAD_LOG_HEADER, FALSE, "/data/drawing.dxf"));
    EXPECT_TRUE(LogMessage(IDS_CAD_BAD_GROUP_CODE, DWORD(12)));
    // Raw text is written as it stands, so its bare LF stays, but it still counts as a warning.
    WriteLogMessage("WARNING! - a text that ends its own line\n");
    EXPECT_TRUE(LogMessage(IDS_CAD_UNEXPECTED_EOF));
    EXPECT_EQ(Log(), std::string(kHeader) +
                         "ERROR!   - Invalid DXF 'Group Code' at line 12\r\n"
                         "WARNING! - a text that ends its own line\n"
                         "WARNING! - Unexpected 'End of File'\r\n");
    // The count covers whatever was logged, the "ERROR!" line and the raw text included.
    EXPECT_EQ(LogWarningCount(), 3u);
    EXPECT_EQ(PendingAppErrorId(), kAppErrNone);

    struct stat st {};
    // lstat looks at the path itself, so a link in the log's place would show its own mode and not
    // that of its target. The log must be readable and writable by its owner alone.
    ASSERT_EQ(::lstat(LogFilePath(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(std::string(LogFilePath()), m_stateDir + "/tarnwick/tmp/CADIMPORT.LOG");
}

TEST_F(CadMessagesTest, ImportsWithoutWarningsWriteNoLogAndLeaveOneAlone)
{
    SetLogHeader(IDS_CAD_LOG_HEADER, FALSE, "/data/drawing.dxf");
    // A complete file gives no warning, so the stored header never reaches the disk.
    ASSERT_TRUE(ReadDxf(Lines({"0", "SECTION", "2", "TABLES", "0", "ENDSEC", "0", "EOF"})));
    EXPECT_FALSE(LogExists());
    EXPECT_EQ(LogWarningCount(), 0u);

    // The first import warns; the second is clean and leaves its log; the
    // third warns and empties it first.
    const std::string noEof = Lines({"0", "SECTION", "2", "TABLES", "0", "ENDSEC"});
    InitMessages();
    SetLogHeader(IDS_CAD_LOG_HEADER, FALSE, "/data/first.dxf");
    ASSERT_TRUE(ReadDxf(noEof));
    // Without InitMessages in between, a second read belongs to the same import: its warning is
    // appended and the header is not repeated.
    ASSERT_TRUE(ReadDxf(noEof));
    const std::string first = Log();
    EXPECT_EQ(first, "CADIMPORT LOG FILE:- Filename /data/first.dxf\r\n"
                     "---------------------------------------------\r\n"
                     "WARNING! - Unexpected 'End of File'\r\n"
                     "WARNING! - Unexpected 'End of File'\r\n");
    InitMessages();
    SetLogHeader(IDS_CAD_LOG_HEADER, FALSE, "/data/second.dxf");
    ASSERT_TRUE(ReadDxf(Lines({"0", "EOF"})));
    // Setting a new header and importing without warnings must leave the earlier log byte for
    // byte.
    EXPECT_EQ(Log(), first);
    InitMessages();
    SetLogHeader(IDS_CAD_LOG_HEADER, FALSE, "/data/drawing.dxf");
    ASSERT_TRUE(ReadDxf(noEof));
    EXPECT_EQ(Log(), std::string(kHeader) + "WARNING! - Unexpected 'End of File'\r\n");
}

TEST_F(CadMessagesTest, HeaderCanBeExtendedAndEndsItsOwnLine)
{
    SetLogHeader(IDS_CAD_IMPORTING, FALSE);
    // TRUE adds to the stored header where FALSE replaces it. Neither string ends its line, so the
    // CR LF in the result is added when the header is written.
    SetLogHeader(IDS_CAD_PLEASE_WAIT, TRUE);
    LogMessage(IDS_CAD_UNEXPECTED_EOF);
    LogMessage(IDS_CAD_UNEXPECTED_EOF);
    EXPECT_EQ(Log(), "Importing: Please wait...\r\n"
                     "WARNING! - Unexpected 'End of File'\r\n"
                     "WARNING! - Unexpected 'End of File'\r\n");
}

// A DXF text is an argument: its percent signs are printed, never read.
TEST_F(CadMessagesTest, FileTextIsNeverAFormat)
{
    // The conversions would read arguments that were not passed, and %n would write through one,
    // if this text were ever used as a format.
    SetLogHeader(IDS_CAD_LOG_HEADER, FALSE, "/data/%s%n%x.dxf");
    LogMessage(IDS_CAD_OPEN_FAILED, "%s%s%s%n");
    EXPECT_EQ(Log(), "CADIMPORT LOG FILE:- Filename /data/%s%n%x.dxf\r\n"
                     "---------------------------------------------\r\n"
                     "Failed to open file %s%s%s%n\r\n");
}

TEST_F(CadMessagesTest, TheLogFollowsNoLink)
{
    // The link must be in place before the first warning, because that is when the log is opened.
    const std::string path = LogFilePath().GetString();
    const std::string victim = m_stateDir + "/victim";
    ASSERT_EQ(::close(::open(victim.c_str(), O_CREAT | O_WRONLY, 0644)), 0);
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    // The result is TRUE although nothing was written: a log that cannot be opened must not stop
    // the import. The failure shows in the pending error, and the lost warning is not counted.
    EXPECT_TRUE(LogMessage(IDS_CAD_UNEXPECTED_EOF));
    EXPECT_EQ(ReadFileBytes(victim), "");
    EXPECT_EQ(PendingAppErrorId(), IDS_CAD_OPEN_FAILED);
    EXPECT_EQ(std::string(PendingAppErrorText()), "Failed to open file " + path + "\n");
    EXPECT_EQ(LogWarningCount(), 0u);
}

TEST_F(CadMessagesTest, ErrorChannel)
{
    EXPECT_TRUE(LogMessage(9999)) << "a missing string still lets the reader go on";
    EXPECT_EQ(PendingAppErrorId(), IDS_CAD_NO_STRING);
    EXPECT_EQ(std::string(PendingAppErrorText()), "String resource missing\n");
    EXPECT_FALSE(LogExists());

    AppError(kAppErrRecord, IDS_CAD_WRITE_FAILED, "/tmp/x.log");
    EXPECT_EQ(PendingAppErrorId(), IDS_CAD_NO_STRING) << "the first error stays the pending one";
    // Later texts are appended, each on its own line, while the id stays that of the first error.
    EXPECT_EQ(std::string(PendingAppErrorText()),
              "String resource missing\nError writing to file /tmp/x.log (Check available disk space)\n");
    // Recording alone does not ask for the owner to close; the flag is set by
    // kAppErrRecordAndClose below.
    EXPECT_FALSE(CloseOwnerAfterErrors());
    AppError(kAppErrRecordAndClose, IDS_CAD_NO_MEMORY);
    EXPECT_TRUE(CloseOwnerAfterErrors());
    AppError(4711, IDS_CAD_NO_MEMORY);
    // The three recorded texts have 24, 62 and 42 characters with their line ends, 128 together,
    // so the unknown code added none.
    EXPECT_EQ(PendingAppErrorText().GetLength(), 128) << "an unknown code does nothing";

    // Starting an import again drops what was pending.
    InitMessages();
    EXPECT_EQ(PendingAppErrorId(), kAppErrNone);
    EXPECT_EQ(std::string(PendingAppErrorText()), "");
    EXPECT_FALSE(CloseOwnerAfterErrors());
    AppError(kAppErrRecord, IDS_CAD_READ_FAILED, "/a.dxf");
    EXPECT_EQ(PendingAppErrorId(), IDS_CAD_READ_FAILED);
    EXPECT_EQ(std::string(PendingAppErrorText()), "Error reading from file /a.dxf\n");
}

TEST_F(CadMessagesTest, WarningCountBoxAfterAnImportWithWarnings)
{
    const std::string noEof = Lines({"0", "SECTION", "2", "TABLES", "0", "ENDSEC"});
    SetLogHeader(IDS_CAD_LOG_HEADER, FALSE, "/data/drawing.dxf");
    ASSERT_TRUE(ReadDxf(noEof));
    // The reader's warning about the missing end of file is the first, and the two logged here
    // bring the count to 3.
    LogMessage(IDS_CAD_BAD_GROUP_CODE, DWORD(4));
    LogMessage(IDS_CAD_UNEXPECTED_EOF);
    UiScript::AnswerMessageBox(IDOK);
    ShowWarningCount();
    ASSERT_EQ(UiScript::Requests().size(), 1u);
    const UiRequest& box = UiScript::Requests()[0];
    EXPECT_EQ(std::string(box.text),
              "Total number of warnings logged = 3\r\n\r\nTo review see :-\r\n\r\n"
              "  (a)  Window - 'CADIMPORT Messages'\r\n  (b)  Log file - 'CADIMPORT.LOG'");
    EXPECT_EQ(std::string(box.caption), "CADIMPORT");
    EXPECT_EQ(box.flags, UINT(MB_OK | MB_ICONEXCLAMATION));
    // Showing the box also resets the count.
    EXPECT_EQ(LogWarningCount(), 0u);

    // The count starts afresh: a second call, and an import without
    // warnings, show nothing (an unscripted box would fail the test).
    ShowWarningCount();
    InitMessages();
    ASSERT_TRUE(ReadDxf(Lines({"0", "EOF"})));
    ShowWarningCount();
    EXPECT_EQ(UiScript::Requests().size(), 1u);
}

TEST_F(CadMessagesTest, BoxesOfTheErrorChannel)
{
    // The actions capture nothing, so the lambdas convert to plain function pointers.
    struct Case {
        const char* name;
        void (*act)();
        const char* text;
        const char* caption;
        UINT flags;
    };
    const Case cases[] = {
        {"a record without its string shows the Windows-failure box",
         [] { EXPECT_FALSE(AppError(kAppErrRecord, 9999)); },
         "Windows reports Errors. \nBackup your data NOW! \nRestart Windows", "App: WARNING",
         MB_ICONSTOP | MB_SYSTEMMODAL},
        {"the Windows-failure box on its own", [] { AppError(kAppErrWinFailure, 0); },
         "Windows reports Errors. \nBackup your data NOW! \nRestart Windows", "App: WARNING",
         MB_ICONSTOP | MB_SYSTEMMODAL},
        {"pending errors shown together",
         [] {
             AppError(kAppErrRecord, IDS_CAD_OPEN_FAILED, "/a.log");
             AppError(kAppErrRecord, IDS_CAD_NO_MEMORY);
             AppError(kAppErrShow, 0);
         },
         "Failed to open file /a.log\nFATAL ERROR! - Failed to allocate memory.\n", "App: WARNING",
         MB_ICONEXCLAMATION},
        {"a box by id", [] { EXPECT_TRUE(MessageBoxById(IDS_CAD_READ_FAILED, "/b.dxf")); },
         "Error reading from file /b.dxf", "CADIMPORT", MB_ICONEXCLAMATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ending and beginning the script again empties the list of requests, so each case must
        // produce exactly one box. A box without a scripted answer reaches the callback and fails
        // the test.
        UiScript::End();
        UiScript::Begin([](const CString& m) { ADD_FAILURE() << m.GetString(); });
        InitMessages();
        UiScript::AnswerMessageBox(IDOK);
        c.act();
        ASSERT_EQ(UiScript::Requests().size(), 1u);
        EXPECT_EQ(std::string(UiScript::Requests()[0].text), c.text);
        EXPECT_EQ(std::string(UiScript::Requests()[0].caption), c.caption);
        EXPECT_EQ(UiScript::Requests()[0].flags, c.flags);
    }
    EXPECT_EQ(PendingAppErrorId(), kAppErrNone) << "shown errors are forgotten";
    EXPECT_EQ(std::string(PendingAppErrorText()), "");
    AppError(kAppErrShow, 0);
    EXPECT_EQ(UiScript::Requests().size(), 1u) << "nothing pending shows nothing";

    // No answer is scripted for this call: a missing string must be recorded as the pending error
    // and show no box.
    EXPECT_FALSE(MessageBoxById(9999));
    EXPECT_EQ(PendingAppErrorId(), IDS_CAD_NO_STRING);
}

} // namespace
