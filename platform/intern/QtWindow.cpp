#include "platform/intern/QtWindow.h"

#include "platform/intern/QtDC.h"
#include "platform/intern/QtDrop.h"
#include "platform/intern/QtHost.h"
#include "platform/intern/QtText.h"
#include "platform/intern/WinMenu.h"
#include "platform/intern/WinQueue.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

using wincore::Find;
using wincore::Window;

namespace {

// Marks a handler of Qt's that calls into a window synchronously.
struct SyncCallback {
    static inline int depth = 0;
    SyncCallback() { ++depth; }
    ~SyncCallback() { --depth; }
    SyncCallback(const SyncCallback&) = delete;
    SyncCallback& operator=(const SyncCallback&) = delete;
};

// Key codes of the window system as the platform's virtual keys.
int VirtualKey(const QKeyEvent* e)
{
    int k = e->key();
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return (e->modifiers() & Qt::KeypadModifier) ? VK_NUMPAD0 + (k - Qt::Key_0) : '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12)
        return VK_F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return (e->modifiers() & Qt::KeypadModifier) ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return (e->modifiers() & Qt::KeypadModifier) ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Slash: return (e->modifiers() & Qt::KeypadModifier) ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Period: return (e->modifiers() & Qt::KeypadModifier) ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Semicolon: return VK_OEM_1;
    case Qt::Key_QuoteLeft: return VK_OEM_3;
    case Qt::Key_BracketLeft: return VK_OEM_4;
    case Qt::Key_Backslash: return VK_OEM_5;
    case Qt::Key_BracketRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: return VK_OEM_7;
    default: return 0;
    }
}

