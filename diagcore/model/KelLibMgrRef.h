// Reading and writing a symbol-library manager as an object reference, and
// the manager's pointer and style upkeep, for the option records that hold
// one. Until the manager class has a record of its own, a manager goes out
// as a null reference and only a null reference is taken back; the rest
// waits in the same way.
#pragma once

#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelSymLibMgr.h"

class KelPtrUpdate;

template <class M = KelSymLibMgr>
void KelStoreLibMgrRef(KeArchive& ar, const M* mgr)
{
    if constexpr (KeStorable<M>)
        ar << mgr;
    else
        ar.WriteObject(nullptr, nullptr);
}

// The manager read, owned by the caller; null for a null reference.
template <class M = KelSymLibMgr>
M* KelReadLibMgrRef(KeArchive& ar)
{
    if constexpr (KeStorable<M>) {
        M* mgr = nullptr;
        KeReadOwnedObject(ar, mgr);
        return mgr;
    } else {
        CObject* object = nullptr;
        const BOOL isNew = ar.ReadObject(object);
        if (object) {
            if (isNew) {
                ar.ForgetObject(object);
                delete object;
            }
            AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
        }
        return nullptr;
    }
}

template <class M = KelSymLibMgr>
void KelLibMgrReplacePtrs(M* mgr, KelPtrUpdate& update)
{
    if constexpr (requires { mgr->ReplacePtrs(update); })
        mgr->ReplacePtrs(update);
}

template <class M = KelSymLibMgr>
void KelLibMgrMarkUsedStyles(M* mgr)
{
    if constexpr (requires { mgr->SetMarked_UsedStyles(); })
        mgr->SetMarked_UsedStyles();
}
