// The layer manager: draw layer and active view through every way of
// changing them, default names, sorting, the layer and view menu and the
// combo boxes, deep copies, merging, and stored managers sound and
// damaged.
#include "diagcore/model/KelLayerMgr.h"

#include "platform/CCmdTarget.h"
#include "platform/CDialog.h"
#include "platform/CMenu.h"
#include "uibase/KeComboBox.h"

#include "ListFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Joins the names with spaces in list order, so one string comparison checks both content and
// order. A null element appears as "(null)" instead of being dereferenced.
template <class T> std::string Names(const KeObjList<T>& list)
{
    std::string out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* e = static_cast<T*>(list.GetNext(p));
        out += (out.empty() ? "" : " ") + std::string(e ? static_cast<const char*>(e->GetName()) : "(null)");
    }
    return out;
}

// Null becomes an empty string, which lets the tables below write "" for no layer or no view.
std::string NameOf(const KelLayer* layer) { return layer ? static_cast<const char*>(layer->GetName()) : ""; }
std::string NameOf(const KelLayerView* view) { return view ? static_cast<const char*>(view->GetName()) : ""; }

// The manager owns the layer from here on; the returned pointer is for comparing and is valid
// while the manager keeps the layer.
KelLayer* AddLayer(KelLayerMgr& mgr, const char* name)
{
    auto* layer = new KelLayer(name);
    mgr.AddNewLayer(layer);
    return layer;
}

// The layers keep the order given. The draw layer is set separately and need not be among them,
// which ViewsByTheirLayers uses for a view that draws on C but holds nothing.
KelLayerView* AddView(KelLayerMgr& mgr, const char* name, std::initializer_list<KelLayer*> layers, KelLayer* draw)
{
    auto* view = new KelLayerView(name);
    for (KelLayer* layer : layers)
        view->AddLayer(layer);
    view->SetDrawLayer(draw);
    mgr.AddNewView(view);
    return view;
}

// Layers A, B, C; view V of B and C drawing on C; view W of A drawing on A.
struct Drawing {
    Drawing()
    {
        a = AddLayer(mgr, "A");
        b = AddLayer(mgr, "B");
        c = AddLayer(mgr, "C");
        v = AddView(mgr, "V", {b, c}, c);
        w = AddView(mgr, "W", {a}, a);
        // Fixes the starting state the tables count on: no active view, A as the manager's own
        // draw layer.
        mgr.SetActiveLayer(a);
    }
    // The empty name stands for a null view, so a table row can ask for ChangeView(nullptr).
    KelLayerView* View(const char* name) const { return *name ? mgr.GetViewByName(name) : nullptr; }

    KelLayerMgr mgr;
    // Borrowed from mgr. They dangle once it is loaded over or destroyed, so tests look elements
    // up by name after that.
    KelLayer *a, *b, *c;
    KelLayerView *v, *w;
};

void ExpectEmpty(KelLayerMgr& mgr)
{
    EXPECT_EQ(mgr.GetLayerCount(), 0);
    EXPECT_EQ(mgr.GetLayerViewCount(), 0);
    EXPECT_EQ(mgr.GetActiveLayer(), nullptr);
    EXPECT_EQ(mgr.GetActiveView(), nullptr);
}

// Records what an update handler set, for ids that stand for no item.
struct RecordingCmdUI : CCmdUI {
    void Enable(BOOL on) override { enabled = on; }
    void SetCheck(int check) override { checked = check; }
    // -1 means the handler did not call the setter, as distinct from setting FALSE or 0.
    int enabled = -1, checked = -1;
};

class ComboDialog : public CDialog {
public:
    // Data exchange runs while the window is created and ties box to control 7302, so the box is
    // usable as soon as the constructor returns.
    ComboDialog() { EXPECT_TRUE(Create(7301)); }
    // Done in this destructor's body, while the box member is still alive.
    ~ComboDialog() override { DestroyWindow(); }
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 7302, box); }
    KeComboBox box;
};

// Reads the texts back from the control, so it shows the order the user would see.
std::string Items(CComboBox& box)
{
    std::string out;
    for (int i = 0; i < box.GetCount(); ++i) {
        CString text;
        box.GetLBText(i, text);
        out += (i ? " " : "") + std::string(static_cast<const char*>(text));
    }
    return out;
}

} // namespace

