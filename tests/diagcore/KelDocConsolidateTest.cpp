// A read drawing's styles and libraries merged into the program-wide ones:
// those of a live name give way (the graphics come to the live ones, the
// read copies go), the others join the live managers; the copies that give
// way are freed.

#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStylePrimitive.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CException.h"
#include "platform/LayerClock.h"

#include "../uibase/ArchiveFixtures.h"
#include "ListFixtures.h"
#include "tests/support/LiveBlocks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The managers behind this reference outlive the test, so whatever it adds to them it must also
// take out again.
KelGlobalOptions& Live() { return *GetLibGlobalOptions(); }

// Makes a library with one definition that has one snap point. The clock is set just before
// UpdateTimeStamp, so the library carries a known stamp. The caller owns the result until a
// manager takes it.
KelSymbolLibrary* Library(const char* name, const char* def, DWORD stamp)
{
    auto* library = new KelSymbolLibrary;
    library->SetName(KeString(name));
    auto* d = new KelSymDef;
    d->SetName(KeString(def));
    d->AddSnapPoint(KePoint(0, 10));
    library->AddSymDef(d);
    LayerClockSetTime(stamp);
    library->UpdateTimeStamp();
    return library;
}

// The description is emptied first, so the fields not set here hold no chance values. The caller
// owns the new style.
KelTextStyle* TextStyle(const char* name, int height)
{
    KeLogFont f;
    f.Empty();
    f.lfHeight = height;
    std::strcpy(f.lfFaceName, "Sans");
    return new KelTextStyle(KeString(name), f, KelTextStyle::bitLeft | KelTextStyle::bitTop);
}

// Gives the graphic the same style as base and as used one, which the test later checks apart. The
// layer is the head of the document's list, so the document must have a layer before the first
// call.
template <class T> void Add(KelDoc& doc, T* g, KelGraphicStyle* style)
{
    g->SetStyles(style, style);
    g->SetLayer(static_cast<KelLayer*>(doc.GetLayerMgr()->GetLayerList().GetHead()));
    g->SetID(doc.AllocUniqueGraphicID());
    doc.GetGraphicList().AddTail(g);
}

} // namespace

