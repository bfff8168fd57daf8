// The base of every object a drawing holds: streams and lines, symbols,
// text, arrows, shapes, snap markers, embedded objects, the reference
// point, the selection enclosure and the associations. It keeps what they
// share (position, enclosure, layer, styles, vertices, flags, identity,
// orientation, scales) and the undo chain.
//
// Ownership: a graphic owns its vertices and its private used style. The
// document owns the version in its list and, through the chain, every
// other version; the undo manager frees chains. The used style is null,
// the base style, or a private copy that only this graphic refers to.
//
// Undo chain: each version is a separate graphic tagged with the action
// that produced it, linked previous (older) to next (newer). Action
// numbers compare unsigned; chains are walked in loops, so their length
// has no limit.
//
// Geometry: logical units (0.1 mm); the enclosure is half-open and kept
// relative to the position, so moving the position moves it. The
// orientation, in whole degrees, stays in -179..180.
//
// Stored record (after its tag): position, relative enclosure, flags byte,
// identifier, orientation, vertical and horizontal scale, layer, used
// style, base style, then the vertices when bit 3 says so. Files of 4.19
// and before carry flag bits 0 to 3, up to 4.41 also the static bit, from
// 4.42 the fixed-attribute bit too.
#pragma once

#include "diagcore/model/KelGrLineVertxList.h"
#include "diagcore/model/KelGraphicStyle.h"
#include "diagcore/model/KelMarkArray.h"
#include "uibase/KeRect.h"

#include <vector>
#include <utility>

class Kel2Draw;
class KelLayer;
class KelOptions;
class KelPtrUpdate;
class KelUpdateRgnBag;

// Handles, in device pixels: the square of a handle of that type at a
// logical point (types 1 to 8; 0 centres the square on the point), drawn
// with the DC's pen and brush, and whether a logical point lies in it.
void DrawHandle(Kel2Draw* draw, const KePoint& p, int type);
BOOL HitTestHandle(Kel2Draw* draw, const KePoint& handle, const KePoint& test, int type);
// Half the side of a handle: 0.67 mm in pixels of the attribute DC.
int GetHandleHalfSizeDP(Kel2Draw* draw);

class KelGraphic : public CObject {
    KE_DECLARE_CLASS(KelGraphic)
public:
    // Type codes of GetGraphicType.
    enum : DWORD {
        typeArrow = 1,
        typeOLEItem = 2,
        typeStream = 4,
        typeSymbol = 8,
        typeText = 16,
        typeRuvex = 32,
        typeSnap = 64,
        typeEllipse = 256,
        typeTriangle = 512,
        typeArc = 1024,
        typeRect = 2048,
        typeSymLine = 4096,
    };
    // Handle types: corners, then sides.
    enum : int {
        handleTopLeft = 1,
        handleTopRight = 2,
        handleBottomLeft = 3,
        handleBottomRight = 4,
        handleTop = 5,
        handleBottom = 6,
        handleLeft = 7,
        handleRight = 8,
    };

    KelGraphic();
    // Default construction, then assignment.
    KelGraphic(const KelGraphic& other);
    // Copies everything but the action number, the undo links, the marks
    // and the temporary-colour and marked bits; vertices and a private used
    // style are copied, never shared. Assigning a graphic to itself changes
    // nothing.
    KelGraphic& operator=(const KelGraphic& other);

