/*
 * Decides ownership of the map once, at construction, and counts old and new objects alike as
 * members.
 */
#include "diagcore/model/KelPtrUpdate.h"

KelPtrUpdate::KelPtrUpdate(KelPtrMap<CObject>* map, int)
    : m_bOwnsMap(map == nullptr), m_pMap(map ? map : new KelPtrMap<CObject>)
{
}

KelPtrUpdate::~KelPtrUpdate()
{
    if (m_bOwnsMap)
        delete m_pMap;
}

BOOL KelPtrUpdate::IsInMap(CObject* p) const
{
    int index = 0;
    return m_pMap->GetIndex(p, index);
}
