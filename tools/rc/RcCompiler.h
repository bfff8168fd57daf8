// The resource compiler: reads the text sources of one deliverable's
// resource folder and turns them into compiled entries (the layout of
// platform/ResourceFormat.h). It stops at the first error, which names the
// file and line.
//
// A folder holds *.rc files, read in name order, and the images they name.
// Statements (one per line; `//` starts a comment):
//
//   #include "file.h"            ids shared with code: `#define NAME number`
//   STRINGTABLE                  BEGIN, then `<id> "<text>"` lines, END
//   DIALOG <res> <x> <y> <cx> <cy>
//       CAPTION "<text>"  FONT <points> "<face>"  STYLE <flags>  EXSTYLE <flags>
//   BEGIN
//       <class> <id> "<text>" <x> <y> <cx> <cy> [<flags>]
//   END                          class: BUTTON EDIT STATIC LISTBOX COMBOBOX SCROLLBAR
//   MENU <res>                   BEGIN, `MENUITEM "<text>" <id> [GRAYED ...]`,
//                                `MENUITEM SEPARATOR`, `POPUP "<text>"` with its
//                                own BEGIN ... END, END
//   ACCELERATORS <res>           BEGIN, `<key> <command> [VIRTKEY CONTROL SHIFT ALT]`, END
//   TOOLBAR <res> <w> <h> "<image>"   BEGIN, `BUTTON <command>` or `SEPARATOR`, END
//   BITMAP <res> "<image>"   ICON <res> "<image>"   CURSOR <res> "<image>" [<x> <y>]
//
// <res> is a number, a defined name, or a quoted name. Flags are names of
// platform/WinStyles.h joined by `|`; `NOT <flag>` removes one. Texts are
// UTF-8 in the source and stored as Windows-1252, with C escapes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

struct RcError : std::runtime_error {
    RcError(std::string file, int line, const std::string& message);
    std::string file;      ///< as shown: relative to the root when under it
    int line;              ///< from 1; 0 when the error has no line
    std::string message;   ///< without the place
};

struct RcEntry {
    uint16_t type;
    uint16_t id;           ///< 0 for a named resource
    std::string name;      ///< capitals; empty for a numbered resource
    std::string bytes;
};

class RcCompiler {
public:
    // root: the source tree, where includes and the layer's shared headers
    // are found, and against which places are shown.
    explicit RcCompiler(std::string root);
    ~RcCompiler();

    void CompileFolder(const std::string& folder);
    void CompileFile(const std::string& path);

    const std::vector<RcEntry>& Entries() const { return m_entries; }
    // Every file read, for the build's dependency list.
    const std::vector<std::string>& FilesRead() const { return m_filesRead; }

private:
    struct Source;
    struct Token;
    struct Place {
        std::string file;
        int line;
    };
    using Tokens = std::vector<Token>;

    // Lines
    void PushSource(const std::string& path, const Place* from);
    bool NextStatement(Tokens& tokens);
    void Preprocess(const std::string& line);
    Tokens Tokenize(const std::string& line);
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(const Place& place, const std::string& message) const;
    std::string Shown(const std::string& path) const;

    // Values
    int64_t Number(const Token& t, const char* what) const;
    int64_t Value(const Token& t, const char* what) const;
    int64_t Ranged(const Token& t, const char* what, int64_t low, int64_t high) const;
    uint16_t Id(const Token& t, const char* what) const;
    void ResourceName(const Token& t, uint16_t type, RcEntry& entry);
    uint32_t Flags(const Tokens& tokens, size_t first, uint32_t base,
                   const std::vector<std::string>& families) const;
    std::string ImageBytes(const Token& t) const;
    void Expect(const Tokens& tokens, size_t count, const char* form) const;
    const std::string& Text(const Token& t, const char* what) const;

    // Statements
    void StringTable(const Tokens& head);
    void Dialog(const Tokens& head);
    void Menu(const Tokens& head);
    void MenuItems(std::string& out, const Place& opened);
    void Accelerators(const Tokens& head);
    void Toolbar(const Tokens& head);
    void Image(const Tokens& head, uint16_t type);
    Place OpenBlock();
    void Add(RcEntry entry, const Place& place);

    void LoadSharedHeader(const std::string& relative);

    std::string m_root;
    std::vector<std::unique_ptr<Source>> m_stack;
    std::set<std::string> m_once;              ///< files under #pragma once
    std::map<std::string, int64_t> m_symbols;
    std::map<std::string, int64_t> m_flags;    ///< names of the styles header
    std::vector<RcEntry> m_entries;
    std::map<std::pair<uint16_t, std::string>, Place> m_defined;
    std::map<uint16_t, Place> m_strings;
    std::vector<std::string> m_filesRead;
    Place m_last;                               ///< place of the last statement
};
