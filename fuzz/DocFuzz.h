// A drawing read and stored as the program does, for the drawing's fuzz
// target and the tool that writes its seeds: the body into a temporary
// global options, merged into the live ones afterwards.
#pragma once

#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "uibase/KeArchive.h"

struct FuzzDrawing {
    mutable KelDoc doc;

    void Load(KeArchive& ar)
    {
        KelGlobalOptions loaded;
        KelGraphicList associations;
        DWORD nextId = 0, saveTime = 0, old = 0, value3 = 0, r4 = 0, r5 = 0;
        BYTE units = 0;
        double wd = 0, ht = 0;
        doc.Load(ar, loaded, *doc.GetOptions(), doc.GetGraphicList(), associations, nextId, saveTime, units, wd,
                 ht, old, value3, r4, r5);
        doc.ConsolidateAfterLoad(loaded, doc.GetGraphicList());
        doc.GetAssociationMgr().AddAssociations(associations);
        doc.SetUniqueGraphicID(nextId);
        doc.SetUnitsType(units);
        doc.SetPaperSize(wd, ht);
        doc.SetBodyValues(old, value3, r4, r5);
    }
    void Store(KeArchive& ar) const
    {
        DWORD saveTime = 0;
        doc.Store(ar, doc.GetGraphicList(), doc.GetAssociationMgr(), saveTime);
    }
    void Free() { doc.DeleteContents(); }
};

// The program-wide styles and libraries a read merged in, gone again, so
// that every input starts from the same live managers.
inline void FuzzForgetLiveStyles()
{
    KelGlobalOptions* live = GetLibGlobalOptions();
    live->GetLineStyleMgr()->GetLineStyleList().DeleteAll();
    live->GetTextStyleMgr()->GetTextStyleList().DeleteAll();
    live->GetSymLibMgr()->GetSymLibList().DeleteAll();
}
