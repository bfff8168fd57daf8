// A symbol library: a named list of symbol definitions that it owns. On
// disk it is a compiled library file: the framework header, the text-style
// manager, the line-style manager and the library, each as an object
// reference with its record, so the styles its primitives use travel with
// it. Libraries written before the current format are rebuilt from their
// old records (PreV5_LoadOldLibrary).
//
// Stored record: the name, the time stamp (DWORD), then the definitions (a
// DWORD count and each as an object reference, each claimed here). Flags
// and mark ids are not stored.
#pragma once

#include "diagcore/model/KelMarkArray.h"
#include "diagcore/model/KelSymDef.h"

#include <iosfwd>
#include <string>
#include <vector>

class KelaArchive;
class KelLineStyle;
class KelLineStyleMgr;
class KelTextStyleMgr;

// What the text library compiler reports: the code, the line (of file;
// for a refused include, the including line) and, for an unknown keyword
// or a value that does not fit, the token.
struct KelCompileReport {
    enum : int {
        unknownKeyword = 1,   ///< also a number that does not fit: its statement is skipped
        defineInDefinition = 2,
        defineWithoutName = 3,
        beginDrawInBlock = 4,
        endDrawOutsideBlock = 5,
        endDefOutsideDefinition = 6,
        definitionOpenAtEnd = 11,
        drawingOpenAtEnd = 12,
        includeRefused = 13,   ///< a file already being compiled, or nested too deep
    };
    int code;
    int line;
    KeString token;
    KeString file;
};
// Hears every report; 2 stops the compiling, anything else goes on.
using KelCompileHook = int (*)(const KelCompileReport&);

class KelSymbolLibrary : public CObject {
    KE_DECLARE_CLASS(KelSymbolLibrary)
public:
    // Time stamp now, no flags.
    KelSymbolLibrary();
    // A deep copy.
    explicit KelSymbolLibrary(const KelSymbolLibrary* other);
    KelSymbolLibrary(const KelSymbolLibrary&) = delete;
    // Name, time stamp, the six flag bits and deep copies of the
    // definitions; the mark ids stay as they are here.
    KelSymbolLibrary& operator=(const KelSymbolLibrary& other);

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    ~KelSymbolLibrary() override;
    // Deletes the definitions held, then reads the record.
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;

    void SetName(const KeString& name) { m_name = name; }
    const KeString& GetName() const { return m_name; }
    KelSymDefList* GetSymDefList() { return &m_defs; }
    const KelSymDefList* GetSymDefList() const { return &m_defs; }
    int GetSymbolCount() const { return m_defs.GetCount(); }
    void AddSymDef(KelSymDef* def) { m_defs.AddTail(def); }   ///< takes ownership
    // Out of the list, not deleted.
    void RemoveSymDef(KelSymDef* def) { m_defs.Remove(def); }
    void DeleteAllDefs() { m_defs.DeleteAll(); }
    DWORD GetFingerPrint() const { return m_timeStamp; }
    void ListedSetMarkedForDelete() {}
    void SetAllStylesMarkedForDelete() {}

    // ---- Flags
    BOOL IsModified() const { return Has(flagModified); }
    void SetModified(BOOL on = TRUE) { Set(flagModified, on); }
    // Of a library read from disk, tested once by opening its file for
    // reading and writing (nothing is created or truncated).
    BOOL IsReadOnly();
    void SetReadOnly(BOOL on = TRUE) { Set(flagReadOnly, on); }
    BOOL IsMarked() const { return Has(flagMarked); }
    BOOL IsLoadedDiskLib() const { return Has(flagLoadedDisk); }
    void SetLoadedDiskLib(BOOL on = TRUE) { Set(flagLoadedDisk, on); }
    BOOL IsPrivateLib() const { return Has(flagPrivate); }
    void SetPrivateLib(BOOL on = TRUE) { Set(flagPrivate, on); }
    BYTE GetFlags() const { return m_flags; }

    void UpdateTimeStamp();
    void UpdateTimeStamp(const KelSymbolLibrary* other) { m_timeStamp = other->m_timeStamp; }

    // Same name (case-sensitive), then the same stamp, or else the same
    // definitions pair by pair (KelSymDef::IsSameSymDef).
    BOOL IsSameLibrary(const KelSymbolLibrary& other) const;
    BOOL FindSymDefName(const KeString& name, KelSymDef*& out) const;
    BOOL IsSymDefInLib(const KelSymDef* def) const { return m_defs.Find(const_cast<KelSymDef*>(def)) != nullptr; }
    // The definition here at the index def has in other; null when def is
    // not there or this library is shorter.
    KelSymDef* MapSymDef(const KelSymDef* def, const KelSymbolLibrary* other) const;
    // A name no definition bears: kept when free, else its stem (without
    // trailing digits; "Symbol" when nothing is left) + 01, 02, ...
    void MakeUniqueSymDefName(KeString& name) const;
    // The name after its last folder separator; GetFileJustName cuts it
    // before its first '.'.
    KeString GetFileName() const;
    KeString GetFileJustName() const;
    KeString GetDisplayName() const { return GetFileName(); }
    // The archive file's name followed by the sum of its path's bytes, each
    // taken as a signed byte, modulo 256 (the sign of the sum kept).
    static KeString CreateNameFromPath(KeArchive& ar);

