/*
 * Finds a layer or a layer view by its exact name through one shared linear search, which passes
 * over null entries and answers the first match, or null when there is none.
 */
#include "diagcore/model/KelLayerList.h"

#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerView.h"

namespace {

template <class T> T* FindByName(const KeObjList<T>& list, const KeString& name)
{
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* element = static_cast<T*>(list.GetNext(p)); element && element->GetName() == name)
            return element;
    return nullptr;
}

} // namespace

KelLayer* KelLayerList::FindLayerByName(const KeString& name) const
{
    return FindByName(*this, name);
}

KelLayerView* KelLayerViewList::FindViewByName(const KeString& name) const
{
    return FindByName(*this, name);
}
