// The primitives a symbol definition is drawn from: polylines, rectangles,
// triangles, ellipses, arcs, texts, snap points and fill centres. Each
// holds its geometry in symbol coordinates (0.1 mm from the symbol's
// origin), a base style shared with a manager and a used style that is
// either the base or a private copy the primitive owns and deletes.
//
// Drawing, enclosures and snapping take a placement: origin, horizontal
// and vertical scale, whole degrees and a flip. A point p of a primitive
// lands at origin + ScaleRotateFlipPoint(p, sx, sy, degrees, flip).
//
// Stored record: a flags byte (bit 0 hidden, bit 1 vertices follow; bit 7
// goes to the archive's reserved flag), the used style, the base style,
// the vertex list when bit 1 is set, then the kind's own items. Orientation
// and flip are not stored. Files are outside input: a line kind's styles
// must be line styles and a text's text styles, a private used style must
// be new where it is read, and an ellipse needs two vertices, an arc four.
#pragma once

#include "diagcore/model/KelGrLineVertxList.h"
#include "diagcore/model/KelGraphicStyle.h"
#include "uibase/KeLogFont.h"
#include "uibase/KeRect.h"

class Kel2Draw;
class KelLineStyle;
class KelPtrUpdate;
class KelTextStyle;

class KelSLPrimitive : public CObject {
    KE_DECLARE_CLASS(KelSLPrimitive)
public:
    // Type codes: single bits, so IsType takes a mask.
    enum : DWORD {
        typeLinePrimitive = 1,
        typeArc = 2,
        typeEllipse = 4,
        typeLine = 8,
        typeRect = 16,
        typeTriangle = 32,
        typeText = 128,
        typeSnapPt = 256,
        typeFillCentre = 512,
    };

    // No styles, no vertices, orientation 0, neither flipped nor hidden.
    KelSLPrimitive() = default;
    explicit KelSLPrimitive(const KelSLPrimitive* other) { *this = *other; }
    KelSLPrimitive(const KelSLPrimitive&) = delete;
    // Deep: the other's private used style is cloned, its vertices copied;
    // orientation, flip and hidden stay as they are here.
    KelSLPrimitive& operator=(const KelSLPrimitive& other);

    // The primitive protocol, in slot order.
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    ~KelSLPrimitive() override;
    virtual KelSLPrimitive* Clone() const;
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;
    virtual void DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                            BOOL flip);
    virtual BOOL Constrain(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                           BOOL flip, const KePoint& probe, KePoint& out, WORD range, WORD,
                           int& distance);
    virtual DWORD GetType() const { return typeLinePrimitive; }
    virtual void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx,
                                           float sy, SHORT degrees, BOOL flip, BOOL withStyle);
    // The old library format: reads the payload of a record of that type
    // (its words aligned from start, y negated) and adds its length in
    // words. The pen word some types carry is the reader's.
    virtual void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words);
    // Bakes a placement into the geometry.
    virtual void DerefScaleRotFlip(const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip);
    virtual void CreatePrivateStyleFromBase();

    BOOL IsType(DWORD mask) const { return (mask & GetType()) != 0; }

    // One word of an old record, aligned from start.
    static int PreV5_Word(KeArchive& ar, DWORD start);
    // An old point, y negated.
    static KePoint PreV5_Point(KeArchive& ar, DWORD start);
    // The old format's two corners as a box: left the smaller x, top the
    // smaller negated y.
    static void PreV5_Box(KeArchive& ar, DWORD start, KePoint& topLeft, KePoint& bottomRight);

    // ---- Styles
    KelGraphicStyle* GetBaseStyle() const { return m_pBaseStyle; }
    KelGraphicStyle* GetUsedStyle() const { return m_pUsedStyle; }
    void SetBaseStyle(KelGraphicStyle* style);
    // Null or the base uses the base; any other style is copied nameless.
    void SetUsedStyle(KelGraphicStyle* style);
    void SetStyles(KelGraphicStyle* base, KelGraphicStyle* used);
    // A used style that is the base follows it; a private one stays.
    void ReplaceBaseStyle(KelGraphicStyle* style);
    void ReplacePtrs(KelPtrUpdate& update);
    BOOL IsPtrInUse(void* p) const { return p && p == m_pBaseStyle; }
    BOOL IsUsingPrivateStyle() const { return m_pUsedStyle && m_pUsedStyle != m_pBaseStyle; }

    // ---- Vertices and flags
    KelGrLineVertxList* GetListOfVertx() { return &m_vertices; }
    const KelGrLineVertxList* GetListOfVertx() const { return &m_vertices; }
    void AddVertx(KelGrLineVertx* v, BOOL atEnd = TRUE);
    void AddVertx(const KePoint& p, BOOL atEnd = TRUE);
    BOOL ChangeVertx(int index, KePoint p);
    KelGrLineVertx* GetVertx(int index) const;
    // A copy of the vertex's point; (0, 0) outside the list.
    KePoint GetVertxPoint(int index) const;

    void SetOrientation(SHORT degrees) { m_orientation = degrees; }
    SHORT GetOrientation() const { return m_orientation; }
    void SetFlipped(BOOL flipped) { SetFlag(kFlipped, flipped); }
    BOOL IsFlipped() const { return (m_flags & kFlipped) != 0; }
    void SetHidden(BOOL hidden) { SetFlag(kHidden, hidden); }
    BOOL IsHidden() const { return (m_flags & kHidden) != 0; }

