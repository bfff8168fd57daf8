/*
 * Checks how lists of graphics filter, mark, delete, transform and version their entries, and how
 * associations of a leader with its associates follow deletes, undo and redo. One fixture owns six
 * graphics; a test fills lists with plain pointers to them from a string of digits, acts, and
 * compares the string read back. Deletes and undo records hang placeholders and older versions on
 * the graphics as linked chains, which have to be freed through the fixture. The association tests
 * build on the same fixture, and there the document's list has to change before the manager is
 * told.
 */
#include "diagcore/model/KelDeletedGraphic.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelPtrUpdate.h"

#include "GraphicFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Six graphics the test owns, numbered 0 to 5 by their identifiers, with
// types stream, text, symbol, stream, arrow, text and enclosures
// (10i, 0, 10i + 5, 5); lists are written as strings of their numbers,
// "d" for a deleted placeholder, "k" for a killed one, "?" for others.
struct Graphics {
    std::vector<std::unique_ptr<KeTestGraphic>> g;
    Graphics()
    {
        const DWORD types[] = {KelGraphic::typeStream, KelGraphic::typeText, KelGraphic::typeSymbol,
                               KelGraphic::typeStream, KelGraphic::typeArrow, KelGraphic::typeText};
        for (int i = 0; i < 6; ++i) {
            g.emplace_back(new KeTestGraphic(types[i]));
            g.back()->SetID(DWORD(i));
            g.back()->SetDisplayEnclosure(KeRect(10 * i, 0, 10 * i + 5, 5));
        }
    }
    KeTestGraphic* operator[](int i) const { return g[size_t(i)].get(); }
    // Takes digits from 0 to 5 only, since the index is not checked. A repeated digit adds the
    // same pointer again.
    void Fill(KelGraphicList& list, const std::string& shape) const
    {
        for (char c : shape)
            list.AddTail((*this)[c - '0']);
    }
    std::string ShapeOf(const KelGraphicList& list) const
    {
        std::string s;
        for (POSITION p = list.GetHeadPosition(); p;) {
            auto* e = static_cast<KelGraphic*>(list.GetNext(p));
            char c = '?';
            for (int i = 0; i < 6; ++i)
                if (e == (*this)[i])
                    c = char('0' + i);
            // The six are matched by address first. Killed is asked before deleted, so a killed
            // graphic reads k whatever IsDeleted says; a null entry fails both tests and stays a
            // question mark.
            if (c == '?' && dynamic_cast<KelKilledGraphic*>(e))
                c = 'k';
            else if (c == '?' && e && e->IsDeleted())
                c = 'd';
            s += c;
        }
        return s;
    }
    // The graphics with a flag, as a shape.
    std::string With(const std::function<bool(const KelGraphic&)>& f) const
    {
        std::string s;
        for (int i = 0; i < 6; ++i)
            if (f(*(*this)[i]))
                s += char('0' + i);
        return s;
    }
    void Select(const std::string& shape)
    {
        // The flag sits on the graphic, not on the list entry, so it also shows in every list that
        // holds the graphic.
        for (char c : shape)
            (*this)[c - '0']->SetSelected(TRUE);
    }
    void Mark(const std::string& shape)
    {
        for (char c : shape)
            (*this)[c - '0']->SetMarked(TRUE);
    }
    // Frees every version made of these graphics, placeholders that stand
    // in lists included; the graphics themselves stay.
    void FreeVersions()
    {
        // SetGraphicLink_Next(nullptr) hands back the newer version. Both links are cut before it
        // is deleted, so that nothing reaches back to the graphic the fixture owns. First the
        // versions after it go, then itself, and last the older versions of the owned graphic.
        // Placeholders still standing in a list dangle after this, so such a list must not be read
        // any more.
        for (auto& owned : g) {
            KelGraphic* next = owned->SetGraphicLink_Next(nullptr);
            if (next) {
                next->SetGraphicLink_Prev(nullptr);
                next->DeleteRedoGraphics();
                delete next;
            }
            owned->DeleteUndoGraphics();
        }
    }
};

bool Selected(const KelGraphic& g) { return g.IsSelected(); }
bool Marked(const KelGraphic& g) { return g.IsMarked(); }

