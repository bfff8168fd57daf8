/*
 * Builds, copies, saves and loads a drawing's options, and passes style and mode requests on to
 * the global options and drawing attributes to the default graphics. What an object may delete
 * follows from m_copyKind, fixed at construction; the destructor, SimpleCopy() and Load() branch
 * on it. Store() and Load() have to run through the same fields in the same order, because the
 * default graphics' records carry no tags. Load() collects values and managers in locals and
 * installs them only after everything has been read, so the held managers outlive a failed read.
 */
#include "diagcore/model/KelDocOptions.h"

#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyle.h"

#include <exception>
#include <memory>

KE_IMPLEMENT_CLASS(KelDocOptions, "KelDocOptions")

// The switches of the four stored flag bytes, bit 0 first; null is a bit
// that stays 0 (reserved). The fifth byte holds AllowUserToPlace alone.
struct KelDocOptionsFlags {
    using Switch = BOOL KelDocOptions::*;
    static const Switch table[4][8];
};
using Switch = KelDocOptionsFlags::Switch;

// Position is the stored format: the row is the flag byte and the column the bit, so moving an
// entry would change the meaning of drawings already saved. ShowSGSnapTips has no entry and is not
// stored. A switch added to KEL_DOC_SWITCHES is copied without further work, but is saved only if
// it gets a place here or is written on its own, as AllowUserToPlace is.
const Switch KelDocOptionsFlags::table[4][8] = {
    {&KelDocOptions::m_bDrawEnclosureActive, &KelDocOptions::m_bCornerHandlesActive,
     &KelDocOptions::m_bSideHandlesActive, &KelDocOptions::m_bOrthoLines,
     &KelDocOptions::m_bTextBeepWarningOn, &KelDocOptions::m_bTouchMode,
     &KelDocOptions::m_bAutoRoute, &KelDocOptions::m_bMaintainAspectRatio},
    {&KelDocOptions::m_bRotateInMultOf90, &KelDocOptions::m_bDragDropModeCopy, nullptr,
     &KelDocOptions::m_bColorOn, &KelDocOptions::m_bShowRefPoint,
     &KelDocOptions::m_bShowSnapPoints, &KelDocOptions::m_bDragArea,
     &KelDocOptions::m_bUseRefPtForSize},
    {&KelDocOptions::m_bPrintSnapPoints, &KelDocOptions::m_bLineSnapWarning,
     &KelDocOptions::m_bArrowSnapWarning, &KelDocOptions::m_bLineClashDetection,
     &KelDocOptions::m_bShowSpecialLineVertices, &KelDocOptions::m_bUpdateDefaultAttr,
     &KelDocOptions::m_bAutoRevertStreams, &KelDocOptions::m_bAutoRevertLines},
    {&KelDocOptions::m_bAutoRevertSymbols, &KelDocOptions::m_bAutoRevertArrows,
     &KelDocOptions::m_bAutoRevertText, &KelDocOptions::m_bAutoRevertShapes,
     &KelDocOptions::m_bReservedSwitch, &KelDocOptions::m_bAutoHideSnapPoints,
     &KelDocOptions::m_bSelectLineAfterCreate, &KelDocOptions::m_bPrintBorder},
};

KelDocOptions::KelDocOptions()
{
    MakeDefaultGraphics();
    CreateManagers();
    m_pDefaultLine->MakeSafeAndUsable();
}

// The default graphics are made first, because AssignDefaultGraphics() assigns through their
// pointers and needs objects there. They come from the factory current now, not from the source.
// The second parameter is not used.
KelDocOptions::KelDocOptions(const KelDocOptions& source, const KelDocOptions&, int kind)
    : m_copyKind(kind)
{
    MakeDefaultGraphics();
    SimpleCopy_NoPtrs(source);
    AssignDefaultGraphics(source);
    if (kind == 1) {
        m_pLayerMgr = source.m_pLayerMgr;
        m_pSnapMgr = source.m_pSnapMgr;
        m_pDocSymLibMgr = source.m_pDocSymLibMgr;
        // With global options of its own, a working copy can change the symbol generation mode
        // without touching the source's. A source without any leaves the pointer null.
        if (source.m_pGlobalOptions)
            m_pGlobalOptions = new KelGlobalOptions(*source.m_pGlobalOptions, *source.m_pGlobalOptions, 1);
    } else {
        // Kind 2, and any kind that would own what it shares, owns new
        // empty managers: sharing an owned manager would free it twice.
        CreateManagers();
        m_pGlobalOptions = source.m_pGlobalOptions;
    }
}

