// A symbol definition: the shape of a plant item, a named list of
// primitives and a separate, ordered list of snap points, plus the name of
// its data sheet. A placed symbol takes its definition as its
// style and refers to the snap points by index, so their order is their
// identity. The definition owns and deletes both lists' elements.
//
// Stored record: the name, the data-sheet name, the primitives (a DWORD
// count, then each as an object reference with its record), then the
// snap points the same way. Marks are not stored. A file's primitive list
// must hold primitives and its snap-point list snap points only; each is
// claimed by this one definition.
#pragma once

#include "diagcore/model/KelSLPrimitive.h"

#include <vector>

class KelSymDef : public KelGraphicStyle {
    KE_DECLARE_CLASS(KelSymDef)
public:
    KelSymDef() = default;
    // A deep copy.
    explicit KelSymDef(const KelSymDef* other) : KelSymDef() { *this = *other; }
    KelSymDef(const KelSymDef&) = delete;
    // Name, marked bit, spec sheet, then copies of the primitives.
    KelSymDef& operator=(const KelSymDef& other);

    KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelSymDef() override;
    KelGraphicStyle* Clone() const override { return new KelSymDef(this); }
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    DWORD GetType() const override { return typeSymDef; }
    // Marks every primitive's base style.
    void SetMarked_UsedStyles() override;
    virtual void CreatePrivateStyleFromBase();

    // Replaces this definition's primitives and snap points by clones of
    // the other's, in order.
    void CopyPrimitives(const KelSymDef* other);
    void DeletePrimitives();

    void AddPrimitive(KelSLPrimitive* primitive) { m_primitives.AddTail(primitive); }
    void AddSnapPoint(const KePoint& position) { m_snapPoints.AddTail(new KelSLPSnapPt(position)); }
    void AddSnapPoint(KelSLPrimitive* snapPoint) { m_snapPoints.AddTail(snapPoint); }

    KelSLPList* GetListOfPrimitives() { return &m_primitives; }
    const KelSLPList* GetListOfPrimitives() const { return &m_primitives; }
    KelSLPList* GetListOfSnapPts() { return &m_snapPoints; }
    const KelSLPList* GetListOfSnapPts() const { return &m_snapPoints; }
    WORD GetSnapPointCount() const { return WORD(m_snapPoints.GetCount()); }
    BOOL IsAnyPrimitives() const { return !m_primitives.IsEmpty() || !m_snapPoints.IsEmpty(); }
    // Unplaced; FALSE (out untouched) past the last snap point.
    BOOL GetSnapPointPos(WORD index, KePoint& out) const;

    const KeString& GetSpecShtName() const { return m_specSheet; }
    void SetSpecShtName(KeString name) { m_specSheet = name; }

    void DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip);
    void DrawSnapPoints(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip);
    // The primitives' enclosure; the snap points are not in it.
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx, float sy,
                                   SHORT degrees, BOOL flip, BOOL withStyle);
    // The first snap point in list order that accepts the probe, not the
    // nearest; index is its position (the count when none accepts).
    BOOL SnapPtCheck(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip,
                     const KePoint& probe, KePoint& out, WORD range, WORD, int& distance, WORD& index);
    BOOL Constrain(Kel2Draw*, const KePoint&, const KePoint&, KePoint&, WORD, WORD, int&) { return FALSE; }

    // Same name (case-sensitive) and the same kinds of primitive in the
    // same order; geometry, styles, spec sheets and snap points aside.
    BOOL IsSameSymDef(const KelSymDef* other) const;
    void ReplacePtrs(KelPtrUpdate& update);
    // One of the primitives, or the base style of one.
    BOOL IsPtrInUse(void* p) const;

    // Moves the snap point at from to the earlier index to; from past the
    // last one, or to not before from, changes nothing.
    void SetSnapIndex(WORD from, WORD to);

    // The old library format: takes over count records from first on
    // (fewer at the end of the list), each slot emptied as its record moves
    // here. Snap points join the snap points, a fill centre's colour goes
    // to SetFillColor and the centre is deleted, the rest are primitives.
    void TakeYourPrimitives(std::vector<KelSLPrimitive*>& records, size_t first, size_t count, COLORREF fill);
    // Reads an old definition head's names; the counts and the colour go
    // to the reader.
    void PreV5_ReadSymDefHead(KeArchive& ar, DWORD start, int& records, int& firstWord, DWORD& fill);
    // Orders the snap points as the other's: each of the other's takes the
    // first untaken one here at exactly its position. The unmatched ones
    // follow in their previous order.
    void AdoptSnapIDs(const KelSymDef* other);

private:
    KeString m_specSheet;
    KelSLPList m_primitives;   ///< owned
    KelSLPList m_snapPoints;   ///< owned; KelSLPSnapPt only
};

// Definitions referred to, not owned: copying copies the pointers.
class KelSymDefList : public KeObjList<KelSymDef> {
public:
    KelSymDefList() = default;
    KelSymDefList(const KelSymDefList& other) = default;
    KelSymDefList& operator=(const KelSymDefList& other) = default;
    ~KelSymDefList() override = default;

    // The first definition the same as def by IsSameSymDef; null if none.
    KelSymDef* FindSymDef(const KelSymDef* def) const;
};
