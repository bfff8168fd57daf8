// Reads any bytes as a symbol library file, compiled or of the format
// before version 5, as the library manager does: detection, the version
// branches, the old records, the merge into the caller's style managers.
// Every input must end in an archive exception, a refused file or a clean
// read, never a fault, a hang, a leak or a double free. A library read is
// copied, compared, renamed and marked, then written as a compiled file,
// which must read back and write the same bytes (the header's time stamp
// aside).
#include "fuzz/SymLibFuzz.h"

namespace {

void Exercise(LibraryFile& f)
{
    if (!f.lib)
        return;
    KelSymbolLibrary copy(f.lib);
    if (!copy.IsSameLibrary(*f.lib))
        std::abort();
    KelSymDef* def = f.lib->GetSymbolCount() ? f.lib->GetSymDefList()->GetAt(0) : nullptr;
    if (def) {
        KeString name = def->GetName();
        f.lib->MakeUniqueSymDefName(name);
        if (f.lib->FindSymDefName(name, def) && f.lib->GetSymbolCount() > 0 && name != def->GetName())
            std::abort();
        if (f.lib->MapSymDef(copy.GetSymDefList()->GetAt(0), &copy) != f.lib->GetSymDefList()->GetAt(0))
            std::abort();
    }
    f.lib->SetMarked_LibsWithMarkedSymDefs(3u);
    f.lib->SetMarked_UsedStyles();
    f.lib->GetFileJustName();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRoundTrip<LibraryFile, KelaArchive, WithoutStamp>(data, size, 4, 44,
                                                          [](LibraryFile& f) { Exercise(f); });
    return 0;
}
