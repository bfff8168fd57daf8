/*
 * Runs push buttons, check boxes, radio buttons and group boxes as a window procedure holding the
 * state, with a Qt widget showing it. ButtonProc attaches a ButtonData at WM_NCCREATE; later
 * messages change it and call wincore::Present, while ButtonPresenter::Sync sets the widget from
 * the window's text, style and data. A completed mouse or space press ends in Clicked, which
 * changes the check through BM_SETCHECK and then notifies BN_CLICKED. Calls that send messages can
 * run handlers that destroy the window, so the code looks the handle up again after several of
 * them.
 */
#include "platform/intern/Controls.h"

#include "platform/intern/QtText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace controls {

namespace {

// While the mouse is held, tracking stays true and pushed follows whether the pointer is inside; a
// press with the space bar sets pushed alone.
struct ButtonData : wincore::ControlData {
    int check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool tracking = false;    ///< the mouse went down on it
};

UINT Type(const wincore::Window& w)
{
    // The type is a number, not a set of flags, so it must be compared whole: BS_AUTORADIOBUTTON
    // is 9, which contains the bit of BS_DEFPUSHBUTTON, 1.
    return w.style & BS_TYPEMASK;
}

bool IsPush(UINT t)
{
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_OWNERDRAW;
}

bool IsRadio(UINT t)
{
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

bool IsThreeState(UINT t)
{
    return t == BS_3STATE || t == BS_AUTO3STATE;
}

// The other automatic radio buttons of its group: the siblings from the
// group's first (WS_GROUP) to the next group's.
void UncheckGroup(wincore::Window& self)
{
    wincore::Window* parent = wincore::Find(self.parent);
    if (!parent)
        return;
    const auto& kids = parent->children;
    auto at = std::find(kids.begin(), kids.end(), self.hwnd);
    auto first = at;
    // Stops at once when the button itself carries WS_GROUP, or at the first child when no sibling
    // before it does.
    while (first != kids.begin() && !(wincore::Find(*first)->style & WS_GROUP))
        --first;
    // With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C starts at A, clears A and B,
    // and stops at D.
    for (auto it = first; it != kids.end(); ++it) {
        wincore::Window* w = wincore::Find(*it);
        if (it != first && (w->style & WS_GROUP))
            break;
        // The class is compared too, because the low style bits mean something else in other
        // window classes.
        if (*it != self.hwnd && w->cls == self.cls && Type(*w) == BS_AUTORADIOBUTTON)
            SendMessage(*it, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Clicked(HWND hwnd)
{
    wincore::Window* w = wincore::Find(hwnd);
    if (!w)
        return;
    auto* d = w->Data<ButtonData>();
    switch (Type(*w)) {
    case BS_AUTOCHECKBOX:
        SendMessage(hwnd, BM_SETCHECK, d->check ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles through unchecked 0, checked 1 and indeterminate 2, then back to 0.
        SendMessage(hwnd, BM_SETCHECK, (d->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessage(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(*w);
        break;
    // Push buttons and the non-automatic check and radio types keep their check; the owner may
    // change it on BN_CLICKED.
    default:
        break;
    }
    if ((w = wincore::Find(hwnd)) != nullptr)
        wincore::Notify(*w, BN_CLICKED);
}

class ButtonPresenter : public wincore::Presenter {
public:
    explicit ButtonPresenter(wincore::Window& w)
    {
        UINT t = Type(w);
        if (t == BS_GROUPBOX)
            m_widget = new QGroupBox;
        else if (IsRadio(t))
            m_widget = new QRadioButton;
        else if (IsPush(t))
            m_widget = new QPushButton;
        else
            m_widget = new QCheckBox;
        Adopt(w, m_widget);
        Sync(w);
    }

    void Sync(wincore::Window& w) override
    {
        // The QPointer turns null if Qt deletes the widget first.
        if (!m_widget)
            return;
        auto* d = w.Data<ButtonData>();
        QString text = QtTextFromBytes(w.text);
        m_widget->setGeometry(QRect(QPoint(0, 0), w.rect.size()));
        m_widget->setEnabled(!(w.style & WS_DISABLED));
        // QGroupBox does not derive from QAbstractButton and shows a title instead of a text.
        if (auto* g = qobject_cast<QGroupBox*>(m_widget.data())) {
            g->setTitle(text);
        } else if (auto* b = qobject_cast<QAbstractButton*>(m_widget.data())) {
            b->setText(text);
            if (d) {
                b->setDown(d->pushed);
                if (auto* c = qobject_cast<QCheckBox*>(b)) {
                    c->setTristate(IsThreeState(Type(w)));
                    c->setCheckState(d->check == BST_CHECKED ? Qt::Checked
                                     : d->check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
                } else if (b->isCheckable()) {
                    // Qt makes radio buttons exclusive among siblings by default and would refuse
                    // to uncheck the checked one. UncheckGroup keeps the groups here, so this must
                    // be off before setChecked.
                    b->setAutoExclusive(false);
                    b->setChecked(d->check == BST_CHECKED);
                }
            }
            if (auto* p = qobject_cast<QPushButton*>(b))
                p->setDefault(Type(w) == BS_DEFPUSHBUTTON);
        }
    }

private:
    QPointer<QWidget> m_widget;
};

} // namespace

wincore::Presenter* PresentButton(wincore::Window& w)
{
    return new ButtonPresenter(w);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    wincore::Window* w = wincore::Find(hwnd);
    if (!w)
        return 0;
    // Until WM_NCCREATE has attached the data there is no state to read, so earlier messages take
    // the default path.
    if (!w->data && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    auto* d = w->Data<ButtonData>();
    UINT t = Type(*w);
    switch (message) {
    case WM_NCCREATE:
        w->data = std::make_unique<ButtonData>();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        if (t == BS_GROUPBOX)
            return DLGC_STATIC;
        if (IsRadio(t))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (IsPush(t))
            return DLGC_BUTTON | (t == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        return DLGC_BUTTON;
    case BM_GETCHECK:
        return IsPush(t) || t == BS_GROUPBOX ? BST_UNCHECKED : d->check;
    case BM_SETCHECK:
        if (IsPush(t) || t == BS_GROUPBOX)
            return 0;
        // Indeterminate is kept only by three-state types; elsewhere it counts as nonzero, so
        // sending 2 to a BS_AUTOCHECKBOX stores BST_CHECKED.
        d->check = wParam == BST_INDETERMINATE && IsThreeState(t) ? BST_INDETERMINATE
                 : wParam ? BST_CHECKED : BST_UNCHECKED;
        wincore::Present(*w);
        return 0;
    case BM_GETSTATE:
        // The check takes the low two bits, with pushed (4) and focus (8) above it: a checked box
        // with the focus returns 9.
        return (IsPush(t) ? 0 : d->check) | (d->pushed ? BST_PUSHED : 0) | (d->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        d->pushed = wParam != 0;
        wincore::Present(*w);
        return 0;
    case BM_SETSTYLE:
        // Only the low word, which holds the button styles, is replaced: 0x50010000 with wParam 1
        // becomes 0x50010001, and the WS_ bits stay.
        w->style = (w->style & ~0xFFFFu) | DWORD(wParam & 0xFFFF);
        wincore::Present(*w);
        return 0;
    case BM_CLICK:
        if (!(w->style & WS_DISABLED) && t != BS_GROUPBOX) {
            // Playing the mouse pair gives the same focus change and notification as a real click.
            // The zero position does no harm, since neither handler reads it.
            SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (t == BS_GROUPBOX)
            return 0;
        // Focus handlers may destroy the window, so both pointers are fetched again before use.
        SetFocus(hwnd);
        if ((w = wincore::Find(hwnd)) == nullptr)
            return 0;
        d = w->Data<ButtonData>();
        d->pushed = d->tracking = true;
        SetCapture(hwnd);
        wincore::Present(*w);
        if (message == WM_LBUTTONDBLCLK && (w->style & BS_NOTIFY))
            wincore::Notify(*w, BN_DOUBLECLICKED);
        return 0;
    case WM_LBUTTONUP: {
        if (!d->tracking)
            return 0;
        // Read before the flags are cleared: a pointer dragged outside has already reset pushed,
        // and the release then makes no click.
        bool inside = d->pushed;
        d->pushed = d->tracking = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if ((w = wincore::Find(hwnd)) == nullptr)
            return 0;
        wincore::Present(*w);
        if (inside)
            Clicked(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (d->tracking) {
            QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // The coordinates are signed, as capture also delivers positions left of or above the
            // window. A width of 80 accepts x from 0 to 79.
            bool inside = QRect(QPoint(0, 0), w->ClientInWindow().size()).contains(p);
            if (inside != d->pushed) {
                d->pushed = inside;
                wincore::Present(*w);
            }
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && t != BS_GROUPBOX) {
            d->pushed = true;
            wincore::Present(*w);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        // A release counts only after a press, so a space key that went down in another window
        // does not click this one.
        if (wParam == VK_SPACE && d->pushed) {
            d->pushed = false;
            wincore::Present(*w);
            Clicked(hwnd);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        d->focused = true;
        if (w->style & BS_NOTIFY)
            wincore::Notify(*w, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        d->focused = false;
        // Losing the focus cancels a mouse press: with tracking cleared, the later WM_LBUTTONUP
        // returns without a click.
        if (d->tracking) {
            d->pushed = d->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        if ((w = wincore::Find(hwnd)) != nullptr) {
            wincore::Present(*w);
            if (w->style & BS_NOTIFY)
                wincore::Notify(*w, BN_KILLFOCUS);
        }
        return 0;
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse to the windows beneath, so the controls inside a group
        // box's frame still get it.
        return t == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case WM_ENABLE:
        wincore::Present(*w);
        return 0;
    case WM_PAINT: {
        AskColours(*w, IsPush(t) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
        PAINTSTRUCT ps;
        // Nothing is drawn between the two calls, but they validate the update region; without
        // them WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero reports the background as already erased.
        return 1;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls
