// The reader of symbol libraries written before the current format: memory
// images of records laid out by a 16-bit compiler. Every count and range
// comes from outside: counts are checked against what the rest of the file
// can hold before anything is made, and each record belongs to at most one
// definition.
#include "diagcore/model/KelSymbolLibrary.h"

#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"

#include "platform/wingdi.h"
#include "uibase/KeArchive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>

namespace {

constexpr COLORREF kOldTextColor = 0x00FF0000;
// The smallest a definition head can be (packing 1), a font-table entry,
// and a primitive record (its type word alone).
constexpr DWORD kMinHeadBytes = 65;
constexpr DWORD kFontEntryBytes = 33;
constexpr DWORD kFontNameChars = 32;
constexpr DWORD kMinRecordBytes = 2;
constexpr int kNameBytes = 21;

[[noreturn]] void Damaged(KeArchive& ar)
{
    AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
}

// Exactly count raw bytes, or the end-of-file exception.
void ReadRaw(KeArchive& ar, char* buffer, UINT count)
{
    std::memset(buffer, 0, count);
    if (!ar.IsStopped())
        ar.GetArchive()->ReadExact(buffer, count);
}

BOOL HasPenWord(int type)
{
    return type == 10 || type == 11 || type == 12 || type == 13 || type == 14 || type == 18 || type == 19;
}

// The primitive of a record type; null for a type outside the table.
KelSLPrimitive* MakeOldPrimitive(int type)
{
    switch (type) {
    case 0: case 10: return new KelSLPEllipse;
    case 1: case 11: return new KelSLPLine;
    case 2: case 22: case 23: case 12: case 18: case 19: return new KelSLPArc;
    case 3: case 13: return new KelSLPRect;
    case 4: case 14: return new KelSLPTriangle;
    case 5: return new KelSLPFillCentre;
    case 6: return new KelSLPSnapPt;
    case 7: return new KelSLPText;
    default: return nullptr;
    }
}

// The old text flags as a font and the text styles' alignment bits.
void OldTextFont(const KelSLPText::PreV5Font& old, const std::vector<KeString>& fonts, KeLogFont& font,
                 WORD& alignment)
{
    font.Empty();
    font.lfHeight = old.height;
    font.lfEscapement = old.escapement;
    font.lfWeight = (old.flags & 0x10) ? 700 : 400;
    font.lfItalic = (old.flags & 0x20) ? 1 : 0;
    font.lfUnderline = (old.flags & 0x40) ? 1 : 0;
    font.lfStrikeOut = (old.flags & 0x80) ? 1 : 0;
    font.lfCharSet = 1;
    // An index the table lacks gives no face: the font mapper chooses.
    if (old.fontIndex >= 0 && size_t(old.fontIndex) < fonts.size())
        std::strncpy(font.lfFaceName, fonts[size_t(old.fontIndex)], LF_FACESIZE - 1);
    static const WORD kVertical[] = {KelTextStyle::bitTop, KelTextStyle::bitVCentre, KelTextStyle::bitBottom,
                                     KelTextStyle::bitBaseline};
    static const WORD kHorizontal[] = {KelTextStyle::bitLeft, KelTextStyle::bitHCentre, KelTextStyle::bitRight,
                                       KelTextStyle::bitLeft};
    alignment = WORD(kVertical[old.flags & 3] | kHorizontal[(old.flags >> 2) & 3]);
}

// The records read, each owned until a definition takes it.
struct OldRecords {
    std::vector<KelSLPrimitive*> records;
    ~OldRecords()
    {
        for (KelSLPrimitive* r : records)
            delete r;
    }
};

} // namespace

struct KelSymbolLibrary::PreV5Heads {
    std::vector<KelSymDef*> defs;
    std::vector<int> counts;          ///< N
    std::vector<int> firstWords;      ///< F as read
    std::vector<DWORD> fills;
    std::vector<bool> resolved;       ///< F met the start of a record
    std::vector<size_t> firstRecords; ///< the record F resolved to
    DWORD total = 0;                  ///< records in the area
};

