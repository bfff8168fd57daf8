// Fonts and text. Faces map to metric-compatible families installed from
// Debian, so text measures the same on every machine; metrics come from the
// fonts' design (no hinting), so a measurement on a 300-dpi attribute DC and
// the drawing on a 96-dpi screen agree in logical units.
#include "platform/intern/GdiInternal.h"
#include "platform/intern/QtHost.h"
#include "platform/intern/QtText.h"
#include "platform/TextOutRange.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include <strings.h>

namespace gdi {

namespace {

// A LOGFONT may come from a file, and a zoom multiplies its height: the
// size a font is realised at is capped so no text can make Qt build
// glyphs of unbounded size. A resource limit of ours, far above any text
// a screen or page shows.
constexpr LONG kMaxFontPixels = 8192;

// The cell height of a LOGFONT whose height is 0, as the platform's
// default font.
constexpr LONG kDefaultCellHeight = 16;

struct FaceAlias {
    const char* face;
    const char* family;
};

// The faces the system names, and the families that take their place.
const FaceAlias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"MS Sans Serif", "DejaVu Sans"},
    {"MS Shell Dlg", "DejaVu Sans"},
    {"MS Shell Dlg 2", "DejaVu Sans"},
    {"System", "DejaVu Sans"},
};

// Families we install, taken by their own names.
const char* const kInstalled[] = {
    "Liberation Sans", "Liberation Serif", "Liberation Mono",
    "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono",
};

bool SameFace(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// Design metrics at a size of 1000 pixels.
struct DesignMetrics {
    double ascent, descent, leading, average, maximum;
};

QFont BaseFont(const Font& f)
{
    QFont q(f.family);
    q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(false);
    const LONG weight = f.lf.lfWeight <= 0 ? FW_NORMAL : std::min<LONG>(f.lf.lfWeight, 1000);
    q.setWeight(QFont::Weight(weight));
    q.setItalic(f.lf.lfItalic != 0);
    q.setUnderline(f.lf.lfUnderline != 0);
    q.setStrikeOut(f.lf.lfStrikeOut != 0);
    return q;
}

// The paint device fonts are measured on: 96 dots per inch, the size in
// points being pixels * 72 / 96.
QImage& MeasureDevice()
{
    static QImage* image = new QImage(1, 1, QImage::Format_RGB32);
    return *image;
}

void SetPixelSize(QFont& q, double px, int deviceDpi)
{
    q.setPointSizeF(px * 72.0 / deviceDpi);
}

const DesignMetrics& Design(const QFont& base)
{
    static QHash<QString, DesignMetrics> cache;
    const QString key = base.key();
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QFont q = base;
    q.setUnderline(false);
    q.setStrikeOut(false);
    SetPixelSize(q, 1000, MeasureDevice().logicalDpiY());
    const QFontMetricsF fm(q, &MeasureDevice());
    DesignMetrics d{fm.ascent(), fm.descent(), fm.leading(), fm.averageCharWidth(), fm.maxWidth()};
    return *cache.insert(key, d);
}

// The family Qt will really draw with, checked against the one asked for:
// a missing font is said once, never taken silently.
QString ResolvedFamily(const QFont& q, const Font& f)
{
    const QString got = QFontInfo(q).family();
    if (got.compare(f.family, Qt::CaseInsensitive) != 0) {
        static std::set<std::string> told;
        const std::string key = f.family.toStdString();
        if (told.insert(key).second)
            std::fprintf(stderr, "font family \"%s\" for the face \"%s\" is not installed; text is drawn in \"%s\"\n",
                         key.c_str(), f.lf.lfFaceName, got.toUtf8().constData());
    }
    return got;
}

LONG RoundLength(double v)
{
    return v >= double(kMaxFontPixels) ? kMaxFontPixels : LONG(std::lround(v));
}

} // namespace

QString MapFaceToFamily(const LOGFONT& lf)
{
    char face[LF_FACESIZE];
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    face[LF_FACESIZE - 1] = '\0';
    for (const FaceAlias& a : kAliases)
        if (SameFace(face, a.face))
            return QString::fromLatin1(a.family);
    for (const char* family : kInstalled)
        if (SameFace(face, family))
            return QString::fromLatin1(family);
    // Any other face by its pitch and family.
    const int pitch = lf.lfPitchAndFamily & 0x03;
    const int family = lf.lfPitchAndFamily & 0xF0;
    if (pitch == FIXED_PITCH || family == FF_MODERN)
        return QStringLiteral("Liberation Mono");
    if (family == FF_ROMAN)
        return QStringLiteral("Liberation Serif");
    return QStringLiteral("Liberation Sans");
}