bool Extended(int vk)
{
    return (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE || vk == VK_DIVIDE;
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    WPARAM k = 0;
    if (buttons & Qt::LeftButton)
        k |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        k |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        k |= MK_CONTROL;
    return k;
}

HWND KeyTarget()
{
    HWND f = GetFocus();
    return f ? f : GetActiveWindow();
}

void PostKey(const QKeyEvent* e, bool down)
{
    HWND target = KeyTarget();
    int vk = VirtualKey(e);
    if (!target || (vk == 0 && (!down || e->text().isEmpty())))
        return;
    bool alt = (e->modifiers() & Qt::AltModifier) || vk == VK_F10;
    LPARAM l = 1 | (Extended(vk) ? (1 << 24) : 0) | (alt ? (1 << 29) : 0);
    if (!down)
        l |= LPARAM(3u << 30);
    else if (e->isAutoRepeat())
        l |= LPARAM(1u << 30);
    QPoint at = QCursor::pos();
    UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // A character without a key of its own (composed, or from a layout's
    // third level) comes as its WM_CHAR alone.
    if (vk != 0)
        wincore::PostInput(target, msg, WPARAM(vk), l, at);
    if (!down)
        return;

    // The characters the key gives, as the platform's translation would.
    int ch = -1;
    if ((e->modifiers() & Qt::ControlModifier) && vk >= 'A' && vk <= 'Z')
        ch = vk - 'A' + 1;
    else if (vk == VK_RETURN)
        ch = '\r';
    else if (vk == VK_BACK)
        ch = '\b';
    else if (vk == VK_TAB)
        ch = '\t';
    else if (vk == VK_ESCAPE)
        ch = 0x1B;
    if (ch >= 0) {
        wincore::PostInput(target, alt ? WM_SYSCHAR : WM_CHAR, WPARAM(ch), l, at);
        return;
    }
    for (uint cp : e->text().toUcs4()) {
        int b = QtTextByteOf(char32_t(cp));
        if (b >= 0x20 && b != 0x7F)
            wincore::PostInput(target, alt ? WM_SYSCHAR : WM_CHAR, WPARAM(b), l, at);
    }
}

// The point on the layer's screen: the window system may place a top-level
// window elsewhere than the layer says (frames, placement), so points go
// by the widget the event came to, measured from its top-level window.
QPoint LayerScreenPoint(QObject* receiver, QPointF local)
{
    QWidget* widget = qobject_cast<QWidget*>(receiver);
    if (!widget)
        return QCursor::pos();
    QWidget* top = widget->window();
    QPoint inTop = widget->mapTo(top, local.toPoint());
    for (HWND h : wincore::AllWindows()) {
        Window* w = Find(h);
        if (w && !w->IsChild() && w->widget == top)
            return w->rect.topLeft() + inTop;
    }
    return widget->mapToGlobal(local.toPoint());
}

void PostMouse(QObject* receiver, const QMouseEvent* e)
{
    QPoint global = LayerScreenPoint(receiver, e->position());
    wincore::SetCursorScreenPos(global);
    HWND target = GetCapture();
    if (!target)
        target = WindowFromPoint(POINT{global.x(), global.y()});
    Window* w = Find(target);
    if (!w)
        return;
    QPoint client = global - wincore::ClientOrigin(*w);
    UINT msg;
    bool dbl = (w->cls->style & CS_DBLCLKS) != 0;
    switch (e->type()) {
    case QEvent::MouseMove:
        msg = WM_MOUSEMOVE;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        bool d = e->type() == QEvent::MouseButtonDblClick && dbl;
        msg = e->button() == Qt::RightButton ? (d ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN)
            : e->button() == Qt::MiddleButton ? (d ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN)
            : (d ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
        break;
    }
    case QEvent::MouseButtonRelease:
        msg = e->button() == Qt::RightButton ? WM_RBUTTONUP : e->button() == Qt::MiddleButton ? WM_MBUTTONUP
                                                                                             : WM_LBUTTONUP;
        break;
    default:
        return;
    }
    wincore::PostInput(target, msg, MouseKeys(e->buttons(), e->modifiers()),
                       MAKELPARAM(WORD(SHORT(client.x())), WORD(SHORT(client.y()))), global);
}

void PostWheel(QObject* receiver, const QWheelEvent* e)
{
    QPoint global = LayerScreenPoint(receiver, e->position());
    HWND target = GetFocus();
    if (!target)
        target = WindowFromPoint(POINT{global.x(), global.y()});
    if (!target)
        return;
    int delta = e->angleDelta().y();
    wincore::PostInput(target, WM_MOUSEWHEEL,
                       MAKEWPARAM(WORD(MouseKeys(e->buttons(), e->modifiers())), WORD(SHORT(delta))),
                       MAKELPARAM(WORD(SHORT(global.x())), WORD(SHORT(global.y()))), global);
}

// The widget of every window. Input goes to the layer's queue; nothing of
// the widget's own handling runs, so focus, tabbing and clicks behave as
// the layer decides.
class WindowWidget : public QWidget {
public:
    WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_hwnd(hwnd)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAcceptDrops(true);   // qtdrop refuses what no window takes
    }

    HWND Hwnd() const { return m_hwnd; }

    // Input of this widget and of every widget a control's picture is made
    // of ends here.
    static bool Translate(QObject* receiver, QEvent* e)
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            PostMouse(receiver, static_cast<QMouseEvent*>(e));
            return true;
        case QEvent::Wheel:
            PostWheel(receiver, static_cast<QWheelEvent*>(e));
            return true;
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
            if (e->type() == QEvent::KeyPress)
                PostKey(static_cast<QKeyEvent*>(e), true);
            e->accept();
            return true;
        case QEvent::KeyRelease:
            PostKey(static_cast<QKeyEvent*>(e), false);
            return true;
        default:
            return false;
        }
    }