    // ---- The 39 operations every graphic answers, in slot order
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    ~KelGraphic() override;
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;
    // Fills the display enclosure with the window's erase colour.
    virtual void FastErase(Kel2Draw* draw);
    virtual void Draw(Kel2Draw* draw, BOOL erase);
    virtual void DrawObject(Kel2Draw* draw, BOOL erase);
    virtual void DrawSnapPoints(Kel2Draw* draw, BOOL erase);
    // A dotted rectangle on the display enclosure.
    virtual void DrawEnclosure(Kel2Draw* draw, BOOL erase);
    // When selected: the corner handles, then the side handles, as the
    // view's options switch them on.
    virtual void DrawHandles(Kel2Draw* draw, BOOL erase);
    virtual void DrawCornerHandles(Kel2Draw* draw, BOOL erase);
    virtual void DrawSideHandles(Kel2Draw* draw, BOOL erase);
    virtual BOOL HitTestGraphic(Kel2Draw* draw, const KelOptions* options, const KePoint& point);
    // FALSE here, handle left as it is.
    virtual BOOL HitTestHandles(Kel2Draw* draw, const KelOptions* options, const KePoint& point, int& handle);
    virtual DWORD GetGraphicType() const;
    virtual BOOL IsDeleted() const;
    virtual BOOL IsHandlesPermitted() const;
    // The version in force at action n: this one when n is at or after its
    // action number, else the nearest older one that is; null past the end.
    virtual KelGraphic* GetUndoGraphic(DWORD n);
    // The version made by action n, this one or a newer one; null if none.
    virtual KelGraphic* GetRedoGraphic(DWORD n);
    virtual KeRect GetDisplayEnclosure() const;
    virtual void CalculateBasicEnclosure(Kel2Draw* draw, KeRect& rect);
    virtual KeRect RelativeEnclosure() const;
    // Leaves rect alone here: a class that computes no enclosure keeps the
    // one it was given.
    virtual void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect);
    // Appends the inclusive corners of the basic enclosure: top-left,
    // bottom-left, bottom-right, top-right.
    virtual void GetSizeSnapPoints(Kel2Draw* draw, std::vector<KePoint>& points);
    virtual BOOL IsSelected() const;
    // A hidden graphic is not selected; deselecting always works.
    virtual void SetSelected(BOOL selected);
    // Gives the graphic a private copy first when it shares its base style.
    virtual void ChangeStyleAttrib(const KelGraphicStyle* source, DWORD mask);
    virtual void Move(const KePoint& offset);
    virtual void Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy);
    virtual void Rotate(Kel2Draw* draw, const KePoint& centre, short degrees);
    virtual BOOL IsRotateInMultOf90() const;
    // Scales the display enclosure about the position; nothing else.
    virtual void Scale(float fx, float fy);
    // Mirrors about the line through a and b (see FlipPoints).
    virtual void Flip(Kel2Draw* draw, KePoint& a, KePoint& b);
    // A new copy of the graphic; null here, as the base is never copied.
    virtual KelGraphic* Clone() const;
    virtual void SetOrientation(short degrees);
    virtual void MakeSafeAndUsable();
    virtual BOOL IsFlat() const;
    virtual void ReplacePtrs(KelPtrUpdate& update);
    virtual void CreatePrivateStyleFromBase();

    // ---- Type codes
    BOOL IsType(DWORD mask) const { return (mask & GetGraphicType()) != 0; }
    static DWORD GetGrTypeAll() { return 0xFFFFFFFF; }
    static DWORD GetGrTypeAllLineBased() { return typeStream | typeEllipse | typeTriangle | typeArc | typeRect; }
    static WORD GetGraphicType_Arrow() { return typeArrow; }
    static WORD GetGraphicType_OLEItem() { return typeOLEItem; }
    static WORD GetGraphicType_Stream() { return typeStream; }
    static WORD GetGraphicType_Symbol() { return typeSymbol; }
    static WORD GetGraphicType_Text() { return typeText; }
    static WORD GetGraphicType_Ruvex() { return typeRuvex; }

    // ---- Position and enclosure
    const KePoint& GetPosition() const { return m_position; }
    void SetPosition(const KePoint& position) { m_position = position; }
    // Stores rect relative to the position.
    void SetDisplayEnclosure(const KeRect& rect);
    // CalculateDisplayEnclosure from the current display enclosure.
    void CalcAndUpdateDisplayEnclosure(Kel2Draw* draw);
    // The point lies in the display enclosure (half-open).
    BOOL HitTestEnclosure(Kel2Draw* draw, const KelOptions* options, const KePoint& point) const;
    BOOL HitTestInsideSkeleton(Kel2Draw*, const KelOptions*, const KePoint&) const { return FALSE; }
    BOOL HitTestInsidePerimeter(Kel2Draw*, const KelOptions*, const KePoint&) const { return FALSE; }
    // Bit 0 of flags: the display enclosure goes into the bag.
    void AddUpdateRgn(KelUpdateRgnBag& bag, int flags) const;
    void Erase(Kel2Draw* draw) { Draw(draw, TRUE); }

    // ---- Flags
    BOOL IsMarked() const { return TestFlag(kMarked); }
    void SetMarked(BOOL marked) { SetFlag(kMarked, marked); }
    BOOL IsHiddenForEdit() const { return TestFlag(kHiddenForEdit); }
    void SetHiddenForEdit(BOOL hidden) { SetFlag(kHiddenForEdit, hidden); }
    BOOL IsHidden() const { return TestFlag(kHidden); }
    void SetHidden(BOOL hidden) { SetFlag(kHidden, hidden); }
    BOOL IsVisibleForDraw() const { return !IsHidden() && !IsHiddenForEdit(); }
    BOOL IsFlipped() const { return TestFlag(kFlipped); }
    void SetFlipped(BOOL flipped) { SetFlag(kFlipped, flipped); }
    void ToggleFlipped() { m_flags ^= kFlipped; }
    BOOL IsStatic() const { return TestFlag(kStatic); }
    void SetStatic(BOOL isStatic) { SetFlag(kStatic, isStatic); }
    BOOL IsFixedAttr() const { return TestFlag(kFixedAttr); }
    void SetFixedAttr(BOOL fixed) { SetFlag(kFixedAttr, fixed); }
    BOOL IsTempColor() const { return TestFlag(kTempColor); }
    COLORREF GetTempColor() const { return m_tempColor; }
    void SetTempColor(COLORREF color);
    void ResetTempColor() { SetFlag(kTempColor, FALSE); }

    // ---- Marks by id: an id is held once
    BOOL IsMarked(DWORD id) const { return m_marks.Find(id); }
    void SetMarked(DWORD id, BOOL marked);

    // ---- Styles
    KelGraphicStyle* GetBaseStyle() const { return m_pBaseStyle; }
    KelGraphicStyle* GetUsedStyle() const { return m_pUsedStyle; }
    void GetStyles(KelGraphicStyle*& base, KelGraphicStyle*& used) const;
    // Drops a private copy; base and used become style.
    void SetBaseStyle(KelGraphicStyle* style);
    // A new shared base that keeps a private copy.
    void ReplaceBaseStyle(KelGraphicStyle* style);
    // Null or the base: use the base. Any other style: use a nameless
    // private copy of it (nothing changes when it cannot be copied).
    void SetUsedStyle(KelGraphicStyle* style);
    void SetStyles(KelGraphicStyle* base, KelGraphicStyle* used);
    BOOL IsUsingPrivateStyle() const { return m_pUsedStyle != m_pBaseStyle; }
    // Marks the base style and the styles it uses.
    void SetMarked_UsedStyles();
    // Exchanges the layer and both style pointers with the given ones as
    // they stand, copying and deleting nothing: a record can go out
    // without them and they are put back.
    void ExchangeLayerAndStylePtrs(KelLayer*& layer, KelGraphicStyle*& base, KelGraphicStyle*& used)
    {
        std::swap(m_pLayer, layer);
        std::swap(m_pBaseStyle, base);
        std::swap(m_pUsedStyle, used);
    }
    // The pointer is the layer or the base style.
    BOOL IsPtrInUse(const void* p) const { return p && (p == m_pLayer || p == m_pBaseStyle); }

    // ---- Layer, identity, transforms
    KelLayer* GetLayer() const { return m_pLayer; }
    void SetLayer(KelLayer* layer) { m_pLayer = layer; }
    DWORD GetID() const { return m_id; }
    void SetID(DWORD id) { m_id = id; }
    short GetOrientation() const { return m_orientation; }
    void SetScale(float horizontal, float vertical);
    float GetVerticalScale() const { return m_verticalScale; }
    float GetHorizontalScale() const { return m_horizontalScale; }
    void SetVerticalScale(float scale) { m_verticalScale = scale; }
    void SetHorizontalScale(float scale) { m_horizontalScale = scale; }
    // The position scaled about the anchor.
    void SizePos(const KePoint& anchor, float fx, float fy);
    // The scales follow a size at right angles only.
    void SizeScales(float fx, float fy);
    // d rounded to a multiple of 90; a remainder of 45 goes away from 0.
    static short RoundAngleTo90(short degrees);
    // Brought into -179..180.
    static short NormalizeOrientation(int degrees);

    // ---- Vertices, owned
    KelGrLineVertxList& GetListOfVertx() { return m_vertices; }
    const KelGrLineVertxList& GetListOfVertx() const { return m_vertices; }
    int GetLineVertxCount() const { return int(m_vertices.GetCount()); }
    // Zero-based; null outside the list.
    KelGrLineVertx* GetVertx(int index) const { return m_vertices.GetAt(index); }
    KelGrLineVertx* GetLineStartVertx() const;
    KelGrLineVertx* GetLineEndVertx() const;
    // Takes ownership; appends when atEnd, prepends otherwise.
    void AddVertx(KelGrLineVertx* vertex, BOOL atEnd);
    void AddVertx(const KePoint& point, BOOL atEnd);
    // Removes and deletes the last or first vertex; nothing when empty.
    void DeleteEndVertx(BOOL atEnd);
    // FALSE when there is no vertex at the index.
    BOOL ChangeVertx(int index, const KePoint& point);

    // ---- Undo chain
    DWORD GetActionNo() const { return m_actionNo; }
    void SetActionNo(DWORD n) { m_actionNo = n; }
    KelGraphic* GetGraphicLink_Prev() const { return m_pPrev; }
    KelGraphic* GetGraphicLink_Next() const { return m_pNext; }
    // Each returns the link it replaces.
    KelGraphic* SetGraphicLink_Prev(KelGraphic* g);
    KelGraphic* SetGraphicLink_Next(KelGraphic* g);
    // Inserts g directly before this version.
    void LinkAsPreviousObject(KelGraphic* g);
    // Before action n changes this graphic: a clone keeps the old state.
    void CreateUndoObject(DWORD n);
    // For a graphic created by action n: before it, it did not exist.
    void CreateUndoDeletedObject(DWORD n);
    // The version for action n: older when n is before this version's
    // number, newer when after; null when equal or when none is found,
    // meaning the graphic does not change.
    KelGraphic* GetUndoRedoGraphic(DWORD n);
    // Unlink and delete the newer versions, the older ones, or both.
    void DeleteRedoGraphics();
    void DeleteUndoGraphics();
    void DeleteAllLinkedGraphics();