void KelSymbolLibrary::PreV5_ReadFontNames(KeArchive& ar, std::vector<KeString>& names)
{
    // Both words stand before the entries; either 0 means there are none.
    DWORD count = 0, second = 0;
    ar.ReadDWord(count);
    ar.ReadDWord(second);
    count &= 0xFFFF;
    if (count == 0 || second == 0)
        return;
    if (ULONGLONG(count) * kFontEntryBytes > ar.GetBytesLeft())
        Damaged(ar);
    for (DWORD i = 0; i < count; ++i) {
        char entry[kFontEntryBytes];
        ReadRaw(ar, entry, kFontEntryBytes);
        names.push_back(KeString::UpToNul(entry, kFontNameChars));
    }
}

void KelSymDef::PreV5_ReadSymDefHead(KeArchive& ar, DWORD start, int& records, int& firstWord, DWORD& fill)
{
    for (int i = 0; i < 3; ++i) {
        POINT unused{};
        ar.Read_tagPOINT(unused, start);
    }
    ar.SeekToNextStructMem(4, start);
    ar.ReadDWord(fill);
    records = KelSLPrimitive::PreV5_Word(ar, start);
    BYTE unusedByte = 0;
    ar.ReadByte(unusedByte);
    char name[kNameBytes];
    ReadRaw(ar, name, kNameBytes);
    SetName(KeString::UpToNul(name, kNameBytes));
    firstWord = KelSLPrimitive::PreV5_Word(ar, start);
    ReadRaw(ar, name, kNameBytes);
    SetSpecShtName(KeString::UpToNul(name, kNameBytes));
    KelSLPrimitive::PreV5_Word(ar, start);
}

void KelSymbolLibrary::PreV5_ReadSymDefHeads(KeArchive& ar, PreV5Heads& heads)
{
    SHORT count = 0;
    ar.ReadShort(count);
    if (count < 0 || ULONGLONG(count) * kMinHeadBytes > ar.GetBytesLeft())
        Damaged(ar);
    const DWORD start = ar.GetPosition();
    for (SHORT i = 0; i < count; ++i) {
        auto* def = new KelSymDef;
        AddSymDef(def);
        int n = 0, f = 0;
        DWORD fill = 0;
        def->PreV5_ReadSymDefHead(ar, start, n, f, fill);
        if (n < 0)
            Damaged(ar);
        heads.defs.push_back(def);
        heads.counts.push_back(n);
        heads.firstWords.push_back(f);
        heads.fills.push_back(fill);
        heads.total += DWORD(n);
    }
    heads.resolved.assign(heads.defs.size(), false);
    heads.firstRecords.assign(heads.defs.size(), 0);
    if (ULONGLONG(heads.total) * kMinRecordBytes > ar.GetBytesLeft())
        Damaged(ar);
}

void KelSymbolLibrary::PreV5_ReadPrimitives(KeArchive& ar, const std::vector<KeString>& fonts, PreV5Heads& heads,
                                            KelTextStyleMgr* text, KelLineStyleMgr* line,
                                            std::vector<KelSLPrimitive*>& records)
{
    const DWORD start = ar.GetPosition();
    // Head order among equal F values, so each meets the first record at
    // its word: the words read only grow, so one pass over F in order
    // resolves every definition whose F is the start of a record.
    std::vector<size_t> byFirstWord(heads.defs.size());
    std::iota(byFirstWord.begin(), byFirstWord.end(), size_t(0));
    std::stable_sort(byFirstWord.begin(), byFirstWord.end(),
                     [&](size_t a, size_t b) { return heads.firstWords[a] < heads.firstWords[b]; });
    size_t next = 0;
    LONGLONG words = 0;
    KelLineStyle scratch;
    for (DWORD i = 0; i < heads.total; ++i) {
        while (next < byFirstWord.size() && heads.firstWords[byFirstWord[next]] < words)
            ++next;
        while (next < byFirstWord.size() && heads.firstWords[byFirstWord[next]] == words) {
            heads.resolved[byFirstWord[next]] = true;
            heads.firstRecords[byFirstWord[next]] = i;
            ++next;
        }
        const int type = KelSLPrimitive::PreV5_Word(ar, start);
        KelSLPrimitive* primitive = MakeOldPrimitive(type);
        if (!primitive) {
            ar.Cancel();   // an unknown record: its length is unknown too
            return;
        }
        records.push_back(primitive);
        WORD recordWords = 1;
        primitive->PreV5_Load(ar, start, WORD(type), recordWords);
        WORD pen = 0, width = 0;
        if (HasPenWord(type)) {
            const int penWord = KelSLPrimitive::PreV5_Word(ar, start);
            pen = LOBYTE(penWord);
            width = HIBYTE(penWord);
            ++recordWords;
        }
        words += recordWords;
        if (primitive->IsType(KelSLPrimitive::typeSnapPt | KelSLPrimitive::typeFillCentre))
            continue;
        if (auto* t = dynamic_cast<KelSLPText*>(primitive)) {
            KeLogFont font;
            WORD alignment = 0;
            OldTextFont(t->PreV5_GetFont(), fonts, font, alignment);
            KelTextStyle *base = nullptr, *used = nullptr;
            FindOrCreateTextStyle(text, &font, alignment, base, used);
            primitive->SetStyles(base, used);
        } else {
            KelLineStyle* base = nullptr;
            FindOrCreatePenLineStyle(line, pen, width, base, scratch);
            primitive->SetStyles(base, base);
        }
    }
}

