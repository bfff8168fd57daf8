/*
 * Owns a drawing's layers and layer views and decides which layer is drawn on. Two pointers hold
 * that state: with a view active its own draw layer counts and the manager's pointer is kept null;
 * otherwise the manager's pointer counts. Menu commands carry an index into the sorted lists, so
 * refreshing the menu sorts the lists themselves before ids are mapped back. Copying, loading and
 * merging treat layers before views, because views refer to layers.
 */
#include "diagcore/model/KelLayerMgr.h"

#include "diagcore/model/KelManagedList.h"

#include "platform/CCmdTarget.h"
#include "platform/CMenu.h"
#include "uibase/KeComboBox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

KE_IMPLEMENT_CLASS(KelLayerMgr, "KelLayerMgr")

namespace {

constexpr UINT kIdsLayerStem = 103, kIdsViewStem = 115, kIdsAllLayers = 264, kIdsNoView = 265;
constexpr UINT kIdsActivateLayer = 32777, kIdsToggleView = 32778;
// The command ranges leave room for this many of each kind.
constexpr int kMenuRoom = 20;

// The index is the distance from the first id: first + 2 names the third element. This holds only
// while the list keeps the order the menu was filled in.
template <class T> T* At(const KeObjList<T>& list, UINT id, UINT first, UINT last)
{
    return id >= first && id <= last ? list.GetAt(int(id - first)) : nullptr;
}

// Owned elements, one at a time (a count beyond the file ends at its
// end); nulls are dropped.
template <class T> void LoadOwnedElements(KeArchive& ar, KeObjList<T>& list)
{
    DWORD count = 0;
    ar.ReadDWord(count);
    for (DWORD i = 0; i < count; ++i) {
        T* element = nullptr;
        KeReadOwnedObject(ar, element);
        // Added as soon as it is read, so that a failure on a later element leaves this one in the
        // list for the caller to free.
        if (element)
            list.AddTail(element);
    }
}

// The archive forgets every element while the pointers are still valid; only then are the elements
// deleted.
template <class T> void ForgetAndDelete(KeArchive& ar, KeObjList<T>& list)
{
    for (POSITION p = list.GetHeadPosition(); p;)
        ar.ForgetObject(static_cast<T*>(list.GetNext(p)));
    list.DeleteAll();
}

// Stable, so equal names keep their order: the order a bubble sort that
// swaps only a greater first neighbour gives, in n log n.
template <class T> void SortByName(KeObjList<T>& list)
{
    // Each name is put in upper case once, not at every comparison. Names beta, Alpha, ALPHA come
    // out as Alpha, ALPHA, beta. The list must hold no null, since every element is asked for its
    // name.
    std::vector<std::pair<KeString, T*>> items;
    items.reserve(size_t(list.GetCount()));
    for (POSITION p = list.GetHeadPosition(); p;) {
        T* element = static_cast<T*>(list.GetNext(p));
        KeString upper = element->GetName();
        upper.MakeUpper();
        items.emplace_back(upper, element);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& x, const auto& y) { return std::strcmp(x.first, y.first) < 0; });
    // The nodes stay and only their elements are exchanged, so the list neither grows nor shrinks.
    size_t i = 0;
    for (POSITION p = list.GetHeadPosition(); p; ++i) {
        list.SetAt(p, items[i].second);
        list.GetNext(p);
    }
}

// The stem and 01, 02, ...: one more number than there are names always
// finds a free one.
template <class Taken> KeString DefaultName(UINT stemId, int count, Taken taken)
{
    KeString stem;
    stem.LoadString(stemId);
    // With 01 and 03 taken the answer ends in 02. Two digits are a minimum: after 99 comes 100.
    for (int n = 1; n <= count + 1; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", n);
        const KeString candidate = stem + number;
        if (!taken(candidate))
            return candidate;
    }
    return KeString();
}

} // namespace

KelLayerMgr::~KelLayerMgr()
{
    DeleteAll();
}

