// The options of one view: the view's grid and the drawing options behind
// it, which answer nearly every question. A view's options (copy kind 0)
// refer to the drawing's options without owning them; a copy of kind 1 or
// 2 owns a copy of them of that kind.
//
// Options with no drawing options (a context drawing on its own, a test)
// answer as a new drawing would: they keep private defaults of their own,
// made when first asked, so changing them changes nothing elsewhere. Such
// options have no layer, snap or private library manager, unless a layer
// manager is handed to them.
//
// Stored form: the drawing options as an object reference; the view
// record holds the grid's record (StoreViewOptions).
#pragma once

#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGrid.h"

#include <memory>

class KelClashMgr;
class KelLayerView;

// The colour windows and tips are erased with: white, palette-relative.
COLORREF GetWindowEraseColor();

class KelOptions : public CObject {
    KE_DECLARE_CLASS(KelOptions)
public:
    KelOptions();
    // Kind 1 or 2: an owned copy of source's drawing options of that
    // kind; any other kind leaves the drawing options unset. The grid is
    // copied.
    KelOptions(const KelOptions& source, const KelOptions&, int kind);
    KelOptions(const KelOptions&) = delete;
    KelOptions& operator=(const KelOptions&) = delete;
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    virtual ~KelOptions();
    // Device pixels: the radius of snap-point markers and the snap distance.
    virtual WORD GetSnapRange() const { return Doc().GetSnapRange(); }

    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;
    void LoadViewOptions(KeArchive& ar) { m_grid.Load(ar); }
    void StoreViewOptions(KeArchive& ar) const { m_grid.Store(ar); }

    int GetCopyKind() const { return m_copyKind; }
    KelDocOptions* GetDocOptions() const { return m_pDocOptions; }
    // Not owned by options of kind 0.
    void SetDocOptions(KelDocOptions* options) { m_pDocOptions = options; }
    void SimpleCopy_NoPtrs(const KelOptions& other) { Doc().SimpleCopy_NoPtrs(other.Doc()); }

    // ---- Grid
    KelGrid& GetGrid() { return m_grid; }
    const KelGrid& GetGrid() const { return m_grid; }
    BOOL IsGrid() const { return m_grid.IsGrid(); }
    double GetGridSpacing() const { return m_grid.GetGridSpacing(); }
    void SetGridSpacing(double spacing) { m_grid.SetGridSpacing(spacing); }

    // ---- Switches and values of the drawing options
#define KEL_FORWARD_SWITCH(name, def)                        \
    BOOL Is##name() const { return Doc().Is##name(); }       \
    void Set##name(BOOL on) { Doc().Set##name(on); }
    KEL_DOC_SWITCHES(KEL_FORWARD_SWITCH)
#undef KEL_FORWARD_SWITCH
    void ToggleShowRefPoint() { Doc().ToggleShowRefPoint(); }
    void ToggleShowSnapPoints() { Doc().ToggleShowSnapPoints(); }
    int GetBackgroundMode() const { return Doc().GetBackgroundMode(); }
    void SetBackgroundMode(int mode) { Doc().SetBackgroundMode(mode); }
    WORD GetSelectMode() const { return Doc().GetSelectMode(); }
    BOOL IsSelectMode_Set() const { return Doc().IsSelectMode_Set(); }
    BOOL IsSelectMode_Add() const { return Doc().IsSelectMode_Add(); }
    BOOL IsSelectMode_Remove() const { return Doc().IsSelectMode_Remove(); }
    BOOL IsSelectMode_Toggle() const { return Doc().IsSelectMode_Toggle(); }
    void SetSelectMode_Set() { Doc().SetSelectMode_Set(); }
    void SetSelectMode_Add() { Doc().SetSelectMode_Add(); }
    void SetSelectMode_Remove() { Doc().SetSelectMode_Remove(); }
    void SetSelectMode_Toggle() { Doc().SetSelectMode_Toggle(); }
    DWORD GetSelectTypeFlags() const { return Doc().GetSelectTypeFlags(); }
    BOOL IsTypeSelected_Arrow() const { return Doc().IsTypeSelected_Arrow(); }
    BOOL IsTypeSelected_OLEItem() const { return Doc().IsTypeSelected_OLEItem(); }
    BOOL IsTypeSelected_Stream() const { return Doc().IsTypeSelected_Stream(); }
    BOOL IsTypeSelected_Symbol() const { return Doc().IsTypeSelected_Symbol(); }
    BOOL IsTypeSelected_Text() const { return Doc().IsTypeSelected_Text(); }
    void SetTypeFlag(BOOL on, WORD mask) { Doc().SetTypeFlag(on, mask); }
    void SetTypeFlag_Arrow(BOOL on) { Doc().SetTypeFlag_Arrow(on); }
    void SetTypeFlag_OLEItem(BOOL on) { Doc().SetTypeFlag_OLEItem(on); }
    void SetTypeFlag_Stream(BOOL on) { Doc().SetTypeFlag_Stream(on); }
    void SetTypeFlag_Symbol(BOOL on) { Doc().SetTypeFlag_Symbol(on); }
    void SetTypeFlag_Text(BOOL on) { Doc().SetTypeFlag_Text(on); }
    // Logical units: the gap left above and below a crossing stream.
    WORD GetClashGap() const { return Doc().GetClashGap(); }
    void SetClashGap(WORD gap) { Doc().SetClashGap(gap); }
    void SetSnapRange(WORD range) { Doc().SetSnapRange(range); }