KelDocOptions::~KelDocOptions()
{
    // Mirrors the constructors: kind 1 made only its global options, the other kinds only their
    // managers. Deleting the rest as well would free objects still in use elsewhere.
    if (m_copyKind == 1)
        delete m_pGlobalOptions;
    else
        DeleteManagers();
    delete m_pDefaultLine;
    delete m_pDefaultArrow;
    delete m_pDefaultSymbol;
    delete m_pDefaultText;
}

// Overwrites the four pointers without deleting what they held, so it is for constructors only.
// The caller owns the results, whatever subclass the factory chose.
void KelDocOptions::MakeDefaultGraphics()
{
    KelClassCreate* factory = GetLibClassCreate();
    m_pDefaultLine = factory->CreateLine();
    m_pDefaultArrow = factory->CreateArrow();
    m_pDefaultSymbol = factory->CreateSymbol();
    m_pDefaultText = factory->CreateText();
}

void KelDocOptions::CreateManagers()
{
    m_pLayerMgr = new KelLayerMgr;
    m_pSnapMgr = new KelSnapMgr;
    m_pDocSymLibMgr = new KelSymLibMgr;
}

void KelDocOptions::DeleteManagers()
{
    delete m_pLayerMgr;
    delete m_pSnapMgr;
    delete m_pDocSymLibMgr;
    // Cleared so that an exception from CreateManagers() in ResetComplexStuff() leaves no pointer
    // to a freed manager for the destructor to delete again.
    m_pLayerMgr = nullptr;
    m_pSnapMgr = nullptr;
    m_pDocSymLibMgr = nullptr;
}

// Does not look at the copy kind, so the managers must be this object's own; those of a kind 1
// copy belong to another options object. Pointers taken earlier from the manager getters are stale
// afterwards.
void KelDocOptions::ResetComplexStuff()
{
    DeleteManagers();
    CreateManagers();
}

// The copy kind is not copied either: the destructor relies on the kind this object was built
// with. The background mode is copied here although the record leaves it out.
void KelDocOptions::SimpleCopy_NoPtrs(const KelDocOptions& other)
{
#define KEL_COPY_SWITCH(name, def) m_b##name = other.m_b##name;
    KEL_DOC_SWITCHES(KEL_COPY_SWITCH)
#undef KEL_COPY_SWITCH
    m_bReservedSwitch = other.m_bReservedSwitch;
    m_backgroundMode = other.m_backgroundMode;
    m_selectMode = other.m_selectMode;
    m_selectTypeFlags = other.m_selectTypeFlags;
    m_clashGap = other.m_clashGap;
    m_reservedByte = other.m_reservedByte;
    m_snapRange = other.m_snapRange;
    m_colors = other.m_colors;
}

void KelDocOptions::AssignDefaultGraphics(const KelDocOptions& other)
{
    *m_pDefaultLine = *other.m_pDefaultLine;
    *m_pDefaultArrow = *other.m_pDefaultArrow;
    *m_pDefaultSymbol = *other.m_pDefaultSymbol;
    *m_pDefaultText = *other.m_pDefaultText;
}

void KelDocOptions::SimpleCopy(const KelDocOptions& other)
{
    if (&other == this)
        return;
    SimpleCopy_NoPtrs(other);
    // What this object owns stays its own, or it would be lost and the
    // other's freed twice: a working copy takes the managers and only the
    // switches of the global options; the others keep their managers, and
    // take the switches from a working copy's own global options.
    if (m_copyKind == 1) {
        m_pLayerMgr = other.m_pLayerMgr;
        m_pSnapMgr = other.m_pSnapMgr;
        m_pDocSymLibMgr = other.m_pDocSymLibMgr;
        if (m_pGlobalOptions && other.m_pGlobalOptions)
            m_pGlobalOptions->SimpleCopy_NoPtrs(*other.m_pGlobalOptions);
    } else if (other.m_copyKind == 1) {
        if (m_pGlobalOptions && other.m_pGlobalOptions)
            m_pGlobalOptions->SimpleCopy_NoPtrs(*other.m_pGlobalOptions);
    } else {
        m_pGlobalOptions = other.m_pGlobalOptions;
    }
    AssignDefaultGraphics(other);
}

