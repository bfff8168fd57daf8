// Drawings read through the document: the older versions of the body, and
// round trips of a drawing holding embedded objects and of one holding
// snap markers, symbols' snap points and its snap priorities. Each read
// drawing, stored again, gives the first bytes but for the save time.

#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicOle.h"
#include "diagcore/model/KelGraphicSnap.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "platform/CException.h"
#include "platform/LayerClock.h"

#include "DocFixtures.h"
#include "OleFixtures.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// a stored at one time, read into b, and b stored at another: the same
// bytes but for the save time.
void ExpectTheSameDrawingReadInto(KelDoc& a, KelDoc& b)
{
    LayerClockSetTime(1000);
    const ByteVec first = StoreDoc(a);
    BodyValues v;
    ASSERT_EQ(ReadDoc(b, first, v), CArchiveException::none);
    LayerClockSetTime(2000);
    ExpectSameButTheSaveTime(first, StoreDoc(b));
}

std::vector<KelGraphic*> OfType(KelGraphicList& list, DWORD type)
{
    std::vector<KelGraphic*> out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (g->GetGraphicType() == type)
            out.push_back(g);
    }
    return out;
}

std::vector<DWORD> TypesOf(KeObjList<KelSnapOption>& list)
{
    std::vector<DWORD> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(static_cast<KelSnapOption*>(list.GetNext(p))->GetType());
    return out;
}

} // namespace

