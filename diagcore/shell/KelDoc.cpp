#include "diagcore/shell/KelDoc.h"

#include "platform/TaskPump.h"

#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "platform/CException.h"
#include "platform/CWinApp.h"
#include "platform/ClipboardFormats.h"
#include "platform/FileApi.h"
#include "platform/LayerClock.h"

#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelDocViewUpdateMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/shell/KelApp.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "platform/CDocTemplate.h"
#include "platform/CFrameWnd.h"
#include "platform/CFile.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

UINT KelDoc::m_cfPrivate = 0;
UINT KelDoc::m_cfToActiveLayer = 0;
UINT KelDoc::m_cfObjectDescriptor = 0;

KelDoc::KelDoc()
{
    if (m_cfPrivate == 0) {
        // The product name; a program that never set it goes by its title.
        const std::string app = !KelGetProductName().IsEmpty() ? KelGetProductName().GetString()
                                : AfxGetAppName()              ? AfxGetAppName()
                                                               : "";
        m_cfPrivate = RegisterClipboardFormatA((app + " Document").c_str());
        m_cfToActiveLayer = RegisterClipboardFormatA((app + " drawing to active layer").c_str());
        m_cfObjectDescriptor = RegisterClipboardFormatA("Object Descriptor");
    }
    m_pOptions = GetLibClassCreate()->CreateDocOptions();
    m_pOptions->SetGlobalOptions(GetLibGlobalOptions());
    m_undoMgr.Attach(this, &m_graphics);
    m_lastBackupTime = LayerClockTime();
}

KelDoc::~KelDoc()
{
    if (!m_backupFile.IsEmpty())
        DeleteFileA(m_backupFile);
    if (!m_crashBackupFile.IsEmpty())
        DeleteFileA(m_crashBackupFile);
    // The graphics' layers and styles belong to the options: the graphics
    // go first.
    m_undoMgr.DeleteAllLinkedGraphics();
    for (POSITION p = m_associations.GetHeadPosition(); p;)
        if (auto* a = static_cast<KelGraphic*>(m_associations.GetNext(p)))
            a->DeleteAllLinkedGraphics();
    m_associations.DeleteAll();
    m_graphics.DeleteAll();
    delete m_pOptions;
    m_clashGaps.DeleteAll();
}

BOOL KelDoc::OnNewDocument()
{
    if (!COleServerDoc::OnNewDocument())
        return FALSE;
    if (KelLayerMgr* layers = GetLayerMgr(); layers && layers->GetLayerList().IsEmpty())
        layers->CreateDefaultLayer();
    if (KelLineStyleMgr* lines = GetLineStyleMgr()) {
        if (lines->GetCount() == 0)
            m_pOptions->CreateDefWinLineStyles();
        KelLineStyle* first = lines->GetDefaultLineStyle();
        m_pOptions->SetActiveLineStyle(first, first);
    }
    if (KelTextStyleMgr* texts = GetTextStyleMgr()) {
        if (texts->GetCount() == 0)
            texts->CreateDefTextStyles();
        KelTextStyle* first = texts->GetDefaultTextStyle();
        m_pOptions->SetDefaultTextStyle(first, first);
    }
    if (KelSnapMgr* snaps = m_pOptions->GetSnapMgr())
        snaps->CreateDefaultSnapOptions();
    m_lastBackupTime = LayerClockTime();
    m_bBackupEnabled = TRUE;
    return TRUE;
}

void KelDoc::SetPathName(LPCSTR path, BOOL addToMRU)
{
    if (m_strPathName.IsEmpty() && path && IsAutoBackupFileName(path)) {
        m_crashBackupFile = path;
        if (CDocTemplate* docTemplate = GetDocTemplate())
            docTemplate->SetDefaultTitle(this);
        else
            SetTitle("Untitled");
        SetModifiedFlag(TRUE);
        return;
    }
    KelApp* app = KelGetApp();
    COleServerDoc::SetPathName(path, addToMRU && !(app && app->IsOpenAsTemplate()));
}

BOOL KelDoc::SaveModified()
{
    if (KelApp* app = KelGetApp(); app && app->IsForceExitWithoutSave())
        SetModifiedFlag(FALSE);
    return COleServerDoc::SaveModified();
}

void KelDoc::OnNewFromView()
{
    if (SaveModified())
        OnNewDocument();
}

void KelDoc::DeleteContents()
{
    m_undoMgr.DeleteAllLinkedGraphics();
    // Associations keep versions of their own for undo; they go too.
    for (POSITION p = m_associations.GetHeadPosition(); p;)
        if (auto* a = static_cast<KelGraphic*>(m_associations.GetNext(p)))
            a->DeleteAllLinkedGraphics();
    m_graphics.DeleteAll();
    m_associations.DeleteAll();
    m_nextUniqueId = 1;
    m_pOptions->ResetComplexStuff();
}

KelSymLibMgr* KelDoc::GetSymLibMgr() const { return m_pOptions->GetSymLibMgr(); }
KelTextStyleMgr* KelDoc::GetTextStyleMgr() const { return m_pOptions->GetTextStyleMgr(); }
KelLineStyleMgr* KelDoc::GetLineStyleMgr() const { return m_pOptions->GetLineStyleMgr(); }
KelLayerMgr* KelDoc::GetLayerMgr() const { return m_pOptions->GetLayerMgr(); }

void KelDoc::SetPaperSize(double width, double height)
{
    m_paperWd = width;
    m_paperHt = height;
}

int KelDoc::GetWdLP() const
{
    return int(GetMaxDim() * GetFactorLP());
}

KeRect KelDoc::GetMaxRectLP() const
{
    const int s = GetWdLP();
    return KeRect(s / -2, s / -2, s / 2 + 1, s / 2 + 1);
}

int KelDoc::GetDwgWdLP() const
{
    // The product is rounded to a double before truncation: 29.7 x 100 is
    // 2970, not 2969.
    const volatile double product = m_paperWd * GetFactorLP();
    return int(product);
}

int KelDoc::GetDwgHtLP() const
{
    const volatile double product = m_paperHt * GetFactorLP();
    return int(product);
}

KeRect KelDoc::GetDwgRectLP() const
{
    const int w = GetDwgWdLP(), h = GetDwgHtLP();
    return KeRect(w / -2, -(h / 2), w / 2 + 1, h / 2 + 1);
}

void KelDoc::AllocUniqueGraphicID(KelGraphicList& graphics)
{
    for (POSITION p = graphics.GetHeadPosition(); p;)
        if (auto* g = static_cast<KelGraphic*>(graphics.GetNext(p)))
            g->SetID(AllocUniqueGraphicID());
}

void KelDoc::SetBodyValues(DWORD oldStreamIdOffset, DWORD value3, DWORD reserved4, DWORD reserved5)
{
    m_oldStreamIdOffset = oldStreamIdOffset;
    m_value3 = value3;
    m_reserved4 = reserved4;
    m_reserved5 = reserved5;
}

// ---- Queries

KelGraphic* KelDoc::GetGraphic(DWORD id) const
{
    KelGraphic* found = nullptr;
    return m_graphics.FindByID(id, found) ? found : nullptr;
}

KelGraphic* KelDoc::GetSingleSelectedGraphic() const
{
    KelGraphicList selected;
    m_graphics.GetListOfSelectedGraphics(selected);
    return selected.GetCount() == 1 ? static_cast<KelGraphic*>(selected.GetHead()) : nullptr;
}

BOOL KelDoc::GetListOfGraphicsByLayer(KelGraphicList& list, KelLayer* layer) const
{
    for (POSITION p = m_graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(m_graphics.GetNext(p));
        if (g && g->GetLayer() == layer)
            list.AddTail(g);
    }
    return !list.IsEmpty();
}

namespace {

BOOL PassesCornerTest(const KeRect& e, const KeRect& region, BOOL allCorners)
{
    const POINT corners[4] = {{e.left, e.top}, {e.left, e.bottom}, {e.right, e.top}, {e.right, e.bottom}};
    int inside = 0;
    for (const POINT& c : corners)
        inside += PtInRect(&region, c) ? 1 : 0;
    return allCorners ? inside == 4 : inside > 0;
}

void CollectIDs(const KelGraphicList& list, bool selectedOnly, UINT** ids, int* count)
{
    *count = 0;
    int n = 0;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (g && (selectedOnly ? g->IsSelected() : !g->IsDeleted()))
            ++n;
    }
    if (n == 0)
        return;
    auto* block = static_cast<UINT*>(std::malloc(sizeof(UINT) * size_t(n)));
    if (!block)
        return;
    int i = 0;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        if (g && (selectedOnly ? g->IsSelected() : !g->IsDeleted()))
            block[i++] = g->GetID();
    }
    *ids = block;
    *count = n;
}

} // namespace

void KelDoc::GetListOfEnclosedGraphicsByType(KelGraphicList& list, const KeRect& region, DWORD typeMask,
                                             BOOL allCorners) const
{
    list.RemoveAll();
    KelLayerMgr* layers = GetLayerMgr();
    for (POSITION p = m_graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(m_graphics.GetNext(p));
        if (g && layers && layers->IsLayerInView(g->GetLayer(), layers->GetActiveView()) &&
            (g->GetGraphicType() & typeMask) && PassesCornerTest(g->GetDisplayEnclosure(), region, allCorners))
            list.AddTail(g);
    }
}

