#include "app/KeOldDwgLoader.h"

#include "app/KeDoc.h"
#include "app/KeGraphics.h"

#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "platform/CDC.h"
#include "platform/MessageBox.h"
#include "uibase/KeClientDC.h"
#include "uibase/KeHelpers.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The kinds the old files give the graphics a text or arrow belongs to.
enum OldKind : BYTE { kindSymbol = 1, kindStream = 2, kindArrow = 10, kindText = 11 };

constexpr DWORD kNoStream = 65535;
constexpr int kSymDefNameChars = 21;
constexpr int kFaceChars = 32;
constexpr int kLayerNameChars = 40;
constexpr int kViewLayerSlots = 10;
constexpr const char* kMissingSymDef =
    "A symdef(%s) needed by the drawing is not loaded.\r\nDo you want to load the library";

// The fewest bytes a record can take (packing 1, the smallest layout), so
// that a count the rest of the file cannot hold is refused before anything
// is made for it.
constexpr DWORD kMinStreamBytes = 13;
constexpr DWORD kMinVertexBytes = 8;
constexpr DWORD kMinArrowBytes = 20;
constexpr DWORD kMinSymbolBytes = 24 + kSymDefNameChars;
constexpr DWORD kMinTextBytes = 24;
constexpr DWORD kViewBytes = kLayerNameChars + 2 * kViewLayerSlots + 4;
constexpr DWORD kLayerBytes = kLayerNameChars + 4;

struct PaperSize {
    double metricWd, metricHt, inchWd, inchHt;
};
// Portrait sizes by paper code; codes past the table take the last row.
constexpr PaperSize kPapers[] = {
    {84.1, 118.9, 36, 42}, {59.4, 84.1, 24, 36}, {42.0, 59.4, 18, 24}, {29.7, 42.0, 11, 17}, {21.0, 29.7, 8.5, 11},
};

struct OldFont {
    const char* face;
    BYTE charSet;
    BYTE pitchAndFamily;
};
// Font codes of the files before 3.6; any other code is the last row.
constexpr OldFont kOldFonts[] = {
    {"MS Sans Serif", 0, 0x20}, {"Times New Roman", 0, 0x10}, {"Roman", 255, 0x10}, {"Modern", 255, 0x30},
    {"Courier New", 0, 0x30},
};

// A graphic made from a record, owned until the whole file is read.
struct Made {
    std::unique_ptr<KelGraphic> graphic;
    WORD layer = 0;     ///< index into the file's layers
    DWORD oldId = 0;    ///< the identifier as the file gives it
};

// An arrow or text that belongs to the graphic of that kind and old
// identifier.
struct Noted {
    KelGraphic* follower;
    BYTE leaderKind;
    DWORD leaderId;
};

class OldDwgLoader {
public:
    OldDwgLoader(KeDoc& doc, KelaArchive& ar) : m_doc(doc), m_ar(ar) {}
    ~OldDwgLoader() { ForgetAddedStyles(); }
    OldDwgLoader(const OldDwgLoader&) = delete;
    OldDwgLoader& operator=(const OldDwgLoader&) = delete;

    BOOL Load();

private:
    // ---- Reading: the alignment of a field is measured from the start of
    // its section; values outside records are not aligned.
    void BeginSection() { m_start = m_ar.GetPosition(); }
    void Align(WORD size) { m_ar.SeekToNextStructMem(size, m_start); }
    // A field of a record, aligned to its size; a loose value is not.
    template <class T, void (KeArchive::*read)(T&)> T Field()
    {
        Align(WORD(sizeof(T)));
        return Loose<T, read>();
    }
    template <class T, void (KeArchive::*read)(T&)> T Loose()
    {
        T v{};
        (m_ar.*read)(v);
        return v;
    }
    BYTE Byte() { return Loose<BYTE, &KeArchive::ReadByte>(); }
    WORD Word() { return Field<WORD, &KeArchive::ReadWord>(); }
    DWORD DWord() { return Field<DWORD, &KeArchive::ReadDWord>(); }
    double Double() { return Field<double, &KeArchive::ReadDouble>(); }
    WORD LooseWord() { return Loose<WORD, &KeArchive::ReadWord>(); }
    DWORD LooseDWord() { return Loose<DWORD, &KeArchive::ReadDWord>(); }
    int SizedInt()
    {
        Align(m_ar.GetPacking());
        int v = 0;
        m_ar.ReadSizedInt(v);
        return v;
    }
    // Two 32-bit integers, x then y, as the drawing stored them.
    KePoint Point()
    {
        const LONG x = Field<LONG, &KeArchive::ReadLong>();
        return KePoint(x, Field<LONG, &KeArchive::ReadLong>());
    }
    void Raw(char* buffer, UINT count) { m_ar.GetArchive()->ReadExact(buffer, count); }
    KeString RawName(int chars, size_t most);
    // A graphic section's count (the 2.1 files give theirs up front),
    // checked against what the file still holds; its records begin.
    DWORD BeginRecords(int fromCounts, DWORD minRecordBytes);

    void NeedBytes(ULONGLONG count, DWORD each);
    [[noreturn]] void Refuse(int cause) const;
    float FiniteFloat(double v) const;

    // ---- The sections
    void ReadPaper();
    void ReadCounts();
    void ReadStreams();
    void ReadArrows();
    BOOL ReadSymbols();
    void ReadTexts();
    void ReadLayersAndViews();
    void ReadLayerSymbols();

    void ResolveTextStyle(KelGraphicText* text);
    void ForgetAddedStyles();
    void CheckLayers() const;

    // ---- Once the whole file is read
    void Commit();
    void EncloseAll(KelView* view);
    void Renumber();
    using LeaderIndex = std::unordered_map<uint64_t, KelGraphic*>;
    static uint64_t LeaderKey(BYTE kind, DWORD id) { return uint64_t(kind) << 32 | id; }
    void Associate(const LeaderIndex& byOldId);

    BOOL Before(BYTE major, BYTE minor) const { return !m_ar.IsVersionOrLater(major, minor); }

    KeDoc& m_doc;
    KelaArchive& m_ar;
    DWORD m_start = 0;   ///< where the current section's records begin

    BYTE m_units = 0;
    double m_paperWd = 0, m_paperHt = 0;
    int m_counts[4] = {};   ///< 2.1: streams, arrows, symbols, texts

    std::vector<Made> m_streams, m_arrows, m_symbols, m_texts;
    std::vector<Noted> m_noted;
    std::vector<std::unique_ptr<KelLayer>> m_layers;
    std::vector<std::unique_ptr<KelLayerView>> m_views;
    std::vector<WORD> m_layerSymbols;   ///< how many names follow for each layer
    WORD m_activeCode = 0;

    KelTextStyleMgr* m_pTexts = nullptr;
    std::vector<KelTextStyle*> m_addedStyles;   ///< ours in the program-wide manager until the load ends
    BOOL m_bCommitted = FALSE;
};

// ---- Reading

KeString OldDwgLoader::RawName(int chars, size_t most)
{
    char buffer[64] = {};
    Raw(buffer, UINT(chars));
    return KeString::UpToNul(buffer, most);
}

DWORD OldDwgLoader::BeginRecords(int fromCounts, DWORD minRecordBytes)
{
    DWORD count = DWORD(fromCounts);
    if (!Before(2, 2)) {
        if (!Before(2, 3))
            LooseDWord();   // ignored
        count = LooseDWord();
    }
    NeedBytes(count, minRecordBytes);
    BeginSection();
    return count;
}

void OldDwgLoader::NeedBytes(ULONGLONG count, DWORD each)
{
    if (count * each > m_ar.GetBytesLeft())
        Refuse(CArchiveException::endOfFile);
}

void OldDwgLoader::Refuse(int cause) const
{
    AfxThrowArchiveException(cause, m_ar.GetFilePath());
}

float OldDwgLoader::FiniteFloat(double v) const
{
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
        Refuse(CArchiveException::generic);
    return float(v);
}

// ---- The sections

