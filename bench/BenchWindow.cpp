#include "BenchWindow.h"

#include "BenchDrawing.h"
#include "diagcore/model/KelLayerMgr.h"

#include "diagcore/shell/KelDoc.h"
#include "platform/CFrameWnd.h"
#include "platform/WinUser.h"

#include <cstdio>
#include <cstdlib>

namespace {

class BenchWindowFrame : public CFrameWnd {
    DECLARE_DYNCREATE(BenchWindowFrame)
};
IMPLEMENT_DYNCREATE(BenchWindowFrame, CFrameWnd)

} // namespace

void PumpBench()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

void PumpBenchAndIdle(KelDocTemplate& docTemplate)
{
    for (int round = 0; round < 1000; ++round) {
        PumpBench();
        docTemplate.OnIdle();
        MSG msg;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return;
    }
}

BenchWindow::BenchWindow(KelDoc* document, int width, int height, const CRuntimeClass* viewClass)
    : docTemplate(0, nullptr, RUNTIME_CLASS(BenchWindowFrame), viewClass ? viewClass : RUNTIME_CLASS(KelView)),
      doc(document)
{
    docTemplate.AddDocument(doc);
    frame = docTemplate.CreateNewFrame(doc, nullptr);
    if (!frame) {
        std::fprintf(stderr, "no frame\n");
        std::exit(1);
    }
    frame->MoveWindow(0, 0, width, height);
    frame->ShowWindow(SW_SHOW);
    view = static_cast<KelView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    PumpBench();
}

BenchWindow::~BenchWindow()
{
    frame->DestroyWindow();
    PumpBench();
    docTemplate.RemoveDocument(doc);
}

BenchDrawingWindow::BenchDrawingWindow(int count, int width, int height) : doc(MakeBenchDrawing(count))
{
    KelLayerMgr* layers = doc->GetLayerMgr();
    layers->SetActiveView(layers->GetAllLayerView());
    EncloseBenchDrawing(*doc);
    window = std::make_unique<BenchWindow>(doc.get(), width, height);
    view = window->view;
}

void BenchDrawingWindow::Settle()
{
    PumpBench();
    view->CancelPendingRefresh();
}
