#include "app/KeDoc.h"

#include "app/KeLegacyArchive.h"
#include "app/KeOldDwgLoader.h"
#include "app/KeView.h"

#include "diagcore/interaction/KelTask.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"
#include "platform/CArchive.h"
#include "platform/CDC.h"
#include "platform/CException.h"
#include "platform/WinUser.h"
#include "uibase/KeClientDC.h"

#include <strings.h>

#include <cstring>
#include <memory>

IMPLEMENT_DYNCREATE(KeDoc, KelDoc)

KeDoc::~KeDoc() = default;

namespace {

// A save writes a new file beside the target; the archive names the
// target, whose extension says what is written.
BOOL IsDxfTarget(const CArchive& ar)
{
    const char* dot = std::strrchr(ar.m_strFileName, '.');
    return dot && strcasecmp(dot, ".dxf") == 0;
}

[[noreturn]] void ThrowGiveUp(const KelaArchive& ar)
{
    AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
}

} // namespace

KeDoc::Reading KeDoc::ReadingOf(const KelaArchive& ar)
{
    if (IsRejectDwgVer(ar))
        return Reading::rejected;
    if (ar.IsVersionOrBefore(4, 9))
        return Reading::oldFormat;
    // Arrows of these were placed by an older snap.
    if (ar.IsVersionOrBefore(4, 19))
        return Reading::currentReSnapped;
    return Reading::current;
}

void KeDoc::Serialize(CArchive& car)
{
    KeLegacyArchive ar(&car);
    SetSerializationComplete(FALSE);
    const BOOL dxf = IsDxfTarget(car);
    if (car.IsStoring()) {
        if (dxf)
            WriteDxf(ar);
        else
            StoreDrawingFile(ar);
    } else {
        if (dxf) {
            ar.DetectFile(kKelKindAnyFile, TRUE);
            ImportDxf(ar);
        } else {
            LoadDrawing(ar);
        }
        if (!ar.IsOK())
            ThrowGiveUp(ar);
        EnableAutoBackup(TRUE);
        if (KelView* view = GetActiveView())
            if (KelTaskMgr* tasks = view->GetTaskMgr())
                tasks->SetTimeStamp(::GetTickCount());
        UpdateAllViews(nullptr, 1, nullptr);
    }
    SetSerializationComplete(TRUE);
}

void KeDoc::WriteDxf(KelaArchive& ar)
{
    ThrowGiveUp(ar);
}

void KeDoc::ImportDxf(KelaArchive& ar)
{
    ThrowGiveUp(ar);
}

void KeDoc::LoadDrawing(KelaArchive& ar)
{
    if (!ar.DetectFile(kKelKindDrawing, TRUE))
        return;
    const Reading reading = ReadingOf(ar);
    switch (reading) {
    case Reading::rejected:
        ar.Cancel();
        return;
    case Reading::oldFormat:
        // A loader that gives up says so by the archive; FALSE alone must
        // not open half a drawing either.
        if (!KeLoadOldDrawing(*this, ar)) {
            ar.Cancel();
            return;
        }
        ReSnapAllArrows();
        break;
    case Reading::currentReSnapped:
    case Reading::current:
        LoadCurrent(ar, reading == Reading::currentReSnapped);
        break;
    }
    if (!ar.IsOK())
        return;
    if (KelLayerMgr* layers = GetLayerMgr())
        layers->RefreshMainLayerMenu();
    if (reading == Reading::oldFormat)
        if (KelView* view = GetActiveView())
            view->PostMessage(WM_COMMAND, KeView::kIdReCentreDrawing, 0);
}

void KeDoc::LoadCurrent(KelaArchive& ar, BOOL reSnap)
{
    // Straight into the document's own lists: whatever a damaged record
    // further on leaves there goes with the document's contents.
    KelGlobalOptions loaded;
    DWORD nextId = 1, saveTime = 0, oldStreamIdOffset = 0, value3 = 0, reserved4 = 0, reserved5 = 0;
    BYTE units = 0;
    double paperWidth = 0, paperHeight = 0;
    Load(ar, loaded, *GetOptions(), GetGraphicList(), GetAssociationMgr(), nextId, saveTime, units, paperWidth,
         paperHeight, oldStreamIdOffset, value3, reserved4, reserved5);
    SetUniqueGraphicID(nextId);
    SetUnitsType(units);
    SetPaperSize(paperWidth, paperHeight);
    SetBodyValues(oldStreamIdOffset, value3, reserved4, reserved5);
    LoadViews(ar);
    GetOptions()->UpdateActiveSymDef();
    ConsolidateAfterLoad(loaded, GetGraphicList());
    GetOptions()->UpdateActiveSymDef();
    if (reSnap)
        ReSnapAllArrows();
    KelSelectMgr& selection = GetSelectionMgr();
    selection.Update();
    m_bNothingSelected = !selection.IsAnythingSelected();
    if (!m_bNothingSelected)
        m_selectionCentre = selection.GetRect().Centre();
}

void KeDoc::ReSnapAllArrows()
{
    KelView* view = GetActiveView();
    std::unique_ptr<CDC> dc;
    if (view) {
        try {
            dc = std::make_unique<KeClientDC>(view, TRUE);
        } catch (const CResourceException&) {
            view = nullptr;   // a view without a window yet draws nowhere
        }
    }
    std::unique_ptr<KelOptions> ownOptions;
    if (!view) {
        dc = std::make_unique<CDC>();
        if (!dc->CreateCompatibleDC(nullptr))
            AfxThrowResourceException();
        ownOptions.reset(GetLibClassCreate()->CreateViewOptions());
        ownOptions->SetDocOptions(GetOptions());
    }
    Kel2Draw draw(dc.get(), view ? view->GetOptions() : ownOptions.get());
    KelTask::ReSnapArrows(this, &draw, GetGraphicList(), FALSE);
}