void OldDwgLoader::ReadPaper()
{
    const WORD word = LooseWord();
    int code = word & 0x0F;
    BOOL landscape = FALSE;
    if (m_ar.IsVersionOrBefore(2, 1)) {
        // Units were always metric; the portrait papers had codes of their own.
        m_units = 0;
        landscape = !(code >= 5 && code <= 9);
        if (!landscape)
            code -= 5;
    } else {
        m_units = (word & 0x0100) ? 0 : 1;   // bit 8 set: metric
        landscape = (word & 0x0200) != 0;
    }
    const PaperSize& p = kPapers[code < int(std::size(kPapers)) ? code : 0];
    double wd = m_units ? p.inchWd : p.metricWd;
    double ht = m_units ? p.inchHt : p.metricHt;
    if (landscape)
        std::swap(wd, ht);
    m_paperWd = wd;
    m_paperHt = ht;
}

void OldDwgLoader::ReadCounts()
{
    for (int& count : m_counts) {
        m_ar.ReadSizedInt(count);
        if (count < 0)
            Refuse(CArchiveException::badIndex);
    }
    int ignored = 0;
    m_ar.ReadSizedInt(ignored);
}

void OldDwgLoader::ReadStreams()
{
    const BOOL from36 = !Before(3, 6);
    const DWORD count = BeginRecords(m_counts[0], kMinStreamBytes + (from36 ? 2 : 0));
    struct Run {
        DWORD first, count;
        WORD pen;
        BYTE tick;
    };
    std::vector<Run> runs;
    runs.reserve(count);
    m_streams.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        Align(2);
        Made made;
        made.graphic = std::make_unique<KeGraphicLine>();
        made.oldId = Word();
        Run run{};
        run.count = Byte();
        run.first = Word();
        made.layer = Word();
        run.pen = Word();
        run.tick = Byte();
        Byte();
        Word();
        if (from36)
            Word();
        runs.push_back(run);
        m_streams.push_back(std::move(made));
    }

    const DWORD total = LooseDWord();
    NeedBytes(total, kMinVertexBytes + (from36 ? 2 : 0));
    std::vector<KePoint> vertices;
    vertices.reserve(total);
    for (DWORD i = 0; i < total; ++i) {
        vertices.push_back(Point());
        if (from36)
            Word();
    }
    Align(m_ar.GetPacking());

    KelDocOptions* options = m_doc.GetOptions();
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (ULONGLONG(run.first) + run.count > total)
            Refuse(CArchiveException::badIndex);
        auto* line = static_cast<KeGraphicLine*>(m_streams[i].graphic.get());
        line->SetID(m_streams[i].oldId);
        for (DWORD v = 0; v < run.count; ++v)
            line->AddVertx(vertices[run.first + v], TRUE);
        // Pen codes 0 to 4 are the dashes; a heavy solid pen is the thick style.
        const BYTE low = BYTE(run.pen & 0xFF);
        UINT type = 1;
        if (low == 0 && (run.pen >> 8) != 0)
            type = 6;
        else if (low <= 4)
            type = UINT(low) + 1;
        KelLineStyle* style = options->FindOrCreateWinPenLineStyle(type);
        line->SetBaseStyle(style);
        if (run.tick != 0 && style) {
            KelLineStyle ticked(style);
            ticked.SetTickType(run.tick);
            line->SetUsedStyle(&ticked);
        }
    }
}

void OldDwgLoader::ReadArrows()
{
    const BOOL ids = !Before(2, 3);
    const BOOL from36 = !Before(3, 6);
    const DWORD count = BeginRecords(m_counts[1], kMinArrowBytes + (ids ? 2 : 0) + (from36 ? 2 : 0));
    m_arrows.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        Align(2);
        Made made;
        auto arrow = std::make_unique<KeGraphicArrow>();
        // Without identifiers of their own, arrows number from 1 in file order.
        made.oldId = ids ? Word() : i + 1;
        KePoint position = Point();
        made.layer = Word();
        const WORD direction = Word();
        if (from36)
            Word();
        const WORD stream = Word();
        const float size = FiniteFloat(Double());

        arrow->SetID(made.oldId);
        arrow->SetScale(size, size);
        const short orientation = KelGraphic::NormalizeOrientation(direction / 2 + 90);
        arrow->SetOrientation(orientation);
        // The old arrows stood at their middle: the tip lies half a length on.
        // Rounded as an ordinate; a huge size saturates, never overflows.
        const double shift = DoubleToOrdinate(double(size) * 40);
        auto moved = [](LONG v, double by) { return DoubleToOrdinate(double(v) + by); };
        switch (orientation) {
        case -90: position.y = moved(position.y, shift); break;
        case 0: position.x = moved(position.x, shift); break;
        case 90: position.y = moved(position.y, -shift); break;
        case 180: position.x = moved(position.x, -shift); break;
        default: break;
        }
        arrow->SetPosition(position);
        if (stream < kNoStream)
            m_noted.push_back({arrow.get(), kindStream, stream});
        made.graphic = std::move(arrow);
        m_arrows.push_back(std::move(made));
    }
}