void KelLayerMgr::DeleteAll()
{
    // The two pointers into the lists are cleared before the elements go, and the views go before
    // the layers they refer to.
    m_pDrawLayer = nullptr;
    m_pActiveView = nullptr;
    m_views.DeleteAll();
    m_layers.DeleteAll();
}

KelLayerMgr& KelLayerMgr::operator=(const KelLayerMgr& other)
{
    if (&other == this)
        return *this;
    // Maps each of the other manager's layers to its clone. A cloned view still refers to the
    // original layers until ReplacePtrs puts the clones in their place, so all layers must be
    // cloned before the first view.
    KelPtrUpdate clones;
    KelLayer* drawLayer = nullptr;
    for (POSITION p = other.m_layers.GetHeadPosition(); p;) {
        auto* layer = static_cast<KelLayer*>(other.m_layers.GetNext(p));
        KelLayer* clone = layer->Clone();
        m_layers.AddTail(clone);
        clones.Add(layer, clone);
        if (layer == other.m_pDrawLayer)
            drawLayer = clone;
    }
    KelLayerView* activeView = nullptr;
    for (POSITION p = other.m_views.GetHeadPosition(); p;) {
        auto* view = static_cast<KelLayerView*>(other.m_views.GetNext(p));
        KelLayerView* clone = view->Clone();
        clone->ReplacePtrs(clones);
        m_views.AddTail(clone);
        if (view == other.m_pActiveView)
            activeView = clone;
    }
    // An active view takes precedence, which keeps the manager's own draw layer null beside it.
    m_pDrawLayer = activeView ? nullptr : drawLayer;
    m_pActiveView = activeView;
    return *this;
}

// ---- Storing

void KelLayerMgr::Load(KeArchive& ar)
{
    DeleteAll();
    try {
        LoadOwnedElements(ar, m_layers);
        LoadOwnedElements(ar, m_views);
        // These two can only name objects the lists above have brought in or that were read
        // earlier in the archive; a new record here is refused.
        KelLayer* drawLayer = KelReadBackReference<KelLayer>(ar);
        KelLayerView* activeView = KelReadBackReference<KelLayerView>(ar);
        m_pDrawLayer = drawLayer;
        m_pActiveView = activeView;
        // Checked while both pointers are still set, so a draw layer from elsewhere is refused
        // even when an active view would replace it.
        CheckLoaded(ar);
        // With a view active the view's draw layer is the one in force.
        if (m_pActiveView)
            m_pDrawLayer = nullptr;
    } catch (...) {
        // The archive must not hand out what is gone.
        m_pDrawLayer = nullptr;
        m_pActiveView = nullptr;
        // The views go first. Each layer then deletes the symbol definitions nobody claimed, which
        // needs the layer alive, since its destructor lets go of references only. The layers
        // follow last.
        ForgetAndDelete(ar, m_views);
        for (POSITION p = m_layers.GetHeadPosition(); p;)
            static_cast<KelLayer*>(m_layers.GetNext(p))->DeleteUnclaimedSymDefs(ar);
        ForgetAndDelete(ar, m_layers);
        throw;
    }
}

// A reference in the archive can name any object read before, such as a layer of another manager.
// Every layer a view mentions must therefore be in this manager's list, and the active view in its
// list of views. Null is accepted for each.
void KelLayerMgr::CheckLoaded(KeArchive& ar) const
{
    auto ours = [&](KelLayer* layer) { return !layer || m_layers.Find(layer); };
    BOOL sound = ours(m_pDrawLayer) && (!m_pActiveView || m_views.Find(m_pActiveView));
    for (POSITION p = m_views.GetHeadPosition(); p && sound;) {
        auto* view = static_cast<KelLayerView*>(m_views.GetNext(p));
        sound = ours(view->GetDrawLayer());
        const KelLayerList& layers = view->GetLayerList();
        for (POSITION q = layers.GetHeadPosition(); q && sound;)
            sound = ours(static_cast<KelLayer*>(layers.GetNext(q)));
    }
    if (!sound)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
}

