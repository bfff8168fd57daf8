/*
 * Owns the symbol libraries of a document or session and finds, creates, loads, merges and marks
 * them. A load reads the library together with its own text and line styles into temporary
 * managers, ConsolidateAfterLoad moves the needed styles into the caller's managers and redirects
 * the library's pointers, and only then does the library join the list. The overload that takes a
 * path adds file handling and failure reasons, and the file dialog and the search for system
 * libraries both build on it. The remaining methods mostly pass one call to each library through
 * ForEach.
 */
#include "diagcore/model/KelSymLibMgr.h"

#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelManagedList.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "diagcore/shell/KelFileSearchList.h"

#include "platform/CFileDialog.h"
#include "platform/FileApi.h"
#include "platform/MessageBox.h"
#include "platform/WinHandles.h"
#include "uibase/KeFileName.h"

#include <cstdio>
#include <filesystem>
#include <memory>

KE_IMPLEMENT_CLASS(KelSymLibMgr, "KelSymLibMgr")

namespace {

constexpr UINT kIdsNotRecognised = 145;
constexpr UINT kIdsLibraryStem = 150;
constexpr UINT kIdsOpenFilter = 151;
// The text is a format with one string argument, the library's name.
constexpr UINT kIdsPromptUpdate = 160;
// The text is a format with one string argument, the path.
constexpr UINT kIdsCannotOpen = 61241;
constexpr int kLoadBufferSize = 4096;

// Folds A to Z only, whatever the locale; all other bytes compare as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

BOOL SameIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (Lower(*a) != Lower(*b))
            return FALSE;
    // True only if both strings ended together: "ab" against "abc" stops at 0 and 'c' and is not
    // the same.
    return *a == *b;
}

// The path as the file system names it: absolute, links and dots resolved
// as far as they exist.
std::string Canonical(const char* path)
{
    std::error_code error;
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    // After an error the path is returned as it was given, so a comparison then rests on its
    // spelling.
    return error ? std::string(path) : p.string();
}

// A reference to an object the reader owns, which must be there.
template <class T> std::unique_ptr<T> ReadRequired(KeArchive& ar)
{
    T* object = nullptr;
    KeReadOwnedObject(ar, object);
    if (!object)
        AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
    // The caller holds the object at once, so a later read that throws still frees it.
    return std::unique_ptr<T>(object);
}

} // namespace

KelSymLibMgr::KelSymLibMgr(const KelSymLibMgr* other) : KelSymLibMgr()
{
    *this = *other;
}

KelSymLibMgr& KelSymLibMgr::operator=(const KelSymLibMgr& other)
{
    CloneAndAddLibs(&other);
    return *this;
}

// Appends deep copies behind the libraries already here. A manager given itself is turned away,
// because a walk over a list that grows at its tail would never reach the end.
void KelSymLibMgr::CloneAndAddLibs(const KelSymLibMgr* other)
{
    if (!other || other == this)
        return;
    other->ForEach([&](KelSymbolLibrary* lib) { m_libraries.AddTail(new KelSymbolLibrary(lib)); });
}

KelSymLibMgr::~KelSymLibMgr()
{
    m_libraries.DeleteAll();
}

// Loaded libraries are appended to those present. If a read throws, the ones already added stay in
// the list and belong to the manager.
void KelSymLibMgr::Load(KeArchive& ar)
{
    // One at a time, so a count beyond the file ends at its end.
    DWORD count = 0;
    ar.ReadDWord(count);
    for (DWORD i = 0; i < count; ++i) {
        KelSymbolLibrary* lib = nullptr;
        KeReadOwnedObject(ar, lib);
        if (!lib)
            AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
        m_libraries.AddTail(lib);
    }
}

void KelSymLibMgr::Store(KeArchive& ar) const
{
    m_libraries.Store(ar);
}

