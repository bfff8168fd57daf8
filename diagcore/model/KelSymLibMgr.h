// The symbol libraries of one scope (the program's, or a drawing's private
// ones), owned here: opening compiled library files (the styles a file
// brings are merged into the caller's managers by name), offering to
// re-save libraries of the old format, finding definitions and libraries,
// making libraries of unique names, loading the libraries a drawing names
// from the program's folder, and the copy and merge protocol of dialogs,
// loading and pasting.
//
// Stored record: the libraries (a DWORD count, then each as an object
// reference with its record, each claimed here). Load appends.
#pragma once

#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelSymbolLibrary.h"

#include <vector>

class KelaArchive;
class KelLineStyleMgr;
class KelTextStyleMgr;

class KelSymLibMgr : public CObject {
    KE_DECLARE_CLASS(KelSymLibMgr)
public:
    KelSymLibMgr() = default;
    // An empty manager, then operator=.
    explicit KelSymLibMgr(const KelSymLibMgr* other);
    KelSymLibMgr(const KelSymLibMgr&) = delete;
    // Appends a deep copy of each of other's libraries; its own stay. With
    // itself, nothing.
    KelSymLibMgr& operator=(const KelSymLibMgr& other);
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    ~KelSymLibMgr() override;
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;
    KelSymLibMgr* Clone() const { return new KelSymLibMgr(this); }
    void CloneAndAddLibs(const KelSymLibMgr* other);

    // ---- Queries
    KeObjList<KelSymbolLibrary>& GetSymLibList() { return m_libraries; }
    const KeObjList<KelSymbolLibrary>& GetSymLibList() const { return m_libraries; }
    KeObjList<KelSymbolLibrary>& GetLibraryList() { return m_libraries; }
    int GetCount() const { return m_libraries.GetCount(); }
    BOOL IsThereAnyLibs() const { return !m_libraries.IsEmpty(); }
    // A library read from the same file: both paths made absolute and
    // canonical, compared case-sensitively (case tells files apart).
    BOOL IsOpen(const char* path, KelSymbolLibrary** out = nullptr) const;
    KelSymbolLibrary* FindSymLibByName(const KeString& name) const;       ///< exact
    KelSymbolLibrary* FindSymLibByFileName(const KeString& name) const;   ///< GetFileJustName, ASCII case ignored
    BOOL IsDuplicateName(const KeString& name) const { return FindSymLibByFileName(name) != nullptr; }
    KelSymbolLibrary* FindSameLib(const KelSymbolLibrary* lib) const;
    BOOL IsLibraryAlreadyLoaded(const KelSymbolLibrary& lib) const { return FindSameLib(&lib) != nullptr; }
    KelSymbolLibrary* FindSymDefLib(const KelSymDef* def) const;
    BOOL IsSymDefInLib(const KelSymDef* def) const { return FindSymDefLib(def) != nullptr; }
    BOOL GetSymDefByName(const KeString& name, KelSymDef*& out) const;
    // Emptied, then every definition, library by library.
    void GetListOfSymDefs(KelSymDefList& out) const;
    void GetSymLibNameList(std::vector<CString>& out) const;
    BOOL IsAnyLibMarked(BOOL state) const;

    // ---- Creating and adding
    KelSymbolLibrary* CreateNewLib(const KeString& name);
    // "Library" + 1, 2, ...: the first that no library's file name and no
    // taken name is, ASCII case ignored.
    KelSymbolLibrary* CreateNewLibWithUniqueName(const std::vector<CString>* taken);
    void AddLibrary(KelSymbolLibrary* lib) { m_libraries.AddTail(lib); }   ///< takes ownership
    void AddNewLibraries(KeObjList<KelSymbolLibrary>& libs);
    void RemoveLibrary(KelSymbolLibrary* lib) { m_libraries.Remove(lib); }   ///< not deleted

