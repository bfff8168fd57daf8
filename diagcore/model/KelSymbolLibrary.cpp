/*
 * Holds a named, time-stamped list of symbol definitions and writes it, together with the text and
 * line styles its primitives use, as one compiled file. Most methods walk the definition list and
 * pass the work on to each definition, skipping null entries; copying, loading and destroying the
 * library also manage the definitions' lifetime. Load and Store must agree on the order of the
 * record. Saving runs from the dialog in OnSaveCompiledLibrary through SaveCompiledLibraryTo to
 * BuildCompiledLibrary, and the name and modified flag change only after the file is in place.
 */
#include "diagcore/model/KelSymbolLibrary.h"

#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"

#include "platform/CFileDialog.h"
#include "platform/FileApi.h"
#include "platform/MessageBox.h"
#include "uibase/KeFileName.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

KE_IMPLEMENT_CLASS(KelSymbolLibrary, "KelSymbolLibrary")

namespace {

constexpr UINT kIdsCmpFilter = 108;
constexpr UINT kIdsSaveChanges = 159;
constexpr UINT kIdsSymbolStem = 163;
constexpr UINT kIdsLibraryNotSaved = 61240;
constexpr int kSaveBufferSize = 4096;

DWORD Now()
{
    return DWORD(std::time(nullptr));
}

} // namespace

KelSymbolLibrary::KelSymbolLibrary() : m_timeStamp(Now()) {}

KelSymbolLibrary::KelSymbolLibrary(const KelSymbolLibrary* other) : KelSymbolLibrary()
{
    *this = *other;
}

KelSymbolLibrary& KelSymbolLibrary::operator=(const KelSymbolLibrary& other)
{
    // Without this test, assigning a library to itself would delete the definitions it is about to
    // copy.
    if (&other == this)
        return *this;
    m_name = other.m_name;
    m_timeStamp = other.m_timeStamp;
    // The mask 0x3F covers every flag defined, so the modified, read-only and marked states travel
    // too; only the two unused high bits stay as they were here.
    m_flags = BYTE((m_flags & ~flagsCopied) | (other.m_flags & flagsCopied));
    DeleteAllDefs();
    // Null entries are not copied, so positions in the copy match those in other, as MapSymDef
    // needs, only when other holds no nulls.
    for (POSITION p = other.m_defs.GetHeadPosition(); p;)
        if (auto* def = static_cast<KelSymDef*>(other.m_defs.GetNext(p)))
            m_defs.AddTail(new KelSymDef(def));
    return *this;
}

KelSymbolLibrary::~KelSymbolLibrary()
{
    DeleteAllDefs();
}

void KelSymbolLibrary::Load(KeArchive& ar)
{
    DeleteAllDefs();
    m_name.Load(ar);
    ar.ReadDWord(m_timeStamp);
    // One at a time, so a count beyond the file ends at its end.
    DWORD count = 0;
    ar.ReadDWord(count);
    for (DWORD i = 0; i < count; ++i) {
        KelSymDef* def = nullptr;
        KeReadOwnedObject(ar, def);
        // A null reference counts as a damaged file. The definitions read so far are already in
        // the list, so they are freed with the library when the exception leaves.
        if (!def)
            AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
        m_defs.AddTail(def);
    }
}

void KelSymbolLibrary::Store(KeArchive& ar) const
{
    m_name.Store(ar);
    ar.WriteDWord(m_timeStamp);
    m_defs.Store(ar);
}

// ---- Flags and identity

BOOL KelSymbolLibrary::IsReadOnly()
{
    // Only the first call for a disk library opens the file; later calls answer from the flag. Any
    // failure to open, a missing file included, makes the library read-only.
    if (IsLoadedDiskLib() && !Has(flagReadOnlyTested)) {
        Set(flagReadOnlyTested, TRUE);
        CFile probe;
        if (!probe.Open(m_name, CFile::modeReadWrite))
            SetReadOnly(TRUE);
    }
    return Has(flagReadOnly);
}

void KelSymbolLibrary::UpdateTimeStamp()
{
    m_timeStamp = Now();
}

BOOL KelSymbolLibrary::IsSameLibrary(const KelSymbolLibrary& other) const
{
    if (m_name != other.m_name)
        return FALSE;
    // Equal stamps settle it without looking at the definitions, so code that changes definitions
    // but keeps the stamp leaves both libraries counting as the same.
    if (m_timeStamp == other.m_timeStamp)
        return TRUE;
    // With equal counts both positions run out together in the loop below. Two empty libraries of
    // one name are the same whatever their stamps.
    if (GetSymbolCount() != other.GetSymbolCount())
        return FALSE;
    for (POSITION a = m_defs.GetHeadPosition(), b = other.m_defs.GetHeadPosition(); a && b;) {
        const auto* mine = static_cast<const KelSymDef*>(m_defs.GetNext(a));
        const auto* theirs = static_cast<const KelSymDef*>(other.m_defs.GetNext(b));
        if (!mine || !mine->IsSameSymDef(theirs))
            return FALSE;
    }
    return TRUE;
}