void KelDoc::GetListOfGraphicsOutsideRegion(KelGraphicList& list, KeRect region, BOOL allCorners) const
{
    list.RemoveAll();
    for (POSITION p = m_graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(m_graphics.GetNext(p));
        if (g && !PassesCornerTest(g->GetDisplayEnclosure(), region, allCorners))
            list.AddTail(g);
    }
}

void KelDoc::GetAllGraphicIDs(UINT** ids, int* count) const
{
    CollectIDs(m_graphics, false, ids, count);
}

void KelDoc::GetAllSelectedGraphicIDs(UINT** ids, int* count) const
{
    CollectIDs(m_graphics, true, ids, count);
}

BOOL KelDoc::GetListOfSelectedText(KelGraphicList& list) const
{
    list.RemoveAll();
    m_graphics.GetListOfSelectedByType(list, 16);
    return !list.IsEmpty();
}

void KelDoc::GetListOfSelectedLines(KelGraphicList& list) const
{
    list.RemoveAll();
    m_graphics.GetListOfSelectedByType(list, 4);
}

BOOL KelDoc::IsAnySymbolsSelected() const
{
    KelGraphicList symbols;
    m_graphics.GetListOfSelectedByType(symbols, 8);
    return !symbols.IsEmpty();
}

KeRect KelDoc::GetSelectedDisplayEnclosure() const
{
    KelGraphicList selected;
    m_graphics.GetListOfSelectedGraphics(selected);
    return selected.GetDisplayEnclosure();
}

void KelDoc::ReplacePtrs(KelPtrUpdate& update)
{
    m_pOptions->ReplacePtrs(update);
    m_graphics.ReplacePtrs(update);
}

void KelDoc::ReCentreDrawing()
{
    const KePoint centre = m_graphics.GetDisplayEnclosure().Centre();
    KePoint offset(-centre.x, -centre.y);
    // On the grid, so that graphics on it stay on it.
    if (KelView* view = GetActiveView()) {
        int distance = 0;
        view->GetOptions()->GetGrid().Constrain(&offset, 0, 0, KelGrid::constrainX | KelGrid::constrainY, distance);
    }
    m_graphics.Move(offset);
}

BOOL KelDoc::IsPtrInUse(void* p) const
{
    for (POSITION q = m_graphics.GetHeadPosition(); q;) {
        auto* g = static_cast<KelGraphic*>(m_graphics.GetNext(q));
        if (g && (g == p || g->GetLayer() == p || g->GetBaseStyle() == p))
            return TRUE;
    }
    return FALSE;
}

BOOL KelDoc::KillAllGraphicsOnLayer(KelLayer* layer)
{
    KelGraphicList onLayer;
    if (!GetListOfGraphicsByLayer(onLayer, layer))
        return FALSE;
    KillGraphics(onLayer);
    m_undoMgr.SetUndoStartAsCurrentActionNo();
    return TRUE;
}

namespace {

using GraphicSet = std::unordered_set<const KelGraphic*>;

GraphicSet SetOf(const KelGraphicList& list)
{
    GraphicSet set;
    for (POSITION p = list.GetHeadPosition(); p;)
        if (const auto* g = static_cast<const KelGraphic*>(list.GetNext(p)))
            set.insert(g);
    return set;
}

} // namespace

void KelDoc::DeleteGraphics(const KelGraphicList& list, DWORD n)
{
    const GraphicSet gone = SetOf(list);
    m_graphics.DeleteGraphics(list, n);
    // Not only the associations of leaders: an arrow deleted alone leaves
    // its stream's association too.
    KelGraphicList holding;
    for (POSITION p = m_associations.GetHeadPosition(); p;) {
        auto* a = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(m_associations.GetNext(p)));
        if (!a)
            continue;
        const KelGraphicList& members = a->GetMembers();
        for (POSITION q = members.GetHeadPosition(); q;)
            if (gone.count(static_cast<const KelGraphic*>(members.GetNext(q)))) {
                holding.AddTail(a);
                break;
            }
    }
    m_associations.UpdateAfterAction(holding, n);
}

