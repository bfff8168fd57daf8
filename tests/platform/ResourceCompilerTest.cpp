/*
 * Compiles small resource sources and compares the resulting entries byte for byte with the
 * expected binary layout. A test writes its sources into a Folder, runs an RcCompiler over that
 * folder, fetches an entry with Find and reads it with Word and Dword or against a string built by
 * hand. Faulty sources must end in an RcError carrying file, line and message, which a table of
 * failures spells out. The last test runs the command line tool instead and looks at its exit
 * status, error output and generated source.
 */
#include "tools/rc/RcCompiler.h"

#include "platform/ResourceFormat.h"
#include "platform/intern/QtText.h"
#include "tests/support/ScratchDir.h"

#include <QList>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A PNG signature and the start of its first chunk, 16 bytes and no picture; the tests below need
// the compiler to accept and copy just this much. It contains zeros, so its length is taken as
// sizeof less the terminator.
const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR";

// A resource folder of the test's own, gone afterwards.
class Folder {
public:
    // Binary mode keeps the bytes and line ends as given. The stream is a temporary, closed at the
    // end of the statement, so the compiler finds the text complete; writing the same name again
    // replaces it.
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(m_scratch / name, std::ios::binary) << text;
    }
    std::string Path() const { return m_scratch.Path(); }
    std::string File(const std::string& name) const { return m_scratch / name; }

private:
    ScratchDir m_scratch{"rc-test"};
};

// Low byte first. Without the casts to unsigned char a byte such as 0xE9 could be sign-extended
// and spoil the high half. The caller keeps at + 1 inside the string, as nothing checks it here.
uint16_t Word(const std::string& b, size_t at)
{
    return uint16_t((unsigned char)b[at] | ((unsigned char)b[at + 1] << 8));
}

// The low word comes first, so the four bytes 80 00 C0 80 read as 0x80C00080.
uint32_t Dword(const std::string& b, size_t at)
{
    return Word(b, at) | (uint32_t(Word(b, at + 2)) << 16);
}

// Numbered entries have an empty name, the default here; named ones are looked up with id 0. The
// result points into the compiler's entries, so rc has to outlive it. nullptr means no such entry.
const RcEntry* Find(const RcCompiler& rc, uint16_t type, uint16_t id, const char* name = "")
{
    for (const auto& e : rc.Entries())
        if (e.type == type && e.id == id && e.name == name)
            return &e;
    return nullptr;
}

TEST(ResourceCompiler, StringTablesAsWindows1252)
{
    Folder f;
    // Two tables in one file feed the same list. The ids mix decimal and hexadecimal, and the
    // texts hold escapes as well as characters written directly in UTF-8.
    f.Write("strings.rc",
            "// texts\n"
            "STRINGTABLE\n"
            "BEGIN\n"
            "    1301 \"tab\\there \\\"quoted\\\" back\\\\slash\\n\"   // trailing note\n"
            "    0x10 \"Café €5 – “x”\"\n"
            "    17 \"\\x41\\101\\0z\"\n"
            "END\n"
            "\n"
            "STRINGTABLE\n"
            "BEGIN\n"
            "    65535 \"\"\n"
            "END\n");
    RcCompiler rc(TW_SOURCE_DIR);
    rc.CompileFolder(f.Path());
    // The euro literal is split because a hexadecimal escape would swallow the digit 5 after \x80.
    // \x41 and octal \101 are both 'A', and the length 4 keeps what follows the embedded zero.
    struct Row {
        uint16_t id;
        std::string bytes;
    } rows[] = {
        {1301, "tab\there \"quoted\" back\\slash\n"},
        {16, "Caf\xE9 \x80" "5 \x96 \x93x\x94"},
        {17, std::string("AA\0z", 4)},
        {65535, ""},
    };
    // The count comes first: the rows below would not notice a surplus entry.
    ASSERT_EQ(rc.Entries().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const RcEntry* e = Find(rc, rcformat::typeString, r.id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->bytes, r.bytes);
    }
}