const RealizedFont& Realize(Dc& dc)
{
    const Font& f = *dc.s.font;
    const Mapping& m = dc.s.map;
    LONG height = f.lf.lfHeight == 0 ? 0 : std::max<LONG>(1, RoundLength(DeviceLengthY(m, std::fabs(double(f.lf.lfHeight)))));
    LONG width = f.lf.lfWidth == 0 ? 0 : std::max<LONG>(1, RoundLength(DeviceLengthX(m, std::fabs(double(f.lf.lfWidth)))));
    RealizedFont& r = dc.realized;
    if (r.font == f.handle && r.deviceHeight == height && r.deviceWidth == width)
        return r;

    QtHostEnsureApplication();
    QFont q = BaseFont(f);
    const DesignMetrics& d = Design(q);
    const double cell = d.ascent + d.descent;
    // Negative heights give the character height (the em), positive ones
    // the cell height (ascent and descent together).
    double em;
    if (f.lf.lfHeight < 0)
        em = height;
    else
        em = (f.lf.lfHeight > 0 ? height : kDefaultCellHeight) * 1000.0 / cell;
    em = std::clamp(em, 1.0, double(kMaxFontPixels));
    SetPixelSize(q, em, MeasureDevice().logicalDpiY());
    double stretch = 1.0;
    if (width > 0 && d.average > 0) {
        const int percent = int(std::clamp(std::lround(100.0 * width / (em * d.average / 1000.0)), 1L, 4000L));
        q.setStretch(percent);
        stretch = percent / 100.0;
    }

    TEXTMETRIC tm{};
    if (f.lf.lfHeight > 0) {
        tm.tmHeight = std::min(height, kMaxFontPixels);
        tm.tmAscent = LONG(std::lround(tm.tmHeight * d.ascent / cell));
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
    } else {
        tm.tmAscent = LONG(std::lround(em * d.ascent / 1000.0));
        tm.tmDescent = LONG(std::lround(em * d.descent / 1000.0));
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
    }
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - LONG(std::lround(em)));
    tm.tmExternalLeading = LONG(std::lround(em * d.leading / 1000.0));
    tm.tmAveCharWidth = LONG(std::lround(em * d.average / 1000.0 * stretch));
    tm.tmMaxCharWidth = LONG(std::lround(em * d.maximum / 1000.0 * stretch));
    tm.tmWeight = f.lf.lfWeight <= 0 ? FW_NORMAL : f.lf.lfWeight;
    tm.tmDigitizedAspectX = dc.caps.dpiX;
    tm.tmDigitizedAspectY = dc.caps.dpiY;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = f.lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = f.lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = f.lf.lfStrikeOut ? 1 : 0;
    const bool fixed = QFontInfo(q).fixedPitch();
    const BYTE kind = f.family.contains(QLatin1String("Mono")) ? FF_MODERN
                      : f.family.contains(QLatin1String("Serif")) ? FF_ROMAN
                                                                   : FF_SWISS;
    tm.tmPitchAndFamily = BYTE(kind | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = ANSI_CHARSET;

    r.font = f.handle;
    r.deviceHeight = height;
    r.deviceWidth = width;
    r.qfont = q;
    r.raw = QRawFont::fromFont(q);
    r.em = em;
    r.tm = tm;
    r.family = ResolvedFamily(q, f);
    return r;
}