TEST(KelGraphicList, Operations)
{
    struct Row {
        const char* name;
        std::string list, selected, marked;
        std::function<void(Graphics&, KelGraphicList&, KelGraphicList& out)> act;
        std::string after, out, selectedAfter, markedAfter;
    };
    const std::string same = "=";   // "as before"
    const Row rows[] = {
        {"RemoveSelected keeps the others in order", "0123", "02", "",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) { l.RemoveSelected(TRUE); }, "13", "", same, same},
        {"RemoveUnselected", "0123", "02", "",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) { l.RemoveUnselected(); }, "02", "", same, same},
        {"RemoveMarked FALSE removes the unmarked", "01234", "", "14",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) { l.RemoveMarked(FALSE); }, "14", "", same, same},
        {"operator-= takes first occurrences, once per entry", "012102", "", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList&) {
             // 1 takes the first 1, 2 the first 2, 0 the first 0, and 5 finds nothing: 012102 goes
             // through 02102 and 0102 to 102.
             KelGraphicList other;
             g.Fill(other, "1205");
             l -= other;
         },
         "102", "", same, same},
        {"operator-= with itself empties the list", "0112", "", "",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) { l -= l; }, "", "", same, same},
        {"Merge_AvoidMarkDuplicates twice adds each once", "0", "", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList&) {
             // 1 appears twice in the other list and the merge runs twice, yet each comes in once.
             // The graphics added keep their marks, the one that was there stays unmarked.
             KelGraphicList other;
             g.Fill(other, "1231");
             l.Merge_AvoidMarkDuplicates(other);
             l.Merge_AvoidMarkDuplicates(other);
         },
         "0123", "", same, "123"},
        {"SetMarkedByType: text and arrows only", "012345", "", "0",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) {
             // The stream's old mark goes. The texts 1 and 5 get one, but the arrow 4 does not,
             // although the first argument names its type: the second argument narrows the choice.
             l.SetMarkedByType(KelGraphic::typeText | KelGraphic::typeArrow, KelGraphic::typeText);
         },
         same, "", same, "15"},
        {"SetMarked_Selected", "0123", "13", "02",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) { l.SetMarked_Selected(TRUE); }, same, "", same, "13"},
        {"SetSelectedByType leaves the others", "012345", "2", "",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) { l.SetSelectedByType(KelGraphic::typeStream); }, same,
         "", "023", same},
        {"ToggleSelected", "0123", "13", "",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) { l.ToggleSelected(); }, same, "", "02", same},
        {"ToggleSelected skips a hidden graphic", "012", "", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList&) {
             g[1]->SetHidden(TRUE);
             l.ToggleSelected();
         },
         same, "", "02", same},
        {"GetListOfSelectedGraphics empties the out list", "012345", "14", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList& out) {
             g.Fill(out, "5");
             l.GetListOfSelectedGraphics(out);
         },
         same, "14", same, same},
        {"GetListOfSelectedGraphics into the list itself", "012345", "14", "",
         [](Graphics&, KelGraphicList& l, KelGraphicList&) { l.GetListOfSelectedGraphics(l); }, "14", "", same,
         same},
        {"GetListOfGraphicsByType", "012345", "", "",
         [](Graphics&, KelGraphicList& l, KelGraphicList& out) { l.GetListOfGraphicsByType(out, KelGraphic::typeText); },
         same, "15", same, same},
        {"GetListOfSelectedByType", "012345", "0125", "",
         [](Graphics&, KelGraphicList& l, KelGraphicList& out) {
             l.GetListOfSelectedByType(out, KelGraphic::typeText | KelGraphic::typeStream);
         },
         same, "015", same, same},
        {"GetList_ExcludingDeleted appends and leaves placeholders out", "0123", "", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList& out) {
             g.Fill(out, "5");
             KelGraphicList gone;
             g.Fill(gone, "13");
             // A deleted graphic is replaced in its place by a placeholder, which gives 0d2d; the
             // count and the positions of the others stay. The call below must leave both
             // placeholders out and add 0 and 2 behind the 5.
             l.DeleteGraphics(gone, 4);
             l.GetList_ExcludingDeleted(out);
         },
         "0d2d", "502", same, same},
        {"DeleteGraphics of a graphic not in the list", "02", "", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList&) {
             KelGraphicList gone;
             g.Fill(gone, "1");
             l.DeleteGraphics(gone, 4);
         },
         same, "", same, same},
        {"KillGraphics, one graphic named twice", "0123", "", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList&) {
             KelGraphicList gone;
             g.Fill(gone, "22");
             l.KillGraphics(gone);
         },
         "01k3", "", same, same},
        {"SetHidden and SetHiddenForEdit", "01", "", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList& out) {
             l.SetHidden(TRUE);
             l.SetHiddenForEdit(TRUE);
             // out serves here to collect the graphics with both flags. The loop runs over all
             // six, so 2 to 5, which are not in the list, would show if touched.
             for (int i = 0; i < 6; ++i)
                 if (g[i]->IsHidden() && g[i]->IsHiddenForEdit())
                     out.AddTail(g[i]);
         },
         same, "01", same, same},
        {"SetMarked by id", "013", "", "",
         [](Graphics& g, KelGraphicList& l, KelGraphicList& out) {
             // The cast picks the overload with an identifier. A mark under 77 is kept apart from
             // the plain one, which the row expects unchanged.
             l.SetMarked(DWORD(77), TRUE);
             for (int i = 0; i < 6; ++i)
                 if (g[i]->IsMarked(77))
                     out.AddTail(g[i]);
         },
         same, "013", same, same},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Graphics g;
        g.Select(row.selected);
        g.Mark(row.marked);
        KelGraphicList list, out;
        g.Fill(list, row.list);
        row.act(g, list, out);
        EXPECT_EQ(g.ShapeOf(list), row.after == same ? row.list : row.after);
        EXPECT_EQ(g.ShapeOf(out), row.out);
        EXPECT_EQ(g.With(Selected), row.selectedAfter == same ? row.selected : row.selectedAfter);
        EXPECT_EQ(g.With(Marked), row.markedAfter == same ? row.marked : row.markedAfter);
        g.FreeVersions();
    }
}