// ---- Record

void KelDocOptions::Store(KeArchive& ar) const
{
    for (const auto& byte : KelDocOptionsFlags::table) {
        BYTE flags = 0;
        // In a new drawing the first row gives 2 for corner handles, 4 for side handles, 8 for
        // OrthoLines, 16 for the text beep, 64 for AutoRoute and 128 for the aspect ratio,
        // together 0xDE. Any nonzero BOOL sets its bit and comes back as 1.
        for (int bit = 0; bit < 8; ++bit)
            if (byte[bit] && this->*byte[bit])
                flags |= BYTE(1u << bit);
        ar.WriteByte(flags);
    }
    ar.WriteByte(m_bAllowUserToPlace ? 0x01 : 0x00);
    ar.WriteWord(m_clashGap);
    ar.WriteByte(m_reservedByte);
    ar.WriteWord(m_snapRange);
    ar.WriteWord(m_selectMode);
    ar.WriteDWord(m_selectTypeFlags);
    m_colors.Store(ar);

    ar << m_pLayerMgr;
    ar << m_pSnapMgr;
    ar << m_pDocSymLibMgr;

    m_pDefaultLine->Store(ar);
    m_pDefaultArrow->Store(ar);
    {
        // Its definition is set again after loading.
        KelLayer* layer = nullptr;
        KelGraphicStyle* base = nullptr;
        KelGraphicStyle* used = nullptr;
        // Swaps the three nulls into the symbol and its own pointers into the locals; the same
        // call afterwards swaps them back. The exception path does so too, or a failed save would
        // cost the drawing its current symbol definition.
        m_pDefaultSymbol->ExchangeLayerAndStylePtrs(layer, base, used);
        try {
            m_pDefaultSymbol->Store(ar);
        } catch (...) {
            m_pDefaultSymbol->ExchangeLayerAndStylePtrs(layer, base, used);
            throw;
        }
        m_pDefaultSymbol->ExchangeLayerAndStylePtrs(layer, base, used);
    }
    // Held as a copy, since the graphic's string is emptied next. Both the normal and the failing
    // path put it back, so the save leaves the default text as it was.
    const KeString text = m_pDefaultText->GetText();
    m_pDefaultText->SetText(KeString());
    try {
        m_pDefaultText->Store(ar);
    } catch (...) {
        m_pDefaultText->SetText(text);
        throw;
    }
    m_pDefaultText->SetText(text);
}

namespace {

// Layers refer to definitions their libraries own, and the drawing's own
// library is read after them: when the record fails before a library took
// a definition met first at a layer, nobody else can free it.
class UnclaimedLayerSymDefs {
public:
    // A null layer manager is accepted and makes the destructor do nothing. Otherwise the manager
    // must outlive this object.
    UnclaimedLayerSymDefs(KeArchive& ar, KelLayerMgr* layers)
        : m_ar(ar), m_layers(layers), m_exceptions(std::uncaught_exceptions())
    {
    }
    UnclaimedLayerSymDefs(const UnclaimedLayerSymDefs&) = delete;
    UnclaimedLayerSymDefs& operator=(const UnclaimedLayerSymDefs&) = delete;
    ~UnclaimedLayerSymDefs()
    {
        // The count is compared with the one taken at construction, because a load may itself run
        // while another exception unwinds: it is then 1 on entry, 1 again on success and 2 when
        // the record fails. Only a rise starts the clean-up.
        if (!m_layers || std::uncaught_exceptions() == m_exceptions)
            return;
        KelLayerList& list = m_layers->GetLayerList();
        for (POSITION p = list.GetHeadPosition(); p;)
            static_cast<KelLayer*>(list.GetNext(p))->DeleteUnclaimedSymDefs(m_ar);
    }

private:
    KeArchive& m_ar;
    KelLayerMgr* m_layers;
    int m_exceptions;
};

} // namespace

