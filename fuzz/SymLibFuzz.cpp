// Reads any bytes as a symbol library file, compiled or of the format
// before version 5, as the library manager does: detection, the version
// branches, the old records, the merge into the caller's style managers.
// Every input must end in an archive exception, a refused file or a clean
// read, never a fault, a hang, a leak or a double free. A library read is
// copied, compared, renamed and marked, then written as a compiled file,
// which must read back and write the same bytes (the header's time stamp
// aside).
#include "fuzz/RoundTripFuzz.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"

#include <memory>

namespace {

struct LibraryFile {
    KelTextStyleMgr text;
    KelLineStyleMgr line;
    std::unique_ptr<KelSymLibMgr> mgr = std::make_unique<KelSymLibMgr>();
    KelSymbolLibrary* lib = nullptr;   ///< owned by mgr

    void Load(KeArchive& ar)
    {
        lib = mgr->LoadLibraryA(static_cast<KelaArchive&>(ar), &text, &line);
    }
    void Store(KeArchive& ar) const
    {
        if (!lib)
            return;
        KelTextStyleMgr* t = const_cast<KelTextStyleMgr*>(&text);
        KelLineStyleMgr* l = const_cast<KelLineStyleMgr*>(&line);
        lib->BuildCompiledLibrary(static_cast<KelaArchive&>(ar), t, l);
    }
    void Free()
    {
        // The libraries hold pointers into the managers: they go first.
        mgr.reset();
        lib = nullptr;
    }
};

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

// The header's time stamp is the writing's own.
struct WithoutStamp {
    void operator()(std::vector<BYTE>& v) const
    {
        constexpr size_t kStampAt = 3 + 33 + 5 + 5;
        for (size_t i = kStampAt; i < kStampAt + 4 && i < v.size(); ++i)
            v[i] = 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRoundTrip<LibraryFile, KelaArchive, WithoutStamp>(data, size, 4, 44,
                                                          [](LibraryFile& f) { Exercise(f); });
    return 0;
}
