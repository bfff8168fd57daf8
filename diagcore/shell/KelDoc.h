// The drawing: its graphics and associations, the drawing's options (with
// layers, snap options and private libraries), units and paper size, the
// undo manager, the selection enclosure, the reference point and the clash
// gaps. It writes and reads the drawing's body and views, and merges the
// styles and libraries a loaded drawing brings into the program-wide ones.
//
// Body record, after the drawing header and flag: save time, old stream
// identifier offset and three more DWORDs, next unique identifier, units
// (BYTE), paper width and height (doubles), the global options, the
// drawing options, the graphics and the associations (each a DWORD count
// and object references). The views record: a WORD count and each view's
// record.
#pragma once

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelClashGap.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelUndoManager.h"
#include "platform/COleServerDoc.h"
#include "uibase/KeRect.h"
#include "uibase/KeString.h"

class CArchive;
class KeArchive;
class Kel2Draw;
class KelDocOptions;
class KelGlobalOptions;
class KelaArchive;
class KelLayer;
class KelLayerMgr;
class KelPtrUpdate;
class KelLineStyleMgr;
class KelSymLibMgr;
class KelTextStyleMgr;
class KelClashMgr;
class KelView;

class KelDoc : public COleServerDoc {
public:
    // Views of the document open at most this many windows when read.
    static constexpr WORD kMaxViewRecords = 32;

    KelDoc();
    ~KelDoc() override;
    KelDoc(const KelDoc&) = delete;
    KelDoc& operator=(const KelDoc&) = delete;

    // A layer, line and text styles and snap options when there are none;
    // backups begin.
    BOOL OnNewDocument() override;
    // A crash backup (a name IsAutoBackupFileName takes) opened into a
    // document without a path leaves it untitled and modified, and goes
    // with the document. A template opened as a new drawing joins no
    // recent-file list.
    void SetPathName(LPCSTR path, BOOL addToMRU = TRUE) override;
    // With the application's force-exit flag the changes are dropped
    // unasked.
    BOOL SaveModified() override;
    // A new drawing in this document once its changes are saved or dropped.
    void OnNewFromView();
    void ResetPathName() { m_strPathName.Empty(); }
    // Every graphic (their undo and redo versions too) and association
    // deleted, identifiers from 1, the options' managers renewed.
    void DeleteContents() override;
    // The template's walk over documents stops: this one is going.
    void OnCloseDocument() override;
    // Each drawing view's idle repaint, in view order, until one closes
    // something.
    void OnIdle() override;

    // ---- Accessors
    KelDocOptions* GetOptions() const { return m_pOptions; }
    KelGraphicList& GetGraphicList() { return m_graphics; }
    KelGrAssociationMgr& GetAssociationMgr() { return m_associations; }
    KelUndoManager& GetUndoMgr() { return m_undoMgr; }
    KelGraphicRef& GetRefPoint() { return m_refPoint; }
    KelSelectMgr& GetSelectionMgr() { return m_selectMgr; }
    KeObjList<KelClashGap>& GetClashGaps() { return m_clashGaps; }
    KelSymLibMgr* GetSymLibMgr() const;
    KelTextStyleMgr* GetTextStyleMgr() const;
    KelLineStyleMgr* GetLineStyleMgr() const;
    KelLayerMgr* GetLayerMgr() const;
    // The clash gaps of the first view's passes; null without a view.
    KelClashMgr* GetClashMgr() const;
    BOOL IsEmpty() const { return m_graphics.IsEmpty(); }

    // ---- Units, paper and the drawing area (logical units of 0.1 mm)
    BYTE GetUnitsType() const { return m_units; }
    void SetUnitsType(BYTE units) { m_units = units; }
    void SetMetric(BOOL metric) { m_units = metric ? 0 : 1; }
    BOOL IsMetric() const { return m_units == 0; }
    double GetPaperWdUser() const { return m_paperWd; }
    double GetPaperHtUser() const { return m_paperHt; }
    void SetPaperSize(double width, double height);
    int GetFactorLP() const { return IsMetric() ? 100 : 254; }
    double GetMaxDim() const { return IsMetric() ? 122.0 : 48.0; }
    double GetWdUser() const { return GetMaxDim(); }
    double GetHtUser() const { return GetMaxDim(); }
    int GetWdLP() const;
    int GetHtLP() const { return GetWdLP(); }
    KeRect GetMaxRectLP() const;
    int GetDwgWdLP() const;
    int GetDwgHtLP() const;
    KeRect GetDwgRectLP() const;

