/*
 * Checks how KelaArchive recognises a stored file from its header, how far it has read by then,
 * which headers it writes, and how it turns records stored under older class names into objects.
 * The reading tests place bytes in a CMemFile, open a loading archive on it and do their checks in
 * a lambda while that archive lives. The header test runs the other way: a storing archive fills a
 * memory file, whose bytes go to a separate Python reader and, for the library, back through
 * DetectFile. Message boxes are answered by a script set up before the call that shows them.
 */
#include "diagcore/model/KelaArchive.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLayerView.h"
#include "diagcore/model/KelLineStylePrimitive.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelTextStyle.h"
#include "platform/CException.h"

#include "platform/CWinApp.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"

#include "../uibase/ArchiveFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// The fixtures are written by fixtures/make-detect-fixtures.py from the
// format's tables, not by the code under test.
ByteVec Fixture(const std::string& name) { return ReadFixture(TW_DETECT_FIXTURES "/" + name); }

// The file, the CArchive and the KelaArchive are locals built on one another, so they exist only
// while fn runs and are destroyed in reverse order. A callback must finish its reading before it
// returns and must not keep a reference to either argument.
template <class Fn> void WithArchive(const ByteVec& bytes, Fn fn)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    file.SetFilePath("fixture");
    CArchive ar(&file, CArchive::load);
    KelaArchive ka(&ar);
    fn(ka, file);
}

// One call of DetectFile with the outcome expected. A row whose result is FALSE ends after the
// result checks, so its remaining fields are only fillers.
struct Detection {
    const char* fixture;
    int kind;
    BOOL strict;
    BOOL result;
    int kindAfter;       ///< the header's kind when the result is TRUE
    BYTE major, minor;   ///< the version when the result is TRUE; 0, 0 to skip
    BYTE packing;        ///< for older headers; 0 to skip
    const char* text1;   ///< nullptr to skip
};

TEST(KelaArchiveDetection, DecisionTable)
{
    // The same file often appears both strict and not, because that flag decides the outcome. A
    // library (200) asked for as a drawing (100) is refused when strict, but otherwise accepted
    // with its own kind, 200, reported. Older headers with a version that strict detection
    // refuses, such as 2.2, come back as 201 when it is off. Asking for 202 accepts even two bytes
    // and leaves the kind at 0.
    const Detection rows[] = {
        {"current-drawing.bin", 100, TRUE, TRUE, 100, 4, 44, 0, "notice"},
        {"current-library.bin", 200, TRUE, TRUE, 200, 4, 44, 0, nullptr},
        {"current-library.bin", 100, TRUE, FALSE, 0, 0, 0, 0, nullptr},
        {"current-library.bin", 100, FALSE, TRUE, 200, 4, 44, 0, nullptr},
        {"current-drawing.bin", 200, FALSE, TRUE, 100, 4, 44, 0, nullptr},
        {"current-kind150.bin", 100, FALSE, FALSE, 0, 0, 0, 0, nullptr},
        {"current-kind150.bin", 201, FALSE, FALSE, 0, 0, 0, 0, nullptr},
        {"older-3.6-drawing.bin", 100, TRUE, TRUE, 100, 3, 6, 2, "old drawing"},
        {"older-3.1-drawing.bin", 100, TRUE, TRUE, 100, 3, 1, 1, "old drawing"},
        {"older-4.2-library.bin", 200, TRUE, TRUE, 200, 4, 2, 2, "old library"},
        {"older-2.1-drawing.bin", 100, TRUE, TRUE, 100, 2, 1, 1, "twenty-one characters"},
        {"older-2.2-drawing.bin", 100, TRUE, FALSE, 0, 0, 0, 0, nullptr},
        {"older-2.2-drawing.bin", 100, FALSE, TRUE, 201, 0, 0, 0, nullptr},
        {"older-3.2-drawing.bin", 100, TRUE, FALSE, 0, 0, 0, 0, nullptr},
        {"older-3.6-kind300.bin", 100, FALSE, TRUE, 201, 0, 0, 0, nullptr},
        {"older-nan-version.bin", 100, TRUE, FALSE, 0, 0, 0, 0, nullptr},
        {"older-nan-version.bin", 100, FALSE, TRUE, 201, 0, 0, 0, nullptr},
        {"older-huge-version.bin", 100, FALSE, TRUE, 201, 0, 0, 0, nullptr},
        {"text-library-20.bin", 201, TRUE, TRUE, 201, 0, 0, 0, nullptr},
        {"text-library-20.bin", 100, FALSE, TRUE, 201, 0, 0, 0, nullptr},
        {"text-library-20.bin", 100, TRUE, FALSE, 0, 0, 0, 0, nullptr},
        {"text-library-20.bin", 200, FALSE, TRUE, 201, 0, 0, 0, nullptr},
        {"two-bytes.bin", 100, FALSE, TRUE, 201, 0, 0, 0, nullptr},
        {"two-bytes.bin", 202, TRUE, TRUE, 0, 0, 0, 0, nullptr},
    };
    for (const Detection& row : rows) {
        SCOPED_TRACE(std::string(row.fixture) + " as " + std::to_string(row.kind) +
                     (row.strict ? " strict" : ""));
        WithArchive(Fixture(row.fixture), [&](KelaArchive& ar, CMemFile&) {
            EXPECT_EQ(ar.DetectFile(row.kind, row.strict), row.result);
            EXPECT_EQ(ar.IsOK(), row.result);
            // This leaves only the lambda; the loop goes on with the next row.
            if (!row.result)
                return;
            EXPECT_EQ(ar.GetKind(), row.kindAfter);
            EXPECT_FALSE(ar.IsStopped());
            if (row.major || row.minor) {
                EXPECT_TRUE(ar.IsVersion(row.major, row.minor));
            }
            // A non-zero packing marks the rows with an older header, and for these the integer
            // sizes of 2 and 4 bytes are checked as well.
            if (row.packing) {
                EXPECT_EQ(ar.GetPacking(), row.packing);
                EXPECT_EQ(ar.GetSizeOfInt(), 2);
                EXPECT_EQ(ar.GetSizeOfLong(), 4);
                EXPECT_TRUE(ar.GetSurplusSkip());
            }
            if (row.text1) {
                EXPECT_STREQ(ar.GetText1(), row.text1);
            }
        });
    }
}

