// The program's document writing and reading files: the class names of
// the first releases, the reader each version goes to, arrows re-snapped
// for drawings before 4.20, ".dxf" targets kept from the drawing writer
// and reader, what a save leaves out, and the document's state after a
// read that succeeded or failed.
//
// Drawings come from fixtures/make-serialize-fixtures.py, written from the
// format's tables: a stream drawn from (1000, 0) to (0, 0), flowing
// forward, leading an arrow of orientation 0 that stands 4 units above it
// at (500, 4), within the snap range.

#include "app/KeDoc.h"
#include "app/KeLegacyArchive.h"
#include "app/KeView.h"

#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"
#include "platform/LayerClock.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include "tests/app/ProgramDrawing.h"
#include "tests/diagcore/ViewImages.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Fixture(const std::string& name) { return std::string(TW_APP_FIXTURES "/") + name; }

std::unique_ptr<KeDoc> NewDoc()
{
    return std::unique_ptr<KeDoc>(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
}

template <class Archive> void ReadWith(const std::vector<BYTE>& bytes, const std::function<void(Archive&)>& fn)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    file.SetFilePath("fixture");
    CArchive ar(&file, CArchive::load);
    Archive archive(&ar);
    fn(archive);
}

KelGraphic* OnlyOfType(KelGraphicList& list, DWORD type)
{
    KelGraphic* found = nullptr;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (g->GetGraphicType() == type) {
            EXPECT_EQ(found, nullptr) << "two of type " << type;
            found = g;
        }
    }
    return found;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        out.push_back(entry.path().filename().string());
    return out;
}

// A view that takes no window: it records each update the document sends
// and whether the document's reading or writing was complete then.
struct Watcher : CView {
    struct Update {
        LPARAM hint;
        BOOL complete;
    };
    std::vector<Update> updates;
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM hint, CObject*) override
    {
        updates.push_back({hint, static_cast<KelDoc*>(GetDocument())->IsSerializationComplete()});
    }
};

} // namespace

// What the first object of a stored class record makes: its class's name,
// "refused" for an unknown class.
template <class Archive> std::string MadeBy(const std::vector<BYTE>& bytes)
{
    std::string made;
    ReadWith<Archive>(bytes, [&](Archive& ar) {
        CObject* object = nullptr;
        try {
            if (!ar.ReadObject(object)) {
                made = "no new object";
                return;
            }
        } catch (const CArchiveException& e) {
            made = e.m_cause == CArchiveException::badClass ? "refused" : "cause " + std::to_string(e.m_cause);
            return;
        }
        std::unique_ptr<CObject> owned(object);
        made = ClassName(object);
    });
    return made;
}

