// The compiler of text symbol libraries (".sym"): one statement a line,
// millimetres in the file, 0.1 mm in the library, y growing upwards.
// Every byte comes from outside: copies are bounded, numbers are read in
// the C locale whatever the process's is, values that do not fit are
// reported, and includes cannot loop or nest without end.
#include "diagcore/model/KelSymbolLibrary.h"

#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"

#include "platform/wingdi.h"
#include "uibase/KeHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

// Resource limits, not format maxima.
constexpr int kMaxLine = 254;
constexpr int kMaxIncludeDepth = 16;
// The format's own bounds of what is kept of a token.
constexpr size_t kKeywordChars = 6;
// The longest pen word, "dashdot", has 7 letters; a longer token is cut to that, so "dashdotted"
// also reads as dashdot.
constexpr size_t kPenChars = 7;
constexpr size_t kFaceChars = LF_FACESIZE - 1;
constexpr size_t kTextChars = 255;
constexpr size_t kAnyChars = 255;
constexpr WORD kMaxWidth = 10;

// Each value is the index of its row in kRows, so both lists must keep the same order;
// CompileStream switches on the row number it found.
enum Keyword {
    kwInclude, kwDefine, kwEnclose, kwFillColour, kwBeginDraw, kwEndDraw, kwEndDef, kwSnap, kwTag, kwOffset,
    kwCircle, kwLine, kwArc, kwRect, kwTriangle, kwFill, kwXArc, kwYArc, kwEllipse, kwSpecSheet, kwStatic,
};

struct Row {
    const char* keyword;
    bool string;   ///< one string token
    int numbers;   ///< else this many numbers
    bool pen;      ///< a pen and a width follow
};

const Row kRows[] = {
    {"includ", true, 0, false}, {"define", true, 0, false}, {"enclos", false, 2, false},
    {"fillco", true, 0, false}, {"begind", false, 0, false}, {"enddra", false, 0, false},
    {"enddef", false, 0, false}, {"snap", false, 2, false},  {"tag", false, 2, false},
    {"offset", false, 2, false}, {"circle", false, 3, true},  {"line", false, 4, true},
    {"arc", false, 8, true},     {"rectan", false, 4, true},  {"triang", false, 6, true},
    {"fill", false, 2, false},   {"xarc", false, 8, true},    {"yarc", false, 8, true},
    {"ellips", false, 4, true},  {"specsh", true, 0, false},  {"static", false, 4, false},
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

int DefaultHook(const KelCompileReport& report)
{
    KelSymbolLibrary::GetCompileReports().push_back(report);
    return 0;
}

// Shared by every compilation in the process and never null, since SetCompileHook puts the default
// in place of a null; it is called untested.
KelCompileHook g_hook = &DefaultHook;

// One file's compilation: its reader, its place in the include chain and
// the value a number token without a number takes.
struct Compilation {
    std::istream& in;
    std::string path;
    std::vector<std::string>& chain;   ///< files being compiled, outermost first
    int line = 0;
    // Carries over from one statement to the next within a file; an included file starts again at
    // 0.
    LONG lastNumber = 0;
    bool stop = false;

    // A hook answer of 2 sets stop, which CompileStream tests before it reads the next line, so
    // the statement in hand still runs its course.
    BOOL Report(int code, const std::string& token = std::string())
    {
        KelCompileReport r{code, line, KeString(token.c_str()), KeString(path.c_str())};
        if (g_hook(r) == 2)
            stop = true;
        return FALSE;
    }
};

// A line of at most kMaxLine characters; a longer one goes on as the
// next. CR LF ends a line as LF does.
bool ReadLine(std::istream& in, std::string& out)
{
    out.clear();
    int c = 0;
    bool any = false;
    while ((c = in.get()) != EOF) {
        any = true;
        if (c == '\n')
            break;
        out += char(c);
        if (int(out.size()) >= kMaxLine)
            break;
    }
    if (!out.empty() && out.back() == '\r' && c == '\n')
        out.pop_back();
    return any;
}

} // namespace

// Without the cast, bytes from 0x80 would be negative where char is signed and count as
// separators. NUL counts as one too, so the scanning loops test for the end first.
BOOL KelSymbolLibrary::IsTokenSeparator(char c)
{
    return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == 0x7F;
}