TEST(KelLayerMgr, ChangingTheViewAndTheDrawLayer)
{
    enum Kind { kView, kCommand };
    // Layer commands count from 20 and view commands from 40, so 21 is B and 41 is W. The last
    // three columns are the manager's own draw layer, the active view and the layer really drawn
    // on. Leaving V hands its draw layer to the manager: that is why C, not the earlier A, is in
    // force afterwards. A menu command may make V draw on A, which V does not hold; SetDrawLayer
    // refuses the same request.
    const struct {
        const char* name;
        BOOL startInV;
        Kind kind;
        const char* view;   // kView: the view asked for ("" for null)
        UINT id;            // kCommand: the menu command
        BOOL result;
        const char* field, *active, *inForce;
    } rows[] = {
        {"no view: a view activates, our draw layer cleared", FALSE, kView, "V", 0, TRUE, "", "V", "C"},
        {"no view: null changes nothing", FALSE, kView, "", 0, TRUE, "A", "", "A"},
        {"the active view again deactivates it", TRUE, kView, "V", 0, TRUE, "C", "", "C"},
        {"null deactivates the active view", TRUE, kView, "", 0, TRUE, "C", "", "C"},
        {"another view takes over", TRUE, kView, "W", 0, TRUE, "", "W", "A"},
        {"no view: another layer draws", FALSE, kCommand, "", 21, TRUE, "B", "", "B"},
        {"no view: the draw layer again", FALSE, kCommand, "", 20, FALSE, "A", "", "A"},
        {"no view: a view command activates it", FALSE, kCommand, "", 40, TRUE, "", "V", "C"},
        {"in a view: another layer draws in it", TRUE, kCommand, "", 21, TRUE, "", "V", "B"},
        {"in a view: a layer outside it is not checked", TRUE, kCommand, "", 20, TRUE, "", "V", "A"},
        {"in a view: its draw layer again", TRUE, kCommand, "", 22, FALSE, "", "V", "C"},
        {"in a view: its own command deactivates it", TRUE, kCommand, "", 40, TRUE, "C", "", "C"},
        {"in a view: another view's command", TRUE, kCommand, "", 41, TRUE, "", "W", "A"},
        {"no view: a layer command past the layers", FALSE, kCommand, "", 23, FALSE, "A", "", "A"},
        {"in a view: a view command past the views", TRUE, kCommand, "", 42, FALSE, "", "V", "C"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Drawing d;
        if (row.startInV)
            d.mgr.ChangeView(d.v);
        BOOL result = FALSE;
        if (row.kind == kView) {
            result = d.mgr.ChangeView(d.View(row.view));
        } else {
            int stored = -1;
            // The return value says that the id belongs to the manager; whether anything changed
            // comes back through the second argument. Command 23 has no layer behind it, yet it is
            // handled and stores FALSE.
            EXPECT_TRUE(d.mgr.OnCmdMsg(row.id, stored));
            result = stored;
        }
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(NameOf(d.mgr.GetActiveLayer()), row.field);
        EXPECT_EQ(NameOf(d.mgr.GetActiveView()), row.active);
        EXPECT_EQ(NameOf(d.mgr.GetDrawLayer()), row.inForce);
        // The rule the manager keeps: while a view is active, its draw layer counts and the
        // manager's own one is null.
        if (d.mgr.GetActiveView()) {
            EXPECT_EQ(d.mgr.GetActiveLayer(), nullptr) << "an active view leaves our own draw layer null";
        }
    }

    Drawing d;
    int untouched = 7;
    // 60 lies just past the view ids and 19 just before the layer ids. An id that is not the
    // manager's leaves the result argument alone, so the 7 survives.
    EXPECT_FALSE(d.mgr.OnCmdMsg(60, untouched));
    EXPECT_FALSE(d.mgr.OnCmdMsg(19, untouched));
    EXPECT_EQ(untouched, 7);
}

TEST(KelLayerMgr, SetDrawLayerRefusesWhatCannotDraw)
{
    Drawing d;
    KelLayer stray("Stray");
    EXPECT_FALSE(d.mgr.SetDrawLayer(&stray)) << "not ours";
    EXPECT_FALSE(d.mgr.SetDrawLayer(d.a)) << "already drawing";
    EXPECT_TRUE(d.mgr.SetDrawLayer(d.b));
    EXPECT_EQ(d.mgr.GetDrawLayer(), d.b);

    d.mgr.ChangeView(d.v);
    // The refusal must leave the state alone too, so the view's layer and the manager's null are
    // checked again.
    EXPECT_FALSE(d.mgr.SetDrawLayer(d.a)) << "outside the active view";
    EXPECT_EQ(d.v->GetDrawLayer(), d.c);
    EXPECT_EQ(d.mgr.GetActiveLayer(), nullptr);
    EXPECT_FALSE(d.mgr.SetDrawLayer(d.c)) << "already the view's draw layer";
    EXPECT_TRUE(d.mgr.SetDrawLayer(d.b));
    EXPECT_EQ(d.v->GetDrawLayer(), d.b);
    // Changing the layer inside a view goes to the view; the manager's own pointer stays null.
    EXPECT_EQ(d.mgr.GetActiveLayer(), nullptr);

    // Leaves the active view and falls back to the first layer, A, although V was drawing on B.
    d.mgr.AutoSetActiveLayer();
    EXPECT_EQ(d.mgr.GetActiveView(), nullptr);
    EXPECT_EQ(d.mgr.GetDrawLayer(), d.a);
    KelLayerMgr empty;
    // SetActiveLayer takes a layer the manager does not hold. With an empty list,
    // AutoSetActiveLayer then has to reset it to null.
    empty.SetActiveLayer(&stray);
    empty.AutoSetActiveLayer();
    EXPECT_EQ(empty.GetDrawLayer(), nullptr) << "no layer to draw on";
}

TEST(KelLayerMgr, DefaultNames)
{
    KelLayerMgr mgr;
    EXPECT_STREQ(mgr.GetValidDefaultLayerName(), "Layer01");
    EXPECT_STREQ(mgr.GetValidDefaultViewName(), "View01");
    AddLayer(mgr, "Layer02");
    AddLayer(mgr, "layer01");
    EXPECT_STREQ(mgr.GetValidDefaultLayerName(), "Layer01") << "the gap, names compared with case";
    AddLayer(mgr, "Layer01");
    // 01 and 02 are both taken now, and "layer01" does not count because case matters.
    EXPECT_STREQ(mgr.GetValidDefaultLayerName(), "Layer03");

    KelLayerMgr eleven;
    for (int i = 0; i < 11; ++i)
        eleven.CreateDefaultLayer();
    // Fifteen characters are exactly the first two names and the space between them.
    EXPECT_EQ(Names(eleven.GetLayerList()).substr(0, 15), "Layer01 Layer02");
    EXPECT_STREQ(eleven.GetLayerList().GetAt(10)->GetName(), "Layer11");
    EXPECT_EQ(eleven.GetDrawLayer(), eleven.GetLayerList().GetAt(0)) << "the first layer draws, not the new one";

    KelLayerMgr forty;
    // Added from 40 down to 1, so the free number has to be found whatever the list order.
    for (int i = 40; i >= 1; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "Layer%02d", i);
        AddLayer(forty, name);
    }
    EXPECT_STREQ(forty.GetValidDefaultLayerName(), "Layer41");

    AddView(mgr, "View01", {}, nullptr);
    EXPECT_STREQ(mgr.GetValidDefaultViewName(), "View02");
    EXPECT_TRUE(mgr.IsDuplicateViewName("View01"));
    EXPECT_FALSE(mgr.IsDuplicateLayerName("LAYER01"));
    EXPECT_EQ(mgr.FindLayerByName("Layer02"), mgr.GetLayerList().GetAt(0));
}

