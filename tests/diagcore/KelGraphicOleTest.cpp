// The embedded-object graphic and its item: the enclosure its extent and
// scales give, sharing the item between copies, storing and reading back
// shared items, damaged item records inside a drawing, drawing with the
// tracker frame, and opening through a scripted desktop.
#include "diagcore/model/KelGraphicOle.h"
#include "platform/OleItemRecord.h"

#include "OleFixtures.h"
#include "tests/platform/OleTestSupport.h"
#include "tests/platform/PngFixture.h"
#include "tests/support/LiveBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace ole_test;

// How often a byte sequence occurs in another.
int Occurrences(const ByteVec& haystack, const ByteVec& needle)
{
    // A match moves the search on by one byte, not by the needle's length, so overlapping matches
    // count too: "aa" occurs twice in "aaa". When nothing is left, std::search returns the end and
    // the loop stops.
    int n = 0;
    for (auto it = haystack.begin(); (it = std::search(it, haystack.end(), needle.begin(), needle.end())) != haystack.end();
         ++it)
        ++n;
    return n;
}

// The sides are in hundredths of a millimetre, so 5000 is 5 cm. The remaining fields keep their
// defaults, which lets a row differ from a plain item in its extent alone.
ItemFields WithExtent(LONG cx, LONG cy)
{
    ItemFields f;
    f.cx = cx;
    f.cy = cy;
    return f;
}