    // ---- Colours, changed in place through the references
    KelColors& GetColors() { return Doc().GetColors(); }
    void SetColors(const KelColors& colors) { Doc().SetColors(colors); }
#define KEL_FORWARD_COLOR(name, index) \
    COLORREF& name() { return Doc().name(); }
    KEL_COLOR_GETTERS(KEL_FORWARD_COLOR)
#undef KEL_FORWARD_COLOR

    // ---- Default graphics and drawing attributes
    KelGraphicLine* GetDefaultLine() const { return Doc().GetDefaultLine(); }
    KelGraphicArrow* GetDefaultArrow() const { return Doc().GetDefaultArrow(); }
    KelGraphicSymbol* GetDefaultSymbol() const { return Doc().GetDefaultSymbol(); }
    KelGraphicText* GetDefaultText() const { return Doc().GetDefaultText(); }
    void SetAttrGraphic(KelGraphic* g) { Doc().SetAttrGraphic(g); }
    void InitArrowAttr(KelGraphicArrow* arrow) const { Doc().InitArrowAttr(arrow); }
    void InitSymbolAttr(KelGraphicSymbol* symbol) const { Doc().InitSymbolAttr(symbol); }
    void UpdateActiveSymDef() { Doc().UpdateActiveSymDef(); }
    void ResetAttrSymbol() { Doc().ResetAttrSymbol(); }
    void SetActiveLineStyle(KelLineStyle* base, KelLineStyle* used) { Doc().SetActiveLineStyle(base, used); }
    void GetDefaultTextStyle(KelTextStyle*& base, KelTextStyle*& used) const { Doc().GetDefaultTextStyle(base, used); }
    KelTextStyle* GetDefaultTextBaseStyle() const { return Doc().GetDefaultTextBaseStyle(); }
    void SetDefaultTextStyle(KelTextStyle* base, KelTextStyle* used) { Doc().SetDefaultTextStyle(base, used); }
    const KeLogFont& GetLogFont() const { return Doc().GetLogFont(); }
    WORD GetTextAlignment() const { return Doc().GetTextAlignment(); }
    COLORREF GetTextColor() const { return Doc().GetTextColor(); }
    void SetLogFont(const KeLogFont& font) { Doc().SetLogFont(font); }
    void SetTextAlignment(WORD bits) { Doc().SetTextAlignment(bits); }
    void SetTextColor(COLORREF color) { Doc().SetTextColor(color); }

    // ---- The program-wide line styles, text styles and switches
    void CreateDefWinLineStyles() { Doc().CreateDefWinLineStyles(); }
    void CreateTwd16LineStyles() { Doc().CreateTwd16LineStyles(); }
    KelLineStyle* FindLineStyle(KeString& name) const { return Doc().FindLineStyle(name); }
    KelLineStyle* GetWinPenLineStyle(UINT type) const { return Doc().GetWinPenLineStyle(type); }
    KelLineStyle* FindOrCreateWinPenLineStyle(UINT type) { return Doc().FindOrCreateWinPenLineStyle(type); }
    KelGlobalOptions* GetGlobalOptions() const { return Doc().GetGlobalOptions(); }
    KelTextStyleMgr* GetTextStyleMgr() const { return Doc().GetTextStyleMgr(); }
    KelLineStyleMgr* GetLineStyleMgr() const { return Doc().GetLineStyleMgr(); }
    BOOL IsSymGenMode() const { return Doc().IsSymGenMode(); }
    void SetSymGenMode(BOOL on) { Doc().SetSymGenMode(on); }
    BOOL IsNeedSymGenInit() const;
    void SetNeedSymGenInit(BOOL need);
    BOOL IsFormalSymGen() const;
    void SetFormalSymGen(BOOL formal);
    void SaveCurrentModeState();
    void RestoreCurrentModeState();

    // ---- Managers
    // A layer manager handed here answers in place of the drawing's; it
    // stays the caller's.
    KelLayerMgr* GetLayerMgr() const;
    void SetLayerMgr(KelLayerMgr* mgr) { m_pLayerMgr = mgr; }
    KelSnapMgr* GetSnapMgr() const { return m_pDocOptions ? m_pDocOptions->GetSnapMgr() : nullptr; }
    KelSymLibMgr* GetDocSymLibMgr() const { return m_pDocOptions ? m_pDocOptions->GetDocSymLibMgr() : nullptr; }
    // The layers and views of the layer manager (without one: no draw
    // layer, no active view, no layer shown). The draw layer is the one
    // new graphics go on; graphics off it draw in the inactive colours.
    KelLayer* GetDrawLayer() const;
    KelLayerView* GetActiveView() const;
    BOOL IsLayerInView(KelLayer* layer, KelLayerView* view) const;
    // FALSE, changing nothing, when the manager refuses the layer.
    BOOL SetDrawLayer(KelLayer* layer);

    // The clash gaps of the pass being drawn, handed over by whoever owns
    // them (a view's repaint, a printed page); null draws streams whole.
    // They belong to views and printing, not to the drawing.
    KelClashMgr* GetClashMgr() const { return m_pClashMgr; }
    void SetClashMgr(KelClashMgr* mgr) { m_pClashMgr = mgr; }

private:
    KelDocOptions& Doc() const { return m_pDocOptions ? *m_pDocOptions : Defaults(); }
    KelDocOptions& Defaults() const;

    int m_copyKind = 0;
    KelDocOptions* m_pDocOptions = nullptr;   ///< owned for kinds 1 and 2
    KelGrid m_grid;
    KelLayerMgr* m_pLayerMgr = nullptr;       ///< handed in; not owned
    KelClashMgr* m_pClashMgr = nullptr;       ///< not owned
    mutable std::unique_ptr<KelDocOptions> m_pDefaults;   ///< without drawing options
};