TEST(KelLayerMgr, ViewOfAllLayersBelongsToTheCaller)
{
    Drawing d;
    // The manager does not list this view and will not delete it: the view count stays 2 and the
    // unique_ptr frees it.
    std::unique_ptr<KelLayerView> all(d.mgr.CreateViewOfAllLayers());
    EXPECT_STREQ(all->GetName(), "All Layers");
    EXPECT_EQ(Names(all->GetLayerList()), "A B C");
    EXPECT_EQ(all->GetDrawLayer(), d.a);
    EXPECT_EQ(d.mgr.GetLayerViewCount(), 2);
    EXPECT_NE(all.get(), d.mgr.GetAllLayerView());
}

TEST(KelLayerMgr, SortingByUpperCaseNamesKeepsEqualNamesInOrder)
{
    KelLayerMgr mgr;
    AddLayer(mgr, "Beta");
    KelLayer* same1 = AddLayer(mgr, "same");
    AddLayer(mgr, "_x");
    KelLayer* same2 = AddLayer(mgr, "SAME");
    AddLayer(mgr, "zeta");
    AddLayer(mgr, "alpha");
    KelLayer* same3 = AddLayer(mgr, "same");
    // "same", "SAME" and "same" are equal in upper case, so they must keep the order they were
    // added in; the pointers below tell the two equal spellings apart. Compared in lower case, '_'
    // would come before the letters instead of after them.
    mgr.SortLayerList();
    // '_' sorts after the letters once they are upper case.
    EXPECT_EQ(Names(mgr.GetLayerList()), "alpha Beta same SAME same zeta _x");
    EXPECT_EQ(mgr.GetLayerList().GetAt(2), same1);
    EXPECT_EQ(mgr.GetLayerList().GetAt(3), same2);
    EXPECT_EQ(mgr.GetLayerList().GetAt(4), same3);

    AddView(mgr, "b", {}, nullptr);
    AddView(mgr, "A", {}, nullptr);
    mgr.SortViewList();
    EXPECT_EQ(Names(mgr.GetListOfViews()), "A b");
}