// Skips null entries, so fn can use its library without a test. The walk cannot be stopped early,
// which is why the finders test !found: that keeps the first match from being replaced by a later
// one.
template <class Fn> void KelSymLibMgr::ForEach(Fn fn) const
{
    for (POSITION p = m_libraries.GetHeadPosition(); p;)
        if (auto* lib = static_cast<KelSymbolLibrary*>(m_libraries.GetNext(p)))
            fn(lib);
}

// ---- Queries

BOOL KelSymLibMgr::IsOpen(const char* path, KelSymbolLibrary** out) const
{
    // out is written only when a library is found.
    if (!path || !*path)
        return FALSE;
    const std::string wanted = Canonical(path);
    for (POSITION p = m_libraries.GetHeadPosition(); p;) {
        auto* lib = static_cast<KelSymbolLibrary*>(m_libraries.GetNext(p));
        // Both paths are resolved first, so a relative and an absolute spelling of the same file
        // match. A library without a name is passed over.
        if (lib && !lib->GetName().IsEmpty() && Canonical(lib->GetName()) == wanted) {
            if (out)
                *out = lib;
            return TRUE;
        }
    }
    return FALSE;
}

// Compares the whole stored name, which for a library loaded from disk is its path.
KelSymbolLibrary* KelSymLibMgr::FindSymLibByName(const KeString& name) const
{
    KelSymbolLibrary* found = nullptr;
    ForEach([&](KelSymbolLibrary* lib) {
        if (!found && lib->GetName() == name)
            found = lib;
    });
    return found;
}

// Compares the file name alone and ignores case, so libraries of the same file name in different
// folders count as equal and the first in the list wins.
KelSymbolLibrary* KelSymLibMgr::FindSymLibByFileName(const KeString& name) const
{
    KelSymbolLibrary* found = nullptr;
    ForEach([&](KelSymbolLibrary* lib) {
        if (!found && SameIgnoringCase(lib->GetFileJustName(), name))
            found = lib;
    });
    return found;
}

KelSymbolLibrary* KelSymLibMgr::FindSameLib(const KelSymbolLibrary* other) const
{
    KelSymbolLibrary* found = nullptr;
    ForEach([&](KelSymbolLibrary* lib) {
        if (!found && other && lib->IsSameLibrary(*other))
            found = lib;
    });
    return found;
}

KelSymbolLibrary* KelSymLibMgr::FindSymDefLib(const KelSymDef* def) const
{
    KelSymbolLibrary* found = nullptr;
    ForEach([&](KelSymbolLibrary* lib) {
        if (!found && def && lib->IsSymDefInLib(def))
            found = lib;
    });
    return found;
}

// The first library that knows the name ends the search, so list order decides between definitions
// of the same name.
BOOL KelSymLibMgr::GetSymDefByName(const KeString& name, KelSymDef*& out) const
{
    for (POSITION p = m_libraries.GetHeadPosition(); p;) {
        auto* lib = static_cast<KelSymbolLibrary*>(m_libraries.GetNext(p));
        if (lib && lib->FindSymDefName(name, out))
            return TRUE;
    }
    return FALSE;
}

// The result is emptied first and then holds the definitions of all libraries in list order. They
// still belong to their libraries.
void KelSymLibMgr::GetListOfSymDefs(KelSymDefList& out) const
{
    out.RemoveAll();
    ForEach([&](KelSymbolLibrary* lib) { out.AddTail(lib->GetSymDefList()); });
}

// Appends to out without clearing it, unlike GetListOfSymDefs.
void KelSymLibMgr::GetSymLibNameList(std::vector<CString>& out) const
{
    ForEach([&](KelSymbolLibrary* lib) { out.push_back(lib->GetName()); });
}

BOOL KelSymLibMgr::IsAnyLibMarked(BOOL state) const
{
    BOOL any = FALSE;
    // Both sides are reduced to true or false, so any nonzero value counts as marked. With state
    // FALSE this asks whether some library is unmarked; with no libraries the answer is FALSE
    // either way.
    ForEach([&](KelSymbolLibrary* lib) { any = any || (lib->IsMarked() != FALSE) == (state != FALSE); });
    return any;
}

