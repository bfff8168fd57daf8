/*
 * Turns .rc scripts into a list of binary resource records and throws an RcError at the first
 * thing it cannot accept. CompileFile puts a file on a stack of sources; NextStatement hands out
 * its lines as tokens, carrying out includes and defines on the way, and a handler chosen by the
 * leading keyword reads any block that follows. Handlers check values and append little-endian
 * words to a record, which is stored once its id proves new. The constructor loads the shared
 * headers first, because flags and names are looked up there. Symbols and used ids persist, so
 * files compiled in turn share them.
 */
#include "tools/rc/RcCompiler.h"

#include "platform/Cp1252.h"
#include "platform/ResourceFormat.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Menu item and accelerator flags with the platform's values.
constexpr uint16_t kMfGrayed = 0x0001;
constexpr uint16_t kMfDisabled = 0x0002;
constexpr uint16_t kMfChecked = 0x0008;
constexpr uint16_t kMfPopup = 0x0010;
constexpr uint16_t kMfMenuBarBreak = 0x0020;
constexpr uint16_t kMfMenuBreak = 0x0040;
constexpr uint16_t kMfSeparator = 0x0800;
constexpr uint16_t kMfHelp = 0x4000;

constexpr uint8_t kFVirtKey = 0x01;
constexpr uint8_t kFNoInvert = 0x02;
constexpr uint8_t kFShift = 0x04;
constexpr uint8_t kFControl = 0x08;
constexpr uint8_t kFAlt = 0x10;

// Headers whose defines every source sees: styles give the flag names,
// the rest ids and keys.
const char* const kStyleHeader = "platform/WinStyles.h";
const char* const kSharedHeaders[] = {"platform/AfxRes.h", "platform/VirtualKeys.h"};

// The family limits which style names Flags accepts for a control, so an ES_ style on a BUTTON is
// refused.
struct ControlClassName {
    const char* keyword;
    uint16_t code;
    const char* family;    ///< style prefix the class accepts besides WS_
};

const ControlClassName kClasses[] = {
    {"BUTTON", rcformat::classButton, "BS_"},
    {"EDIT", rcformat::classEdit, "ES_"},
    {"STATIC", rcformat::classStatic, "SS_"},
    {"LISTBOX", rcformat::classListBox, "LBS_"},
    {"COMBOBOX", rcformat::classComboBox, "CBS_"},
    {"SCROLLBAR", rcformat::classScrollBar, "SBS_"},
};

// Low byte first, and bits above the low 16 are cut off: 0x1234 is written as 34 12.
void PutWord(std::string& out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

// Low word first, so the default dialog style 0x80C80080 becomes 80 00 C8 80.
void PutDword(std::string& out, uint32_t v)
{
    PutWord(out, v & 0xFFFF);
    PutWord(out, v >> 16);
}

// The 16-bit length counts bytes and no terminator follows, so a text can contain a zero byte
// written as an escape.
void PutText(std::string& out, const std::string& text)
{
    PutWord(out, uint32_t(text.size()));
    out += text;
}

// Changes ASCII letters only: the bytes are Windows-1252, and accented letters above 0x7F keep
// their case whatever the locale.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

const char* TypeName(uint16_t type)
{
    switch (type) {
    case rcformat::typeDialog: return "dialog";
    case rcformat::typeMenu: return "menu";
    case rcformat::typeAccelerator: return "accelerator table";
    case rcformat::typeToolbar: return "toolbar";
    case rcformat::typeBitmap: return "bitmap";
    case rcformat::typeIcon: return "icon";
    case rcformat::typeCursor: return "cursor";
    default: return "resource";
    }
}

} // namespace

// The base class is initialised first, so the message is built from f before f is moved into file.
// A line of 0 means that no line is known and leaves the number out.
RcError::RcError(std::string f, int l, const std::string& m)
    : std::runtime_error(l > 0 ? f + ":" + std::to_string(l) + ": " + m : f + ": " + m),
      file(std::move(f)), line(l), message(m)
{
}

struct RcCompiler::Source {
    std::string path;
    std::vector<std::string> lines;
    size_t next = 0;          ///< index of the next line to read
    bool inComment = false;   ///< inside a /* */ comment spanning lines
};

struct RcCompiler::Token {
    // Tells a text from a keyword: END in quotes does not close a block, and | in quotes does not
    // separate flags.
    bool quoted;
    std::string value;        ///< a quoted token's Windows-1252 bytes
};

// The style header goes through the same loader, so its names land in m_symbols first and are then
// moved to m_flags. This keeps styles and ids apart: Value does not look in m_flags, and Flags
// does not look in m_symbols.
RcCompiler::RcCompiler(std::string root) : m_root(std::move(root))
{
    LoadSharedHeader(kStyleHeader);
    m_flags = m_symbols;
    m_symbols.clear();
    for (const char* h : kSharedHeaders)
        LoadSharedHeader(h);
}