TEST(KelLayerMgr, TheMenuItemsStatesAndPrompts)
{
    KelLayerMgr mgr;
    // Added in reverse alphabetical order, so the rebuilt menu shows whether the list was sorted
    // first.
    KelLayer* beta = AddLayer(mgr, "Beta");
    KelLayer* alpha = AddLayer(mgr, "alpha");
    KelLayerView* view = AddView(mgr, "Process", {alpha}, alpha);
    mgr.SetActiveLayer(beta);

    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // Id 20 on a real menu is what triggers the rebuild. The leftover item 99 must be gone
    // afterwards.
    menu.AppendMenu(MF_STRING, 20, "(layers)");
    menu.AppendMenu(MF_STRING, 99, "(left over)");
    CCmdUI ui;
    ui.m_pMenu = &menu;
    auto update = [&] {
        // As the frame does: item by item, the first rebuilding the menu.
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            ui.m_nIndex = i;
            ui.m_nID = menu.GetMenuItemID(int(i));
            // The separator has id 0 and gets no update.
            if (ui.m_nID) {
                EXPECT_TRUE(mgr.OnCmdUpdateMsg(ui.m_nID, &ui));
            }
        }
    };
    // Puts id, text and state into one string, so a single comparison covers an item.
    auto item = [&](UINT i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        const UINT state = menu.GetMenuState(i, MF_BYPOSITION);
        return std::to_string(menu.GetMenuItemID(int(i))) + " " + static_cast<const char*>(text) +
               ((state & MF_SEPARATOR) ? " separator" : "") + ((state & MF_GRAYED) ? " grayed" : "") +
               ((state & MF_CHECKED) ? " checked" : "");
    };

    update();
    ASSERT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_EQ(item(0), "20 alpha");
    // Beta was added first but sorts second, so its id is now 21. The check mark follows the
    // layer, not the position.
    EXPECT_EQ(item(1), "21 Beta checked");
    EXPECT_EQ(item(2).find("separator") != std::string::npos, true) << item(2);
    EXPECT_EQ(item(3), "40 Process");
    EXPECT_EQ(Names(mgr.GetLayerList()), "alpha Beta") << "the manager's list stays sorted";

    mgr.ChangeView(view);
    update();
    EXPECT_EQ(item(0), "20 alpha checked");
    EXPECT_EQ(item(1), "21 Beta grayed") << "outside the active view";
    EXPECT_EQ(item(3), "40 Process checked");

    RecordingCmdUI none;
    // An id within the layer range but with no layer at its index is still handled: disabled and
    // unchecked.
    EXPECT_TRUE(mgr.OnCmdUpdateMsg(22, &none));
    EXPECT_EQ(none.enabled, FALSE);
    EXPECT_EQ(none.checked, 0);
    RecordingCmdUI noView;
    mgr.ChangeView(nullptr);
    EXPECT_TRUE(mgr.OnCmdUpdateMsg(41, &noView));
    EXPECT_EQ(noView.checked, 0) << "no view at the index is not the (null) active view";
    RecordingCmdUI bare;   // id 20 without a menu: no rebuild, a layer id
    EXPECT_TRUE(mgr.OnCmdUpdateMsg(20, &bare));
    EXPECT_EQ(bare.enabled, TRUE);
    EXPECT_EQ(bare.checked, 1) << "alpha draws since the view stopped";
    RecordingCmdUI other;
    // Outside both ranges nothing is set and the caller is told to look elsewhere.
    EXPECT_FALSE(mgr.OnCmdUpdateMsg(60, &other));
    EXPECT_EQ(other.enabled, -1);

    CString text = "as it was";
    // Index 1 after sorting, hence Beta.
    EXPECT_TRUE(mgr.GetMessageString(21, text));
    EXPECT_STREQ(text, "Activate Layer Beta");
    text = "as it was";
    // TRUE means the id is in range, not that a text was written, so a caller has to fill the
    // string beforehand.
    EXPECT_TRUE(mgr.GetMessageString(40, text));
    EXPECT_STREQ(text, "as it was") << "only the active view has a prompt";
    mgr.ChangeView(view);
    EXPECT_TRUE(mgr.GetMessageString(40, text));
    EXPECT_STREQ(text, "Use/Stop using view Process");
    text = "as it was";
    EXPECT_TRUE(mgr.GetMessageString(25, text));
    EXPECT_STREQ(text, "as it was") << "no layer at the index";
    EXPECT_FALSE(mgr.GetMessageString(60, text));
}

TEST(KelLayerMgr, TheMenuShowsTwentyOfEachKind)
{
    KelLayerMgr mgr;
    // 25 of each, added from the highest down: the menu has to sort first and cut to 20
    // afterwards, or L20 would not be its last layer.
    for (int i = 25; i >= 1; --i) {
        char name[16];
        std::snprintf(name, sizeof name, "L%02d", i);
        AddLayer(mgr, name);
        std::snprintf(name, sizeof name, "V%02d", i);
        AddView(mgr, name, {}, nullptr);
    }
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    mgr.RefreshLayerMenu(&menu);
    // 20 layers, one separator and 20 views.
    ASSERT_EQ(menu.GetMenuItemCount(), 41u);
    for (UINT i = 0; i < 20; ++i) {
        EXPECT_EQ(menu.GetMenuItemID(int(i)), 20 + i);
        // Item 20 is the separator, so view i sits at i + 21.
        EXPECT_EQ(menu.GetMenuItemID(int(i + 21)), 40 + i);
    }
    CString last;
    menu.GetMenuString(19, last, MF_BYPOSITION);
    EXPECT_STREQ(last, "L20");
    menu.GetMenuString(40, last, MF_BYPOSITION);
    EXPECT_STREQ(last, "V20");
    // Id 39 is index 19, which is L20 because refreshing the menu sorted the manager's list. Id 40
    // already belongs to the views, so it maps to no layer.
    EXPECT_STREQ(mgr.MapToLayer(39)->GetName(), "L20");
    EXPECT_EQ(mgr.MapToLayer(40), nullptr);
    EXPECT_STREQ(mgr.MapToView(40)->GetName(), "V01");
    EXPECT_EQ(mgr.MapToView(60), nullptr);

    // Rebuilding replaces every item, with no views no separator.
    KelLayerMgr two;
    AddLayer(two, "Only");
    // Uses the 41-item menu again, so old items would show up in the count.
    two.RefreshLayerMenu(&menu);
    ASSERT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.GetMenuItemID(0), 20u);
}