// ---- Creating and adding

KelSymbolLibrary* KelSymLibMgr::CreateNewLib(const KeString& name)
{
    // The name is not checked for duplicates here. The manager owns the new library, so the caller
    // must not delete the pointer it gets back.
    auto* lib = new KelSymbolLibrary;
    lib->SetName(name);
    m_libraries.AddTail(lib);
    return lib;
}

KelSymbolLibrary* KelSymLibMgr::CreateNewLibWithUniqueName(const std::vector<CString>* taken)
{
    KeString stem;
    stem.LoadString(kIdsLibraryStem);
    // One more number than there are names always finds a free one.
    for (int n = 1;; ++n) {
        KeString name;
        name.Format("%s%d", stem.GetString(), n);
        // A name has to be free both in this manager and in taken, which may be null. With the
        // stem "Lib" and Lib1 and Lib2 in use, the result is Lib3.
        BOOL used = IsDuplicateName(name);
        for (size_t i = 0; taken && !used && i < taken->size(); ++i)
            used = SameIgnoringCase((*taken)[i], name);
        if (!used)
            return CreateNewLib(name);
    }
}

// The libraries added are deleted with this manager from now on, so the caller must not delete
// them. The manager's own list is turned away, as it cannot be appended to itself.
void KelSymLibMgr::AddNewLibraries(KeObjList<KelSymbolLibrary>& libs)
{
    if (&libs != &m_libraries)
        m_libraries.AddTail(&libs);
}

// ---- Opening libraries

KelSymbolLibrary* KelSymLibMgr::LoadLibraryA(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    // Cleared first so that the flag tells about this load alone; LoadCompiledLibrary sets it
    // again for an old header.
    ar.SetOldLibrary(FALSE);
    if (!ar.DetectFile(kKelKindSymLib, TRUE))
        return nullptr;
    return LoadCompiledLibrary(ar, text, line);
}

// Version 4.17 and anything before it is refused. Files with the old header never get here, since
// LoadCompiledLibrary tests for that header first.
BOOL KelSymLibMgr::IsRejectLibVer(KeArchive& ar)
{
    return ar.IsVersionOrBefore(4, 17);
}

KelSymbolLibrary* KelSymLibMgr::LoadCompiledLibrary(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    // The library is declared last and so destroyed first, before the managers whose styles it
    // uses. Every early return and exception relies on this order.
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
        // The overload that takes a path reads this flag to decide whether to offer saving the
        // library in the current format.
        ar.SetOldLibrary(TRUE);
    } else if (IsRejectLibVer(ar)) {
        ar.Cancel();
        return nullptr;
    } else {
        // The flag belongs to the archive and outlives this call, so it is put back after a failed
        // read as well as after a good one.
        ar.SetSharedStylesFirst(TRUE);
        try {
            // The two style managers come before the library in the file, and the reads must keep
            // that order.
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
    // Whatever name was stored is replaced by the path actually read; IsOpen depends on this to
    // recognise the file later.
    library->SetName(path);
    library->SetLoadedDiskLib(TRUE);
    // Has to run before the temporary managers go out of scope, or the library would be left
    // pointing at styles that went with them.
    ConsolidateAfterLoad(library.get(), text, line, loadedText.get(), loadedLine.get());
    // Ownership is given up only after the list has the library, so it is not leaked if adding it
    // throws.
    m_libraries.AddTail(library.get());
    return library.release();
}

// Moves the loaded styles to the kept managers. Say the file brings styles A, which is already
// kept, and B, which is new: the map lists A, B waits in newLine or newText, the library's
// references to A change to the kept A, and B then joins the kept manager. The loaded A stays
// behind in its temporary manager.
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
    // The styles now sit in newLine too, so the loaded manager must let go of them; otherwise two
    // managers would hold the same style.
    loadedLine->UnlistedMakeOrphans(update);
    newText.AdoptUnlistedOrphans(update, loadedText);
    loadedText->UnlistedMakeOrphans(update);
    // The map must still be full here, as it is what leads from each duplicate to its kept style.
    library->ReplacePtrs(update);
    // With an empty map every style counts as unlisted, so the calls below move all the waiting
    // ones.
    update.SetPtrMapEmpty();
    keptLine->AdoptUnlistedOrphans(update, newLine);
    newLine.UnlistedMakeOrphans(update);
    keptText->AdoptUnlistedOrphans(update, &newText);
    newText.UnlistedMakeOrphans(update);
}