TEST(KelDocConsolidate, ReadDuplicatesGiveWayToTheLiveOnesAndTheRestJoinThem)
{
    // Defaults are made only where a manager is empty; another test in the same process may have
    // filled it already, and a second set would double the names.
    if (Live().GetLineStyleMgr()->GetCount() == 0)
        Live().GetLineStyleMgr()->CreateDefWinLineStyles();
    if (Live().GetTextStyleMgr()->GetCount() == 0)
        Live().GetTextStyleMgr()->CreateDefTextStyles();
    KelLineStyleMgr& lines = *Live().GetLineStyleMgr();
    KelTextStyleMgr& texts = *Live().GetTextStyleMgr();
    KelSymLibMgr& libs = *Live().GetSymLibMgr();

    // Live throughout: one of each kind. Live only while storing: one
    // more of each, so the body brings them as new.
    KelLineStyle* sharedLine = lines.GetDefaultLineStyle();
    // The shared line is the program's own default style. The test did not make it and so does not
    // delete it at the end.
    ASSERT_NE(sharedLine, nullptr);
    auto* sharedText = TextStyle("Shared text", 30);
    texts.AddNewTextStyle(sharedText);
    KelSymbolLibrary* sharedLib = Library("Shared", "Valve", 5000);
    libs.AddLibrary(sharedLib);
    auto* freshLine = new KelLineStyle;
    freshLine->SetName("Fresh line");
    // A line style holds its strokes in a list; one solid stroke is enough to make this a style
    // with content to store.
    freshLine->GetList().AddTail(new KelLineStylePrimitive(KelLineStylePrimitive::penSolid, 3, 0));
    lines.AddNewLineStyle(freshLine);
    auto* freshText = TextStyle("Fresh text", 44);
    texts.AddNewTextStyle(freshText);
    KelSymbolLibrary* freshLib = Library("Fresh", "Tank", 6000);
    libs.AddLibrary(freshLib);

    ByteVec body;
    {
        // This document must be gone before takeOut runs, because its graphics point at the fresh
        // styles that are deleted there.
        KelDoc a;
        a.GetLayerMgr()->CreateDefaultLayer();
        // For each kind the shared style comes first and the fresh one second. The array of
        // expected styles below relies on this order.
        Add(a, GetLibClassCreate()->CreateLine(), sharedLine);
        Add(a, GetLibClassCreate()->CreateLine(), freshLine);
        Add(a, GetLibClassCreate()->CreateText(), sharedText);
        Add(a, GetLibClassCreate()->CreateText(), freshText);
        Add(a, GetLibClassCreate()->CreateSymbol(), sharedLib->GetSymDefList()->GetAt(0));
        Add(a, GetLibClassCreate()->CreateSymbol(), freshLib->GetSymDefList()->GetAt(0));
        body = StoreBytes([&](KeArchive& ar) {
            ar.SetVersion(4, 44);
            DWORD saveTime = 0;
            a.Store(ar, a.GetGraphicList(), a.GetAssociationMgr(), saveTime);
        });
    }
    // Takes a style of each kind and a library out of the live managers.
    const auto takeOut = [&](KelLineStyle* line, KelTextStyle* text, KelSymbolLibrary* lib) {
        // Off the list first, then deleted, so that the manager never holds a pointer to a freed
        // object. The text style and the library go the same way.
        lines.GetLineStyleList().Remove(line);
        delete line;
        texts.GetTextStyleList().Remove(text);
        delete text;
        libs.RemoveLibrary(lib);
        delete lib;
    };
    // From here on the fresh items exist only in the stored bytes, so the load brings them as
    // names the live managers do not know.
    takeOut(freshLine, freshText, freshLib);
    // Counted without the fresh items: the body then holds one more of each kind than the live
    // managers do, and after the merge these must have grown by exactly one.
    const int lineCount = lines.GetCount(), textCount = texts.GetCount(), libCount = libs.GetCount();

    // Measures the memory blocks still held after the body has run. The inner block destroys the
    // document, the loaded options and the associations before the count is taken.
    const int64_t kept = BlocksKeptBy([&] {
        {
            KelDoc b;
            KelGlobalOptions loaded;
            KelGraphicList associations;
            DWORD nextId = 0, saveTime = 0, old = 0, value3 = 0, r4 = 0, r5 = 0;
            BYTE units = 0;
            double wd = 0, ht = 0;
            ASSERT_EQ(LoadCause(body, [&](KeArchive& ar) {
                          ar.SetVersion(4, 44);
                          // The styles and libraries are read into a separate set of options, so
                          // the live managers stay as they are until ConsolidateAfterLoad.
                          b.Load(ar, loaded, *b.GetOptions(), b.GetGraphicList(), associations, nextId, saveTime,
                                 units, wd, ht, old, value3, r4, r5);
                      }),
                      CArchiveException::none);
            // The body holds copies of every live style and library.
            ASSERT_EQ(loaded.GetLineStyleMgr()->GetCount(), lineCount + 1);
            ASSERT_EQ(loaded.GetTextStyleMgr()->GetCount(), textCount + 1);
            ASSERT_EQ(loaded.GetSymLibMgr()->GetCount(), libCount + 1);
            b.ConsolidateAfterLoad(loaded, b.GetGraphicList());

            // Each name once in the live managers: only the new ones joined.
            EXPECT_EQ(lines.GetCount(), lineCount + 1);
            EXPECT_EQ(texts.GetCount(), textCount + 1);
            EXPECT_EQ(libs.GetCount(), libCount + 1);
            // The joined items are found by name, since the originals were deleted and these are
            // other objects. The shared ones are compared by address: the live object must have
            // stayed, not been replaced by its read copy.
            KelLineStyle* joinedLine = lines.FindLineStyle("Fresh line");
            KelTextStyle* joinedText = texts.FindStyleByName(KeString("Fresh text"));
            KelSymbolLibrary* joinedLib = libs.FindSymLibByName(KeString("Fresh"));
            ASSERT_NE(joinedLine, nullptr);
            ASSERT_NE(joinedText, nullptr);
            ASSERT_NE(joinedLib, nullptr);
            EXPECT_EQ(lines.FindLineStyle(sharedLine->GetName()), sharedLine);
            EXPECT_EQ(texts.FindStyleByName(KeString("Shared text")), sharedText);
            EXPECT_EQ(libs.FindSymLibByName(KeString("Shared")), sharedLib);

            // Must hold before the loop, which indexes the six expected styles with the position
            // in the list.
            ASSERT_EQ(b.GetGraphicList().GetCount(), 6);
            KelGraphicStyle* const want[] = {sharedLine, joinedLine, sharedText, joinedText,
                                             sharedLib->GetSymDefList()->GetAt(0), joinedLib->GetSymDefList()->GetAt(0)};
            int i = 0;
            // GetNext moves the position on by itself; the loop head only counts.
            for (POSITION p = b.GetGraphicList().GetHeadPosition(); p; ++i) {
                auto* g = static_cast<KelGraphic*>(b.GetGraphicList().GetNext(p));
                // Both pointers must have been moved. One still aimed at a read copy would point
                // at freed memory once that copy has given way.
                EXPECT_EQ(g->GetBaseStyle(), want[i]) << i;
                EXPECT_EQ(g->GetUsedStyle(), want[i]) << i;
            }
            EXPECT_TRUE(b.IsPtrInUse(joinedLine));
            EXPECT_TRUE(b.IsPtrInUse(sharedLib->GetSymDefList()->GetAt(0)));
            // The graphics go first, as they still point at the joined styles that the next step
            // deletes.
            b.DeleteContents();

            // The joined items belong to the live managers and would outlast the document. Unless
            // they are taken out inside the measured body, they would count as kept blocks.
            takeOut(joinedLine, joinedText, joinedLib);
        }
    });
    EXPECT_EQ(kept, 0) << "copies that gave way were kept";
    // Takes out the last items the test added, so the live managers hold what they held before it,
    // apart from any defaults it had to create.
    texts.GetTextStyleList().Remove(sharedText);
    delete sharedText;
    libs.RemoveLibrary(sharedLib);
    delete sharedLib;
}