protected:
    // Refused unless both styles are null or T.
    template <class T>
    void CheckStyleClass(KeArchive& ar) const;
    [[noreturn]] static void Refuse(KeArchive& ar, int cause);
    // The placed point: scaled, turned, flipped, then offset.
    static KePoint Place(const KePoint& p, const KePoint& origin, float sx, float sy, SHORT degrees,
                         BOOL flip);

private:
    static constexpr BYTE kFlipped = 0x01;
    static constexpr BYTE kHidden = 0x02;
    static constexpr BYTE kStoredHidden = 0x01;
    static constexpr BYTE kStoredVertices = 0x02;
    static constexpr BYTE kStoredReserved = 0x80;

    void SetFlag(BYTE bit, BOOL on) { m_flags = BYTE(on ? m_flags | bit : m_flags & ~bit); }
    void DeletePrivateStyle();
    void ReadStyles(KeArchive& ar);

    KelGraphicStyle* m_pBaseStyle = nullptr;   ///< shared, not owned
    KelGraphicStyle* m_pUsedStyle = nullptr;   ///< the base, or a private copy owned here
    KelGrLineVertxList m_vertices;             ///< owned
    SHORT m_orientation = 0;                   ///< whole degrees; not stored
    BYTE m_flags = 0;                          ///< bit 0 flipped, bit 1 hidden
};

template <class T>
void KelSLPrimitive::CheckStyleClass(KeArchive& ar) const
{
    if ((m_pBaseStyle && !dynamic_cast<T*>(m_pBaseStyle)) || (m_pUsedStyle && !dynamic_cast<T*>(m_pUsedStyle)))
        Refuse(ar, CArchiveException::badClass);
}

// The kinds drawn with a line style. Not made by name.
class KelSLLinePrimitive : public KelSLPrimitive {
    KE_DECLARE_CLASS(KelSLLinePrimitive)
public:
    KelSLLinePrimitive() = default;
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override;
    void Load(KeArchive& ar) override;
    // One polyline through the placed vertices; nothing without a style.
    void DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                    BOOL flip) override;
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx, float sy,
                                   SHORT degrees, BOOL flip, BOOL withStyle) override;

    KelLineStyle* GetLineBaseStyle() const;
    KelLineStyle* GetLineUsedStyle() const;
    // By the used style's largest half width, unless its pen is a hairline.
    void InflateRectForStyle(KeRect& rect, BOOL grow) const;

protected:
    // The own angle (normalised) and flip of an ellipse or arc.
    SHORT OwnAngle(SHORT degrees) const;
    BOOL OwnFlip(BOOL flip) const { return flip != IsFlipped(); }
    // Refused as damaged when there are fewer vertices.
    void RequireVertices(KeArchive& ar, int count) const;
    // Moves to the first corner, lines to the others and back.
    static void DrawQuad(Kel2Draw* draw, const KePoint corners[4]);
};

class KelSLPLine : public KelSLLinePrimitive {
    KE_DECLARE_CLASS(KelSLPLine)
public:
    KelSLPLine() = default;
    KelSLPLine(const KePoint& a, const KePoint& b);
    explicit KelSLPLine(const KelSLPLine* other) { KelSLPrimitive::operator=(*other); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override { return new KelSLPLine(this); }
    DWORD GetType() const override { return typeLine; }
    void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words) override;
};