void KelLayerMgr::Store(KeArchive& ar) const
{
    // The lists come before the two references, because the reader takes only references to
    // objects it has already read.
    m_layers.Store(ar);
    m_views.Store(ar);
    ar << static_cast<const KelLayer*>(m_pDrawLayer);
    ar << static_cast<const KelLayerView*>(m_pActiveView);
}

// ---- Raw changes

void KelLayerMgr::SetActiveLayer(KelLayer* layer)
{
    // Neither this nor SetActiveView looks the argument up in the lists; each clears the other
    // pointer so that one of the two is in force.
    m_pActiveView = nullptr;
    m_pDrawLayer = layer;
}

void KelLayerMgr::SetActiveView(KelLayerView* view)
{
    m_pDrawLayer = nullptr;
    m_pActiveView = view;
}

void KelLayerMgr::SetActiveLayerAndView(KelLayerMgr* other)
{
    // Copies the bare pointers, so both managers then name the same layer and view.
    m_pDrawLayer = other->m_pDrawLayer;
    m_pActiveView = other->m_pActiveView;
}

// ---- The draw layer and the view

KelLayer* KelLayerMgr::GetDrawLayer() const
{
    return m_pActiveView ? m_pActiveView->GetDrawLayer() : m_pDrawLayer;
}

void KelLayerMgr::AutoSetActiveLayer()
{
    m_pActiveView = nullptr;
    m_pDrawLayer = m_layers.IsEmpty() ? nullptr : static_cast<KelLayer*>(m_layers.GetHead());
}

// FALSE means nothing changed: the layer is already the draw layer, or it does not belong to the
// active view or, without one, to the manager.
BOOL KelLayerMgr::SetDrawLayer(KelLayer* layer)
{
    if (m_pActiveView) {
        if (!m_pActiveView->IsInView(layer) || layer == m_pActiveView->GetDrawLayer())
            return FALSE;
        m_pActiveView->SetDrawLayer(layer);
        return TRUE;
    }
    if (!m_layers.Find(layer) || layer == m_pDrawLayer)
        return FALSE;
    m_pDrawLayer = layer;
    return TRUE;
}

// Works as a switch. Choosing the active view again, or null, turns it off, and its draw layer
// stays in force as the manager's own; it is fetched before the view pointer is cleared. Choosing
// another view replaces the active one. The answer is TRUE even for null with no view active, when
// nothing changes.
BOOL KelLayerMgr::ChangeView(KelLayerView* view)
{
    if (m_pActiveView) {
        if (!view || view == m_pActiveView) {
            m_pDrawLayer = m_pActiveView->GetDrawLayer();
            m_pActiveView = nullptr;
        } else {
            m_pActiveView = view;
        }
    } else if (view) {
        m_pActiveView = view;
        m_pDrawLayer = nullptr;
    }
    return TRUE;
}

BOOL KelLayerMgr::IsLayerInView(KelLayer* layer, KelLayerView* view) const
{
    // The view of all layers is recognised by its address, so its own layer list is never
    // consulted.
    if (view == &m_allLayerView)
        return TRUE;
    // Without a view only the draw layer counts as in view.
    if (!view)
        return layer == m_pDrawLayer;
    return view->IsInView(layer);
}

// ---- Making layers and views, names

void KelLayerMgr::CreateDefaultLayer()
{
    // The name is chosen before the layer joins the list, so it is tested against the existing
    // names only.
    m_layers.AddTail(new KelLayer(GetValidDefaultLayerName()));
    AutoSetActiveLayer();
}

// The new view is not added to the manager's list; the caller receives it and must see to its
// deletion. The cast only serves AddLayers, which takes a list that is not const.
KelLayerView* KelLayerMgr::CreateViewOfAllLayers() const
{
    KeString name;
    name.LoadString(kIdsAllLayers);
    auto* view = new KelLayerView(name);
    view->AddLayers(const_cast<KelLayerList&>(m_layers));
    view->AutoSetDrawLayer();
    return view;
}

KeString KelLayerMgr::GetValidDefaultLayerName() const
{
    return DefaultName(kIdsLayerStem, m_layers.GetCount(), [&](const KeString& n) { return m_layers.FindLayerByName(n) != nullptr; });
}

