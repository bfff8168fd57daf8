/*
 * Builds the snap options and clones them. Each concrete kind takes its name from the string
 * resources when constructed, while a clone copies the name along with the other settings. Clone
 * is virtual, so a list can be duplicated without knowing the kinds in it.
 */
#include "diagcore/interaction/KelSnapOption.h"

#include "uibase/KeArchive.h"

KE_IMPLEMENT_CLASS(KelSnapOption, "KelSnapOption")
KE_IMPLEMENT_CLASS(KelLineSnapOption, "KelLineSnapOption")
KE_IMPLEMENT_CLASS(KelSymbolSnapOption, "KelSymbolSnapOption")
KE_IMPLEMENT_CLASS(KelGridSnapOption, "KelGridSnapOption")

namespace {

constexpr UINT kIdsLines = 266;
constexpr UINT kIdsSymbols = 267;
constexpr UINT kIdsGrid = 268;

KeString LoadedName(UINT id)
{
    KeString name;
    name.LoadString(id);
    return name;
}

} // namespace

// A setting added to the base class must be added here too, or base clones lose it.
void KelSnapOption::CopySettings(const KelSnapOption& other)
{
    m_range = other.m_range;
    m_name = other.m_name;
    m_bFirstHitOnly = other.m_bFirstHitOnly;
    m_bNearestOnly = other.m_bNearestOnly;
    m_bReserved = other.m_bReserved;
}

KelSnapOption* KelSnapOption::Clone() const
{
    auto* copy = new KelSnapOption;
    copy->CopySettings(*this);
    return copy;
}

KelLineSnapOption::KelLineSnapOption()
{
    SetName(LoadedName(kIdsLines));
}

// The implicit copy constructor carries over base and line settings alike, and it does not load
// the name again as the default constructor would.
KelSnapOption* KelLineSnapOption::Clone() const
{
    return new KelLineSnapOption(*this);
}

KelSymbolSnapOption::KelSymbolSnapOption()
{
    SetName(LoadedName(kIdsSymbols));
}

KelSnapOption* KelSymbolSnapOption::Clone() const
{
    return new KelSymbolSnapOption(*this);
}

KelGridSnapOption::KelGridSnapOption()
{
    SetName(LoadedName(kIdsGrid));
}

KelSnapOption* KelGridSnapOption::Clone() const
{
    return new KelGridSnapOption(*this);
}
