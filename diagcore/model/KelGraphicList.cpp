/*
 * Applies operations to a whole list of graphics: bulk methods hand a small lambda to ForEach,
 * filters go through Collect and RemoveIf. The list holds pointers, and marks and selection live
 * in the graphics, so a change made through one list shows in another that holds the same graphic.
 * Methods that append or replace while reading a list work from a copy of it. Deleting leaves the
 * graphic in existence: a placeholder takes its position and is linked after it in its chain.
 */
#include "diagcore/model/KelGraphicList.h"

#include "diagcore/interaction/KelUpdateRgnBag.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelDeletedGraphic.h"
#include "diagcore/model/KelOptions.h"
#include "uibase/KePtrIndexMap.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

// Subtracts entry by entry, not by value: {A, B, A, A} minus {A, A, C} leaves {B, A}, because two
// entries of A take out the first two found. C stays pending without effect. The other list is
// read completely before the first node is unlinked, so subtracting a list from itself empties it.
KelGraphicList& KelGraphicList::operator-=(const KelGraphicList& other)
{
    // One pass over each list, whatever their lengths: how many times each
    // graphic is still to be taken out, found through an open-addressing
    // map (a node per entry would cost more than the walk itself).
    KePtrIndexMap slots;
    slots.Reserve(size_t(other.GetCount()));
    std::vector<DWORD> pending;
    pending.reserve(size_t(other.GetCount()));
    DWORD pendingNulls = 0;
    for (POSITION p = other.GetHeadPosition(); p;) {
        const void* g = other.GetNext(p);
        DWORD slot = 0;
        if (!g)
            ++pendingNulls;
        else if (slots.Lookup(g, slot))
            ++pending[slot];
        else {
            slots.Insert(g, DWORD(pending.size()));
            pending.push_back(1);
        }
    }
    // Counts the entries still to be matched, nulls included, so the walk ends as soon as the last
    // one is found. An entry that is not in this list keeps it above zero and the walk runs to the
    // tail.
    size_t left = size_t(other.GetCount());
    bool removed = false;
    for (POSITION p = GetHeadPosition(); p && left;) {
        // GetNext moves p past the node, so the node's own position is kept here and can be
        // unlinked without disturbing the walk.
        const POSITION at = p;
        const void* g = GetNext(p);
        DWORD slot = 0;
        DWORD* count = !g ? &pendingNulls : slots.Lookup(g, slot) ? &pending[slot] : nullptr;
        if (!count || *count == 0)
            continue;
        --*count;
        --left;
        UnlinkAt(at);   // the stamp is renewed once, below
        removed = true;
    }
    if (removed)
        OnNodesRemoved();
    return *this;
}

// The mark is what detects duplicates, and it stays set afterwards. Clear the marks first, or
// marked graphics are left out; a graphic already in this list but unmarked is added a second
// time. Merging {A, B, A} with B marked adds A once.
void KelGraphicList::Merge_AvoidMarkDuplicates(const KelGraphicList& other)
{
    const KelGraphicList source(other);   // other may be this list
    source.ForEach([&](KelGraphic& g) {
        if (g.IsMarked())
            return;
        g.SetMarked(TRUE);
        AddTail(&g);
    });
}

void KelGraphicList::SetHiddenForEdit(BOOL hidden)
{
    ForEach([&](KelGraphic& g) { g.SetHiddenForEdit(hidden); });
}

void KelGraphicList::SetHidden(BOOL hidden)
{
    ForEach([&](KelGraphic& g) { g.SetHidden(hidden); });
}

void KelGraphicList::SetMarked(BOOL marked)
{
    ForEach([&](KelGraphic& g) { g.SetMarked(marked); });
}

void KelGraphicList::SetMarked(DWORD id, BOOL marked)
{
    ForEach([&](KelGraphic& g) { g.SetMarked(id, marked); });
}

void KelGraphicList::SetMarkedByType(DWORD mask, DWORD value)
{
    // The mark is written both ways, so a graphic that does not match loses its mark. With mask 6
    // and value 2, type 3 is marked (3 & 6 is 2) and type 6 is unmarked.
    ForEach([&](KelGraphic& g) { g.SetMarked((g.GetGraphicType() & mask) == value); });
}

void KelGraphicList::SetMarked_Selected(BOOL selected)
{
    // The negations reduce both sides to 0 or 1, so any nonzero BOOL counts as TRUE. Passing FALSE
    // marks the unselected graphics and unmarks the selected ones.
    ForEach([&](KelGraphic& g) { g.SetMarked(!g.IsSelected() == !selected); });
}

void KelGraphicList::SetSelected(BOOL selected)
{
    ForEach([&](KelGraphic& g) { g.SetSelected(selected); });
}