class KelSLPRect : public KelSLLinePrimitive {
    KE_DECLARE_CLASS(KelSLPRect)
public:
    KelSLPRect() = default;
    // From a half-open rectangle: its inclusive corners, closed.
    explicit KelSLPRect(const KeRect& r);
    explicit KelSLPRect(const KelSLPRect* other) { KelSLPrimitive::operator=(*other); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override { return new KelSLPRect(this); }
    DWORD GetType() const override { return typeRect; }
    void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words) override;
};

class KelSLPTriangle : public KelSLLinePrimitive {
    KE_DECLARE_CLASS(KelSLPTriangle)
public:
    KelSLPTriangle() = default;
    KelSLPTriangle(const KePoint& a, const KePoint& b, const KePoint& c);
    explicit KelSLPTriangle(const KelSLPTriangle* other) { KelSLPrimitive::operator=(*other); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override { return new KelSLPTriangle(this); }
    DWORD GetType() const override { return typeTriangle; }
    void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words) override;
};

// Vertex 0 the top-left, vertex 1 the bottom-right of its box, inclusive.
class KelSLPEllipse : public KelSLLinePrimitive {
    KE_DECLARE_CLASS(KelSLPEllipse)
public:
    KelSLPEllipse() = default;
    explicit KelSLPEllipse(const KeRect& r);
    explicit KelSLPEllipse(const KelSLPEllipse* other) { KelSLPrimitive::operator=(*other); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override { return new KelSLPEllipse(this); }
    void Load(KeArchive& ar) override;
    DWORD GetType() const override { return typeEllipse; }
    // Type 0 a circle (centre, radius), else two corners.
    void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words) override;
    // A true ellipse at right angles, its turned box's outline otherwise.
    void DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                    BOOL flip) override;
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx, float sy,
                                   SHORT degrees, BOOL flip, BOOL withStyle) override;

    KePoint GetTopLeft() const { return GetVertxPoint(0); }
    KePoint GetBottomRight() const { return GetVertxPoint(1); }
    KelGrLineVertx* GetpTopLeft() const { return GetVertx(0); }
    KelGrLineVertx* GetpBottomRight() const { return GetVertx(1); }
};

// Vertices: the full ellipse's box (top-left, bottom-right), start, end.
class KelSLPArc : public KelSLLinePrimitive {
    KE_DECLARE_CLASS(KelSLPArc)
public:
    KelSLPArc() = default;
    KelSLPArc(const KeRect& r, const KePoint& start, const KePoint& end);
    explicit KelSLPArc(const KelSLPArc* other) { KelSLPrimitive::operator=(*other); }
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override { return new KelSLPArc(this); }
    void Load(KeArchive& ar) override;
    DWORD GetType() const override { return typeArc; }
    void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words) override;
    void DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                    BOOL flip) override;
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx, float sy,
                                   SHORT degrees, BOOL flip, BOOL withStyle) override;

    KePoint GetTopLeft() const { return GetVertxPoint(0); }
    KePoint GetBottomRight() const { return GetVertxPoint(1); }
    KePoint GetStart() const { return GetVertxPoint(2); }
    KePoint GetEnd() const { return GetVertxPoint(3); }
    KelGrLineVertx* GetpTopLeft() const { return GetVertx(0); }
    KelGrLineVertx* GetpBottomRight() const { return GetVertx(1); }
    KelGrLineVertx* GetpStart() const { return GetVertx(2); }
    KelGrLineVertx* GetpEnd() const { return GetVertx(3); }

private:
    // The corners of the drawn part's box, in drawing order, unplaced.
    void TightCorners(KePoint corners[4]) const;
};