void KelSymbolLibrary::PreV5_ReRefSymDefPrimitives(KeArchive& ar, PreV5Heads& heads,
                                                   std::vector<KelSLPrimitive*>& records)
{
    // Each record has one owner: a definition with records must start at
    // one, and no two definitions' ranges may share one.
    std::vector<bool> taken(records.size(), false);
    for (size_t d = 0; d < heads.defs.size(); ++d) {
        if (heads.counts[d] == 0)
            continue;
        if (!heads.resolved[d])
            Damaged(ar);
        const size_t first = heads.firstRecords[d];
        const size_t end = std::min(records.size(), first + size_t(heads.counts[d]));
        for (size_t k = first; k < end; ++k) {
            if (taken[k])
                Damaged(ar);
            taken[k] = true;
        }
    }
    for (size_t d = 0; d < heads.defs.size(); ++d)
        if (heads.counts[d] > 0)
            heads.defs[d]->TakeYourPrimitives(records, heads.firstRecords[d], size_t(heads.counts[d]),
                                              heads.fills[d]);
}

void KelSymbolLibrary::PreV5_LoadOldLibrary(KeArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    std::vector<KeString> fonts;
    if (ar.IsVersionOrLater(3, 6))
        PreV5_ReadFontNames(ar, fonts);
    PreV5Heads heads;
    PreV5_ReadSymDefHeads(ar, heads);
    SHORT unused = 0;
    ar.ReadShort(unused);
    OldRecords held;
    PreV5_ReadPrimitives(ar, fonts, heads, text, line, held.records);
    if (!ar.IsOK())
        return;
    PreV5_ReRefSymDefPrimitives(ar, heads, held.records);
}

// ---- Finding the styles old records describe

void FindOrCreateTextStyle(KelTextStyleMgr* mgr, const LOGFONT* font, WORD alignment, KelTextStyle*& base,
                           KelTextStyle*& used)
{
    const KeLogFont logFont(*font);
    KelTextStyle probe(KeString(logFont.lfFaceName), logFont, alignment);
    probe.SetColor(kOldTextColor);
    BOOL added = FALSE;
    base = used = mgr->FindOrAddStyleLike(probe, added);
}

KelLineStyle* FindOrCreatePenLineStyle(KelLineStyleMgr* mgr, WORD pen, WORD width, KelLineStyle*& base,
                                       KelLineStyle& scratch)
{
    static const int kPenTypes[] = {KelLineStyleMgr::typeSolidSymbol, KelLineStyleMgr::typeDashSymbol,
                                    KelLineStyleMgr::typeDotSymbol, KelLineStyleMgr::typeDashDotSymbol,
                                    KelLineStyleMgr::typeDashDotDotSymbol};
    const int type = pen < 5 ? kPenTypes[pen] : KelLineStyleMgr::typeSolidSymbol;
    KelLineStyle* penStyle = mgr->FindOrCreateWinPenLineStyle(type);
    if (width == 0 || !penStyle) {
        base = penStyle;
        return base;
    }
    KeString name;
    name.Format("%s(w%u)", penStyle->GetName().GetString(), unsigned(width));
    if (KelLineStyle* found = mgr->FindLineStyle(name)) {
        base = found;
        return base;
    }
    scratch = *penStyle;
    scratch.SetWidth(width);
    scratch.SetName(name);
    base = new KelLineStyle(scratch);
    mgr->AddNewLineStyle(base);
    return base;
}