void KelGraphicList::SetSelectedByType(DWORD mask)
{
    ForEach([&](KelGraphic& g) {
        // Only adds to the selection: graphics of other types keep the state they had.
        if (g.IsType(mask))
            g.SetSelected(TRUE);
    });
}

void KelGraphicList::ToggleSelected()
{
    ForEach([&](KelGraphic& g) { g.SetSelected(!g.IsSelected()); });
}

void KelGraphicList::CalcAndUpdateDisplayEnclosure(Kel2Draw* draw)
{
    ForEach([&](KelGraphic& g) { g.CalcAndUpdateDisplayEnclosure(draw); });
}

KeRect KelGraphicList::GetDisplayEnclosure() const
{
    // As in Win32, a union ignores an empty rectangle, so this start value does not pull the box
    // towards the origin.
    KeRect all(0, 0, 0, 0);
    ForEach([&](KelGraphic& g) {
        const KeRect r = g.GetDisplayEnclosure();
        all.UnionRect(&all, &r);
    });
    return all;
}

KeRect KelGraphicList::GetSelectedEnclosure() const
{
    KeRect all(0, 0, 0, 0);
    ForEach([&](KelGraphic& g) {
        if (!g.IsSelected())
            return;
        const KeRect r = g.GetDisplayEnclosure();
        all.UnionRect(&all, &r);
    });
    // The box is one unit larger at the right and bottom than the plain union: (10, 10, 20, 30)
    // becomes (10, 10, 21, 31). Without the test, an empty selection would return a box of one
    // unit at the origin.
    if (!all.IsRectEmpty()) {
        ++all.right;
        ++all.bottom;
    }
    return all;
}

BOOL KelGraphicList::IsAnythingSelected() const
{
    for (POSITION p = GetHeadPosition(); p;)
        if (auto* g = static_cast<KelGraphic*>(GetNext(p)); g && g->IsSelected())
            return TRUE;
    return FALSE;
}

void KelGraphicList::Move(const KePoint& offset)
{
    ForEach([&](KelGraphic& g) { g.Move(offset); });
}

void KelGraphicList::Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy)
{
    ForEach([&](KelGraphic& g) { g.Size(draw, anchor, fx, fy); });
}

void KelGraphicList::Rotate(Kel2Draw* draw, const KePoint& centre, short degrees)
{
    ForEach([&](KelGraphic& g) { g.Rotate(draw, centre, degrees); });
}

void KelGraphicList::Flip(Kel2Draw* draw, KePoint& a, KePoint& b)
{
    // Both points go by reference to each graphic in turn, so a change made by one would reach the
    // next.
    ForEach([&](KelGraphic& g) { g.Flip(draw, a, b); });
}

void KelGraphicList::Draw(Kel2Draw* draw, BOOL erase)
{
    ForEach([&](KelGraphic& g) { g.Draw(draw, erase); });
}

void KelGraphicList::DrawObject(Kel2Draw* draw, BOOL erase)
{
    ForEach([&](KelGraphic& g) { g.DrawObject(draw, erase); });
}