// Defined here because the stack owns Source objects through unique_ptr, and destroying them needs
// the complete type.
RcCompiler::~RcCompiler() = default;

// NextStatement runs until the whole stack is empty, so this has to start with an empty one.
// Defines are taken up inside that call; a line that comes back as a statement is an error.
void RcCompiler::LoadSharedHeader(const std::string& relative)
{
    PushSource((fs::path(m_root) / relative).string(), nullptr);
    Tokens tokens;
    if (NextStatement(tokens))
        Fail("a shared header holds only defines");
}

std::string RcCompiler::Shown(const std::string& path) const
{
    // The error_code form keeps fs::relative from throwing while a message is being built. Paths
    // under the root are shown relative to it with forward slashes, others as given.
    std::error_code ec;
    fs::path rel = fs::relative(path, m_root, ec);
    if (!ec && !rel.empty() && *rel.begin() != "..")
        return rel.generic_string();
    return path;
}

// Throws, so the code after a call can rely on the checked condition. It blames the line read
// last; a handler that has read further keeps a Place and uses FailAt.
void RcCompiler::Fail(const std::string& message) const
{
    FailAt(m_last, message);
}

void RcCompiler::FailAt(const Place& place, const std::string& message) const
{
    throw RcError(place.file, place.line, message);
}

// from is the place of the #include, or null for a file opened directly, where there is no line to
// blame.
void RcCompiler::PushSource(const std::string& path, const Place* from)
{
    std::string canonical = path;
    std::error_code ec;
    fs::path c = fs::weakly_canonical(path, ec);
    if (!ec)
        canonical = c.string();
    if (m_once.count(canonical))
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (from)
            FailAt(*from, "cannot read '" + Shown(path) + "'");
        throw RcError(Shown(path), 0, "cannot read the file");
    }
    auto src = std::make_unique<Source>();
    src->path = canonical;
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary, so CRLF line ends leave a CR behind.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        src->lines.push_back(line);
    }
    // Stops files that include each other. The outermost file and 32 nested includes fit; the next
    // one finds 33 on the stack and fails.
    if (m_stack.size() > 32 && from)
        FailAt(*from, "includes nested too deeply");
    m_filesRead.push_back(canonical);
    m_stack.push_back(std::move(src));
}

// Takes the .rc files directly inside the folder, not those in subfolders. They are sorted because
// directory order is unspecified, and the order decides how records are arranged and which of two
// duplicates is reported.
void RcCompiler::CompileFolder(const std::string& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".rc")
            files.push_back(e.path().string());
    if (ec)
        throw RcError(Shown(folder), 0, "cannot read the folder");
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        CompileFile(f);
}

// Each turn takes the head line of a statement, and the handler consumes the lines up to its END,
// so the next turn starts after the block. Keywords are case-sensitive.
void RcCompiler::CompileFile(const std::string& path)
{
    PushSource(path, nullptr);
    Tokens t;
    while (NextStatement(t)) {
        const std::string& kw = t[0].value;
        if (t[0].quoted)
            Fail("a statement cannot begin with a text");
        else if (kw == "STRINGTABLE")
            StringTable(t);
        else if (kw == "DIALOG")
            Dialog(t);
        else if (kw == "MENU")
            Menu(t);
        else if (kw == "ACCELERATORS")
            Accelerators(t);
        else if (kw == "TOOLBAR")
            Toolbar(t);
        else if (kw == "BITMAP")
            Image(t, rcformat::typeBitmap);
        else if (kw == "ICON")
            Image(t, rcformat::typeIcon);
        else if (kw == "CURSOR")
            Image(t, rcformat::typeCursor);
        else
            Fail("unknown statement '" + kw + "'");
    }
}

// The next line with tokens, across includes; preprocessor lines are
// handled here. False at the end of the outermost file.
bool RcCompiler::NextStatement(Tokens& tokens)
{
    // An included file is read to its end before its includer goes on. Handlers see one stream of
    // lines, so a block may begin in one file and end in another.
    while (!m_stack.empty()) {
        Source& s = *m_stack.back();
        if (s.next >= s.lines.size()) {
            m_stack.pop_back();
            continue;
        }
        std::string line = s.lines[s.next++];
        // Set ahead of parsing so that errors name this line. next has just been advanced, so it
        // equals the line's number counted from 1.
        m_last = Place{Shown(s.path), int(s.next)};
        size_t i = line.find_first_not_of(" \t");
        // A # starts a directive when it is the first character after blanks and outside a
        // comment; elsewhere it is an ordinary part of a token.
        if (!s.inComment && i != std::string::npos && line[i] == '#') {
            Preprocess(line.substr(i));
            continue;
        }
        tokens = Tokenize(line);
        if (!tokens.empty())
            return true;
    }
    return false;
}

