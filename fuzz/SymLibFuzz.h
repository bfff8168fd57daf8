// The document the library fuzz targets share: a library file read as the
// library manager reads it, into managers of its own, and written as a
// compiled file; the header's time stamp aside, two writes are the same.
#pragma once

#include "fuzz/RoundTripFuzz.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"

#include <memory>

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

// The library manager refuses a file by reading no library.
inline bool FuzzHolds(const LibraryFile& f) { return f.lib != nullptr; }

// The header's time stamp is the writing's own.
struct WithoutStamp {
    void operator()(std::vector<BYTE>& v) const
    {
        constexpr size_t kStampAt = 3 + 33 + 5 + 5;
        for (size_t i = kStampAt; i < kStampAt + 4 && i < v.size(); ++i)
            v[i] = 0;
    }
};

