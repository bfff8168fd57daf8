// The selection to the clipboard and back: associates of selected leaders
// go along, pasted graphics take new identifiers, and the two paste modes
// treat the pasted layers as they should.

#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLayerView.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

#include "DocFixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Three graphics on a layer "Pipes": a text leading an association with a
// stream, and an arrow.
struct Source {
    // The document's graphic list holds all three; the pointers beside it let the tests reach each
    // one directly.
    KelDoc doc;
    KelGraphic* stream;
    KelGraphic* text;
    KelGraphic* arrow;

    Source()
    {
        // Comes before the calls below that fetch the default line and text styles.
        EnsureLiveStyles();
        KelLayerMgr* layers = doc.GetLayerMgr();
        layers->CreateDefaultLayer();
        auto* pipes = new KelLayer(KeString("Pipes"));
        layers->AddNewLayer(pipes);
        // Making "Pipes" active in the source matters later: when the layers are pasted too, the
        // target's draw layer is expected to become "Pipes".
        layers->SetActiveLayer(pipes);
        stream = GetLibClassCreate()->CreateLine();
        text = GetLibClassCreate()->CreateText();
        arrow = GetLibClassCreate()->CreateArrow();
        KelLineStyle* line = LiveLines().GetDefaultLineStyle();
        stream->SetStyles(line, line);
        text->SetStyles(LiveTexts().GetDefaultTextStyle(), LiveTexts().GetDefaultTextStyle());
        // The order fixes the identifiers: a new document hands out 1, 2, 3, so the stream gets 1,
        // the text 2 and the arrow 3.
        for (KelGraphic* g : {stream, text, arrow}) {
            g->SetLayer(pipes);
            g->SetID(doc.AllocUniqueGraphicID());
            doc.GetGraphicList().AddTail(g);
        }
        // Makes the text the leader and adds the stream as a member, which is the link that has to
        // carry the unselected stream along in a copy.
        doc.GetAssociationMgr().FindOrCreateAssociationByLeader(text)->GetMembers().AddTail(stream);
    }

    // The text and the arrow selected, to the clipboard.
    void Copy(CMemFile& file)
    {
        // The stream stays unselected on purpose, so if it turns up after a paste it can only have
        // come through the text's association.
        text->SetSelected(TRUE);
        arrow->SetSelected(TRUE);
        {
            // The inner block ends the archive's life before the file is rewound, since its
            // destructor writes out whatever is still buffered.
            CArchive ar(&file, CArchive::store);
            doc.SerializeAllSelected(ar);
        }
        file.SeekToBegin();
    }
};

// A drawing that already has graphics, on a default layer only.
struct Target {
    KelDoc doc;
    // Filled by Paste and kept afterwards, so that a test can look at just what was pasted, apart
    // from the rest of the document.
    KelGraphicList graphics, associations;
    Target()
    {
        doc.GetLayerMgr()->CreateDefaultLayer();
        // Uses up identifiers 1 to 5 without making graphics. The source's own 1 to 3 are thereby
        // taken here, and pasted graphics must be renumbered.
        for (int i = 0; i < 5; ++i)
            doc.AllocUniqueGraphicID();
    }
    void Paste(CMemFile& file, BOOL toActiveLayer)
    {
        CArchive ar(&file, CArchive::load);
        // PasteSerialize hands back the graphics and associations in the two lists; adding them to
        // the document is left to the caller, which the next lines do. With empty lists the loop
        // adds nothing.
        doc.PasteSerialize(ar, graphics, associations, toActiveLayer);
        for (POSITION p = graphics.GetHeadPosition(); p;)
            doc.GetGraphicList().AddTail(graphics.GetNext(p));
        doc.GetAssociationMgr().AddAssociations(associations);
    }
};

} // namespace

TEST(KelDocPaste, TheSelectionAndItsAssociatesComeBackUnderNewIdentifiers)
{
    for (BOOL toActive : {FALSE, TRUE}) {
        SCOPED_TRACE(toActive ? "to the active layer" : "with its layers");
        // Source, file and target are made anew in each pass, so neither mode sees selections,
        // identifiers or layers left by the other.
        Source source;
        CMemFile file;
        source.Copy(file);
        // Counted after the source is built and before the paste, so a style added by the paste
        // would show as a higher count below.
        const int texts = LiveTexts().GetCount(), lines = LiveLines().GetCount();
        Target target;
        KelLayer* before = target.doc.GetLayerMgr()->GetDrawLayer();
        ASSERT_NE(before, nullptr);
        const int layersBefore = int(target.doc.GetLayerMgr()->GetLayerList().GetCount());
        target.Paste(file, toActive);

        ASSERT_EQ(target.graphics.GetCount(), 3);   // text, arrow, and the text's stream
        std::set<DWORD> ids;
        for (POSITION p = target.graphics.GetHeadPosition(); p;)
            ids.insert(static_cast<KelGraphic*>(target.graphics.GetNext(p))->GetID());
        // Five identifiers were taken in the target, so three graphics get 6, 7 and 8. A set drops
        // duplicates, so two graphics sharing a number would fail here as well.
        EXPECT_EQ(ids, (std::set<DWORD>{6, 7, 8}));
        ASSERT_EQ(target.associations.GetCount(), 1);
        auto* a = static_cast<KelGraphicAssociation*>(target.associations.GetHead());
        // The leader must be one of the pasted graphics; a pointer left over from the source would
        // not be found in this list.
        EXPECT_TRUE(target.graphics.Find(a->GetLeader()) != nullptr);
        // Two members, though Source adds just the stream by hand: the leader counts as a member
        // of its own association.
        EXPECT_EQ(a->GetMembers().GetCount(), 2);
        EXPECT_EQ(LiveTexts().GetCount(), texts);
        EXPECT_EQ(LiveLines().GetCount(), lines);

        KelLayerMgr* layers = target.doc.GetLayerMgr();
        KelLayer* pipes = layers->FindLayerByName(KeString("Pipes"));
        if (toActive) {
            // In this mode the source's layer is not brought in at all, so the layer count and the
            // draw layer stay as they were.
            EXPECT_EQ(pipes, nullptr);
            EXPECT_EQ(int(layers->GetLayerList().GetCount()), layersBefore);
            EXPECT_EQ(layers->GetDrawLayer(), before);
        } else {
            ASSERT_NE(pipes, nullptr);
            // The source has its default layer besides "Pipes", yet the count rises by one: the
            // default layer is not added a second time.
            EXPECT_EQ(int(layers->GetLayerList().GetCount()), layersBefore + 1);
            EXPECT_EQ(layers->GetDrawLayer(), pipes);
        }
        // Every pasted graphic has to point to a layer of the target: the old draw layer in one
        // mode, the pasted "Pipes" in the other.
        KelLayer* expected = toActive ? before : pipes;
        for (POSITION p = target.graphics.GetHeadPosition(); p;)
            EXPECT_EQ(static_cast<KelGraphic*>(target.graphics.GetNext(p))->GetLayer(), expected);
    }
}