BOOL OldDwgLoader::ReadSymbols()
{
    const BOOL from36 = !Before(3, 6);
    const DWORD count = BeginRecords(m_counts[2], kMinSymbolBytes + (from36 ? 2 : 0));
    m_symbols.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        if (from36)
            Align(2);
        Made made;
        auto symbol = std::make_unique<KeGraphicSymbol>();
        symbol->SetPosition(Point());
        made.layer = Word();
        symbol->SetOrientation(KelGraphic::NormalizeOrientation(Word()));
        Word();
        const float scale = FiniteFloat(Double());
        symbol->SetScale(scale, scale);
        made.oldId = Word();
        symbol->SetID(made.oldId);
        if (from36)
            Word();
        made.graphic = std::move(symbol);
        m_symbols.push_back(std::move(made));
    }

    KelSymLibMgr* libraries = m_doc.GetSymLibMgr();
    for (Made& made : m_symbols) {
        const KeString name = RawName(kSymDefNameChars, kSymDefNameChars);
        KelSymDef* def = nullptr;
        while (!libraries->GetSymDefByName(name, def)) {
            CString question;
            question.Format(kMissingSymDef, name.GetString());
            const int answer = AfxMessageBox(question, MB_OKCANCEL | MB_ICONQUESTION);
            m_ar.RestoreWaitCursor();
            if (answer != IDOK) {
                m_ar.Cancel();
                return FALSE;
            }
            libraries->LoadSymbolLibrary(m_doc.GetTextStyleMgr(), m_doc.GetLineStyleMgr());
        }
        made.graphic->SetBaseStyle(def);
    }
    return TRUE;
}

void OldDwgLoader::ReadTexts()
{
    const BOOL from36 = !Before(3, 6);
    const DWORD count = BeginRecords(m_counts[3], kMinTextBytes + (from36 ? 9 : 0));
    struct Font {
        WORD code, style;
        int height;
        BYTE bytes[5];
        WORD offset;
    };
    std::vector<Font> fonts;
    fonts.reserve(count);
    m_texts.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        Align(2);
        Made made;
        auto text = std::make_unique<KeGraphicText>();
        made.oldId = Word();
        text->SetID(made.oldId);
        text->SetPosition(Point());
        made.layer = Word();
        SizedInt();
        const WORD ownerKind = Word() & 7;
        if (from36)
            text->SetStringType(DWord());
        Font font{};
        font.code = Word();
        font.style = Word();
        font.height = SizedInt();
        if (from36)
            for (BYTE& b : font.bytes)
                b = Byte();
        const WORD ownerId = Word();
        font.offset = Word();
        if (ownerKind == kindSymbol || ownerKind == kindStream)
            m_noted.push_back({text.get(), BYTE(ownerKind), ownerId});
        fonts.push_back(font);
        made.graphic = std::move(text);
        m_texts.push_back(std::move(made));
    }

    const DWORD poolSize = LooseDWord();
    NeedBytes(poolSize, 1);
    std::vector<char> pool(poolSize);
    if (poolSize)
        Raw(pool.data(), poolSize);
    std::vector<KeString> faces;
    if (from36) {
        const DWORD faceCount = LooseDWord();
        NeedBytes(faceCount, kFaceChars);
        faces.reserve(faceCount);
        for (DWORD i = 0; i < faceCount; ++i)
            faces.push_back(RawName(kFaceChars, LF_FACESIZE - 1));
    }

    m_pTexts = m_doc.GetTextStyleMgr();
    KeString tempName("TempTextStyle");
    for (size_t i = 0; i < m_texts.size(); ++i) {
        const Font& f = fonts[i];
        auto* text = static_cast<KeGraphicText*>(m_texts[i].graphic.get());
        if (f.offset >= poolSize)
            Refuse(CArchiveException::badIndex);
        const char* at = pool.data() + f.offset;
        const void* end = std::memchr(at, 0, poolSize - f.offset);
        if (!end)
            Refuse(CArchiveException::badIndex);
        text->SetText(KeString(at, int(static_cast<const char*>(end) - at)));

        KeLogFont font;
        font.Empty();
        font.lfHeight = f.height;
        font.lfWeight = (f.style & 1) ? 700 : 400;
        font.lfItalic = (f.style & 2) ? 1 : 0;
        font.lfUnderline = (f.style & 4) ? 1 : 0;
        font.lfStrikeOut = (f.style & 8) ? 1 : 0;
        if (from36) {
            if (f.code >= faces.size())
                Refuse(CArchiveException::badIndex);
            font.lfCharSet = f.bytes[0];
            font.lfOutPrecision = f.bytes[1];
            font.lfClipPrecision = f.bytes[2];
            font.lfQuality = f.bytes[3];
            font.lfPitchAndFamily = f.bytes[4];
            std::strncpy(font.lfFaceName, faces[f.code], LF_FACESIZE - 1);
        } else {
            const OldFont& old = kOldFonts[f.code >= 1 && f.code <= 4 ? f.code - 1 : 4];
            font.lfCharSet = old.charSet;
            font.lfPitchAndFamily = old.pitchAndFamily;
            std::strncpy(font.lfFaceName, old.face, LF_FACESIZE - 1);
        }
        KelTextStyle temp(tempName, font, 9);   // top left
        temp.SetColor(KelTextStyle::kDefaultColor);
        text->SetUsedStyle(&temp);
        ResolveTextStyle(text);
    }
}