void KelDoc::KillGraphics(const KelGraphicList& list)
{
    const GraphicSet gone = SetOf(list);
    m_graphics.KillGraphics(list);
    // A member left behind would outlive the graphic once the history is
    // freed.
    KelGraphicList emptied;
    for (POSITION p = m_associations.GetHeadPosition(); p;) {
        auto* a = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(m_associations.GetNext(p)));
        if (!a)
            continue;
        KelGraphicList& members = a->GetMembers();
        const BOOL leaderGone = gone.count(a->GetLeader()) != 0;
        BOOL removed = FALSE;
        for (POSITION q = members.GetHeadPosition(); q;) {
            const POSITION at = q;
            if (gone.count(static_cast<const KelGraphic*>(members.GetNext(q)))) {
                members.RemoveAt(at);
                removed = TRUE;
            }
        }
        if (removed && (leaderGone || members.GetCount() < 2))
            emptied.AddTail(a);
    }
    if (!emptied.IsEmpty())
        m_associations.KillGraphics(emptied);
}

// ---- Drawing

void KelDoc::Outline(Kel2Draw* draw, int w, int h)
{
    CDC* dc = draw->GetDC();
    dc->MoveTo(w / -2, h / -2);
    dc->LineTo(w / 2, h / -2);
    dc->LineTo(w / 2, h / 2);
    dc->LineTo(w / -2, h / 2);
    dc->LineTo(w / -2, h / -2);
}

BOOL KelDoc::PreDraw(Kel2Draw* draw)
{
    DrawTotalBoundary(draw);
    DrawDwgBoundary(draw);
    return TRUE;
}

void KelDoc::DrawTotalBoundary(Kel2Draw* draw)
{
    Outline(draw, GetHtLP(), GetHtLP());
}

void KelDoc::DrawDwgBoundary(Kel2Draw* draw)
{
    Outline(draw, GetDwgWdLP(), GetDwgHtLP());
}

BOOL KelDoc::Draw(Kel2Draw* draw)
{
    KelOptions& options = KelOptionsOf(draw);
    for (POSITION p = m_graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(m_graphics.GetNext(p));
        if (g && g->IsVisibleForDraw() && options.IsLayerInView(g->GetLayer(), draw->m_pLayerView))
            g->Draw(draw, FALSE);
    }
    return TRUE;
}

BOOL KelDoc::PostDraw(Kel2Draw* draw)
{
    m_selectMgr.Draw(draw, FALSE);
    m_refPoint.Draw(draw, FALSE);
    return TRUE;
}

// ---- Storage

void KelDoc::Store(KeArchive& ar, KelGraphicList& graphics, KelGraphicList& associations, DWORD& saveTime)
{
    saveTime = LayerClockTime();
    ar.WriteDWord(saveTime);
    ar.WriteDWord(m_oldStreamIdOffset);
    ar.WriteDWord(m_value3);
    ar.WriteDWord(m_reserved4);
    ar.WriteDWord(m_reserved5);
    ar.WriteDWord(m_nextUniqueId);
    ar.WriteByte(m_units);
    ar.WriteDouble(m_paperWd);
    ar.WriteDouble(m_paperHt);
    m_pOptions->GetGlobalOptions()->Store(ar);
    m_pOptions->Store(ar);
    // Associations name graphics written before them: one table entry each.
    ar.ReserveStoreObjects(size_t(graphics.GetCount() + associations.GetCount()));
    graphics.Store(ar);
    associations.Store(ar);
}

namespace {

// The entries a read added after the first count entries of list go again.
void DropAddedSince(KeArchive& ar, KelGraphicList& list, INT_PTR count)
{
    while (list.GetCount() > count) {
        auto* g = static_cast<KelGraphic*>(list.RemoveTail());
        if (g) {
            ar.ForgetObject(g);
            delete g;
        }
    }
}

BOOL Holds(const KelGraphicList& list, const KelGraphic* g)
{
    return list.Find(g) != nullptr;
}

// Every graphic read before an association stands in the graphic list or
// is an association: a member that is neither came with this association
// and nothing else holds it. Such members go; TRUE when there were any,
// or a null member.
// The lists are looked up through sets of them: a drawing's every member
// is checked, and a list search each would make the read quadratic.
BOOL DropOrphanMembers(KeArchive& ar, KelGraphicAssociation& a, const GraphicSet& graphics,
                       const GraphicSet& associations)
{
    KelGraphicList& members = a.GetMembers();
    BOOL damaged = FALSE;
    KelGraphicList orphans;
    for (POSITION p = members.GetHeadPosition(); p;) {
        auto* m = static_cast<KelGraphic*>(members.GetNext(p));
        if (m && graphics.count(m))
            continue;
        damaged = TRUE;
        if (m && m != &a && !associations.count(m) && !Holds(orphans, m))
            orphans.AddTail(m);
    }
    if (damaged)
        members.RemoveAll();
    for (POSITION p = orphans.GetHeadPosition(); p;) {
        auto* m = static_cast<KelGraphic*>(orphans.GetNext(p));
        ar.ForgetObject(m);
        delete m;
    }
    return damaged;
}

} // namespace

