// Drawing views in frames for tests, at fixed system metrics: a template
// of plain views, a frame of a chosen size shown and initially updated,
// and the pictures tests compare (what a window shows; the drawing drawn
// once at the view's mapping).
#pragma once

#include "diagcore/interaction/KelView.h"
#include "diagcore/shell/KelDocTemplate.h"
#include "platform/CFrameWnd.h"
#include "platform/WinUser.h"

#include <string>
#include <vector>

using Image = std::vector<COLORREF>;

// The metrics of a 1024 x 768 screen (271 x 203 mm at 96 dpi) and the
// layer's sizes, for as long as it lives.
struct FixedMetrics {
    FixedMetrics();
    ~FixedMetrics();
};

Image WindowImage(CWnd* w);
// The drawing drawn whole, as the repaint draws it, on a memory DC of the
// client's size prepared by the view.
Image ReferenceImage(KelView* view);
// Where two images of the view differ: "none", or the count and the
// device box of the pixels.
std::string Difference(const Image& a, const Image& b, KelView* view);
// Runs the queue dry: each message dispatched, then the idle work.
void PumpAndIdle(KelDocTemplate& docTemplate);

// A document's first view in a frame of the given size, after its
// initial update.
struct FramedView {
    FixedMetrics metrics;
    KelDocTemplate docTemplate;
    CFrameWnd* frame = nullptr;
    KelView* view = nullptr;
    KelDoc* doc;

    FramedView(KelDoc* document, int width, int height, const CRuntimeClass* viewClass = nullptr);
    ~FramedView();
    void Pump() { PumpAndIdle(docTemplate); }
    void Resize(int width, int height);
};
