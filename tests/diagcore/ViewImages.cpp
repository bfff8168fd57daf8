#include "tests/diagcore/ViewImages.h"

#include "diagcore/interaction/KelDocViewUpdateMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClashMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/CGdiObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ImageFrame : public CFrameWnd {
    DECLARE_DYNCREATE(ImageFrame)
};
IMPLEMENT_DYNCREATE(ImageFrame, CFrameWnd)

} // namespace

FixedMetrics::FixedMetrics()
{
    const SYSTEM_METRIC table[] = {
        {SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CXVSCROLL, 17}, {SM_CYHSCROLL, 17},
        {SM_CYCAPTION, 23}, {SM_CXBORDER, 1}, {SM_CYBORDER, 1}, {SM_CYMENU, 20},
        {SM_CXEDGE, 2}, {SM_CYEDGE, 2}, {SM_CXDOUBLECLK, 4}, {SM_CYDOUBLECLK, 4},
        {SM_CXDRAG, 4}, {SM_CYDRAG, 4},
    };
    SetSystemMetricsTable(table, int(sizeof table / sizeof table[0]));
}

FixedMetrics::~FixedMetrics()
{
    SetSystemMetricsTable(nullptr, 0);
}

Image WindowImage(CWnd* w)
{
    RECT client{};
    w->GetClientRect(&client);
    Image img;
    HDC dc = ::GetDC(w->m_hWnd);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            img.push_back(::GetPixel(dc, x, y));
    ::ReleaseDC(w->m_hWnd, dc);
    return img;
}

Image ReferenceImage(KelView* view)
{
    RECT client{};
    view->GetClientRect(&client);
    CDC mem;
    EXPECT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&mem, client.right, client.bottom));
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, client.right, client.bottom, view->GetUpdateMgr()->GetWindowEraseColor());
    view->OnPrepareDC(&mem, nullptr);
    KelOptions* options = view->GetOptions();
    Kel2Draw draw(&mem, options, options->GetActiveView());
    KelClashMgr clashes;
    options->SetClashMgr(&clashes);
    if (options->IsLineClashDetection()) {
        clashes.DetectAllLineClashes(view->GetDocument()->GetGraphicList(), &draw);
        clashes.SetupForAllLineClashDraw(&draw);
    }
    view->PreDraw(&draw);
    view->GetDocument()->Draw(&draw);
    view->PostDraw(&draw);
    options->SetClashMgr(&view->GetUpdateMgr()->GetClashMgr());
    mem.SetMapMode(MM_TEXT);
    mem.SetWindowOrg(0, 0);
    mem.SetViewportOrg(0, 0);
    Image img;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            img.push_back(mem.GetPixel(x, y));
    mem.SelectObject(old);
    return img;
}

void PumpAndIdle(KelDocTemplate& docTemplate)
{
    for (int round = 0; round < 50; ++round) {
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        docTemplate.OnIdle();
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return;
    }
}

FramedView::FramedView(KelDoc* document, int width, int height, const CRuntimeClass* viewClass)
    : docTemplate(0, nullptr, RUNTIME_CLASS(ImageFrame), viewClass ? const_cast<CRuntimeClass*>(viewClass) : RUNTIME_CLASS(KelView)),
      doc(document)
{
    docTemplate.AddDocument(doc);
    frame = docTemplate.CreateNewFrame(doc, nullptr);
    EXPECT_NE(frame, nullptr);
    if (!frame)
        return;
    frame->MoveWindow(0, 0, width, height);
    view = dynamic_cast<KelView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    EXPECT_NE(view, nullptr);
    frame->InitialUpdateFrame(doc, TRUE);
    Pump();
}

FramedView::~FramedView()
{
    if (frame)
        frame->DestroyWindow();
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessage(&msg);
    docTemplate.RemoveDocument(doc);
}

void FramedView::Resize(int width, int height)
{
    frame->MoveWindow(0, 0, width, height);
    frame->RecalcLayout();
    Pump();
}

std::string Difference(const Image& a, const Image& b, KelView* view)
{
    RECT client{};
    view->GetClientRect(&client);
    int n = 0;
    LONG l = 1 << 20, t = 1 << 20, r = -1, bt = -1;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            ++n;
            const LONG x = LONG(i % size_t(client.right)), y = LONG(i / size_t(client.right));
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), bt = std::max(bt, y);
        }
    if (n == 0 && a.size() == b.size())
        return "none";
    return std::to_string(n) + " pixels in " + std::to_string(l) + "," + std::to_string(t) + "," +
           std::to_string(r) + "," + std::to_string(bt);
}
