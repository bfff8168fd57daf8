// The document's queries over its graphics: identifiers, the selection,
// layers, regions and the pointers in use, and killing a layer's graphics.

#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/shell/KelDoc.h"

#include "GraphicFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Three test graphics of types 4, 8 and 16 with enclosures 10 units wide
// at x = 0, 20 and 40, the last on a second layer.
struct Three {
    KeTestPen pen{"pen"};   // outlives the graphics
    KelDoc doc;
    KelLayer* first = nullptr;
    KelLayer* second = nullptr;
    KeTestGraphic* g[3] = {};

    Three()
    {
        KelLayerMgr* layers = doc.GetLayerMgr();
        layers->CreateDefaultLayer();
        // Fetched before the second layer exists, so this is the default layer just created.
        first = layers->GetDrawLayer();
        second = new KelLayer(KeString("Second"));
        layers->AddNewLayer(second);
        // Each type is a single bit, so a mask can pick out one graphic. The document's queries
        // treat 4 as a line, 8 as a symbol and 16 as text.
        const DWORD types[3] = {4, 8, 16};
        for (int i = 0; i < 3; ++i) {
            g[i] = new KeTestGraphic(types[i]);
            // Gives g[i] the identifier i + 1, which the tests rely on when they look up 2 or 3.
            g[i]->SetID(doc.AllocUniqueGraphicID());
            g[i]->SetLayer(i == 2 ? second : first);
            g[i]->SetDisplayEnclosure(KeRect(20 * i, 0, 20 * i + 10, 10));
            doc.GetGraphicList().AddTail(g[i]);
        }
        // The middle graphic alone carries the pen, so the document can know of the pen only
        // through that graphic's style.
        g[1]->SetBaseStyle(&pen);
    }
};

// Copies the pointers in list order, so comparing with a vector checks the order as well as the
// contents.
std::vector<KelGraphic*> Items(const KelGraphicList& list)
{
    std::vector<KelGraphic*> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(static_cast<KelGraphic*>(list.GetNext(p)));
    return out;
}

} // namespace

