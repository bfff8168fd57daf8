// The drawing document: its drawing area, the body it stores and reads back
// merged with the program-wide styles, damaged bodies, and the views count.

#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CException.h"
#include "platform/LayerClock.h"

#include "DocFixtures.h"
#include "ListFixtures.h"
#include "tests/support/LiveBlocks.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

TEST(KelDoc, DrawingAreaFollowsTheUnits)
{
    KelDoc doc;
    EXPECT_EQ(doc.GetPaperWdUser(), 21.0);
    EXPECT_EQ(doc.GetPaperHtUser(), 29.7);
    EXPECT_EQ(doc.GetDwgRectLP(), KeRect(-1050, -1485, 1051, 1486));
    EXPECT_EQ(doc.GetMaxRectLP(), KeRect(-6100, -6100, 6101, 6101));
    doc.SetMetric(FALSE);
    EXPECT_EQ(doc.GetFactorLP(), 254);
    EXPECT_EQ(doc.GetMaxDim(), 48.0);
    EXPECT_EQ(doc.GetMaxRectLP(), KeRect(-6096, -6096, 6097, 6097));
}

// The paper in logical units: the product rounded to a double, then
// truncated; the halves truncate towards zero.
TEST(KelDoc, TheDrawingsRectangleFollowsThePaperAndTheUnits)
{
    const struct {
        const char* name;
        BOOL metric;
        double wd, ht;
        int wdLP, htLP;
        KeRect rect;
    } rows[] = {
        {"metric A4 portrait", TRUE, 21.0, 29.7, 2100, 2970, KeRect(-1050, -1485, 1051, 1486)},
        {"metric A4 landscape", TRUE, 29.7, 21.0, 2970, 2100, KeRect(-1485, -1050, 1486, 1051)},
        {"inch letter: an odd width", FALSE, 8.5, 11.0, 2159, 2794, KeRect(-1079, -1397, 1080, 1398)},
        {"products a hair under a whole number", TRUE, 0.29, 0.57, 28, 56, KeRect(-14, -28, 15, 29)},
        {"inch products with fractions", FALSE, 1.1, 2.3, 279, 584, KeRect(-139, -292, 140, 293)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelDoc doc;
        doc.SetMetric(row.metric);
        doc.SetPaperSize(row.wd, row.ht);
        EXPECT_EQ(doc.GetDwgWdLP(), row.wdLP);
        EXPECT_EQ(doc.GetDwgHtLP(), row.htLP);
        EXPECT_EQ(doc.GetDwgRectLP(), row.rect);
        EXPECT_EQ(doc.GetWdLP(), row.metric ? 12200 : 12192);
        EXPECT_EQ(doc.GetHtLP(), doc.GetWdLP());
    }
}

TEST(KelDoc, IdentifiersStartAtOneAgainAfterDeleteContents)
{
    KelDoc doc;
    EXPECT_EQ(doc.AllocUniqueGraphicID(), 1u);
    EXPECT_EQ(doc.AllocUniqueGraphicID(), 2u);
    doc.GetGraphicList().AddTail(GetLibClassCreate()->CreateLine());
    doc.DeleteContents();
    EXPECT_TRUE(doc.IsEmpty());
    EXPECT_EQ(doc.AllocUniqueGraphicID(), 1u);
}

TEST(KelDoc, AStoredDrawingReadIntoAFreshDocumentIsTheSameDrawing)
{
    Drawing a;
    LayerClockSetTime(1000);
    const ByteVec first = StoreDoc(a.doc);
    const int texts = LiveTexts().GetCount(), lines = LiveLines().GetCount();

    KelDoc b;
    BodyValues v;
    ASSERT_EQ(ReadDoc(b, first, v), CArchiveException::none);
    EXPECT_EQ(v.saveTime, 1000u);
    EXPECT_EQ(v.old, 7u);
    EXPECT_EQ(v.value3, 8u);
    EXPECT_EQ(v.r4, 9u);
    EXPECT_EQ(v.r5, 10u);
    EXPECT_EQ(v.nextId, 8u);
    // One style per name: the read ones gave way to the live ones.
    EXPECT_EQ(LiveTexts().GetCount(), texts);
    EXPECT_EQ(LiveLines().GetCount(), lines);
    ASSERT_EQ(b.GetGraphicList().GetCount(), 7);
    auto* stream = static_cast<KelGraphic*>(b.GetGraphicList().GetHead());
    EXPECT_EQ(stream->GetBaseStyle(), a.stream->GetBaseStyle());
    ASSERT_NE(stream->GetLayer(), nullptr);
    EXPECT_EQ(b.GetLayerMgr()->FindLayerByName(KeString("Pipes")), stream->GetLayer());
    EXPECT_NE(stream->GetLayer(), a.stream->GetLayer());
    auto* text = static_cast<KelGraphic*>(b.GetGraphicList().GetAt(b.GetGraphicList().FindIndex(1)));
    KelGraphicAssociation* assoc = b.GetAssociationMgr().FindAssociationByLeader(text);
    ASSERT_NE(assoc, nullptr);
    EXPECT_TRUE(assoc->GetMembers().Find(stream) != nullptr);

    // The private library stays the drawing's, and its symbol refers to it.
    KelSymbolLibrary* library = b.GetOptions()->GetDocSymLibMgr()->FindSymLibByName(KeString("Private"));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetLibGlobalOptions()->GetSymLibMgr()->FindSymLibByName(KeString("Private")), nullptr);
    auto* symbol = static_cast<KelGraphic*>(b.GetGraphicList().GetTail());
    ASSERT_NE(symbol->GetBaseStyle(), nullptr);
    EXPECT_NE(symbol->GetBaseStyle(), a.symbol->GetBaseStyle());
    EXPECT_TRUE(library->IsSymDefInLib(static_cast<KelSymDef*>(symbol->GetBaseStyle())));

    LayerClockSetTime(2000);
    ExpectSameButTheSaveTime(first, StoreDoc(b));
}

