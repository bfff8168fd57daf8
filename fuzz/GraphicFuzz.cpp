// Reads any bytes as the graphic part of a drawing: a style list, the
// graphic list and the association list, in that order, each element
// owned. Every input must end in an archive exception or a clean read,
// never a fault, a leak or a double free; a clean read is edited, stored,
// read again and must store the same bytes.
//
// Files may make objects that nothing owns (a style met first at a
// graphic, a member met first at an association); the harness keeps every
// object made by name so it can free what no owner did.
#include "fuzz/RoundTripFuzz.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelGraphicSymLine.h"
#include "diagcore/model/KelLineStyle.h"

#include <cstdlib>
#include <typeinfo>
#include <unordered_set>
#include <vector>

namespace {

std::unordered_set<CObject*> g_live;   ///< made by name and not yet deleted

// The library's classes under their own names, counted.
class FuzzStyle : public KelGraphicStyle {
    KE_DECLARE_CLASS(FuzzStyle)
public:
    FuzzStyle() { g_live.insert(this); }
    FuzzStyle(const FuzzStyle& other) : KelGraphicStyle(other) { g_live.insert(this); }
    ~FuzzStyle() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphicStyle* Clone() const override { return new FuzzStyle(*this); }
};
KE_IMPLEMENT_CLASS(FuzzStyle, "KelGraphicStyle")

class FuzzLineStyle : public KelLineStyle {
    KE_DECLARE_CLASS(FuzzLineStyle)
public:
    FuzzLineStyle() { g_live.insert(this); }
    FuzzLineStyle(const FuzzLineStyle& other) : KelLineStyle(other) { g_live.insert(this); }
    explicit FuzzLineStyle(const KelLineStyle& other) : KelLineStyle(other) { g_live.insert(this); }
    ~FuzzLineStyle() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphicStyle* Clone() const override { return new FuzzLineStyle(*this); }
};
KE_IMPLEMENT_CLASS(FuzzLineStyle, "KelLineStyle")

class FuzzGraphic : public KelGraphic {
    KE_DECLARE_CLASS(FuzzGraphic)
public:
    FuzzGraphic() { g_live.insert(this); }
    ~FuzzGraphic() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphic* Clone() const override
    {
        auto* g = new FuzzGraphic;
        *g = *this;
        return g;
    }
    void CreatePrivateStyleFromBase() override
    {
        if (GetBaseStyle() && GetUsedStyle() == GetBaseStyle())
            AdoptUsedStyle(GetBaseStyle()->Clone());
    }
};
KE_IMPLEMENT_CLASS(FuzzGraphic, "KelGraphic")

// Streams and symbol lines, as a drawing of ours holds them.
class FuzzLine : public KelGraphicLine {
    KE_DECLARE_CLASS(FuzzLine)
public:
    FuzzLine() { g_live.insert(this); }
    FuzzLine(const FuzzLine& other) : KelGraphicLine(other) { g_live.insert(this); }
    ~FuzzLine() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphic* Clone() const override { return new FuzzLine(*this); }
};
KE_IMPLEMENT_CLASS(FuzzLine, "KelGraphicLine")

class FuzzSymLine : public KelGraphicSymLine {
    KE_DECLARE_CLASS(FuzzSymLine)
public:
    FuzzSymLine() { g_live.insert(this); }
    FuzzSymLine(const FuzzSymLine& other) : KelGraphicSymLine(other) { g_live.insert(this); }
    ~FuzzSymLine() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphic* Clone() const override { return new FuzzSymLine(*this); }
};
KE_IMPLEMENT_CLASS(FuzzSymLine, "KelGraphicSymLine")

class FuzzAssociation : public KelGraphicAssociation {
    KE_DECLARE_CLASS(FuzzAssociation)
public:
    FuzzAssociation() { g_live.insert(this); }
    ~FuzzAssociation() override { g_live.erase(this); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
};
KE_IMPLEMENT_CLASS(FuzzAssociation, "KelGraphicAssociation")

struct Drawing {
    KeObjList<KelGraphicStyle> styles;
    KelGraphicList graphics;
    KelGrAssociationMgr associations;

