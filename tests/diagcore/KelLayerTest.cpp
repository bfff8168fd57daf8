// Layers, layer views and the view options' layer questions: the symbol
// definitions a layer offers and its active one, views over shared
// layers, which layers a view shows, and their stored records.
#include "diagcore/model/KelGraphic.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"

#include "ListFixtures.h"
#include "tests/support/LiveBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The caller owns the definition. Layers are given only the raw pointer from get(), so the tests
// using this helper declare their definitions ahead of the layer, which is then destroyed first.
std::unique_ptr<KelSymDef> Def(const char* name)
{
    auto def = std::make_unique<KelSymDef>();
    def->SetName(name);
    return def;
}

// Joins the names in list order with single spaces, so one string comparison checks content and
// order together. An empty list gives "", and a null entry shows up as "(null)" instead of being
// dereferenced.
std::string Names(const KelSymDefList& list)
{
    std::string out;
    // GetNext returns the entry at p and moves p on, leaving it null after the tail, which ends
    // the loop.
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* def = static_cast<KelSymDef*>(list.GetNext(p));
        out += (out.empty() ? "" : " ") + std::string(def ? static_cast<const char*>(def->GetName()) : "(null)");
    }
    return out;
}

// Same format for layers: a list holding B, A and C in that order gives "B A C".
std::string Names(const KelLayerList& list)
{
    std::string out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* layer = static_cast<KelLayer*>(list.GetNext(p));
        out += (out.empty() ? "" : " ") + std::string(layer ? static_cast<const char*>(layer->GetName()) : "(null)");
    }
    return out;
}

// The list holds bare pointers in argument order, so the definitions must outlive it.
KelSymDefList ListOf(std::initializer_list<KelSymDef*> defs)
{
    KelSymDefList list;
    for (KelSymDef* def : defs)
        list.AddTail(def);
    return list;
}

} // namespace

TEST(KelLayer, TheActiveDefinitionFollowsTheList)
{
    auto a = Def("A"), b = Def("B"), c = Def("C");
    KelLayer layer("Pipes");
    EXPECT_EQ(layer.GetActiveSymDef(), nullptr);

    layer.AddSymDef(b.get());
    EXPECT_EQ(layer.GetActiveSymDef(), b.get()) << "a null active one becomes the first";
    // The order A, C after an existing B makes appending visible: the result is "B A C", neither
    // sorted nor put in front.
    KelSymDefList more = ListOf({a.get(), c.get()});
    layer.AddSymbols(more);
    EXPECT_EQ(layer.GetActiveSymDef(), b.get()) << "a non-null active one stays";
    EXPECT_EQ(Names(*layer.GetSymDefList()), "B A C");
    EXPECT_TRUE(layer.IsAvailableOnLayer(c.get()));

    // Making C active before removing it forces a new choice. Taking C and B out of "B A C" leaves
    // only A, which must then become the active one.
    layer.SetActiveSymDef(c.get());
    KelSymDefList gone = ListOf({c.get(), b.get()});
    layer.RemoveSymbols(gone);
    EXPECT_EQ(Names(*layer.GetSymDefList()), "A");
    EXPECT_EQ(layer.GetActiveSymDef(), a.get()) << "the removed active one is chosen again";
    EXPECT_FALSE(layer.IsAvailableOnLayer(c.get()));

    KelSymDefList all = ListOf({a.get()});
    layer.RemoveSymbols(all);
    EXPECT_EQ(layer.GetActiveSymDef(), nullptr) << "an empty list has none";

    // C comes first here and no definition is active at this point, so the new active one has to
    // be the head of the new list.
    KelSymDefList replacement = ListOf({c.get(), a.get()});
    layer.SetSymDefList(&replacement);
    EXPECT_EQ(Names(*layer.GetSymDefList()), "C A");
    EXPECT_EQ(layer.GetActiveSymDef(), c.get());
    // Null is accepted as an empty list: it clears the definitions and the active one with them.
    layer.SetSymDefList(nullptr);
    EXPECT_EQ(Names(*layer.GetSymDefList()), "");
    EXPECT_EQ(layer.GetActiveSymDef(), nullptr);
}