// One code page for the layer and the resource compiler. The five bytes
// Windows-1252 leaves undefined cross to Unicode and back as the C1 control
// of the same number, so window texts keep them; a resource text cannot
// write one as a character, only as an escape.
TEST(ResourceCompiler, CodePageOfTheLayerAndTheCompiler)
{
    struct Case {
        unsigned char byte;
        char32_t code;
        const char* utf8;    ///< the character as a resource source writes it
        bool character;      ///< a character of the code page
    };
    // For 0xA0 and 0xE9 the code equals the byte, just as for the five undefined ones, so that
    // equality alone cannot decide what is a character of the page.
    const Case cases[] = {
        {0x81, U'\u0081', "\xC2\x81", false},
        {0x8D, U'\u008D', "\xC2\x8D", false},
        {0x8F, U'\u008F', "\xC2\x8F", false},
        {0x90, U'\u0090', "\xC2\x90", false},
        {0x9D, U'\u009D', "\xC2\x9D", false},
        {0x80, U'\u20AC', "\xE2\x82\xAC", true},
        {0x8E, U'\u017D', "\xC5\xBD", true},
        {0x9F, U'\u0178', "\xC5\xB8", true},
        {0xA0, U'\u00A0', "\xC2\xA0", true},
        {0xE9, U'\u00E9', "\xC3\xA9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        const char b = char(c.byte);
        // value(0) yields 0 for an empty conversion, so a lost character fails the comparison
        // instead of reading out of range.
        EXPECT_EQ(QtTextFromBytes(&b, 1).toUcs4().value(0), uint(c.code));
        EXPECT_EQ(QtTextByteOf(c.code), int(c.byte));

        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(c.byte));
        Folder f;
        f.Write("a.rc", std::string("STRINGTABLE\nBEGIN\n 1 \"") + escape + "\"\n 2 \"" + c.utf8 + "\"\nEND\n");
        RcCompiler rc(TW_SOURCE_DIR);
        // Both outcomes are legal here, and c.character says which one is right for the row.
        try {
            rc.CompileFolder(f.Path());
            EXPECT_TRUE(c.character) << "compiled a character the code page lacks";
            const RcEntry* written = Find(rc, rcformat::typeString, 2);
            ASSERT_NE(written, nullptr);
            EXPECT_EQ(written->bytes, std::string(1, b));
        } catch (const RcError& e) {
            EXPECT_FALSE(c.character) << e.message;
            EXPECT_EQ(e.line, 4);
            EXPECT_NE(e.message.find("is not in Windows-1252"), std::string::npos) << e.message;
        }
        // The escape reaches every byte, the undefined ones too.
        RcCompiler escaped(TW_SOURCE_DIR);
        // Rewritten without the direct character, so that the undefined bytes compile too. A fresh
        // compiler keeps the entries of the first run out.
        f.Write("a.rc", std::string("STRINGTABLE\nBEGIN\n 1 \"") + escape + "\"\nEND\n");
        escaped.CompileFolder(f.Path());
        const RcEntry* e = Find(escaped, rcformat::typeString, 1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->bytes, std::string(1, b));
    }
}

