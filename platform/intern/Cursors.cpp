#include "platform/intern/QtHost.h"
#include "platform/intern/QtWindow.h"
#include "platform/ResourceModule.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <map>

namespace {

struct CursorTable {
    std::map<HCURSOR, QCursor> cursors;
    std::map<std::pair<HINSTANCE, ULONG_PTR>, HCURSOR> loaded;
    ULONG_PTR next = 0x30000;
    HCURSOR current = nullptr;
    int shown = 0;
};

CursorTable& Table()
{
    static CursorTable t;
    return t;
}

Qt::CursorShape SystemShape(WORD id)
{
    switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

HCURSOR Remember(HINSTANCE module, ULONG_PTR key, const QCursor& c)
{
    CursorTable& t = Table();
    HCURSOR h = reinterpret_cast<HCURSOR>(t.next);
    t.next += 4;
    t.cursors.emplace(h, c);
    t.loaded.emplace(std::make_pair(module, key), h);
    return h;
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    QtHostEnsureApplication();
    CursorTable& t = Table();
    ULONG_PTR key = reinterpret_cast<ULONG_PTR>(name);
    if (!instance && IS_INTRESOURCE(name)) {
        auto it = t.loaded.find({nullptr, key});
        if (it != t.loaded.end())
            return it->second;
        return Remember(nullptr, key, QCursor(SystemShape(WORD(key))));
    }
    ResourceBytes b;
    if (!IS_INTRESOURCE(name) || !AfxFindResourceBytes(instance, rcformat::typeCursor, name, b) || b.size < 4)
        return nullptr;
    auto it = t.loaded.find({b.module, key});
    if (it != t.loaded.end())
        return it->second;
    int hx = b.data[0] | (b.data[1] << 8), hy = b.data[2] | (b.data[3] << 8);
    QImage image;
    if (!image.loadFromData(b.data + 4, int(b.size - 4)))
        return nullptr;
    return Remember(b.module, key, QCursor(QPixmap::fromImage(image), hx, hy));
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    // Icons are only handed back as handles here; the shell shows them.
    if (!instance && IS_INTRESOURCE(name))
        return reinterpret_cast<HICON>(LoadCursor(nullptr, name));
    ResourceBytes b;
    if (!AfxFindResourceBytes(instance, rcformat::typeIcon, name, b))
        return nullptr;
    return reinterpret_cast<HICON>(const_cast<unsigned char*>(b.data));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    CursorTable& t = Table();
    HCURSOR old = t.current;
    t.current = cursor;
    qtwindow::ApplyCursor(cursor);
    return old;
}

HCURSOR GetCursor()
{
    return Table().current;
}

int ShowCursor(BOOL show)
{
    return show ? ++Table().shown : --Table().shown;
}

namespace qtwindow {

void SetWaitCursor(BOOL on)
{
    QtHostEnsureApplication();
    if (on && !QGuiApplication::overrideCursor())
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (!on)
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
}

void ApplyCursor(HCURSOR cursor)
{
    auto it = Table().cursors.find(cursor);
    POINT p;
    GetCursorPos(&p);
    HWND under = GetCapture() ? GetCapture() : WindowFromPoint(p);
    if (QWidget* w = WidgetOf(under)) {
        if (it == Table().cursors.end())
            w->unsetCursor();
        else
            w->setCursor(it->second);
    }
}

} // namespace qtwindow