TEST(KelGraphicOle, EnclosureIsTheExtentUnderTheScalesAroundThePosition)
{
    // The icon row carries the same extent as the "5 cm by 3 cm" row but must come out as 200 x
    // 200, which shows that the extent is passed over for this aspect and not merely absent.
    ItemFields icon = WithExtent(5000, 3000);
    icon.aspect = DVASPECT_ICON;
    // The expected box follows from integer steps: the side is the extent in tenths of a
    // millimetre times the scale, left is the position minus half the side, and right is left plus
    // the side plus 1. For 1239 that is 123, then 1000 - 61 = 939, then 939 + 123 + 1 = 1063. In
    // the saturated row the sum runs from left to right, starting negative, so the expectation
    // itself doesn't overflow.
    const struct {
        const char* name;
        bool item;
        ItemFields fields;
        float hscale, vscale;
        KeRect enclosure;
    } rows[] = {
        // No extent: 200 x 200, so (1000 - 100, ...) to (900 + 200 + 1, ...).
        {"no item", false, {}, 1.0f, 1.0f, KeRect(900, 900, 1101, 1101)},
        {"an item without an extent", true, {}, 1.0f, 1.0f, KeRect(900, 900, 1101, 1101)},
        {"horizontal scale 2", true, {}, 2.0f, 1.0f, KeRect(800, 900, 1201, 1101)},
        {"vertical scale 0.5", true, {}, 1.0f, 0.5f, KeRect(900, 950, 1101, 1051)},
        {"5 cm by 3 cm", true, WithExtent(5000, 3000), 1.0f, 1.0f, KeRect(750, 850, 1251, 1151)},
        // 1239 and 999 hundredths are 123 and 99 units; halves truncate.
        {"extent truncated", true, WithExtent(1239, 999), 1.0f, 1.0f, KeRect(939, 951, 1063, 1051)},
        {"shown as an icon: no extent", true, icon, 1.0f, 1.0f, KeRect(900, 900, 1101, 1101)},
        // 200 x 0.3f is a hair over 60.
        {"scale product truncated", true, {}, 0.3f, 0.3f, KeRect(970, 970, 1031, 1031)},
        // The width saturates at 2^31 - 1 instead of overflowing.
        {"a scale no drawing could use", true, {}, 1e30f, 1.0f,
         KeRect(1000 - 1073741823, 900, 1000 - 1073741823 + 2147483647 + 1, 1101)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        COleDocument document;
        // The document owns the item and is declared before the graphic, so the graphic is
        // destroyed first and never points at a freed item.
        KelContainer* item = row.item ? ItemFromRecord(document, row.fields) : nullptr;
        // The rectangle here is a placeholder. The position and scales set next, with the item's
        // extent, decide the enclosure once it is calculated.
        KelGraphicOle g(item, KeRect(0, 0, 1, 1));
        g.SetPosition(KePoint(1000, 1000));
        g.SetScale(row.hscale, row.vscale);
        Canvas canvas(4, 4);
        g.CalcAndUpdateDisplayEnclosure(&canvas.draw);
        EXPECT_EQ(g.GetDisplayEnclosure(), row.enclosure);
    }
}

TEST(KelGraphicOle, MadeOnARectangleCentredInIt)
{
    // Right and bottom lie one past the last pixel, so the centre is (10 + 199) / 2 = 104. The
    // given rectangle is kept as it is, although it is 190 wide and the extent without an item is
    // still 200.
    KelGraphicOle g(nullptr, KeRect(10, 10, 200, 200));
    EXPECT_EQ(g.GetPosition(), KePoint(104, 104));
    EXPECT_EQ(g.GetDisplayEnclosure(), KeRect(10, 10, 200, 200));
    EXPECT_EQ(g.GetGraphicType(), DWORD(KelGraphic::typeOLEItem));
    SIZE e{0, 0};
    g.GetExtentLP(e);
    EXPECT_EQ(e.cx, 200);
    EXPECT_EQ(e.cy, 200);
}

TEST(KelGraphicOle, CopiesShareTheItemAndTheDocumentFreesIt)
{
    // Once unmeasured: the first item makes the layer's lasting state.
    { COleDocument warm; ItemFromRecord(warm, WithExtent(2000, 1000)); }
    const int64_t kept = BlocksKeptBy([&] {
        // The document is on the heap so that it can be destroyed inside the measured block.
        // Otherwise its item would still be counted as kept.
        auto document = std::make_unique<COleDocument>();
        KelContainer* item = ItemFromRecord(*document, WithExtent(2000, 1000));
        auto* g = new KelGraphicOle(item, KeRect(0, 0, 10, 10));
        g->SetID(7);
        std::unique_ptr<KelGraphic> clone(g->Clone());
        auto* copy = dynamic_cast<KelGraphicOle*>(clone.get());
        // Inside the lambda a failed ASSERT returns from the lambda, not from the test. The lambda
        // must therefore return nothing.
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetItem(), item);
        EXPECT_EQ(copy->GetID(), 7u);
        // Assignment is checked beside Clone because each has its own way of copying the item
        // pointer. This graphic lives on the stack and outlasts the other two, so it can still ask
        // the item for its extent after they are gone.
        KelGraphicOle assigned;
        assigned = *g;
        EXPECT_EQ(assigned.GetItem(), item);

        clone.reset();
        delete g;
        // The item outlives its graphics: the document still lists it.
        EXPECT_EQ(document->GetItemCount(), 1);
        SIZE e{0, 0};
        assigned.GetExtentLP(e);
        EXPECT_EQ(e.cx, 200);
        // The pointer is dropped before the document frees the item, since this graphic is
        // destroyed only when the lambda ends and would hold a dangling pointer until then.
        assigned.SetItem(nullptr);
        document.reset();
    });
    EXPECT_EQ(kept, 0) << "the document kept its item";
}