TEST(KelLayerMgr, TheComboBoxes)
{
    Drawing d;
    ComboDialog dialog;
    d.mgr.RefreshcboLayer(&dialog.box);
    EXPECT_EQ(Items(dialog.box), "A B C");
    // The item data holds the layer's address; it is valid as long as the manager keeps that
    // layer.
    EXPECT_EQ(dialog.box.GetItemData(1), DWORD_PTR(d.b));

    // Refilled as C, B, the reverse of the manager's order, so the two orders can be told apart in
    // the box.
    d.v->GetLayerList().RemoveAll();
    d.v->AddLayer(d.c);
    d.v->AddLayer(d.b);
    d.mgr.ChangeView(d.v);
    d.mgr.RefreshcboLayer(&dialog.box);
    EXPECT_EQ(Items(dialog.box), "C B") << "the active view's layers in its order";
    EXPECT_EQ(dialog.box.GetItemData(0), DWORD_PTR(d.c));

    d.mgr.RefreshcboLayerView(&dialog.box);
    EXPECT_EQ(Items(dialog.box), "[None] V W");
    // The entry "[None]" carries a null view and pushes the others down by one: W, the second
    // view, is item 2.
    EXPECT_EQ(dialog.box.GetItemData(0), DWORD_PTR(0));
    EXPECT_EQ(dialog.box.GetItemData(2), DWORD_PTR(d.w));
}

