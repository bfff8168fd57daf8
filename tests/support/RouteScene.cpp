#include "tests/support/RouteScene.h"

#include "diagcore/interaction/KelAutoRouting.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/Kel2Draw.h"
#include "platform/CFrameWnd.h"
#include "uibase/KeClientDC.h"
#include "platform/WinUser.h"

#include <cmath>
#include <random>

namespace {

class RouteFrame : public CFrameWnd {
    DECLARE_DYNCREATE(RouteFrame)
};
IMPLEMENT_DYNCREATE(RouteFrame, CFrameWnd)

} // namespace

void EnsureLiveStyles()
{
    KelGlobalOptions* global = GetLibGlobalOptions();
    if (global->GetLineStyleMgr()->GetCount() == 0)
        global->GetLineStyleMgr()->CreateDefWinLineStyles();
    if (global->GetTextStyleMgr()->GetCount() == 0)
        global->GetTextStyleMgr()->CreateDefTextStyles();
}

RouteHost::RouteHost(const CRuntimeClass* viewClass)
    : m_template(std::make_unique<KelDocTemplate>(0, nullptr, RUNTIME_CLASS(RouteFrame),
                                                  viewClass ? viewClass : RUNTIME_CLASS(KelView))),
      m_doc(std::make_unique<KelDoc>())
{
    EnsureLiveStyles();
    m_style = GetLibGlobalOptions()->GetLineStyleMgr()->GetDefaultLineStyle();
    KelLayerMgr* layers = m_doc->GetLayerMgr();
    layers->CreateDefaultLayer();
    layers->SetActiveView(layers->GetAllLayerView());
    m_layer = layers->GetDrawLayer();
    m_template->AddDocument(m_doc.get());
    m_frame = m_template->CreateNewFrame(m_doc.get(), nullptr);
    if (m_frame) {
        m_frame->MoveWindow(0, 0, 400, 300);
        m_frame->ShowWindow(SW_SHOW);
        m_view = static_cast<KelView*>(m_frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    }
    Pump();
}

RouteHost::~RouteHost()
{
    if (m_frame)
        m_frame->DestroyWindow();
    Pump();
    m_template->RemoveDocument(m_doc.get());
    m_doc->DeleteContents();
}

void RouteHost::Pump()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

KelSymDef* RouteHost::DefFor(int half)
{
    for (auto& d : m_defs)
        if (d->GetSnapPointCount() == 4) {
            KePoint p;
            if (d->GetSnapPointPos(kSnapRight, p) && p.x == half)
                return d.get();
        }
    m_defs.push_back(BoxDef(half, m_style));
    return m_defs.back().get();
}

std::unique_ptr<KelSymDef> RouteHost::BoxDef(int half, KelLineStyle* style)
{
    auto def = std::make_unique<KelSymDef>();
    def->SetName("Box");
    auto* box = new KelSLPRect(KeRect(-half, -half, half + 1, half + 1));
    box->SetBaseStyle(style);
    def->AddPrimitive(box);
    def->AddSnapPoint(KePoint(-half, 0));
    def->AddSnapPoint(KePoint(half, 0));
    def->AddSnapPoint(KePoint(0, -half));
    def->AddSnapPoint(KePoint(0, half));
    return def;
}

KelGraphicSymbol* RouteHost::Box(const KePoint& at, int half)
{
    auto* s = new KelGraphicSymbol;
    s->SetBaseStyle(DefFor(half));
    s->SetPosition(at);
    s->SetLayer(m_layer);
    s->SetID(m_doc->AllocUniqueGraphicID());
    // A symbol measures its body through a device context.
    if (m_view) {
        KeClientDC dc(m_view, TRUE);
        Kel2Draw draw(&dc, m_view->GetOptions());
        s->CalcAndUpdateDisplayEnclosure(&draw);
    } else
        s->CalcAndUpdateDisplayEnclosure(nullptr);
    m_doc->GetGraphicList().AddTail(s);
    return s;
}

KelGraphicLine* RouteHost::Stream(const std::vector<KePoint>& points)
{
    auto* line = new KelGraphicLine;
    for (const KePoint& p : points)
        line->AddVertx(p, TRUE);
    line->SetStyles(m_style, m_style);
    line->SetLayer(m_layer);
    line->SetID(m_doc->AllocUniqueGraphicID());
    line->CalcAndUpdateDisplayEnclosure(nullptr);
    m_doc->GetGraphicList().AddTail(line);
    return line;
}

KePoint RouteHost::Snap(KelGraphicSymbol* box, WORD index)
{
    KePoint p(0, 0);
    box->GetSnapPointPos(index, p);
    return p;
}

RouteLattice::RouteLattice(int n)
{
    host.View()->GetOptions()->SetGridSpacing(50);
    host.View()->GetOptions()->GetGrid().SetGrid(TRUE);
    std::mt19937 random(20240 + n);
    const int side = int(std::ceil(std::sqrt(double(n))));
    // Jitter on the grid, so that the enclosures' lines are few.
    std::uniform_int_distribution<int> jitter(-1, 1);
    const LONG origin = -LONG(side - 1) * kLatticePitch / 2;
    for (int i = 0; i < n; ++i) {
        const LONG x = origin + (i % side) * kLatticePitch + jitter(random) * 50;
        const LONG y = origin + (i / side) * kLatticePitch + jitter(random) * 50;
        boxes.push_back(host.Box({x, y}, kLatticeHalf));
    }
    std::uniform_int_distribution<int> box(0, n - 1), snap(0, 3);
    for (int i = 0; i < n; ++i) {
        const int a = box(random);
        int b = box(random);
        while (b == a)
            b = box(random);
        const KePoint from = RouteHost::Snap(boxes[a], WORD(snap(random)));
        const KePoint to = RouteHost::Snap(boxes[b], WORD(snap(random)));
        ends.push_back({from, to});
        streams.push_back(host.Stream({from, to}));
    }
    RouteAll();
}

void RouteLattice::Straighten()
{
    for (size_t i = 0; i < streams.size(); ++i) {
        streams[i]->DeleteVertxs(0, 0);
        streams[i]->AddVertx(ends[i].first, TRUE);
        streams[i]->AddVertx(ends[i].second, TRUE);
        streams[i]->CalcAndUpdateDisplayEnclosure(nullptr);
    }
}

void RouteLattice::RouteAll()
{
    Straighten();
    KelAutoRouting router(host.View(), host.Doc().GetGraphicList());
    routed.clear();
    for (KelGraphicLine* line : streams) {
        routed.push_back(router.AutoRouteLine(line));
        line->CalcAndUpdateDisplayEnclosure(nullptr);
    }
}

BOOL IsOrthogonal(const KelGraphicLine* line)
{
    for (int i = 1; i < line->GetLineVertxCount(); ++i) {
        const KePoint& p = line->GetVertx(i - 1)->GetPoint();
        const KePoint& q = line->GetVertx(i)->GetPoint();
        if (p.x != q.x && p.y != q.y)
            return FALSE;
    }
    return TRUE;
}

void WriteBox(std::ostream& out, const KelGraphic& box)
{
    const KeRect r = box.GetDisplayEnclosure();
    out << "box " << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n';
}

void WriteLine(std::ostream& out, const char* kind, const KelGraphicLine& line)
{
    out << kind;
    for (int i = 0; i < line.GetLineVertxCount(); ++i) {
        const KePoint& p = line.GetVertx(i)->GetPoint();
        out << ' ' << p.x << ',' << p.y;
    }
    out << '\n';
}
