#include "diagcore/interaction/KelTaskBuildSymDef.h"

#include "diagcore/interaction/KelTaskDelete.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskSymbol.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/shell/KelDoc.h"
#include "diagcore/shell/KelNameDlg.h"
#include "platform/MessageBox.h"
#include "platform/WinUser.h"

#include <algorithm>
#include <utility>

namespace {

KePoint Offset(const KePoint& p, const KePoint& origin)
{
    return KePoint(p.x - origin.x, p.y - origin.y);
}

void CopyVertices(const KelGraphic& g, KelSLPrimitive& primitive, const KePoint& origin)
{
    for (int i = 0; i < g.GetLineVertxCount(); ++i)
        primitive.AddVertx(Offset(g.GetVertx(i)->GetPoint(), origin));
}

// Vertices 0 and 1 become the smaller and the larger x and y.
void OrderCorners(KelSLPrimitive& primitive)
{
    const KePoint a = primitive.GetVertxPoint(0), b = primitive.GetVertxPoint(1);
    KeRect box(a.x, a.y, b.x, b.y);
    box.OrderRect();
    primitive.ChangeVertx(0, box.TopLeftCorner());
    primitive.ChangeVertx(1, KePoint(box.right, box.bottom));
}

// An ellipse's or arc's vertices in its own frame: a placement turns and
// mirrors them back by the primitive's orientation and flip.
void CopyUnturned(const KelGraphic& g, KelSLPrimitive& primitive, const KePoint& origin, int count)
{
    for (int i = 0; i < count && i < g.GetLineVertxCount(); ++i) {
        KePoint p = Offset(g.GetVertx(i)->GetPoint(), origin);
        UnRotateAndUnFlipPoint(&p, g.GetOrientation(), g.IsFlipped());
        primitive.AddVertx(p);
    }
    OrderCorners(primitive);
}

KelSLPrimitive* MakeText(const KelGraphicText& text, const KePoint& origin)
{
    auto* primitive = new KelSLPText(text.GetText(), Offset(text.GetPosition(), origin));
    primitive->SetStyles(text.GetBaseStyle(), text.GetUsedStyle());
    // The turn goes on a private copy: the base is a manager's, which
    // other texts use.
    if (primitive->GetOrientation() != text.GetOrientation()) {
        if (!primitive->IsUsingPrivateStyle())
            primitive->CreatePrivateStyleFromBase();
        if (primitive->IsUsingPrivateStyle())
            primitive->SetOrientation(text.GetOrientation());
    }
    return primitive;
}

// The primitive of one graphic; null for a kind a definition cannot hold.
KelSLPrimitive* Convert(KelGraphic& g, const KePoint& origin, KelOptions* options)
{
    KelSLPrimitive* primitive = nullptr;
    switch (g.GetGraphicType()) {
    case KelGraphic::typeArrow: {
        KePoint v[3];
        static_cast<KelGraphicArrow&>(g).Calc3Vertices(v);
        primitive = new KelSLPTriangle(Offset(v[0], origin), Offset(v[1], origin), Offset(v[2], origin));
        primitive->SetBaseStyle(options ? options->FindOrCreateWinPenLineStyle(KelTaskBuildSymDef::kArrowLineStyle)
                                        : nullptr);
        break;
    }
    case KelGraphic::typeStream:
    case KelGraphic::typeSymLine:
    case KelGraphic::typeRect:
    case KelGraphic::typeTriangle:
        if (g.IsType(KelGraphic::typeRect))
            primitive = new KelSLPRect;
        else if (g.IsType(KelGraphic::typeTriangle))
            primitive = new KelSLPTriangle;
        else
            primitive = new KelSLPLine;
        CopyVertices(g, *primitive, origin);
        break;
    case KelGraphic::typeEllipse:
        primitive = new KelSLPEllipse;
        CopyUnturned(g, *primitive, origin, 2);
        break;
    case KelGraphic::typeArc:
        primitive = new KelSLPArc;
        CopyUnturned(g, *primitive, origin, 4);
        // Unflipping mirrored it: it would run the other way round.
        if (g.IsFlipped() && primitive->GetListOfVertx()->GetCount() >= 4) {
            const KePoint start = primitive->GetVertxPoint(2);
            primitive->ChangeVertx(2, primitive->GetVertxPoint(3));
            primitive->ChangeVertx(3, start);
        }
        break;
    case KelGraphic::typeText:
        primitive = MakeText(static_cast<KelGraphicText&>(g), origin);
        break;
    default:
        return nullptr;
    }
    if (!g.IsType(KelGraphic::typeArrow | KelGraphic::typeText))
        primitive->SetStyles(g.GetBaseStyle(), g.GetUsedStyle());
    primitive->KelSLPrimitive::SetOrientation(g.GetOrientation());
    primitive->SetFlipped(g.IsFlipped());
    return primitive;
}

// A symbol's primitives and snap points baked into the placement.
BOOL ConvertSymbol(KelGraphicSymbol& symbol, const KePoint& origin, KelSymDef& def)
{
    const KelSymDef* from = symbol.GetUsedSymDef();
    if (!from)
        return FALSE;
    const KePoint at = Offset(symbol.GetPosition(), origin);
    auto bake = [&](KelSLPrimitive* p) {
        KelSLPrimitive* copy = p->Clone();
        copy->DerefScaleRotFlip(at, symbol.GetHorizontalScale(), symbol.GetVerticalScale(), symbol.GetOrientation(),
                                symbol.IsFlipped());
        return copy;
    };
    const KelSLPList* primitives = from->GetListOfPrimitives();
    for (POSITION p = primitives->GetHeadPosition(); p;)
        if (auto* primitive = static_cast<KelSLPrimitive*>(primitives->GetNext(p)))
            def.AddPrimitive(bake(primitive));
    const KelSLPList* snaps = from->GetListOfSnapPts();
    for (POSITION p = snaps->GetHeadPosition(); p;)
        if (auto* snap = static_cast<KelSLPrimitive*>(snaps->GetNext(p)))
            def.AddSnapPoint(bake(snap));
    return TRUE;
}

struct NameCheck {
    const KelSymbolLibrary* library;   ///< null: a library still to be made
};

BOOL CheckName(void* data, KeString& name)
{
    const BOOL letters = std::any_of(name.GetString(), name.GetString() + name.GetLength(),
                                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (!letters) {
        AfxMessageBox(KelTaskBuildSymDef::kIdsEmptyName, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const KelSymbolLibrary* library = static_cast<NameCheck*>(data)->library;
    KelSymDef* taken = nullptr;
    if (library && library->FindSymDefName(name, taken)) {
        CString text;
        text.LoadString(KelTaskBuildSymDef::kIdsNameTaken);
        text.Replace("%1", name.GetString());
        AfxMessageBox(text.GetString(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

} // namespace

KelTaskBuildSymDef::KelTaskBuildSymDef(KelView* view, UINT id)
    : KelTask(view), m_id(id), m_bRebuild(id == kIdRebuild), m_bNewLibrary(id == kIdNewLibrary)
{
}

void KelTaskBuildSymDef::ConvertGraphics(KelGraphicList& list, const KePoint& origin, KelSymDef& def,
                                         KelOptions* options)
{
    for (POSITION p = list.GetHeadPosition(); p;) {
        const POSITION at = p;
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        BOOL converted = FALSE;
        if (!g) {
        } else if (g->IsType(KelGraphic::typeSymbol)) {
            converted = ConvertSymbol(static_cast<KelGraphicSymbol&>(*g), origin, def);
        } else if (g->IsType(KelGraphic::typeSnap)) {
            def.AddSnapPoint(Offset(g->GetPosition(), origin));
            converted = TRUE;
        } else if (KelSLPrimitive* primitive = Convert(*g, origin, options)) {
            def.AddPrimitive(primitive);
            converted = TRUE;
        }
        if (!converted)
            list.RemoveAt(at);
    }
}

KelSymbolLibrary* KelTaskBuildSymDef::FindLibrary(const KelSymDef* def) const
{
    KelSymbolLibrary* lib = nullptr;
    if (KelSymLibMgr* libs = GetSymLibMgr())
        lib = libs->FindSymDefLib(def);
    if (!lib)
        if (KelSymLibMgr* own = GetDocSymLibMgr())
            lib = own->FindSymDefLib(def);
    return lib;
}

void KelTaskBuildSymDef::Refuse()
{
    ::MessageBeep(MB_ICONASTERISK);
    SetModifiesDocument(FALSE);
    Completion();
}

BOOL KelTaskBuildSymDef::ChooseLibraryAndName(KelSymDef* def)
{
    KelSymLibMgr* libs = GetSymLibMgr();
    if (!libs)
        return FALSE;
    if (!m_bNewLibrary) {
        std::vector<CString> names;
        libs->GetSymLibNameList(names);
        const size_t index = m_id - kFirstLibraryId;
        if (m_id < kFirstLibraryId || index >= names.size())
            return FALSE;
        m_pLibrary = libs->FindSymLibByName(KeString(names[index].GetString()));
        if (!m_pLibrary)
            return FALSE;
    }
    KeString name;
    name.LoadString(kIdsDefaultName);
    if (m_pLibrary) {
        m_pLibrary->MakeUniqueSymDefName(name);
    } else {
        const KelSymbolLibrary none;
        none.MakeUniqueSymDefName(name);
    }
    CString title, text(name.GetString());
    title.LoadString(kIdsTitle);
    NameCheck check{m_pLibrary};
    KelNameDlg dlg(title.GetString(), GetView(), text, &CheckName, &check);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    def->SetName(text.GetString());
    if (m_bNewLibrary)
        m_pLibrary = libs->CreateNewLibWithUniqueName(nullptr);
    m_pLibrary->AddSymDef(def);
    KelLayer* layer = GetDrawLayer();
    if (!layer)
        if (KelLayerMgr* layers = GetLayerMgr())
            layer = layers->GetDrawLayer();
    if (layer) {
        layer->AddSymDef(def);
        layer->MaintainActiveSymDef();
        layer->SetActiveSymDef(def);
    }
    GetTaskMgr()->SetTimeStamp(::GetTickCount());
    return TRUE;
}

void KelTaskBuildSymDef::DoTask()
{
    KelDoc* doc = GetDocument();
    if (!doc) {
        Refuse();
        return;
    }
    m_origin = doc->GetRefPoint().GetPosition();
    KelGraphicList& work = GetGraphicList();
    work.RemoveAll();
    GetListOfSelectedGraphicsAndAssociates(work);
    auto* def = new KelSymDef;
    ConvertGraphics(work, m_origin, *def, GetOptions());
    if (!def->IsAnyPrimitives()) {
        delete def;
        SetModifiesDocument(FALSE);
        Completion();
        return;
    }
    KelSymDef* placed = def;
    if (m_bRebuild) {
        // Both looked up before anything changes: a definition gone, or
        // in no library, would be rebuilt where nobody keeps it.
        KelSymDef* rebuilt = nullptr;
        if (!GetTaskMgr()->GetSymDefForRebuild(rebuilt) || !rebuilt || !(m_pLibrary = FindLibrary(rebuilt))) {
            delete def;
            Refuse();
            return;
        }
        rebuilt->CopyPrimitives(def);
        delete def;
        placed = rebuilt;
    } else if (!ChooseLibraryAndName(def)) {
        delete def;
        if (m_bNewLibrary || m_pLibrary) {
            // Cancelled: a choice, not a fault.
            SetModifiesDocument(FALSE);
            Completion();
        } else {
            Refuse();
        }
        return;
    }
    m_pLibrary->SetModified(TRUE);
    m_pLibrary->UpdateTimeStamp();

    const DWORD n = AllocActionNum();
    KelTaskDelete sources(GetView());
    sources.DeleteList(n, work);
    KelTaskSymbol symbol(GetView());
    symbol.SetEnableSnapping(FALSE);
    symbol.PlaceSymbol(m_origin, placed);
    if (m_bRebuild)
        UpdateAllViews(nullptr);   // every symbol of it changed its shape
    Completion();
}
