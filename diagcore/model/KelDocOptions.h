// The options stored with each drawing: the switches and modes of editing
// and display, the colours, the drawing's layer, snap and private
// symbol-library managers, and the four default graphics that carry the
// current drawing attributes.
//
// Stored record: five flag bytes (the fifth from version 4.44 on), the
// clash gap (WORD), a reserved byte, the snap range (WORD), the select mode
// (WORD), the select type flags (DWORD), the colours, the layer manager and
// the snap manager as object references, the private library manager as
// one (from version 4.43 on), then the records of the default line, arrow,
// symbol and text without object tags: the symbol without its layer and
// styles, the text without its string. The reserved bits (byte 2 bit 2,
// byte 5 bit 7) go out as 0 and are ignored when read.
//
// Copy kinds: 0, a drawing's own options, and 2, a working copy on its
// own, own their managers; 1, a working copy, shares the managers of the
// options it was copied from and owns a copy of their global options.
// Every kind owns its four default graphics.
#pragma once

#include "diagcore/model/KelColors.h"
#include "uibase/KeLogFont.h"

class KeArchive;
class KeString;
class KelGlobalOptions;
class KelGraphic;
class KelGraphicArrow;
class KelGraphicLine;
class KelGraphicSymbol;
class KelGraphicText;
class KelLayer;
class KelLayerMgr;
class KelLineStyle;
class KelLineStyleMgr;
class KelPtrUpdate;
class KelSnapMgr;
class KelSymLibMgr;
class KelTextStyle;
class KelTextStyleMgr;

// Every switch with an Is and a Set accessor, and its value in a new
// drawing.
#define KEL_DOC_SWITCHES(X)                                                   \
    X(DrawEnclosureActive, FALSE) X(CornerHandlesActive, TRUE)                \
    X(SideHandlesActive, TRUE) X(TextBeepWarningOn, TRUE)                     \
    X(OrthoLines, TRUE) X(TouchMode, FALSE) X(AutoRoute, TRUE)                \
    X(MaintainAspectRatio, TRUE) X(RotateInMultOf90, TRUE)                    \
    X(DragDropModeCopy, FALSE) X(ColorOn, TRUE) X(UpdateDefaultAttr, FALSE)   \
    X(ShowRefPoint, TRUE) X(ShowSpecialLineVertices, TRUE)                    \
    X(ShowSnapPoints, FALSE) X(ShowSGSnapTips, FALSE)                         \
    X(AutoHideSnapPoints, TRUE) X(DragArea, FALSE) X(UseRefPtForSize, FALSE)  \
    X(PrintSnapPoints, FALSE) X(LineSnapWarning, FALSE)                       \
    X(ArrowSnapWarning, FALSE) X(LineClashDetection, TRUE)                    \
    X(AutoRevertStreams, FALSE) X(AutoRevertLines, FALSE)                     \
    X(AutoRevertSymbols, TRUE) X(AutoRevertArrows, FALSE)                     \
    X(AutoRevertText, TRUE) X(AutoRevertShapes, TRUE)                         \
    X(SelectLineAfterCreate, FALSE) X(PrintBorder, FALSE)                     \
    X(AllowUserToPlace, TRUE)

class KelDocOptions : public CObject {
    KE_DECLARE_CLASS(KelDocOptions)
public:
    enum : WORD { selectSet = 1, selectAdd = 2, selectRemove = 4, selectToggle = 8 };

    // The defaults; the default graphics come from the factory.
    KelDocOptions();
    KelDocOptions(const KelDocOptions& source, const KelDocOptions&, int kind);
    KelDocOptions(const KelDocOptions&) = delete;
    KelDocOptions& operator=(const KelDocOptions&) = delete;
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    virtual ~KelDocOptions();
    // Each manager read replaces the held one only once it is whole; a
    // null reference stands for a new empty manager. The default graphics
    // read their records in place.
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;

    int GetCopyKind() const { return m_copyKind; }