// Takes one token and returns where the next one starts, or the end of the line. From "snap 10,20
// ; x" successive calls give snap, 10 and 20, then an empty token. Characters past maxLength are
// dropped but still passed over, so the next call does not start inside this token.
const char* KelSymbolLibrary::GetNextToken(const char* source, std::string& token, size_t maxLength)
{
    token.clear();
    while (*source && IsTokenSeparator(*source))
        ++source;
    if (*source == ';')
        return source + std::strlen(source);   // a comment to the end of the line
    if (*source == '"') {
        ++source;
        while (*source && *source != '"') {
            if (token.size() < maxLength)
                token += *source;
            ++source;
        }
        if (*source == '"')
            ++source;
    } else {
        while (*source && !IsTokenSeparator(*source) && *source != '"' && *source != ';') {
            if (token.size() < maxLength)
                token += *source;
            ++source;
        }
    }
    while (*source && IsTokenSeparator(*source))
        ++source;
    if (*source == ';')
        return source + std::strlen(source);
    return source;
}

// Turns the two characters \n, or \r, into a single CR. Other backslashes stay, and a doubled one
// is no escape: in \\n the first is kept and the second still makes a CR with the n.
void KelSymbolLibrary::ConvertTextEscapes(std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            out += '\r';
            ++i;
        } else {
            out += text[i];
        }
    }
    text = out;
}

void KelSymbolLibrary::MakeLowerCase(std::string& text)
{
    for (char& c : text)
        c = Lower(c);
}

// Moves source past both tokens. With no pen token it answers FALSE and leaves solid and width 0,
// so a width can only follow a pen.
BOOL KelSymbolLibrary::ReadPenAndWidth(const char*& source, SHORT& pen, WORD& width)
{
    pen = 0;
    width = 0;
    std::string token;
    source = GetNextToken(source, token, kPenChars);
    if (token.empty())
        return FALSE;
    // The position is the pen number that FindOrCreatePenLineStyle looks up in its own table; a
    // word not listed leaves pen at 0, solid.
    static const char* const kPens[] = {"solid", "dash", "dot", "dashdot", "dashdd"};
    MakeLowerCase(token);
    for (SHORT i = 0; i < SHORT(std::size(kPens)); ++i)
        if (token == kPens[i])
            pen = i;
    source = GetNextToken(source, token, kAnyChars);
    unsigned long value = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            break;
        // Stopping at a million keeps a long run of digits from overflowing. Only leading digits
        // count: 3mm gives 3, and 25 is cut to 10 below.
        value = std::min<unsigned long>(value * 10 + unsigned(c - '0'), 1000000);
    }
    width = WORD(std::min<unsigned long>(value, kMaxWidth));
    return TRUE;
}

KelCompileHook KelSymbolLibrary::SetCompileHook(KelCompileHook hook)
{
    KelCompileHook old = g_hook;
    g_hook = hook ? hook : &DefaultHook;
    return old;
}

std::vector<KelCompileReport>& KelSymbolLibrary::GetCompileReports()
{
    static std::vector<KelCompileReport> reports;
    return reports;
}

namespace {

// A number token in the C locale (from its start, as "%lf" reads), times
// 10, rounded; a token without a number takes the last value. FALSE when
// the value does not fit.
bool ReadNumber(const char*& source, Compilation& c, LONG& out, std::string& token)
{
    source = KelSymbolLibrary::GetNextToken(source, token, kAnyChars);
    const char* begin = token.c_str();
    const char* end = begin + token.size();
    if (begin != end && *begin == '+')
        ++begin;
    double v = 0;
    const auto [ptr, error] = std::from_chars(begin, end, v);
    if (error == std::errc::result_out_of_range)
        return false;
    if (error != std::errc() || ptr == begin) {
        out = c.lastNumber;
        return true;
    }
    // Millimetres to tenths: 12.34 becomes 123.4 and then 123. from_chars also accepts inf and
    // nan, which the finite test stops. As the bound is the same on both sides, the smallest
    // 32-bit value cannot come out and callers may negate the result.
    const double tenfold = v * 10;
    if (!std::isfinite(tenfold) || std::fabs(tenfold) > double(std::numeric_limits<int32_t>::max()))
        return false;
    out = c.lastNumber = DoubleToInt(tenfold);
    return true;
}

// Turns y over and then sorts the two corners, so they may be given in either order. Corners
// 100,200 and 50,0 give left 50, top -200, right 100, bottom 0.
KeRect Ordered(LONG x1, LONG y1, LONG x2, LONG y2)
{
    return KeRect(std::min(x1, x2), std::min(-y1, -y2), std::max(x1, x2), std::max(-y1, -y2));
}

} // namespace