void OldDwgLoader::ResolveTextStyle(KelGraphicText* text)
{
    auto* used = static_cast<KelTextStyle*>(text->GetUsedStyle());
    if (!m_pTexts || !used)
        return;
    BOOL added = FALSE;
    KelTextStyle* base = m_pTexts->FindOrAddStyleLike(*used, added);
    if (added)
        m_addedStyles.push_back(base);
    text->ReplaceBaseStyle(base);
}

void OldDwgLoader::ForgetAddedStyles()
{
    if (m_bCommitted || !m_pTexts)
        return;
    // The graphics that referred to them go with this loader.
    for (KelTextStyle* style : m_addedStyles) {
        m_pTexts->GetTextStyleList().Remove(style);
        delete style;
    }
    m_addedStyles.clear();
}

void OldDwgLoader::ReadLayersAndViews()
{
    if (!Before(3, 6))
        m_activeCode = LooseWord();
    const WORD viewCount = LooseWord();
    const WORD layerCount = LooseWord();
    NeedBytes(ULONGLONG(viewCount) * kViewBytes + ULONGLONG(layerCount) * kLayerBytes, 1);
    BeginSection();
    struct ViewIndices {
        WORD layers[kViewLayerSlots];
        WORD drawLayer, used;
    };
    std::vector<ViewIndices> indices(viewCount);
    for (WORD i = 0; i < viewCount; ++i) {
        auto view = std::make_unique<KelLayerView>(RawName(kLayerNameChars, kLayerNameChars));
        for (WORD& layer : indices[i].layers)
            layer = Word();
        indices[i].drawLayer = Word();
        indices[i].used = Word();
        m_views.push_back(std::move(view));
    }
    for (WORD i = 0; i < layerCount; ++i) {
        m_layers.push_back(std::make_unique<KelLayer>(RawName(kLayerNameChars, kLayerNameChars)));
        m_layerSymbols.push_back(Word());
        Word();
    }
    for (WORD i = 0; i < viewCount; ++i) {
        const ViewIndices& v = indices[i];
        if (v.used > kViewLayerSlots || v.drawLayer >= layerCount)
            Refuse(CArchiveException::badIndex);
        for (WORD k = 0; k < v.used; ++k) {
            if (v.layers[k] >= layerCount)
                Refuse(CArchiveException::badIndex);
            m_views[i]->AddLayer(m_layers[v.layers[k]].get());
        }
        m_views[i]->SetDrawLayer(m_layers[v.drawLayer].get());
    }
}