    // Every value and the colours; not the managers, default graphics or
    // global options.
    void SimpleCopy_NoPtrs(const KelDocOptions& other);
    // That, the default graphics assigned from other's, and the pointers
    // this object shares: a working copy (kind 1) takes other's managers
    // and the switches of its global options; the owners of managers keep
    // theirs and take other's global options, or only their switches when
    // other is a working copy.
    void SimpleCopy(const KelDocOptions& other);
    // New empty managers, not deleting any held.
    void CreateManagers();
    // The held managers deleted and new empty ones made.
    void ResetComplexStuff();
    void ReplacePtrs(KelPtrUpdate& update);
    void SetMarked_UsedStyles();

    // ---- Switches
#define KEL_DECLARE_SWITCH(name, def)                     \
    BOOL Is##name() const { return m_b##name; }           \
    void Set##name(BOOL on) { m_b##name = on; }
    KEL_DOC_SWITCHES(KEL_DECLARE_SWITCH)
#undef KEL_DECLARE_SWITCH
    void ToggleShowRefPoint() { m_bShowRefPoint = !m_bShowRefPoint; }
    void ToggleShowSnapPoints() { m_bShowSnapPoints = !m_bShowSnapPoints; }

    // The platform's background modes: 1 transparent, 2 opaque. Not stored.
    int GetBackgroundMode() const { return m_backgroundMode; }
    void SetBackgroundMode(int mode) { m_backgroundMode = mode; }

    WORD GetSelectMode() const { return m_selectMode; }
    BOOL IsSelectMode_Set() const { return (m_selectMode & selectSet) != 0; }
    BOOL IsSelectMode_Add() const { return (m_selectMode & selectAdd) != 0; }
    BOOL IsSelectMode_Remove() const { return (m_selectMode & selectRemove) != 0; }
    BOOL IsSelectMode_Toggle() const { return (m_selectMode & selectToggle) != 0; }
    void SetSelectMode_Set() { m_selectMode = selectSet; }
    void SetSelectMode_Add() { m_selectMode = selectAdd; }
    void SetSelectMode_Remove() { m_selectMode = selectRemove; }
    void SetSelectMode_Toggle() { m_selectMode = selectToggle; }

    // Graphic type bits: 1 arrow, 2 embedded object, 4 stream or line,
    // 8 symbol, 16 text.
    DWORD GetSelectTypeFlags() const { return m_selectTypeFlags; }
    BOOL IsTypeSelected_Arrow() const { return (m_selectTypeFlags & 1) != 0; }
    BOOL IsTypeSelected_OLEItem() const { return (m_selectTypeFlags & 2) != 0; }
    BOOL IsTypeSelected_Stream() const { return (m_selectTypeFlags & 4) != 0; }
    BOOL IsTypeSelected_Symbol() const { return (m_selectTypeFlags & 8) != 0; }
    BOOL IsTypeSelected_Text() const { return (m_selectTypeFlags & 16) != 0; }
    void SetTypeFlag(BOOL on, WORD mask);
    void SetTypeFlag_Arrow(BOOL on) { SetTypeFlag(on, 1); }
    void SetTypeFlag_OLEItem(BOOL on) { SetTypeFlag(on, 2); }
    void SetTypeFlag_Stream(BOOL on) { SetTypeFlag(on, 4); }
    void SetTypeFlag_Symbol(BOOL on) { SetTypeFlag(on, 8); }
    void SetTypeFlag_Text(BOOL on) { SetTypeFlag(on, 16); }

    // Logical units: the gap left above and below a crossing stream.
    WORD GetClashGap() const { return m_clashGap; }
    void SetClashGap(WORD gap) { m_clashGap = gap; }
    // Device pixels: the radius of snap-point markers and the snap distance.
    WORD GetSnapRange() const { return m_snapRange; }
    void SetSnapRange(WORD range) { m_snapRange = range; }

    // ---- Colours
    KelColors& GetColors() { return m_colors; }
    const KelColors& GetColors() const { return m_colors; }
    void SetColors(const KelColors& colors) { m_colors = colors; }
#define KEL_FORWARD_COLOR(name, index) \
    COLORREF& name() { return m_colors.name(); }
    KEL_COLOR_GETTERS(KEL_FORWARD_COLOR)
#undef KEL_FORWARD_COLOR

