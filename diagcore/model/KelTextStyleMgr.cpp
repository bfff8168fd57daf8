#include "diagcore/model/KelTextStyleMgr.h"

#include "diagcore/model/KelManagedList.h"

#include "platform/wingdi.h"
#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

#include <cstdio>
#include <cstring>

KE_IMPLEMENT_CLASS(KelTextStyleMgr, "KelTextStyleMgr")

namespace {

constexpr UINT kIdsArial = 131, kIdsCourierNew = 132, kIdsTimesNewRoman = 133, kIdsStyleStem = 135;
constexpr WORD kDefaultAlignment = KelTextStyle::bitLeft | KelTextStyle::bitTop;

// 12 points in logical units of 0.1 mm.
LONG DefaultHeight() { return DoubleToInt(12.0 * 254 / 72); }

struct FaceSearch {
    const char* face;
    LOGFONT found;
    BOOL ok;
};

int FindTrueTypeFace(const LOGFONT* font, const TEXTMETRIC*, DWORD type, LPARAM data)
{
    auto* search = reinterpret_cast<FaceSearch*>(data);
    if ((type & TRUETYPE_FONTTYPE) && std::strcmp(font->lfFaceName, search->face) == 0) {
        search->found = *font;
        search->ok = TRUE;
        return 0;
    }
    return 1;
}

// The TrueType family's logical font at 12 points, from the screen.
BOOL FindFace(HDC screen, UINT faceId, KeLogFont& out)
{
    KeString face;
    face.LoadString(faceId);
    // A face name fills at most 31 characters and the terminator.
    char name[LF_FACESIZE] = {};
    std::strncpy(name, face, LF_FACESIZE - 1);
    FaceSearch search{name, {}, FALSE};
    EnumFontFamiliesA(screen, nullptr, &FindTrueTypeFace, reinterpret_cast<LPARAM>(&search));
    if (!search.ok)
        return FALSE;
    out = search.found;
    out.lfHeight = DefaultHeight();
    out.lfWidth = 0;
    return TRUE;
}

} // namespace

KelTextStyleMgr::~KelTextStyleMgr()
{
    m_styles.DeleteAll();
}

KelTextStyleMgr& KelTextStyleMgr::operator=(const KelTextStyleMgr& other)
{
    if (&other == this)
        return *this;
    m_styles.DeleteAll();
    for (POSITION p = other.m_styles.GetHeadPosition(); p;)
        if (auto* style = static_cast<KelTextStyle*>(other.m_styles.GetNext(p)))
            m_styles.AddTail(new KelTextStyle(*style));
    return *this;
}

void KelTextStyleMgr::Load(KeArchive& ar)
{
    m_styles.DeleteAll();
    m_styles.LoadOwned(ar);
}

void KelTextStyleMgr::Store(KeArchive& ar) const
{
    m_styles.Store(ar);
}

KelTextStyle* KelTextStyleMgr::GetDefaultTextStyle() const
{
    return m_styles.IsEmpty() ? nullptr : static_cast<KelTextStyle*>(m_styles.GetHead());
}

void KelTextStyleMgr::CreateDefTextStyles()
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    KeString stem;
    stem.LoadString(kIdsStyleStem);
    for (UINT id : {kIdsArial, kIdsCourierNew, kIdsTimesNewRoman}) {
        KeLogFont font;
        if (!FindFace(screen, id, font))
            continue;
        m_styles.AddTail(new KelTextStyle(stem + font.lfFaceName, font, kDefaultAlignment));
    }
    ReleaseDC(nullptr, screen);
}

void KelTextStyleMgr::GetDefaultLogFont(KeLogFont& out)
{
    out.Empty();
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    KeLogFont font;
    if (FindFace(screen, kIdsArial, font))
        out = font;
    ReleaseDC(nullptr, screen);
}

void KelTextStyleMgr::GetTempStyle(KelTextStyle* style)
{
    KeLogFont font;
    GetDefaultLogFont(font);
    style->SetLogFont(font);
}

template <class Pred> KelTextStyle* KelTextStyleMgr::FindFirst(Pred pred) const
{
    for (POSITION p = m_styles.GetHeadPosition(); p;)
        if (auto* style = static_cast<KelTextStyle*>(m_styles.GetNext(p)); style && pred(*style))
            return style;
    return nullptr;
}

KelTextStyle* KelTextStyleMgr::FindStyleByName(const KeString& name) const
{
    return FindFirst([&](const KelTextStyle& s) { return s.GetName() == name; });
}

KelTextStyle* KelTextStyleMgr::FindMatch(const KelTextStyle& probe) const
{
    return FindFirst([&](const KelTextStyle& s) { return s == probe; });
}

KelTextStyle* KelTextStyleMgr::FindMatchAttribOnly(const KelTextStyle& probe) const
{
    return FindFirst([&](const KelTextStyle& s) { return s.IsEqualAttrib(&probe, 0xFFFFFFFF); });
}

KelTextStyle* KelTextStyleMgr::FindOrAddStyleLike(const KelTextStyle& probe, BOOL& added)
{
    added = FALSE;
    if (KelTextStyle* same = FindMatchAttribOnly(probe))
        return same;
    auto* style = new KelTextStyle(probe);
    KeString name;
    name.LoadString(kIdsStyleStem);
    name += probe.GetLogFont().lfFaceName;
    MakeUniqueStyleName(name);
    style->SetName(name);
    AddNewTextStyle(style);
    added = TRUE;
    return style;
}

void KelTextStyleMgr::MakeUniqueStyleName(KeString& name) const
{
    KeString stem = name;
    if (stem.IsEmpty())
        stem.LoadString(kIdsStyleStem);
    // One more number than there are styles always finds a free name.
    for (int n = 1;; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, n < 10 ? "0%d" : "%d", n);
        const KeString candidate = stem + number;
        if (!FindStyleByName(candidate)) {
            name = candidate;
            return;
        }
    }
}

void KelTextStyleMgr::AdoptUnlistedOrphans(KelPtrUpdate& update, KelTextStyleMgr* other)
{
    KelAppendByMap(m_styles, other->m_styles, update, FALSE);
}

void KelTextStyleMgr::TransferListed(KelPtrUpdate& update, KelTextStyleMgr* other)
{
    KelAppendByMap(m_styles, other->m_styles, update, TRUE);
}

void KelTextStyleMgr::UnlistedMakeOrphans(KelPtrUpdate& update)
{
    KelRemoveByMap(m_styles, update, FALSE);
}

void KelTextStyleMgr::ListedMakeOrphans(KelPtrUpdate& update)
{
    KelRemoveByMap(m_styles, update, TRUE);
}

void BuildDupTextStylesPtrMap(KelPtrMap<CObject>& map, KelTextStyleMgr& kept, KelTextStyleMgr& loaded)
{
    const KeObjList<KelTextStyle>& list = loaded.GetTextStyleList();
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* style = static_cast<KelTextStyle*>(list.GetNext(p));
        if (!style)
            continue;
        if (KelTextStyle* same = kept.FindStyleByName(style->GetName()))
            map.Add(same, style);
    }
}