protected:
    static constexpr BYTE kTempColor = 0x01;
    static constexpr BYTE kSelected = 0x02;
    static constexpr BYTE kHidden = 0x04;
    static constexpr BYTE kHiddenForEdit = 0x08;
    static constexpr BYTE kMarked = 0x10;
    static constexpr BYTE kFlipped = 0x20;
    static constexpr BYTE kStatic = 0x40;
    static constexpr BYTE kFixedAttr = 0x80;

    // For CreatePrivateStyleFromBase: style, a copy made for this graphic
    // alone (or the base), becomes the used style; a previous private copy
    // is deleted.
    void AdoptUsedStyle(KelGraphicStyle* style);

    // For Load: a used or base style that is not a T comes from a file we
    // did not write (badClass). A private copy that fails is still ours and
    // goes with us.
    template <class T> void RequireStylesOfKind(const KeArchive& ar) const
    {
        auto fits = [](const KelGraphicStyle* s) { return !s || KeDynamicCast<const T>(s); };
        if (!fits(GetUsedStyle()) || !fits(GetBaseStyle()))
            ThrowBadStyleClass(ar);
    }

    // The colour rule of graphics drawn in their style's colour (sets the
    // context's fields): erasing, "Show Color" off and the colour mode off
    // first, then the temporary colour where the kind honours it, then the
    // option colours for a selected graphic and one off the draw layer.
    void ChooseStyleOrOptionColor(Kel2Draw* draw, BOOL erase, BOOL honourTempColor, COLORREF selected,
                                  COLORREF inactive) const;

    BOOL TestFlag(BYTE bit) const { return (m_flags & bit) != 0; }
    void SetFlag(BYTE bit, BOOL on) { m_flags = BYTE(on ? m_flags | bit : m_flags & ~bit); }
    // For the killed placeholder, whose type the chain walks would
    // otherwise have to find out at every step.
    void SetEndsChain() { m_endsChain = true; }