// Only libraries own definitions, and the drawing's are read after its
// layers: a layer's definition that no library read holds was met first at
// the layer and is owned by nobody.
static void DropUnownedLayerSymDefs(KeArchive& ar, KelLayerMgr* layers, KelGlobalOptions& global,
                                    KelDocOptions& options)
{
    if (!layers)
        return;
    auto owned = [&](KelSymDef* def) {
        return global.GetSymLibMgr()->IsSymDefInLib(def) ||
               (options.GetDocSymLibMgr() && options.GetDocSymLibMgr()->IsSymDefInLib(def));
    };
    KeObjList<KelSymDef> strays;
    KelLayerList& list = layers->GetLayerList();
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* layer = static_cast<KelLayer*>(list.GetNext(p));
        KelSymDefList& defs = *layer->GetSymDefList();
        for (POSITION q = defs.GetHeadPosition(); q;) {
            auto* def = static_cast<KelSymDef*>(defs.GetNext(q));
            if (def && !owned(def) && !strays.Find(def))
                strays.AddTail(def);
        }
        if (KelSymDef* active = layer->GetActiveSymDef(); active && !owned(active) && !strays.Find(active))
            strays.AddTail(active);
    }
    if (strays.IsEmpty())
        return;
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* layer = static_cast<KelLayer*>(list.GetNext(p));
        for (POSITION q = strays.GetHeadPosition(); q;) {
            auto* def = static_cast<KelSymDef*>(strays.GetNext(q));
            while (layer->GetSymDefList()->Remove(def)) {}
            if (layer->GetActiveSymDef() == def)
                layer->SetActiveSymDef(nullptr);
        }
    }
    for (POSITION p = strays.GetHeadPosition(); p;) {
        auto* def = static_cast<KelSymDef*>(strays.GetNext(p));
        ar.ForgetObject(def);
        delete def;
    }
    strays.RemoveAll();
    AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
}

void KelDoc::Load(KeArchive& ar, KelGlobalOptions& global, KelDocOptions& options, KelGraphicList& graphics,
                  KelGraphicList& associations, DWORD& nextId, DWORD& saveTime, BYTE& units,
                  double& paperWidth, double& paperHeight, DWORD& oldStreamIdOffset, DWORD& value3,
                  DWORD& reserved4, DWORD& reserved5)
{
    ar.ReadDWord(saveTime);
    ar.ReadDWord(oldStreamIdOffset);
    ar.ReadDWord(value3);
    ar.ReadDWord(reserved4);
    ar.ReadDWord(reserved5);
    ar.ReadDWord(nextId);
    ar.ReadByte(units);
    ar.ReadDouble(paperWidth);
    ar.ReadDouble(paperHeight);
    global.Load(ar);

    // Every shared style and layer stands in a manager read above: one met
    // first at a graphic would be owned by nobody.
    auto* framework = dynamic_cast<KelaArchive*>(&ar);
    const BOOL wasFirst = framework ? framework->IsSharedStylesFirst() : FALSE;
    const INT_PTR graphicsBefore = graphics.GetCount();
    const INT_PTR associationsBefore = associations.GetCount();
    try {
        if (framework)
            framework->SetSharedStylesFirst(TRUE);
        options.Load(ar);
        KelLayerMgr* layers = options.GetLayerMgr();
        DropUnownedLayerSymDefs(ar, layers, global, options);
        DWORD count = 0;
        ar.ReadDWord(count);
        for (DWORD i = 0; i < count; ++i) {
            KelGraphic* g = KeReadObjectAs<KelGraphic>(ar, TRUE);
            if (g)
                graphics.AddTail(g);
            if (!g || KeDynamicCast<KelGraphicAssociation>(g))
                AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
            if (KelLayer* layer = g->GetLayer(); layer && !(layers && layers->GetLayerList().Find(layer))) {
                // Every layer of ours was read with the manager: this one
                // came with the graphic, and nothing else holds it.
                g->SetLayer(nullptr);
                ar.ForgetObject(layer);
                delete layer;
                AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
            }
        }
        ar.ReadDWord(count);
        const GraphicSet inGraphics = SetOf(graphics);
        GraphicSet inAssociations = SetOf(associations);
        for (DWORD i = 0; i < count; ++i) {
            auto* a = KeReadObjectAs<KelGraphicAssociation>(ar, TRUE);
            if (a) {
                associations.AddTail(a);
                inAssociations.insert(a);
            }
            if (!a || !a->GetLeader())
                AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
            if (DropOrphanMembers(ar, *a, inGraphics, inAssociations))
                AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        }
    } catch (...) {
        if (framework)
            framework->SetSharedStylesFirst(wasFirst);
        DropAddedSince(ar, associations, associationsBefore);
        DropAddedSince(ar, graphics, graphicsBefore);
        throw;
    }
    if (framework)
        framework->SetSharedStylesFirst(wasFirst);
}

