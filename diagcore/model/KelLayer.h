// A layer of a drawing: every graphic lies on one. A layer also offers the
// symbol definitions the symbol tool lists while it is the draw layer, one
// of them active. The definitions belong to their libraries: the layer only
// refers to them. Owned by the drawing's layer manager.
//
// Stored record: the name, the definitions (a DWORD count, then each as an
// object reference), the active definition (a reference, may be null).
#pragma once

#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelSymDef.h"

// A reference to an object read earlier in the archive, or null. One whose
// record would first appear here belongs to no owner: the read ends
// before its record is read, in badClass when it is not a T and badIndex
// otherwise, so nothing is made that no one would free.
template <KeStorable T> T* KelReadBackReference(KeArchive& ar)
{
    CObject* object = nullptr;
    KeRuntimeClass* rtClass = nullptr;
    if (ar.ReadObjTagAndClass(object, rtClass)) {
        CObject* probe = nullptr;
        if (rtClass->m_pfnConstruct)
            rtClass->m_pfnConstruct(probe);
        const BOOL isT = dynamic_cast<T*>(probe) != nullptr;
        delete probe;
        AfxThrowArchiveException(isT ? CArchiveException::badIndex : CArchiveException::badClass, ar.GetFilePath());
    }
    T* typed = KeDynamicCast<T>(object);
    if (object && !typed)
        AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
    return typed;
}

class KelLayer : public CObject {
    KE_DECLARE_CLASS(KelLayer)
public:
    KelLayer() = default;
    explicit KelLayer(const KeString& name) : m_name(name) {}
    // Name, definition references and active definition.
    explicit KelLayer(const KelLayer* other) { *this = *other; }
    KelLayer(const KelLayer& other) : CObject() { *this = other; }
    KelLayer& operator=(const KelLayer& other);
    KelLayer* Clone() const { return new KelLayer(this); }

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    ~KelLayer() override;
    virtual void Load(KeArchive& ar);
    // After a failed read: definitions met first here that no library took
    // are deleted (nobody else can), and the layer lets go of all of them.
    void DeleteUnclaimedSymDefs(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;

    void SetName(const KeString& name) { m_name = name; }
    const KeString& GetName() const { return m_name; }

    // ---- The symbol definitions offered here
    KelSymDefList* GetSymDefList() { return &m_symDefs; }
    const KelSymDefList* GetSymDefList() const { return &m_symDefs; }
    // These three keep an active definition while the list holds any.
    void SetSymDefList(const KelSymDefList* defs);
    void AddSymbols(KelSymDefList& defs);
    void AddSymDef(KelSymDef* def);
    // An empty list has no active definition; otherwise a null one becomes
    // the first of the list.
    void MaintainActiveSymDef();
    void SetActiveSymDef(KelSymDef* def) { m_pActiveSymDef = def; }
    KelSymDef* GetActiveSymDef() const { return m_pActiveSymDef; }
    BOOL IsAvailableOnLayer(KelSymDef* def) const { return m_symDefs.Find(def) != nullptr; }
    void RemoveSymbols(KelSymDefList& defs);

    // ---- The merge protocol and style marks
    // Counterparts replace mentioned definitions; one replaced by null
    // leaves the list.
    void ReplacePtrs(KelPtrUpdate& update);
    BOOL IsPtrInUse(void* p) const;
    void SetMarked_UsedStyles();
    void ForgetMarkedStyles();

private:
    KeString m_name;                      ///< unique among the manager's layers, case-sensitive
    KelSymDefList m_symDefs;              ///< references; the libraries own the definitions
    KelSymDef* m_pActiveSymDef = nullptr; ///< not owned; may be null
};