    // ---- Identifiers
    DWORD GetOldStreamIDOffset() const { return m_oldStreamIdOffset; }
    DWORD AllocUniqueGraphicID() { return m_nextUniqueId++; }
    void AllocUniqueGraphicID(KelGraphicList& graphics);
    void ResetUniqueGraphicID() { m_nextUniqueId = 1; }
    void SetUniqueGraphicID(DWORD id) { m_nextUniqueId = id; }

    // ---- Queries over the graphics; they change none
    KelGraphic* GetGraphic(DWORD id) const;
    KelGraphic* GetSingleSelectedGraphic() const;
    BOOL IsSingleSelectedGraphic() const { return GetSingleSelectedGraphic() != nullptr; }
    BOOL IsAnythingSelected() const { return m_graphics.IsAnythingSelected(); }
    // Appends the graphics on layer; TRUE when the list is not empty then.
    BOOL GetListOfGraphicsByLayer(KelGraphicList& list, KelLayer* layer) const;
    // Corner test of each display enclosure against region (half-open):
    // every corner inside with allCorners, else any. The first also wants
    // a layer of the active view and a type sharing a bit with the mask.
    void GetListOfEnclosedGraphicsByType(KelGraphicList& list, const KeRect& region, DWORD typeMask,
                                         BOOL allCorners) const;
    void GetListOfGraphicsOutsideRegion(KelGraphicList& list, KeRect region, BOOL allCorners) const;
    // A block from malloc, the caller's to free, of the identifiers of the
    // graphics that are not deleted placeholders (the selected graphics);
    // with none, or no memory, count 0 and ids untouched.
    void GetAllGraphicIDs(UINT** ids, int* count) const;
    void GetAllSelectedGraphicIDs(UINT** ids, int* count) const;
    // Empty the list, then the selected texts (type 16), respectively
    // streams and lines (type 4); the first says whether there was any.
    BOOL GetListOfSelectedText(KelGraphicList& list) const;
    void GetListOfSelectedLines(KelGraphicList& list) const;
    BOOL IsAnySymbolsSelected() const;
    // The union of the selected graphics' display enclosures.
    virtual KeRect GetSelectedDisplayEnclosure() const;
    // The options, then the graphics.
    void ReplacePtrs(KelPtrUpdate& update);
    // Moves every graphic so that the centre of their display enclosures
    // comes to the origin.
    void ReCentreDrawing();
    // p is a graphic, or the layer or base style of one.
    BOOL IsPtrInUse(void* p) const;
    // Kills, not undoably, every graphic on layer; the history so far is
    // forgotten. TRUE when there was any.
    BOOL KillAllGraphicsOnLayer(KelLayer* layer);
    // Deletes the graphics of list under action n, undoably: every
    // association that holds one follows to n, so that it lists the
    // placeholders now and the graphics again after an undo.
    void DeleteGraphics(const KelGraphicList& list, DWORD n);
    // Kills the graphics of list: no undo brings them back. They leave
    // every association; an association left without its leader or
    // without any associate goes for good too.
    void KillGraphics(const KelGraphicList& list);

    // ---- Drawing
    BOOL PreDraw(Kel2Draw* draw);
    void DrawTotalBoundary(Kel2Draw* draw);
    void DrawDwgBoundary(Kel2Draw* draw);
    BOOL Draw(Kel2Draw* draw);
    BOOL PostDraw(Kel2Draw* draw);

    // ---- Storage
    // saveTime becomes now; the body with the given lists.
    void Store(KeArchive& ar, KelGraphicList& graphics, KelGraphicList& associations, DWORD& saveTime);
    // Reads a body. The lists receive graphics and associations, owned
    // by the caller once read; a damaged body ends in the archive
    // exception with what this read of them deleted again.
    void Load(KeArchive& ar, KelGlobalOptions& global, KelDocOptions& options, KelGraphicList& graphics,
              KelGraphicList& associations, DWORD& nextId, DWORD& saveTime, BYTE& units, double& paperWidth,
              double& paperHeight, DWORD& oldStreamIdOffset, DWORD& value3, DWORD& reserved4,
              DWORD& reserved5);
    void StoreViews(KeArchive& ar);
    // A drawing file as the program saves one: the header, the body of
    // what is not deleted, the views.
    void StoreDrawingFile(KelaArchive& ar);
    void LoadViews(KeArchive& ar);
    // The drawing views, and the first of them.
    WORD GetViewCount() const;
    KelView* GetActiveView() const;
    // The loaded styles and libraries of a name the program holds give way
    // to the live ones; the others join the live managers.
    void ConsolidateAfterLoad(KelGlobalOptions& loaded, KelGraphicList& graphics);

