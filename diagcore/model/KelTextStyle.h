// A named, shareable description of how text is drawn: a font record
// (its escapement is the orientation), a horizontal and a vertical
// alignment, a colour and where the style is offered. Owned by a text-style
// manager, or privately (nameless) by one graphic or primitive.
//
// Stored record: the name, the flags byte (bits 0 and 1; bit 7 goes to the
// archive's reserved flag), the font, the two alignment codes, the colour.
#pragma once

#include "diagcore/model/KelGraphicStyle.h"
#include "uibase/KeLogFont.h"
#include "uibase/KePoint.h"

class Kel2Draw;

class KelTextStyle : public KelGraphicStyle {
    KE_DECLARE_CLASS(KelTextStyle)
public:
    // Alignment codes.
    enum : BYTE { alignLeft = 1, alignHCentre = 2, alignRight = 3 };
    enum : BYTE { alignTop = 4, alignVCentre = 5, alignBottom = 6, alignBaseline = 7 };
    // The alignment as bits, as dialogs and readers use it.
    enum : WORD {
        bitTop = 1, bitVCentre = 2, bitBottom = 4, bitLeft = 8, bitHCentre = 16, bitRight = 32,
        bitBaseline = 64,   ///< given by GetAlignment only
    };
    static constexpr COLORREF kDefaultColor = 0x02000000;

    // Left, top, the default colour, offered everywhere; the font is the
    // caller's to set before use.
    KelTextStyle();
    KelTextStyle(const KelTextStyle& other);
    explicit KelTextStyle(const KelTextStyle* other) : KelTextStyle(*other) {}
    KelTextStyle(const KeString& name, const KeLogFont& font, WORD alignmentBits);
    // Name, marked bit, alignments, font, colour, flags; not the mark ids.
    KelTextStyle& operator=(const KelTextStyle& other);
    BOOL operator==(const KelTextStyle& other) const;

    // The style protocol
    virtual KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelTextStyle() override = default;
    KelGraphicStyle* Clone() const override;
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    void SetColor(COLORREF color) override { m_color = color; }
    COLORREF GetColor() const override { return m_color; }
    // operator== without the name; the mask is not used.
    BOOL IsEqualAttrib(const KelGraphicStyle* other, DWORD mask) const override;

    SHORT GetOrientation() const { return SHORT(m_font.lfEscapement / 10); }
    void SetOrientation(SHORT degrees) { m_font.lfEscapement = LONG(degrees) * 10; }
    WORD GetAlignment() const;
    // A group none of whose bits is set keeps its code.
    void SetAlignment(WORD bits);
    // A code of 0 keeps the one held.
    void SetAlignment(WORD horizontal, WORD vertical);
    WORD GetHorizontalAlign() const { return m_hAlign; }
    WORD GetVerticalAlign() const { return m_vAlign; }
    void SetLogFont(const KeLogFont& font) { m_font = font; }
    const KeLogFont& GetLogFont() const { return m_font; }
    KeLogFont& GetLogFont() { return m_font; }

    void SetHiddenInSymGenMode(BOOL hidden) { SetFlag(flagHiddenInSymGen, hidden); }
    BOOL IsHiddenInSymGenMode() const { return (m_flags & flagHiddenInSymGen) != 0; }
    void SetHiddenOutofSymGenMode(BOOL hidden) { SetFlag(flagHiddenOutOfSymGen, hidden); }
    BOOL IsHiddenOutofSymGenMode() const { return (m_flags & flagHiddenOutOfSymGen) != 0; }

    // Draws text at anchor turned by degrees, in the context's chosen colour
    // (the style's own when it asks for that); erase draws through the
    // text library's partial drawing, which removes what a draw put there.
    void DrawObject(Kel2Draw* draw, const KePoint& anchor, SHORT degrees, const KeString& text,
                    BOOL erase) const;

private:
    enum : BYTE { flagHiddenInSymGen = 0x01, flagHiddenOutOfSymGen = 0x02, flagsStored = 0x03 };
    void SetFlag(BYTE bit, BOOL on) { m_flags = BYTE(on ? m_flags | bit : m_flags & ~bit); }
    BOOL SameAttributes(const KelTextStyle& other) const;

    KeLogFont m_font;              ///< escapement: the orientation in tenths of a degree
    BYTE m_hAlign = alignLeft;
    BYTE m_vAlign = alignTop;
    COLORREF m_color = kDefaultColor;
    BYTE m_flags = 0;              ///< bits 0 and 1
};