private:
    [[noreturn]] static void ThrowBadStyleClass(const KeArchive& ar);
    void DeletePrivateStyle();
    // When the used style is still the shared base, the used style becomes
    // a copy of it (name kept); FALSE when no copy could be made.
    BOOL EnsurePrivateStyle();
    void ReadStyles(KeArchive& ar);
    void ReadVertices(KeArchive& ar);

    // The walks of whole lists and undo chains read these few: they share
    // the object's first cache line.
    KelGraphic* m_pNext = nullptr;        ///< newer version; null at the end
    KelGraphic* m_pPrev = nullptr;        ///< older version; null at the end
    DWORD m_actionNo = 0;                 ///< action that produced this version
    BYTE m_flags = 0;                     ///< the k... bits
    bool m_endsChain = false;             ///< a killed placeholder: no walk passes it
    KePoint m_position;                   ///< anchor, logical units
    KeRect m_enclosure;                   ///< display enclosure relative to the position
    KelLayer* m_pLayer = nullptr;         ///< not owned; may be null
    KelGraphicStyle* m_pBaseStyle = nullptr;  ///< shared, not owned; may be null
    KelGraphicStyle* m_pUsedStyle = nullptr;  ///< the base, or a private copy we own
    KelGrLineVertxList m_vertices;        ///< owned, in order
    COLORREF m_tempColor = 0;             ///< shown while kTempColor is set
    DWORD m_id = 0;                       ///< unique within the drawing
    short m_orientation = 0;              ///< whole degrees, -179..180
    float m_verticalScale = 1.0f;
    float m_horizontalScale = 1.0f;
    KelMarkArray m_marks;                 ///< mark ids of tasks
};
