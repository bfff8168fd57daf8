// A named line style: parallel strokes, a colour, optional ticks across the
// line and a fill for closed figures. Owned by a line-style manager, or
// privately (nameless) by the one graphic that changed an attribute of its
// base style.
//
// Stored record, after the name: the strokes (a DWORD count and object
// references, each stroke owned), the flags byte (bits 0-4; bit 7 goes to
// the archive's reserved flag), colour, tick type, spacing and size, fill
// colour and fill pattern.
#pragma once

#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelGraphicStyle.h"
#include "diagcore/model/KelLineStylePrimitive.h"

class Kel2Draw;
class KelGrLineVertxList;

class KelLineStyle : public KelGraphicStyle {
    KE_DECLARE_CLASS(KelLineStyle)
public:
    // Attribute bits of IsEqualAttrib and ChangeStyleAttrib.
    enum : DWORD {
        attribStrokes = 0x001,
        attribColor = 0x002,
        attribTickType = 0x004,
        attribFillColor = 0x020,
        attribFillPattern = 0x040,
        attribHollow = 0x080,
        attribSolid = 0x100,
        attribWinding = 0x200,
    };
    // The flags byte.
    enum : BYTE {
        flagHollow = 0x01,
        flagSolid = 0x02,
        flagWinding = 0x04,
        flagHiddenInSymGen = 0x08,    ///< a drawing style
        flagHiddenOutOfSymGen = 0x10, ///< a symbol style
        flagsStored = 0x1F,
    };
    static constexpr COLORREF kDefaultColor = 0x020255FF;
    static constexpr COLORREF kSymbolColor = 0x02FF0000;

    KelLineStyle() = default;
    explicit KelLineStyle(const KelLineStyle* other);
    KelLineStyle(const KelLineStyle& other) : KelLineStyle(&other) {}
    KelLineStyle& operator=(const KelLineStyle& other);

    // The style protocol
    virtual KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelLineStyle() override;
    KelGraphicStyle* Clone() const override;
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    void SetColor(COLORREF color) override { m_color = color; }
    COLORREF GetColor() const override { return m_color; }
    void SetFillColor(COLORREF color) override { m_fillColor = color; }
    COLORREF GetFillColor() const override { return m_fillColor; }
    BOOL IsEqualAttrib(const KelGraphicStyle* other, DWORD mask) const override;
    DWORD GetChkBits_Fill() const override { return 0x3E0; }
    DWORD GetChkBits_LineAttrib() const override { return 0x007; }
    void ChangeStyleAttrib(const KelGraphicStyle* source, DWORD mask) override;
    DWORD GetType() const override { return 0; }
    void SetMarked_UsedStyles() override {}

    // Fill
    virtual void SetFillPattern(BYTE pattern);   ///< neither hollow nor solid
    virtual void SetFillHollow();
    virtual void SetFillSolid();
    virtual BYTE GetFillPattern() const { return m_fillPattern; }
    virtual BOOL IsFillHollow() const { return (m_flags & flagHollow) != 0; }
    virtual BOOL IsFillSolid() const { return (m_flags & flagSolid) != 0; }
    void SetFillWinding(BOOL winding) { SetFlag(flagWinding, winding); }
    BOOL IsFillWinding() const { return (m_flags & flagWinding) != 0; }
    int GetPolyFillMode() const { return IsFillWinding() ? 2 : 1; }   // WINDING : ALTERNATE

    // Strokes
    KeObjList<KelLineStylePrimitive>& GetList() { return m_strokes; }
    const KeObjList<KelLineStylePrimitive>& GetList() const { return m_strokes; }
    KelLineStylePrimitive* GetLine(int index) const { return m_strokes.GetAt(index); }

    // Ticks
    void SetTickType(BYTE type) { m_tickType = type; }
    BYTE GetTickType() const { return m_tickType; }
    BOOL IsTicked() const { return m_tickType != 0; }
    void SetTickSpacing(WORD spacing) { m_tickSpacing = spacing; }
    WORD GetTickSpacing() const { return m_tickSpacing; }
    void SetTickSize(WORD size) { m_tickSize = size; }
    WORD GetTickSize() const { return m_tickSize; }