TEST(ResourceCompiler, DialogTemplateByNumberAndName)
{
    Folder f;
    // The note after 1076 must not become part of the number, and dialogs.rc includes this header
    // twice, which has to be harmless.
    f.Write("ids.h", "#pragma once\n#define IDC_NAME 1076 // the edit\n#define IDD_NAME 151\n");
    // Two controls share IDC_STATIC without being duplicates, unlike other ids. NOT takes away a
    // style the control would otherwise get by default.
    f.Write("dialogs.rc",
            "#include \"ids.h\"\n"
            "#include \"ids.h\"\n"
            "DIALOG IDD_NAME 0 0 186 54\n"
            "    CAPTION \"Name\"\n"
            "    FONT 8 \"MS Shell Dlg\"\n"
            "    STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\n"
            "BEGIN\n"
            "    EDIT IDC_NAME \"\" 7 7 172 14 ES_AUTOHSCROLL | WS_TABSTOP | NOT WS_VISIBLE\n"
            "    BUTTON IDOK \"OK\" 74 33 50 14 BS_DEFPUSHBUTTON\n"
            "    STATIC IDC_STATIC \"a\" 1 2 3 4\n"
            "    STATIC IDC_STATIC \"b\" 1 2 3 4\n"
            "END\n"
            "DIALOG \"idd_about\" -1 0 10 10\n"
            "BEGIN\n"
            "END\n");
    RcCompiler rc(TW_SOURCE_DIR);
    rc.CompileFolder(f.Path());
    const RcEntry* d = Find(rc, rcformat::typeDialog, 151);
    ASSERT_NE(d, nullptr);
    const std::string& b = d->bytes;
    // DS_MODALFRAME, WS_POPUP and WS_CAPTION as written, and nothing added: a dialog gets no
    // default WS_VISIBLE.
    EXPECT_EQ(Dword(b, 0), 0x80u | 0x80000000u | 0x00C00000u);
    EXPECT_EQ(int16_t(Word(b, 12)), 186);
    EXPECT_EQ(Word(b, 16), 8);              // points
    // Up to here the offsets are fixed. From 18 on come texts, each a length word and that many
    // bytes without a terminator, so the position has to be carried along: 2 + 12 bytes for the
    // font name, then 2 + 4 for the caption.
    size_t at = 18;
    EXPECT_EQ(b.substr(at + 2, Word(b, at)), "MS Shell Dlg");
    at += 2 + Word(b, at);
    EXPECT_EQ(b.substr(at + 2, Word(b, at)), "Name");
    at += 2 + Word(b, at);
    ASSERT_EQ(Word(b, at), 4);              // controls
    at += 2;
    // Controls default to WS_CHILD | WS_VISIBLE, 0x50000000. The edit loses the visible bit and
    // keeps 0x40000000, with 0x80 for ES_AUTOHSCROLL and 0x10000 for WS_TABSTOP. IDOK is 1, and
    // IDC_STATIC, -1, is stored as 0xFFFF.
    struct Control {
        uint16_t cls, id;
        uint32_t style;
        const char* text;
    } want[] = {
        {rcformat::classEdit, 1076, 0x40000000u | 0x80 | 0x10000, ""},
        {rcformat::classButton, 1, 0x50000000u | 1, "OK"},
        {rcformat::classStatic, 0xFFFF, 0x50000000u, "a"},
        {rcformat::classStatic, 0xFFFF, 0x50000000u, "b"},
    };
    for (const Control& c : want) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Word(b, at), c.cls);
        EXPECT_EQ(Word(b, at + 2), c.id);
        EXPECT_EQ(Dword(b, at + 4), c.style);
        // A control's fixed part is 20 bytes, of which class, id and style are compared; its text
        // follows in the same counted form.
        at += 20;
        EXPECT_EQ(b.substr(at + 2, Word(b, at)), c.text);
        at += 2 + Word(b, at);
    }
    // Ending exactly at the size rules out bytes left over after the last control.
    EXPECT_EQ(at, b.size());
    // Written in lower case and found in upper case: the compiler folds names, and a named entry
    // has id 0.
    EXPECT_NE(Find(rc, rcformat::typeDialog, 0, "IDD_ABOUT"), nullptr);
}

