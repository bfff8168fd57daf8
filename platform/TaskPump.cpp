#include "platform/TaskPump.h"

#include "platform/CDocument.h"
#include "platform/CView.h"
#include "platform/CWinApp.h"
#include "platform/WinUser.h"

#include <algorithm>
#include <vector>

namespace {

int s_pumps = 0;
std::vector<HWND> s_heldWindows;
std::vector<CDocument*> s_heldDocuments;

template <class T> void AddOnce(std::vector<T>& list, T item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// What the held document's close is posted to: a window of its own, else
// the main window.
HWND WindowFor(CDocument* document)
{
    POSITION p = document->GetFirstViewPosition();
    if (CView* view = p ? document->GetNextView(p) : nullptr; view && view->GetSafeHwnd())
        return view->GetSafeHwnd();
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->GetSafeHwnd() : nullptr;
}

void PostHeld()
{
    std::vector<HWND> windows;
    windows.swap(s_heldWindows);
    for (HWND w : windows)
        if (::IsWindow(w))
            ::PostMessage(w, WM_CLOSE, 0, 0);
    // Documents stay held until their message arrives, so that one freed
    // meanwhile is forgotten rather than closed again.
    for (CDocument* d : std::vector<CDocument*>(s_heldDocuments)) {
        if (HWND w = WindowFor(d)) {
            ::PostMessage(w, GetHeldDocumentCloseMessage(), 0, LPARAM(d));
        } else {
            // No window for a task to run in: nothing of it runs now.
            ForgetHeldDocumentClose(d);
            d->OnCloseDocument();
        }
    }
}

} // namespace

TaskPumpScope::TaskPumpScope()
{
    ++s_pumps;
}

TaskPumpScope::~TaskPumpScope()
{
    if (--s_pumps == 0)
        PostHeld();
}

int GetTaskPumpCount()
{
    return s_pumps;
}

BOOL HoldCloseWhilePumping(HWND window)
{
    if (s_pumps == 0 || !window)
        return FALSE;
    AddOnce(s_heldWindows, window);
    return TRUE;
}

BOOL HoldDocumentCloseWhilePumping(CDocument* document)
{
    if (s_pumps == 0 || !document)
        return FALSE;
    AddOnce(s_heldDocuments, document);
    return TRUE;
}

void ForgetHeldDocumentClose(CDocument* document)
{
    s_heldDocuments.erase(std::remove(s_heldDocuments.begin(), s_heldDocuments.end(), document),
                          s_heldDocuments.end());
}

UINT GetHeldDocumentCloseMessage()
{
    static const UINT message = ::RegisterWindowMessage("TaskPumpHeldDocumentClose");
    return message;
}

void RunHeldDocumentClose(LPARAM document)
{
    auto* d = reinterpret_cast<CDocument*>(document);
    auto it = std::find(s_heldDocuments.begin(), s_heldDocuments.end(), d);
    if (it == s_heldDocuments.end())
        return;
    if (s_pumps != 0)
        return;   // a new pump began: it stays held for that one's end
    s_heldDocuments.erase(it);
    d->OnCloseDocument();
}