// An exception before the default graphics are reached leaves this object unchanged. One while
// they are read can leave some of them replaced, but the switches, values, colours and managers
// are still the old ones.
void KelDocOptions::Load(KeArchive& ar)
{
    BYTE stored[4] = {};
    for (BYTE& b : stored)
        ar.ReadByte(b);
    // Starts from the present value, so a record older than 4.44, which lacks the byte, leaves
    // AllowUserToPlace as it was.
    BYTE fifth = m_bAllowUserToPlace ? 0x01 : 0x00;
    if (ar.IsVersionOrLater(4, 44))
        ar.ReadByte(fifth);
    WORD clashGap = 0, snapRange = 0, selectMode = 0;
    BYTE reserved = 0;
    DWORD typeFlags = 0;
    ar.ReadWord(clashGap);
    ar.ReadByte(reserved);
    ar.ReadWord(snapRange);
    ar.ReadWord(selectMode);
    ar.ReadDWord(typeFlags);
    // Read into a local, since KelColors::Load() overwrites colour after colour and a failure
    // halfway would leave a mixture.
    KelColors colors;
    colors.Load(ar);

    // The managers read are owned here only when all of them are whole.
    KelLayerMgr* layers = nullptr;
    KeReadOwnedObject(ar, layers);
    std::unique_ptr<KelLayerMgr> keepLayers(layers);
    // Declared after keepLayers and so destroyed before it: its destructor walks the layers, which
    // must still exist then.
    UnclaimedLayerSymDefs strays(ar, layers);
    KelSnapMgr* snaps = nullptr;
    KeReadOwnedObject(ar, snaps);
    std::unique_ptr<KelSnapMgr> keepSnaps(snaps);
    std::unique_ptr<KelSymLibMgr> keepLibs;
    const BOOL hasLibs = ar.IsVersionOrLater(4, 43);
    KelSymLibMgr* libs = nullptr;
    if (hasLibs) {
        KeReadOwnedObject(ar, libs);
        keepLibs.reset(libs);
    }

    // Same order as in Store(): line, arrow, symbol, text. With no tags between the records, a
    // changed order would go unnoticed here and misread the bytes.
    m_pDefaultLine->Load(ar);
    m_pDefaultArrow->Load(ar);
    m_pDefaultSymbol->Load(ar);
    m_pDefaultText->Load(ar);
    // The default text carries attributes only, so a string found in the record is dropped.
    m_pDefaultText->SetText(KeString());

    // Reverses the packing in Store(): with 0xDE as the first byte, bit 3 gives 0x1B & 1 = 1 and
    // turns OrthoLines on, while bit 5 gives 6 & 1 = 0 and turns TouchMode off. Reserved bits have
    // a null entry and are passed over.
    for (int i = 0; i < 4; ++i)
        for (int bit = 0; bit < 8; ++bit)
            if (const Switch s = KelDocOptionsFlags::table[i][bit])
                this->*s = (stored[i] >> bit) & 1;
    m_bAllowUserToPlace = fifth & 0x01;
    m_clashGap = clashGap;
    m_reservedByte = reserved;
    m_snapRange = snapRange;
    m_selectMode = selectMode;
    m_selectTypeFlags = typeFlags;
    m_colors = colors;

    // A working copy shares its managers and keeps them: what it reads is
    // dropped. A null reference stands for an empty manager, which every
    // user expects.
    if (m_copyKind == 1)
        return;
    // Reading is over, so the old managers can go. release() moves ownership to the member;
    // without it the local pointer would delete the manager on return.
    delete m_pLayerMgr;
    delete m_pSnapMgr;
    m_pLayerMgr = layers ? keepLayers.release() : new KelLayerMgr;
    m_pSnapMgr = snaps ? keepSnaps.release() : new KelSnapMgr;
    // A record older than 4.43 holds no private libraries, and the manager held so far stays in
    // place.
    if (hasLibs) {
        delete m_pDocSymLibMgr;
        m_pDocSymLibMgr = keepLibs ? keepLibs.release() : new KelSymLibMgr;
    }
}

// Passes the update to the four default graphics, the layers and the private libraries; the snap
// manager and the global options are not visited. The null checks matter because ForgetLayerMgr()
// can leave the options without a layer manager.
void KelDocOptions::ReplacePtrs(KelPtrUpdate& update)
{
    m_pDefaultLine->ReplacePtrs(update);
    m_pDefaultArrow->ReplacePtrs(update);
    m_pDefaultSymbol->ReplacePtrs(update);
    m_pDefaultText->ReplacePtrs(update);
    if (m_pLayerMgr)
        m_pLayerMgr->ReplacePtrs(update);
    if (m_pDocSymLibMgr)
        m_pDocSymLibMgr->ReplacePtrs(update);
}