// A name that the framework's own table also maps, one that only the
// program's table lists, a program class that keeps its stored name, and
// near misses that no table lists (the comparison is exact).
TEST(KeLegacyArchive, ReadsTheFirstReleasesClassNamesAsTheFrameworksAndKeepsTheProgramsOwn)
{
    const struct {
        const char* fixture;
        const char* program;     ///< made through the program's archive
        const char* framework;   ///< made through the framework's alone
    } rows[] = {
        {"class-KeLayer.bin", "KelLayer", "KelLayer"},
        {"class-KeGraphicAssociation.bin", "KelGraphicAssociation", "refused"},
        {"class-KeGraphicArrow.bin", "KeGraphicArrow", "KeGraphicArrow"},
        {"class-KeLayerMGR.bin", "refused", "refused"},
        {"class-KeGraphicStream.bin", "refused", "refused"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        const std::vector<BYTE> bytes = ReadFixture(Fixture(row.fixture));
        EXPECT_EQ(MadeBy<KeLegacyArchive>(bytes), row.program);
        EXPECT_EQ(MadeBy<KelaArchive>(bytes), row.framework);
    }
}

// The reader is chosen by the header's kind and by (major, minor) as
// integers: 4.9 comes before 4.10. A current header claiming 4.9 lacks the
// sizes and packing only an older header gives.
TEST(KeDocReading, EachVersionGoesToItsReader)
{
    using R = KeDoc::Reading;
    const struct {
        std::string path;
        R reading;
    } rows[] = {
        {Fixture("older-4.2-drawing.twd"), R::oldFormat},
        {TW_DETECT_FIXTURES "/older-3.6-drawing.bin", R::oldFormat},
        {TW_DETECT_FIXTURES "/older-2.1-drawing.bin", R::oldFormat},
        {Fixture("drawing-4.9.twd"), R::rejected},
        {Fixture("drawing-4.10.twd"), R::currentReSnapped},
        {Fixture("drawing-4.19.twd"), R::currentReSnapped},
        {Fixture("drawing-4.20.twd"), R::current},
        {Fixture("drawing-4.44.twd"), R::current},
        {Fixture("drawing-4.45.twd"), R::rejected},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        ReadWith<KeLegacyArchive>(ReadFixture(row.path), [&](KeLegacyArchive& ar) {
            ASSERT_TRUE(ar.DetectFile(kKelKindDrawing, TRUE));
            EXPECT_EQ(int(KeDoc::ReadingOf(ar)), int(row.reading));
        });
    }
}

// Read whole, without a view: the arrows of drawings before 4.20 are
// snapped again to the stream that leads them, which then turns to flow
// the arrow's way; in later ones the stream flows as stored. Stored under the program's names and the
// first releases' association name, everything is of the program's class.
TEST(KeDocReading, CurrentDrawingsOpenWholeAndTheArrowsOfThoseBefore420AreReSnapped)
{
    const struct {
        const char* fixture;
        bool reSnapped;
    } rows[] = {
        {"drawing-4.10.twd", true},
        {"drawing-4.19.twd", true},
        {"drawing-4.20.twd", false},
        {"drawing-4.44.twd", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        std::unique_ptr<KeDoc> doc = NewDoc();
        ASSERT_FALSE(doc->IsAutoBackupEnabled());
        ASSERT_TRUE(doc->OnOpenDocument(Fixture(row.fixture).c_str()));
        EXPECT_TRUE(doc->IsSerializationComplete());
        EXPECT_TRUE(doc->IsAutoBackupEnabled());
        EXPECT_EQ(ClassesOf(doc->GetGraphicList()), (std::vector<std::string>{"KeGraphicLine", "KeGraphicArrow"}));
        KelGraphic* stream = OnlyOfType(doc->GetGraphicList(), KelGraphic::typeStream);
        KelGraphic* arrow = OnlyOfType(doc->GetGraphicList(), KelGraphic::typeArrow);
        ASSERT_NE(stream, nullptr);
        ASSERT_NE(arrow, nullptr);
        EXPECT_EQ(arrow->GetPosition(), KePoint(500, 4));   // within range: no need to move
        EXPECT_EQ(arrow->GetOrientation(), 0);
        EXPECT_EQ(bool(static_cast<KelGraphicLine*>(stream)->IsForwardFlow()), !row.reSnapped);
        ASSERT_EQ(doc->GetAssociationMgr().GetCount(), 1);
        auto* association = dynamic_cast<KelGraphicAssociation*>(
            static_cast<KelGraphic*>(doc->GetAssociationMgr().GetHead()));
        ASSERT_NE(association, nullptr);
        EXPECT_EQ(association->GetLeader(), stream);
        EXPECT_NE(doc->GetLayerMgr()->FindLayerByName(KeString("Pipes")), nullptr);
        EXPECT_EQ(doc->AllocUniqueGraphicID(), 3u);
        EXPECT_TRUE(doc->IsNothingSelected());
        doc->DeleteContents();
    }
}

// Refused versions and a damaged views record: the open fails with the
// failed-open message and the document holds nothing, backups off, the
// serialisation left incomplete. A refusal is the archive exception of
// cause generic, the damage a short read. A body read whole before the
// damaged views record goes with the document's contents (the sanitizer
// build checks that nothing leaks).
TEST(KeDocReading, WhatCannotBeReadFailsToOpenAndLeavesTheDocumentEmpty)
{
    const struct {
        const char* fixture;
        int cause;
    } rows[] = {
        {"drawing-4.45.twd", CArchiveException::generic},
        {"drawing-4.9.twd", CArchiveException::generic},
        {"views-cut.twd", CArchiveException::endOfFile},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        std::unique_ptr<KeDoc> doc = NewDoc();
        UiScript::AnswerMessageBox(IDOK, "Failed to open document.");
        EXPECT_FALSE(doc->OnOpenDocument(Fixture(row.fixture).c_str()));
        EXPECT_EQ(UiScript::Pending(), 0u);
        EXPECT_TRUE(doc->IsEmpty());
        EXPECT_EQ(doc->GetAssociationMgr().GetCount(), 0);
        EXPECT_FALSE(doc->IsAutoBackupEnabled());
        EXPECT_FALSE(doc->IsSerializationComplete());

        CFile file(Fixture(row.fixture).c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        int cause = CArchiveException::none;
        try {
            doc->Serialize(ar);
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, row.cause);
        doc->DeleteContents();
    }
}

// While the document reads, its flag is clear: the views' update (hint 1)
// comes before the end. Stored whole, it is set again; an exception on
// the way leaves it clear.
TEST(KeDocReading, TheSerialisationFlagIsClearWhileReadingAndAfterAFailureAndSetAfterSuccess)
{
    ScratchDir dir("keser");
    std::unique_ptr<KeDoc> doc = NewDoc();
    Watcher watcher;
    doc->AddView(&watcher);
    ASSERT_TRUE(doc->OnOpenDocument(Fixture("drawing-4.44.twd").c_str()));
    ASSERT_EQ(watcher.updates.size(), 1u);
    EXPECT_EQ(watcher.updates[0].hint, 1);
    EXPECT_FALSE(watcher.updates[0].complete);
    EXPECT_TRUE(doc->IsSerializationComplete());

    UiScript::AnswerMessageBox(IDOK, "Failed to save document.");
    EXPECT_FALSE(doc->OnSaveDocument((dir / "plant.dxf").c_str()));
    EXPECT_FALSE(doc->IsSerializationComplete());
    ASSERT_TRUE(doc->OnSaveDocument((dir / "plant.twd").c_str()));
    EXPECT_TRUE(doc->IsSerializationComplete());
    EXPECT_EQ(watcher.updates.size(), 1u);   // a save updates no view
    EXPECT_EQ(UiScript::Pending(), 0u);
    doc->RemoveView(&watcher);
    doc->DeleteContents();
}

// With a view, the arrows are re-snapped as that view draws, and the tick
// count of the read lands in its task manager.
TEST(KeDocReading, AReadInAViewReSnapsAsTheViewDrawsAndRecordsItsTickCountInTheViewsTaskManager)
{
    LayerClockUseSteps(TRUE);
    std::unique_ptr<KeDoc> doc = NewDoc();
    {
        FramedView framed(doc.get(), 600, 400, RUNTIME_CLASS(KeView));
        ASSERT_NE(framed.view, nullptr);
        KelTaskMgr* tasks = framed.view->GetTaskMgr();
        ASSERT_NE(tasks, nullptr);
        LayerClockStep(5000);
        ASSERT_NE(tasks->GetTimeStamp(), ::GetTickCount());
        ASSERT_TRUE(doc->OnOpenDocument(Fixture("drawing-4.19.twd").c_str()));
        EXPECT_EQ(tasks->GetTimeStamp(), ::GetTickCount());
        auto* stream = dynamic_cast<KelGraphicLine*>(OnlyOfType(doc->GetGraphicList(), KelGraphic::typeStream));
        ASSERT_NE(stream, nullptr);
        EXPECT_FALSE(stream->IsForwardFlow());
        doc->DeleteContents();
    }
    LayerClockUseSteps(FALSE);
}

// A ".dxf" target, whatever its case, goes to the DXF writer and import,
// which the program does not have yet: a save writes nothing, not even a
// temporary, and an open of a drawing under that name does not read it as
// one. The same document saves under a drawing's name.
TEST(KeDocDxf, ADxfTargetIsNeitherWrittenNorReadAsADrawing)
{
    const std::vector<BYTE> drawing = ReadFixture(Fixture("drawing-4.44.twd"));
    for (const char* name : {"plant.dxf", "plant.DXF", "plant.Dxf"}) {
        SCOPED_TRACE(name);
        ScratchDir dir("keser");
        ProgramDrawing program;
        UiScript::AnswerMessageBox(IDOK, "Failed to save document.");
        EXPECT_FALSE(program.doc->OnSaveDocument((dir / name).c_str()));
        EXPECT_TRUE(FilesIn(dir.Path()).empty());

        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(drawing.data()),
                                                           std::streamsize(drawing.size()));
        std::unique_ptr<KeDoc> doc = NewDoc();
        UiScript::AnswerMessageBox(IDOK, "Failed to open document.");
        EXPECT_FALSE(doc->OnOpenDocument((dir / name).c_str()));
        EXPECT_TRUE(doc->IsEmpty());
        EXPECT_EQ(UiScript::Pending(), 0u);

        ASSERT_TRUE(program.doc->OnSaveDocument((dir / "plant.twd").c_str()));
        EXPECT_EQ(Slurp(dir / "plant.twd").compare(0, 3, "KEL"), 0);
    }
}

// Deleting the stream leaves placeholders in the lists, for undo; the file
// has neither the stream nor its association, but keeps the rest.
TEST(KeDocSave, GraphicsAndAssociationsMarkedDeletedAreLeftOut)
{
    ScratchDir dir("keser");
    ProgramDrawing program;
    KelGraphic* stream = program.At(0);
    KelGraphic* text = program.At(1);
    KelGraphic* arrow = program.At(2);
    KelGraphic* symbol = program.At(3);
    KelGrAssociationMgr& associations = program.doc->GetAssociationMgr();
    associations.FindOrCreateAssociationByLeader(stream)->GetMembers().AddTail(arrow);
    associations.FindOrCreateAssociationByLeader(text)->GetMembers().AddTail(symbol);
    KelGraphicList gone;
    gone.AddTail(stream);
    program.doc->DeleteGraphics(gone, 1);
    ASSERT_EQ(program.doc->GetGraphicList().GetCount(), 4);
    ASSERT_EQ(associations.GetCount(), 2);

    const std::string path = dir / "plant.twd";
    ASSERT_TRUE(program.doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(Slurp(path).find(StoredClassName("KeGraphicLine")), std::string::npos);

    std::unique_ptr<KeDoc> read = NewDoc();
    ASSERT_TRUE(read->OnOpenDocument(path.c_str()));
    EXPECT_EQ(ClassesOf(read->GetGraphicList()),
              (std::vector<std::string>{"KeGraphicText", "KeGraphicArrow", "KeGraphicSymbol"}));
    ASSERT_EQ(read->GetAssociationMgr().GetCount(), 1);
    auto* kept = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(read->GetAssociationMgr().GetHead()));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetLeader(), read->GetGraphicList().GetHead());
    EXPECT_EQ(kept->GetMembers().GetCount(), 2);
    read->DeleteContents();
    program.doc->DeleteContents();
}

// The centre of what is selected, not of the whole drawing.
TEST(KeDocReading, AReadDrawingRemembersTheCentreOfItsSelection)
{
    ScratchDir dir("keser");
    ProgramDrawing program;
    // A second stream far away, not selected.
    KelGraphicLine* far = GetLibClassCreate()->CreateLine();
    far->AddVertx(KePoint(2000, 2000), TRUE);
    far->AddVertx(KePoint(2500, 2000), TRUE);
    far->SetStyles(program.At(0)->GetBaseStyle(), program.At(0)->GetBaseStyle());
    far->SetLayer(program.At(0)->GetLayer());
    far->SetID(program.doc->AllocUniqueGraphicID());
    program.doc->GetGraphicList().AddTail(far);
    program.doc->GetGraphicList().CalcAndUpdateDisplayEnclosure(nullptr);
    program.At(0)->SetSelected(TRUE);
    const std::string path = dir / "plant.twd";
    ASSERT_TRUE(program.doc->OnSaveDocument(path.c_str()));

    std::unique_ptr<KeDoc> read = NewDoc();
    ASSERT_TRUE(read->OnOpenDocument(path.c_str()));
    EXPECT_FALSE(read->IsNothingSelected());
    ASSERT_EQ(read->GetGraphicList().GetCount(), 5);
    const KeRect streamBox = static_cast<KelGraphic*>(read->GetGraphicList().GetHead())->GetDisplayEnclosure();
    ASSERT_FALSE(streamBox.IsRectEmpty());
    EXPECT_EQ(read->GetSelectionCentre(), streamBox.Centre());
    KeRect all = streamBox;
    for (POSITION p = read->GetGraphicList().GetHeadPosition(); p;)
        all |= static_cast<KelGraphic*>(read->GetGraphicList().GetNext(p))->GetDisplayEnclosure();
    EXPECT_NE(read->GetSelectionCentre(), all.Centre());
    read->DeleteContents();
    program.doc->DeleteContents();
}