namespace {

// The first read of a process makes lasting state (what the archive learns
// of classes, the program-wide styles): one whole read comes first.
void ReadOnceUnmeasured(const ByteVec& whole)
{
    KelDoc b;
    BodyValues v;
    ASSERT_EQ(ReadDoc(b, whole, v), CArchiveException::none);
}

// Read into a fresh document, bytes end in the archive exception, with the
// lists as they were and no block of the read kept, nor a vertex of their
// pool, which neither the block count nor the leak checker sees.
void ExpectRefusedKeepingNothing(const ByteVec& bytes)
{
    const size_t vertices = KelGrLineVertx::GetLiveInPool();
    const int64_t kept = BlocksKeptBy([&] {
        KelDoc b;
        BodyValues v;
        EXPECT_NE(ReadDoc(b, bytes, v), CArchiveException::none);
        EXPECT_TRUE(b.GetGraphicList().IsEmpty());
        EXPECT_TRUE(b.GetAssociationMgr().IsEmpty());
    });
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(KelGrLineVertx::GetLiveInPool(), vertices);
}

} // namespace

// Bodies a damaged file could hold, made by storing lists no drawing has:
// each ends in the archive exception with the lists as they were.
TEST(KelDoc, DamagedBodiesEndInTheArchiveExceptionWithNothingKept)
{
    Drawing a;
    KelGraphicList onlyGraphics, onlyStream, assocInGraphics, graphicInAssocs, noAssocs;
    for (POSITION p = a.doc.GetGraphicList().GetHeadPosition(); p;)
        onlyGraphics.AddTail(a.doc.GetGraphicList().GetNext(p));
    onlyStream.AddTail(a.stream);
    assocInGraphics = onlyGraphics;
    assocInGraphics.AddTail(a.doc.GetAssociationMgr().GetHead());
    graphicInAssocs.AddTail(a.arrow);
    KelGraphicAssociation leaderless;

    KelGraphicList leaderlessList;
    leaderlessList.AddTail(&leaderless);
    KelLayer stray(KeString("Stray"));
    KelGraphic* strayed = a.arrow->Clone();
    strayed->SetLayer(&stray);
    KelGraphicList strayList;
    strayList.AddTail(strayed);
    const ByteVec whole = StoreDoc(a.doc);
    const struct { const char* name; ByteVec bytes; } rows[] = {
        {"an association among the graphics", StoreBody(a.doc, assocInGraphics, noAssocs)},
        {"a graphic among the associations", StoreBody(a.doc, onlyGraphics, graphicInAssocs)},
        {"an association without a leader", StoreBody(a.doc, onlyGraphics, leaderlessList)},
        {"an association member that is no graphic read",
         StoreBody(a.doc, onlyStream, a.doc.GetAssociationMgr())},
        {"a graphic on a layer the drawing does not hold", StoreBody(a.doc, strayList, noAssocs)},
        {"a body cut short", ByteVec(whole.begin(), whole.end() - 3)},
    };
    ReadOnceUnmeasured(whole);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectRefusedKeepingNothing(row.bytes);
    }
    leaderlessList.RemoveAll();
    delete strayed;
}