TEST(KelLayerMgr, ViewsByTheirLayers)
{
    Drawing d;
    KelLayerView* empty = AddView(d.mgr, "Empty", {}, d.c);
    KelLayerViewList out;
    out.AddTail(d.w);   // emptied first
    // The three queries differ: this one looks at the layers a view holds, the next at the layer
    // it draws on, the third for views holding none. Empty draws on C without holding it, so it is
    // missing here and present in the next result.
    EXPECT_TRUE(d.mgr.GetListOfViewsByLayer(out, d.c));
    EXPECT_EQ(Names(out), "V");
    EXPECT_TRUE(d.mgr.GetListOfViewsByActiveLayer(out, d.c));
    EXPECT_EQ(Names(out), "V Empty");
    EXPECT_TRUE(d.mgr.GetListOfEmptyViews(out));
    EXPECT_EQ(out.GetAt(0), empty);

    KelLayerViewList holders;
    d.mgr.GetListOfViewsByLayer(holders, d.c);
    // Taken out first, so that B is the one layer left when AutoSetViewDrawLayer chooses a new
    // draw layer for V.
    d.mgr.RemoveLayerFromViews(holders, d.c);
    EXPECT_EQ(Names(d.v->GetLayerList()), "B");
    d.mgr.AutoSetViewDrawLayer(holders);
    EXPECT_EQ(d.v->GetDrawLayer(), d.b);
    KelLayer stray("Stray");
    // A layer no view holds gives FALSE, and the output list is emptied all the same.
    EXPECT_FALSE(d.mgr.GetListOfViewsByLayer(out, &stray));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(KelLayerMgr, RoundTripKeepsOrderDrawLayerAndView)
{
    for (BOOL inView : {FALSE, TRUE}) {
        SCOPED_TRACE(inView ? "a view active" : "no view");
        Drawing d;
        // Removing does not delete the layer, so the same pointer can go back in at the end. The
        // order B C A is not alphabetical, which shows that neither storing nor loading sorts.
        d.mgr.RemoveLayer(d.a);
        d.mgr.AddNewLayer(d.a);   // C order: B C A
        d.mgr.SetActiveLayer(d.b);
        if (inView)
            d.mgr.ChangeView(d.w);
        const ByteVec bytes = StoreBytes([&](KeArchive& ar) { d.mgr.Store(ar); });
        LoadBytes(bytes, [&](KeArchive& ar) {
            Drawing target;   // replaced by what is read
            target.mgr.Load(ar);
            KelLayerMgr& back = target.mgr;
            EXPECT_EQ(Names(back.GetLayerList()), "B C A");
            EXPECT_EQ(Names(back.GetListOfViews()), "V W");
            KelLayerView* v = back.GetViewByName("V");
            ASSERT_NE(v, nullptr);
            // Compares pointers, not names: the view must refer to the manager's own layer
            // objects, not to second copies of them.
            EXPECT_EQ(v->GetLayerList().GetAt(0), back.FindLayerByName("B"));
            EXPECT_EQ(v->GetDrawLayer(), back.FindLayerByName("C"));
            if (inView) {
                EXPECT_EQ(back.GetActiveView(), back.GetViewByName("W"));
                // The draw layer B set before ChangeView is not restored here: an active view goes
                // with a null draw layer after loading too.
                EXPECT_EQ(back.GetActiveLayer(), nullptr);
                EXPECT_EQ(back.GetDrawLayer(), back.FindLayerByName("A"));
            } else {
                EXPECT_EQ(back.GetActiveView(), nullptr);
                EXPECT_EQ(back.GetActiveLayer(), back.FindLayerByName("B"));
            }
        });
    }
}

TEST(KelLayerMgr, ADeepCopyOutlivesItsSource)
{
    // Declared first so that it outlives both the source and the copy, which share it.
    KelSymDef def;
    def.SetName("Pump");
    // On the heap, so the source can be destroyed before the copy is examined.
    auto source = std::make_unique<Drawing>();
    source->b->AddSymDef(&def);
    source->mgr.ChangeView(source->v);
    std::unique_ptr<KelLayerMgr> copy(source->mgr.Clone());
    for (int i = 0; i < copy->GetLayerCount(); ++i)
        EXPECT_TRUE(source->mgr.GetLayerList().Find(copy->GetLayerList().GetAt(i)) == nullptr) << "a shared layer";
    for (int i = 0; i < copy->GetLayerViewCount(); ++i)
        EXPECT_TRUE(source->mgr.GetListOfViews().Find(copy->GetListOfViews().GetAt(i)) == nullptr) << "a shared view";
    source.reset();

    EXPECT_EQ(Names(copy->GetLayerList()), "A B C");
    KelLayerView* v = copy->GetViewByName("V");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(copy->GetActiveView(), v);
    EXPECT_EQ(copy->GetActiveLayer(), nullptr);
    // The views' pointers have to lead to the copied layers; left on the source's, they would now
    // dangle.
    EXPECT_EQ(v->GetLayerList().GetAt(0), copy->FindLayerByName("B"));
    EXPECT_EQ(copy->GetDrawLayer(), copy->FindLayerByName("C"));
    EXPECT_EQ(copy->FindLayerByName("B")->GetActiveSymDef(), &def) << "definitions stay shared";

    KelLayerMgr plain;
    AddLayer(plain, "One");
    KelLayer* two = AddLayer(plain, "Two");
    plain.SetActiveLayer(two);
    KelLayerMgr second(plain);
    EXPECT_EQ(second.GetDrawLayer(), second.FindLayerByName("Two"));
    // The assignment must not delete its own layers before copying them. The check on two below
    // shows that the layer objects themselves stay.
    plain = plain;
    EXPECT_EQ(Names(plain.GetLayerList()), "One Two") << "assigned to itself";
    EXPECT_EQ(plain.GetDrawLayer(), two);
}

TEST(KelLayerMgr, MergingAndPasting)
{
    Drawing live;
    KelLayerMgr pasted;
    KelLayer* pastedB = AddLayer(pasted, "B");
    KelLayer* pastedNew = AddLayer(pasted, "New");
    // Differs from the live B in case alone, so it counts as new and moves over with "New".
    AddLayer(pasted, "b");
    KelLayerView* pastedW = AddView(pasted, "W", {pastedB}, pastedB);
    AddView(pasted, "Fresh", {pastedNew}, pastedNew);

    KelPtrMap<CObject> map;
    BuildDupLayersPtrMap(map, &live.mgr, &pasted);
    BuildDupLayerViewsPtrMap(map, &live.mgr, &pasted);
    ASSERT_EQ(map.GetCount(), 2) << "by exact name";
    // In each pair the old pointer is the live element and the new one its pasted twin. Layers
    // come before views because the two functions add to the same map in turn.
    EXPECT_EQ(map.GetOldAt(0), live.b);
    EXPECT_EQ(map.GetNewAt(0), pastedB);
    EXPECT_EQ(map.GetOldAt(1), live.w);
    EXPECT_EQ(map.GetNewAt(1), pastedW);

    // The pasted elements with live twins turn into the twins; the rest
    // move over to the live manager.
    KelPtrUpdate update(&map);
    pasted.ReplacePtrs(update);
    // New has no twin, so the view Fresh keeps pointing at the pasted layer.
    EXPECT_EQ(pasted.GetViewByName("Fresh")->GetLayerList().GetAt(0), pastedNew);
    KelLayerMgr moved;
    // Adopting takes what the map does not mention but leaves it listed in the source as well. The
    // following UnlistedMakeOrphans makes the source let go; without it two managers would own the
    // same layers. The mapped B and W stay behind in pasted.
    moved.AdoptUnlistedOrphans(update, &pasted);
    pasted.UnlistedMakeOrphans(update);
    EXPECT_EQ(Names(moved.GetLayerList()), "New b");
    EXPECT_EQ(Names(moved.GetListOfViews()), "Fresh");
    EXPECT_EQ(Names(pasted.GetLayerList()), "B");
    EXPECT_EQ(Names(pasted.GetListOfViews()), "W");
    // The same two steps again, now from moved to live. New elements go to the end, and moved is
    // left empty.
    live.mgr.AdoptUnlistedOrphans(update, &moved);
    moved.UnlistedMakeOrphans(update);
    EXPECT_EQ(Names(live.mgr.GetLayerList()), "A B C New b");
    EXPECT_EQ(moved.GetLayerCount(), 0);

    // The draw layer and view follow the map; what it does not mention
    // is let go.
    Drawing other;
    other.mgr.ChangeView(other.v);
    // v maps to w, so the active view changes from V to W. c maps to null, so C drops out of V's
    // list and V loses its draw layer.
    KelPtrUpdate swap;
    swap.Add(other.v, other.w);
    swap.Add(other.c, nullptr);
    other.mgr.ReplacePtrs(swap);
    EXPECT_EQ(other.mgr.GetActiveView(), other.w);
    EXPECT_EQ(Names(other.v->GetLayerList()), "B");
    EXPECT_EQ(other.v->GetDrawLayer(), nullptr);
    KelPtrUpdate keepA;
    // Mapping A to itself changes no pointer; it just mentions A, so everything else is let go,
    // the active view included.
    keepA.Add(other.a, other.a);
    other.mgr.UnlistedMakeOrphans(keepA);
    EXPECT_EQ(other.mgr.GetActiveView(), nullptr);
    EXPECT_EQ(Names(other.mgr.GetLayerList()), "A");
    EXPECT_EQ(other.mgr.GetLayerViewCount(), 0);
    // Let go of, not deleted: the test frees them.
    delete other.b;
    delete other.c;
    delete other.v;
    delete other.w;
}

TEST(KelLayerMgr, StyleMarksAndPointersInUse)
{
    // Declared before the drawing, so the definitions outlive the layers that refer to them.
    KelSymDef used, unused;
    Drawing d;
    d.b->AddSymDef(&used);
    EXPECT_TRUE(d.mgr.IsPtrInUse(&used));
    EXPECT_FALSE(d.mgr.IsPtrInUse(&unused));
    // Marks the definitions that the layers hold. ForgetMarkedStyles below then goes by these
    // marks and takes the marked ones out of the layers, also as the active definition.
    d.mgr.SetMarked_UsedStyles();
    EXPECT_TRUE(used.IsMarked());
    EXPECT_FALSE(unused.IsMarked());
    d.mgr.ForgetMarkedStyles();
    EXPECT_FALSE(d.mgr.IsPtrInUse(&used));
    EXPECT_EQ(d.b->GetActiveSymDef(), nullptr);
}

// Stored managers written by hand: each record as the manager writes it,
// with the damage in one place.
TEST(KelLayerMgr, DamagedRecordsLeaveTheManagerEmpty)
{
    // These objects are just written. Reading creates new ones, so their addresses do not matter
    // to the manager under test.
    KelLayer a("A"), b("B"), stray("Stray");
    KelLayerView v("V"), strayView("Elsewhere");
    v.AddLayer(&a);
    KelLayerView viewOfStray("S");
    viewOfStray.AddLayer(&stray);
    KelLayerView drawsStray("D");
    drawsStray.SetDrawLayer(&stray);
    KelSymDef notALayer;
    // Typed nulls, so that the archive's operator for the right class is chosen.
    const KelLayer* none = nullptr;
    const KelLayerView* noView = nullptr;

    struct Row {
        const char* name;
        BOOL strayFirst;   // a layer and a view written before the manager, owned elsewhere
        std::function<void(KeArchive&)> write;
        int cause;
    };
    // Writes a list as the manager stores it: a count, then the objects. Taking CObject pointers
    // allows a wrong class in the list, and the casts pick the operator that records the object's
    // real class.
    auto layers = [&](KeArchive& ar, std::initializer_list<const CObject*> list) {
        ar.WriteDWord(DWORD(list.size()));
        for (const CObject* o : list) {
            if (auto* l = dynamic_cast<const KelLayer*>(o))
                ar << l;
            else if (auto* w = dynamic_cast<const KelLayerView*>(o))
                ar << w;
            else
                ar << static_cast<const KelSymDef*>(o);
        }
    };
    // A sound record is the layer list, the view list, the draw layer and the active view, in that
    // order. The lists have to introduce their objects: a later field may point back at a listed
    // one but not bring in a new one or one from outside. In the last row the count is 0xFFFFFFFF
    // with one layer behind it, and reading must end with the data.
    const Row rows[] = {
        {"a layer listed twice", FALSE,
         [&](KeArchive& ar) { layers(ar, {&a, &a}); layers(ar, {}); ar << none << noView; },
         CArchiveException::badIndex},
        {"a view listed twice", FALSE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {&v, &v}); ar << none << noView; },
         CArchiveException::badIndex},
        {"a symbol definition among the layers", FALSE,
         [&](KeArchive& ar) { layers(ar, {&a, &notALayer}); layers(ar, {}); ar << none << noView; },
         CArchiveException::badClass},
        {"a layer among the views", FALSE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {&v, &b}); ar << none << noView; },
         CArchiveException::badClass},
        {"a view's layer first written in the view", FALSE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {&viewOfStray}); ar << none << noView; },
         CArchiveException::badIndex},
        {"a view's layer owned elsewhere", TRUE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {&v, &viewOfStray}); ar << none << noView; },
         CArchiveException::badIndex},
        {"a view's draw layer owned elsewhere", TRUE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {&drawsStray}); ar << none << noView; },
         CArchiveException::badIndex},
        {"a draw layer first written as the draw layer", FALSE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {&v}); ar << &b << noView; },
         CArchiveException::badIndex},
        {"a draw layer owned elsewhere", TRUE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {&v}); ar << &stray << noView; },
         CArchiveException::badIndex},
        {"an active view first written as the active view", FALSE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {}); ar << none << &v; },
         CArchiveException::badIndex},
        {"an active view owned elsewhere", TRUE,
         [&](KeArchive& ar) { layers(ar, {&a}); layers(ar, {&v}); ar << none << &strayView; },
         CArchiveException::badIndex},
        {"a layer where a layer's definition stands", FALSE,
         [&](KeArchive& ar) {
             ar.WriteDWord(2);
             ar << &a;
             // Begins an object of the layer class without its contents, so that the name and the
             // definitions can be written by hand below.
             ar.WriteObject(&b, &KelLayer::classKelLayer);   // b's record by hand
             KeString("B").Store(ar);
             // One definition is announced and a layer is put in its place; the null after it is
             // the active definition.
             ar.WriteDWord(1);
             ar << &stray;
             ar << static_cast<const KelSymDef*>(nullptr);
             layers(ar, {});
             ar << none << noView;
         },
         CArchiveException::badClass},
        {"cut after the views", FALSE,
         [&](KeArchive& ar) { layers(ar, {&a, &b}); layers(ar, {&v}); },
         CArchiveException::endOfFile},
        {"more layers counted than written", FALSE,
         [&](KeArchive& ar) { ar.WriteDWord(0xFFFFFFFF); ar << &a; },
         CArchiveException::endOfFile},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
            // Written ahead, these two become known to the archive. The manager's record then
            // refers back to objects that someone else has already read and owns.
            if (row.strayFirst)
                ar << &stray << &strayView;
            row.write(ar);
        });
        Drawing target;   // its elements go before the read
        EXPECT_EQ(LoadCause(bytes, [&](KeArchive& ar) {
                      // Own the two strays while the manager loads and free them when Load throws.
                      // A manager that kept or deleted them as well would break this ownership.
                      std::unique_ptr<KelLayer> ownLayer;
                      std::unique_ptr<KelLayerView> ownView;
                      if (row.strayFirst) {
                          KelLayer* l = nullptr;
                          KelLayerView* w = nullptr;
                          // Read in the order written, the layer before the view, or the archive
                          // would be out of step for the manager.
                          KeReadOwnedObject(ar, l);
                          ownLayer.reset(l);
                          KeReadOwnedObject(ar, w);
                          ownView.reset(w);
                      }
                      target.mgr.Load(ar);
                  }),
                  row.cause);
        // The failed load must not leave a half-read list, and the drawing's former elements must
        // not come back.
        ExpectEmpty(target.mgr);
    }
}

