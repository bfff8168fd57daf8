// The text styles of one scope (the program-wide options, a compiled
// library, a dialog's working copy): owned here, found by name or by
// attributes, the default styles made from the installed faces, unique
// names made, and the merge operations of the commit protocol. Stored as
// the list: a DWORD count and each style as an object reference, each
// claimed by the manager.
#pragma once

#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelTextStyle.h"

class KelTextStyleMgr : public CObject {
    KE_DECLARE_CLASS(KelTextStyleMgr)
public:
    KelTextStyleMgr() = default;
    KelTextStyleMgr(const KelTextStyleMgr& other) { *this = other; }
    ~KelTextStyleMgr() override;
    // Deletes its styles, then appends a copy of each of other's, in order.
    KelTextStyleMgr& operator=(const KelTextStyleMgr& other);

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    // Deletes the styles held, then reads the list.
    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;

    KeObjList<KelTextStyle>& GetTextStyleList() { return m_styles; }
    const KeObjList<KelTextStyle>& GetTextStyleList() const { return m_styles; }
    int GetCount() const { return m_styles.GetCount(); }
    BOOL IsThereAnyStyles() const { return !m_styles.IsEmpty(); }
    void AddNewTextStyle(KelTextStyle* style) { m_styles.AddTail(style); }   ///< takes ownership
    KelTextStyle* GetDefaultTextStyle() const;
    DWORD GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(DWORD stamp) { m_timeStamp = stamp; }
    // Kept for the protocol every manager offers; text styles have no
    // deletion marks.
    void ChkAllStylesMarkedForDelete() {}
    void ListedSetMarkedForDelete(KelPtrUpdate&) {}
    void SetAllStylesMarkedForDelete() {}

    // "Style Arial", "Style Courier New", "Style Times New Roman" at 12
    // points, for each face the screen offers as TrueType; appended each
    // call, names not made unique.
    void CreateDefTextStyles();
    // Arial at 12 points, or an all-zero record when it is not installed.
    static void GetDefaultLogFont(KeLogFont& out);
    static void GetTempStyle(KelTextStyle* style);

    KelTextStyle* FindStyleByName(const KeString& name) const;   ///< case-sensitive
    KelTextStyle* FindMatch(const KelTextStyle& probe) const;
    KelTextStyle* FindMatchAttribOnly(const KelTextStyle& probe) const;
    // The first of stem + "0" (below 10) + n, n = 1, 2..., that no style
    // bears; stem is the name or "Style " when it is empty. A number is
    // always appended.
    void MakeUniqueStyleName(KeString& name) const;
    // The style matching probe's attributes, or a copy of probe added under
    // "Style " and its face, made unique; added says which.
    KelTextStyle* FindOrAddStyleLike(const KelTextStyle& probe, BOOL& added);

    // The merge protocol: a style is "listed" when the update's map holds
    // it on either side; orphans are removed, not deleted.
    void AdoptUnlistedOrphans(KelPtrUpdate& update, KelTextStyleMgr* other);
    void TransferListed(KelPtrUpdate& update, KelTextStyleMgr* other);
    void UnlistedMakeOrphans(KelPtrUpdate& update);
    void ListedMakeOrphans(KelPtrUpdate& update);

private:
    template <class Pred> KelTextStyle* FindFirst(Pred pred) const;

    KeObjList<KelTextStyle> m_styles;   ///< owned
    DWORD m_timeStamp = 0;              ///< neither stored nor copied
};

// Pairs (kept style, loaded style) for every loaded style whose name a
// kept style bears, in the loaded manager's order; attributes not compared.
void BuildDupTextStylesPtrMap(KelPtrMap<CObject>& map, KelTextStyleMgr& kept, KelTextStyleMgr& loaded);