// The rest after # is tokenised like a statement, so blanks after # and trailing comments are
// allowed. #ifndef and #endif have no effect: the lines between them are read whatever is defined.
void RcCompiler::Preprocess(const std::string& line)
{
    Tokens t = Tokenize(line.substr(1));
    if (t.empty())
        Fail("empty directive");
    const std::string& d = t[0].value;
    if (d == "include") {
        if (t.size() != 2 || !t[1].quoted)
            Fail("expected #include \"file\"");
        // The folder of the including file is tried first, then the root.
        fs::path here = fs::path(m_stack.back()->path).parent_path();
        fs::path p = here / t[1].value;
        if (!fs::exists(p))
            p = fs::path(m_root) / t[1].value;
        Place from = m_last;
        PushSource(p.string(), &from);
    } else if (d == "define") {
        // The name is accepted but not stored, so using it later as a value fails as undefined.
        if (t.size() == 2)
            return;                     // an include guard
        if (t.size() != 3 || t[1].quoted)
            Fail("expected #define NAME number");
        // Number and not Value, so a define cannot refer to another define.
        int64_t v = Number(t[2], "defined value");
        auto [it, fresh] = m_symbols.emplace(t[1].value, v);
        if (!fresh && it->second != v)
            Fail("'" + t[1].value + "' is defined again with another value");
    } else if (d == "pragma" && t.size() == 2 && t[1].value == "once") {
        m_once.insert(m_stack.back()->path);
    } else if ((d == "ifndef" && t.size() == 2) || (d == "endif" && t.size() == 1)) {
        // include guards; nothing else is conditional here
    } else {
        Fail("unsupported directive '#" + d + "'");
    }
}

// Splits a line into bare words, | signs and texts. The comment state lives in the source, so a
// comment left open here makes the following lines of that file be skipped until it closes.
RcCompiler::Tokens RcCompiler::Tokenize(const std::string& line)
{
    Tokens out;
    Source& s = *m_stack.back();
    size_t i = 0, n = line.size();
    // Code points of the line, checked as UTF-8 first so that every later
    // message about a character can name it.
    auto decode = [&](size_t& k) -> uint32_t {
        unsigned char c = line[k];
        if (c < 0x80) {
            ++k;
            return c;
        }
        // The lead byte gives the length. A stray continuation byte gives 0 and is refused, as is
        // a sequence that runs past the end of the line.
        int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (len == 0 || k + len > n)
            Fail("invalid UTF-8");
        // Keeps the payload bits of the lead byte. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
        // 0x29 gives U+00E9.
        uint32_t cp = c & (0x7F >> len);
        for (int j = 1; j < len; ++j) {
            unsigned char cc = line[k + j];
            if ((cc & 0xC0) != 0x80)
                Fail("invalid UTF-8");
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point for each length, indexed by the length, so an encoding longer than
        // needed is refused, such as C0 80 for 0. Surrogates and values above U+10FFFF fail the
        // same test.
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            Fail("invalid UTF-8");
        k += len;
        return cp;
    };
    while (i < n) {
        if (s.inComment) {
            size_t e = line.find("*/", i);
            if (e == std::string::npos)
                return out;
            s.inComment = false;
            i = e + 2;
            continue;
        }
        char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '/' && i + 1 < n && line[i + 1] == '/') {
            break;
        } else if (c == '/' && i + 1 < n && line[i + 1] == '*') {
            s.inComment = true;
            i += 2;
        } else if (c == '|') {
            out.push_back(Token{false, "|"});
            ++i;
        } else if (c == '"') {
            ++i;
            std::string text;
            bool closed = false;
            while (i < n) {
                if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                }
                if (line[i] == '\\') {
                    if (i + 1 >= n)
                        break;
                    char e = line[i + 1];
                    i += 2;
                    switch (e) {
                    case 'n': text += '\n'; break;
                    case 't': text += '\t'; break;
                    case 'r': text += '\r'; break;
                    case 'a': text += '\a'; break;
                    case 'b': text += '\b'; break;
                    case 'f': text += '\f'; break;
                    case 'v': text += '\v'; break;
                    case '\\': text += '\\'; break;
                    case '"': text += '"'; break;
                    case '\'': text += '\''; break;
                    case 'x': {
                        int v = 0, digits = 0;
                        // Two digits at most, so \x41B is the byte 0x41 followed by the letter B.
                        // The byte goes in as it is, with no conversion.
                        while (digits < 2 && i < n && std::isxdigit((unsigned char)line[i])) {
                            char h = line[i++];
                            v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                            ++digits;
                        }
                        if (digits == 0)
                            Fail("\\x without hex digits");
                        text += char(v);
                        break;
                    }
                    default:
                        if (e >= '0' && e <= '7') {
                            int v = e - '0', digits = 1;
                            // Three digits at most, counting the first: \101 gives 65, while \400
                            // gives 256, which does not fit a byte.
                            while (digits < 3 && i < n && line[i] >= '0' && line[i] <= '7') {
                                v = v * 8 + (line[i++] - '0');
                                ++digits;
                            }
                            if (v > 0xFF)
                                Fail("octal escape above \\377");
                            text += char(v);
                        } else {
                            Fail(std::string("unknown escape '\\") + e + "'");
                        }
                    }
                    continue;
                }
                // The source is UTF-8 but a text holds one byte a character: the euro sign, E2 82
                // AC, becomes 0x80. A character without such a byte is an error and is not
                // replaced.
                uint32_t cp = decode(i);
                int b = cp1252::CharacterByteOf(cp);
                if (b < 0) {
                    char u[16];
                    std::snprintf(u, sizeof u, "U+%04X", unsigned(cp));
                    Fail(std::string("character ") + u + " is not in Windows-1252");
                }
                text += char(b);
            }
            if (!closed)
                Fail("unterminated text");
            out.push_back(Token{true, text});
        } else {
            size_t start = i;
            while (i < n) {
                char d = line[i];
                if (d == ' ' || d == '\t' || d == '"' || d == '|' ||
                    (d == '/' && i + 1 < n && (line[i + 1] == '/' || line[i + 1] == '*')))
                    break;
                if ((unsigned char)d >= 0x80) {
                    // Decoding a copy of the index reports broken UTF-8 as such before the general
                    // message for a character in the wrong place.
                    size_t k = i;
                    decode(k);
                    Fail("unexpected character outside a text");
                }
                ++i;
            }
            out.push_back(Token{false, line.substr(start, i - start)});
        }
    }
    return out;
}