void KelDoc::StoreDrawingFile(KelaArchive& ar)
{
    ar.CreateAndWriteDrawingHeader();
    KelGraphicList graphics;
    KelGraphicList associations;
    m_graphics.GetList_ExcludingDeleted(graphics);
    m_associations.GetList_ExcludingDeleted(associations);
    DWORD saveTime = 0;
    Store(ar, graphics, associations, saveTime);
    StoreViews(ar);
}

void KelDoc::StoreViews(KeArchive& ar)
{
    ar.WriteWord(GetViewCount());
    for (POSITION p = GetFirstViewPosition(); p;)
        if (auto* view = dynamic_cast<KelView*>(GetNextView(p)))
            view->Store(ar);
}

void KelDoc::LoadViews(KeArchive& ar)
{
    WORD count = 0;
    ar.ReadWord(count);
    if (count > kMaxViewRecords)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
    // The first record is the first view's; each further one opens a new
    // frame of the template. A record no view can take is read past.
    for (WORD i = 0; i < count; ++i) {
        KelView* view = nullptr;
        if (i == 0) {
            view = GetActiveView();
        } else if (CDocTemplate* docTemplate = GetDocTemplate()) {
            if (CFrameWnd* frame = docTemplate->CreateNewFrame(this, nullptr)) {
                docTemplate->InitialUpdateFrame(frame, this, TRUE);
                view = dynamic_cast<KelView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
            }
        }
        if (view)
            view->Load(ar);
        else
            KelView::SkipRecord(ar);
    }
}

WORD KelDoc::GetViewCount() const
{
    WORD count = 0;
    for (POSITION p = GetFirstViewPosition(); p;)
        if (dynamic_cast<KelView*>(GetNextView(p)))
            ++count;
    return count;
}

KelView* KelDoc::GetActiveView() const
{
    for (POSITION p = GetFirstViewPosition(); p;)
        if (auto* view = dynamic_cast<KelView*>(GetNextView(p)))
            return view;
    return nullptr;
}

KelClashMgr* KelDoc::GetClashMgr() const
{
    KelView* view = GetActiveView();
    return view && view->GetUpdateMgr() ? &view->GetUpdateMgr()->GetClashMgr() : nullptr;
}

void KelDoc::OnCloseDocument()
{
    // A task's message pump is running: the document goes when it is done.
    if (HoldDocumentCloseWhilePumping(this))
        return;
    if (KelDocTemplate* docTemplate = KelDocTemplateOf(this))
        docTemplate->GetYourIdleAssOut(TRUE);
    COleServerDoc::OnCloseDocument();
}

void KelDoc::OnIdle()
{
    COleServerDoc::OnIdle();
    // The template outlives this document, which a view's idle pass may
    // close: only the template is read once a view has run.
    KelDocTemplate* docTemplate = KelDocTemplateOf(this);
    CWndDeleteGuard keep;
    std::vector<CView*> views = m_viewList;
    for (CView* v : views) {
        if (auto* view = dynamic_cast<KelView*>(v))
            view->OnIdle();
        // Without a template no view's pass handles messages, so none
        // can close anything.
        if (docTemplate && docTemplate->IsIdleStop())
            return;
    }
}

namespace {

// The three style managers of a merge: incoming libraries and styles are
// paired with live duplicates, the unpaired ones wait in temporaries while
// pointers are replaced, then join the live managers.
struct StyleMerge {
    KelSymLibMgr libs;
    KelLineStyleMgr lines;
    KelTextStyleMgr texts;