    // ---- Opening libraries
    // Detects a compiled library strictly and reads it; null when the file
    // is of another kind (the archive is then cancelled).
    KelSymbolLibrary* LoadLibraryA(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Reads after the header by the file's version; the library, merged
    // into text and line and appended here, or null with the archive
    // cancelled. Read errors raise the archive's exception, with nothing
    // left behind.
    KelSymbolLibrary* LoadCompiledLibrary(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Why a library from a path did not load.
    enum LoadFailure { loadedOk, cannotOpen, notALibrary };
    // Opens the file (other writers denied) and reads it; an old library
    // is then offered for re-saving. Null when it cannot be opened or read.
    KelSymbolLibrary* LoadLibraryA(const CString& path, KelTextStyleMgr* text, KelLineStyleMgr* line,
                                   LoadFailure* failure = nullptr);
    // The open dialog; a library already open is returned unread. A file
    // that fails is reported, naming it.
    KelSymbolLibrary* LoadSymbolLibrary(KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Asks whether to re-save an old library; Yes saves it.
    void PromptUpdate(KelSymbolLibrary* lib, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // PromptUpdate while the library is still here (lib is not touched
    // otherwise: it may have been deleted).
    void OnPromptUpdateLib(KelSymbolLibrary* lib, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Loads the library of that file name from the program's folder tree
    // unless one of that name is loaded. Names come from files: a name
    // that could reach outside the tree or holds wildcards searches nothing.
    void EnsureLoadSysLib(const KeString& name, KelTextStyleMgr* text, KelLineStyleMgr* line);
    void LoadNameMatchSysLibs(const KelSymLibMgr* other, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Compiles the archive's file as a text library into a new library
    // merged into text and line; null when it does not compile or the same
    // library is loaded. Sets the archive's old-library flag.
    KelSymbolLibrary* LoadASCIILibrary(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // A name EnsureLoadSysLib may search for.
    static BOOL IsSafeLibName(const KeString& name);
    // Versions at or before 4.17, which no reader takes.
    static BOOL IsRejectLibVer(KeArchive& ar);
    // The loaded styles of a name the kept managers hold are replaced in
    // the library by the kept ones; the others move to the kept managers.
    // The loaded managers keep only the duplicates, for the caller to
    // delete.
    static void ConsolidateAfterLoad(KelSymbolLibrary* library, KelTextStyleMgr* keptText,
                                     KelLineStyleMgr* keptLine, KelTextStyleMgr* loadedText,
                                     KelLineStyleMgr* loadedLine);

    // ---- Merge protocol and marking
    void AdoptUnlistedOrphans(KelPtrUpdate& update, KelSymLibMgr* other);
    void TransferListed(KelPtrUpdate& update, KelSymLibMgr* other);
    void UnlistedMakeOrphans(KelPtrUpdate& update);
    void ListedMakeOrphans(KelPtrUpdate& update);
    void ReplacePtrs(KelPtrUpdate& update);
    BOOL IsPtrInUse(void* p) const;
    void SetMarked(BOOL marked);
    void SetMarked(DWORD id, BOOL marked);
    void SetMarked_LibsWithMarkedSymDefs();
    void SetMarked_LibsWithMarkedSymDefs(DWORD id);
    void SetMarked_UsedStyles();
    void SetPrivateLibs(BOOL on);
    void ChkAllLibsArePrivate() {}
    void ChkAllStylesMarkedForDelete() {}
    void ListedSetMarkedForDelete(KelPtrUpdate&) {}
    void SetAllStylesMarkedForDelete() {}

protected:
    // The folder of the running program, with its separator.
    virtual CString GetProgramFolder() const;

private:
    template <class Fn> void ForEach(Fn fn) const;

    KeObjList<KelSymbolLibrary> m_libraries;   ///< owned
};

// Pairs (kept library, loaded library) for every loaded library the kept
// manager holds the same of, then their definitions index by index; only
// when both hold equally many definitions, each pair the same definition.
void BuildDupSymLibPtrMap(KelPtrMap<CObject>& map, const KelSymLibMgr& kept, const KelSymLibMgr& loaded);
