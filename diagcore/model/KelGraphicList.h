// A list of graphics that every part of the editor passes around: the
// document's list, the selection, the working lists of tasks. It never
// owns its graphics (its destructor frees the nodes only); copying copies
// the pointers. Every operation walks the list in order and passes over
// null entries, which a list read from a file may hold.
//
// The undo operations turn graphics into versions of the undo chain:
// copies of their state, deleted placeholders or killed placeholders.
#pragma once

#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelGraphic.h"

class KelGraphicList : public KeObjList<KelGraphic> {
public:
    KelGraphicList() = default;
    KelGraphicList(const KelGraphicList& other) = default;
    KelGraphicList& operator=(const KelGraphicList& other) = default;

    // Removes, for each graphic of other, its first occurrence here.
    KelGraphicList& operator-=(const KelGraphicList& other);
    // Appends each graphic of other that is not marked, marking it, so a
    // graphic is added once (the caller clears the marks afterwards).
    void Merge_AvoidMarkDuplicates(const KelGraphicList& other);

    // ---- Flags on every graphic
    void SetHiddenForEdit(BOOL hidden);
    void SetHidden(BOOL hidden);
    void SetMarked(BOOL marked);
    void SetMarked(DWORD id, BOOL marked);
    // Marked when (type AND mask) equals value, unmarked otherwise.
    void SetMarkedByType(DWORD mask, DWORD value);
    // Marked when the selection state equals selected, unmarked otherwise.
    void SetMarked_Selected(BOOL selected);
    void SetSelected(BOOL selected);
    // Selects the graphics whose type shares a bit with mask; the others
    // keep their state.
    void SetSelectedByType(DWORD mask);
    void ToggleSelected();

    // ---- Enclosures
    void CalcAndUpdateDisplayEnclosure(Kel2Draw* draw);
    // The union of the display enclosures; empty ones add nothing.
    KeRect GetDisplayEnclosure() const;
    // The union of the selected graphics' enclosures, grown by one to the
    // right and bottom when not empty.
    KeRect GetSelectedEnclosure() const;
    BOOL IsAnythingSelected() const;

    // ---- Transforms and drawing, on every graphic
    void Move(const KePoint& offset);
    void Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy);
    void Rotate(Kel2Draw* draw, const KePoint& centre, short degrees);
    void Flip(Kel2Draw* draw, KePoint& a, KePoint& b);
    void Draw(Kel2Draw* draw, BOOL erase);
    void Erase(Kel2Draw* draw) { Draw(draw, TRUE); }
    // Every graphic's DrawObject with the same flag.
    void DrawObject(Kel2Draw* draw, BOOL erase);
    // One pen and brush of the erase colour for the whole list.
    void FastErase(Kel2Draw* draw);
    void DrawSnapPoints(Kel2Draw* draw, BOOL erase);
    // Every graphic's AddUpdateRgn with the same flags.
    void AddUpdateRgns(KelUpdateRgnBag& bag, int flags) const;

    // ---- Queries into out lists (out may be this list)
    // Empties out, then appends the selected graphics.
    void GetListOfSelectedGraphics(KelGraphicList& out) const;
    // Appends, without emptying out, every graphic that is not a
    // placeholder: what is saved.
    void GetList_ExcludingDeleted(KelGraphicList& out) const;
    // Empties out, then appends the graphics whose type shares a bit with
    // mask (and, for the second, that are selected).
    void GetListOfGraphicsByType(KelGraphicList& out, DWORD mask) const;
    void GetListOfSelectedByType(KelGraphicList& out, DWORD mask) const;
    // TRUE removes the selected graphics, FALSE the others; the rest keep
    // their order. Nothing is deleted.
    void RemoveSelected(BOOL selected);
    void RemoveUnselected() { RemoveSelected(FALSE); }
    void RemoveMarked(BOOL marked);
    // The first graphic with that identifier.
    BOOL FindByID(DWORD id, KelGraphic*& found) const;

    // ---- Undo
    void CreateUndoObjects(DWORD n);
    void CreateUndoDeletedObjects(DWORD n);
    // Appends, without emptying out, a copy of every graphic.
    void Clone(KelGraphicList& out) const;
    // Called on the document's list: each graphic of list gets a deleted
    // placeholder of action n as its newer version, and the placeholder
    // takes its place here when it is here.
    void DeleteGraphics(const KelGraphicList& list, DWORD n);
    // Called on the document's list when graphics go for good: a killed
    // placeholder after each, in its place here when it is here.
    void KillGraphics(const KelGraphicList& list);

    void ReplacePtrs(KelPtrUpdate& update);
    void SetMarked_UsedStyles();
    // f on every graphic, null nodes skipped.
    template <class F>
    void ForEach(F f) const
    {
        for (POSITION p = GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(GetNext(p)))
                f(*g);
    }

protected:
    // Appends to out the graphics that pass keep; out may be this list.
    template <class F>
    void Collect(KelGraphicList& out, BOOL empty, F keep) const;
    // Removes the nodes whose graphic passes drop; null nodes stay.
    template <class F>
    void RemoveIf(F drop);
    // Replaces each graphic of list by the placeholder made for it.
    template <class F>
    void ReplaceByPlaceholders(const KelGraphicList& list, F make);
};

template <class F>
void KelGraphicList::Collect(KelGraphicList& out, BOOL empty, F keep) const
{
    if (&out == this) {
        KelGraphicList kept;
        Collect(kept, FALSE, keep);
        if (!empty)
            out.AddTail(&kept);
        else
            out = kept;
        return;
    }
    if (empty)
        out.RemoveAll();
    ForEach([&](KelGraphic& g) {
        if (keep(g))
            out.AddTail(&g);
    });
}

template <class F>
void KelGraphicList::RemoveIf(F drop)
{
    // One stamp renewal for the whole pass: each renewal is an atomic
    // operation, which would hold back the walk's memory reads.
    bool removed = false;
    for (POSITION p = GetHeadPosition(); p;) {
        const POSITION at = p;
        auto* g = static_cast<KelGraphic*>(GetNext(p));
        if (g && drop(*g)) {
            UnlinkAt(at);
            removed = true;
        }
    }
    if (removed)
        OnNodesRemoved();
}
