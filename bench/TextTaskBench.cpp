// A character typed through the text task (the task manager's OnChar, as
// a WM_CHAR gives it) into a text of 40 lines and 2,000 characters being
// edited in a view, beside the library's own insert and redraw of that
// character into the same text on the same view, in one run. Each timed
// step starts from the same text: the character is taken back untimed.
// Prints the ratio (aim: under 1.5).
#include "BenchTimes.h"
#include "BenchWindow.h"

#include "diagcore/interaction/KelTaskEditText.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CDC.h"
#include "platform/VirtualKeys.h"
#include "txe/bench/TxeBenchText.h"
#include "txe/txe.h"
#include "uibase/KeClientDC.h"
#include "uibase/KeFont.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace txe_bench;

struct Scene {
    std::unique_ptr<KelDoc> doc = std::make_unique<KelDoc>();
    std::unique_ptr<BenchWindow> window;
    KelView* view = nullptr;
    KelGraphicText* text = nullptr;
    KelTextStyle* style = nullptr;

    explicit Scene(int)
    {
        KelTextStyleMgr* styles = GetLibGlobalOptions()->GetTextStyleMgr();
        if (styles->GetCount() == 0)
            styles->CreateDefTextStyles();
        style = static_cast<KelTextStyle*>(styles->GetTextStyleList().GetHead());
        doc->GetLayerMgr()->CreateDefaultLayer();
        window = std::make_unique<BenchWindow>(doc.get(), 800, 800);
        view = window->view;
        text = GetLibClassCreate()->CreateText();
        text->SetStyles(style, style);
        text->SetText(KeString(Text().c_str()));
        text->SetLayer(doc->GetLayerMgr()->GetDrawLayer());
        text->SetPosition(KePoint(0, 0));
        doc->GetGraphicList().AddTail(text);
        KeClientDC dc(view, TRUE);
        Kel2Draw draw(&dc, view->GetOptions());
        text->CalcAndUpdateDisplayEnclosure(&draw);
        PumpBench();
    }
};

Scene& TheScene()
{
    return SceneBySize<Scene>(0);
}

void BM_TypeThroughTask(benchmark::State& state)
{
    Scene& s = TheScene();
    KelTaskMgr* mgr = s.view->GetTaskMgr();
    mgr->StartNewTask(new KelTaskEditText(s.view, s.text));
    auto* task = dynamic_cast<KelTaskEditText*>(mgr->GetActiveTask());
    if (!task || !task->GetBuffer()) {
        state.SkipWithError("no edit task");
        return;
    }
    // Mid-text, as the library's own bench types.
    mgr->OnKeyDown(VK_HOME, 1, 0);
    for (int i = 0; i < 20 * (kLineLength + 1); ++i)
        mgr->OnKeyDown(VK_RIGHT, 1, 0);
    for (auto _ : state) {
        mgr->OnChar('x', 1, 0);
        state.PauseTiming();
        mgr->OnKeyDown(VK_BACK, 1, 0);
        state.ResumeTiming();
    }
    mgr->Terminate(TRUE);
    PumpBench();
}

void BM_LibraryInsert(benchmark::State& state)
{
    Scene& s = TheScene();
    KeClientDC dc(s.view, TRUE);
    dc.SetBkMode(OPAQUE);
    KeFont font(s.style->GetLogFont());
    CFont* old = dc.SelectObject(&font);
    const std::string text = Text();
    const WORD pos = WORD(20 * (kLineLength + 1));
    const POINT origin{0, 0};
    const COLORREF colour = s.view->GetOptions()->GetTextEditColor();
    const WORD h = s.text->GetHorizontalAlign(), v = s.text->GetVerticalAlign();
    for (auto _ : state) {
        state.PauseTiming();
        char* buf = const_cast<char*>(text.c_str());
        txe_InitTextString(&buf);
        state.ResumeTiming();
        txe_InsertChar_AndRedraw(dc.GetSafeHdc(), &buf, pos, origin, h, v, 0, colour, 'x', 0, 1, 1);
        state.PauseTiming();
        txe_DeleteChar_AndRedraw(dc.GetSafeHdc(), &buf, pos, origin, h, v, 0, colour, 1);
        TXE_FreeBuffer(buf);
        state.ResumeTiming();
    }
    dc.SelectObject(old);
}

BENCHMARK(BM_TypeThroughTask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryInsert)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = RunBenchmarks(argc, argv);
    const double task = times["BM_TypeThroughTask"], library = times["BM_LibraryInsert"];
    if (task > 0 && library > 0)
        std::printf("a character typed through the task / the library's insert: %.2f (aim: under 1.5)\n",
                    task / library);
    ScenesBySize<Scene>().clear();
    return 0;
}