TEST(KelLayer, CopiesShareTheDefinitions)
{
    auto a = Def("A"), b = Def("B");
    KelLayer layer("Pipes");
    KelSymDefList defs = ListOf({a.get(), b.get()});
    layer.AddSymbols(defs);
    // B is deliberately not the first entry. A copy that merely chose the first definition again
    // would report A and fail below.
    layer.SetActiveSymDef(b.get());

    // Clone hands its caller a new object to delete, hence the unique_ptr.
    std::unique_ptr<KelLayer> clone(layer.Clone());
    EXPECT_STREQ(clone->GetName(), "Pipes");
    EXPECT_EQ(Names(*clone->GetSymDefList()), "A B");
    EXPECT_EQ(clone->GetActiveSymDef(), b.get());
    // The lists are separate, their definitions shared.
    clone->GetSymDefList()->RemoveAll();
    EXPECT_EQ(Names(*layer.GetSymDefList()), "A B");

    KelLayer assigned;
    assigned = layer;
    // Self-assignment must keep the contents. An assignment that emptied its own list before
    // copying from the source would lose both entries here.
    assigned = assigned;
    EXPECT_EQ(Names(*assigned.GetSymDefList()), "A B");
    EXPECT_EQ(assigned.GetActiveSymDef(), b.get());
}

TEST(KelLayer, PointerReplacementAndStyleMarks)
{
    auto a = Def("A"), b = Def("B"), c = Def("C"), a2 = Def("A2");
    KelLayer layer("Pipes");
    KelSymDefList defs = ListOf({a.get(), b.get(), c.get()});
    layer.AddSymbols(defs);
    layer.SetActiveSymDef(b.get());
    EXPECT_TRUE(layer.IsPtrInUse(c.get()));
    EXPECT_FALSE(layer.IsPtrInUse(a2.get()));

    // Each pair maps an old pointer to its successor, and a null successor means the entry is
    // dropped. "A B C" therefore becomes "A2 C", with A2 keeping A's place at the front.
    KelPtrUpdate update;
    update.Add(a.get(), a2.get());   // replaced
    update.Add(b.get(), nullptr);    // goes away
    layer.ReplacePtrs(update);
    EXPECT_EQ(Names(*layer.GetSymDefList()), "A2 C");
    EXPECT_EQ(layer.GetActiveSymDef(), a2.get()) << "the active one gone: the first again";

    layer.SetActiveSymDef(c.get());
    // The marks are set on the definitions themselves, for those now in the list. A was swapped
    // for A2 earlier, so it stays unmarked.
    layer.SetMarked_UsedStyles();
    EXPECT_TRUE(a2->IsMarked());
    EXPECT_TRUE(c->IsMarked());
    EXPECT_FALSE(a->IsMarked());

    // Clearing one mark separates the two entries: ForgetMarkedStyles drops those still marked. C
    // goes, and as it was the active one, the choice falls back to A2.
    a2->SetMarked(FALSE);
    layer.ForgetMarkedStyles();
    EXPECT_EQ(Names(*layer.GetSymDefList()), "A2");
    EXPECT_EQ(layer.GetActiveSymDef(), a2.get());
}

TEST(KelLayer, StoredWithReferencesToDefinitionsWrittenBefore)
{
    auto a = Def("A"), b = Def("B");
    KelLayer layer("Pipes");
    KelSymDefList defs = ListOf({a.get(), b.get()});
    layer.AddSymbols(defs);
    layer.SetActiveSymDef(b.get());
    // As in a drawing: the libraries' definitions precede the layers.
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
        // The layer's record refers to these two by identity, so they are written first and must
        // be read back in the same order.
        ar << a.get() << b.get();
        ar << &layer;
    });
    LoadBytes(bytes, [&](KeArchive& ar) {
        KelSymDef *backA = nullptr, *backB = nullptr;
        KeReadOwnedObject(ar, backA);
        KeReadOwnedObject(ar, backB);
        // The objects read are the caller's to free. These owners are declared before the layer's,
        // so the layer is destroyed while its definitions still exist.
        std::unique_ptr<KelSymDef> ownA(backA), ownB(backB);
        KelLayer* back = nullptr;
        KeReadOwnedObject(ar, back);
        std::unique_ptr<KelLayer> own(back);
        // A failed ASSERT returns from the lambda, so the lines below never dereference a null
        // layer.
        ASSERT_NE(back, nullptr);
        EXPECT_STREQ(back->GetName(), "Pipes");
        ASSERT_EQ(back->GetSymDefList()->GetCount(), 2);
        // Compares addresses, not names: the layer must point at the very objects read before it,
        // not at duplicates.
        EXPECT_EQ(back->GetSymDefList()->GetAt(0), backA);
        EXPECT_EQ(back->GetSymDefList()->GetAt(1), backB);
        EXPECT_EQ(back->GetActiveSymDef(), backB);
    });
}

