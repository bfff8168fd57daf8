#include "diagcore/model/KelDeletedGraphic.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelUndoChainCheck.h"

#include "GraphicFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the document shows of a graphic: "-" for a deleted placeholder,
// "x" for a killed one, otherwise its identifier and its x position.
std::string Label(const KelGraphic* g)
{
    if (dynamic_cast<const KelKilledGraphic*>(g))
        return "x";
    if (g->IsDeleted())
        return "-";
    return std::to_string(g->GetID()) + "@" + std::to_string(g->GetPosition().x);
}

std::string Shown(const KelGraphicList& list)
{
    std::string s;
    for (POSITION p = list.GetHeadPosition(); p;)
        s += (s.empty() ? "" : " ") + Label(static_cast<KelGraphic*>(list.GetNext(p)));
    return s;
}

// The list as it would be after undo or redo to n, and the list itself.
std::string ShownFor(const KelGraphicList& list, DWORD n)
{
    std::string s;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        KelGraphic* v = g->GetUndoRedoGraphic(n);
        s += (s.empty() ? "" : " ") + Label(v ? v : g);
    }
    return s;
}

void FreeChains(KelGraphicList& list)
{
    for (POSITION p = list.GetHeadPosition(); p;)
        static_cast<KelGraphic*>(list.GetNext(p))->DeleteAllLinkedGraphics();
    list.DeleteAll();
}

