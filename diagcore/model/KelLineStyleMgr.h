// The named line styles of a drawing or a symbol library: owned here, found
// by name, the built-in pen styles made on demand, unique names made, and
// the merge operations through which edited or loaded copies are committed
// (see KelPtrUpdate). Stored as the list: a DWORD count and each style as
// an object reference, each claimed by the manager.
#pragma once

#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelPtrUpdate.h"

class KelLineStyleMgr : public CObject {
    KE_DECLARE_CLASS(KelLineStyleMgr)
public:
    // Built-in pen style types of GetWinPenLineStyle.
    enum : int {
        typeSolid = 1, typeDash, typeDot, typeDashDot, typeDashDotDot, typeThick,
        typeSolidSymbol = 13, typeDashSymbol, typeDotSymbol, typeDashDotSymbol, typeDashDotDotSymbol,
    };

    KelLineStyleMgr() = default;
    KelLineStyleMgr(const KelLineStyleMgr& other) : KelLineStyleMgr(&other) {}
    explicit KelLineStyleMgr(const KelLineStyleMgr* other);
    ~KelLineStyleMgr() override;
    // Deletes its own styles, then appends a deep copy of each of other's.
    KelLineStyleMgr& operator=(const KelLineStyleMgr& other);

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    // Deletes the styles held, then reads the list.
    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;

    KeObjList<KelLineStyle>& GetLineStyleList() { return m_styles; }
    const KeObjList<KelLineStyle>& GetLineStyleList() const { return m_styles; }
    int GetCount() const { return m_styles.GetCount(); }
    BOOL IsThereAnyStyles() const { return !m_styles.IsEmpty(); }
    KelLineStyle* GetDefaultLineStyle() const;
    void AddNewLineStyle(KelLineStyle* style);   ///< takes ownership
    // Exact, case-sensitive; null when none.
    KelLineStyle* FindLineStyle(const char* name) const;
    KelLineStyle* FindAnySymbolStyle() const;
    KelLineStyle* FindAnyNonSymbolStyle() const;
    KelLineStyle* GetWinPenLineStyle(int type) const;
    // The built-in style of that type, made and appended when missing; null
    // for a type that has none.
    KelLineStyle* FindOrCreateWinPenLineStyle(int type);
    void CreateDefWinLineStyles();
    void CreateDefSymbolLineStyles();
    void CreateTwd16LineStyles();
    // The first of base + "0" (below 10) + n, n = 1, 2..., that no style
    // bears; base is the given name or "Style " when it is empty.
    void MakeUniqueStyleName(KeString& name) const;

    DWORD GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(DWORD stamp) { m_timeStamp = stamp; }

    // The merge protocol: a style is "listed" when the update's map holds it
    // on either side.
    void AdoptUnlistedOrphans(KelPtrUpdate& update, KelLineStyleMgr& other);
    void TransferListed(KelPtrUpdate& update, KelLineStyleMgr& other);
    void UnlistedMakeOrphans(KelPtrUpdate& update);   ///< removed, not deleted
    void ListedMakeOrphans(KelPtrUpdate& update);     ///< removed, not deleted
    // Kept for the protocol every manager offers; line styles have no
    // deletion marks.
    void SetAllStylesMarkedForDelete() {}
    void ListedSetMarkedForDelete(KelPtrUpdate&) {}
    void ChkAllStylesMarkedForDelete() {}

private:
    void DeleteStyles();

    KeObjList<KelLineStyle> m_styles;   ///< owned
    DWORD m_timeStamp = 0;              ///< neither stored nor copied
};

// Pairs (target's style, source's style) for every style of source whose
// name a style of target bears, in source's order.
void BuildDupLineStylesPtrMap(KelPtrMap<CObject>& map, const KelLineStyleMgr& target,
                              const KelLineStyleMgr& source);
