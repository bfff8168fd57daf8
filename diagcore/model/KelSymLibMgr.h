// The symbol libraries of one scope (the program's, or a drawing's private
// ones), owned here, and the reading of compiled library files into them:
// the styles a file brings are merged into the caller's managers by name.
#pragma once

#include "diagcore/model/KelSymbolLibrary.h"

class KelaArchive;
class KelLineStyleMgr;
class KelTextStyleMgr;

class KelSymLibMgr : public CObject {
    KE_DECLARE_CLASS(KelSymLibMgr)
public:
    KelSymLibMgr() = default;
    KelSymLibMgr(const KelSymLibMgr&) = delete;
    KelSymLibMgr& operator=(const KelSymLibMgr&) = delete;
    ~KelSymLibMgr() override;
    virtual KeRuntimeClass* GetKeRuntimeClass() const;

    KeObjList<KelSymbolLibrary>& GetLibraryList() { return m_libraries; }
    const KeObjList<KelSymbolLibrary>& GetLibraryList() const { return m_libraries; }
    int GetCount() const { return m_libraries.GetCount(); }

    // Detects a compiled library strictly and reads it; null when the file
    // is of another kind (the archive is then cancelled).
    KelSymbolLibrary* LoadLibraryA(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Reads after the header by the file's version; the library, merged
    // into text and line and appended here, or null with the archive
    // cancelled. Read errors raise the archive's exception, with nothing
    // left behind.
    KelSymbolLibrary* LoadCompiledLibrary(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line);
    // Versions at or before 4.17, which no reader takes.
    static BOOL IsRejectLibVer(KeArchive& ar);
    // The loaded styles of a name the kept managers hold are replaced in
    // the library by the kept ones; the others move to the kept managers.
    // The loaded managers keep only the duplicates, for the caller to
    // delete.
    static void ConsolidateAfterLoad(KelSymbolLibrary* library, KelTextStyleMgr* keptText,
                                     KelLineStyleMgr* keptLine, KelTextStyleMgr* loadedText,
                                     KelLineStyleMgr* loadedLine);

private:
    KeObjList<KelSymbolLibrary> m_libraries;   ///< owned
};
