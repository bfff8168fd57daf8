// A drawing read and stored as the program does, for the drawing fuzz
// targets, the tool that writes their seeds and the check of those seeds:
// the body into a temporary global options, merged into the live ones
// afterwards; or the whole file, header and views with it.
#pragma once

#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/model/KelaArchive.h"
#include "uibase/KeArchive.h"

#include <cstdlib>
#include <cstring>
#include <vector>

struct FuzzDrawing {
    mutable KelDoc doc;

    void Load(KeArchive& ar) { LoadBody(ar, nullptr); }
    void Store(KeArchive& ar) const
    {
        DWORD saveTime = 0;
        doc.Store(ar, doc.GetGraphicList(), doc.GetAssociationMgr(), saveTime);
    }
    void Free() { doc.DeleteContents(); }

protected:
    // With views, their record is read between the body and the merge,
    // as opening a file does.
    void LoadBody(KeArchive& ar, KeArchive* views)
    {
        KelGlobalOptions loaded;
        KelGraphicList associations;
        DWORD nextId = 0, saveTime = 0, old = 0, value3 = 0, r4 = 0, r5 = 0;
        BYTE units = 0;
        double wd = 0, ht = 0;
        doc.Load(ar, loaded, *doc.GetOptions(), doc.GetGraphicList(), associations, nextId, saveTime, units, wd,
                 ht, old, value3, r4, r5);
        doc.GetAssociationMgr().AddAssociations(associations);
        if (views) {
            doc.LoadViews(*views);
            doc.GetOptions()->UpdateActiveSymDef();
        }
        doc.ConsolidateAfterLoad(loaded, doc.GetGraphicList());
        if (views)
            doc.GetOptions()->UpdateActiveSymDef();
        doc.SetUniqueGraphicID(nextId);
        doc.SetUnitsType(units);
        doc.SetPaperSize(wd, ht);
        doc.SetBodyValues(old, value3, r4, r5);
    }
};

// A whole drawing or template file, read as opening one does: the header
// detected as a drawing's (templates are drawings too), its flag, the
// body, the views record and the merge; stored as saving one does. A file
// the drawing reader does not take (another kind, a version before 4.10,
// which the old-format loader reads) ends in the archive exception.
struct FuzzDrawingFile : FuzzDrawing {
    void Load(KeArchive& ar)
    {
        auto& file = static_cast<KelaArchive&>(ar);
        if (!file.DetectFile(kKelKindDrawing, TRUE) || file.IsPreV5Header() || file.GetMajorVersion() < 4 ||
            (file.GetMajorVersion() == 4 && file.GetMinorVersion() < 10))
            AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
        LoadBody(ar, &ar);
    }
    void Store(KeArchive& ar) const { doc.StoreDrawingFile(static_cast<KelaArchive&>(ar)); }
};

// What two stores of one drawing body differ in: the save time, its first
// field.
struct FuzzNoSaveTime {
    void operator()(std::vector<BYTE>& bytes) const
    {
        if (bytes.size() >= 4)
            std::memset(bytes.data(), 0, 4);
    }
};

// The same of a whole file: the header's time stamp and the body's save
// time, which follows the header's two texts, its null object and the
// drawing flag.
struct FuzzNoFileTimes {
    static constexpr size_t kStampAt = 3 + 33 + 5 + 5;
    static constexpr size_t kTextsAt = kStampAt + 4 + 40;
    void operator()(std::vector<BYTE>& bytes) const
    {
        if (bytes.size() < kTextsAt)
            return;
        std::memset(bytes.data() + kStampAt, 0, 4);
        size_t at = kTextsAt;
        for (int text = 0; text < 2 && at + 4 <= bytes.size(); ++text) {
            DWORD length = 0;
            std::memcpy(&length, bytes.data() + at, 4);
            at += 4 + length;
        }
        at += 2;
        if (at + 4 <= bytes.size())
            std::memset(bytes.data() + at, 0, 4);
    }
};

// What the program asks of a read drawing before it draws: every graphic
// found by its identifier, the selection's enclosure.
inline void FuzzQueryDrawing(const KelDoc& doc)
{
    UINT* ids = nullptr;
    int count = 0;
    doc.GetAllGraphicIDs(&ids, &count);
    if (count != 0 && !ids)
        std::abort();
    for (int i = 0; i < count; ++i)
        if (!doc.GetGraphic(ids[i]))
            std::abort();
    std::free(ids);
    doc.GetSelectedDisplayEnclosure();
}

// The program-wide styles and libraries a read merged in, gone again, so
// that every input starts from the same live managers.
// Vertices come from a pool, out of the leak checker's sight: every one an
// input took is given back by the time it is done (the live styles
// forgotten), or the input is a finding.
struct FuzzVerticesGivenBack {
    size_t before = KelGrLineVertx::GetLiveInPool();
    ~FuzzVerticesGivenBack()
    {
        if (KelGrLineVertx::GetLiveInPool() > before)
            std::abort();
    }
};

inline void FuzzForgetLiveStyles()
{
    KelGlobalOptions* live = GetLibGlobalOptions();
    live->GetLineStyleMgr()->GetLineStyleList().DeleteAll();
    live->GetTextStyleMgr()->GetTextStyleList().DeleteAll();
    live->GetSymLibMgr()->GetSymLibList().DeleteAll();
}
