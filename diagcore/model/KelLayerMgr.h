// The layers and layer views of one drawing, owned by its options and
// stored with them. The manager owns every layer and view it lists, knows
// the draw layer and the active view, decides which layers are shown,
// builds the layer and view menu and the two combo boxes, and takes part
// in copying and merging through old-to-new pointer maps.
//
// Invariant, kept by every operation and by Load: while a view is active
// the manager's own draw layer is null, and the draw layer in force is the
// active view's. Every layer a view refers to, the draw layer and the
// active view are elements of this manager.
//
// Stored record: the layers (a DWORD count, then each as an object
// reference, claimed here), the views the same way, the draw layer and
// the active view (back-references, may be null). The time stamp and the
// all-layers view are not stored.
#pragma once

#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerList.h"
#include "diagcore/model/KelLayerView.h"

class CCmdUI;
class CMenu;
class KeComboBox;

class KelLayerMgr : public CObject {
    KE_DECLARE_CLASS(KelLayerMgr)
public:
    // The commands of the layer and view menu: layers by index from the
    // first, views by index from the first view command; room for 20 each.
    static constexpr UINT kFirstLayerCmd = 20;
    static constexpr UINT kLastLayerCmd = 39;
    static constexpr UINT kFirstViewCmd = 40;
    static constexpr UINT kLastViewCmd = 59;

    KelLayerMgr() = default;
    // Deep copies: see operator=.
    explicit KelLayerMgr(const KelLayerMgr* other) { *this = *other; }
    KelLayerMgr(const KelLayerMgr& other) : CObject() { *this = other; }
    // Appends a clone of each of other's layers and views, the views
    // turned to the cloned layers; the clones of other's draw layer and
    // active view take their places. Symbol definitions stay shared.
    KelLayerMgr& operator=(const KelLayerMgr& other);
    KelLayerMgr* Clone() const { return new KelLayerMgr(this); }

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    ~KelLayerMgr() override;
    // Deletes every layer and view first. A damaged record leaves the
    // manager empty.
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;

    // ---- Counts and lists
    WORD GetLayerCount() const { return WORD(m_layers.GetCount()); }
    WORD GetLayerViewCount() const { return WORD(m_views.GetCount()); }
    BOOL IsThereAnyLayers() const { return !m_layers.IsEmpty(); }
    KelLayerList& GetLayerList() { return m_layers; }
    KelLayerList& GetListOfLayers() { return m_layers; }
    KelLayerViewList& GetListOfViews() { return m_views; }
    DWORD GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(DWORD stamp) { m_timeStamp = stamp; }
    // Stands for every layer; not one of the manager's views.
    KelLayerView* GetAllLayerView() { return &m_allLayerView; }

    // ---- Raw changes: the caller keeps the invariant
    void AddNewLayer(KelLayer* layer) { m_layers.AddTail(layer); }    ///< takes ownership
    void AddNewView(KelLayerView* view) { m_views.AddTail(view); }    ///< takes ownership
    void RemoveLayer(KelLayer* layer) { m_layers.Remove(layer); }     ///< not deleted
    void RemoveView(KelLayerView* view) { m_views.Remove(view); }     ///< not deleted
    void SetActiveLayer(KelLayer* layer);
    void SetActiveView(KelLayerView* view);
    void SetActiveLayerAndView(KelLayerMgr* other);
    KelLayer* GetActiveLayer() const { return m_pDrawLayer; }   ///< the manager's own field
    KelLayerView* GetActiveView() const { return m_pActiveView; }

    // ---- The draw layer and the view
    // The active view's draw layer while a view is active, else ours.
    KelLayer* GetDrawLayer() const;
    // No view; the first layer draws (null without layers).
    void AutoSetActiveLayer();
    // FALSE, changing nothing, for a layer outside the active view (or
    // not ours) or one that already is the draw layer.
    BOOL SetDrawLayer(KelLayer* layer);
    // The active view again, or null, deactivates it (its draw layer
    // becomes ours); another view becomes active. Always TRUE.
    BOOL ChangeView(KelLayerView* view);
    // The all-layers view shows every layer; no view shows only our draw
    // layer; a view shows its own layers.
    BOOL IsLayerInView(KelLayer* layer, KelLayerView* view) const;