// Positions held elsewhere go stale with any removal: the bulk removals
// renew the list's stamp when they take something out, and only then.
TEST(KelGraphicList, BulkRemovalsRenewTheStampOnlyWhenTheyRemove)
{
    struct Row {
        const char* name;
        std::string list, selected, other;
        std::function<void(KelGraphicList& l, KelGraphicList& other)> act;
        bool renews;
    };
    const Row rows[] = {
        {"RemoveSelected removing two", "0123", "02", "",
         [](KelGraphicList& l, KelGraphicList&) { l.RemoveSelected(TRUE); }, true},
        {"RemoveSelected with nothing selected", "0123", "", "",
         [](KelGraphicList& l, KelGraphicList&) { l.RemoveSelected(TRUE); }, false},
        {"operator-= removing one", "012", "", "15",
         [](KelGraphicList& l, KelGraphicList& o) { l -= o; }, true},
        {"operator-= removing nothing", "012", "", "45",
         [](KelGraphicList& l, KelGraphicList& o) { l -= o; }, false},
        {"operator-= with itself", "01", "", "",
         [](KelGraphicList& l, KelGraphicList&) { l -= l; }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Graphics g;
        g.Select(row.selected);
        KelGraphicList list, other;
        g.Fill(list, row.list);
        g.Fill(other, row.other);
        const DWORD before = list.GetTimeStamp();
        row.act(list, other);
        EXPECT_NE(list.GetTimeStamp(), 0u);
        EXPECT_EQ(list.GetTimeStamp() != before, row.renews);
    }
}

TEST(KelGraphicList, EnclosuresAndFinding)
{
    Graphics g;
    KelGraphicList list;
    EXPECT_EQ(list.GetDisplayEnclosure(), KeRect(0, 0, 0, 0));
    g.Fill(list, "024");
    EXPECT_EQ(list.GetDisplayEnclosure(), KeRect(0, 0, 45, 5));
    EXPECT_EQ(list.GetSelectedEnclosure(), KeRect(0, 0, 0, 0));   // nothing selected: no growth
    EXPECT_FALSE(list.IsAnythingSelected());
    g.Select("24");
    // Unlike the enclosure of the whole list, this one grows by 1 at right and bottom: 45 and 5
    // become 46 and 6. With nothing selected it stays empty and does not grow.
    EXPECT_EQ(list.GetSelectedEnclosure(), KeRect(20, 0, 46, 6));
    EXPECT_TRUE(list.IsAnythingSelected());
    // An empty enclosure adds nothing to the union.
    g[0]->SetDisplayEnclosure(KeRect(0, 0, 0, 0));
    // The union goes by enclosures and not positions, so this place far to the left must not pull
    // the result out; without graphic 0 the left edge is 20.
    g[0]->SetPosition(KePoint(-100, -100));
    EXPECT_EQ(list.GetDisplayEnclosure(), KeRect(20, 0, 45, 5));
    KelGraphic* found = nullptr;
    EXPECT_TRUE(list.FindByID(4, found));
    EXPECT_EQ(found, g[4]);
    found = nullptr;
    EXPECT_FALSE(list.FindByID(3, found));
    EXPECT_EQ(found, nullptr);
    list.AddTail(g[4]);
    list.AddHead(static_cast<void*>(nullptr));   // read from a file, a list may hold nulls
    list.Move(KePoint(1, 1));
    EXPECT_EQ(g[4]->GetPosition(), KePoint(2, 2));   // moved once per entry
    list.SetSelected(FALSE);
    EXPECT_FALSE(list.IsAnythingSelected());
}

TEST(KelGraphicList, TransformsReachEveryGraphic)
{
    Graphics g;
    KelGraphicList list;
    g.Fill(list, "01");
    for (int i = 0; i < 2; ++i) {
        // Position and vertex start on the same point, so both have to take the same way through
        // rotation, doubling and flip and end together at (0, 20), twice the first distance from
        // the origin.
        g[i]->SetPosition(KePoint(10, 0));
        g[i]->AddVertx(KePoint(10, 0), TRUE);
    }
    list.Rotate(nullptr, KePoint(0, 0), 90);
    list.Size(nullptr, KePoint(0, 0), 2.0f, 2.0f);
    KePoint a(5, 0), b(5, 1);
    list.Flip(nullptr, a, b);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g[i]->GetPosition(), KePoint(0, 20));
        EXPECT_EQ(g[i]->GetVertx(0)->GetPoint(), KePoint(0, 20));
        EXPECT_EQ(g[i]->GetOrientation(), -90);
        // Follows from the new position, 5 on each side with right and bottom exclusive: 0 - 5, 20
        // - 5, 0 + 5 + 1, 20 + 5 + 1. So both graphics end with the same enclosure though they
        // started with different ones.
        EXPECT_EQ(g[i]->GetDisplayEnclosure(), KeRect(-5, 15, 6, 26));
    }
}

