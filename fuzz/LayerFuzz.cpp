// Reads any bytes as a drawing's layer manager. Every input must end in an
// archive exception or a clean read, never a fault, a leak or a double
// free. A clean read keeps its invariant (an active view means no draw
// layer of the manager's own; every reference is to its own elements); it
// is then copied, sorted, offered as a menu, switched through every menu
// command, stored, read again, and must store the same bytes.
//
// Symbol definitions belong to libraries written before the manager; here
// there are none, so a definition's record is refused and layers can only
// refer to none.
#include "fuzz/RoundTripFuzz.h"
#include "diagcore/model/KelLayerMgr.h"

#include "platform/CCmdTarget.h"
#include "platform/CMenu.h"

#include <cstdlib>
#include <memory>

namespace {

class FuzzSymDef : public KelSymDef {
    KE_DECLARE_CLASS(FuzzSymDef)
public:
    KeRuntimeClass* GetKeRuntimeClass() const override;
    void Load(KeArchive& ar) override { AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath()); }
};
KE_IMPLEMENT_CLASS(FuzzSymDef, "KelSymDef")

struct Manager {
    KelLayerMgr mgr;
    void Load(KeArchive& ar) { mgr.Load(ar); }
    void Store(KeArchive& ar) const { mgr.Store(ar); }
    void Free() {}
};

void Require(bool sound)
{
    if (!sound)
        std::abort();
}

void CheckSound(KelLayerMgr& mgr)
{
    KelLayerList& layers = mgr.GetListOfLayers();
    auto ours = [&](KelLayer* layer) { return !layer || layers.Find(layer); };
    Require(!mgr.GetActiveView() || !mgr.GetActiveLayer());
    Require(ours(mgr.GetActiveLayer()));
    Require(!mgr.GetActiveView() || mgr.GetListOfViews().Find(mgr.GetActiveView()));
    for (POSITION p = mgr.GetListOfViews().GetHeadPosition(); p;) {
        auto* view = static_cast<KelLayerView*>(mgr.GetListOfViews().GetNext(p));
        Require(view && ours(view->GetDrawLayer()));
        for (POSITION q = view->GetLayerList().GetHeadPosition(); q;)
            Require(ours(static_cast<KelLayer*>(view->GetLayerList().GetNext(q))));
    }
}

void Exercise(Manager& m)
{
    KelLayerMgr& mgr = m.mgr;
    CheckSound(mgr);
    {
        std::unique_ptr<KelLayerMgr> copy(mgr.Clone());
        CheckSound(*copy);
        Require(copy->GetLayerCount() == mgr.GetLayerCount() && copy->GetLayerViewCount() == mgr.GetLayerViewCount());
    }
    std::unique_ptr<KelLayerView> all(mgr.CreateViewOfAllLayers());
    mgr.GetValidDefaultLayerName();
    mgr.GetValidDefaultViewName();

    CMenu menu;
    menu.CreatePopupMenu();
    CCmdUI ui;
    ui.m_pMenu = &menu;
    ui.m_nID = KelLayerMgr::kFirstLayerCmd;
    mgr.OnCmdUpdateMsg(ui.m_nID, &ui);
    CString text;
    for (UINT id = KelLayerMgr::kFirstLayerCmd; id <= KelLayerMgr::kLastViewCmd; ++id) {
        int result = 0;
        mgr.OnCmdMsg(id, result);
        CheckSound(mgr);
        mgr.GetMessageString(id, text);
        for (POSITION p = mgr.GetListOfLayers().GetHeadPosition(); p;)
            mgr.IsLayerInView(static_cast<KelLayer*>(mgr.GetListOfLayers().GetNext(p)), mgr.GetActiveView());
    }
    menu.DestroyMenu();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRoundTrip<Manager>(data, size, 4, 44, [](Manager& m) { Exercise(m); });
    return 0;
}