TEST(KelGraphicOle, SharedItemsAreStoredOnceAndReadBackShared)
{
    COleDocument document;
    // An extent of 1270 by 635 reads back as 127 by 63, the second side losing its half. Picture
    // and native data hold the same bytes here, but they are stored as separate blocks.
    ItemFields picture = WithExtent(1270, 635);
    picture.type = "png";
    picture.name = "plan.png";
    picture.data = png_fixture::Solid(48, 24, kRed);
    picture.image = picture.data;
    KelContainer* a = ItemFromRecord(document, picture);
    KelContainer* b = ItemFromRecord(document, ItemFields{});
    KelGraphicOle g1(a, KeRect(0, 0, 128, 64)), g2(a, KeRect(500, 0, 628, 64)), g3(b, KeRect(0, 500, 20, 520));
    // The casts to the base pointer select the archive's polymorphic insertion, which notes each
    // object it has written. The second graphic then refers back to item a instead of writing it
    // again.
    const ByteVec bytes = StoreWith([&](KeArchive& ar) {
        ar << static_cast<const KelGraphic*>(&g1) << static_cast<const KelGraphic*>(&g2)
           << static_cast<const KelGraphic*>(&g3);
    });
    Bytes name;
    // The name is built in the archive's own encoding. Two items of this class are stored, so a
    // second occurrence would mean that the class was not reused.
    name.className("KelContainer");
    EXPECT_EQ(Occurrences(bytes, name.v), 1);   // the class once, then its index

    COleDocument loadedInto;
    std::unique_ptr<KelGraphic> r1, r2, r3;
    ASSERT_EQ(LoadCauseAt(bytes, 4, 44,
                          [&](KeArchive& ar) {
                              // The document must be set before the first read, because an item
                              // joins it while loading. Without one the read fails, as the last
                              // row of the damage test shows.
                              ar.GetArchive()->m_pDocument = &loadedInto;
                              KelGraphic* p = nullptr;
                              ar >> p;
                              // Each graphic gets its owner before the next is read, so an
                              // exception from a later read doesn't leak the earlier ones.
                              r1.reset(p);
                              ar >> p;
                              r2.reset(p);
                              ar >> p;
                              r3.reset(p);
                          }),
              CArchiveException::none);
    auto* l1 = dynamic_cast<KelGraphicOle*>(r1.get());
    auto* l2 = dynamic_cast<KelGraphicOle*>(r2.get());
    auto* l3 = dynamic_cast<KelGraphicOle*>(r3.get());
    ASSERT_TRUE(l1 && l2 && l3);
    ASSERT_NE(l1->GetItem(), nullptr);
    EXPECT_EQ(l1->GetItem(), l2->GetItem());
    EXPECT_NE(l1->GetItem(), l3->GetItem());
    // Three graphics bring back two items, as the shared one joins the document once.
    EXPECT_EQ(loadedInto.GetItemCount(), 2);
    EXPECT_EQ(l1->GetItem()->GetDocument(), &loadedInto);
    EXPECT_EQ(l2->GetDisplayEnclosure(), KeRect(500, 0, 628, 64));

    const KelContainer* back = l1->GetItem();
    EXPECT_EQ(back->GetType(), OT_EMBEDDED);
    EXPECT_EQ(back->GetNativeType(), "png");
    EXPECT_EQ(back->GetDisplayName(), "plan.png");
    EXPECT_EQ(back->GetNativeData(), picture.data);
    EXPECT_TRUE(back->HasPresentation());
    SIZE e{0, 0};
    l1->GetExtentLP(e);
    EXPECT_EQ(e.cx, 127);
    EXPECT_EQ(e.cy, 63);
    EXPECT_EQ(l3->GetItem()->GetNativeData(), ItemFields{}.data);
}

