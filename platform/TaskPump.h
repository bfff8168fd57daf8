// A task that pumps messages inside one of its own operations (placing a
// new object by hand, printing's abort loop) runs beneath whatever those
// messages do. A close dispatched there would free the document, frame or
// program under the running task; so while any such pump runs, the closes
// of frames and of the main window (WM_CLOSE) and documents' closes are
// held, and posted again once the last pump has returned. A quit still
// ends the pump.
#pragma once

#include "platform/WinHandles.h"
#include "platform/windef.h"

class CDocument;

// Counts one running pump for as long as it lives.
class TaskPumpScope {
public:
    TaskPumpScope();
    ~TaskPumpScope();
    TaskPumpScope(const TaskPumpScope&) = delete;
    TaskPumpScope& operator=(const TaskPumpScope&) = delete;
};

int GetTaskPumpCount();
// TRUE, and the close remembered, while a pump runs; the caller then
// does nothing now.
BOOL HoldCloseWhilePumping(HWND window);
BOOL HoldDocumentCloseWhilePumping(CDocument* document);
// A document going away is forgotten.
void ForgetHeldDocumentClose(CDocument* document);
// The message a held document close comes back as (lParam the document).
UINT GetHeldDocumentCloseMessage();
// Closes the document when its close is still held; for the window layer.
void RunHeldDocumentClose(LPARAM document);