TEST(KelDocPaste, DataThatIsNoDrawingPastesNothing)
{
    const BYTE junk[] = "not a drawing at all, only some text";
    CMemFile file(junk, sizeof junk);
    Target target;
    // PasteSerialize has to return normally on bytes it cannot read, because an exception leaving
    // the test body would count as a failure.
    target.Paste(file, FALSE);
    EXPECT_TRUE(target.graphics.IsEmpty());
    EXPECT_TRUE(target.associations.IsEmpty());
}

// The target already holds a layer "Pipes" and a view "Process"; the
// pasted drawing brings both names and a view "Extra" of its own.
TEST(KelDocPaste, PastedLayersAndViewsOfALiveNameGiveWayToTheLiveOnes)
{
    for (BOOL toActive : {FALSE, TRUE}) {
        SCOPED_TRACE(toActive ? "to the active layer" : "with its layers");
        Source source;
        KelLayerMgr* sourceLayers = source.doc.GetLayerMgr();
        KelLayer* sourcePipes = sourceLayers->FindLayerByName(KeString("Pipes"));
        // The views go in before Copy, so that they are part of the stored data. Both show the
        // source's "Pipes", which lets the test follow what becomes of that reference.
        for (const char* name : {"Process", "Extra"}) {
            auto* view = new KelLayerView(KeString(name));
            view->AddLayer(sourcePipes);
            sourceLayers->AddNewView(view);
        }
        CMemFile file;
        source.Copy(file);

        Target target;
        KelLayerMgr* layers = target.doc.GetLayerMgr();
        // Still the default layer, as adding "Pipes" below does not make it active. That keeps the
        // two possible destinations, this layer and livePipes, apart.
        KelLayer* before = layers->GetDrawLayer();
        auto* livePipes = new KelLayer(KeString("Pipes"));
        layers->AddNewLayer(livePipes);
        auto* liveProcess = new KelLayerView(KeString("Process"));
        liveProcess->AddLayer(livePipes);
        layers->AddNewView(liveProcess);
        // Counted with the live "Pipes" and "Process" already in place, so any increase is due to
        // the paste alone.
        const INT_PTR layerCount = layers->GetLayerList().GetCount();
        const WORD viewCount = layers->GetLayerViewCount();
        target.Paste(file, toActive);

        ASSERT_EQ(target.graphics.GetCount(), 3);
        EXPECT_EQ(layers->GetLayerList().GetCount(), layerCount);   // no second "Pipes"
        EXPECT_EQ(layers->FindLayerByName(KeString("Pipes")), livePipes);
        EXPECT_EQ(layers->GetViewByName(KeString("Process")), liveProcess);
        // The live view keeps its single layer; the pasted "Process" must neither replace it nor
        // add its own "Pipes" to it.
        ASSERT_EQ(liveProcess->GetLayerList().GetCount(), 1);
        EXPECT_EQ(liveProcess->GetLayerList().GetHead(), livePipes);
        KelLayerView* extra = layers->GetViewByName(KeString("Extra"));
        KelLayer* expected = toActive ? before : livePipes;
        if (toActive) {
            EXPECT_EQ(extra, nullptr);
            EXPECT_EQ(layers->GetLayerViewCount(), viewCount);
            EXPECT_EQ(layers->GetDrawLayer(), before);
        } else {
            // "Extra" has no live namesake, so it is added and the view count rises by one. Its
            // layer entry must be redirected to livePipes, or it would refer to a layer the target
            // did not take in.
            ASSERT_NE(extra, nullptr);
            EXPECT_EQ(layers->GetLayerViewCount(), viewCount + 1);
            ASSERT_EQ(extra->GetLayerList().GetCount(), 1);
            EXPECT_EQ(extra->GetLayerList().GetHead(), livePipes);   // the pasted one went
            EXPECT_EQ(layers->GetDrawLayer(), livePipes);
        }
        for (POSITION p = target.graphics.GetHeadPosition(); p;)
            EXPECT_EQ(static_cast<KelGraphic*>(target.graphics.GetNext(p))->GetLayer(), expected);
    }
}