// Runs the statements of one stream, building each definition in working. An unknown keyword or a
// number that does not fit costs only its line; a failed include, or a block still open at the
// end, makes the result FALSE. Definitions already added stay in the library even then.
BOOL KelSymbolLibrary::CompileStream(std::istream& in, const std::string& path, std::vector<std::string>& chain,
                                     KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    Compilation c{in, path, chain};
    std::unique_ptr<KelSymDef> working;
    bool inDef = false, inDraw = false, noName = false;
    BOOL result = TRUE;
    KelLineStyle scratch;
    std::string raw, token;
    while (!c.stop && result && ReadLine(in, raw)) {
        ++c.line;
        const char* p = GetNextToken(raw.c_str(), token, kAnyChars);
        if (token.empty())
            continue;
        std::string keyword = token.substr(0, kKeywordChars);
        MakeLowerCase(keyword);
        int row = -1;
        for (int i = 0; i < int(std::size(kRows)) && row < 0; ++i)
            if (keyword == kRows[i].keyword)
                row = i;
        if (row < 0) {
            c.Report(KelCompileReport::unknownKeyword, token);
            continue;
        }
        const Row& r = kRows[row];
        std::string argument;
        // Eight is the most numbers a row of kRows asks for (the arcs); a longer row needs a
        // larger array.
        LONG n[8] = {};
        bool fits = true;
        if (r.string) {
            p = GetNextToken(p, argument, kAnyChars);
        } else {
            for (int i = 0; i < r.numbers && fits; ++i)
                fits = ReadNumber(p, c, n[i], token);
        }
        if (!fits) {
            c.Report(KelCompileReport::unknownKeyword, token);
            continue;
        }
        SHORT pen = 0;
        WORD width = 0;
        if (r.pen)
            ReadPenAndWidth(p, pen, width);

        KelSLPrimitive* made = nullptr;
        switch (row) {
        // A relative name is taken from the folder of the including file. The included file shares
        // the library and the chain but has its own working definition, so it cannot add to the
        // one open here; if it fails, this file ends too.
        case kwInclude: {
            std::filesystem::path target(argument);
            if (target.is_relative())
                target = std::filesystem::path(path).parent_path() / target;
            result = LoadSymbolLibraryFrom(target.string(), chain, text, line, &c.line, &c.path);
            break;
        }
        // A define before enddef is reported, and the unfinished definition is lost when working
        // is replaced.
        case kwDefine:
            if (inDef)
                c.Report(KelCompileReport::defineInDefinition);
            inDef = true;
            working = std::make_unique<KelSymDef>();
            if (!argument.empty()) {
                working->SetName(argument.c_str());
                noName = false;
            } else {
                // noName stays set until a define with a name: meanwhile the block statements
                // report nothing and enddef adds nothing.
                c.Report(KelCompileReport::defineWithoutName);
                noName = true;
            }
            break;
        // The flag serves the reports and the check at the end; shapes are taken outside a drawing
        // block too.
        case kwBeginDraw:
            if (!noName) {
                if (inDraw)
                    c.Report(KelCompileReport::beginDrawInBlock);
                inDraw = true;
            }
            break;
        case kwEndDraw:
            if (!noName) {
                if (!inDraw)
                    c.Report(KelCompileReport::endDrawOutsideBlock);
                inDraw = false;
            }
            break;
        case kwEndDef:
            if (!noName) {
                // The library gets a copy, and working lives on until the next define. A
                // definition without primitives is dropped with no report.
                if (inDef) {
                    if (working && working->IsAnyPrimitives())
                        AddSymDef(new KelSymDef(working.get()));
                } else {
                    c.Report(KelCompileReport::endDefOutsideDefinition);
                }
            }
            // An unnamed definition closes too, or every one would end
            // the file in error.
            inDraw = inDef = false;
            break;
        case kwSnap:
            if (working)
                working->AddSnapPoint(KePoint(n[0], -n[1]));
            break;
        // Centre and radius become a square box: "circle 10 20 5" arrives as 100, 200, 50 and
        // gives 50, -250, 150, -150.
        case kwCircle:
            made = new KelSLPEllipse(KeRect(n[0] - n[2], -n[1] - n[2], n[0] + n[2], -n[1] + n[2]));
            break;
        case kwLine:
            made = new KelSLPLine(KePoint(n[0], -n[1]), KePoint(n[2], -n[3]));
            break;
        case kwArc:
        case kwXArc:
        case kwYArc:
            made = new KelSLPArc(Ordered(n[0], n[1], n[2], n[3]), KePoint(n[4], -n[5]), KePoint(n[6], -n[7]));
            break;
        case kwRect:
            made = new KelSLPRect(Ordered(n[0], n[1], n[2], n[3]));
            break;
        case kwTriangle:
            made = new KelSLPTriangle(KePoint(n[0], -n[1]), KePoint(n[2], -n[3]), KePoint(n[4], -n[5]));
            break;
        case kwEllipse:
            made = new KelSLPEllipse(Ordered(n[0], n[1], n[2], n[3]));
            break;
        case kwSpecSheet:
            if (working)
                working->SetSpecShtName(argument.c_str());
            break;
        case kwStatic: {
            std::string shown, face, first, second, letters;
            p = GetNextToken(p, shown, kTextChars);
            ConvertTextEscapes(shown);
            p = GetNextToken(p, face, kFaceChars);
            p = GetNextToken(p, first, kAnyChars);
            p = GetNextToken(p, second, kAnyChars);
            p = GetNextToken(p, letters, kAnyChars);
            WORD vertical = KelTextStyle::bitTop, horizontal = KelTextStyle::bitLeft;
            // Each word is tried against both groups, so their order does not matter; an unknown
            // or missing word leaves top and left.
            for (std::string word : {first, second}) {
                MakeLowerCase(word);
                if (word == "vcentre")
                    vertical = KelTextStyle::bitVCentre;
                else if (word == "bottom")
                    vertical = KelTextStyle::bitBottom;
                else if (word == "baseline")
                    vertical = KelTextStyle::bitBaseline;
                else if (word == "hcentre")
                    horizontal = KelTextStyle::bitHCentre;
                else if (word == "right")
                    horizontal = KelTextStyle::bitRight;
            }
            if (!working)
                break;
            KeLogFont font;
            font.Empty();
            // A negative height asks GDI for the character height rather than the cell height; 3.5
            // mm comes as 35 and goes in as -35.
            font.lfHeight = -n[2];
            // n[3] is in tenths of a degree: 405.5 arrives as 4055, becomes 405, then 45, and is
            // stored as 450.
            font.lfEscapement = LONG(n[3] / 10 % 360 * 10);   // whole degrees; a negative angle keeps its sign
            font.lfWeight = letters.find('b') != std::string::npos ? 700 : 400;
            font.lfItalic = letters.find('i') != std::string::npos;
            font.lfStrikeOut = letters.find('s') != std::string::npos;
            font.lfUnderline = letters.find('u') != std::string::npos;
            font.lfCharSet = 1;
            std::strncpy(font.lfFaceName, face.c_str(), kFaceChars);
            auto* t = new KelSLPText(KeString(shown.c_str(), int(shown.size())), KePoint(n[0], -n[1]));
            KelTextStyle *base = nullptr, *used = nullptr;
            FindOrCreateTextStyle(text, &font, WORD(vertical | horizontal), base, used);
            t->SetStyles(base, used);
            working->AddPrimitive(t);
            break;
        }
        // The numbers of these statements have still been read, so a later token without a number
        // may take its value from them.
        default:   // read and ignored
            break;
        }
        if (made) {
            if (!working) {
                delete made;
                continue;
            }
            KelLineStyle* base = nullptr;
            FindOrCreatePenLineStyle(line, WORD(pen), width, base, scratch);
            made->SetStyles(base, base);
            working->AddPrimitive(made);
        }
    }
    if (inDef) {
        c.Report(KelCompileReport::definitionOpenAtEnd);
        result = FALSE;
    } else if (inDraw) {
        c.Report(KelCompileReport::drawingOpenAtEnd);
        result = FALSE;
    }
    return result;
}