// Bodies as 4.42 and 4.43 wrote them (fixtures/make-older-bodies.py,
// from the format's tables): before 4.44 the options lack the fifth flag
// byte (AllowUserToPlace keeps its value from construction), before 4.43
// the private libraries (the document keeps its own empty manager); the
// rest reads as it stands.
TEST(KelDocVersions, DrawingsOfTheTwoVersionsBeforeTheLastReadWithDefaultsForWhatTheyLack)
{
    const struct {
        const char* fixture;
        BYTE minor;
        bool privateLibraries;
    } rows[] = {
        {"drawing-4.43.bin", 43, true},
        {"drawing-4.42.bin", 42, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        const ByteVec bytes = ReadFixture(std::string(TW_DETECT_FIXTURES "/") + row.fixture);
        KelDoc b;
        b.GetOptions()->SetAllowUserToPlace(FALSE);
        KelSymLibMgr* ownLibs = b.GetOptions()->GetDocSymLibMgr();
        BodyValues v;
        ASSERT_EQ(ReadDoc(b, bytes, v, row.minor), CArchiveException::none);
        KelDocOptions& read = *b.GetOptions();
        EXPECT_FALSE(read.IsAllowUserToPlace());   // not in the file: kept
        EXPECT_EQ(read.GetClashGap(), 25);
        EXPECT_TRUE(read.IsShowSnapPoints());
        EXPECT_FALSE(read.IsCornerHandlesActive());   // on when made, off in the file
        EXPECT_EQ(read.GetColors().GetGridColor(), RGB(1, 2, 3));
        EXPECT_EQ(v.saveTime, 1000u);
        EXPECT_EQ(v.old, 7u);
        EXPECT_EQ(v.value3, 8u);
        EXPECT_EQ(v.r4, 9u);
        EXPECT_EQ(v.r5, 10u);
        EXPECT_EQ(v.nextId, 4u);
        EXPECT_FALSE(b.IsMetric());
        EXPECT_EQ(b.GetPaperHtUser(), 8.5);
        EXPECT_EQ(TypesOf(read.GetSnapMgr()->GetSnapLineOptionList()),
                  (std::vector<DWORD>{KelSnapOption::typeLine, KelSnapOption::typeGrid}));

        KelLayer* pipes = b.GetLayerMgr()->FindLayerByName(KeString("Pipes"));
        ASSERT_NE(pipes, nullptr);
        ASSERT_EQ(b.GetGraphicList().GetCount(), 3);
        for (POSITION p = b.GetGraphicList().GetHeadPosition(); p;)
            EXPECT_EQ(static_cast<KelGraphic*>(b.GetGraphicList().GetNext(p))->GetLayer(), pipes);
        KelGraphicList& graphics = b.GetGraphicList();
        auto* stream = static_cast<KelGraphic*>(graphics.GetAt(graphics.FindIndex(0)));
        auto* text = dynamic_cast<KelGraphicText*>(static_cast<KelGraphic*>(graphics.GetAt(graphics.FindIndex(1))));
        ASSERT_EQ(stream->GetGraphicType(), DWORD(KelGraphic::typeStream));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(static_cast<KelGraphic*>(graphics.GetTail())->GetGraphicType(), DWORD(KelGraphic::typeArrow));
        ASSERT_EQ(stream->GetListOfVertx().GetCount(), 2);
        EXPECT_EQ(static_cast<KelGrLineVertx*>(stream->GetListOfVertx().GetTail())->GetPoint(), KePoint(500, 200));
        EXPECT_EQ(std::string(text->GetText()), "Feed");
        EXPECT_EQ(text->GetID(), 2u);
        KelGraphicAssociation* assoc = b.GetAssociationMgr().FindAssociationByLeader(text);
        ASSERT_NE(assoc, nullptr);
        EXPECT_TRUE(assoc->GetMembers().Find(stream) != nullptr);

        KelSymLibMgr* libs = read.GetDocSymLibMgr();
        if (row.privateLibraries) {
            EXPECT_NE(libs, ownLibs);   // the one read
            EXPECT_NE(libs->FindSymLibByName(KeString("Private")), nullptr);
        } else {
            EXPECT_EQ(libs, ownLibs);   // kept, not read
            EXPECT_EQ(libs->GetCount(), 0);
        }
    }
}

// Two graphics sharing an embedded item and one with an item of its own:
// the items come back in the reading document, shared as they were.
TEST(KelDocRoundTrip, ADrawingWithEmbeddedObjectsIsTheSameDrawing)
{
    using namespace ole_test;
    Drawing a;
    ItemFields plan;
    plan.cx = 1270;
    plan.cy = 635;
    plan.name = "plan.txt";
    plan.data = {'p', 'l', 'a', 'n'};
    KelContainer* shared = ItemFromRecord(a.doc, plan);
    KelContainer* own = ItemFromRecord(a.doc, ItemFields{});
    a.Add(new KelGraphicOle(shared, KeRect(0, 0, 128, 64)));
    a.Add(new KelGraphicOle(shared, KeRect(500, 0, 628, 64)));
    a.Add(new KelGraphicOle(own, KeRect(0, 500, 20, 520)));

    KelDoc b;
    ExpectTheSameDrawingReadInto(a.doc, b);

    const std::vector<KelGraphic*> read = OfType(b.GetGraphicList(), KelGraphic::typeOLEItem);
    ASSERT_EQ(read.size(), 3u);
    auto* o1 = static_cast<KelGraphicOle*>(read[0]);
    auto* o2 = static_cast<KelGraphicOle*>(read[1]);
    auto* o3 = static_cast<KelGraphicOle*>(read[2]);
    EXPECT_EQ(b.GetItemCount(), 2);
    ASSERT_NE(o1->GetItem(), nullptr);
    EXPECT_EQ(o1->GetItem(), o2->GetItem());
    EXPECT_NE(o1->GetItem(), o3->GetItem());
    EXPECT_EQ(o1->GetItem()->GetDocument(), &b);
    EXPECT_EQ(o1->GetItem()->GetDisplayName(), "plan.txt");
    EXPECT_EQ(o1->GetItem()->GetNativeData(), plan.data);
    EXPECT_EQ(o2->GetDisplayEnclosure(), KeRect(500, 0, 628, 64));
    EXPECT_NE(o1->GetLayer(), nullptr);
    EXPECT_EQ(o1->GetLayer(), b.GetLayerMgr()->FindLayerByName(KeString("Pipes")));
}

// Snap markers, a symbol whose definition has snap points, and snap
// priorities in an order of the drawing's own.
TEST(KelDocRoundTrip, SnapMarkersSnapPointsAndPrioritiesComeBack)
{
    Drawing a;
    auto* def = static_cast<KelSymDef*>(a.symbol->GetBaseStyle());
    def->AddSnapPoint(KePoint(0, 10));
    def->AddSnapPoint(KePoint(20, -5));
    const KePoint markers[] = {KePoint(30, 40), KePoint(-70, 5)};
    for (const KePoint& at : markers) {
        auto* m = new KelGraphicSnap;
        m->SetPosition(at);
        a.Add(m);
    }
    KelSnapMgr* snaps = a.doc.GetOptions()->GetSnapMgr();
    snaps->CreateDefaultSnapOptions();
    KeObjList<KelSnapOption>& lines = snaps->GetSnapLineOptionList();
    ASSERT_GE(lines.GetCount(), 2);
    lines.AddTail(lines.RemoveHead());
    snaps->GetSnapArrowOptionList().DeleteAll();   // an empty list stays empty

    KelDoc b;
    ExpectTheSameDrawingReadInto(a.doc, b);

    const std::vector<KelGraphic*> read = OfType(b.GetGraphicList(), KelGraphic::typeSnap);
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(read[i]->GetPosition(), markers[i]);

    const std::vector<KelGraphic*> symbols = OfType(b.GetGraphicList(), KelGraphic::typeSymbol);
    ASSERT_EQ(symbols.size(), 1u);
    auto* symbol = static_cast<KelGraphicSymbol*>(symbols[0]);
    ASSERT_EQ(symbol->GetSnapPointCount(), 2);
    for (WORD i = 0; i < 2; ++i) {
        KePoint was, now;
        ASSERT_TRUE(static_cast<KelGraphicSymbol*>(a.symbol)->GetSnapPointPos(i, was));
        ASSERT_TRUE(symbol->GetSnapPointPos(i, now));
        EXPECT_EQ(now, was) << "snap point " << i;
    }

    KelSnapMgr* back = b.GetOptions()->GetSnapMgr();
    ASSERT_NE(back, snaps);
    for (int i = 0; i < KelSnapMgr::listCount; ++i)
        EXPECT_EQ(TypesOf(back->GetList(i)), TypesOf(snaps->GetList(i))) << "list " << i;
    EXPECT_TRUE(back->GetSnapArrowOptionList().IsEmpty());
}