// Visits the same holders as ReplacePtrs(). Something new here that refers to styles needs a call
// in both, or its styles go unmarked or its pointers unreplaced.
void KelDocOptions::SetMarked_UsedStyles()
{
    m_pDefaultLine->SetMarked_UsedStyles();
    m_pDefaultArrow->SetMarked_UsedStyles();
    m_pDefaultSymbol->SetMarked_UsedStyles();
    m_pDefaultText->SetMarked_UsedStyles();
    if (m_pLayerMgr)
        m_pLayerMgr->SetMarked_UsedStyles();
    if (m_pDocSymLibMgr)
        m_pDocSymLibMgr->SetMarked_UsedStyles();
}

// Changes only the bits in mask: from 0xFFFFFFFF, switching off 4 gives 0xFFFFFFFB, and switching
// it on again restores the full value.
void KelDocOptions::SetTypeFlag(BOOL on, WORD mask)
{
    m_selectTypeFlags = on ? (m_selectTypeFlags | mask) : (m_selectTypeFlags & ~DWORD(mask));
}

// ---- Through the global options

KelTextStyleMgr* KelDocOptions::GetTextStyleMgr() const
{
    return m_pGlobalOptions ? m_pGlobalOptions->GetTextStyleMgr() : nullptr;
}

KelSymLibMgr* KelDocOptions::GetSymLibMgr() const
{
    return m_pGlobalOptions ? m_pGlobalOptions->GetSymLibMgr() : nullptr;
}

KelLineStyleMgr* KelDocOptions::GetLineStyleMgr() const
{
    return m_pGlobalOptions ? m_pGlobalOptions->GetLineStyleMgr() : nullptr;
}

BOOL KelDocOptions::IsSymGenMode() const
{
    return m_pGlobalOptions && m_pGlobalOptions->IsSymGenMode();
}

// Dropped without notice while there are no global options, and IsSymGenMode() then answers FALSE.
// When the global options are shared, the mode changes for every options object that points to
// them; a kind 1 copy changes only its own.
void KelDocOptions::SetSymGenMode(BOOL on)
{
    if (m_pGlobalOptions)
        m_pGlobalOptions->SetSymGenMode(on);
}

void KelDocOptions::CreateDefWinLineStyles()
{
    if (KelLineStyleMgr* mgr = GetLineStyleMgr())
        mgr->CreateDefWinLineStyles();
}

void KelDocOptions::CreateTwd16LineStyles()
{
    if (KelLineStyleMgr* mgr = GetLineStyleMgr())
        mgr->CreateTwd16LineStyles();
}

KelLineStyle* KelDocOptions::FindLineStyle(KeString& name) const
{
    KelLineStyleMgr* mgr = GetLineStyleMgr();
    return mgr ? mgr->FindLineStyle(name) : nullptr;
}

KelLineStyle* KelDocOptions::GetWinPenLineStyle(UINT type) const
{
    KelLineStyleMgr* mgr = GetLineStyleMgr();
    return mgr ? mgr->GetWinPenLineStyle(int(type)) : nullptr;
}

KelLineStyle* KelDocOptions::FindOrCreateWinPenLineStyle(UINT type)
{
    KelLineStyleMgr* mgr = GetLineStyleMgr();
    return mgr ? mgr->FindOrCreateWinPenLineStyle(int(type)) : nullptr;
}

// ---- Default graphics

void KelDocOptions::SetAttrGraphic(KelGraphic* g)
{
    if (!g)
        return;
    KelGraphic* changed = nullptr;
    // The type code selects the case and the cast confirms the class. A graphic that reports a
    // type but is not of the matching class leaves the defaults untouched.
    switch (g->GetGraphicType()) {
    case KelGraphic::typeSymbol:
        if (auto* symbol = dynamic_cast<KelGraphicSymbol*>(g)) {
            *m_pDefaultSymbol = *symbol;
            changed = m_pDefaultSymbol;
        }
        break;
    case KelGraphic::typeText:
        if (auto* text = dynamic_cast<KelGraphicText*>(g)) {
            *m_pDefaultText = *text;
            m_pDefaultText->SetLayer(nullptr);
            m_pDefaultText->SetText(KeString());
            changed = m_pDefaultText;
        }
        break;
    case KelGraphic::typeArrow:
        if (auto* arrow = dynamic_cast<KelGraphicArrow*>(g)) {
            *m_pDefaultArrow = *arrow;
            m_pDefaultArrow->SetLayer(nullptr);
            m_pDefaultArrow->SetBaseStyle(nullptr);
            changed = m_pDefaultArrow;
        }
        break;
    case KelGraphic::typeStream:
        if (auto* line = dynamic_cast<KelGraphicLine*>(g)) {
            *m_pDefaultLine = *line;
            m_pDefaultLine->SetLayer(nullptr);
            changed = m_pDefaultLine;
        }
        break;
    default:
        break;
    }
    // Whatever links the assignment brought over from g, the default graphic ends up linked to no
    // other. For a type without a default, changed is still null and nothing is reset.
    if (changed) {
        changed->SetGraphicLink_Prev(nullptr);
        changed->SetGraphicLink_Next(nullptr);
    }
}