TEST(KelaArchiveDetection, WhatEachKindLeavesToRead)
{
    // A position equal to the file's length shows that the drawing flag behind the header has been
    // consumed too, not left for the caller.
    WithArchive(Fixture("current-drawing.bin"), [](KelaArchive& ar, CMemFile& file) {
        ASSERT_TRUE(ar.DetectFile(100, TRUE));
        EXPECT_TRUE(ar.GetDrawingFlag());
        EXPECT_EQ(ar.GetPosition(), file.GetLength());
    });
    WithArchive(Fixture("current-library.bin"), [](KelaArchive& ar, CMemFile& file) {
        ASSERT_TRUE(ar.DetectFile(200, TRUE));
        EXPECT_FALSE(ar.GetDrawingFlag());   // nothing follows a library's header
        EXPECT_EQ(ar.GetPosition(), file.GetLength());
    });
    WithArchive(Fixture("current-drawing.bin"), [](KelaArchive& ar, CMemFile&) {
        ASSERT_TRUE(ar.DetectFile(202, TRUE));
        EXPECT_EQ(ar.GetPosition(), 0u);   // any file, nothing read
    });
    WithArchive(Fixture("older-3.6-drawing.bin"), [](KelaArchive& ar, CMemFile&) {
        ASSERT_TRUE(ar.DetectFile(100, TRUE));
        // The 11 is the length of "old drawing", the text this fixture holds, so reading stops at
        // byte 67.
        EXPECT_EQ(ar.GetPosition(), 56u + 11);   // the records follow the text
    });
}