    // ---- Clipboard
    // The drawing header and a body of the selected graphics, the
    // associates of the selected leaders and their associations.
    void SerializeAllSelected(CArchive& ar);
    // Clipboard data read into the lists (the caller's to own), every
    // graphic under a new identifier, merged with the live styles and
    // libraries; to the active layer every graphic goes on the draw layer,
    // otherwise the pasted layers and views of a live name give way to
    // the live ones and the rest join them. Data that is no current
    // drawing pastes nothing.
    void PasteSerialize(CArchive& ar, KelGraphicList& graphics, KelGraphicList& associations, BOOL toActiveLayer);

    // FALSE while the drawing is written or read, and after a writing or
    // reading that ended in an exception; TRUE otherwise.
    BOOL IsSerializationComplete() const { return m_bSerializationComplete; }
    void SetSerializationComplete(BOOL complete) { m_bSerializationComplete = complete; }
    // A drawing of a version after ours, or a current header that claims
    // 4.9 or before: only an older header sets the sizes and packing the
    // reader of those drawings needs.
    static BOOL IsRejectDwgVer(const KelaArchive& ar);

    // The members of the body record kept as read.
    void SetBodyValues(DWORD oldStreamIdOffset, DWORD value3, DWORD reserved4, DWORD reserved5);

    // ---- Automatic backup
    // At most once each interval: the document saved, without becoming
    // its path, into a new file of the private temporary folder made for
    // it alone; the previous backup goes once the new one is whole. A
    // failure is silent and keeps the previous backup.
    void OnAutoBackupTimer(int minutes);
    void EnableAutoBackup(BOOL enable) { m_bBackupEnabled = enable; }
    BOOL IsAutoBackupEnabled() const { return m_bBackupEnabled; }
    const KeString& GetAutoBackupFile() const { return m_backupFile; }
    const KeString& GetCrashBackupFile() const { return m_crashBackupFile; }
    // The first backup number and the last.
    static constexpr DWORD kFirstBackupNo = 0x2BFC;
    static constexpr DWORD kLastBackupNo = 0xFFFF;
    // "~twd" + four hex digits + ".twd" right in the temporary folder.
    static BOOL IsAutoBackupFileName(const char* path);

    // The registered clipboard formats.
    static UINT m_cfPrivate;
    static UINT m_cfToActiveLayer;
    static UINT m_cfObjectDescriptor;

protected:
    BOOL ConsolidateAfterPaste(KelGlobalOptions& pastedGlobal, KelDocOptions& pastedOptions,
                               KelGraphicList& pastedGraphics, BOOL toActiveLayer, BOOL);
    // A backup's failure is not reported.
    void ReportSaveFailure(LPCSTR path) override;

private:
    // A new empty file of the next free backup name, made for this
    // document alone; FALSE when there is no folder or no free name.
    BOOL GetAutoBackupFileName(KeString& name);
    static void Outline(Kel2Draw* draw, int w, int h);

    DWORD m_nextUniqueId = 1;
    KelGraphicList m_graphics;            ///< owned
    KelGrAssociationMgr m_associations;   ///< owns its records
    BYTE m_units = 0;
    double m_paperWd = 21.0;
    double m_paperHt = 29.7;
    KelDocOptions* m_pOptions = nullptr;  ///< owned
    KelUndoManager m_undoMgr;
    KelGraphicRef m_refPoint;
    KelSelectMgr m_selectMgr{this};   ///< updated by whoever changes the selection
    BOOL m_bBackupEnabled = FALSE;
    DWORD m_lastBackupTime = 0;   ///< seconds since 1970
    BOOL m_bBackupInProgress = FALSE;
    KeString m_backupFile;        ///< deleted with the document
    KeString m_crashBackupFile;   ///< deleted with the document
    KeObjList<KelClashGap> m_clashGaps;   ///< owned
    DWORD m_oldStreamIdOffset = 0;
    DWORD m_value3 = 0;
    DWORD m_reserved4 = 0;
    DWORD m_reserved5 = 0;
    BOOL m_bSerializationComplete = TRUE;   ///< see IsSerializationComplete
};