    // Where the style is offered
    void SetHiddenInSymGenMode(BOOL hidden) { SetFlag(flagHiddenInSymGen, hidden); }
    BOOL IsHiddenInSymGenMode() const { return (m_flags & flagHiddenInSymGen) != 0; }
    void SetHiddenOutofSymGenMode(BOOL hidden) { SetFlag(flagHiddenOutOfSymGen, hidden); }
    BOOL IsHiddenOutofSymGenMode() const { return (m_flags & flagHiddenOutOfSymGen) != 0; }
    BYTE GetFlags() const { return m_flags; }

    // Widths, in logical units: pos the outermost edge on the positive
    // side (at least 0), neg on the negative side (at most 0).
    void ComputePosNegWidth(double& pos, double& neg) const;
    void GetPosNegWidth(double& pos, double& neg) const { ComputePosNegWidth(pos, neg); }
    WORD ComputeWidth(BOOL withTicks) const;
    WORD GetWidth(BOOL withTicks) const { return ComputeWidth(withTicks); }
    WORD GetMaxHalfWidth(BOOL withTicks) const;
    BOOL IsWidthWinPenZero() const;
    // Brings the total width to width, correcting rounding stroke by stroke.
    void SetWidth(WORD width);
    // Older files: rescaled, no correction.
    void PreV5_SetWidth(WORD width);

    // Drawing. The colour is the context's choice (the style's own when it
    // asks for that); the colour arguments of these calls are not used,
    // but DrawEndSegments' and DrawTicks' are.
    void DrawObject(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF unused) const;
    void DrawObject(Kel2Draw* draw, const POINT& a, const POINT& b, COLORREF unused) const;
    void DrawEndSegments(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF color, WORD count,
                         BOOL atStart) const;
    void DrawTicks(Kel2Draw* draw, const KelGrLineVertxList* vertices, COLORREF color) const;
    // One segment's ticks with the pen selected.
    void DrawTicks(Kel2Draw* draw, const POINT& a, const POINT& b) const;
    void FillLines(Kel2Draw* draw, const KelGrLineVertxList* vertices) const;
    void FillEllipse(Kel2Draw* draw, const RECT& rect) const;
    // The region between the arc and its chord.
    void FillArc(Kel2Draw* draw, const RECT& rect, POINT start, POINT end) const;
    void DrawEllipse(Kel2Draw* draw, const RECT& rect, COLORREF unused) const;
    void DrawArc(Kel2Draw* draw, const RECT& rect, POINT start, POINT end, COLORREF unused) const;

    // A new style named by string stringId, with that colour and one stroke.
    static KelLineStyle* CreateStyleWinPen(UINT stringId, KelLineStylePrimitive* stroke, COLORREF color);
    static KelLineStyle* CreateStyleWinPenSolid();
    static KelLineStyle* CreateStyleWinPenDash();
    static KelLineStyle* CreateStyleWinPenDot();
    static KelLineStyle* CreateStyleWinPenDashDot();
    static KelLineStyle* CreateStyleWinPenDashDotDot();
    static KelLineStyle* CreateStyleTwd16PenThick();
    static KelLineStyle* CreateStyleSymbolPenSolid();
    static KelLineStyle* CreateStyleSymbolPenDash();
    static KelLineStyle* CreateStyleSymbolPenDot();
    static KelLineStyle* CreateStyleSymbolPenDashDot();
    static KelLineStyle* CreateStyleSymbolPenDashDotDot();

private:
    void SetFlag(BYTE bit, BOOL on) { m_flags = BYTE(on ? m_flags | bit : m_flags & ~bit); }
    void CopyStrokesFrom(const KelLineStyle& other);

    KeObjList<KelLineStylePrimitive> m_strokes;   ///< owned; drawn in list order
    COLORREF m_color = kDefaultColor;             ///< strokes and ticks
    BYTE m_tickType = 0;                          ///< 0 no ticks
    WORD m_tickSpacing = 254;                     ///< one inch
    WORD m_tickSize = 25;                         ///< on each side
    COLORREF m_fillColor = 0;
    BYTE m_fillPattern = 2;                       ///< hatch when neither hollow nor solid
    BYTE m_flags = flagHollow | flagWinding | flagHiddenInSymGen;
};