// Runs the external decoder and turns its "name=value" lines into a map. The callers look fields
// up with at(), so a field the decoder did not print throws and fails the test instead of
// comparing as empty.
std::map<std::string, std::string> ReadWithPython(const ByteVec& bytes)
{
    std::map<std::string, std::string> fields;
    std::istringstream out(RunPythonDecoder(TW_DETECT_FIXTURES "/read-header.py", bytes));
    for (std::string s; std::getline(out, s);) {
        // Only the first '=' splits, so a value may contain more of them, and "after=" gives an
        // empty value. Lines without one are dropped.
        const size_t eq = s.find('=');
        if (eq != std::string::npos)
            fields[s.substr(0, eq)] = s.substr(eq + 1);
    }
    return fields;
}

// Returns the bytes that one header-writing method stores. The method is passed as a member
// pointer so that drawing and library headers take the same route.
ByteVec Written(void (KelaArchive::*create)())
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        KelaArchive ka(&ar);
        (ka.*create)();
        // CArchive buffers its output, so it has to be closed before the file's data is taken
        // below.
        ar.Close();
    }
    return file.Data();
}

TEST(KelaArchiveHeaders, AnIndependentReaderFindsTheFrameworksValues)
{
    CString notice;
    // The expected notice comes from the string resource, so rewording it there does not break the
    // comparison with text1.
    ASSERT_TRUE(notice.LoadString(61204));
    const auto drawing = ReadWithPython(Written(&KelaArchive::CreateAndWriteDrawingHeader));
    EXPECT_EQ(drawing.at("format"), "100");
    EXPECT_EQ(drawing.at("kind"), "100");
    EXPECT_EQ(drawing.at("version"), "4.44");
    EXPECT_EQ(drawing.at("fifth"), "2");
    EXPECT_EQ(drawing.at("sizes"), "1,2,4,4");
    EXPECT_EQ(drawing.at("skip"), "1");
    EXPECT_EQ(drawing.at("text1"), notice.GetString());
    EXPECT_EQ(drawing.at("text2"), "Test Program Drawing");   // the program's text comes first
    EXPECT_EQ(drawing.at("header_object"), "0");
    EXPECT_EQ(drawing.at("after"), "01");   // the drawing flag

    const auto library = ReadWithPython(Written(&KelaArchive::CreateAndWriteSymLibHeader));
    EXPECT_EQ(library.at("kind"), "200");
    EXPECT_EQ(library.at("version"), "4.44");
    EXPECT_EQ(library.at("text2"), "Symbol Library");   // the framework's, not overridden
    EXPECT_EQ(library.at("after"), "");

    // And our own reader agrees.
    WithArchive(Written(&KelaArchive::CreateAndWriteSymLibHeader), [](KelaArchive& ar, CMemFile&) {
        EXPECT_TRUE(ar.DetectFile(200, TRUE));
        EXPECT_STREQ(ar.GetText2(), "Symbol Library");
    });
}

// Three outcomes of DetectFileQuery: a file that is not recognised is only reported, with an OK
// button; one of another kind is left to the user; one of the kind asked for passes silently.
TEST(KelaArchiveDetection, QueryTellsOrAsks)
{
    WithArchive(Fixture("current-kind150.bin"), [](KelaArchive& ar, CMemFile&) {
        UiScript::AnswerMessageBox(IDOK, "The file is not recognised");
        EXPECT_FALSE(ar.DetectFileQuery(100));
        EXPECT_EQ(UiScript::Requests().back().flags, UINT(MB_OK));
    });
    WithArchive(Fixture("current-library.bin"), [](KelaArchive& ar, CMemFile&) {
        UiScript::AnswerMessageBox(IDYES, "The file is recognised but is not the type expected.\n\nContinue?");
        EXPECT_TRUE(ar.DetectFileQuery(100));
        EXPECT_EQ(UiScript::Requests().back().flags, UINT(MB_YESNO | MB_ICONQUESTION));
        // After Yes the archive keeps the kind found in the file, not the 100 that was asked for.
        EXPECT_EQ(ar.GetKind(), 200);
    });
    WithArchive(Fixture("current-library.bin"), [](KelaArchive& ar, CMemFile&) {
        UiScript::AnswerMessageBox(IDNO);
        EXPECT_FALSE(ar.DetectFileQuery(100));
        // Answering No also leaves the archive itself not OK, as a failed detection does.
        EXPECT_FALSE(ar.IsOK());
    });
    WithArchive(Fixture("current-drawing.bin"), [](KelaArchive& ar, CMemFile&) {
        EXPECT_TRUE(ar.DetectFileQuery(100));   // the kind asked: nothing shown
    });
}