    void Load(KeArchive& ar)
    {
        styles.LoadOwned(ar);
        graphics.LoadOwned(ar);
        associations.Load(ar);
    }
    void Store(KeArchive& ar) const
    {
        styles.Store(ar);
        KelGraphicList live;
        graphics.GetList_ExcludingDeleted(live);
        live.Store(ar);
        KelGraphicList saved;
        associations.GetList_ExcludingDeleted(saved);
        saved.Store(ar);
    }
    void Free()
    {
        for (POSITION p = graphics.GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(graphics.GetNext(p)))
                g->DeleteAllLinkedGraphics();
        associations.DeleteAll();
        graphics.DeleteAll();
        styles.DeleteAll();
    }
};

// What no owner freed: graphics first, as they free their private styles.
void FreeUnowned()
{
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<CObject*> left(g_live.begin(), g_live.end());
        for (CObject* o : left) {
            if (!g_live.count(o))
                continue;   // freed by one deleted before it
            if ((pass == 0) == (dynamic_cast<KelGraphic*>(o) != nullptr))
                delete o;
        }
    }
}

// A stream read without a style makes itself a private solid one of the
// library's own class, which this harness reads under its own: the copy
// takes ours, so that what is stored names the class once. Every graphic
// made by name, wherever it is held.
void AdoptOurStyleClass()
{
    const std::vector<CObject*> made(g_live.begin(), g_live.end());
    for (CObject* o : made) {
        auto* g = dynamic_cast<KelGraphic*>(o);
        KelGraphicStyle* used = g ? g->GetUsedStyle() : nullptr;
        if (!used || !g->IsUsingPrivateStyle() || typeid(*used) != typeid(KelLineStyle))
            continue;
        FuzzLineStyle ours(*static_cast<KelLineStyle*>(used));
        g->SetUsedStyle(&ours);
    }
}

// Edits as the editor does: transforms, an undo record, a delete, undo
// and redo of both lists.
void Exercise(Drawing& d)
{
    AdoptOurStyleClass();
    KePoint a(3, 0), b(3, 9);
    d.graphics.Move(KePoint(7, -7));
    d.graphics.Rotate(nullptr, KePoint(0, 0), 90);
    d.graphics.Flip(nullptr, a, b);
    d.graphics.Size(nullptr, KePoint(1, 1), 2.0f, 0.5f);
    // Undo keeps associations in step only from the association list; one
    // standing among the graphics (no drawing of ours puts it there) would
    // keep members whose versions the undo manager frees.
    for (POSITION p = d.graphics.GetHeadPosition(); p;)
        if (dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(d.graphics.GetNext(p))))
            return;
    d.graphics.CreateUndoObjects(1);
    d.associations.CreateUndoObjects(1);
    KelGraphicList selected;
    d.graphics.GetListOfSelectedGraphics(selected);
    d.graphics.DeleteGraphics(selected, 2);
    d.associations.UpdateAfterAction(d.associations, 2);
    for (DWORD n : {1u, 0u, 1u, 2u}) {
        for (POSITION p = d.graphics.GetHeadPosition(); p;) {
            const POSITION at = p;
            auto* g = static_cast<KelGraphic*>(d.graphics.GetNext(p));
            if (KelGraphic* v = g ? g->GetUndoRedoGraphic(n) : nullptr)
                d.graphics.SetAt(at, v);
        }
        d.associations.UndoRedo(n);
    }
    d.graphics -= selected;
    // Only the versions in force stay: the chains go, as the undo manager
    // frees them.
    for (KelGraphicList* list : {&d.graphics, static_cast<KelGraphicList*>(&d.associations)})
        for (POSITION p = list->GetHeadPosition(); p;)
            if (auto* g = static_cast<KelGraphic*>(list->GetNext(p)))
                g->DeleteAllLinkedGraphics();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRoundTrip<Drawing>(data, size, 4, 44, [](Drawing& d) { Exercise(d); });
    FreeUnowned();
    return 0;
}
