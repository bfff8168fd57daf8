// A text graphic: a string, its lines separated by carriage returns, drawn
// at its position in a text style (its base style, or a private copy of
// it) turned by the graphic's orientation. The style's alignment places
// the text about the position. A text is never mirrored: flipping turns
// and moves it instead.
//
// Changing the font, colour or alignment makes a private copy of the base
// style first; a copy whose attributes come back to the base's is dropped
// again. A text without a style draws nothing, keeps its enclosure, and
// its style setters do nothing. A file that gives it a style that is not
// a text style is refused (badClass).
//
// Stored record: the graphic's, then the text (a KeString), then the
// string type (a DWORD the program assigns).
#pragma once

#include "diagcore/model/KelGraphic.h"
#include "uibase/KeLogFont.h"

class KelTextStyle;

class KelGraphicText : public KelGraphic {
    KE_DECLARE_CLASS(KelGraphicText)
public:
    KelGraphicText() = default;
    KelGraphicText(const KelGraphicText& other);
    // The graphic, the text and the string type.
    KelGraphicText& operator=(const KelGraphicText& other);
    KelGraphicText& operator=(const char* text);

    // ---- Overrides
    KeRuntimeClass* GetKeRuntimeClass() const override;
    ~KelGraphicText() override;
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    DWORD GetGraphicType() const override { return typeText; }
    // The text's extent in its font at the orientation, placed by the
    // alignment and turned about the position.
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    // At right angles the font height follows the factor along the text's
    // height; at any other angle the font stays.
    void Size(Kel2Draw* draw, const KePoint& anchor, float fx, float fy) override;
    // The position turns about the centre; the orientation turns by d,
    // flipped or not.
    void Rotate(Kel2Draw* draw, const KePoint& centre, short degrees) override;
    // Turns the text so that it reads as mirrored about its enclosure's
    // centre, whose mirror image it is then placed about.
    void Flip(Kel2Draw* draw, KePoint& a, KePoint& b) override;
    KelGraphic* Clone() const override { return new KelGraphicText(*this); }
    // The used style becomes a copy of the base text style, name kept.
    void CreatePrivateStyleFromBase() override;

    // ---- The text
    void SetText(const KeString& text) { m_text = text; }
    const KeString& GetText() const { return m_text; }
    DWORD GetStringType() const { return m_stringType; }
    void SetStringType(DWORD type) { m_stringType = type; }

    // ---- The style's attributes (a text without a style answers those
    // of a new style)
    WORD GetAlignment() const;
    WORD GetHorizontalAlign() const;
    WORD GetVerticalAlign() const;
    const KeLogFont& GetLogFont() const;
    COLORREF GetTextColor() const;
    void GetTextStyles(KelTextStyle*& base, KelTextStyle*& used) const;
    void SetLogFont(const KeLogFont& font);
    void SetTextColor(COLORREF color);
    void SetAlignment(WORD bits);
    void SetAlignment(WORD horizontal, WORD vertical);

    // Chooses the colour into the drawing context (the style's own, or a
    // chosen one); always 0.
    COLORREF GetPenColor(Kel2Draw* draw, BOOL erase);

private:
    // Moves a text extent whose top left is the anchor to where the
    // alignment puts it.
    void OffsetRectByAlignment(KeRect& r) const;
    // Before a change to the used style: a private copy of the base.
    // FALSE when there is no style to change.
    BOOL PreModifyStyleMaintenance();
    // After it: a copy equal to the base again is dropped.
    void PostModifyStyleMaintenance();
    KelTextStyle* GetUsedTextStyle() const;
    KelTextStyle* GetBaseTextStyle() const;

    KeString m_text;          ///< lines separated by carriage returns
    DWORD m_stringType = 0;   ///< the program's
};