protected:
    bool event(QEvent* e) override
    {
        if (Translate(this, e) || qtdrop::Translate(m_hwnd, e))
            return true;
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        Window* w = Find(m_hwnd);
        if (!w) {
            p.fillRect(e->rect(), Qt::white);
            return;
        }
        QRect client = w->ClientInWindow();
        p.drawImage(client.topLeft(), w->backing);
        if (client.left() > 0)
            PaintEdge(p, rect());
        for (int bar : {SB_HORZ, SB_VERT})
            PaintBar(p, *w, bar);
    }

    // A one-pixel grey frame on the widget's outermost pixels: as four
    // strips, for QPainter strokes a rectangle the slow way, which cost
    // more than copying the whole window image on every repaint.
    static void PaintEdge(QPainter& p, const QRect& r)
    {
        if (r.width() < 2 && r.height() < 2)
            return;
        const QColor c(128, 128, 128);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    }

    // A plain trough with the thumb at the bar's position.
    static void PaintBar(QPainter& p, const Window& w, int bar)
    {
        const QRect trough = w.BarInWindow(bar);
        if (trough.isEmpty())
            return;
        p.fillRect(trough, QColor(224, 224, 224));
        const wincore::ScrollBarState& s = w.bars[bar];
        const double at = double(s.pos - s.min) / double(s.max - s.min);
        const bool vertical = bar == SB_VERT;
        const int length = vertical ? trough.height() : trough.width();
        const int thumb = std::min(length, 16);
        const int offset = int((length - thumb) * at);
        const QRect knob = vertical ? QRect(trough.left(), trough.top() + offset, trough.width(), thumb)
                                    : QRect(trough.left() + offset, trough.top(), thumb, trough.height());
        p.fillRect(knob, QColor(160, 160, 160));
    }

    // A window the user brings to the front becomes the layer's active one
    // through its queue; a headless display activates nothing of its own.
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::ActivationChange && isActiveWindow() && !QtHostIsHeadless()) {
            Window* w = Find(m_hwnd);
            QWidget* active = qtwindow::WidgetOf(GetActiveWindow());
            if (w && !w->IsChild() && (w->style & WS_DISABLED) && active && active != this)
                active->activateWindow();   // a modal dialog's owner: the keys stay the dialog's
            else if (w && !w->IsChild() && GetActiveWindow() != m_hwnd)
                PostMessage(m_hwnd, wincore::ActivateMessage(), 0, 0);
        }
        QWidget::changeEvent(e);
    }

    void closeEvent(QCloseEvent* e) override
    {
        e->ignore();
        PostMessage(m_hwnd, WM_CLOSE, 0, 0);
    }

    void resizeEvent(QResizeEvent*) override
    {
        Window* w = Find(m_hwnd);
        if (!w || w->IsChild() || size() == w->rect.size())
            return;
        // The window system resized it: the record follows at once, the
        // window hears of it through its queue.
        w->rect.setSize(size());
        QSize client = w->ClientInWindow().size();
        QImage image(client.isEmpty() ? QSize(1, 1) : client, QImage::Format_RGB32);
        image.fill(Qt::white);
        w->backing = image;
        w->update += QRect(QPoint(0, 0), client);
        w->erase = true;
        PostMessage(m_hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.width()), WORD(client.height())));
    }

private:
    HWND m_hwnd;
};

// Catches the input of the widgets a control's picture is made of.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override { return WindowWidget::Translate(o, e); }
};

InputFilter& Filter()
{
    static InputFilter* f = new InputFilter;   // lives as long as Qt
    return *f;
}

QPoint ChildOffset(const Window& w)
{
    if (Window* p = w.IsChild() ? Find(w.parent) : nullptr)
        return p->ClientInWindow().topLeft();
    return QPoint();
}

} // namespace

