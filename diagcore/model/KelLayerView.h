// A layer view: a named set of the drawing's layers with a draw layer of
// its own. It refers to layers of the same layer manager and owns none;
// the manager owns the view.
//
// Stored record: the name, the layers (a DWORD count, then each as an
// object reference), the draw layer (a reference, may be null). The
// manager writes its layers first, so a view's layers are back-references:
// a layer whose record first appears inside a view belongs to no manager
// and is refused.
#pragma once

#include "diagcore/model/KelLayerList.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "uibase/KeString.h"

class KelLayerView : public CObject {
    KE_DECLARE_CLASS(KelLayerView)
public:
    KelLayerView() = default;
    explicit KelLayerView(const KeString& name) : m_name(name) {}
    // Name, layer references and draw layer.
    explicit KelLayerView(const KelLayerView* other) { *this = *other; }
    KelLayerView(const KelLayerView& other) : CObject() { *this = other; }
    KelLayerView& operator=(const KelLayerView& other);
    KelLayerView* Clone() const { return new KelLayerView(this); }

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;

    void SetName(const KeString& name) { m_name = name; }
    const KeString& GetName() const { return m_name; }

    KelLayerList& GetLayerList() { return m_layers; }
    const KelLayerList& GetLayerList() const { return m_layers; }
    void SetLayerList(KelLayerList& layers) { m_layers = layers; }
    void AddLayers(KelLayerList& layers) { m_layers.AddTail(&layers); }
    void AddLayer(KelLayer* layer) { m_layers.AddTail(layer); }
    void RemoveLayer(KelLayer* layer) { m_layers.Remove(layer); }
    // The draw layer stays as it is.
    void RemoveLayers(KelLayerList& layers);
    BOOL IsInView(KelLayer* layer) const { return m_layers.Find(layer) != nullptr; }
    BOOL IsEmpty() const { return m_layers.IsEmpty(); }

    void SetDrawLayer(KelLayer* layer) { m_pDrawLayer = layer; }
    KelLayer* GetDrawLayer() const { return m_pDrawLayer; }
    // The first layer becomes the draw layer (null without layers); TRUE
    // when there is one.
    BOOL AutoSetDrawLayer();

    void ReplacePtrs(KelPtrUpdate& update);

private:
    KeString m_name;                   ///< unique among the manager's views, case-sensitive
    KelLayerList m_layers;             ///< references to the manager's layers
    KelLayer* m_pDrawLayer = nullptr;  ///< not owned; may be null
};