KelSymbolLibrary* KelSymLibMgr::LoadLibraryA(const CString& path, KelTextStyleMgr* text, KelLineStyleMgr* line,
                                             LoadFailure* failure)
{
    // The reason is set before each stage that can fail, so every early return already carries the
    // right one.
    if (failure)
        *failure = cannotOpen;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    if (failure)
        *failure = notALibrary;
    KelSymbolLibrary* lib = nullptr;
    BOOL ok = FALSE, old = FALSE;
    try {
        // Both archives live inside the try block and are gone before the file is closed.
        CArchive ar(&file, CArchive::load, kLoadBufferSize);
        KelaArchive ka(&ar);
        lib = LoadLibraryA(ka, text, line);
        ok = ka.IsOK();
        old = ka.IsOldLibrary();
    } catch (const CException&) {
        // An archive or file exception is reported as notALibrary, the reason set before reading
        // began.
        return nullptr;
    }
    // Closed before the question below, since a yes leads to a save while this handle still denies
    // writing to others.
    file.Close();
    if (!lib)
        return nullptr;
    if (failure)
        *failure = loadedOk;
    // Asked only about a library in the old format that was read without error. The library is
    // returned whatever the answer.
    if (ok && old)
        PromptUpdate(lib, text, line);
    return lib;
}

// Returns null both when the dialog is cancelled and when loading fails, but only the failure
// shows a message.
KelSymbolLibrary* KelSymLibMgr::LoadSymbolLibrary(KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    CString filter;
    filter.LoadString(kIdsOpenFilter);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, filter);
    dialog.m_ofn.nFilterIndex = 1;
    if (dialog.DoModal() != IDOK)
        return nullptr;
    const CString path = dialog.GetPathName();
    KelSymbolLibrary* open = nullptr;
    // A file that is already open gives back the existing library and is not loaded a second time.
    if (IsOpen(path, &open))
        return open;
    LoadFailure failure = loadedOk;
    KelSymbolLibrary* lib = LoadLibraryA(path, text, line, &failure);
    if (!lib) {
        CString why, message;
        // This text takes the path as its argument; the other reason is a fixed text, so the path
        // is put in front of it.
        if (failure == cannotOpen) {
            CString format;
            format.LoadString(kIdsCannotOpen);
            message.Format(format.GetString(), path.GetString());
        } else {
            why.LoadString(kIdsNotRecognised);
            message.Format("%s:\n\n%s", path.GetString(), why.GetString());
        }
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return lib;
}