TEST(KelGraphicList, UndoRecordsAndClones)
{
    Graphics g;
    KelGraphicList list;
    g.Fill(list, "01");
    list.CreateUndoObjects(5);
    EXPECT_EQ(g[0]->GetActionNo(), 5u);
    ASSERT_NE(g[0]->GetGraphicLink_Prev(), nullptr);
    // The graphic in the list stays the current version and takes the new action number; the older
    // state goes into a version linked behind it, with its old number 0.
    EXPECT_EQ(g[0]->GetGraphicLink_Prev()->GetActionNo(), 0u);
    list.CreateUndoDeletedObjects(7);
    EXPECT_TRUE(g[1]->GetGraphicLink_Prev()->IsDeleted());
    // The placeholder gets the number before the action, 7 - 1 = 6, so that going back to 6 finds
    // the graphic not yet there.
    EXPECT_EQ(g[1]->GetGraphicLink_Prev()->GetActionNo(), 6u);
    KelGraphicList copies;
    g.Fill(copies, "5");
    // Appends to what the target holds, here the 5, and leaves the copies to the caller, who
    // deletes them below.
    list.Clone(copies);
    ASSERT_EQ(copies.GetCount(), 3);
    EXPECT_EQ(copies.GetAt(0), g[5]);
    EXPECT_EQ(copies.GetAt(2)->GetID(), 1u);
    EXPECT_NE(copies.GetAt(2), g[1]);
    delete copies.GetAt(1);
    delete copies.GetAt(2);
    g.FreeVersions();
}

TEST(KelGraphicList, StylesThroughTheList)
{
    Graphics g;
    KeTestPen a("A"), b("B");
    KelGraphicList list;
    g.Fill(list, "012");
    g[0]->SetBaseStyle(&a);
    g[1]->SetBaseStyle(&a);
    g[2]->SetBaseStyle(&b);
    list.SetMarked_UsedStyles();
    EXPECT_TRUE(a.IsMarked());
    EXPECT_TRUE(b.IsMarked());
    KelPtrUpdate update;
    update.Add(&a, &b);
    list.ReplacePtrs(update);
    EXPECT_EQ(g[0]->GetBaseStyle(), &b);
    EXPECT_EQ(g[1]->GetUsedStyle(), &b);
    EXPECT_EQ(g[2]->GetBaseStyle(), &a);   // a map works both ways
}

