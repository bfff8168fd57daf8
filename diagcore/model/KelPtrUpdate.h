// A pointer map for one commit or merge: either a caller's map, which it
// leaves alive, or one of its own, deleted with it. Every model class that
// holds pointers to managed objects takes one in ReplacePtrs.
#pragma once

#include "diagcore/model/KelPtrMap.h"

class KelPtrUpdate {
public:
    // A null map makes an empty one of its own; the int is not used.
    explicit KelPtrUpdate(KelPtrMap<CObject>* map = nullptr, int = 0);
    ~KelPtrUpdate();
    KelPtrUpdate(const KelPtrUpdate&) = delete;
    KelPtrUpdate& operator=(const KelPtrUpdate&) = delete;

    void SetPtrMapEmpty() { m_pMap->SetEmpty(); }
    // No old objects in the map.
    BOOL IsEmpty() const { return m_pMap->GetCount() == 0; }
    BOOL IsInMap(CObject* p) const;
    BOOL GetOther(CObject* p, CObject*& other) const { return m_pMap->GetOther(p, other); }
    void Add(CObject* oldObject, CObject* newObject) { m_pMap->Add(oldObject, newObject); }
    KelPtrMap<CObject>& GetPtrMap() { return *m_pMap; }

private:
    BOOL m_bOwnsMap;             ///< the map is ours to delete
    KelPtrMap<CObject>* m_pMap;  ///< never null
};
