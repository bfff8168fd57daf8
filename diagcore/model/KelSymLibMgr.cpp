#include "diagcore/model/KelSymLibMgr.h"

#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"

#include <memory>

KE_IMPLEMENT_CLASS(KelSymLibMgr, "KelSymLibMgr")

KelSymLibMgr::~KelSymLibMgr()
{
    m_libraries.DeleteAll();
}

KelSymbolLibrary* KelSymLibMgr::LoadLibraryA(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    ar.SetOldLibrary(FALSE);
    if (!ar.DetectFile(kKelKindSymLib, TRUE))
        return nullptr;
    return LoadCompiledLibrary(ar, text, line);
}

BOOL KelSymLibMgr::IsRejectLibVer(KeArchive& ar)
{
    return ar.IsVersionOrBefore(4, 17);
}

namespace {

// A reference to an object the reader owns, which must be there.
template <class T> std::unique_ptr<T> ReadRequired(KeArchive& ar)
{
    T* object = nullptr;
    KeReadOwnedObject(ar, object);
    if (!object)
        AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
    return std::unique_ptr<T>(object);
}

} // namespace

KelSymbolLibrary* KelSymLibMgr::LoadCompiledLibrary(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    std::unique_ptr<KelTextStyleMgr> loadedText;
    std::unique_ptr<KelLineStyleMgr> loadedLine;
    std::unique_ptr<KelSymbolLibrary> library;
    const KeString path = ar.GetFile()->GetFilePath();
    if (ar.IsPreV5Header()) {
        // The old reader needs the sizes and packing only the old header sets.
        loadedText = std::make_unique<KelTextStyleMgr>();
        loadedLine = std::make_unique<KelLineStyleMgr>();
        library = std::make_unique<KelSymbolLibrary>();
        library->PreV5_LoadOldLibrary(ar, loadedText.get(), loadedLine.get());
        if (!ar.IsOK())
            return nullptr;
        library->UpdateTimeStamp();
        ar.SetOldLibrary(TRUE);
    } else if (IsRejectLibVer(ar)) {
        ar.Cancel();
        return nullptr;
    } else {
        ar.SetSharedStylesFirst(TRUE);
        try {
            loadedText = ReadRequired<KelTextStyleMgr>(ar);
            loadedLine = ReadRequired<KelLineStyleMgr>(ar);
            library = ReadRequired<KelSymbolLibrary>(ar);
        } catch (...) {
            ar.SetSharedStylesFirst(FALSE);
            throw;
        }
        ar.SetSharedStylesFirst(FALSE);
        if (!ar.IsOK())
            return nullptr;
    }
    library->SetName(path);
    library->SetLoadedDiskLib(TRUE);
    ConsolidateAfterLoad(library.get(), text, line, loadedText.get(), loadedLine.get());
    m_libraries.AddTail(library.get());
    return library.release();
}

void KelSymLibMgr::ConsolidateAfterLoad(KelSymbolLibrary* library, KelTextStyleMgr* keptText,
                                        KelLineStyleMgr* keptLine, KelTextStyleMgr* loadedText,
                                        KelLineStyleMgr* loadedLine)
{
    KelPtrUpdate update;
    KelTextStyleMgr newText;
    KelLineStyleMgr newLine;
    BuildDupLineStylesPtrMap(update.GetPtrMap(), *keptLine, *loadedLine);
    BuildDupTextStylesPtrMap(update.GetPtrMap(), *keptText, *loadedText);
    // Styles of new names wait aside while the duplicates are replaced.
    newLine.AdoptUnlistedOrphans(update, *loadedLine);
    loadedLine->UnlistedMakeOrphans(update);
    newText.AdoptUnlistedOrphans(update, loadedText);
    loadedText->UnlistedMakeOrphans(update);
    library->ReplacePtrs(update);
    update.SetPtrMapEmpty();
    keptLine->AdoptUnlistedOrphans(update, newLine);
    newLine.UnlistedMakeOrphans(update);
    keptText->AdoptUnlistedOrphans(update, &newText);
    newText.UnlistedMakeOrphans(update);
}