// Associations: leader 0 with associates 1 and 2; leader 3 with 4.
struct Associated {
    Graphics g;
    KelGraphicList doc;
    KelGrAssociationMgr mgr;
    KelGraphicAssociation* first;
    KelGraphicAssociation* second;
    Associated()
    {
        g.Fill(doc, "012345");
        first = mgr.FindOrCreateAssociationByLeader(g[0]);
        // The leader is already the first member, so associates are added behind it and the
        // members of the first read 012.
        first->GetMembers().AddTail(g[1]);
        first->GetMembers().AddTail(g[2]);
        second = mgr.FindOrCreateAssociationByLeader(g[3]);
        second->GetMembers().AddTail(g[4]);
    }
    ~Associated()
    {
        // The associations belong to nobody else here, so each goes with all its versions,
        // whichever of them the manager holds at the time. Then come the versions of the graphics,
        // and the graphics themselves go only afterwards, with the member that owns them.
        for (POSITION p = mgr.GetHeadPosition(); p;)
            static_cast<KelGraphic*>(mgr.GetNext(p))->DeleteAllLinkedGraphics();
        g.FreeVersions();
    }
    std::string Saved() const
    {
        // Everything but the object that first points at gives b, an older version of the first
        // association too.
        KelGraphicList saved;
        mgr.GetList_ExcludingDeleted(saved);
        std::string s;
        for (POSITION p = saved.GetHeadPosition(); p;)
            s += saved.GetNext(p) == first ? "a" : "b";
        return s;
    }
    void Delete(const std::string& shape, DWORD n)
    {
        KelGraphicList gone;
        g.Fill(gone, shape);
        // The document's list changes first: only then does the graphic have a linked placeholder
        // that the manager can put into the associations in its place. The manager is told of each
        // graphic by itself, under the same action number.
        doc.DeleteGraphics(gone, n);
        for (char c : shape)
            mgr.UpdateAfterSingleGraphicAction(g[c - '0'], n);
    }
};

TEST(KelGrAssociationMgr, Queries)
{
    Associated s;
    EXPECT_EQ(s.mgr.FindOrCreateAssociationByLeader(s.g[0]), s.first);
    EXPECT_EQ(s.mgr.GetCount(), 2);
    EXPECT_EQ(s.mgr.FindAssociationByLeader(s.g[1]), nullptr);
    EXPECT_EQ(s.mgr.GetAssociateAssociation(s.g[2]), s.first);
    // A leader counts as a member here, so 3 finds the association it leads.
    EXPECT_EQ(s.mgr.GetAssociateAssociation(s.g[3]), s.second);
    EXPECT_EQ(s.mgr.GetAssociateAssociation(s.g[5]), nullptr);

    KelGraphicList leaders, out;
    s.g.Fill(leaders, "35");
    s.mgr.GetAssociationsForLeaders(leaders, out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetAt(0), s.second);

    KelGraphicList associates;
    s.mgr.GetListOfLeaderAssociates(s.mgr, associates);
    EXPECT_EQ(s.g.ShapeOf(associates), "124");

    s.g.Mark("3");
    KelGraphicList ofMarked;
    s.mgr.GetAssociatsOfMarkedLeaders(ofMarked);
    EXPECT_EQ(s.g.ShapeOf(ofMarked), "4");
    KelGraphicList byMarkedLeader;
    s.mgr.GetAssociationsOfMarkedLeaders(byMarkedLeader);
    ASSERT_EQ(byMarkedLeader.GetCount(), 1);
    EXPECT_EQ(byMarkedLeader.GetAt(0), s.second);
    s.g[3]->SetMarked(FALSE);
    // With the mark on an associate instead of a leader, the query by any member finds the
    // association and the query by leader does not.
    s.g.Mark("2");
    KelGraphicList byAnyMember;
    s.mgr.GetAssociationsOfMarked(byAnyMember);
    ASSERT_EQ(byAnyMember.GetCount(), 1);
    EXPECT_EQ(byAnyMember.GetAt(0), s.first);
    KelGraphicList noLeaderMarked;
    s.mgr.GetAssociationsOfMarkedLeaders(noLeaderMarked);
    EXPECT_EQ(noLeaderMarked.GetCount(), 0);

    KelGraphicList more;
    more.AddTail(new KelGraphicAssociation);
    s.mgr.AddAssociations(more);
    EXPECT_EQ(s.mgr.GetCount(), 3);
    EXPECT_EQ(s.Saved(), "ab");   // the memberless one is not saved
}