namespace {

// Characters map one to one to glyphs, each with its own advance: no
// shaping, no kerning, as the platform's text output.
struct Run {
    QList<quint32> glyphs;
    QList<QPointF> advances;
    double width = 0;
};

Run Layout(const RealizedFont& rf, const QString& s)
{
    Run run;
    run.glyphs = rf.raw.glyphIndexesForString(s);
    run.advances = rf.raw.advancesForGlyphIndexes(run.glyphs);
    for (const QPointF& a : run.advances)
        run.width += a.x();
    return run;
}

double Advance(const RealizedFont& rf, const QString& s)
{
    return Layout(rf, s).width;
}

// Draws one run of text at a device point with the given alignment,
// optionally clipped further to a device rectangle. Text takes no raster
// operation: it is always copied. Only the characters [first, end) are
// drawn, each where the whole run puts it.
void DrawRun(Dc& dc, QPoint at, const QString& text, UINT align, const QRect* clip, bool opaque,
             int first = 0, int end = -1)
{
    const RealizedFont& rf = Realize(dc);
    QRegion region;
    if (dc.s.hasClip || clip) {
        region = EffectiveClip(dc);
        if (clip)
            region = region.intersected(*clip);
        if (region.isEmpty())
            return;
    }
    Run run = Layout(rf, text);
    const int w = int(std::lround(run.width));
    int x0 = 0;
    if ((align & TA_CENTER) == TA_CENTER)
        x0 = -(w / 2);
    else if (align & TA_RIGHT)
        x0 = -w;
    int baseline = rf.tm.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (align & TA_BOTTOM)
        baseline = -rf.tm.tmDescent;

    const int count = int(run.glyphs.size());
    end = end < 0 ? count : std::min(end, count);
    first = std::clamp(first, 0, end);
    // The part's stretch of the run, rounded as the whole run's width is,
    // so that the parts of a run tile its box.
    QList<QPointF> positions;
    positions.reserve(end - first);
    double x = 0, from = 0;
    for (int i = 0; i < count; ++i) {
        if (i == first)
            from = x;
        if (i == end)
            break;
        if (i >= first)
            positions.append(QPointF(x0 + x, baseline));
        x += run.advances[i].x();
    }
    if (first == count)
        from = x;
    const int left = x0 + int(std::lround(from));
    const int partWidth = int(std::lround(x)) - int(std::lround(from));

    QPainter p(dc.Surface());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    if (!region.isEmpty())
        p.setClipRegion(region);
    p.translate(at);
    if (dc.s.font->lf.lfEscapement != 0)
        p.rotate(-dc.s.font->lf.lfEscapement / 10.0);   // tenths of a degree, counter-clockwise
    {
        // Glyphs may reach beyond their advances and the cell (italics,
        // accents): a margin of a cell's height all round.
        const int m = std::max(1, int(rf.tm.tmHeight));
        const QRect cell(left - m, baseline - rf.tm.tmAscent - m, std::max(0, partWidth) + 2 * m,
                         rf.tm.tmHeight + 2 * m);
        QRect box = p.transform().mapRect(QRectF(cell)).toAlignedRect().intersected(dc.Surface()->rect());
        if (!region.isEmpty())
            box = box.intersected(region.boundingRect());
        NoteDrawn(dc, box);
    }
    if (opaque && partWidth > 0)
        p.fillRect(QRect(left, baseline - rf.tm.tmAscent, partWidth, rf.tm.tmHeight), QColor::fromRgb(ToPixel(dc.s.bkColour)));
    if (positions.isEmpty())
        return;
    QGlyphRun glyphs;
    glyphs.setRawFont(rf.raw);
    glyphs.setGlyphIndexes(run.glyphs.mid(first, end - first));
    glyphs.setPositions(positions);
    const QColor ink = QColor::fromRgb(ToPixel(dc.s.textColour));
    p.setPen(ink);
    p.drawGlyphRun(QPointF(0, 0), glyphs);
    // Underline and strike-out in the text's own direction, as wide as the
    // text and as thick as the font says.
    const int thickness = std::max(1, int(std::lround(rf.raw.lineThickness())));
    if (dc.s.font->lf.lfUnderline)
        p.fillRect(QRect(left, baseline + std::max(1, int(std::lround(rf.raw.underlinePosition()))), partWidth, thickness), ink);
    if (dc.s.font->lf.lfStrikeOut)
        p.fillRect(QRect(left, baseline - int(std::lround(rf.raw.xHeight() / 2)), partWidth, thickness), ink);
}

QRect DeviceBox(const Dc& dc, const RECT& r)
{
    return HalfOpenRect(ToDevice(dc, r.left, r.top), ToDevice(dc, r.right, r.bottom));
}

} // namespace

} // namespace gdi

using namespace gdi;

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length)
{
    Dc* dc = FindDc(hdc);
    if (!dc || length < 0 || (!text && length > 0))
        return FALSE;
    const QString s = QtTextFromBytes(text, length);
    POINT at{x, y};
    const UINT align = dc->s.textAlign;
    if (align & TA_UPDATECP)
        at = dc->s.position;
    DrawRun(*dc, ToDevice(*dc, at.x, at.y), s, align, nullptr, dc->s.bkMode == OPAQUE);
    if (align & TA_UPDATECP) {
        const LONG w = LogicalLengthX(dc->s.map, LONG(std::lround(Advance(Realize(*dc), s))));
        if ((align & TA_CENTER) != TA_CENTER)
            dc->s.position.x += (align & TA_RIGHT) ? -w : w;
    }
    return TRUE;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT length, const INT* dx)
{
    Dc* dc = FindDc(hdc);
    if (!dc || dx || (!text && length > 0))
        return FALSE;   // character spacing is not offered
    QRect box;
    if (r)
        box = DeviceBox(*dc, *r);
    if ((options & ETO_OPAQUE) && r)
        FillDeviceRect(*dc, box, ToPixel(dc->s.bkColour));
    if (length == 0)
        return TRUE;
    const QString s = QtTextFromBytes(text, int(length));
    POINT at{x, y};
    if (dc->s.textAlign & TA_UPDATECP)
        at = dc->s.position;
    DrawRun(*dc, ToDevice(*dc, at.x, at.y), s, dc->s.textAlign, (options & ETO_CLIPPED) && r ? &box : nullptr,
            dc->s.bkMode == OPAQUE && !(options & ETO_OPAQUE));
    return TRUE;
}

