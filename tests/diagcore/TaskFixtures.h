// What the task tests share: a view with a plain mapping (a quarter of a
// logical unit to a pixel, y up, origin at 10,200) in a frame over a
// drawing of its own, and a task that records what reaches it and opens
// the base's protected operations to the tests.
#pragma once

#include "diagcore/interaction/KelTask.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/shell/KelDoc.h"
#include "tests/diagcore/GraphicFixtures.h"
#include "tests/diagcore/ViewImages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KelGraphicLine;
class KelLayer;

// LP (x, y) shows at DP (10 + x / scale, 200 - y / scale).
class QuarterView : public KelView {
    DECLARE_DYNCREATE(QuarterView)
public:
    void OnPrepareDC(CDC* dc, CPrintInfo* info) override;
    static int s_scale;
};

class RecordingTask : public KelTask {
public:
    explicit RecordingTask(KelView* view) : KelTask(view) {}

    void DoTask() override { calls.push_back("DoTask"); }
    void RemoveUIFeedback() override { calls.push_back("RemoveUIFeedback"); }
    void Signal() override { calls.push_back("Signal"); }

    using KelTask::AddAssociates;
    using KelTask::CheckClickHoldMode;
    using KelTask::Completion;
    using KelTask::DeleteGraphic;
    using KelTask::DrawGraphics;
    using KelTask::EnsureUIFeedbackIsRemoved;
    using KelTask::EraseGraphics;
    using KelTask::GetListOfSelectedGraphicsAndAssociates;
    using KelTask::GetUpdateRgnFlags;
    using KelTask::InvalidateUpdateRgn;
    using KelTask::IsSafeToOutputUIFeedback;
    using KelTask::MaintainRefPoint;
    using KelTask::ReSnapArrows;
    using KelTask::ScheduleGraphicsRefresh;
    using KelTask::ScheduleSelOutlineRefresh;
    using KelTask::GetTaskMgr;

    std::vector<std::string> calls;
};

// A drawing with one layer, drawn on, in a view of 300 x 260 (a
// QuarterView unless told).
struct TaskDrawing {
    KelDoc doc;
    KelLayer* layer = nullptr;
    std::unique_ptr<FramedView> framed;

    explicit TaskDrawing(const CRuntimeClass* viewClass = nullptr);
    ~TaskDrawing();
    KelView* View() const { return framed->view; }
    KelTaskMgr* TaskMgr() const { return framed->view->GetTaskMgr(); }
    // g joins the drawing on the layer under the next identifier, measured.
    KelGraphic* Add(KelGraphic* g);
    // A stream through the points in the default line style, added.
    KelGraphicLine* Stream(std::initializer_list<KePoint> points);
    // Exactly these are selected; the enclosure follows.
    void Select(std::initializer_list<KelGraphic*> graphics);
};

// The view's messages posted, then its queue pumped dry; the key state
// follows the key messages as they are retrieved.
class Queue {
public:
    explicit Queue(TaskDrawing& d);
    Queue(KelView* view, std::function<void()> pump) : m_view(view), m_pump(std::move(pump)) {}
    void Post(UINT message, WPARAM w = 0, LPARAM l = 0);
    void Run(UINT message, WPARAM w = 0, LPARAM l = 0);
    void Key(UINT vk) { Run(WM_KEYDOWN, vk, 1); Run(WM_KEYUP, vk, 1); }
    void Command(UINT id) { Run(WM_COMMAND, id, 0); }

private:
    KelView* m_view;
    std::function<void()> m_pump;
};

// DP of a logical point in a QuarterView at the fixture's scale 4.
inline LPARAM At(LONG x, LONG y)
{
    return MAKELPARAM(WORD(10 + x / 4), WORD(200 - y / 4));
}

// A test graphic of a given display enclosure, at its top-left corner,
// owned by the caller.
std::unique_ptr<KeTestGraphic> Boxed(const KeRect& r, DWORD type = KelGraphic::typeSymbol);

// The device rectangles of a bag, in order, as text "l,t,r,b".
std::vector<std::string> Rects(KelUpdateRgnBag& bag);
std::string RectText(const RECT& r);