    // ---- Managers
    KelLayerMgr* GetLayerMgr() const { return m_pLayerMgr; }
    // Drops the pointer without deleting the manager.
    void ForgetLayerMgr() { m_pLayerMgr = nullptr; }
    KelSnapMgr* GetSnapMgr() const { return m_pSnapMgr; }
    // The libraries stored inside this drawing.
    KelSymLibMgr* GetDocSymLibMgr() const { return m_pDocSymLibMgr; }

    // ---- Global options: null until the document sets the program-wide
    // one; the managers they hold are null meanwhile.
    KelGlobalOptions* GetGlobalOptions() const { return m_pGlobalOptions; }
    void SetGlobalOptions(KelGlobalOptions* global) { m_pGlobalOptions = global; }
    KelTextStyleMgr* GetTextStyleMgr() const;
    KelSymLibMgr* GetSymLibMgr() const;
    KelLineStyleMgr* GetLineStyleMgr() const;
    BOOL IsSymGenMode() const;
    void SetSymGenMode(BOOL on);
    void CreateDefWinLineStyles();
    void CreateTwd16LineStyles();
    KelLineStyle* FindLineStyle(KeString& name) const;
    KelLineStyle* GetWinPenLineStyle(UINT type) const;
    KelLineStyle* FindOrCreateWinPenLineStyle(UINT type);

    // ---- Default graphics
    KelGraphicLine* GetDefaultLine() const { return m_pDefaultLine; }
    KelGraphicArrow* GetDefaultArrow() const { return m_pDefaultArrow; }
    KelGraphicSymbol* GetDefaultSymbol() const { return m_pDefaultSymbol; }
    KelGraphicText* GetDefaultText() const { return m_pDefaultText; }
    // g's attributes into the default graphic of its type (symbol, text,
    // arrow, stream or line); the default's layer is cleared, a text's
    // string emptied, an arrow's base style cleared. Other types change
    // nothing.
    void SetAttrGraphic(KelGraphic* g);
    void InitArrowAttr(KelGraphicArrow* arrow) const;
    void InitSymbolAttr(KelGraphicSymbol* symbol) const;
    // The draw layer's active symbol definition becomes the default
    // symbol's base style; the default symbol is on no layer.
    void UpdateActiveSymDef();
    void ResetAttrSymbol();
    void SetActiveLineStyle(KelLineStyle* base, KelLineStyle* used);
    void GetDefaultTextStyle(KelTextStyle*& base, KelTextStyle*& used) const;
    KelTextStyle* GetDefaultTextBaseStyle() const;
    void SetDefaultTextStyle(KelTextStyle* base, KelTextStyle* used);
    const KeLogFont& GetLogFont() const;
    WORD GetTextAlignment() const;
    COLORREF GetTextColor() const;
    void SetLogFont(const KeLogFont& font);
    void SetTextAlignment(WORD bits);
    void SetTextColor(COLORREF color);

private:
    friend struct KelDocOptionsFlags;
    void MakeDefaultGraphics();
    void AssignDefaultGraphics(const KelDocOptions& other);
    void DeleteManagers();

    int m_copyKind = 0;
#define KEL_SWITCH_MEMBER(name, def) BOOL m_b##name = def;
    KEL_DOC_SWITCHES(KEL_SWITCH_MEMBER)
#undef KEL_SWITCH_MEMBER
    BOOL m_bReservedSwitch = FALSE;   ///< flag byte 4 bit 4: kept, read by nothing
    int m_backgroundMode = 2;
    WORD m_selectMode = selectSet;
    DWORD m_selectTypeFlags = 0xFFFFFFFF;
    WORD m_clashGap = 10;             ///< 1 mm
    BYTE m_reservedByte = 0;          ///< kept, read by nothing
    WORD m_snapRange = 7;
    KelColors m_colors;

    KelLayerMgr* m_pLayerMgr = nullptr;
    KelSnapMgr* m_pSnapMgr = nullptr;
    KelSymLibMgr* m_pDocSymLibMgr = nullptr;
    KelGraphicLine* m_pDefaultLine = nullptr;      ///< owned
    KelGraphicArrow* m_pDefaultArrow = nullptr;    ///< owned
    KelGraphicSymbol* m_pDefaultSymbol = nullptr;  ///< owned
    KelGraphicText* m_pDefaultText = nullptr;      ///< owned
    KelGlobalOptions* m_pGlobalOptions = nullptr;  ///< owned for kind 1 only
};