TEST(KelLayerView, LayersAndItsDrawLayer)
{
    // The view only refers to layers and does not delete them, which is why locals can be used.
    KelLayer a("A"), b("B"), c("C");
    KelLayerView view("Process");
    EXPECT_TRUE(view.IsEmpty());
    EXPECT_FALSE(view.AutoSetDrawLayer());
    EXPECT_EQ(view.GetDrawLayer(), nullptr);

    view.AddLayer(&b);
    KelLayerList more;
    more.AddTail(&a);
    more.AddTail(&c);
    view.AddLayers(more);
    EXPECT_EQ(Names(view.GetLayerList()), "B A C");
    EXPECT_TRUE(view.AutoSetDrawLayer());
    EXPECT_EQ(view.GetDrawLayer(), &b);

    KelLayerList gone;
    gone.AddTail(&b);
    gone.AddTail(&c);
    view.RemoveLayers(gone);
    EXPECT_EQ(Names(view.GetLayerList()), "A");
    EXPECT_EQ(view.GetDrawLayer(), &b) << "removing layers leaves the draw layer";
    EXPECT_FALSE(view.IsInView(&b));
    EXPECT_TRUE(view.IsInView(&a));

    std::unique_ptr<KelLayerView> copy(view.Clone());
    copy->RemoveLayer(&a);
    EXPECT_TRUE(copy->IsEmpty());
    EXPECT_FALSE(view.IsEmpty()) << "a copy has its own list";
    EXPECT_EQ(copy->GetDrawLayer(), &b);
    // Replaces the contents instead of appending: the view held A, and "A C" results without a
    // second A.
    view.SetLayerList(more);
    EXPECT_EQ(Names(view.GetLayerList()), "A C");
}

TEST(KelLayerView, PointerReplacement)
{
    KelLayer a("A"), b("B"), c("C"), a2("A2");
    KelLayerView view("Process");
    view.AddLayer(&a);
    view.AddLayer(&b);
    view.AddLayer(&c);
    view.SetDrawLayer(&b);
    KelPtrUpdate update;
    update.Add(&a, &a2);
    update.Add(&b, nullptr);   // a layer deleted in the dialog
    view.ReplacePtrs(update);
    EXPECT_EQ(Names(view.GetLayerList()), "A2 C") << "a layer gone leaves no null behind";
    // Unlike a layer's active definition, a draw layer that goes away is not replaced by the first
    // one left.
    EXPECT_EQ(view.GetDrawLayer(), nullptr);
}