TEST(ResourceCompiler, MenusAcceleratorsToolbarsImages)
{
    Folder f;
    f.Write("tb.png", std::string(kPng, sizeof kPng - 1));
    // The length is given because the first byte is already zero.
    f.Write("arrow.cur", std::string("\0\0\2\0\1\0", 6));
    f.Write("menus.rc",
            "MENU 128\n"
            "BEGIN\n"
            "    POPUP \"&File\"\n"
            "    BEGIN\n"
            "        MENUITEM \"&New\\tCtrl+N\" ID_FILE_NEW\n"
            "        MENUITEM SEPARATOR\n"
            "        MENUITEM \"E&xit\" ID_APP_EXIT GRAYED CHECKED\n"
            "    END\n"
            "END\n"
            "ACCELERATORS 128\n"
            "BEGIN\n"
            "    \"N\" ID_FILE_NEW VIRTKEY CONTROL\n"
            "    VK_F1 ID_HELP VIRTKEY\n"
            "    \"^C\" ID_EDIT_COPY\n"
            "END\n"
            "TOOLBAR 128 16 15 \"tb.png\"\n"
            "BEGIN\n"
            "    BUTTON ID_FILE_NEW\n"
            "    SEPARATOR\n"
            "    BUTTON ID_FILE_OPEN\n"
            "END\n"
            "BITMAP 200 \"tb.png\"\n"
            "CURSOR 300 \"arrow.cur\" 3 4\n");
    RcCompiler rc(TW_SOURCE_DIR);
    rc.CompileFolder(f.Path());

    const RcEntry* m = Find(rc, rcformat::typeMenu, 128);
    ASSERT_NE(m, nullptr);
    std::string want;
    // w appends a word, low byte first, and t a text with its length before it. Both write to
    // want, which is therefore cleared before each further resource.
    auto w = [&](uint16_t v) { want += char(v & 0xFF); want += char(v >> 8); };
    auto t = [&](const std::string& s) { w(uint16_t(s.size())); want += s; };
    // A count stands before each level: one item at the top, then three inside the popup.
    w(1);
    w(0x10); w(0); t("&File");
    w(3);
    w(0); w(0xE100); t("&New\tCtrl+N");
    // A separator keeps the shape of an item, with its own flag, id 0 and an empty text.
    w(0x800); w(0); t("");
    // GRAYED is 0x1 and CHECKED 0x8, together 0x9.
    w(0x9); w(0xE141); t("E&xit");
    EXPECT_EQ(m->bytes, want);

    const RcEntry* a = Find(rc, rcformat::typeAccelerator, 128);
    ASSERT_NE(a, nullptr);
    want.clear();
    w(3);
    // Five bytes to a key: flags, key, command. VIRTKEY 0x01 and CONTROL 0x08 make 0x09.
    want += char(0x09); w('N'); w(0xE100);
    want += char(0x01); w(0x70); w(0xE146);
    // "^C" is a control character, 'C' - 0x40 = 3, and needs no flag.
    want += char(0x00); w(3); w(0xE122);
    EXPECT_EQ(a->bytes, want);

    const RcEntry* tb = Find(rc, rcformat::typeToolbar, 128);
    ASSERT_NE(tb, nullptr);
    want.clear();
    // Button width and height, the number of buttons, then their commands, where 0 marks the
    // separator and counts as one of the three. The image file follows unchanged.
    w(16); w(15); w(3); w(0xE100); w(0); w(0xE101);
    want += std::string(kPng, sizeof kPng - 1);
    EXPECT_EQ(tb->bytes, want);

    const RcEntry* cur = Find(rc, rcformat::typeCursor, 300);
    ASSERT_NE(cur, nullptr);
    // The hot spot 3, 4 goes in front as two words, then the six bytes of the file: 10 in all.
    EXPECT_EQ(cur->bytes, std::string("\3\0\4\0\0\0\2\0\1\0", 10));
    ASSERT_NE(Find(rc, rcformat::typeBitmap, 200), nullptr);

    // The depfile names the images beside the sources.
    bool imageListed = false;
    // Compared by file name alone, so the form of the listed path does not matter.
    for (const auto& p : rc.FilesRead())
        imageListed = imageListed || fs::path(p).filename() == "tb.png";
    EXPECT_TRUE(imageListed);
}