TEST(KelDoc, ABodyCutAtAnyLengthIsRefusedKeepingNothing)
{
    Drawing a;
    const ByteVec whole = StoreDoc(a.doc);
    ReadOnceUnmeasured(whole);
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        ExpectRefusedKeepingNothing(ByteVec(whole.begin(), whole.begin() + long(n)));
    }
}

TEST(KelDoc, ViewsRecordsOfNoneReadNothingAndTooManyAreRefused)
{
    KelDoc doc;
    Bytes none;
    none.u16(0).u8(0x5A);
    LoadBytes(none.v, [&](KeArchive& ar) {
        doc.LoadViews(ar);
        BYTE next = 0;
        ar.ReadByte(next);
        EXPECT_EQ(next, 0x5A);
    });
    Bytes many;
    many.u16(33);
    EXPECT_EQ(LoadCause(many.v, [&](KeArchive& ar) { doc.LoadViews(ar); }), CArchiveException::badIndex);
    // 32 records, each a grid (spacing 50.0, shown) and no placement, are
    // read past without a view to take them.
    Bytes most;
    most.u16(32);
    for (int i = 0; i < 32; ++i)
        most.u32(0).u32(0x40490000).u8(1).u16(0);
    most.u8(0x5A);
    LoadBytes(most.v, [&](KeArchive& ar) {
        doc.LoadViews(ar);
        BYTE next = 0;
        ar.ReadByte(next);
        EXPECT_EQ(next, 0x5A);
    });
    most.v.resize(most.v.size() - 2);
    EXPECT_EQ(LoadCause(most.v, [&](KeArchive& ar) { doc.LoadViews(ar); }), CArchiveException::endOfFile);
    // With no drawing view the stored count is 0.
    const ByteVec stored = StoreBytes([&](KeArchive& ar) { doc.StoreViews(ar); });
    EXPECT_EQ(stored, (ByteVec{0, 0}));
}

// The older versions that undo keeps of graphics and of associations go
// with DeleteContents and with the document.
TEST(KelDoc, UndoVersionsOfGraphicsAndAssociationsAreFreed)
{
    { Drawing warm; }   // the program-wide styles stay
    for (bool deleteContents : {true, false}) {
        SCOPED_TRACE(deleteContents ? "DeleteContents" : "destruction");
        int64_t undone = 0;
        const int64_t kept = BlocksKeptBy([&] {
            Drawing a;
            a.doc.GetUndoMgr().GetActionNo();
            undone = BlocksKeptBy([&] {
                a.doc.GetGraphicList().CreateUndoObjects(1);
                a.doc.GetAssociationMgr().CreateUndoObjects(1);
            });
            if (deleteContents) {
                const int64_t left = BlocksKeptBy([&] { a.doc.DeleteContents(); });
                EXPECT_TRUE(a.doc.IsEmpty());
                EXPECT_TRUE(a.doc.GetAssociationMgr().IsEmpty());
                EXPECT_EQ(a.doc.AllocUniqueGraphicID(), 1u);
                EXPECT_LT(left, 0);
            }
        });
        EXPECT_GT(undone, 0) << "no undo versions were made";
        EXPECT_EQ(kept, 0) << "undo versions outlived the drawing";
    }
}

