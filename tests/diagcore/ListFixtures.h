// A storable element for the list tests: a value and an owning list of
// children, with a count of live elements so tests see every deletion.
#pragma once

#include "diagcore/model/KeObjList.h"
#include "tests/uibase/ArchiveFixtures.h"

class KeTestElem : public CObject {
    KE_DECLARE_CLASS(KeTestElem)
public:
    // A stored value on which Load gives up, as a record it cannot accept.
    static constexpr LONG kRefusedValue = -999;

    KeTestElem() { ++s_alive; }
    explicit KeTestElem(LONG value) : KeTestElem() { m_value = value; }
    ~KeTestElem() override;
    KeTestElem(const KeTestElem&) = delete;
    KeTestElem& operator=(const KeTestElem&) = delete;

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    // The value, then the children (owned).
    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;

    static int s_alive;   ///< elements not yet deleted

    LONG m_value = 0;
    KeObjList<KeTestElem> m_children;   ///< owned
};

using KeTestElemList = KeObjList<KeTestElem>;

// Loads bytes, runs fn, and returns the cause of the archive exception
// that ended it, or CArchiveException::none.
int LoadCause(const ByteVec& bytes, const std::function<void(KeArchive&)>& fn);

// The record of a new element of a new class, without children.
Bytes& NewElem(Bytes& b, LONG value);
