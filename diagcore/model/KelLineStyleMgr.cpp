/*
 * Holds an ordered, owned list of line styles and searches it from head to tail by name or by
 * flag. Built-in pens come from a table that ties each type to its maker and name, and they are
 * made only when no style bears that name. List order matters, since the head serves as the
 * default style and the first match wins a search. The merge methods pass the list to shared
 * helpers that pick styles by the update's map.
 */
#include "diagcore/model/KelLineStyleMgr.h"

#include "diagcore/model/KelManagedList.h"

#include "uibase/KeArchive.h"

#include <cstdio>
#include <vector>

KE_IMPLEMENT_CLASS(KelLineStyleMgr, "KelLineStyleMgr")

namespace {

constexpr UINT kIdsStyleStem = 135;

// One built-in pen. nameId must be the id its create function uses for the name; otherwise the
// lookup would miss the style and each request would append another.
struct WinPen {
    int type;
    KelLineStyle* (*create)();
    UINT nameId;
    BOOL symbol;
};

const WinPen kWinPens[] = {
    {KelLineStyleMgr::typeSolid, &KelLineStyle::CreateStyleWinPenSolid, 222, FALSE},
    {KelLineStyleMgr::typeDash, &KelLineStyle::CreateStyleWinPenDash, 223, FALSE},
    {KelLineStyleMgr::typeDot, &KelLineStyle::CreateStyleWinPenDot, 224, FALSE},
    {KelLineStyleMgr::typeDashDot, &KelLineStyle::CreateStyleWinPenDashDot, 225, FALSE},
    {KelLineStyleMgr::typeDashDotDot, &KelLineStyle::CreateStyleWinPenDashDotDot, 226, FALSE},
    {KelLineStyleMgr::typeThick, &KelLineStyle::CreateStyleTwd16PenThick, 230, FALSE},
    {KelLineStyleMgr::typeSolidSymbol, &KelLineStyle::CreateStyleSymbolPenSolid, 237, TRUE},
    {KelLineStyleMgr::typeDashSymbol, &KelLineStyle::CreateStyleSymbolPenDash, 238, TRUE},
    {KelLineStyleMgr::typeDotSymbol, &KelLineStyle::CreateStyleSymbolPenDot, 239, TRUE},
    {KelLineStyleMgr::typeDashDotSymbol, &KelLineStyle::CreateStyleSymbolPenDashDot, 240, TRUE},
    {KelLineStyleMgr::typeDashDotDotSymbol, &KelLineStyle::CreateStyleSymbolPenDashDotDot, 241, TRUE},
};

const WinPen* FindWinPen(int type)
{
    for (const WinPen& pen : kWinPens)
        if (pen.type == type)
            return &pen;
    return nullptr;
}

// Calls fn on each non-null style in list order until fn returns true.
template <class Fn> void ForEachStyle(const KeObjList<KelLineStyle>& list, Fn fn)
{
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* style = static_cast<KelLineStyle*>(list.GetNext(p)))
            if (fn(style))
                return;
}

} // namespace

// other must not be null. The time stamp starts at 0, as the assignment does not carry it over.
KelLineStyleMgr::KelLineStyleMgr(const KelLineStyleMgr* other)
{
    *this = *other;
}

KelLineStyleMgr::~KelLineStyleMgr()
{
    m_styles.DeleteAll();
}

// Pointers obtained earlier, for instance from FindLineStyle, dangle after this.
void KelLineStyleMgr::DeleteStyles()
{
    m_styles.DeleteAll();
}

KelLineStyleMgr& KelLineStyleMgr::operator=(const KelLineStyleMgr& other)
{
    // Without this check the styles would be deleted before they could be copied.
    if (&other == this)
        return *this;
    DeleteStyles();
    ForEachStyle(other.m_styles, [this](KelLineStyle* style) {
        m_styles.AddTail(new KelLineStyle(style));
        return false;
    });
    return *this;
}

void KelLineStyleMgr::Load(KeArchive& ar)
{
    DeleteStyles();
    m_styles.LoadOwned(ar);
}

void KelLineStyleMgr::Store(KeArchive& ar) const
{
    m_styles.Store(ar);
}

// The default is whichever style is first in the list. CreateDefWinLineStyles on an empty manager
// makes that the solid pen.
KelLineStyle* KelLineStyleMgr::GetDefaultLineStyle() const
{
    return m_styles.IsEmpty() ? nullptr : static_cast<KelLineStyle*>(m_styles.GetHead());
}

// The name is not checked against the list. Of two styles with one name, FindLineStyle returns the
// earlier; MakeUniqueStyleName can supply a free name beforehand.
void KelLineStyleMgr::AddNewLineStyle(KelLineStyle* style)
{
    m_styles.AddTail(style);
}

KelLineStyle* KelLineStyleMgr::FindLineStyle(const char* name) const
{
    KelLineStyle* found = nullptr;
    ForEachStyle(m_styles, [&](KelLineStyle* style) {
        if (style->GetName() == name)
            found = style;
        return found != nullptr;
    });
    return found;
}