class KelSLPText : public KelSLPrimitive {
    KE_DECLARE_CLASS(KelSLPText)
public:
    KelSLPText() : m_position(0, 0) {}
    KelSLPText(const KeString& text, const KePoint& position) : m_text(text), m_position(position) {}
    explicit KelSLPText(const KelSLPText* other) : KelSLPText() { *this = *other; }
    KelSLPText& operator=(const KelSLPText& other);
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override { return new KelSLPText(this); }
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    void DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                    BOOL flip) override;
    DWORD GetType() const override { return typeText; }
    void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words) override;
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx, float sy,
                                   SHORT degrees, BOOL flip, BOOL withStyle) override;
    void DerefScaleRotFlip(const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip) override;

    KelTextStyle* GetTextBaseStyle() const;
    KelTextStyle* GetTextUsedStyle() const;

    void SetText(const KeString& text) { m_text = text; }
    const KeString& GetText() const { return m_text; }
    void SetPosition(const KePoint& p) { m_position = p; }
    const KePoint& GetPosition() const { return m_position; }
    // Of the used text style; a text without one answers defaults.
    KeLogFont GetLogFont() const;
    SHORT GetOrientation() const;
    void SetOrientation(SHORT degrees);
    WORD GetAlignment() const;
    WORD GetHorizontalAlign() const;
    WORD GetVerticalAlign() const;

    // The aligned extent at the scaled position, unturned, in drawing
    // units relative to the origin; empty without a used style.
    void CalcUnrotatedEnclosure(Kel2Draw* draw, KeRect& out, float sx, float sy);
    void OffsetRectByAlignment(KeRect& rect) const;

    // What an old record said of the text's font, for the reader to find
    // its style by; not stored, not copied.
    struct PreV5Font {
        SHORT fontIndex = -1;
        int height = 0;
        int escapement = 0;
        SHORT flags = 0;
    };
    const PreV5Font& PreV5_GetFont() const { return m_preV5Font; }

private:
    // The working style's font height: the used one's times sy, truncated.
    LONG ScaledHeight(float sy) const;
    // Where and at what angle the text is drawn.
    void CalcAnchor(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip,
                    KePoint& anchor, SHORT& angle);

    KeString m_text;
    KePoint m_position;
    PreV5Font m_preV5Font;
};

class KelSLPSnapPt : public KelSLPrimitive {
    KE_DECLARE_CLASS(KelSLPSnapPt)
public:
    KelSLPSnapPt() : m_position(0, 0) {}
    explicit KelSLPSnapPt(const KePoint& position) : m_position(position) {}
    explicit KelSLPSnapPt(const KelSLPSnapPt* other) : KelSLPSnapPt() { *this = *other; }
    KelSLPSnapPt& operator=(const KelSLPSnapPt& other);
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override { return new KelSLPSnapPt(this); }
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    // A circle of snap-range pixels; not in print preview.
    void DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                    BOOL flip) override;
    // Accepts a probe within range device pixels in x and y, bounds
    // included; range 0 accepts only the exact point.
    BOOL Constrain(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip,
                   const KePoint& probe, KePoint& out, WORD range, WORD, int& distance) override;
    DWORD GetType() const override { return typeSnapPt; }
    void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words) override;
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx, float sy,
                                   SHORT degrees, BOOL flip, BOOL withStyle) override;
    void DerefScaleRotFlip(const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip) override;

    void SetPosition(const KePoint& p) { m_position = p; }
    const KePoint& GetPosition() const { return m_position; }

private:
    KePoint m_position;
};

// Set only by the old library reader; draws nothing.
class KelSLPFillCentre : public KelSLPrimitive {
    KE_DECLARE_CLASS(KelSLPFillCentre)
public:
    KelSLPFillCentre() : m_point(0, 0) {}
    explicit KelSLPFillCentre(const KelSLPFillCentre* other) : KelSLPFillCentre() { *this = *other; }
    KelSLPFillCentre& operator=(const KelSLPFillCentre& other);
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSLPrimitive* Clone() const override { return new KelSLPFillCentre(this); }
    DWORD GetType() const override { return typeFillCentre; }
    void PreV5_Load(KeArchive& ar, DWORD start, WORD type, WORD& words) override;

    void SetColor(DWORD color) { m_color = color; }
    DWORD GetColor() const { return m_color; }
    void SetPoint(const KePoint& p) { m_point = p; }
    const KePoint& GetPoint() const { return m_point; }

private:
    KePoint m_point;
    DWORD m_color = 0;
};

// The primitives of one definition, which owns them; copying copies the
// pointers.
class KelSLPList : public KeObjList<KelSLPrimitive> {
public:
    KelSLPList() = default;
    KelSLPList(const KelSLPList& other) = default;
    KelSLPList& operator=(const KelSLPList& other) = default;

    // Every primitive in order, hidden ones too.
    void DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip);
    // The union of the primitives' enclosures; empty for an empty list.
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx, float sy,
                                   SHORT degrees, BOOL flip, BOOL withStyle);
};
