// The snap priorities of a drawing: one owning list of options per kind of
// object being placed, the first option tried first. Stored as the five
// lists in order, each a DWORD count and its options as object references.
// A manager is read by its stored class through the checked operators.
// A file is outside input: every option is claimed by this manager, a null
// entry is dropped, and anything but an option is badClass.
#pragma once

#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/model/KeObjList.h"

class KelSnapMgr : public CObject {
    KE_DECLARE_CLASS(KelSnapMgr)
public:
    enum { listCount = 5 };

    KelSnapMgr() = default;
    explicit KelSnapMgr(const KelSnapMgr* other) { *this = *other; }
    KelSnapMgr(const KelSnapMgr& other) : KelSnapMgr(&other) {}
    ~KelSnapMgr() override;

    // Deletes its own options, then clones each of other's in order.
    KelSnapMgr& operator=(const KelSnapMgr& other);

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    // Deletes the options held, then reads the lists; a failed read leaves
    // every list empty.
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;

    // Fills each empty list with its default priorities; lists that hold
    // options are left alone.
    void CreateDefaultSnapOptions();
    static BOOL IsInList(const KeObjList<KelSnapOption>& list, DWORD type);

    KeObjList<KelSnapOption>& GetSnapSymbolOptionList() { return m_lists[0]; }
    KeObjList<KelSnapOption>& GetSnapLineOptionList() { return m_lists[1]; }
    KeObjList<KelSnapOption>& GetSnapArrowOptionList() { return m_lists[2]; }
    KeObjList<KelSnapOption>& GetSnapShapeOptionList() { return m_lists[3]; }
    KeObjList<KelSnapOption>& GetSnapRefPointOptionList() { return m_lists[4]; }
    // The lists in stored order.
    KeObjList<KelSnapOption>& GetList(int index) { return m_lists[index]; }

private:
    void DeleteAll();

    KeObjList<KelSnapOption> m_lists[listCount];   ///< owned
};
