#include "app/KeView.h"

#include "diagcore/shell/KelDoc.h"

IMPLEMENT_DYNCREATE(KeView, KelView)

BEGIN_MESSAGE_MAP(KeView, KelView)
    ON_COMMAND(KeView::kIdReCentreDrawing, &KeView::OnDelayReCentreDrawing)
END_MESSAGE_MAP()

KeView::~KeView() = default;

BOOL KeView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return KelView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL KeView::PreCreateWindow(CREATESTRUCT& cs)
{
    return KelView::PreCreateWindow(cs);
}

void KeView::OnDraw(CDC* dc)
{
    KelView::OnDraw(dc);
}

void KeView::OnDelayReCentreDrawing()
{
    if (KelDoc* doc = GetDocument())
        doc->ReCentreDrawing();
}