BOOL TextOutRangeA(HDC hdc, int x, int y, LPCSTR text, int length, int first, int count)
{
    Dc* dc = FindDc(hdc);
    if (!dc || length < 0 || (!text && length > 0) || first < 0 || count < 0)
        return FALSE;
    const QString s = QtTextFromBytes(text, length);
    POINT at{x, y};
    if (dc->s.textAlign & TA_UPDATECP)
        at = dc->s.position;
    const int end = first > length - count ? length : first + count;
    DrawRun(*dc, ToDevice(*dc, at.x, at.y), s, dc->s.textAlign, nullptr, dc->s.bkMode == OPAQUE, first, end);
    return TRUE;
}

int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT r, UINT format)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !text || !r)
        return 0;
    const size_t n = length < 0 ? std::strlen(text) : size_t(length);
    // Lines and the '&' prefix: "&&" shows one '&', "&x" underlines x.
    std::vector<std::string> lines(1);
    std::vector<int> underline(1, -1);
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (!(format & DT_SINGLELINE) && (c == '\r' || c == '\n')) {
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
            underline.push_back(-1);
            continue;
        }
        if (c == '&' && !(format & DT_NOPREFIX)) {
            if (i + 1 < n && text[i + 1] == '&') {
                lines.back() += '&';
                ++i;
            } else if (i + 1 < n) {
                underline.back() = int(lines.back().size());
            }
            continue;
        }
        lines.back() += c;
    }
    const RealizedFont& rf = Realize(*dc);
    const int h = rf.tm.tmHeight;
    std::vector<QString> qlines;
    std::vector<int> widths;
    int widest = 0;
    for (const std::string& l : lines) {
        qlines.push_back(QtTextFromBytes(l.data(), int(l.size())));
        widths.push_back(int(std::lround(Advance(rf, qlines.back()))));
        widest = std::max(widest, widths.back());
    }
    const int count = int(lines.size());
    const LONG totalLP = LogicalLengthY(dc->s.map, h * count);
    if (format & DT_CALCRECT) {
        r->right = r->left + LogicalLengthX(dc->s.map, widest);
        r->bottom = r->top + totalLP;
        return totalLP;
    }
    const QRect box = DeviceBox(*dc, *r);
    int top = box.top();
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = int(box.top() + (Height64(box) - h) / 2);
        else if (format & DT_BOTTOM)
            top = int(LONGLONG(box.bottom()) + 1 - h);
    }
    const QRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
    for (int i = 0; i < count; ++i) {
        int left = box.left();
        if (format & DT_CENTER)
            left = int(box.left() + (Width64(box) - widths[size_t(i)]) / 2);
        else if (format & DT_RIGHT)
            left = int(LONGLONG(box.right()) + 1 - widths[size_t(i)]);
        const QPoint at(left, top + i * h);
        DrawRun(*dc, at, qlines[size_t(i)], TA_LEFT | TA_TOP, clip, dc->s.bkMode == OPAQUE);
        if (underline[size_t(i)] >= 0 && underline[size_t(i)] < qlines[size_t(i)].size()) {
            const int u = underline[size_t(i)];
            const int ux = at.x() + int(std::lround(Advance(rf, qlines[size_t(i)].left(u))));
            const int uw = int(std::lround(Advance(rf, qlines[size_t(i)].mid(u, 1))));
            QRect line(ux, at.y() + rf.tm.tmAscent + 1, std::max(uw, 1), 1);
            if (clip)
                line = line.intersected(*clip);
            FillDeviceRect(*dc, line, ToPixel(dc->s.textColour));
        }
    }
    if (format & (DT_VCENTER | DT_BOTTOM))
        return LogicalLengthY(dc->s.map, top + h * count - box.top());
    return totalLP;
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !size || length < 0 || (!text && length > 0))
        return FALSE;
    const RealizedFont& rf = Realize(*dc);
    const LONG w = LONG(std::lround(Advance(rf, QtTextFromBytes(text, length))));
    *size = SIZE{LogicalLengthX(dc->s.map, w), LogicalLengthY(dc->s.map, rf.tm.tmHeight)};
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRIC metrics)
{
    Dc* dc = FindDc(hdc);
    if (!dc || !metrics)
        return FALSE;
    TEXTMETRIC tm = Realize(*dc).tm;
    const Mapping& m = dc->s.map;
    for (LONG* v : {&tm.tmHeight, &tm.tmAscent, &tm.tmDescent, &tm.tmInternalLeading, &tm.tmExternalLeading})
        *v = LogicalLengthY(m, *v);
    for (LONG* v : {&tm.tmAveCharWidth, &tm.tmMaxCharWidth, &tm.tmOverhang})
        *v = LogicalLengthX(m, *v);
    *metrics = tm;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int size, LPSTR name)
{
    Dc* dc = FindDc(hdc);
    if (!dc)
        return 0;
    const CString family = QtTextToBytes(Realize(*dc).family);
    if (!name)
        return family.GetLength() + 1;
    if (size <= 0)
        return 0;
    const size_t n = std::min(size_t(family.GetLength()), size_t(size - 1));
    std::memcpy(name, family.GetString(), n);
    name[n] = '\0';
    return int(n) + 1;
}