BOOL KelSymbolLibrary::FindSymDefName(const KeString& name, KelSymDef*& out) const
{
    // The first match wins when names repeat; out is left untouched when nothing matches.
    for (POSITION p = m_defs.GetHeadPosition(); p;) {
        auto* def = static_cast<KelSymDef*>(m_defs.GetNext(p));
        if (def && def->GetName() == name) {
            out = def;
            return TRUE;
        }
    }
    return FALSE;
}

KelSymDef* KelSymbolLibrary::MapSymDef(const KelSymDef* def, const KelSymbolLibrary* other) const
{
    if (!def || !other)
        return nullptr;
    int index = 0;
    // The search compares pointers, not names. A def found third in other has index 2 and maps to
    // the third definition here, provided this library holds at least three.
    for (POSITION p = other->m_defs.GetHeadPosition(); p; ++index)
        if (other->m_defs.GetNext(p) == def)
            return index < GetSymbolCount() ? m_defs.GetAt(index) : nullptr;
    return nullptr;
}

void KelSymbolLibrary::MakeUniqueSymDefName(KeString& name) const
{
    KelSymDef* found = nullptr;
    if (!FindSymDefName(name, found))
        return;
    // If "Valve07" is taken, end stops at 5, the stem is "Valve", and Valve01, Valve02 and so on
    // are tried, so the result may be a lower number than the one given. From 10 on there is no
    // padding.
    int end = name.GetLength();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
    KeString stem = name.Left(end);
    if (stem.IsEmpty())
        stem.LoadString(kIdsSymbolStem);
    // One more number than there are definitions always finds a free name.
    for (int n = 1;; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, n < 10 ? "0%d" : "%d", n);
        const KeString candidate = stem + number;
        if (!FindSymDefName(candidate, found)) {
            name = candidate;
            return;
        }
    }
}

KeString KelSymbolLibrary::GetFileName() const
{
    return m_name.Mid(GetStartFileName(m_name));
}

KeString KelSymbolLibrary::GetFileJustName() const
{
    const KeString name = GetFileName();
    // The first dot counts, not the last: "pumps.old.cmp" gives "pumps", and a name that starts
    // with a dot gives an empty one.
    const int dot = name.Find('.');
    return dot < 0 ? name : name.Left(dot);
}

KeString KelSymbolLibrary::CreateNameFromPath(KeArchive& ar)
{
    CFile* file = ar.GetFile();
    const CString path = file->GetFilePath();
    // Signed bytes whatever char is, so every build names a path alike.
    long sum = 0;
    for (int i = 0; i < path.GetLength(); ++i)
        sum += static_cast<int8_t>(path[i]);
    KeString name;
    // For the path "/a/b" the bytes add up to 47 + 97 + 47 + 98 = 289, and 289 % 256 = 33, so the
    // name is "b33".
    name.Format("%s%ld", file->GetFileName().GetString(), sum % 256);
    return name;
}

// ---- Marking

void KelSymbolLibrary::SetMark(KelMarkArray& marks, DWORD id, BOOL marked)
{
    if (!marked)
        marks.Remove(id);
    else if (!marks.Find(id))
        marks.Add(id);
}

void KelSymbolLibrary::SetMarked(BOOL marked)
{
    Set(flagMarked, marked);
    for (POSITION p = m_defs.GetHeadPosition(); p;)
        if (auto* def = static_cast<KelSymDef*>(m_defs.GetNext(p)))
            def->SetMarked(marked);
}

void KelSymbolLibrary::SetMarked_SymDefs(DWORD id, BOOL marked)
{
    for (POSITION p = m_defs.GetHeadPosition(); p;)
        if (auto* def = static_cast<KelSymDef*>(m_defs.GetNext(p)))
            def->SetMarked(id, marked);
}

void KelSymbolLibrary::SetMarked_LibsWithMarkedSymDefs()
{
    // A library already marked is left alone, including any unmarked definitions in it.
    if (IsMarked())
        return;
    for (POSITION p = m_defs.GetHeadPosition(); p;) {
        auto* def = static_cast<KelSymDef*>(m_defs.GetNext(p));
        if (def && def->IsMarked()) {
            // This marks every definition, not just the library, so one marked definition pulls in
            // all the others. Nothing is ever unmarked here.
            SetMarked(TRUE);
            return;
        }
    }
}

void KelSymbolLibrary::SetMarked_LibsWithMarkedSymDefs(DWORD id)
{
    BOOL any = FALSE;
    for (POSITION p = m_defs.GetHeadPosition(); p && !any;) {
        auto* def = static_cast<KelSymDef*>(m_defs.GetNext(p));
        any = def && def->IsMarked(id);
    }
    // Unlike the version without an id, this also clears the library's mark when no definition
    // bears the id, and leaves the definitions' own marks unchanged.
    SetMarked(id, any);
}