void OldDwgLoader::ReadLayerSymbols()
{
    ULONGLONG total = 0;
    for (WORD n : m_layerSymbols)
        total += n;
    NeedBytes(total, kSymDefNameChars);
    KelSymLibMgr* libraries = m_doc.GetSymLibMgr();
    for (size_t i = 0; i < m_layers.size(); ++i)
        for (WORD k = 0; k < m_layerSymbols[i]; ++k) {
            const KeString name = RawName(kSymDefNameChars, kSymDefNameChars);
            // A layer offers what the libraries hold; nobody is asked for the rest.
            KelSymDef* def = nullptr;
            if (libraries->GetSymDefByName(name, def) && def) {
                m_layers[i]->AddSymDef(def);
                m_layers[i]->MaintainActiveSymDef();
            }
        }
}

void OldDwgLoader::CheckLayers() const
{
    for (const auto* list : {&m_streams, &m_arrows, &m_symbols, &m_texts})
        for (const Made& made : *list)
            if (made.layer >= m_layers.size())
                Refuse(CArchiveException::badIndex);
}

// ---- The whole file read

void OldDwgLoader::EncloseAll(KelView* view)
{
    auto enclose = [this](Kel2Draw& draw) {
        for (const auto* list : {&m_streams, &m_arrows, &m_symbols, &m_texts})
            for (const Made& made : *list) {
                KeRect r = made.graphic->GetDisplayEnclosure();
                made.graphic->CalculateDisplayEnclosure(&draw, r);
                made.graphic->SetDisplayEnclosure(r);
            }
    };
    if (view) {
        KeClientDC dc(view, TRUE);
        Kel2Draw draw(&dc, view->GetOptions());
        enclose(draw);
    } else {
        // A document without a view (an embedded object's, a test's)
        // measures at the screen's resolution with the options of a new view.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        KelOptions options;
        options.SetDocOptions(m_doc.GetOptions());
        Kel2Draw draw(&dc, &options);
        enclose(draw);
    }
}

void OldDwgLoader::Renumber()
{
    // Symbols keep their identifiers; those without one get fresh ones
    // above the largest, in file order.
    DWORD largest = 0;
    for (const Made& made : m_symbols)
        largest = std::max(largest, made.oldId);
    for (const Made& made : m_symbols)
        if (made.oldId == 0)
            made.graphic->SetID(++largest);
    DWORD base = largest + 1;
    auto shift = [](std::vector<Made>& list, DWORD base) {
        DWORD top = 0;
        for (Made& made : list) {
            made.graphic->SetID(made.oldId + base);
            top = std::max(top, made.oldId + base);
        }
        return list.empty() ? base : top + 1;
    };
    const DWORD streamBase = base;
    const DWORD arrowBase = shift(m_streams, streamBase);
    const DWORD textBase = shift(m_arrows, arrowBase);
    const DWORD afterTexts = shift(m_texts, textBase);
    const DWORD largestText = m_texts.empty() ? 0 : afterTexts - 1;
    DWORD next = textBase > largestText ? textBase : largestText + 1;

    // One identifier each: a later holder of an identifier gets the next
    // free one; what names it finds the first.
    std::unordered_set<DWORD> seen;
    for (auto* list : {&m_streams, &m_arrows, &m_symbols, &m_texts})
        for (Made& made : *list)
            if (!seen.insert(made.graphic->GetID()).second)
                made.graphic->SetID(next++);
    m_doc.SetBodyValues(streamBase, arrowBase, textBase, largestText);
    m_doc.SetUniqueGraphicID(next);
}

