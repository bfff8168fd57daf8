#include "platform/intern/QtDrop.h"

#include "platform/ShellApi.h"
#include "platform/WinStyles.h"
#include "platform/WinUser.h"
#include "platform/intern/WinCore.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace {

HWND AcceptingWindow(HWND hwnd)
{
    for (HWND h = hwnd; h; h = GetParent(h)) {
        if (GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)
            return h;
        if (!(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD))
            break;   // an owner is no parent
    }
    return nullptr;
}

// The dropped files that are on this machine, as the file system's bytes.
std::vector<CString> LocalFiles(const QMimeData* mime)
{
    std::vector<CString> files;
    if (mime)
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile())
                files.emplace_back(QFile::encodeName(url.toLocalFile()).constData());
    return files;
}

} // namespace

namespace qtdrop {

bool Translate(HWND hwnd, QEvent* e)
{
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(e);
        if (AcceptingWindow(hwnd) && !LocalFiles(drag->mimeData()).empty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(e);
        const HWND target = AcceptingWindow(hwnd);
        const std::vector<CString> files = LocalFiles(drop->mimeData());
        const wincore::Window* w = wincore::Find(hwnd);
        if (!target || files.empty() || !w) {
            drop->ignore();
            return true;
        }
        const QPoint client = drop->position().toPoint() - w->ClientInWindow().topLeft();
        POINT at{client.x(), client.y()};
        MapWindowPoints(hwnd, target, &at, 1);
        PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(LayerMakeDrop(files, at)), 0);
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

} // namespace qtdrop