TEST(KelGrAssociationMgr, WhatIsSavedAfterDeletes)
{
    const struct {
        const char* name;
        std::string deleted;
        // An association is saved only while its leader and at least one associate are left.
        // Deleting 1 and 2 leaves 0dd and drops the first; deleting 1 alone leaves 0d2 and keeps
        // it.
        std::string saved;
        std::string firstMembers;
    } rows[] = {
        {"nothing deleted", "", "ab", "012"},
        {"a deleted leader", "0", "b", "d12"},
        {"one of two associates", "1", "ab", "0d2"},
        {"every associate", "12", "b", "0dd"},
        {"the only associate of the second", "4", "a", "012"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Associated s;
        s.Delete(row.deleted, 9);
        EXPECT_EQ(s.Saved(), row.saved);
        EXPECT_EQ(s.g.ShapeOf(s.first->GetMembers()), row.firstMembers);
    }
}

TEST(KelGrAssociationMgr, UndoRedoAcrossADelete)
{
    Associated s;
    // Action 8 changes the first association (a new associate), action 9
    // deletes its leader.
    s.first->CreateUndoObject(8);
    s.first->GetMembers().AddTail(s.g[5]);
    // Action 9 makes no new version of the association: the placeholder is put into this same
    // object, while the version before action 8 is a separate one.
    KelGraphicAssociation* current = s.first;
    s.Delete("0", 9);
    EXPECT_EQ(s.g.ShapeOf(current->GetMembers()), "d125");

    // Undo 9: the document's list first, then the associations.
    auto undoRedo = [&](DWORD n) {
        // n is the action to end up at, not the one to undo: going to 8 from 9 undoes 9, and going
        // to 8 from 7 is a redo.
        UndoRedoGraphics(s.doc, n);
        s.mgr.UndoRedo(n);
    };
    undoRedo(8);
    EXPECT_EQ(s.mgr.GetAt(0), current);
    EXPECT_EQ(s.g.ShapeOf(current->GetMembers()), "0125");
    undoRedo(7);
    auto* older = dynamic_cast<KelGraphicAssociation*>(s.mgr.GetAt(0));
    ASSERT_NE(older, nullptr);
    EXPECT_NE(older, current);
    EXPECT_EQ(s.g.ShapeOf(older->GetMembers()), "012");
    EXPECT_EQ(s.mgr.GetAt(1), s.second);   // untouched by either action
    undoRedo(8);
    EXPECT_EQ(s.mgr.GetAt(0), current);
    undoRedo(9);
    EXPECT_EQ(s.g.ShapeOf(current->GetMembers()), "d125");
    EXPECT_EQ(s.Saved(), "b");
}

TEST(KelGrAssociationMgr, AnAssociationCreatedUnderAnActionGoesOnUndo)
{
    Associated s;
    auto* made = s.mgr.FindOrCreateAssociationByLeader(s.g[5]);
    made->GetMembers().AddTail(s.g[1]);
    made->CreateUndoDeletedObject(4);
    // Created under action 4, the association has a placeholder as its version at 3, and the
    // manager's list now shows that in its place.
    s.mgr.UndoRedo(3);
    EXPECT_TRUE(s.mgr.GetAt(2)->IsDeleted());
    EXPECT_EQ(s.Saved(), "ab");
    EXPECT_EQ(s.mgr.FindAssociationByLeader(s.g[5]), nullptr);   // placeholders are no associations
    s.mgr.UndoRedo(4);
    EXPECT_EQ(s.mgr.GetAt(2), made);
}

TEST(KelGrAssociationMgr, CloneAndAssignmentCopyMemberPointers)
{
    Associated s;
    std::unique_ptr<KelGraphic> copy(s.first->Clone());
    auto* a = dynamic_cast<KelGraphicAssociation*>(copy.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(s.g.ShapeOf(a->GetMembers()), "012");
    *a = *s.second;
    // Assignment replaces the members, 012 becoming 34, and does not append to them; the leader
    // changes along with them.
    EXPECT_EQ(s.g.ShapeOf(a->GetMembers()), "34");
    EXPECT_EQ(a->GetLeader(), s.g[3]);
}

} // namespace