TEST(KelLayerMgr, ReadingMendsWhatItCanKeep)
{
    KelLayer a("A"), b("B");
    KelLayerView v("V");
    v.AddLayer(&a);
    v.SetDrawLayer(&a);
    const KelLayer* none = nullptr;
    const KelLayerView* noView = nullptr;
    // Nulls in the lists are dropped.
    const ByteVec nulls = StoreBytes([&](KeArchive& ar) {
        // The count includes the null, so the reader has to step over three entries to keep two.
        ar.WriteDWord(3);
        ar << &a << none << &b;
        ar.WriteDWord(2);
        ar << noView << &v;
        ar << &b << noView;
    });
    LoadBytes(nulls, [&](KeArchive& ar) {
        KelLayerMgr mgr;
        mgr.Load(ar);
        EXPECT_EQ(Names(mgr.GetLayerList()), "A B");
        EXPECT_EQ(Names(mgr.GetListOfViews()), "V");
        // B is still found as the draw layer although the null before it shifted its place in the
        // list.
        EXPECT_EQ(mgr.GetDrawLayer(), mgr.FindLayerByName("B"));
    });
    // Both a draw layer and an active view: the view is kept.
    const ByteVec both = StoreBytes([&](KeArchive& ar) {
        ar.WriteDWord(2);
        ar << &a << &b;
        ar.WriteDWord(1);
        ar << &v;
        // The manager does not keep this state itself: a draw layer of its own together with an
        // active view.
        ar << &b << &v;
    });
    LoadBytes(both, [&](KeArchive& ar) {
        KelLayerMgr mgr;
        mgr.Load(ar);
        EXPECT_EQ(mgr.GetActiveView(), mgr.GetViewByName("V"));
        EXPECT_EQ(mgr.GetActiveLayer(), nullptr);
        // A, the layer V draws on, and not the stored B.
        EXPECT_EQ(mgr.GetDrawLayer(), mgr.FindLayerByName("A"));
    });
}