// One faulty set of sources and the error it must give. The line counts from 1 in the file named,
// which can be an included one.
struct Failure {
    const char* name;
    std::map<std::string, std::string> files;
    const char* file;     ///< where the error is reported
    int line;
    const char* message;  ///< contained in the message
};

const Failure kFailures[] = {
    {"duplicate string id", {{"a.rc", "STRINGTABLE\nBEGIN\n 5 \"x\"\n 6 \"y\"\nEND\n"},
                             {"b.rc", "STRINGTABLE\nBEGIN\n\n 5 \"z\"\nEND\n"}},
     "b.rc", 4, "duplicate string id 5 (first defined at "},
    {"duplicate dialog", {{"a.rc", "DIALOG 7 0 0 1 1\nBEGIN\nEND\nDIALOG 7 0 0 1 1\nBEGIN\nEND\n"}},
     "a.rc", 4, "duplicate dialog 7"},
    {"duplicate control id", {{"a.rc", "DIALOG 7 0 0 1 1\nBEGIN\n EDIT 10 \"\" 0 0 1 1\n BUTTON 10 \"\" 0 0 1 1\nEND\n"}},
     "a.rc", 4, "duplicate control id 10"},
    {"unknown control class", {{"a.rc", "DIALOG 7 0 0 1 1\nBEGIN\n EDT 10 \"\" 0 0 1 1\nEND\n"}},
     "a.rc", 3, "unknown control class 'EDT'"},
    {"unknown flag", {{"a.rc", "DIALOG 7 0 0 1 1\nBEGIN\n EDIT 10 \"\" 0 0 1 1 WS_TABSTOP | ES_AUTOSCROLL\nEND\n"}},
     "a.rc", 3, "unknown flag 'ES_AUTOSCROLL'"},
    {"flag of another class", {{"a.rc", "DIALOG 7 0 0 1 1\nBEGIN\n BUTTON 10 \"\" 0 0 1 1 LBS_SORT\nEND\n"}},
     "a.rc", 3, "flag 'LBS_SORT' does not apply here"},
    {"unknown menu flag", {{"a.rc", "MENU 1\nBEGIN\n MENUITEM \"a\" 5 GREYED\nEND\n"}},
     "a.rc", 3, "unknown flag 'GREYED'"},
    {"character outside Windows-1252", {{"a.rc", "STRINGTABLE\nBEGIN\n 1 \"ok\"\n 2 \"Łódź\"\nEND\n"}},
     "a.rc", 4, "character U+0141 is not in Windows-1252"},
    {"hole of the code page", {{"a.rc", "STRINGTABLE\nBEGIN\n 2 \"\xC2\x81\"\nEND\n"}},
     "a.rc", 3, "character U+0081 is not in Windows-1252"},
    {"invalid UTF-8", {{"a.rc", "STRINGTABLE\nBEGIN\n 2 \"\xE9t\xE9\"\nEND\n"}},
     "a.rc", 3, "invalid UTF-8"},
    {"missing image", {{"a.rc", "\nBITMAP 5 \"gone.png\"\n"}}, "a.rc", 2, "image 'gone.png' not found"},
    {"not an image", {{"a.rc", "ICON 5 \"a.rc\"\n"}}, "a.rc", 1, "is not a PNG, BMP, ICO or CUR file"},
    {"toolbar image missing", {{"a.rc", "TOOLBAR 5 16 15 \"tb.png\"\nBEGIN\nEND\n"}},
     "a.rc", 1, "image 'tb.png' not found"},
    {"END missing", {{"a.rc", "STRINGTABLE\nBEGIN\n 1 \"a\"\n"}}, "a.rc", 2, "BEGIN without END"},
    {"unterminated text", {{"a.rc", "STRINGTABLE\nBEGIN\n 1 \"a\nEND\n"}}, "a.rc", 3, "unterminated text"},
    {"unknown escape", {{"a.rc", "STRINGTABLE\nBEGIN\n 1 \"a\\qb\"\nEND\n"}}, "a.rc", 3, "unknown escape '\\q'"},
    {"string id too large", {{"a.rc", "STRINGTABLE\nBEGIN\n 70000 \"a\"\nEND\n"}}, "a.rc", 3, "out of range"},
    {"undefined name", {{"a.rc", "STRINGTABLE\nBEGIN\n IDS_NOWHERE \"a\"\nEND\n"}}, "a.rc", 3,
     "'IDS_NOWHERE' is not defined"},
    {"entry without text", {{"a.rc", "STRINGTABLE\nBEGIN\n 12\nEND\n"}}, "a.rc", 3, "expected <id> \"<text>\""},
    {"unknown statement", {{"a.rc", "// x\nSTRINGTABLES\n"}}, "a.rc", 2, "unknown statement 'STRINGTABLES'"},
    {"error inside an include", {{"a.rc", "#include \"ids.h\"\n"}, {"ids.h", "#define A 1\n#define B 2x\n"}},
     "ids.h", 2, "'2x' is not a number"},
    {"name defined twice", {{"a.rc", "#define A 1\n#define A 2\n"}}, "a.rc", 2, "defined again with another value"},
    {"duplicate accelerator", {{"a.rc", "ACCELERATORS 1\nBEGIN\n VK_F1 5 VIRTKEY\n VK_F1 6 VIRTKEY\nEND\n"}},
     "a.rc", 4, "duplicate accelerator key"},
};