KeString KelLayerMgr::GetValidDefaultViewName() const
{
    return DefaultName(kIdsViewStem, m_views.GetCount(), [&](const KeString& n) { return m_views.FindViewByName(n) != nullptr; });
}

// ---- Views by their layers

BOOL KelLayerMgr::GetListOfViewsByLayer(KelLayerViewList& out, KelLayer* layer) const
{
    // Whatever out held is discarded; the answer tells whether any view was found. The two methods
    // that follow work the same way with another test.
    out.RemoveAll();
    for (POSITION p = m_views.GetHeadPosition(); p;)
        if (auto* view = static_cast<KelLayerView*>(m_views.GetNext(p)); view->IsInView(layer))
            out.AddTail(view);
    return !out.IsEmpty();
}

BOOL KelLayerMgr::GetListOfViewsByActiveLayer(KelLayerViewList& out, KelLayer* layer) const
{
    out.RemoveAll();
    // Tests the view's draw layer, not whether the layer is one of the view's.
    for (POSITION p = m_views.GetHeadPosition(); p;)
        if (auto* view = static_cast<KelLayerView*>(m_views.GetNext(p)); view->GetDrawLayer() == layer)
            out.AddTail(view);
    return !out.IsEmpty();
}

BOOL KelLayerMgr::GetListOfEmptyViews(KelLayerViewList& out) const
{
    out.RemoveAll();
    for (POSITION p = m_views.GetHeadPosition(); p;)
        if (auto* view = static_cast<KelLayerView*>(m_views.GetNext(p)); view->IsEmpty())
            out.AddTail(view);
    return !out.IsEmpty();
}

// Changes the views themselves, while the list passed in keeps its entries. GetListOfViewsByLayer
// gathers a suitable one.
void KelLayerMgr::RemoveLayerFromViews(KelLayerViewList& views, KelLayer* layer)
{
    for (POSITION p = views.GetHeadPosition(); p;)
        static_cast<KelLayerView*>(views.GetNext(p))->RemoveLayer(layer);
}

void KelLayerMgr::AutoSetViewDrawLayer(KelLayerViewList& views)
{
    for (POSITION p = views.GetHeadPosition(); p;)
        static_cast<KelLayerView*>(views.GetNext(p))->AutoSetDrawLayer();
}

// Reorders the owned list, so the layer a menu id stands for, and the one AutoSetActiveLayer would
// take, may change. The draw layer pointer is unaffected.
void KelLayerMgr::SortLayerList()
{
    SortByName(m_layers);
}

void KelLayerMgr::SortViewList()
{
    SortByName(m_views);
}

// ---- The layer and view menu, the combo boxes

void KelLayerMgr::RefreshLayerMenu(CMenu* menu)
{
    // If an item cannot be deleted the count would never reach zero, so the loop gives up.
    while (menu->GetMenuItemCount() > 0)
        if (!menu->DeleteMenu(0, MF_BYPOSITION))
            break;
    // Further items would take the ids of the other kind.
    SortLayerList();
    int i = 0;
    for (POSITION p = m_layers.GetHeadPosition(); p && i < kMenuRoom; ++i)
        menu->AppendMenu(MF_STRING, kFirstLayerCmd + UINT(i), static_cast<KelLayer*>(m_layers.GetNext(p))->GetName());
    // Without views there is no separator either.
    if (m_views.IsEmpty())
        return;
    menu->AppendMenu(MF_SEPARATOR);
    // Sorted before ids are given out, so that MapToView finds by index the view whose name the
    // item shows.
    SortViewList();
    i = 0;
    for (POSITION p = m_views.GetHeadPosition(); p && i < kMenuRoom; ++i)
        menu->AppendMenu(MF_STRING, kFirstViewCmd + UINT(i), static_cast<KelLayerView*>(m_views.GetNext(p))->GetName());
}

KelLayer* KelLayerMgr::MapToLayer(UINT id) const
{
    return At(m_layers, id, kFirstLayerCmd, kLastLayerCmd);
}