// Which layers show: through the view options, as drawing asks it.
TEST(KelOptions, IsLayerInView)
{
    KelLayerMgr mgr;
    // The layers and the view are allocated with new and not deleted here because the manager
    // takes them over.
    auto* a = new KelLayer("A");
    auto* b = new KelLayer("B");
    auto* c = new KelLayer("C");
    mgr.AddNewLayer(a);
    mgr.AddNewLayer(b);
    mgr.AddNewLayer(c);
    auto* view = new KelLayerView("Process");
    view->AddLayer(b);
    view->AddLayer(c);
    mgr.AddNewView(view);
    // A is the draw layer but is not in "Process", so the last row can show that a given view
    // decides by its own list, while a null view shows the draw layer alone.
    mgr.SetActiveLayer(a);

    KelOptions options;
    KelLayerView* all = mgr.GetAllLayerView();
    const struct {
        const char* name;
        KelLayer* layer;
        KelLayerView* view;
        BOOL want;
    } rows[] = {
        {"all layers: the draw layer", a, all, TRUE},
        {"all layers: another", c, all, TRUE},
        {"no view: the draw layer", a, nullptr, TRUE},
        {"no view: another layer", b, nullptr, FALSE},
        {"a view: a layer it holds", b, view, TRUE},
        {"a view: the draw layer outside it", a, view, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset on each pass, since the previous row left the manager set.
        options.SetLayerMgr(nullptr);
        EXPECT_FALSE(options.IsLayerInView(row.layer, row.view)) << "without a manager nothing shows";
        options.SetLayerMgr(&mgr);
        EXPECT_EQ(options.IsLayerInView(row.layer, row.view), row.want);
        EXPECT_EQ(mgr.IsLayerInView(row.layer, row.view), row.want);
    }
}

TEST(KelOptions, DrawLayerAndViewComeFromTheManager)
{
    KelOptions options;
    KelLayer stray("Stray");
    EXPECT_EQ(options.GetDrawLayer(), nullptr);
    EXPECT_EQ(options.GetActiveView(), nullptr);
    EXPECT_FALSE(options.SetDrawLayer(&stray));

    KelLayerMgr mgr;
    mgr.CreateDefaultLayer();
    auto* second = new KelLayer("Second");
    mgr.AddNewLayer(second);
    options.SetLayerMgr(&mgr);
    EXPECT_EQ(options.GetLayerMgr(), &mgr);
    EXPECT_EQ(options.GetDrawLayer(), mgr.GetLayerList().GetAt(0));
    // The result tells whether the draw layer changed, so a foreign layer and a repeated choice
    // both give FALSE.
    EXPECT_FALSE(options.SetDrawLayer(&stray)) << "not one of the manager's";
    EXPECT_TRUE(options.SetDrawLayer(second));
    EXPECT_FALSE(options.SetDrawLayer(second)) << "already the draw layer";
    EXPECT_EQ(options.GetDrawLayer(), second);

    auto* view = new KelLayerView("Only first");
    view->AddLayer(mgr.GetLayerList().GetAt(0));
    // Gives the view the first layer as its draw layer. Since "Second" is current in the manager,
    // the switch made by ChangeView is visible afterwards.
    view->AutoSetDrawLayer();
    mgr.AddNewView(view);
    mgr.ChangeView(view);
    EXPECT_EQ(options.GetActiveView(), view);
    EXPECT_EQ(options.GetDrawLayer(), mgr.GetLayerList().GetAt(0)) << "the view's draw layer";
}

// A graphic refers to a layer of the manager written before it.
TEST(KelGraphic, ItsLayerIsTheManagers)
{
    KelLayerMgr mgr;
    mgr.CreateDefaultLayer();
    mgr.AddNewLayer(new KelLayer("Second"));
    KelGraphic g;
    g.SetLayer(mgr.GetLayerList().GetAt(1));
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
        // With the manager written first, its layers are already in the archive when the graphic's
        // record refers to one.
        ar << &mgr;
        ar << &g;
    });
    LoadBytes(bytes, [&](KeArchive& ar) {
        KelLayerMgr* backMgr = nullptr;
        KeReadOwnedObject(ar, backMgr);
        // Declared before the graphic's owner, so the graphic is destroyed before the manager that
        // holds its layer.
        std::unique_ptr<KelLayerMgr> ownMgr(backMgr);
        KelGraphic* back = nullptr;
        KeReadOwnedObject(ar, back);
        std::unique_ptr<KelGraphic> own(back);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetLayer(), backMgr->GetLayerList().GetAt(1));

        KelLayer replacement("Replacement");
        KelPtrUpdate update;
        update.Add(backMgr->GetLayerList().GetAt(1), &replacement);
        back->ReplacePtrs(update);
        EXPECT_EQ(back->GetLayer(), &replacement);
    });

    // A layer whose record first appears in a graphic belongs to no one;
    // nor would the definition its record brings: the failed read frees both.
    KelLayer stray("Stray");
    KelSymDef def;
    stray.AddSymDef(&def);
    g.SetLayer(&stray);
    // No manager precedes the graphic here, so the stray layer's full record, with its definition,
    // falls inside the graphic's own.
    const ByteVec alone = StoreBytes([&](KeArchive& ar) { ar << &g; });
    const int64_t kept = BlocksKeptBy([&] {
        EXPECT_EQ(LoadCause(alone, [](KeArchive& ar) {
                      KelGraphic* back = nullptr;
                      KeReadOwnedObject(ar, back);
                      // Not reached when the read throws as expected. It frees the graphic if the
                      // read should succeed, so that a wrong result does not also count as kept
                      // blocks.
                      delete back;
                  }),
                  CArchiveException::badIndex);
    });
    EXPECT_EQ(kept, 0);
}
