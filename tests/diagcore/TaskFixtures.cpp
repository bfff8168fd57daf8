#include "tests/diagcore/TaskFixtures.h"

#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelLayer.h"
#include "platform/CDC.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "tests/diagcore/DocFixtures.h"

IMPLEMENT_DYNCREATE(QuarterView, KelView)

int QuarterView::s_scale = 4;

void QuarterView::OnPrepareDC(CDC* dc, CPrintInfo*)
{
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(s_scale, -s_scale);
    dc->SetViewportExt(1, 1);
    dc->SetViewportOrg(10, 200);
}

TaskDrawing::TaskDrawing(const CRuntimeClass* viewClass)
{
    QuarterView::s_scale = 4;
    EnsureLiveStyles();
    KelLayerMgr* layers = doc.GetLayerMgr();
    layers->CreateDefaultLayer();
    layer = layers->GetDrawLayer();
    framed = std::make_unique<FramedView>(&doc, 300, 260, viewClass ? viewClass : RUNTIME_CLASS(QuarterView));
}

TaskDrawing::~TaskDrawing()
{
    framed.reset();
    doc.DeleteContents();
}

KelGraphic* TaskDrawing::Add(KelGraphic* g)
{
    g->SetLayer(layer);
    g->SetID(doc.AllocUniqueGraphicID());
    g->CalcAndUpdateDisplayEnclosure(nullptr);
    doc.GetGraphicList().AddTail(g);
    return g;
}

KelGraphicLine* TaskDrawing::Stream(std::initializer_list<KePoint> points)
{
    KelGraphicLine* line = GetLibClassCreate()->CreateLine();
    for (const KePoint& p : points)
        line->AddVertx(p, TRUE);
    KelLineStyle* style = LiveLines().GetDefaultLineStyle();
    line->SetStyles(style, style);
    Add(line);
    return line;
}

void TaskDrawing::Select(std::initializer_list<KelGraphic*> graphics)
{
    doc.GetGraphicList().SetSelected(FALSE);
    for (KelGraphic* g : graphics)
        g->SetSelected(TRUE);
    doc.GetSelectionMgr().Update();
}

Queue::Queue(TaskDrawing& d) : m_view(d.View()), m_pump([&d] { d.framed->Pump(); })
{
}

void Queue::Post(UINT message, WPARAM w, LPARAM l)
{
    ::PostMessage(m_view->GetSafeHwnd(), message, w, l);
}

void Queue::Run(UINT message, WPARAM w, LPARAM l)
{
    Post(message, w, l);
    m_pump();
}

std::unique_ptr<KeTestGraphic> Boxed(const KeRect& r, DWORD type)
{
    auto g = std::make_unique<KeTestGraphic>(type);
    g->SetPosition(r.TopLeftCorner());
    g->SetDisplayEnclosure(r);
    return g;
}

std::string RectText(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::vector<std::string> Rects(KelUpdateRgnBag& bag)
{
    std::vector<std::string> out;
    CArray<KeRect, KeRect&>& rects = bag.GetRectList();
    for (INT_PTR i = 0; i < rects.GetSize(); ++i)
        out.push_back(RectText(rects[i]));
    return out;
}
