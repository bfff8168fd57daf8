// The list moves of the managers' merge protocol, shared by every manager:
// a managed object is "listed" when the update's map holds it on either
// side. Objects move between lists; none is copied or deleted here.
#pragma once

#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelPtrUpdate.h"

// Appends to `to` each object of `from` that is listed (or, with listed
// FALSE, that is not); `from` keeps its pointers.
template <class T>
void KelAppendByMap(KeObjList<T>& to, const KeObjList<T>& from, const KelPtrUpdate& update, BOOL listed)
{
    for (POSITION p = from.GetHeadPosition(); p;)
        if (auto* object = static_cast<T*>(from.GetNext(p)); object && (update.IsInMap(object) != FALSE) == (listed != FALSE))
            to.AddTail(object);
}

// Takes out of the list, without deleting them, the objects that are
// listed (or, with listed FALSE, that are not).
template <class T> void KelRemoveByMap(KeObjList<T>& list, const KelPtrUpdate& update, BOOL listed)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        const POSITION at = p;
        auto* object = static_cast<T*>(list.GetNext(p));
        if (object && (update.IsInMap(object) != FALSE) == (listed != FALSE))
            list.RemoveAt(at);
    }
}