namespace qtwindow {

void Create(Window& w)
{
    QtHostEnsureApplication();
    QWidget* parent = nullptr;
    Qt::WindowFlags flags;
    if (w.IsChild()) {
        parent = WidgetOf(w.parent);
    } else {
        parent = WidgetOf(w.owner);
        bool framed = (w.style & WS_CAPTION) == WS_CAPTION || !(w.style & WS_POPUP);
        flags = parent ? Qt::Dialog : Qt::Window;
        if (!framed)
            flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    }
    auto* widget = new WindowWidget(w.hwnd, parent, flags);
    w.widget = widget;
    SyncGeometry(w);
    SyncText(w);
    widget->setEnabled(!(w.style & WS_DISABLED));
    widget->hide();
    // A menu given at creation is the window's bar from the start.
    if (w.menu && !w.IsChild())
        SyncMenuBar(w);
}

void Destroy(Window& w)
{
    if (QWidget* widget = w.widget) {
        widget->hide();
        widget->deleteLater();
    }
    w.presenter.reset();
    w.widget = nullptr;
}

void SyncGeometry(Window& w)
{
    if (!w.widget)
        return;
    w.widget->setGeometry(QRect(w.rect.topLeft() + ChildOffset(w), w.rect.size()));
}

void SyncVisible(Window& w)
{
    if (w.widget)
        w.widget->setVisible((w.style & WS_VISIBLE) != 0);
}

void SyncEnabled(Window& w)
{
    if (w.widget)
        w.widget->setEnabled(!(w.style & WS_DISABLED));
    wincore::Present(w);
}

void SyncText(Window& w)
{
    if (w.widget && !w.IsChild())
        w.widget->setWindowTitle(QtTextFromBytes(w.text));
}

void SyncStacking(Window& w, HWND under, bool top)
{
    if (!w.widget)
        return;
    if (QWidget* other = WidgetOf(under))
        w.widget->stackUnder(other);
    else if (top)
        w.widget->raise();
    else
        w.widget->lower();
}

void SyncFocus(HWND focus)
{
    if (QWidget* widget = WidgetOf(focus)) {
        QWidget* proxy = widget->focusProxy() ? widget->focusProxy() : widget;
        proxy->setFocus(Qt::OtherFocusReason);
    }
}

void SyncActive(HWND active)
{
    if (QWidget* widget = WidgetOf(active))
        widget->activateWindow();
}

void Repaint(Window& w, const QRegion& client)
{
    if (!w.widget)
        return;
    w.widget->update(client.translated(w.ClientInWindow().topLeft()));
}

void RepaintAll(Window& w)
{
    if (w.widget)
        w.widget->update();
}

void PumpEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Qt frees destroyed windows' widgets only in an event loop of its own,
    // which never runs here; no widget may go while a handler of Qt's waits
    // for a window on the stack.
    if (SyncCallback::depth == 0)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Window DCs may have drawn since: show what they drew, and only that
    // (a band dragged over a large window changes a few rows of pixels).
    for (const WindowDrawing& d : TakeWindowDrawing())
        if (Window* w = Find(d.window))
            Repaint(*w, QRegion(d.drawn));
}

void WaitEvents(int milliseconds)
{
    QtHostEnsureApplication();
    if (milliseconds >= 0)
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), [] {});
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QWidget* WidgetOf(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w ? w->widget.data() : nullptr;
}

QWidget* HostOf(Window& w)
{
    return w.widget.data();
}

// With no window manager nothing else moves the keys back: a window hidden
// gives them to the root, where they follow the pointer.
int ExecModal(QDialog& dialog)
{
    const int result = dialog.exec();
    SyncActive(GetActiveWindow());
    return result;
}

// Every widget of a control's picture sends its input to the layer.
// Scroll bars keep their own handling: the layer does not model them.
void AdoptInput(QWidget* picture)
{
    picture->installEventFilter(&Filter());
    picture->setMouseTracking(true);
    picture->setFocusPolicy(Qt::NoFocus);
    for (QWidget* child : picture->findChildren<QWidget*>()) {
        bool inScrollBar = false;
        for (QWidget* p = child; p && p != picture; p = p->parentWidget())
            inScrollBar = inScrollBar || qobject_cast<QScrollBar*>(p) != nullptr;
        if (inScrollBar)
            continue;
        child->installEventFilter(&Filter());
        child->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace qtwindow

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

void FillMenu(QMenu* into, HMENU menu, HWND owner, int depth, bool post);

QString ItemText(const winmenu::Item& it)
{
    return QtTextFromBytes(it.text);
}

// A popup's items are made when it opens, after the owner has had its
// WM_INITMENUPOPUP to bring them up to date.
QMenu* PopupFor(QWidget* parent, const winmenu::Item& it, int index, HWND owner, int depth, bool post)
{
    auto* menu = new QMenu(ItemText(it), parent);
    HMENU sub = it.sub;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, sub, index, owner, depth, post] {
        SyncCallback inQt;
        SendMessage(owner, WM_INITMENUPOPUP, WPARAM(sub), MAKELPARAM(WORD(index), FALSE));
        FillMenu(menu, sub, owner, depth + 1, post);
    });
    return menu;
}