    // ---- Marking
    void SetMarked(BOOL marked);   ///< the library and every definition
    void SetMarked(DWORD id, BOOL marked) { SetMark(m_marks, id, marked); }
    BOOL IsMarked(DWORD id) const { return m_marks.Find(id); }
    void SetMarked_SymDefs(DWORD id, BOOL marked);
    void SetMarked_LibsWithMarkedSymDefs();
    void SetMarked_LibsWithMarkedSymDefs(DWORD id);
    void SetMarked_UsedStyles();

    void ReplacePtrs(KelPtrUpdate& update);
    BOOL IsPtrInUse(void* p) const;

    // ---- The compiled file
    // Header, both managers, then this library.
    void BuildCompiledLibrary(KelaArchive& ar, KelTextStyleMgr*& text, KelLineStyleMgr*& line);
    // The save-as dialog, then a safe write: a new file beside the target,
    // renamed over it only when everything was written. On success the
    // name becomes the path and the modified bit is cleared; a failure
    // tells the user, naming the file, and changes nothing. TRUE when saved.
    BOOL OnSaveCompiledLibrary(KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Writes the compiled file at path safely, as above, without a dialog.
    BOOL SaveCompiledLibraryTo(const KeString& path, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // IDNO when not modified; otherwise the answer to "Save changes to ...?".
    int ChkPromptSave() const;

    // ---- Libraries before the current format
    // Reads the body after an older header into this library and the two
    // managers. A record of an unknown type cancels the archive; damaged
    // counts or ranges raise the archive exception.
    void PreV5_LoadOldLibrary(KeArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line);
    static void PreV5_ReadFontNames(KeArchive& ar, std::vector<KeString>& names);

    // ---- Text libraries
    // Compiles an open text library into this library; FALSE when it ends
    // inside a definition or a drawing block, or an include fails.
    BOOL CompileSymbolLibrary(std::istream& in, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Opens the file and compiles it; FALSE when it cannot be opened.
    // Includes name files relative to the including file's folder.
    BOOL LoadSymbolLibrary(const KeString& path, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // The token at source (at most maxLength characters kept): plain, or
    // in double quotes; returns the position after it and its separators,
    // at the line's end when a comment follows.
    static const char* GetNextToken(const char* source, std::string& token, size_t maxLength);
    static BOOL IsTokenSeparator(char c);
    // A pen name and a width; FALSE (pen 0, width 0) when no text follows.
    static BOOL ReadPenAndWidth(const char*& source, SHORT& pen, WORD& width);
    static void ConvertTextEscapes(std::string& text);
    static void MakeLowerCase(std::string& text);
    // The hook every report goes to (null: the framework's, which keeps
    // them in GetCompileReports and goes on); returns the previous one.
    static KelCompileHook SetCompileHook(KelCompileHook hook);
    static std::vector<KelCompileReport>& GetCompileReports();

private:
    enum : BYTE {
        flagModified = 0x01,
        flagReadOnly = 0x02,
        flagReadOnlyTested = 0x04,
        flagLoadedDisk = 0x08,
        flagPrivate = 0x10,
        flagMarked = 0x20,
        flagsCopied = 0x3F,
    };
    struct PreV5Heads;

    BOOL Has(BYTE bit) const { return (m_flags & bit) != 0; }
    void Set(BYTE bit, BOOL on) { m_flags = BYTE(on ? m_flags | bit : m_flags & ~bit); }
    static void SetMark(KelMarkArray& marks, DWORD id, BOOL marked);

    BOOL CompileStream(std::istream& in, const std::string& path, std::vector<std::string>& chain,
                       KelTextStyleMgr* text, KelLineStyleMgr* line);
    BOOL LoadSymbolLibraryFrom(const std::string& path, std::vector<std::string>& chain, KelTextStyleMgr* text,
                               KelLineStyleMgr* line, const int* includeLine, const std::string* includer);
    void PreV5_ReadSymDefHeads(KeArchive& ar, PreV5Heads& heads);
    void PreV5_ReadPrimitives(KeArchive& ar, const std::vector<KeString>& fonts, PreV5Heads& heads, KelTextStyleMgr* text,
                              KelLineStyleMgr* line, std::vector<KelSLPrimitive*>& records);
    void PreV5_ReRefSymDefPrimitives(KeArchive& ar, PreV5Heads& heads, std::vector<KelSLPrimitive*>& records);

    KelSymDefList m_defs;   ///< owned
    KeString m_name;        ///< the file's full path for a library on disk
    DWORD m_timeStamp = 0;  ///< seconds since 1970; tells two copies of one library apart
    BYTE m_flags = 0;
    KelMarkArray m_marks;   ///< not stored, not copied
};

// The text style of the old format's font and alignment bits: the
// manager's style equal in attributes, or a new one named "Style " + face,
// made unique and appended. Base and used are the style found.
void FindOrCreateTextStyle(KelTextStyleMgr* mgr, const LOGFONT* font, WORD alignment, KelTextStyle*& base,
                           KelTextStyle*& used);
// The old format's pen (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot)
// as the symbol pen style, widened to width under the name "<pen>(w<width>)"
// when width is not 0; made and appended when missing. scratch is work room.
KelLineStyle* FindOrCreatePenLineStyle(KelLineStyleMgr* mgr, WORD pen, WORD width, KelLineStyle*& base,
                                       KelLineStyle& scratch);
