#include "app/KeDoc.h"

#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CFile.h"

#include <strings.h>

#include <cstring>

IMPLEMENT_DYNCREATE(KeDoc, KelDoc)

KeDoc::~KeDoc() = default;

namespace {
BOOL IsDxfPath(CArchive& ar)
{
    // A save writes a new file beside the target: the target's name says
    // what is written.
    CString path = ar.m_strFileName;
    if (path.IsEmpty() && ar.GetFile())
        path = ar.GetFile()->GetFilePath();
    const char* dot = std::strrchr(path, '.');
    return dot && strcasecmp(dot, ".dxf") == 0;
}

[[noreturn]] void Refuse()
{
    AfxThrowArchiveException(CArchiveException::generic, nullptr);
}
}

void KeDoc::Serialize(CArchive& car)
{
    KelaArchive ar(&car);
    // DXF goes through the DXF writer and import; until the program has
    // them a .dxf name is refused, never written or read as a drawing.
    if (IsDxfPath(car))
        Refuse();

    if (car.IsStoring()) {
        ar.CreateAndWriteDrawingHeader();
        KelGraphicList graphics;
        KelGraphicList associations;
        GetGraphicList().GetList_ExcludingDeleted(graphics);
        GetAssociationMgr().GetList_ExcludingDeleted(associations);
        DWORD saveTime = 0;
        Store(ar, graphics, associations, saveTime);
        StoreViews(ar);
        return;
    }

    if (!ar.DetectFile(kKelKindDrawing, TRUE))
        Refuse();
    // Drawings before 4.10 need the old-format loader.
    if (ar.IsVersionOrBefore(4, 9))
        Refuse();

    KelGlobalOptions loaded;
    KelGraphicList associations;
    DWORD nextId = 1, saveTime = 0, oldStreamIdOffset = 0, value3 = 0, reserved4 = 0, reserved5 = 0;
    BYTE units = 0;
    double paperWidth = 0, paperHeight = 0;
    Load(ar, loaded, *GetOptions(), GetGraphicList(), associations, nextId, saveTime, units, paperWidth,
         paperHeight, oldStreamIdOffset, value3, reserved4, reserved5);
    GetAssociationMgr().AddAssociations(associations);
    SetUniqueGraphicID(nextId);
    SetUnitsType(units);
    SetPaperSize(paperWidth, paperHeight);
    SetBodyValues(oldStreamIdOffset, value3, reserved4, reserved5);
    LoadViews(ar);
    GetOptions()->UpdateActiveSymDef();
    ConsolidateAfterLoad(loaded, GetGraphicList());
    GetOptions()->UpdateActiveSymDef();
    GetSelectionMgr().Update();
    if (KelLayerMgr* layers = GetLayerMgr())
        layers->RefreshMainLayerMenu();
    UpdateAllViews(nullptr, 1, nullptr);
}