// Takes decimal or 0x hexadecimal with an optional minus and L or U suffixes. A leading zero does
// not mean octal, so 010 is 10. Magnitudes go up to 0xFFFFFFFF.
int64_t RcCompiler::Number(const Token& t, const char* what) const
{
    if (t.quoted)
        Fail(std::string("expected a number for the ") + what);
    std::string s = t.value;
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        s.erase(0, 1);
    while (!s.empty() && (s.back() == 'L' || s.back() == 'l' || s.back() == 'U' || s.back() == 'u'))
        s.pop_back();
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.erase(0, 2);
    }
    // At most ten digits keep v well within int64_t: ten hexadecimal digits stay below 2^40.
    if (s.empty() || s.size() > 10)
        Fail("'" + t.value + "' is not a number");
    int64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && std::isxdigit((unsigned char)c))
            d = (c | 0x20) - 'a' + 10;
        else
            Fail("'" + t.value + "' is not a number");
        v = v * base + d;
    }
    if (v > 0xFFFFFFFFll)
        Fail("'" + t.value + "' is out of range");
    return negative ? -v : v;
}

// A number or a defined name.
int64_t RcCompiler::Value(const Token& t, const char* what) const
{
    // A minus in front of a name is not understood: -NAME goes on to Number, which refuses it.
    if (!t.quoted && !t.value.empty() &&
        (std::isalpha((unsigned char)t.value[0]) || t.value[0] == '_')) {
        auto it = m_symbols.find(t.value);
        if (it == m_symbols.end())
            Fail("'" + t.value + "' is not defined");
        return it->second;
    }
    return Number(t, what);
}

// Both bounds are allowed values. Callers narrow the result to 16 bits, and the check here is what
// keeps a larger value from being cut.
int64_t RcCompiler::Ranged(const Token& t, const char* what, int64_t low, int64_t high) const
{
    int64_t v = Value(t, what);
    if (v < low || v > high)
        Fail(std::string("the ") + what + " " + std::to_string(v) + " is out of range");
    return v;
}

uint16_t RcCompiler::Id(const Token& t, const char* what) const
{
    return uint16_t(Ranged(t, what, 0, 0xFFFF));
}

// Returns a reference into the token, so it holds until the next NextStatement refills that token
// list.
const std::string& RcCompiler::Text(const Token& t, const char* what) const
{
    if (!t.quoted)
        Fail(std::string("expected a quoted ") + what);
    return t.value;
}

void RcCompiler::Expect(const Tokens& tokens, size_t count, const char* form) const
{
    if (tokens.size() != count)
        Fail(std::string("expected ") + form);
}

void RcCompiler::ResourceName(const Token& t, uint16_t type, RcEntry& entry)
{
    entry.type = type;
    // Numbers start at 1, which leaves id 0 to mean that the name counts. Upper-casing makes
    // "Main" and "MAIN" the same resource.
    if (t.quoted) {
        if (t.value.empty())
            Fail("a resource name cannot be empty");
        entry.id = 0;
        entry.name = Upper(t.value);
    } else {
        entry.id = uint16_t(Ranged(t, "resource id", 1, 0xFFFF));
    }
}