// An independent decoder of the body's fixed fields reads what Store wrote.
TEST(KelDoc, TheBodysFixedFieldsDecodeIndependently)
{
    KelDoc doc;
    doc.SetBodyValues(0x11223344, 5, 6, 7);
    doc.SetUniqueGraphicID(42);
    doc.SetMetric(FALSE);
    doc.SetPaperSize(11.0, 8.5);
    LayerClockSetTime(1234567);
    const std::string out = RunPythonDecoder(TW_DETECT_FIXTURES "/decode-body.py", StoreDoc(doc));
    EXPECT_EQ(out, "1234567\n287454020\n5\n6\n7\n42\n1\n11.0\n8.5\n");
}

// Only libraries own definitions: a layer's definition that none of the
// body's libraries holds would be owned by nobody once read.
TEST(KelDoc, ALayersDefinitionNoLibraryHoldsEndsTheRead)
{
    for (bool active : {false, true}) {
        SCOPED_TRACE(active ? "the active definition" : "a definition of the list");
        Drawing a;
        KelSymDef loose;
        loose.SetName(KeString("Loose"));
        KelLayer* pipes = a.doc.GetLayerMgr()->FindLayerByName(KeString("Pipes"));
        ASSERT_NE(pipes, nullptr);
        if (active)
            pipes->SetActiveSymDef(&loose);
        else
            pipes->GetSymDefList()->AddTail(&loose);
        const ByteVec bytes = StoreDoc(a.doc);
        pipes->GetSymDefList()->RemoveAll();
        pipes->SetActiveSymDef(nullptr);

        KelDoc b;
        BodyValues v;
        EXPECT_EQ(ReadDoc(b, bytes, v), CArchiveException::badIndex);
        EXPECT_TRUE(b.GetGraphicList().IsEmpty());
    }
    // A definition of the drawing's own library stays on the layer.
    Drawing a;
    KelLayer* pipes = a.doc.GetLayerMgr()->FindLayerByName(KeString("Pipes"));
    pipes->AddSymDef(static_cast<KelSymDef*>(a.symbol->GetBaseStyle()));
    KelDoc b;
    BodyValues v;
    ASSERT_EQ(ReadDoc(b, StoreDoc(a.doc), v), CArchiveException::none);
    KelLayer* read = b.GetLayerMgr()->FindLayerByName(KeString("Pipes"));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetSymDefList()->GetCount(), 1);
    EXPECT_TRUE(b.GetOptions()->GetDocSymLibMgr()->IsSymDefInLib(
        static_cast<KelSymDef*>(read->GetSymDefList()->GetHead())));
}

// A body (found by fuzzing) whose layer brings a definition of its own and
// that breaks off before any library takes it: only the failed read can
// free the definition.
TEST(KelDoc, ABodyBrokenAfterALayersOwnDefinitionFreesIt)
{
    const ByteVec bytes = ReadFixture(TW_DETECT_FIXTURES "/body-cut-after-layer-definition.bin");
    ASSERT_FALSE(bytes.empty());

    { KelDoc warm; }
    const int64_t kept = BlocksKeptBy([&] {
        KelDoc doc;
        BodyValues v;
        EXPECT_NE(ReadDoc(doc, bytes, v), CArchiveException::none);
        EXPECT_TRUE(doc.GetGraphicList().IsEmpty());
    });
    EXPECT_EQ(kept, 0) << "the layer's own definition outlived the read";
}