// The count is nested: one more for a KelaArchive constructed, one less when it is destroyed, so
// two on the same CArchive give 2.
TEST(KelaArchiveState, TheWaitCursorRunsWhileAnArchiveLives)
{
    CWinApp app("Archive test");
    EXPECT_EQ(app.GetWaitCursorCount(), 0);
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        KelaArchive outer(&ar);
        EXPECT_EQ(app.GetWaitCursorCount(), 1);
        {
            KelaArchive inner(&ar);
            EXPECT_EQ(app.GetWaitCursorCount(), 2);
        }
        // Restoring the cursor must leave the count alone, or the destructor's decrement would no
        // longer balance.
        outer.RestoreWaitCursor();
        EXPECT_EQ(app.GetWaitCursorCount(), 1);
        ar.Close();
    }
    EXPECT_EQ(app.GetWaitCursorCount(), 0);
}

// A template, so that its instances can stand in the table below as plain function pointers. The
// cast also accepts derived classes and gives false for null.
template <class T> bool Is(CObject* object) { return dynamic_cast<T*>(object) != nullptr; }

// Records stored under the older class names (fixtures written from the
// format by make-detect-fixtures.py) read as today's classes, bodies and all;
// a name the table does not hold, or one whose class is gone, is refused.
TEST(KelaArchiveOldNames, StoredRecordsOfOldNamesReadAsTodaysClasses)
{
    const struct {
        const char* fixture;
        bool (*made)(CObject*);   ///< null: refused as an unknown class
        // Reads the record's body from the same archive, continuing where ReadObject stopped, and
        // checks its values. Null where only the class is tested.
        std::function<void(CObject&, KelaArchive&)> body;
    } rows[] = {
        {"old-name-vertex.bin", &Is<KelGrLineVertx>,
         [](CObject& o, KelaArchive& ar) {
             auto& v = static_cast<KelGrLineVertx&>(o);
             v.Load(ar);
             EXPECT_EQ(v.GetPoint(), KePoint(120, -45));
         }},
        {"old-name-stroke.bin", &Is<KelLineStylePrimitive>,
         [](CObject& o, KelaArchive& ar) {
             auto& p = static_cast<KelLineStylePrimitive&>(o);
             p.Load(ar);
             EXPECT_EQ(p.GetPen(), 2);
             EXPECT_EQ(p.GetOffset(), -3);
             EXPECT_EQ(p.GetWidth(), 7);
         }},
        {"old-name-text-style.bin", &Is<KelTextStyle>, nullptr},
        {"old-name-layer-view.bin", &Is<KelLayerView>, nullptr},
        {"old-name-symbol-text.bin", &Is<KelSLPText>, nullptr},
        {"old-name-wrong-case.bin", nullptr, nullptr},
        {"old-name-gone-class.bin", nullptr, nullptr},   // the table's row names no class of ours
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        WithArchive(Fixture(row.fixture), [&](KelaArchive& ar, CMemFile&) {
            CObject* object = nullptr;
            try {
                // The assertion sits in a lambda, so a failure abandons this row only.
                ASSERT_TRUE(ar.ReadObject(object));
            } catch (const CArchiveException& e) {
                // Reaching this handler is right only for rows without a class check. It catches
                // by reference, so an exception thrown as a pointer would not arrive here.
                EXPECT_EQ(row.made, nullptr) << "refused";
                EXPECT_EQ(e.m_cause, CArchiveException::badClass);
                return;
            }
            // Takes ownership before the assertions, since a failing ASSERT returns at once and
            // would leak the object.
            std::unique_ptr<CObject> owned(object);
            // Also guards the call through row.made below, which is null for the names to be
            // refused.
            ASSERT_NE(row.made, nullptr) << "an unknown class was made";
            ASSERT_NE(object, nullptr);
            EXPECT_TRUE(row.made(object)) << "another class was made";
            if (row.body)
                row.body(*object, ar);
        });
    }
}

} // namespace