void RcCompiler::Add(RcEntry entry, const Place& place)
{
    // The quotes keep a resource named "100" apart from number 100, and the type lets a menu and a
    // dialog share an id.
    auto key = std::make_pair(entry.type, entry.name.empty() ? std::to_string(entry.id) : '"' + entry.name + '"');
    // A duplicate leaves the stored place untouched, so the message can point at the first
    // definition.
    auto [it, fresh] = m_defined.emplace(key, place);
    if (!fresh)
        FailAt(place, std::string("duplicate ") + TypeName(entry.type) + " " + key.second +
                          " (first defined at " + it->second.file + ":" + std::to_string(it->second.line) + ")");
    m_entries.push_back(std::move(entry));
}

// Flags from tokens[first] on: `A | B | NOT C | 0x10`. Names must belong to
// WS_ or to one of the given families.
uint32_t RcCompiler::Flags(const Tokens& tokens, size_t first, uint32_t base,
                           const std::vector<std::string>& families) const
{
    // Terms apply from left to right, so their order matters: with base 0x50000000, NOT 0x10000000
    // | 0x2 gives 0x40000002. With no tokens from first on, base comes back unchanged.
    uint32_t v = base;
    bool wantTerm = true;
    for (size_t i = first; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!wantTerm) {
            if (t.quoted || t.value != "|")
                Fail("expected '|' between flags");
            wantTerm = true;
            continue;
        }
        bool remove = false;
        const Token* term = &t;
        if (!t.quoted && t.value == "NOT") {
            if (++i >= tokens.size())
                Fail("NOT without a flag");
            remove = true;
            term = &tokens[i];
        }
        if (term->quoted || term->value == "|")
            Fail("expected a flag");
        uint32_t f;
        const std::string& name = term->value;
        // A number is taken as it stands, without the family test that names go through.
        if (std::isdigit((unsigned char)name[0])) {
            f = uint32_t(Number(*term, "flag"));
        } else {
            auto it = m_flags.find(name);
            // Extended styles share the WS_ prefix but belong to a different dword of the record,
            // hence the exclusion.
            bool fits = StartsWith(name, "WS_") && !StartsWith(name, "WS_EX_");
            for (const auto& fam : families)
                fits = fits || StartsWith(name, fam.c_str());
            if (it == m_flags.end())
                Fail("unknown flag '" + name + "'");
            if (!fits)
                Fail("flag '" + name + "' does not apply here");
            f = uint32_t(it->second);
        }
        v = remove ? (v & ~f) : (v | f);
        wantTerm = false;
    }
    // Catches a trailing |. An empty list also leaves wantTerm set, but is allowed.
    if (wantTerm && tokens.size() > first)
        Fail("expected a flag after '|'");
    return v;
}

RcCompiler::Place RcCompiler::OpenBlock()
{
    // The place of BEGIN goes back to the caller, which blames it if the input ends before END.
    Tokens t;
    if (!NextStatement(t) || t.size() != 1 || t[0].quoted || t[0].value != "BEGIN")
        Fail("expected BEGIN");
    return m_last;
}

void RcCompiler::StringTable(const Tokens& head)
{
    Expect(head, 1, "STRINGTABLE alone on its line");
    Place opened = OpenBlock();
    Tokens t;
    while (NextStatement(t)) {
        if (!t[0].quoted && t[0].value == "END") {
            Expect(t, 1, "END alone on its line");
            return;
        }
        if (t.size() != 2 || t[0].quoted || !t[1].quoted)
            Fail("expected <id> \"<text>\"");
        uint16_t id = Id(t[0], "string id");
        // m_strings is not cleared between tables or files, so a string id must be unique in the
        // whole compilation. Strings have this map of their own and do not go through Add.
        auto [it, fresh] = m_strings.emplace(id, m_last);
        if (!fresh)
            Fail("duplicate string id " + std::to_string(id) + " (first defined at " + it->second.file + ":" +
                 std::to_string(it->second.line) + ")");
        m_entries.push_back(RcEntry{rcformat::typeString, id, "", t[1].value});
    }
    FailAt(opened, "BEGIN without END");
}