TEST(KelGraphicOle, DamagedItemsInADrawingAreRefused)
{
    ItemFields later;
    later.version = 2;
    ItemFields bigImage;
    bigImage.image = png_fixture::StatedOnly(5000, 10);
    // With the data cleared and no image, the record ends in two four-byte lengths. That is why
    // the row below can overwrite the data length at eight bytes from the end.
    ItemFields hugeData;
    hugeData.data.clear();
    const struct {
        const char* name;
        ByteVec bytes;
        bool withDocument;
        int cause;
    } rows[] = {
        {"a later item version",
         [&] { Bytes b; NewOleGraphicHead(b, 0, 0).u8(0x80).className("KelContainer"); return ItemRecord(b, later).v; }(),
         true, CArchiveException::badSchema},
        {"an item cut short",
         [&] {
             Bytes b;
             NewOleGraphicHead(b, 0, 0).u8(0x80).className("KelContainer");
             ItemRecord(b, ItemFields{});
             // Three of the last length's four bytes are dropped, so the file ends inside a number
             // and not between two fields.
             b.v.resize(b.v.size() - 3);
             return b.v;
         }(),
         true, CArchiveException::endOfFile},
        {"native data longer than the file",
         [&] {
             Bytes b;
             NewOleGraphicHead(b, 0, 0).u8(0x80).className("KelContainer");
             ItemRecord(b, hugeData);
             // The data length sits before the empty data and image blocks.
             const DWORD stated = kMaxOleDataBytes;   // allowed, but not there
             for (int i = 0; i < 4; ++i)
                 b.v[b.v.size() - 8 + size_t(i)] = BYTE(stated >> (8 * i));
             return b.v;
         }(),
         true, CArchiveException::endOfFile},
        {"an image over the size limit",
         [&] { Bytes b; NewOleGraphicHead(b, 0, 0).u8(0x80).className("KelContainer"); return ItemRecord(b, bigImage).v; }(),
         true, CArchiveException::generic},
        {"a graphic where the item should be",
         [&] {
             Bytes b;
             // The tag 0x80 brings a new class by name. This one exists and its object is well
             // formed, so what fails is the check that it is an item; the two zero bytes at the
             // end are its null styles.
             NewOleGraphicHead(b, 0, 0).u8(0x80).className("KeTestGraphic");
             GraphicHead(b, GraphicRecord{});
             return b.u8(0x00).u8(0x00).v;
         }(),
         true, CArchiveException::badClass},
        {"an item read into no document",
         [&] { Bytes b; NewOleGraphicHead(b, 0, 0).u8(0x80).className("KelContainer"); return ItemRecord(b, ItemFields{}).v; }(),
         false, CArchiveException::generic},
    };
    // The row with a graphic in the item's place constructs a KeTestGraphic before it is refused.
    // The count shows whether that object was freed again.
    const int graphicsBefore = KeTestGraphic::s_alive;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        COleDocument document;
        const int cause = LoadCauseAt(row.bytes, 4, 44, [&](KeArchive& ar) {
            // The last row leaves the archive without a document. The local one is still checked
            // below and must stay empty there too.
            if (row.withDocument)
                ar.GetArchive()->m_pDocument = &document;
            KelGraphic* g = nullptr;
            ar >> g;
            // Reached only if the read succeeds. A refused record throws at the line above, and
            // LoadCauseAt turns the exception into the cause that is compared.
            delete g;
        });
        EXPECT_EQ(cause, row.cause);
        EXPECT_EQ(document.GetItemCount(), 0);   // the refused item went with its record
        EXPECT_EQ(KeTestGraphic::s_alive, graphicsBefore);
    }
}

// A graphic on (10, 10, 50, 40) showing a red picture, on a fresh canvas.
struct PictureScene {
    explicit PictureScene(BYTE itemType = OT_EMBEDDED)
    {
        ItemFields f;
        f.itemType = itemType;
        // A link's data holds the path of its file instead of the content. The image is set for
        // both kinds, so the two frame tests differ in the item type and not in the picture.
        if (itemType == OT_LINK) {
            const std::string path = "/nowhere/plan.png";
            f.data.assign(path.begin(), path.end());
        }
        f.image = png_fixture::Solid(4, 4, kRed);
        item = ItemFromRecord(document, f);
        graphic = std::make_unique<KelGraphicOle>(item, KeRect(10, 10, 50, 40));
    }
    // Members are destroyed in reverse order, so the graphic goes before the document that frees
    // its item. Moving the document below the graphic would turn that round.
    COleDocument document;
    KelContainer* item = nullptr;
    std::unique_ptr<KelGraphicOle> graphic;
    // The canvas leaves ten pixels free on each side of the enclosure, so ink outside it would
    // show in the ink box.
    Canvas canvas{60, 50};
};