// Only the two scales are handed on; layer and style remain the arrow's own. The arrow must not be
// null.
void KelDocOptions::InitArrowAttr(KelGraphicArrow* arrow) const
{
    arrow->SetVerticalScale(m_pDefaultArrow->GetVerticalScale());
    arrow->SetHorizontalScale(m_pDefaultArrow->GetHorizontalScale());
}

// Hands on the placement as well as the definition, which is the default symbol's base style.
// After UpdateActiveSymDef() the layer passed on is null.
void KelDocOptions::InitSymbolAttr(KelGraphicSymbol* symbol) const
{
    symbol->SetVerticalScale(m_pDefaultSymbol->GetVerticalScale());
    symbol->SetHorizontalScale(m_pDefaultSymbol->GetHorizontalScale());
    symbol->SetOrientation(m_pDefaultSymbol->GetOrientation());
    symbol->SetFlipped(m_pDefaultSymbol->IsFlipped());
    symbol->SetLayer(m_pDefaultSymbol->GetLayer());
    symbol->SetBaseStyle(m_pDefaultSymbol->GetBaseStyle());
}

void KelDocOptions::UpdateActiveSymDef()
{
    // The manager answers with the active view's draw layer when a view
    // is active.
    KelLayer* layer = m_pLayerMgr ? m_pLayerMgr->GetDrawLayer() : nullptr;
    // Without a layer manager or a draw layer the default symbol loses its definition rather than
    // keeping an outdated one.
    m_pDefaultSymbol->SetBaseStyle(layer ? layer->GetActiveSymDef() : nullptr);
    m_pDefaultSymbol->SetLayer(nullptr);
}

// Fetches the definition afresh, so a change of draw layer since the last call takes effect
// together with the reset.
void KelDocOptions::ResetAttrSymbol()
{
    UpdateActiveSymDef();
    m_pDefaultSymbol->SetOrientation(0);
    m_pDefaultSymbol->SetScale(1.0f, 1.0f);
}

void KelDocOptions::SetActiveLineStyle(KelLineStyle* base, KelLineStyle* used)
{
    m_pDefaultLine->SetStyles(base, used);
}

void KelDocOptions::GetDefaultTextStyle(KelTextStyle*& base, KelTextStyle*& used) const
{
    m_pDefaultText->GetTextStyles(base, used);
}

// GetTextStyles() fills both pointers, so the used style is fetched too and then ignored.
KelTextStyle* KelDocOptions::GetDefaultTextBaseStyle() const
{
    KelTextStyle* base = nullptr;
    KelTextStyle* used = nullptr;
    m_pDefaultText->GetTextStyles(base, used);
    return base;
}

void KelDocOptions::SetDefaultTextStyle(KelTextStyle* base, KelTextStyle* used)
{
    m_pDefaultText->SetStyles(base, used);
}

// Font, alignment and colour have no fields of their own here: these getters and setters work on
// the default text graphic. Loading a record or passing a text to SetAttrGraphic() therefore
// changes what they return.
const KeLogFont& KelDocOptions::GetLogFont() const
{
    return m_pDefaultText->GetLogFont();
}

WORD KelDocOptions::GetTextAlignment() const
{
    return m_pDefaultText->GetAlignment();
}

COLORREF KelDocOptions::GetTextColor() const
{
    return m_pDefaultText->GetTextColor();
}

void KelDocOptions::SetLogFont(const KeLogFont& font)
{
    m_pDefaultText->SetLogFont(font);
}

void KelDocOptions::SetTextAlignment(WORD bits)
{
    m_pDefaultText->SetAlignment(bits);
}

void KelDocOptions::SetTextColor(COLORREF color)
{
    m_pDefaultText->SetTextColor(color);
}