TEST(KelDocQuery, IdentifiersAndTheSelection)
{
    Three t;
    EXPECT_EQ(t.doc.GetGraphic(2), t.g[1]);
    EXPECT_EQ(t.doc.GetGraphic(9), nullptr);
    EXPECT_EQ(t.doc.GetSingleSelectedGraphic(), nullptr);
    t.g[2]->SetSelected(TRUE);
    EXPECT_EQ(t.doc.GetSingleSelectedGraphic(), t.g[2]);
    t.g[0]->SetSelected(TRUE);
    // Two selected graphics are no single selection, just as none is.
    EXPECT_FALSE(t.doc.IsSingleSelectedGraphic());

    UINT* ids = nullptr;
    int count = -1;
    // The array is allocated for the caller, who releases it with free. It has to be freed before
    // ids is passed again, since the next call overwrites the pointer.
    t.doc.GetAllGraphicIDs(&ids, &count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(std::vector<UINT>(ids, ids + 3), (std::vector<UINT>{1, 2, 3}));
    std::free(ids);
    t.doc.GetAllSelectedGraphicIDs(&ids, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(std::vector<UINT>(ids, ids + 2), (std::vector<UINT>{1, 3}));
    std::free(ids);

    KelDoc empty;
    UINT marker = 7;
    // With no graphics the count becomes 0 and the pointer is left as it was passed in, so a
    // caller must not free it in that case.
    UINT* untouched = &marker;
    count = -1;
    empty.GetAllGraphicIDs(&untouched, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched, &marker);
}

TEST(KelDocQuery, LayersRegionsAndPointersInUse)
{
    Three t;
    KelGraphicList list;
    EXPECT_TRUE(t.doc.GetListOfGraphicsByLayer(list, t.first));
    EXPECT_EQ(Items(list), (std::vector<KelGraphic*>{t.g[0], t.g[1]}));

    // With all set, every corner must lie in the region; otherwise one will do. In the second row
    // g[1] spans x 20 to 30 and the region ends at 30, which is outside, so g[1] fails. In the
    // third, the corners (10, 10) of g[0] and (20, 10) of g[1] lie within 5 to 25.
    const struct { const char* name; KeRect region; DWORD mask; BOOL all; std::vector<int> enclosed, outside; } rows[] = {
        {"every corner inside", KeRect(-1, -1, 31, 31), 0xFF, TRUE, {0, 1}, {2}},
        {"the right edge is outside (half-open)", KeRect(0, 0, 30, 30), 0xFF, TRUE, {0}, {1, 2}},
        {"one corner is enough", KeRect(5, 5, 25, 25), 0xFF, FALSE, {0, 1}, {2}},
        {"the type must share a bit", KeRect(-1, -1, 61, 61), 8, TRUE, {1}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<KelGraphic*> enclosed, outside;
        for (int i : row.enclosed)
            enclosed.push_back(t.g[i]);
        for (int i : row.outside)
            outside.push_back(t.g[i]);
        list.AddTail(t.g[2]);   // emptied first
        t.doc.GetListOfEnclosedGraphicsByType(list, row.region, row.mask, row.all);
        EXPECT_EQ(Items(list), enclosed);   // the second layer is not in the view
        // This query takes no type mask: in the last row all three lie inside the region, so
        // nothing is outside, although the mask let just g[1] through above. The list still holds
        // the enclosed graphics and must be emptied by the call.
        t.doc.GetListOfGraphicsOutsideRegion(list, row.region, row.all);
        EXPECT_EQ(Items(list), outside);
    }

    // A pointer counts as in use whether it is a graphic, a graphic's layer or a graphic's style.
    EXPECT_TRUE(t.doc.IsPtrInUse(t.g[2]));
    EXPECT_TRUE(t.doc.IsPtrInUse(t.second));
    EXPECT_TRUE(t.doc.IsPtrInUse(&t.pen));
    KeTestPen other("other");
    EXPECT_FALSE(t.doc.IsPtrInUse(&other));
}

TEST(KelDocQuery, KillingALayersGraphicsLeavesTheOthers)
{
    Three t;
    KeTestGraphic* kept = t.g[2];
    EXPECT_TRUE(t.doc.KillAllGraphicsOnLayer(t.first));
    // With g[0] and g[1] gone, no graphic refers to the first layer any more.
    EXPECT_FALSE(t.doc.IsPtrInUse(t.first));
    // The survivor keeps its identifier 3; the remaining graphics are not renumbered.
    EXPECT_EQ(t.doc.GetGraphic(3), kept);
    KelGraphicList list;
    // The return value tells whether anything was found, so an emptied layer gives FALSE.
    EXPECT_FALSE(t.doc.GetListOfGraphicsByLayer(list, t.first));
}

TEST(KelDocQuery, SelectedTypesTheirEnclosureAndRecentring)
{
    Three t;
    for (KeTestGraphic* g : t.g)
        g->SetSelected(TRUE);
    KelGraphicList list;
    list.AddTail(t.g[1]);   // emptied first
    EXPECT_TRUE(t.doc.GetListOfSelectedText(list));
    EXPECT_EQ(Items(list), (std::vector<KelGraphic*>{t.g[2]}));
    t.doc.GetListOfSelectedLines(list);
    EXPECT_EQ(Items(list), (std::vector<KelGraphic*>{t.g[0]}));
    EXPECT_TRUE(t.doc.IsAnySymbolsSelected());
    t.g[1]->SetSelected(FALSE);
    EXPECT_FALSE(t.doc.IsAnySymbolsSelected());
    // With g[1] deselected, the rectangle spans g[0] at x 0 to 10 and g[2] at 40 to 50, gap
    // included.
    EXPECT_EQ(t.doc.GetSelectedDisplayEnclosure(), KeRect(0, 0, 50, 10));
    t.g[2]->SetSelected(FALSE);
    // The list still holds g[0] from the line query, so the FALSE must reflect this search and not
    // what the list held before.
    EXPECT_FALSE(t.doc.GetListOfSelectedText(list));

    for (KeTestGraphic* g : t.g)
        g->SetPosition(KePoint(100, 100));
    const KePoint before = t.doc.GetGraphicList().GetDisplayEnclosure().Centre();
    // Guards the check below: a drawing already centred on the origin would pass even if nothing
    // moved.
    ASSERT_NE(before, KePoint(0, 0));
    t.doc.ReCentreDrawing();
    EXPECT_EQ(t.doc.GetGraphicList().GetDisplayEnclosure().Centre(), KePoint(0, 0));
    // Each graphic moves by the old centre negated, so their relative places are kept. A centre of
    // (25, 5), for instance, would bring (100, 100) to (75, 95).
    for (KeTestGraphic* g : t.g)
        EXPECT_EQ(g->GetPosition(), KePoint(100 - before.x, 100 - before.y));
}