void RcCompiler::Dialog(const Tokens& head)
{
    // Kept now because m_last moves on with the lines read; a duplicate dialog is blamed on this
    // line.
    Place place = m_last;
    Expect(head, 6, "DIALOG <id> <x> <y> <cx> <cy>");
    RcEntry e{};
    ResourceName(head[1], rcformat::typeDialog, e);
    int16_t rect[4];
    for (int i = 0; i < 4; ++i)
        rect[i] = int16_t(Ranged(head[2 + i], "dialog rectangle", -32768, 32767));

    // DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
    uint32_t style = 0x80 | 0x80000000u | 0x00C00000u | 0x00080000u;
    uint32_t exStyle = 0;
    uint16_t points = 8;
    std::string face, caption;
    Tokens t;
    for (;;) {
        if (!NextStatement(t))
            FailAt(place, "DIALOG without BEGIN");
        const std::string& kw = t[0].value;
        if (t[0].quoted)
            Fail("expected CAPTION, FONT, STYLE, EXSTYLE or BEGIN");
        if (kw == "BEGIN") {
            Expect(t, 1, "BEGIN alone on its line");
            break;
        } else if (kw == "CAPTION") {
            Expect(t, 2, "CAPTION \"<text>\"");
            caption = Text(t[1], "caption");
        } else if (kw == "FONT") {
            Expect(t, 3, "FONT <points> \"<face>\"");
            points = uint16_t(Ranged(t[1], "font size", 1, 72));
            face = Text(t[2], "face name");
        } else if (kw == "STYLE") {
            // Base 0 here, so a STYLE line replaces the default style and does not add to it.
            style = Flags(t, 1, 0, {"DS_"});
        } else if (kw == "EXSTYLE") {
            exStyle = 0;
            for (size_t i = 1; i < t.size(); ++i) {
                // A simpler list than Flags reads: | is skipped, and the other tokens must be
                // WS_EX_ names, not numbers or NOT.
                if (t[i].value == "|" && !t[i].quoted)
                    continue;
                auto it = m_flags.find(t[i].value);
                if (t[i].quoted || it == m_flags.end() || !StartsWith(t[i].value, "WS_EX_"))
                    Fail("unknown flag '" + t[i].value + "'");
                exStyle |= uint32_t(it->second);
            }
        } else {
            Fail("expected CAPTION, FONT, STYLE, EXSTYLE or BEGIN");
        }
    }
    Place opened = m_last;

    // Collected apart, since the record gives the number of controls before the first of them.
    std::string controls;
    uint16_t count = 0;
    std::map<uint16_t, int> ids;
    for (;;) {
        if (!NextStatement(t))
            FailAt(opened, "BEGIN without END");
        if (!t[0].quoted && t[0].value == "END") {
            Expect(t, 1, "END alone on its line");
            break;
        }
        const ControlClassName* cls = nullptr;
        for (const auto& c : kClasses)
            if (!t[0].quoted && t[0].value == c.keyword)
                cls = &c;
        if (!cls)
            Fail("unknown control class '" + t[0].value + "'");
        if (t.size() < 7)
            Fail(std::string("expected ") + cls->keyword + " <id> \"<text>\" <x> <y> <cx> <cy> [<flags>]");
        // -1 becomes 0xFFFF, the one id that may be repeated within a dialog.
        uint16_t id = uint16_t(Ranged(t[1], "control id", -1, 0xFFFF));
        const std::string& text = Text(t[2], "control text");
        int16_t r[4];
        for (int i = 0; i < 4; ++i)
            r[i] = int16_t(Ranged(t[3 + i], "control rectangle", -32768, 32767));
        uint32_t cs = Flags(t, 7, 0x40000000u | 0x10000000u, {cls->family}); // WS_CHILD | WS_VISIBLE
        if (id != 0xFFFF) {
            auto [it, fresh] = ids.emplace(id, m_last.line);
            if (!fresh)
                Fail("duplicate control id " + std::to_string(id) + " (first at line " +
                     std::to_string(it->second) + ")");
        }
        // Checked before the increment, since the count is written in 16 bits and one more would
        // wrap to 0.
        if (count == 0xFFFF)
            Fail("too many controls");
        PutWord(controls, cls->code);
        PutWord(controls, id);
        PutDword(controls, cs);
        // No control statement can set this second dword, so it is written as zero.
        PutDword(controls, 0);
        for (int16_t v : r)
            PutWord(controls, uint16_t(v));
        PutText(controls, text);
        ++count;
    }

    // The record has no field tags, so a reader depends on this order: both styles, rectangle,
    // point size, face, caption, count, controls. Without a FONT line the size is 8 and the face
    // empty.
    PutDword(e.bytes, style);
    PutDword(e.bytes, exStyle);
    for (int16_t v : rect)
        PutWord(e.bytes, uint16_t(v));
    PutWord(e.bytes, points);
    PutText(e.bytes, face);
    PutText(e.bytes, caption);
    PutWord(e.bytes, count);
    e.bytes += controls;
    Add(std::move(e), place);
}

void RcCompiler::Menu(const Tokens& head)
{
    Place place = m_last;
    Expect(head, 2, "MENU <id>");
    RcEntry e{};
    ResourceName(head[1], rcformat::typeMenu, e);
    Place opened = OpenBlock();
    MenuItems(e.bytes, opened);
    Add(std::move(e), place);
}