    static void Pair(KelPtrUpdate& update, KelGlobalOptions& live, KelGlobalOptions& incoming)
    {
        BuildDupSymLibPtrMap(update.GetPtrMap(), *live.GetSymLibMgr(), *incoming.GetSymLibMgr());
        BuildDupLineStylesPtrMap(update.GetPtrMap(), *live.GetLineStyleMgr(), *incoming.GetLineStyleMgr());
        BuildDupTextStylesPtrMap(update.GetPtrMap(), *live.GetTextStyleMgr(), *incoming.GetTextStyleMgr());
    }
    void TakeUnpaired(KelPtrUpdate& update, KelGlobalOptions& incoming)
    {
        libs.AdoptUnlistedOrphans(update, incoming.GetSymLibMgr());
        incoming.GetSymLibMgr()->UnlistedMakeOrphans(update);
        lines.AdoptUnlistedOrphans(update, *incoming.GetLineStyleMgr());
        incoming.GetLineStyleMgr()->UnlistedMakeOrphans(update);
        texts.AdoptUnlistedOrphans(update, incoming.GetTextStyleMgr());
        incoming.GetTextStyleMgr()->UnlistedMakeOrphans(update);
    }
    // With the update's map emptied.
    void HandToLive(KelPtrUpdate& update, KelGlobalOptions& live)
    {
        live.GetSymLibMgr()->AdoptUnlistedOrphans(update, &libs);
        libs.UnlistedMakeOrphans(update);
        live.GetLineStyleMgr()->AdoptUnlistedOrphans(update, lines);
        lines.UnlistedMakeOrphans(update);
        live.GetTextStyleMgr()->AdoptUnlistedOrphans(update, &texts);
        texts.UnlistedMakeOrphans(update);
    }
};

} // namespace

void KelDoc::ConsolidateAfterLoad(KelGlobalOptions& loaded, KelGraphicList& graphics)
{
    KelGlobalOptions& live = *m_pOptions->GetGlobalOptions();
    KelPtrUpdate update;
    StyleMerge merge;
    StyleMerge::Pair(update, live, loaded);
    merge.TakeUnpaired(update, loaded);

    graphics.ReplacePtrs(update);
    merge.libs.ReplacePtrs(update);
    m_pOptions->ReplacePtrs(update);

    update.SetPtrMapEmpty();
    merge.HandToLive(update, live);
}

// ---- Clipboard

void KelDoc::SerializeAllSelected(CArchive& car)
{
    KelaArchive ar(&car);
    ar.CreateAndWriteDrawingHeader();
    m_graphics.SetMarked_Selected(TRUE);
    KelGraphicList selected, associates, associations;
    m_graphics.GetListOfSelectedGraphics(selected);
    m_associations.GetAssociatsOfMarkedLeaders(associates);
    selected.Merge_AvoidMarkDuplicates(associates);
    m_associations.GetAssociationsForLeaders(selected, associations);
    DWORD saveTime = 0;
    Store(ar, selected, associations, saveTime);
}

void KelDoc::PasteSerialize(CArchive& car, KelGraphicList& graphics, KelGraphicList& associations,
                            BOOL toActiveLayer)
{
    KelaArchive ar(&car);
    if (!ar.DetectFile(kKelKindDrawing, TRUE))
        return;
    KelGlobalOptions global;
    std::unique_ptr<KelDocOptions> options(GetLibClassCreate()->CreateDocOptions());
    options->SetGlobalOptions(&global);
    DWORD nextId = 0, saveTime = 0, old = 0, value3 = 0, reserved4 = 0, reserved5 = 0;
    BYTE units = 0;
    double width = 0, height = 0;
    Load(ar, global, *options, graphics, associations, nextId, saveTime, units, width, height, old, value3,
         reserved4, reserved5);
    AllocUniqueGraphicID(graphics);
    if (!ConsolidateAfterPaste(global, *options, graphics, toActiveLayer, FALSE)) {
        graphics.DeleteAll();
        associations.DeleteAll();
        return;
    }
    if (toActiveLayer) {
        KelLayer* drawLayer = GetLayerMgr()->GetDrawLayer();
        for (POSITION p = graphics.GetHeadPosition(); p;)
            static_cast<KelGraphic*>(graphics.GetNext(p))->SetLayer(drawLayer);
    }
}

