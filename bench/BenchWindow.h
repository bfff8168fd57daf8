// A benches' drawing in a shown frame with a view, for benches that run
// tasks or repaints; and one scene per drawing size, made on first use and
// emptied by main while the window layer still stands.
#pragma once

#include "diagcore/interaction/KelView.h"
#include "diagcore/shell/KelDocTemplate.h"

#include <map>
#include <memory>

class CFrameWnd;

// Dispatches what the queue holds.
void PumpBench();
// Until the queue stays empty: what it holds, then the template's idle
// work (repaints).
void PumpBenchAndIdle(KelDocTemplate& docTemplate);

// doc in a frame of width by height, a view of viewClass (KelView unless
// told); the frame goes with the window, the document stays the caller's.
struct BenchWindow {
    KelDocTemplate docTemplate;
    KelDoc* doc;
    CFrameWnd* frame = nullptr;
    KelView* view = nullptr;

    BenchWindow(KelDoc* document, int width, int height, const CRuntimeClass* viewClass = nullptr);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
};

// The benches' drawing of count symbols and streams, every layer shown
// and every graphic enclosed, in a bench window of width by height.
struct BenchDrawingWindow {
    std::unique_ptr<KelDoc> doc;
    std::unique_ptr<BenchWindow> window;
    KelView* view = nullptr;

    explicit BenchDrawingWindow(int count, int width = 400, int height = 300);
    // The first pump done and its repaint dropped: after the bench's own
    // set-up, before it measures.
    void Settle();
};

template <class S> std::map<int, std::unique_ptr<S>>& ScenesBySize()
{
    static std::map<int, std::unique_ptr<S>> scenes;
    return scenes;
}

template <class S> S& SceneBySize(int count)
{
    auto& scene = ScenesBySize<S>()[count];
    if (!scene)
        scene = std::make_unique<S>(count);
    return *scene;
}