// Goes by the flag that hides a style outside symbol mode, as FindAnyNonSymbolStyle goes by the
// opposite one. A style with both flags is found by both, one with neither by neither.
KelLineStyle* KelLineStyleMgr::FindAnySymbolStyle() const
{
    KelLineStyle* found = nullptr;
    ForEachStyle(m_styles, [&](KelLineStyle* style) {
        if (style->IsHiddenOutofSymGenMode())
            found = style;
        return found != nullptr;
    });
    return found;
}

KelLineStyle* KelLineStyleMgr::FindAnyNonSymbolStyle() const
{
    KelLineStyle* found = nullptr;
    ForEachStyle(m_styles, [&](KelLineStyle* style) {
        if (style->IsHiddenInSymGenMode())
            found = style;
        return found != nullptr;
    });
    return found;
}

// A built-in pen is recognised by its name alone: a renamed one is no longer found, and another
// style bearing the name is returned in its place.
KelLineStyle* KelLineStyleMgr::GetWinPenLineStyle(int type) const
{
    KeString name;
    if (const WinPen* pen = FindWinPen(type))
        name.LoadString(pen->nameId);
    return FindLineStyle(name);
}

// An existing style is returned as it is, flags included.
KelLineStyle* KelLineStyleMgr::FindOrCreateWinPenLineStyle(int type)
{
    if (KelLineStyle* existing = GetWinPenLineStyle(type))
        return existing;
    const WinPen* pen = FindWinPen(type);
    if (!pen)
        return nullptr;
    KelLineStyle* style = pen->create();
    // The makers leave the default flags 0x0D, a drawing style; these two calls turn them into
    // 0x15.
    if (pen->symbol) {
        style->SetHiddenInSymGenMode(FALSE);
        style->SetHiddenOutofSymGenMode(TRUE);
    }
    m_styles.AddTail(style);
    return style;
}

// Relies on the types 1 to 5 being consecutive. Repeating the call adds nothing while the names
// are still present. The thick pen is left to CreateTwd16LineStyles.
void KelLineStyleMgr::CreateDefWinLineStyles()
{
    for (int type = typeSolid; type <= typeDashDotDot; ++type)
        FindOrCreateWinPenLineStyle(type);
}

void KelLineStyleMgr::CreateDefSymbolLineStyles()
{
    for (int type = typeSolidSymbol; type <= typeDashDotDotSymbol; ++type)
        FindOrCreateWinPenLineStyle(type);
    // The stamp advances even if all the symbol styles were already there.
    ++m_timeStamp;
}

void KelLineStyleMgr::CreateTwd16LineStyles()
{
    CreateDefWinLineStyles();
    FindOrCreateWinPenLineStyle(typeThick);
}

// The given name is not tried by itself: "Wire" becomes "Wire01" even when free, or "Wire02" if
// "Wire01" is taken, and the tenth try is "Wire10". The style is not added here, so a second call
// before adding it yields the same name.
void KelLineStyleMgr::MakeUniqueStyleName(KeString& name) const
{
    KeString base = name;
    if (base.IsEmpty())
        base.LoadString(kIdsStyleStem);
    // One more number than there are styles always finds a free name.
    for (int n = 1;; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, n < 10 ? "0%d" : "%d", n);
        const KeString candidate = base + number;
        if (!FindLineStyle(candidate)) {
            name = candidate;
            return;
        }
    }
}

// In this and the next three methods the last argument selects the styles: FALSE those the
// update's map does not hold, TRUE those it does.
void KelLineStyleMgr::AdoptUnlistedOrphans(KelPtrUpdate& update, KelLineStyleMgr& other)
{
    KelAppendByMap(m_styles, other.m_styles, update, FALSE);
}

void KelLineStyleMgr::TransferListed(KelPtrUpdate& update, KelLineStyleMgr& other)
{
    KelAppendByMap(m_styles, other.m_styles, update, TRUE);
}

// A style removed here is no longer deleted with this manager, so another owner must take it over.
void KelLineStyleMgr::UnlistedMakeOrphans(KelPtrUpdate& update)
{
    KelRemoveByMap(m_styles, update, FALSE);
}

void KelLineStyleMgr::ListedMakeOrphans(KelPtrUpdate& update)
{
    KelRemoveByMap(m_styles, update, TRUE);
}

// Changes neither manager. With A and B in target and B and C in source, only the two B styles are
// paired. If source holds a name twice, both of its styles are paired with the same target style.
void BuildDupLineStylesPtrMap(KelPtrMap<CObject>& map, const KelLineStyleMgr& target,
                              const KelLineStyleMgr& source)
{
    const KeObjList<KelLineStyle>& list = source.GetLineStyleList();
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* style = static_cast<KelLineStyle*>(list.GetNext(p));
        if (!style)
            continue;
        if (KelLineStyle* same = target.FindLineStyle(style->GetName()))
            map.Add(same, style);
    }
}
