// A placed symbol: an instance of a symbol definition, scaled, rotated and
// mirrored at a position, that offers the definition's numbered snap
// points to streams. The definition is the symbol's base style; the used
// style is that definition or a private copy of it. The position is the
// definition's origin in the drawing.
//
// A symbol whose definition has gone (replaced by null, or null in a
// file) draws nothing, has no snap points and an empty name, and keeps
// the enclosure it has. A file that gives it a style that is not a
// definition is refused (badClass).
//
// It also holds a list of objects it owns and a value, both for the
// program's own use: the framework neither copies nor stores them.
//
// Stored record: the graphic's, nothing more.
#pragma once

#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelGraphic.h"

class KelSymDef;

class KelGraphicSymbol : public KelGraphic {
    KE_DECLARE_CLASS(KelGraphicSymbol)
public:
    KelGraphicSymbol() = default;
    // The graphic only: the list and the value start empty.
    KelGraphicSymbol(const KelGraphicSymbol& other);
    // The graphic only: the list and the value stay as they are.
    KelGraphicSymbol& operator=(const KelGraphicSymbol& other);

    // ---- Overrides
    KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelGraphicSymbol() override;
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    // The snap points first: they may reach outside the enclosure.
    void FastErase(Kel2Draw* draw) override;
    // The definition under the placement, then its snap points when the
    // view's options show them.
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    void DrawSnapPoints(Kel2Draw* draw, BOOL erase) override;
    DWORD GetGraphicType() const override { return typeSymbol; }
    // The definition's primitives without and with their styles' widths;
    // the snap points are not in either.
    void CalculateBasicEnclosure(Kel2Draw* draw, KeRect& rect) override;
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    KelGraphic* Clone() const override { return new KelGraphicSymbol(*this); }
    // A definition that goes, also to null, is replaced as a base: a
    // private copy stays.
    void ReplacePtrs(KelPtrUpdate& update) override;
    // The used style becomes a copy of the base definition.
    void CreatePrivateStyleFromBase() override;

    // ---- The definition and its snap points
    // Null when there is none (or a style of another kind).
    KelSymDef* GetUsedSymDef() const;
    KelSymDef* GetBaseSymDef() const;
    WORD GetSnapPointCount() const;
    BOOL IsAnySnapPoints() const { return GetSnapPointCount() != 0; }
    KeString GetSymDefName() const;
    // The snap point of that index placed in the drawing; FALSE (out left
    // alone) when the definition has no such point.
    BOOL GetSnapPointPos(WORD index, KePoint& out) const;
    // The definition's snap check under this placement: the first snap
    // point that accepts the point, its position in out and its index.
    BOOL Constrain(Kel2Draw* draw, const KePoint& point, KePoint& out, WORD range, WORD unused, int& distance,
                   WORD& index);
    // The square of half side the snap range in pixels about a logical
    // point, in logical units (through the attribute DC), or in device
    // units (the point through the output DC).
    void CalcEnclosureAroundSnapPt(Kel2Draw* draw, const KePoint& point, KeRect& rect) const;
    void CalcDPEnclosureAroundSnapPtLP(Kel2Draw* draw, const KePoint& point, KeRect& rect) const;

    // ---- The program's own
    KeObjList<CObject>& GetUserList() { return m_userList; }
    DWORD GetUserValue() const { return m_userValue; }
    void SetUserValue(DWORD value) { m_userValue = value; }

protected:
    // Chooses the colour into the drawing context (the primitives' own
    // styles, or a chosen one); always 0.
    COLORREF GetPenColor(Kel2Draw* draw, BOOL erase);
    // The snap points' colour; the colour mode does not count here.
    COLORREF GetSnapPenColor(Kel2Draw* draw, BOOL erase) const;

private:
    KeObjList<CObject> m_userList;   ///< owned
    DWORD m_userValue = 0;
};