// The frame sits one pixel inside the enclosure: (11, 11) to (48, 38).
bool OnFrame(int x, int y)
{
    return ((x == 11 || x == 48) && y >= 11 && y <= 38) || ((y == 11 || y == 38) && x >= 11 && x <= 48);
}

// The counts split the enclosure by place and colour. A pixel of an unexpected colour lands in
// other, which the picture tests want at zero.
struct FramePixels {
    int frameBlack = 0, frameRed = 0, insideBlack = 0, insideRed = 0, other = 0;
};

FramePixels Survey(Canvas& canvas)
{
    FramePixels p;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 50; ++x) {
            const COLORREF c = canvas.At(x, y);
            // Columns 12 to 47 and rows 12 to 37 give 36 x 26 = 936 inner pixels. With 128 on the
            // frame and 136 on the outer edge that makes the full 40 x 30 = 1200.
            const bool inside = x > 11 && x < 48 && y > 11 && y < 38;
            if (OnFrame(x, y))
                (c == kBlack ? p.frameBlack : c == kRed ? p.frameRed : p.other)++;
            else if (inside)
                (c == kBlack ? p.insideBlack : c == kRed ? p.insideRed : p.other)++;
            else
                p.other += c != kRed;   // the enclosure's own edge keeps the picture
        }
    return p;
}

// The frame is 38 columns by 28 rows. Its four corners belong to two sides each and are taken off
// once, which leaves 128.
constexpr int kFramePixels = 2 * (38 + 28) - 4;

TEST(KelGraphicOle, DrawsThePictureAndASolidFrameForAnEmbeddedItem)
{
    PictureScene scene;
    scene.graphic->Draw(&scene.canvas.draw, FALSE);
    const RECT box = scene.canvas.InkBox();
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 50);
    EXPECT_EQ(box.bottom, 40);
    const FramePixels p = Survey(scene.canvas);
    EXPECT_EQ(p.frameBlack, kFramePixels);
    EXPECT_EQ(p.insideBlack, 0);
    EXPECT_EQ(p.insideRed, 36 * 26);
    EXPECT_EQ(p.other, 0);

    // Drawing with TRUE erases: all 3000 pixels must be white again, the frame included.
    scene.graphic->Draw(&scene.canvas.draw, TRUE);
    EXPECT_EQ(scene.canvas.Count(kWhite), 60 * 50);
}

TEST(KelGraphicOle, ALinkHasADottedFrame)
{
    PictureScene scene(OT_LINK);
    scene.graphic->Draw(&scene.canvas.draw, FALSE);
    const FramePixels p = Survey(scene.canvas);
    // The dot pattern isn't fixed here. More than 32 of the 128 pixels must be black and more than
    // 32 must still show the red picture, which a solid or a missing frame would fail.
    EXPECT_GT(p.frameBlack, kFramePixels / 4);
    EXPECT_GT(p.frameRed, kFramePixels / 4);
    EXPECT_EQ(p.insideBlack, 0);
    EXPECT_EQ(p.other, 0);
}

TEST(KelGraphicOle, NothingWithoutAnItemOrWhenHidden)
{
    Canvas canvas(60, 50);
    KelGraphicOle empty(nullptr, KeRect(10, 10, 50, 40));
    empty.Draw(&canvas.draw, FALSE);
    EXPECT_EQ(canvas.Count(kWhite), 60 * 50);

    PictureScene scene;
    scene.graphic->SetHidden(TRUE);
    scene.graphic->Draw(&scene.canvas.draw, FALSE);
    EXPECT_EQ(scene.canvas.Count(kWhite), 60 * 50);
}

class KelGraphicOleOpen : public ScriptedDesktop {};