// A menu bar's commands go to the owner's queue; a tracked popup's choice
// is returned instead.
QAction* CommandAction(QObject* parent, const winmenu::Item& it, HWND owner, bool post)
{
    auto* a = new QAction(ItemText(it), parent);
    a->setData(it.id);
    a->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
    a->setCheckable((it.state & MF_CHECKED) != 0);
    a->setChecked((it.state & MF_CHECKED) != 0);
    if (post)
        QObject::connect(a, &QAction::triggered, a, [owner, id = it.id] {
            PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
        });
    return a;
}

void FillMenu(QMenu* into, HMENU menu, HWND owner, int depth, bool post)
{
    into->clear();
    std::vector<winmenu::Item> items;
    if (depth > 32 || !winmenu::Items(menu, items))
        return;
    for (size_t i = 0; i < items.size(); ++i) {
        const winmenu::Item& it = items[i];
        if (it.type & MF_SEPARATOR) {
            into->addSeparator();
        } else if (it.type & MF_POPUP) {
            QMenu* sub = PopupFor(into, it, int(i), owner, depth, post);
            sub->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
            into->addMenu(sub);
        } else {
            into->addAction(CommandAction(into, it, owner, post));
        }
    }
}

} // namespace

namespace qtwindow {

void SyncMenuBar(Window& w)
{
    QWidget* host = w.widget;
    int height = (w.menu && !w.IsChild()) ? GetSystemMetrics(SM_CYMENU) : 0;
    QMenuBar* bar = host ? host->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (host && height > 0) {
        if (!bar)
            bar = new QMenuBar(host);
        bar->clear();
        HWND owner = w.hwnd;
        std::vector<winmenu::Item> items;
        winmenu::Items(w.menu, items);
        for (size_t i = 0; i < items.size(); ++i) {
            const winmenu::Item& it = items[i];
            if (it.type & MF_POPUP) {
                QMenu* sub = PopupFor(bar, it, int(i), owner, 0, true);
                sub->setEnabled(!(it.state & (MF_GRAYED | MF_DISABLED)));
                bar->addMenu(sub);
            } else if (!(it.type & MF_SEPARATOR)) {
                bar->addAction(CommandAction(bar, it, owner, true));
            }
        }
        bar->setGeometry(0, 0, w.rect.width(), height);
        bar->show();
    } else if (bar) {
        bar->hide();
        bar->deleteLater();
    }
    if (w.menuBarHeight != height) {
        w.menuBarHeight = height;
        // The children's widgets sit below the bar: they move with it.
        for (HWND c : w.children)
            if (Window* cw = Find(c))
                SyncGeometry(*cw);
        wincore::ResizeBacking(w);
        InvalidateRect(w.hwnd, nullptr, TRUE);
        QSize client = w.ClientInWindow().size();
        PostMessage(w.hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.width()), WORD(client.height())));
    }
}

bool OpenMenuBarPopup(Window& w, int ch)
{
    QMenuBar* bar = w.widget ? w.widget->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!bar || ch <= 0)
        return false;
    const QChar want = QChar(ch).toLower();
    for (QAction* a : bar->actions()) {
        const QString text = a->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (a->isEnabled() && amp >= 0 && amp + 1 < text.size() && text[amp + 1].toLower() == want) {
            bar->setActiveAction(a);
            return true;
        }
    }
    return false;
}

UINT ExecPopupMenu(HMENU menu, int x, int y, HWND owner)
{
    Window* o = Find(owner);
    QWidget* parent = WidgetOf(owner);
    if (!o || !parent)
        return 0;
    if (QtHostIsHeadless()) {
        std::fprintf(stderr, "unanswered popup menu \"%s\" on a headless display\n",
                     winmenu::Describe(menu).GetString());
        std::abort();
    }
    QMenu popup(parent);
    FillMenu(&popup, menu, owner, 0, false);
    QPoint local = QPoint(x, y) - wincore::ClientOrigin(*o) + o->ClientInWindow().topLeft();
    QAction* chosen = popup.exec(parent->mapToGlobal(local));
    return chosen ? chosen->data().toUInt() : 0;
}

} // namespace qtwindow