KelLayerView* KelLayerMgr::MapToView(UINT id) const
{
    return At(m_views, id, kFirstViewCmd, kLastViewCmd);
}

// The answer tells whether anything changed. A layer that is already the draw layer gives FALSE,
// while a view id goes to ChangeView, which switches the active view off when it is chosen again.
BOOL KelLayerMgr::ChangeDrawLayer(UINT id)
{
    if (KelLayer* layer = MapToLayer(id)) {
        // Not checked against the active view: the menu disables the others.
        if (m_pActiveView) {
            if (layer == m_pActiveView->GetDrawLayer())
                return FALSE;
            m_pActiveView->SetDrawLayer(layer);
            return TRUE;
        }
        if (layer == m_pDrawLayer)
            return FALSE;
        m_pDrawLayer = layer;
        return TRUE;
    }
    if (KelLayerView* view = MapToView(id))
        return ChangeView(view);
    return FALSE;
}

BOOL KelLayerMgr::OnCmdMsg(UINT id, int& result)
{
    if (id < kFirstLayerCmd || id > kLastViewCmd)
        return FALSE;
    // The return value says the command was handled, even for an id that names nothing; whether it
    // changed anything goes into result.
    result = ChangeDrawLayer(id);
    return TRUE;
}

BOOL KelLayerMgr::OnCmdUpdateMsg(UINT id, CCmdUI* ui)
{
    if (id < kFirstLayerCmd || id > kLastViewCmd)
        return FALSE;
    // Rebuilt each time the menu is about to show.
    if (id == kFirstLayerCmd && ui->m_pMenu)
        RefreshLayerMenu(ui->m_pMenu);
    // Ids are mapped only after the rebuild above, since its sorting can give an id to another
    // layer.
    if (id <= kLastLayerCmd) {
        KelLayer* layer = MapToLayer(id);
        // With a view active only its layers can be chosen, which ChangeDrawLayer relies on.
        ui->Enable(layer && (!m_pActiveView || m_pActiveView->IsInView(layer)));
        ui->SetCheck(layer && layer == GetDrawLayer());
        return TRUE;
    }
    // An id past the views names none: it is neither offered nor checked.
    KelLayerView* view = MapToView(id);
    ui->Enable(view != nullptr);
    ui->SetCheck(view && view == m_pActiveView);
    return TRUE;
}

BOOL KelLayerMgr::GetMessageString(UINT id, CString& text) const
{
    if (id < kFirstLayerCmd || id > kLastViewCmd)
        return FALSE;
    CString format;
    // A view gets a text only while it is the active one. For other views, and for ids that name
    // nothing, text stays as it came in, and the answer is still TRUE.
    if (KelLayer* layer = MapToLayer(id)) {
        format.LoadString(kIdsActivateLayer);
        text.Format(format, static_cast<const char*>(layer->GetName()));
    } else if (KelLayerView* view = MapToView(id); view && view == m_pActiveView) {
        format.LoadString(kIdsToggleView);
        text.Format(format, static_cast<const char*>(view->GetName()));
    }
    return TRUE;
}

void KelLayerMgr::RefreshcboLayer(KeComboBox* box) const
{
    box->ResetContent();
    // With a view active the box offers that view's layers only. Each item carries the layer's
    // address as its data, so the box must be filled again before a listed layer is deleted.
    const KelLayerList& layers = m_pActiveView ? m_pActiveView->GetLayerList() : m_layers;
    for (POSITION p = layers.GetHeadPosition(); p;) {
        auto* layer = static_cast<KelLayer*>(layers.GetNext(p));
        box->AddItem(layer->GetName(), DWORD_PTR(layer));
    }
}

void KelLayerMgr::RefreshcboLayerView(KeComboBox* box) const
{
    box->ResetContent();
    KeString none;
    none.LoadString(kIdsNoView);
    // The first item carries 0, which read as a view is null, the value that makes ChangeView
    // leave the active view.
    box->AddItem(none, 0);
    for (POSITION p = m_views.GetHeadPosition(); p;) {
        auto* view = static_cast<KelLayerView*>(m_views.GetNext(p));
        box->AddItem(view->GetName(), DWORD_PTR(view));
    }
}