    // ---- Making layers and views, names
    void CreateDefaultLayer();
    // Every layer in our order, the first drawing; not added here, the
    // caller owns it.
    KelLayerView* CreateViewOfAllLayers() const;
    // The stem followed by 01, 02, ... 10, 11, ..., the first that no
    // layer (view) bears, with case.
    KeString GetValidDefaultLayerName() const;
    KeString GetValidDefaultViewName() const;
    BOOL IsDuplicateLayerName(const KeString& name) const { return GetLayerByName(name) != nullptr; }
    BOOL IsDuplicateViewName(const KeString& name) const { return GetViewByName(name) != nullptr; }
    KelLayer* GetLayerByName(const KeString& name) const { return m_layers.FindLayerByName(name); }
    KelLayerView* GetViewByName(const KeString& name) const { return m_views.FindViewByName(name); }
    KelLayer* FindLayerByName(const KeString& name) const { return m_layers.FindLayerByName(name); }

    // ---- Views by their layers; each empties out first, TRUE when it found any
    BOOL GetListOfViewsByLayer(KelLayerViewList& out, KelLayer* layer) const;
    BOOL GetListOfViewsByActiveLayer(KelLayerViewList& out, KelLayer* layer) const;
    BOOL GetListOfEmptyViews(KelLayerViewList& out) const;
    void RemoveLayerFromViews(KelLayerViewList& views, KelLayer* layer);
    void AutoSetViewDrawLayer(KelLayerViewList& views);

    // By names in upper case, byte by byte; equal names keep their order.
    void SortLayerList();
    void SortViewList();

    // ---- The layer and view menu, the combo boxes
    // The first 20 layers and, after a separator, the first 20 views, each
    // sorted; the lists stay sorted.
    void RefreshLayerMenu(CMenu* menu);
    void RefreshMainLayerMenu() {}
    // Null for an id outside its range or past the list.
    KelLayer* MapToLayer(UINT id) const;
    KelLayerView* MapToView(UINT id) const;
    // A menu command; FALSE, changing nothing, for an id naming no element
    // or a layer that already draws.
    BOOL ChangeDrawLayer(UINT id);
    BOOL OnCmdMsg(UINT id, int& result);
    BOOL OnCmdUpdateMsg(UINT id, CCmdUI* ui);
    BOOL GetMessageString(UINT id, CString& text) const;
    void RefreshcboLayer(KeComboBox* box) const;
    void RefreshcboLayerView(KeComboBox* box) const;

    // ---- The merge protocol and style marks: an object is mentioned when
    // the update's map holds it on either side.
    void ReplacePtrs(KelPtrUpdate& update);
    void UnlistedMakeOrphans(KelPtrUpdate& update);
    void AdoptUnlistedOrphans(KelPtrUpdate& update, KelLayerMgr* other);
    BOOL IsPtrInUse(void* p) const;
    void SetMarked_UsedStyles();
    void ForgetMarkedStyles();

private:
    void DeleteAll();
    // After a read: every reference to one of ours, or the read fails.
    void CheckLoaded(KeArchive& ar) const;

    KelLayerList m_layers;                 ///< owned
    KelLayerViewList m_views;              ///< owned
    KelLayer* m_pDrawLayer = nullptr;      ///< one of ours; null while a view is active
    KelLayerView* m_pActiveView = nullptr; ///< one of ours, or null
    KelLayerView m_allLayerView;           ///< no name, no layers; not stored
    DWORD m_timeStamp = 0;                 ///< neither stored nor copied
};

// For pasting: pairs (kept, pasted) for each pasted layer (view) whose
// exact name a kept one bears, in the pasted manager's order.
void BuildDupLayersPtrMap(KelPtrMap<CObject>& map, KelLayerMgr* kept, KelLayerMgr* pasted);
void BuildDupLayerViewsPtrMap(KelPtrMap<CObject>& map, KelLayerMgr* kept, KelLayerMgr* pasted);