BOOL KelSymbolLibrary::CompileSymbolLibrary(std::istream& in, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    std::vector<std::string> chain;
    return CompileStream(in, std::string(), chain, text, line);
}

BOOL KelSymbolLibrary::LoadSymbolLibrary(const KeString& path, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    std::vector<std::string> chain;
    return LoadSymbolLibraryFrom(path.GetString(), chain, text, line, nullptr, nullptr);
}

// Compiles one file as a link in the chain. A loop or too deep nesting is reported to the hook; a
// path that is no regular file or cannot be opened gives FALSE with no report. includeLine and
// includer are null for the outermost file.
BOOL KelSymbolLibrary::LoadSymbolLibraryFrom(const std::string& path, std::vector<std::string>& chain,
                                             KelTextStyleMgr* text, KelLineStyleMgr* line, const int* includeLine,
                                             const std::string* includer)
{
    std::error_code error;
    // Canonical names make two spellings of one file equal when the chain is searched.
    const std::string canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error).string();
    auto refuse = [&]() {
        KelCompileReport r{KelCompileReport::includeRefused, includeLine ? *includeLine : 0, KeString(path.c_str()),
                           KeString(includer ? includer->c_str() : "")};
        g_hook(r);
        return FALSE;
    };
    if (int(chain.size()) >= kMaxIncludeDepth)
        return refuse();
    // Only files still open count, so a file may be included twice in turn but not from within
    // itself.
    for (const std::string& open : chain)
        if (open == canonical)
            return refuse();
    // Only files: a device or a pipe named by a library could be read for
    // ever.
    if (!std::filesystem::is_regular_file(path, error))
        return FALSE;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return FALSE;
    chain.push_back(canonical);
    const BOOL ok = CompileStream(in, path, chain, text, line);
    chain.pop_back();
    return ok;
}