// Writes the item count, then flags, id and text for each item. A popup's own block follows its
// text in the same form, so a popup with two commands is 0x0010, 0, text, 2 and then the two
// items.
void RcCompiler::MenuItems(std::string& out, const Place& opened)
{
    std::string items;
    uint16_t count = 0;
    Tokens t;
    for (;;) {
        if (!NextStatement(t))
            FailAt(opened, "BEGIN without END");
        if (t[0].quoted)
            Fail("expected MENUITEM, POPUP or END");
        const std::string& kw = t[0].value;
        if (kw == "END") {
            Expect(t, 1, "END alone on its line");
            break;
        }
        uint16_t flags = 0, id = 0;
        std::string text;
        size_t options;
        if (kw == "MENUITEM" && t.size() == 2 && !t[1].quoted && t[1].value == "SEPARATOR") {
            // A separator keeps id 0 and an empty text, so it has the same fields as the other
            // items.
            flags = kMfSeparator;
            options = 2;
        } else if (kw == "MENUITEM") {
            if (t.size() < 3)
                Fail("expected MENUITEM \"<text>\" <id> [<options>] or MENUITEM SEPARATOR");
            text = Text(t[1], "menu text");
            id = Id(t[2], "command id");
            options = 3;
        } else if (kw == "POPUP") {
            if (t.size() < 2)
                Fail("expected POPUP \"<text>\" [<options>]");
            text = Text(t[1], "menu text");
            flags = kMfPopup;
            options = 2;
        } else {
            Fail("expected MENUITEM, POPUP or END");
        }
        for (size_t i = options; i < t.size(); ++i) {
            const std::string& o = t[i].value;
            uint16_t f = o == "GRAYED" ? kMfGrayed : o == "DISABLED" ? kMfDisabled : o == "CHECKED" ? kMfChecked
                       : o == "MENUBARBREAK" ? kMfMenuBarBreak : o == "MENUBREAK" ? kMfMenuBreak
                       : o == "HELP" ? kMfHelp : 0;
            if (f == 0 || t[i].quoted)
                Fail("unknown flag '" + o + "'");
            flags |= f;
        }
        if (count == 0xFFFF)
            Fail("too many menu items");
        PutWord(items, flags);
        PutWord(items, id);
        PutText(items, text);
        if (flags & kMfPopup) {
            // The nested call has its own token list and count, and blames this inner BEGIN if the
            // input ends inside it.
            Place inner = OpenBlock();
            MenuItems(items, inner);
        }
        ++count;
    }
    PutWord(out, count);
    out += items;
}

void RcCompiler::Accelerators(const Tokens& head)
{
    Place place = m_last;
    Expect(head, 2, "ACCELERATORS <id>");
    RcEntry e{};
    ResourceName(head[1], rcformat::typeAccelerator, e);
    Place opened = OpenBlock();
    // A key takes five bytes here, one for the flags and two each for key and command; the count
    // goes in front of them at the end.
    std::string keys;
    uint16_t count = 0;
    std::map<std::pair<uint8_t, uint16_t>, int> seen;
    Tokens t;
    for (;;) {
        if (!NextStatement(t))
            FailAt(opened, "BEGIN without END");
        if (!t[0].quoted && t[0].value == "END") {
            Expect(t, 1, "END alone on its line");
            break;
        }
        if (t.size() < 2)
            Fail("expected <key> <command> [VIRTKEY CONTROL SHIFT ALT NOINVERT]");
        uint8_t virt = 0;
        for (size_t i = 2; i < t.size(); ++i) {
            const std::string& o = t[i].value;
            uint8_t f = o == "VIRTKEY" ? kFVirtKey : o == "NOINVERT" ? kFNoInvert : o == "SHIFT" ? kFShift
                      : o == "CONTROL" ? kFControl : o == "ALT" ? kFAlt : 0;
            if (f == 0 || t[i].quoted)
                Fail("unknown flag '" + o + "'");
            virt |= f;
        }
        uint16_t key;
        if (t[0].quoted) {
            const std::string& k = t[0].value;
            // A caret and a letter mean a control character: ^C gives 'C' - 'A' + 1 = 3. With
            // VIRTKEY the pair is refused below, where one character is expected.
            if (k.size() == 2 && k[0] == '^' && !(virt & kFVirtKey)) {
                char c = char(std::toupper((unsigned char)k[1]));
                if (c < 'A' || c > 'Z')
                    Fail("'^' takes a letter");
                key = uint16_t(c - 'A' + 1);
            } else if (k.size() == 1) {
                unsigned char c = (unsigned char)k[0];
                // Virtual key codes of letters are those of the capitals, so "c" with VIRTKEY is
                // 0x43, while as a plain character it stays 0x63.
                key = (virt & kFVirtKey) ? uint16_t(std::toupper(c)) : c;
            } else {
                Fail("a quoted key is one character or ^ and a letter");
            }
        } else {
            key = Id(t[0], "key");
        }
        uint16_t cmd = Id(t[1], "command id");
        // NOINVERT does not change which key press is meant, so it is masked out of the
        // comparison. The same key with other modifiers is a separate entry.
        auto [it, fresh] = seen.emplace(std::make_pair(uint8_t(virt & ~kFNoInvert), key), m_last.line);
        if (!fresh)
            Fail("duplicate accelerator key (first at line " + std::to_string(it->second) + ")");
        keys += char(virt);
        PutWord(keys, key);
        PutWord(keys, cmd);
        ++count;
    }
    PutWord(e.bytes, count);
    e.bytes += keys;
    Add(std::move(e), place);
}