TEST_F(KelGraphicOleOpen, AnOpenItemIsHatchedAndItsEditsComeBack)
{
    PictureScene scene;
    scene.graphic->Draw(&scene.canvas.draw, FALSE);
    // Declared before the loaded graphic so that it outlives it. The copy's item belongs to this
    // document, not to the scene's.
    COleDocument other;
    std::unique_ptr<KelGraphic> loaded;
    const ByteVec bytes = StoreWith([&](KeArchive& ar) { ar << static_cast<const KelGraphic*>(scene.graphic.get()); });
    LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) {
        ar.GetArchive()->m_pDocument = &other;
        KelGraphic* g = nullptr;
        ar >> g;
        loaded.reset(g);
    });
    ASSERT_TRUE(loaded);
    loaded->Draw(&scene.canvas.draw, FALSE);
    EXPECT_TRUE(opened.empty());   // storing, loading and drawing open nothing

    ASSERT_TRUE(scene.item->DoVerb(OLEIVERB_PRIMARY, nullptr));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(scene.item->GetItemState(), UINT(COleClientItem::openState));
    // This draws over the earlier picture without erasing. The hatch must cover more than 93 of
    // the 936 inner pixels and leave more than 468 of them red, so the picture stays visible
    // beneath it.
    scene.graphic->Draw(&scene.canvas.draw, FALSE);
    const FramePixels p = Survey(scene.canvas);
    EXPECT_EQ(p.frameBlack, kFramePixels);
    EXPECT_GT(p.insideBlack, 36 * 26 / 10);
    EXPECT_GT(p.insideRed, 36 * 26 / 2);

    WriteFile(opened[0], std::string("edited"));
    // Writing the opened file alone changes nothing in the document. The edit is taken over, and
    // the document marked as modified, when the item is closed; closing also removes the temporary
    // file.
    EXPECT_FALSE(scene.document.IsModified());
    scene.item->Close();
    EXPECT_TRUE(scene.document.IsModified());
    EXPECT_EQ(scene.item->GetNativeData(), BytesOf("edited"));
    EXPECT_TRUE(TempFolderNames().empty());
}

TEST(KelContainer, IsAClientItemWithBothClassRecords)
{
    EXPECT_STREQ(RUNTIME_CLASS(KelContainer)->m_lpszClassName, "KelContainer");
    EXPECT_TRUE(RUNTIME_CLASS(KelContainer)->IsDerivedFrom(RUNTIME_CLASS(COleClientItem)));
    EXPECT_FALSE(RUNTIME_CLASS(COleClientItem)->IsDerivedFrom(RUNTIME_CLASS(KelContainer)));
    std::unique_ptr<CObject> made(RUNTIME_CLASS(KelContainer)->CreateObject());
    auto* item = dynamic_cast<KelContainer*>(made.get());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetRuntimeClass(), RUNTIME_CLASS(KelContainer));
    EXPECT_STREQ(item->GetKeRuntimeClass()->m_lpszClassName, "KelContainer");

    // The class is also found by its name, which is how an archive makes an object from a record.
    // The object starts empty and without a document, so its owner here is the unique_ptr.
    KeRuntimeClass* record = KeRuntimeClass::Find("KelContainer");
    ASSERT_NE(record, nullptr);
    std::unique_ptr<CObject> byName(record->CreateObject());
    auto* fresh = dynamic_cast<KelContainer*>(byName.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetDocument(), nullptr);
    EXPECT_TRUE(fresh->GetTask() == nullptr);
    EXPECT_EQ(fresh->GetItemState(), UINT(COleClientItem::emptyState));

    COleDocument document;
    // The constructor adds the item to the document, which then owns it. Deleting it here as well
    // would free it twice.
    auto* joined = new KelContainer(&document);
    EXPECT_EQ(joined->GetDocument(), &document);
    EXPECT_EQ(document.GetItemCount(), 1);
}

} // namespace