void KelGraphicList::FastErase(Kel2Draw* draw)
{
    CDC* dc = draw->GetDC();
    CPen pen(PS_SOLID, 0, GetWindowEraseColor());
    CBrush brush(GetWindowEraseColor());
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    ForEach([&](KelGraphic& g) { g.FastErase(draw); });
    // The old objects go back before pen and brush are destroyed, since GDI objects must not be
    // deleted while selected in a context.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void KelGraphicList::AddUpdateRgns(KelUpdateRgnBag& bag, int flags) const
{
    ForEach([&](const KelGraphic& g) { g.AddUpdateRgn(bag, flags); });
}

void KelGraphicList::DrawSnapPoints(Kel2Draw* draw, BOOL erase)
{
    ForEach([&](KelGraphic& g) { g.DrawSnapPoints(draw, erase); });
}

void KelGraphicList::GetListOfSelectedGraphics(KelGraphicList& out) const
{
    Collect(out, TRUE, [](KelGraphic& g) { return g.IsSelected(); });
}

void KelGraphicList::GetList_ExcludingDeleted(KelGraphicList& out) const
{
    Collect(out, FALSE, [](KelGraphic& g) { return !g.IsDeleted(); });
}

void KelGraphicList::GetListOfGraphicsByType(KelGraphicList& out, DWORD mask) const
{
    Collect(out, TRUE, [&](KelGraphic& g) { return g.IsType(mask); });
}

void KelGraphicList::GetListOfSelectedByType(KelGraphicList& out, DWORD mask) const
{
    Collect(out, TRUE, [&](KelGraphic& g) { return g.IsSelected() && g.IsType(mask); });
}

void KelGraphicList::RemoveSelected(BOOL selected)
{
    RemoveIf([&](KelGraphic& g) { return !g.IsSelected() == !selected; });
}

void KelGraphicList::RemoveMarked(BOOL marked)
{
    RemoveIf([&](KelGraphic& g) { return !g.IsMarked() == !marked; });
}

// The first match from the head wins. Without a match, found is left as it was, so callers must
// test the result before using it.
BOOL KelGraphicList::FindByID(DWORD id, KelGraphic*& found) const
{
    for (POSITION p = GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(GetNext(p));
        if (g && g->GetID() == id) {
            found = g;
            return TRUE;
        }
    }
    return FALSE;
}

void KelGraphicList::CreateUndoObjects(DWORD n)
{
    ForEach([&](KelGraphic& g) { g.CreateUndoObject(n); });
}

void KelGraphicList::CreateUndoDeletedObjects(DWORD n)
{
    ForEach([&](KelGraphic& g) { g.CreateUndoDeletedObject(n); });
}

void KelGraphicList::Clone(KelGraphicList& out) const
{
    // Walking the copy keeps the new clones out of the walk; appending to the list being walked
    // would clone the clones. The copies are new objects that nothing here frees.
    const KelGraphicList source(*this);   // out may be this list
    source.ForEach([&](KelGraphic& g) {
        if (KelGraphic* copy = g.Clone())
            out.AddTail(copy);
    });
}

namespace {

// Puts p directly after g in g's chain.
void LinkAfter(KelGraphic& g, KelGraphic* p)
{
    // The old successor is read before g's link is overwritten, or the rest of the chain would be
    // lost: g, n becomes g, p, n with links both ways.
    KelGraphic* next = g.GetGraphicLink_Next();
    p->SetGraphicLink_Prev(&g);
    p->SetGraphicLink_Next(next);
    if (next)
        next->SetGraphicLink_Prev(p);
    g.SetGraphicLink_Next(p);
}

} // namespace

// Only the first occurrence in this list is replaced: with {A, B, A} here and {A, A, C} given, the
// first A becomes a placeholder and the second stays. C is not here, yet still gets a placeholder
// in its chain, reachable only through that chain.
template <class F>
void KelGraphicList::ReplaceByPlaceholders(const KelGraphicList& list, F make)
{
    // Where each graphic first stands here, found once for the whole list.
    std::unordered_map<const void*, POSITION> where;
    where.reserve(size_t(GetCount()));
    // emplace ignores a key it already has, so the earliest position is the one kept.
    for (POSITION p = GetHeadPosition(); p;) {
        const POSITION at = p;
        where.emplace(GetNext(p), at);
    }
    // A graphic named twice gets one placeholder.
    std::unordered_set<const KelGraphic*> done;
    const KelGraphicList source(list);   // list may be this list
    source.ForEach([&](KelGraphic& g) {
        if (!done.insert(&g).second)
            return;
        KelGraphic* placeholder = make(g);
        LinkAfter(g, placeholder);
        auto it = where.find(&g);
        if (it != where.end()) {
            SetAt(it->second, placeholder);
            where.erase(it);
        }
    });
}

void KelGraphicList::DeleteGraphics(const KelGraphicList& list, DWORD n)
{
    // The graphics have no newer versions here (a new action number drops
    // them); one that had would keep them after its placeholder.
    ReplaceByPlaceholders(list, [n](KelGraphic&) -> KelGraphic* {
        auto* p = new KelDeletedGraphic;
        p->SetActionNo(n);
        return p;
    });
}

void KelGraphicList::KillGraphics(const KelGraphicList& list)
{
    // Unlike DeleteGraphics, no action number is set on the placeholder.
    ReplaceByPlaceholders(list, [](KelGraphic&) -> KelGraphic* { return new KelKilledGraphic; });
}

void KelGraphicList::ReplacePtrs(KelPtrUpdate& update)
{
    // A large drawing's graphics are beyond the cache, and an update is
    // quick: ask for graphics a few places ahead while these are updated.
    constexpr int kAhead = 8;
    // This second position runs eight nodes in front: while graphic 0 is updated, graphic 8 is
    // requested. Near the tail it becomes null and only the updates go on. An update must not
    // remove nodes from this list, as both positions would be at risk.
    POSITION ahead = GetHeadPosition();
    for (int i = 0; i < kAhead && ahead; ++i)
        __builtin_prefetch(GetNext(ahead));
    for (POSITION p = GetHeadPosition(); p;) {
        if (ahead)
            __builtin_prefetch(GetNext(ahead));
        if (auto* g = static_cast<KelGraphic*>(GetNext(p)))
            g->ReplacePtrs(update);
    }
}

void KelGraphicList::SetMarked_UsedStyles()
{
    ForEach([](KelGraphic& g) { g.SetMarked_UsedStyles(); });
}