// lib must not be null. Nothing is written unless the user answers yes.
void KelSymLibMgr::PromptUpdate(KelSymbolLibrary* lib, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    CString format, question;
    format.LoadString(kIdsPromptUpdate);
    question.Format(format.GetString(), lib->GetName().GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        lib->OnSaveCompiledLibrary(text, line);
}

void KelSymLibMgr::OnPromptUpdateLib(KelSymbolLibrary* lib, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    // Only a library in this manager's list is accepted; this also keeps null away from
    // PromptUpdate.
    if (lib && m_libraries.Find(lib))
        PromptUpdate(lib, text, line);
}

// The archive supplies the path and the error state, while the library reads its text from the
// path itself. A failed load or a library already present gives null and leaves the caller's style
// managers unchanged.
KelSymbolLibrary* KelSymLibMgr::LoadASCIILibrary(KelaArchive& ar, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    const KeString path = ar.GetFile()->GetFilePath();
    // The library goes before the managers whose styles it uses.
    KelTextStyleMgr loadedText;
    KelLineStyleMgr loadedLine;
    auto library = std::make_unique<KelSymbolLibrary>();
    if (!library->LoadSymbolLibrary(path, &loadedText, &loadedLine) || !ar.IsOK())
        return nullptr;
    // Only the file's name loses its tail: a folder may hold ".sym" too.
    KeString name = path;
    const int start = GetStartFileName(path);
    // The name is cut at the first ".sym" in any case, along with all that follows: "pump.SYM" and
    // "pump.sym.bak" both become "pump". The bound keeps four characters available for each
    // comparison.
    for (int i = start; i + 4 <= name.GetLength(); ++i) {
        if (SameIgnoringCase(name.Mid(i, 4), ".sym")) {
            name = name.Left(i);
            break;
        }
    }
    library->SetName(name);
    library->UpdateTimeStamp();
    // Tested once the library has its final name and stamp, and before its styles are merged, so a
    // library that is dropped leaves no styles behind.
    if (IsLibraryAlreadyLoaded(*library))
        return nullptr;
    ar.SetOldLibrary(TRUE);
    ConsolidateAfterLoad(library.get(), text, line, &loadedText, &loadedLine);
    m_libraries.AddTail(library.get());
    return library.release();
}

// The name becomes part of a path in EnsureLoadSysLib, so separators, a drive colon, wildcards and
// control characters are refused. A dot within the name is allowed, as in "pump.cmp".
BOOL KelSymLibMgr::IsSafeLibName(const KeString& name)
{
    if (name.IsEmpty() || name == "." || name == "..")
        return FALSE;
    for (int i = 0; i < name.GetLength(); ++i) {
        // Unsigned, because a byte such as 0xE9 would be negative in a signed char and be refused
        // as a control character.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?')
            return FALSE;
    }
    return TRUE;
}

CString KelSymLibMgr::GetProgramFolder() const
{
    char path[4096] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A length that fills the buffer means the path was cut short. The empty result makes
    // EnsureLoadSysLib give up.
    if (n == 0 || n >= sizeof path)
        return CString();
    const CString full(path);
    return full.Left(GetStartFileName(full));
}

void KelSymLibMgr::EnsureLoadSysLib(const KeString& name, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    // A library of the same file name counts as loaded, whatever folder it came from.
    if (!IsSafeLibName(name) || FindSymLibByFileName(name))
        return;
    KeString file = name;
    // The extension is added only to a name without a dot: "pump" becomes "pump.cmp", while
    // "pump.old" stays as it is.
    if (file.Find('.') < 0)
        file += ".cmp";
    const CString folder = GetProgramFolder();
    if (folder.IsEmpty())
        return;
    KelFileSearchList search;
    CString path;
    // The first that reads: a damaged copy does not hide a good one.
    BOOL more = search.GetNextFile(path, folder, file);
    // The first call names the folder and file, and the later ones pass empty strings to continue
    // the same search. more is tested after the load, so the last path found is still tried.
    while (!path.IsEmpty()) {
        if (LoadLibraryA(path, text, line))
            return;
        if (!more)
            return;
        more = search.GetNextFile(path, CString(), CString());
    }
}

// Uses only the file names of the other manager's libraries; the libraries are read from disk, not
// copied. A name that is already loaded or cannot be found is passed over without a message.
void KelSymLibMgr::LoadNameMatchSysLibs(const KelSymLibMgr* other, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    if (!other || other == this)
        return;
    std::vector<KeString> names;
    other->ForEach([&](KelSymbolLibrary* lib) { names.push_back(lib->GetFileJustName()); });
    for (const KeString& name : names)
        EnsureLoadSysLib(name, text, line);
}

// ---- Merge protocol and marking

void KelSymLibMgr::AdoptUnlistedOrphans(KelPtrUpdate& update, KelSymLibMgr* other)
{
    // FALSE selects the libraries the map does not list, TRUE the listed ones. Follow this with
    // UnlistedMakeOrphans on the other manager under the same map, as ConsolidateAfterLoad does
    // for styles, so that each library ends with one owner.
    KelAppendByMap(m_libraries, other->m_libraries, update, FALSE);
}

void KelSymLibMgr::TransferListed(KelPtrUpdate& update, KelSymLibMgr* other)
{
    // The counterpart for listed libraries; ListedMakeOrphans on the other manager goes with it.
    KelAppendByMap(m_libraries, other->m_libraries, update, TRUE);
}

void KelSymLibMgr::UnlistedMakeOrphans(KelPtrUpdate& update)
{
    KelRemoveByMap(m_libraries, update, FALSE);
}

void KelSymLibMgr::ListedMakeOrphans(KelPtrUpdate& update)
{
    KelRemoveByMap(m_libraries, update, TRUE);
}

void KelSymLibMgr::ReplacePtrs(KelPtrUpdate& update)
{
    ForEach([&](KelSymbolLibrary* lib) { lib->ReplacePtrs(update); });
}

BOOL KelSymLibMgr::IsPtrInUse(void* p) const
{
    BOOL used = FALSE;
    // Once a use is found, the remaining libraries are no longer asked.
    ForEach([&](KelSymbolLibrary* lib) { used = used || lib->IsPtrInUse(p); });
    return used;
}

void KelSymLibMgr::SetMarked(BOOL marked)
{
    ForEach([&](KelSymbolLibrary* lib) { lib->SetMarked(marked); });
}

void KelSymLibMgr::SetMarked(DWORD id, BOOL marked)
{
    ForEach([&](KelSymbolLibrary* lib) { lib->SetMarked(id, marked); });
}

void KelSymLibMgr::SetMarked_LibsWithMarkedSymDefs()
{
    ForEach([&](KelSymbolLibrary* lib) { lib->SetMarked_LibsWithMarkedSymDefs(); });
}

void KelSymLibMgr::SetMarked_LibsWithMarkedSymDefs(DWORD id)
{
    ForEach([&](KelSymbolLibrary* lib) { lib->SetMarked_LibsWithMarkedSymDefs(id); });
}

void KelSymLibMgr::SetMarked_UsedStyles()
{
    ForEach([&](KelSymbolLibrary* lib) { lib->SetMarked_UsedStyles(); });
}

void KelSymLibMgr::SetPrivateLibs(BOOL on)
{
    ForEach([&](KelSymbolLibrary* lib) { lib->SetPrivateLib(on); });
}

// Fills the map with pairs of kept and loaded objects, so that references to a loaded duplicate
// can be moved to the kept one. A library is paired whole or not at all: two that hold the same
// definitions in a different order are left unpaired.
void BuildDupSymLibPtrMap(KelPtrMap<CObject>& map, const KelSymLibMgr& kept, const KelSymLibMgr& loaded)
{
    const KeObjList<KelSymbolLibrary>& list = loaded.GetSymLibList();
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* l = static_cast<KelSymbolLibrary*>(list.GetNext(p));
        KelSymbolLibrary* k = l ? kept.FindSameLib(l) : nullptr;
        // Equal counts are needed because the definitions are compared and paired by index.
        if (!k || k->GetSymbolCount() != l->GetSymbolCount())
            continue;
        // Equal stamps make libraries the same whatever they hold; the
        // definitions are paired only when they are the same too.
        BOOL same = TRUE;
        for (int i = 0; same && i < k->GetSymbolCount(); ++i) {
            const KelSymDef* a = k->GetSymDefList()->GetAt(i);
            // A null definition on either side makes the libraries differ, so no null reaches the
            // map.
            same = a && a->IsSameSymDef(l->GetSymDefList()->GetAt(i));
        }
        if (!same)
            continue;
        // Nothing is added until every definition has matched. The kept object comes first in each
        // pair, the loaded one second.
        map.Add(k, l);
        for (int i = 0; i < k->GetSymbolCount(); ++i)
            map.Add(k->GetSymDefList()->GetAt(i), l->GetSymDefList()->GetAt(i));
    }
}