namespace {

// What the enumeration offers, in this order: the faces the system names,
// when the family standing in for them is installed, then our own families.
// Only these, so every machine enumerates the same list.
struct EnumeratedFace {
    const char* face;
    const char* family;   ///< the installed family that draws it
    BYTE pitchAndFamily;
    DWORD fontType;
};

const EnumeratedFace kEnumerated[] = {
    {"Arial", "Liberation Sans", VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE},
    {"Courier New", "Liberation Mono", FIXED_PITCH | FF_MODERN, TRUETYPE_FONTTYPE},
    {"Times New Roman", "Liberation Serif", VARIABLE_PITCH | FF_ROMAN, TRUETYPE_FONTTYPE},
    {"MS Sans Serif", "DejaVu Sans", VARIABLE_PITCH | FF_SWISS, RASTER_FONTTYPE},
    {"Liberation Sans", "Liberation Sans", VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE},
    {"Liberation Serif", "Liberation Serif", VARIABLE_PITCH | FF_ROMAN, TRUETYPE_FONTTYPE},
    {"Liberation Mono", "Liberation Mono", FIXED_PITCH | FF_MODERN, TRUETYPE_FONTTYPE},
    {"DejaVu Sans", "DejaVu Sans", VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE},
    {"DejaVu Serif", "DejaVu Serif", VARIABLE_PITCH | FF_ROMAN, TRUETYPE_FONTTYPE},
    {"DejaVu Sans Mono", "DejaVu Sans Mono", FIXED_PITCH | FF_MODERN, TRUETYPE_FONTTYPE},
};

constexpr LONG kEnumeratedCellHeight = 16;

bool g_catalogueReplaced = false;
std::vector<std::string> g_catalogue;   ///< the faces tests enumerate instead

} // namespace

void SetEnumeratedFontFamilies(const char* const* faces, int count)
{
    g_catalogueReplaced = faces != nullptr;
    g_catalogue.clear();
    for (int i = 0; faces && i < count; ++i)
        g_catalogue.emplace_back(faces[i]);
}

int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM data)
{
    if (!FindDc(hdc) || !proc)
        return 0;
    QtHostEnsureApplication();
    const QStringList installed = QFontDatabase::families();
    std::vector<EnumeratedFace> replaced;
    for (const std::string& face : g_catalogue)
        replaced.push_back({face.c_str(), "", VARIABLE_PITCH | FF_SWISS, TRUETYPE_FONTTYPE});
    int result = 0;
    for (const EnumeratedFace& e : g_catalogueReplaced ? replaced : std::vector<EnumeratedFace>(std::begin(kEnumerated), std::end(kEnumerated))) {
        if (family && !SameFace(family, e.face))
            continue;
        if (!g_catalogueReplaced && !installed.contains(QString::fromLatin1(e.family)))
            continue;
        LOGFONT lf{};
        lf.lfHeight = kEnumeratedCellHeight;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = OUT_STROKE_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = DRAFT_QUALITY;
        lf.lfPitchAndFamily = e.pitchAndFamily;
        std::strncpy(lf.lfFaceName, e.face, LF_FACESIZE - 1);

        TEXTMETRIC tm{};
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(hdc, font);
        GetTextMetricsA(hdc, &tm);
        SelectObject(hdc, old);
        DeleteObject(font);

        result = proc(&lf, &tm, e.fontType, data);
        if (result == 0)
            break;
    }
    return result;
}