std::string RcCompiler::ImageBytes(const Token& t) const
{
    const std::string& name = Text(t, "image file name");
    // Relative to the script on top of the stack, with no second try under the root as #include
    // has.
    fs::path p = fs::path(m_stack.back()->path).parent_path() / name;
    std::ifstream in(p, std::ios::binary);
    if (!in)
        Fail("image '" + name + "' not found");
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string bytes = ss.str();
    // The lengths are explicit because some signatures contain zero bytes, which would end a C
    // string.
    auto is = [&](const char* sig, size_t n) { return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0; };
    if (!is("\x89PNG\r\n\x1a\n", 8) && !is("BM", 2) && !is("\0\0\1\0", 4) && !is("\0\0\2\0", 4))
        Fail("image '" + name + "' is not a PNG, BMP, ICO or CUR file");
    const_cast<RcCompiler*>(this)->m_filesRead.push_back(p.string());
    return bytes;
}

void RcCompiler::Toolbar(const Tokens& head)
{
    Place place = m_last;
    Expect(head, 5, "TOOLBAR <id> <width> <height> \"<image>\"");
    RcEntry e{};
    ResourceName(head[1], rcformat::typeToolbar, e);
    uint16_t w = uint16_t(Ranged(head[2], "button width", 1, 256));
    uint16_t h = uint16_t(Ranged(head[3], "button height", 1, 256));
    // Has to come before OpenBlock: if this was the last line of an included file, reading on
    // would pop that file and change the folder in which the image is looked for.
    std::string image = ImageBytes(head[4]);
    Place opened = OpenBlock();
    std::string buttons;
    uint16_t count = 0;
    Tokens t;
    for (;;) {
        if (!NextStatement(t))
            FailAt(opened, "BEGIN without END");
        if (t[0].quoted)
            Fail("expected BUTTON <command>, SEPARATOR or END");
        if (t[0].value == "END") {
            Expect(t, 1, "END alone on its line");
            break;
        }
        if (t[0].value == "SEPARATOR") {
            Expect(t, 1, "SEPARATOR alone on its line");
            // Command 0 marks a separator, which is why BUTTON takes ids from 1.
            PutWord(buttons, 0);
        } else if (t[0].value == "BUTTON") {
            Expect(t, 2, "BUTTON <command>");
            PutWord(buttons, uint16_t(Ranged(t[1], "command id", 1, 0xFFFF)));
        } else {
            Fail("expected BUTTON <command>, SEPARATOR or END");
        }
        if (count == 0xFFFF)
            Fail("too many buttons");
        ++count;
    }
    // The image goes last with no length of its own: it starts after 6 + 2 * count bytes, 12 for
    // three buttons, and runs to the end of the record.
    PutWord(e.bytes, w);
    PutWord(e.bytes, h);
    PutWord(e.bytes, count);
    e.bytes += buttons;
    e.bytes += image;
    Add(std::move(e), place);
}

void RcCompiler::Image(const Tokens& head, uint16_t type)
{
    Place place = m_last;
    RcEntry e{};
    if (type == rcformat::typeCursor) {
        if (head.size() != 3 && head.size() != 5)
            Fail("expected CURSOR <id> \"<image>\" [<hot-spot x> <hot-spot y>]");
    } else {
        Expect(head, 3, type == rcformat::typeBitmap ? "BITMAP <id> \"<image>\"" : "ICON <id> \"<image>\"");
    }
    ResourceName(head[1], type, e);
    std::string image = ImageBytes(head[2]);
    if (type == rcformat::typeCursor) {
        // A cursor record begins with the hot-spot, (0, 0) when left out, so its image starts at
        // byte 4. Bitmap and icon records are the image alone.
        int16_t x = 0, y = 0;
        if (head.size() == 5) {
            x = int16_t(Ranged(head[3], "hot-spot", 0, 255));
            y = int16_t(Ranged(head[4], "hot-spot", 0, 255));
        }
        PutWord(e.bytes, uint16_t(x));
        PutWord(e.bytes, uint16_t(y));
    }
    e.bytes += image;
    Add(std::move(e), place);
}