TEST(KelUndoChain, CreateChangeDeleteKill)
{
    const int before = KeTestGraphic::s_alive;
    KelGraphicList doc;
    auto* other = new KeTestGraphic;   // there from the start, action 0
    other->SetID(2);
    other->SetPosition(KePoint(50, 0));
    doc.AddTail(other);
    auto* made = new KeTestGraphic;
    made->SetID(1);
    made->SetPosition(KePoint(10, 0));

    struct Step {
        const char* name;
        DWORD current;                // the action in force after the step
        std::function<void()> act;
        const char* shown[4];         // for targets 6, 7, 8, 9
    };
    const Step steps[] = {
        {"created under 7", 7,
         [&] {
             made->CreateUndoDeletedObject(7);
             doc.AddTail(made);
         },
         {"2@50 -", "2@50 1@10", "2@50 1@10", "2@50 1@10"}},
        {"changed under 8", 8,
         [&] {
             made->CreateUndoObject(8);
             made->Move(KePoint(5, 0));
         },
         {"2@50 -", "2@50 1@10", "2@50 1@15", "2@50 1@15"}},
        {"deleted under 9", 9,
         [&] {
             KelGraphicList gone;
             gone.AddTail(made);
             doc.DeleteGraphics(gone, 9);
         },
         {"2@50 -", "2@50 1@10", "2@50 1@15", "2@50 -"}},
        {"the other killed", 9,
         [&] {
             KelGraphicList gone;
             gone.AddTail(other);
             doc.KillGraphics(gone);
         },
         {"x -", "x 1@10", "x 1@15", "x -"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        for (POSITION p = doc.GetHeadPosition(); p;)
            EXPECT_EQ(KelUndoChainFault(*static_cast<KelGraphic*>(doc.GetNext(p))), "");
        const std::string now = Shown(doc);
        for (DWORD n = 6; n <= 9; ++n) {
            SCOPED_TRACE("target " + std::to_string(n));
            EXPECT_EQ(ShownFor(doc, n), step.shown[n - 6]);
        }
        // Undo one action at a time down to 6, then redo back up: each
        // stop shows what the direct look-up gave.
        for (DWORD n = step.current; n-- > 6;) {
            UndoRedoGraphics(doc, n);
            EXPECT_EQ(Shown(doc), step.shown[n - 6]) << "undo to " << n;
        }
        for (DWORD n = 7; n <= step.current; ++n) {
            UndoRedoGraphics(doc, n);
            EXPECT_EQ(Shown(doc), step.shown[n - 6]) << "redo to " << n;
        }
        EXPECT_EQ(Shown(doc), now);
    }
    FreeChains(doc);
    EXPECT_EQ(KeTestGraphic::s_alive, before);
}

// The chain check finds a link without its partner and numbers out of
// order, and passes the chain once mended.
TEST(KelUndoChain, TheCheckFindsBrokenLinksAndNumbers)
{
    KeTestGraphic g;
    g.SetActionNo(3);
    g.CreateUndoObject(4);
    g.CreateUndoObject(6);
    EXPECT_EQ(KelUndoChainFault(g), "");
    KelGraphic* middle = g.GetGraphicLink_Prev();
    ASSERT_NE(middle, nullptr);
    KelGraphic* oldest = middle->GetGraphicLink_Prev();
    ASSERT_NE(oldest, nullptr);

    oldest->SetGraphicLink_Next(&g);   // skips the middle one
    EXPECT_NE(KelUndoChainFault(g), "");
    EXPECT_NE(KelUndoChainFault(*middle), "");
    oldest->SetGraphicLink_Next(middle);
    EXPECT_EQ(KelUndoChainFault(g), "");

    const DWORD n = middle->GetActionNo();
    middle->SetActionNo(g.GetActionNo() + 1);
    EXPECT_NE(KelUndoChainFault(*oldest), "");
    middle->SetActionNo(n);
    EXPECT_EQ(KelUndoChainFault(*oldest), "");
    g.DeleteAllLinkedGraphics();
}

TEST(KelUndoChain, OwnActionNumberAndUnsignedComparisons)
{
    KeTestGraphic g;
    g.SetActionNo(5);
    EXPECT_EQ(g.GetUndoRedoGraphic(5), nullptr);
    EXPECT_EQ(g.GetUndoRedoGraphic(9), nullptr);   // no newer version made by 9
    EXPECT_EQ(g.GetUndoGraphic(5), &g);
    EXPECT_EQ(g.GetUndoGraphic(4), nullptr);       // nothing older
    // Action numbers near the top of the range stay above the small ones.
    g.SetActionNo(0xFFFFFFF0);
    g.CreateUndoObject(0xFFFFFFFF);
    KelGraphic* older = g.GetGraphicLink_Prev();
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(g.GetUndoRedoGraphic(0xFFFFFFF0), older);
    EXPECT_EQ(g.GetUndoRedoGraphic(0x7FFFFFFF), nullptr);   // before the oldest: none
    EXPECT_EQ(older->GetUndoRedoGraphic(0xFFFFFFFF), &g);
    g.DeleteAllLinkedGraphics();
    EXPECT_EQ(g.GetGraphicLink_Prev(), nullptr);
}

// The exchange hands back what it replaced and by what, in list order:
// the undo task erases the one and draws the other.
TEST(KelUndoChain, TheExchangeCollectsTheReplacedAndTheirReplacements)
{
    KelGraphicList doc;
    auto* a = new KeTestGraphic;
    auto* b = new KeTestGraphic;   // untouched by action 4
    auto* c = new KeTestGraphic;
    for (KeTestGraphic* g : {a, b, c}) {
        g->SetActionNo(3);
        doc.AddTail(g);
    }
    a->CreateUndoObject(4);
    c->CreateUndoObject(4);
    doc.AddTail(static_cast<KelGraphic*>(nullptr));   // an empty slot is passed over
    KelGraphicList replaced, replacements;
    UndoRedoGraphics(doc, 3, &replaced, &replacements);
    ASSERT_EQ(replaced.GetCount(), 2);
    ASSERT_EQ(replacements.GetCount(), 2);
    EXPECT_EQ(replaced.GetAt(0), a);
    EXPECT_EQ(replaced.GetAt(1), c);
    EXPECT_EQ(replacements.GetAt(0), a->GetGraphicLink_Prev());
    EXPECT_EQ(replacements.GetAt(1), c->GetGraphicLink_Prev());
    EXPECT_EQ(doc.GetAt(0), replacements.GetAt(0));
    EXPECT_EQ(doc.GetAt(1), b);
    EXPECT_EQ(doc.GetAt(2), replacements.GetAt(1));
    EXPECT_EQ(doc.GetAt(3), nullptr);

    replaced.RemoveAll();
    replacements.RemoveAll();
    UndoRedoGraphics(doc, 4, &replaced, &replacements);   // and back
    ASSERT_EQ(replacements.GetCount(), 2);
    EXPECT_EQ(replacements.GetAt(0), a);
    EXPECT_EQ(replacements.GetAt(1), c);
    EXPECT_EQ(doc.GetAt(0), a);
    doc.RemoveTail();
    FreeChains(doc);
}

TEST(KelUndoChain, KilledPlaceholderStopsBothWays)
{
    KelGraphicList doc;
    auto* g = new KeTestGraphic;
    g->SetActionNo(3);
    g->CreateUndoObject(4);   // versions 3 and 4
    doc.AddTail(g);
    UndoRedoGraphics(doc, 3);   // the list now shows the older version
    KelGraphic* shown = doc.GetAt(0);
    ASSERT_NE(shown, g);
    doc.KillGraphics(doc);    // killed between version 3 and version 4
    KelGraphic* killed = doc.GetAt(0);
    EXPECT_NE(dynamic_cast<KelKilledGraphic*>(killed), nullptr);
    EXPECT_EQ(killed->GetGraphicLink_Prev(), shown);
    EXPECT_EQ(killed->GetGraphicLink_Next(), g);
    for (DWORD n : {0u, 2u, 3u, 4u, 9u}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(killed->GetUndoRedoGraphic(n), nullptr);
    }
    EXPECT_EQ(shown->GetUndoRedoGraphic(4), nullptr);   // redo cannot pass it
    EXPECT_EQ(g->GetUndoRedoGraphic(3), nullptr);       // nor undo
    FreeChains(doc);
}

TEST(KelUndoChain, PlaceholdersShowNothing)
{
    KelDeletedGraphic p;
    p.SetPosition(KePoint(10, 10));
    p.SetDisplayEnclosure(KeRect(0, 0, 50, 50));
    EXPECT_TRUE(p.IsDeleted());
    EXPECT_EQ(p.GetDisplayEnclosure(), KeRect(0, 0, 0, 0));
    KeRect r(1, 2, 3, 4);
    p.CalculateDisplayEnclosure(nullptr, r);
    EXPECT_EQ(r, KeRect(0, 0, 0, 0));
    EXPECT_FALSE(p.HitTestGraphic(nullptr, nullptr, KePoint(20, 20)));
    p.SetSelected(TRUE);
    EXPECT_FALSE(p.IsSelected());
    EXPECT_EQ(p.Clone(), nullptr);
    EXPECT_EQ(p.GetGraphicType(), 0u);
    KelKilledGraphic k;
    EXPECT_TRUE(k.IsDeleted());
    k.SetActionNo(2);
    EXPECT_EQ(k.GetUndoGraphic(5), nullptr);
    EXPECT_EQ(k.GetRedoGraphic(2), nullptr);
}

TEST(KelUndoChain, DeepChainsAreWalkedAndFreedWithoutRecursion)
{
    const int before = KeTestGraphic::s_alive;
    constexpr DWORD kDepth = 300000;   // far past what the stack would take
    auto* g = new KeTestGraphic;
    for (DWORD n = 1; n <= kDepth; ++n)
        g->CreateUndoObject(n);
    KelGraphic* oldest = g->GetUndoGraphic(0);
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest->GetActionNo(), 0u);
    EXPECT_EQ(oldest->GetRedoGraphic(kDepth), g);
    EXPECT_EQ(KeTestGraphic::s_alive - before, int(kDepth) + 1);
    g->DeleteUndoGraphics();
    EXPECT_EQ(KeTestGraphic::s_alive - before, 1);
    for (DWORD n = 1; n <= 1000; ++n)
        g->CreateUndoObject(kDepth + n);
    KelGraphic* first = g->GetUndoGraphic(kDepth);
    ASSERT_NE(first, nullptr);
    first->DeleteRedoGraphics();   // g is among them
    EXPECT_EQ(KeTestGraphic::s_alive - before, 1);
    delete first;
    EXPECT_EQ(KeTestGraphic::s_alive, before);
}

TEST(KelUndoChain, LinkingAndReplacingLinks)
{
    KeTestGraphic a, b, c;
    c.LinkAsPreviousObject(&a);   // a c
    c.LinkAsPreviousObject(&b);   // a b c
    EXPECT_EQ(a.GetGraphicLink_Next(), &b);
    EXPECT_EQ(b.GetGraphicLink_Prev(), &a);
    EXPECT_EQ(b.GetGraphicLink_Next(), &c);
    EXPECT_EQ(c.GetGraphicLink_Prev(), &b);
    EXPECT_EQ(a.GetGraphicLink_Prev(), nullptr);
    EXPECT_EQ(c.SetGraphicLink_Prev(nullptr), &b);
    EXPECT_EQ(b.SetGraphicLink_Next(nullptr), &c);
    EXPECT_EQ(a.SetGraphicLink_Next(nullptr), &b);
    b.SetGraphicLink_Prev(nullptr);
}

TEST(KelUndoChain, TheBaseMakesNoUndoCopy)
{
    // The base graphic cannot be copied: no version is recorded, and
    // nothing about the graphic changes.
    KelGraphic g;
    g.SetActionNo(3);
    g.CreateUndoObject(4);
    EXPECT_EQ(g.GetGraphicLink_Prev(), nullptr);
    EXPECT_EQ(g.GetActionNo(), 3u);
}

} // namespace