BOOL KelDoc::ConsolidateAfterPaste(KelGlobalOptions& pastedGlobal, KelDocOptions& pastedOptions,
                                   KelGraphicList& pastedGraphics, BOOL toActiveLayer, BOOL)
{
    KelGlobalOptions& live = *m_pOptions->GetGlobalOptions();
    KelSymLibMgr* liveLibs = live.GetSymLibMgr();
    KelLayerMgr* liveLayers = GetLayerMgr();
    KelSymLibMgr* pastedLibs = pastedGlobal.GetSymLibMgr();
    KelLayerMgr* pastedLayers = pastedOptions.GetLayerMgr();

    {
        // The pasted drawing's own libraries count as pasted ones.
        KelPtrUpdate none;
        pastedLibs->AdoptUnlistedOrphans(none, pastedOptions.GetDocSymLibMgr());
        pastedOptions.GetDocSymLibMgr()->UnlistedMakeOrphans(none);
        pastedLibs->SetPrivateLibs(TRUE);
    }
    liveLibs->LoadNameMatchSysLibs(pastedLibs, live.GetTextStyleMgr(), live.GetLineStyleMgr());
    pastedLibs->SetMarked(FALSE);
    pastedGraphics.SetMarked_UsedStyles();
    pastedOptions.SetMarked_UsedStyles();

    KelPtrUpdate update;
    StyleMerge::Pair(update, live, pastedGlobal);
    if (!toActiveLayer) {
        BuildDupLayersPtrMap(update.GetPtrMap(), liveLayers, pastedLayers);
        BuildDupLayerViewsPtrMap(update.GetPtrMap(), liveLayers, pastedLayers);
    }

    StyleMerge merge;
    KelLayerMgr layers;
    merge.TakeUnpaired(update, pastedGlobal);
    KelLayer* drawLayer = nullptr;
    KelLayerView* activeView = nullptr;
    if (!toActiveLayer) {
        CObject* other = nullptr;
        if ((drawLayer = pastedLayers->GetActiveLayer()) && update.GetOther(drawLayer, other))
            drawLayer = static_cast<KelLayer*>(other);
        if (!drawLayer && (activeView = pastedLayers->GetActiveView()) && update.GetOther(activeView, other))
            activeView = static_cast<KelLayerView*>(other);
        layers.AdoptUnlistedOrphans(update, pastedLayers);
        pastedLayers->UnlistedMakeOrphans(update);
    }

    pastedGraphics.ReplacePtrs(update);
    pastedLayers->ReplacePtrs(update);
    merge.libs.ReplacePtrs(update);
    if (!toActiveLayer)
        layers.ReplacePtrs(update);

    update.SetPtrMapEmpty();
    merge.HandToLive(update, live);
    if (!toActiveLayer) {
        liveLayers->AdoptUnlistedOrphans(update, &layers);
        layers.UnlistedMakeOrphans(update);
        if (drawLayer) {
            liveLayers->SetActiveView(nullptr);
            liveLayers->SetActiveLayer(drawLayer);
        } else if (activeView) {
            liveLayers->SetActiveLayer(nullptr);
            liveLayers->SetActiveView(activeView);
        }
        m_pOptions->UpdateActiveSymDef();
    }
    return TRUE;
}

// ---- Automatic backup

BOOL KelDoc::IsRejectDwgVer(const KelaArchive& ar)
{
    return ar.IsVersionOrLater(4, 45) || (!ar.IsPreV5Header() && ar.IsVersionOrBefore(4, 9));
}

BOOL KelDoc::IsAutoBackupFileName(const char* path)
{
    char folder[512];
    const DWORD n = GetTempPathA(sizeof folder - 1, folder);
    if (n == 0 || n >= sizeof folder - 1 || !path)
        return FALSE;
    const char* mark = std::strstr(path, "~twd");
    if (!mark || size_t(mark - path) != n || std::strncmp(path, folder, n) != 0)
        return FALSE;
    return std::strstr(mark, ".twd") != nullptr;
}

BOOL KelDoc::GetAutoBackupFileName(KeString& name)
{
    char folder[512];
    const DWORD n = GetTempPathA(sizeof folder - 1, folder);
    if (n == 0 || n >= sizeof folder - 1)
        return FALSE;
    // Made here, for this document alone: a file or link planted at a name
    // is passed over, never opened.
    CFile file;
    CString path;
    if (!OpenNumberedNewFile(CString(folder), "~twd", int(kFirstBackupNo), int(kLastBackupNo), "twd", file, path))
        return FALSE;
    file.Close();
    name = path.GetString();
    return TRUE;
}

void KelDoc::OnAutoBackupTimer(int minutes)
{
    if (!m_bBackupEnabled)
        return;
    const DWORD now = LayerClockTime();
    if (double(now) - double(m_lastBackupTime) < double(minutes) * 60.0)
        return;
    m_lastBackupTime = now;
    KeString name;
    if (!GetAutoBackupFileName(name))
        return;
    const BOOL modified = IsModified();
    m_bBackupInProgress = TRUE;
    BOOL saved = FALSE;
    try {
        saved = DoSave(name, FALSE);
    } catch (...) {
        saved = FALSE;
    }
    m_bBackupInProgress = FALSE;
    SetModifiedFlag(modified);
    if (!saved) {
        DeleteFileA(name);
        return;
    }
    if (!m_backupFile.IsEmpty())
        DeleteFileA(m_backupFile);
    m_backupFile = name;
}

void KelDoc::ReportSaveFailure(LPCSTR path)
{
    if (!m_bBackupInProgress)
        COleServerDoc::ReportSaveFailure(path);
}