void OldDwgLoader::Associate(const LeaderIndex& byOldId)
{

    // The manager's search by leader walks its whole list, which thousands
    // of leaders would make quadratic: the associations it holds are
    // indexed once, and a leader without one gets a new one directly.
    KelGrAssociationMgr& associations = m_doc.GetAssociationMgr();
    std::unordered_map<KelGraphic*, KelGraphicAssociation*> byLeader;
    for (POSITION p = associations.GetHeadPosition(); p;)
        if (auto* a = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(associations.GetNext(p))))
            if (a->GetLeader())
                byLeader.emplace(a->GetLeader(), a);
    for (const Noted& noted : m_noted) {
        const auto found = byOldId.find(LeaderKey(noted.leaderKind, noted.leaderId));
        if (found == byOldId.end())
            continue;
        KelGraphicAssociation*& a = byLeader[found->second];
        if (!a) {
            auto created = std::make_unique<KelGraphicAssociation>();
            created->GetMembers().AddTail(found->second);
            associations.AddTail(created.get());
            a = created.release();
        }
        a->GetMembers().AddTail(noted.follower);
    }
    m_noted.clear();
}

void OldDwgLoader::Commit()
{
    KelLayerMgr* layerMgr = m_doc.GetLayerMgr();
    for (const auto* list : {&m_streams, &m_arrows, &m_symbols, &m_texts})
        for (const Made& made : *list)
            made.graphic->SetLayer(m_layers[made.layer].get());

    KelView* view = m_doc.GetActiveView();
    if (view)
        view->EffectZoomActualSize();
    EncloseAll(view);
    Renumber();
    if (view)
        view->GetOptions()->SetGridSpacing(m_units ? 127.0 : 50.0);

    // Nothing below can fail on the file: the document takes it all.
    m_doc.SetUnitsType(m_units);
    m_doc.SetPaperSize(m_paperWd, m_paperHt);
    const size_t layerCount = m_layers.size();
    const size_t viewCount = m_views.size();
    KelLayer* activeLayer = m_activeCode < layerCount ? m_layers[m_activeCode].get() : nullptr;
    KelLayerView* activeView =
        !activeLayer && m_activeCode >= 10 && size_t(m_activeCode - 10) < viewCount ? m_views[m_activeCode - 10].get()
                                                                                    : nullptr;
    for (auto& layer : m_layers) {
        layerMgr->AddNewLayer(layer.get());
        layer.release();
    }
    for (auto& v : m_views) {
        layerMgr->AddNewView(v.get());
        v.release();
    }
    if (activeLayer)
        layerMgr->SetActiveLayer(activeLayer);
    else if (activeView)
        layerMgr->SetActiveView(activeView);
    else
        layerMgr->AutoSetActiveLayer();

    if (m_pTexts) {
        if (!m_pTexts->IsThereAnyStyles())
            m_pTexts->CreateDefTextStyles();
        if (KelTextStyle* first = m_pTexts->GetDefaultTextStyle())
            m_doc.GetOptions()->SetDefaultTextStyle(first, first);
    }
    // The first graphic of each kind and old identifier; a symbol of
    // identifier 0 had none to be named by.
    LeaderIndex byOldId;
    for (const Made& made : m_streams)
        byOldId.emplace(LeaderKey(kindStream, made.oldId), made.graphic.get());
    for (const Made& made : m_symbols)
        if (made.oldId != 0)
            byOldId.emplace(LeaderKey(kindSymbol, made.oldId), made.graphic.get());

    KelGraphicList& graphics = m_doc.GetGraphicList();
    m_bCommitted = TRUE;
    for (auto* list : {&m_streams, &m_arrows, &m_symbols, &m_texts})
        for (Made& made : *list) {
            graphics.AddTail(made.graphic.get());
            made.graphic.release();
        }
    Associate(byOldId);
}

BOOL OldDwgLoader::Load()
{
    if (m_ar.IsStopped() || !m_ar.IsOK()) {
        m_ar.Cancel();
        return FALSE;
    }
    KelDocOptions* options = m_doc.GetOptions();
    options->CreateTwd16LineStyles();
    if (KelSnapMgr* snaps = options->GetSnapMgr())
        snaps->CreateDefaultSnapOptions();

    ReadPaper();
    if (m_ar.IsVersionOrBefore(2, 1))
        ReadCounts();
    ReadStreams();
    ReadArrows();
    if (!ReadSymbols())
        return FALSE;
    ReadTexts();
    ReadLayersAndViews();
    ReadLayerSymbols();
    CheckLayers();
    Commit();
    return TRUE;
}

} // namespace

BOOL KeLoadOldDrawing(KeDoc& doc, KelaArchive& ar)
{
    OldDwgLoader loader(doc, ar);
    return loader.Load();
}