TEST(ResourceCompiler, StopsWithFileAndLine)
{
    for (const Failure& c : kFailures) {
        SCOPED_TRACE(c.name);
        Folder f;
        for (const auto& [name, text] : c.files)
            f.Write(name, text);
        RcCompiler rc(TW_SOURCE_DIR);
        try {
            rc.CompileFolder(f.Path());
            // Reached when nothing was thrown. It does not end the test, so the remaining rows
            // still run.
            ADD_FAILURE() << "compiled without error";
        } catch (const RcError& e) {
            EXPECT_EQ(e.file, f.File(c.file));
            EXPECT_EQ(e.line, c.line);
            // Part of the message is enough, as some messages go on with a path that differs from
            // run to run.
            EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
        }
    }
}

// The build sees the error as the tool prints it, and no half source.
TEST(ResourceCompiler, ToolReportsAndWritesNothing)
{
    Folder f;
    f.Write("strings.rc", "STRINGTABLE\nBEGIN\n 1 \"x\"\n 1 \"y\"\nEND\n");
    std::string out = f.File("out.cpp"), log = f.File("log.txt");
    // The paths are quoted for the shell, and the error stream goes to a file that can be compared
    // afterwards.
    std::string cmd = std::string("'") + TW_RC_TOOL + "' --root '" + TW_SOURCE_DIR + "' --module m --role library --out '" +
                      out + "' '" + f.Path() + "' 2>'" + log + "'";
    int status = std::system(cmd.c_str());
    EXPECT_NE(status, 0);
    std::stringstream ss;
    ss << std::ifstream(log).rdbuf();
    EXPECT_EQ(ss.str(), f.File("strings.rc") + ":4: error: duplicate string id 1 (first defined at " +
                            f.File("strings.rc") + ":3)\n");
    EXPECT_FALSE(fs::exists(out));

    // The same command with a sound source succeeds, so the failure and the missing output before
    // it came from the duplicate id and not from the command line.
    f.Write("strings.rc", "STRINGTABLE\nBEGIN\n 1 \"x\"\nEND\n");
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::stringstream src;
    src << std::ifstream(out).rdbuf();
    // --module gives the name and --role library becomes Role(2) in the generated registration.
    EXPECT_NE(src.str().find("ResourceModuleRegistration kModule(\"m\", rcformat::Role(2)"), std::string::npos);
}

} // namespace