// ---- The merge protocol and style marks

void KelLayerMgr::ReplacePtrs(KelPtrUpdate& update)
{
    // When a pointer is mentioned in the update it takes its counterpart, and becomes null if that
    // is null or of another type. The lists keep their own elements here; the layers and views are
    // only asked to replace what they refer to.
    CObject* other = nullptr;
    if (m_pDrawLayer && update.GetOther(m_pDrawLayer, other))
        m_pDrawLayer = dynamic_cast<KelLayer*>(other);
    if (m_pActiveView && update.GetOther(m_pActiveView, other))
        m_pActiveView = dynamic_cast<KelLayerView*>(other);
    for (POSITION p = m_layers.GetHeadPosition(); p;)
        static_cast<KelLayer*>(m_layers.GetNext(p))->ReplacePtrs(update);
    for (POSITION p = m_views.GetHeadPosition(); p;)
        static_cast<KelLayerView*>(m_views.GetNext(p))->ReplacePtrs(update);
}

void KelLayerMgr::UnlistedMakeOrphans(KelPtrUpdate& update)
{
    // Pointers to elements the update does not name are cleared before the lists are reduced by
    // the same map.
    if (!update.IsInMap(m_pDrawLayer))
        m_pDrawLayer = nullptr;
    if (!update.IsInMap(m_pActiveView))
        m_pActiveView = nullptr;
    KelRemoveByMap(m_layers, update, FALSE);
    KelRemoveByMap(m_views, update, FALSE);
}

void KelLayerMgr::AdoptUnlistedOrphans(KelPtrUpdate& update, KelLayerMgr* other)
{
    KelAppendByMap(m_layers, other->m_layers, update, FALSE);
    KelAppendByMap(m_views, other->m_views, update, FALSE);
}

BOOL KelLayerMgr::IsPtrInUse(void* p) const
{
    // Asks what the layers refer to, their symbol definitions; the addresses of the layers and
    // views themselves are not compared.
    for (POSITION q = m_layers.GetHeadPosition(); q;)
        if (static_cast<KelLayer*>(m_layers.GetNext(q))->IsPtrInUse(p))
            return TRUE;
    return FALSE;
}

void KelLayerMgr::SetMarked_UsedStyles()
{
    for (POSITION p = m_layers.GetHeadPosition(); p;)
        static_cast<KelLayer*>(m_layers.GetNext(p))->SetMarked_UsedStyles();
}

void KelLayerMgr::ForgetMarkedStyles()
{
    for (POSITION p = m_layers.GetHeadPosition(); p;)
        static_cast<KelLayer*>(m_layers.GetNext(p))->ForgetMarkedStyles();
}

// ---- Pasting

namespace {

// Pairs elements of equal name, with the kept one as key and the pasted one as value. Kept names
// A, B and pasted names B, C give a single pair, for B; an element without a namesake is left out.
template <class T, class Find>
void BuildDupMap(KelPtrMap<CObject>& map, const KeObjList<T>& pasted, Find findKept)
{
    for (POSITION p = pasted.GetHeadPosition(); p;) {
        auto* element = static_cast<T*>(pasted.GetNext(p));
        if (T* kept = findKept(element->GetName()))
            map.Add(kept, element);
    }
}

} // namespace

// The map holds plain CObject pointers, so one map can take the pairs of layers from here and
// those of views from the function below.
void BuildDupLayersPtrMap(KelPtrMap<CObject>& map, KelLayerMgr* kept, KelLayerMgr* pasted)
{
    BuildDupMap(map, pasted->GetListOfLayers(), [&](const KeString& n) { return kept->GetListOfLayers().FindLayerByName(n); });
}

void BuildDupLayerViewsPtrMap(KelPtrMap<CObject>& map, KelLayerMgr* kept, KelLayerMgr* pasted)
{
    BuildDupMap(map, pasted->GetListOfViews(), [&](const KeString& n) { return kept->GetListOfViews().FindViewByName(n); });
}
