// Lists that refer to layers and to layer views without owning them: a
// copy shares the elements, and destruction frees only the nodes.
#pragma once

#include "diagcore/model/KeObjList.h"

class KelLayer;
class KelLayerView;
class KeString;

class KelLayerList : public KeObjList<KelLayer> {
public:
    KelLayerList() = default;
    KelLayerList(const KelLayerList& other) = default;
    KelLayerList& operator=(const KelLayerList& other) = default;
    ~KelLayerList() override = default;

    // The first layer of that exact name; null if none.
    KelLayer* FindLayerByName(const KeString& name) const;
};

class KelLayerViewList : public KeObjList<KelLayerView> {
public:
    KelLayerViewList() = default;
    KelLayerViewList(const KelLayerViewList& other) = default;
    KelLayerViewList& operator=(const KelLayerViewList& other) = default;
    ~KelLayerViewList() override = default;

    // The first view of that exact name; null if none.
    KelLayerView* FindViewByName(const KeString& name) const;
};