void KelSymbolLibrary::SetMarked_UsedStyles()
{
    for (POSITION p = m_defs.GetHeadPosition(); p;)
        if (auto* def = static_cast<KelSymDef*>(m_defs.GetNext(p)))
            def->SetMarked_UsedStyles();
}

void KelSymbolLibrary::ReplacePtrs(KelPtrUpdate& update)
{
    for (POSITION p = m_defs.GetHeadPosition(); p;)
        if (auto* def = static_cast<KelSymDef*>(m_defs.GetNext(p)))
            def->ReplacePtrs(update);
}

BOOL KelSymbolLibrary::IsPtrInUse(void* ptr) const
{
    // Only the definitions are asked; ptr is not compared with the entries of this list.
    for (POSITION p = m_defs.GetHeadPosition(); p;)
        if (auto* def = static_cast<KelSymDef*>(m_defs.GetNext(p)); def && def->IsPtrInUse(ptr))
            return TRUE;
    return FALSE;
}

// ---- The compiled file

void KelSymbolLibrary::BuildCompiledLibrary(KelaArchive& ar, KelTextStyleMgr*& text, KelLineStyleMgr*& line)
{
    // A reader must take the parts in this same order, with the styles ahead of the library whose
    // primitives refer to them.
    ar.CreateAndWriteSymLibHeader();
    ar << static_cast<const KelTextStyleMgr*>(text);
    ar << static_cast<const KelLineStyleMgr*>(line);
    ar << static_cast<const KelSymbolLibrary*>(this);
}

BOOL KelSymbolLibrary::SaveCompiledLibraryTo(const KeString& path, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    // The old file stays whole until the new one is complete: the library
    // is written to a new file beside it, which then replaces it at once.
    CFile file;
    CString written;
    BOOL ok = OpenUniqueFile(path, file, written, "tmp", "~cmp");
    BOOL cancelled = FALSE;
    if (ok) {
        CArchive ar(&file, CArchive::store, kSaveBufferSize);
        // The archive carries the target's name rather than that of the temporary file it really
        // writes to.
        ar.m_strFileName = path;
        try {
            {
                // The inner block ends the wrapper's life before the archive under it is closed;
                // its state has to be read while it still exists.
                KelaArchive ka(&ar);
                BuildCompiledLibrary(ka, text, line);
                cancelled = !ka.IsOK();
            }
            // Closing the archive writes out its buffer and can still fail on a full disk, so
            // these steps belong inside the try and come before the file is moved.
            ar.Close();
            file.Flush();
            file.Close();
        } catch (const CException&) {
            // Abort drops the archive without another attempt to write, which its destructor would
            // otherwise make on the failed file.
            ar.Abort();
            file.Abort();
            ok = FALSE;
        }
        // A file replaced keeps who may read it; a new one is the user's.
        struct stat old {};
        // Permissions are set before the move, so the target never appears with the wrong ones. A
        // mode of 0100644 masked with 0777 gives 0644; bits above the nine permission bits are not
        // carried over.
        if (ok && ::stat(path, &old) == 0 && S_ISREG(old.st_mode))
            ::chmod(written, old.st_mode & 0777);
        // A cancelled archive may have been written without an exception, yet it must not replace
        // the target. It ends as FALSE with the temporary file deleted.
        ok = ok && !cancelled && MoveFileEx(written, path, MOVEFILE_REPLACE_EXISTING);
        if (!ok)
            DeleteFile(written);
    }
    // Cancelling is silent; the message is for real failures, including a temporary file that
    // could not be created.
    if (!ok && !cancelled) {
        CString format, message;
        format.LoadString(kIdsLibraryNotSaved);
        message.Format(format.GetString(), path.GetString());
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    return ok;
}

BOOL KelSymbolLibrary::OnSaveCompiledLibrary(KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    CString filter;
    filter.LoadString(kIdsCmpFilter);
    CFileDialog dialog(FALSE, "cmp", m_name, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN,
                       filter);
    dialog.m_ofn.nFilterIndex = 1;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    const KeString path = dialog.GetPathName();
    if (!SaveCompiledLibraryTo(path, text, line))
        return FALSE;
    // Reached only after a successful save, so a cancelled dialog or failed write keeps the old
    // name and the modified flag. The time stamp is not renewed here.
    SetName(path);
    SetModified(FALSE);
    return TRUE;
}

int KelSymbolLibrary::ChkPromptSave() const
{
    // An unmodified library answers IDNO without asking, so callers can treat it like a refusal to
    // save. On IDYES the caller has to do the saving, and IDCANCEL is possible too.
    if (!IsModified())
        return IDNO;
    CString format, question;
    format.LoadString(kIdsSaveChanges);
    question.Format(format.GetString(), m_name.GetString());
    return AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
}
