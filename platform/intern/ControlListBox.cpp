#include "platform/intern/Controls.h"

#include "platform/intern/QtText.h"

#include <QListWidget>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace controls {

namespace {

struct Item {
    CString text;
    DWORD_PTR data = 0;
    bool selected = false;
};

struct ListData : wincore::ControlData {
    std::vector<Item> items;
    int current = -1;     ///< single selection: the selected item
    int caret = 0;        ///< the item with the focus rectangle
    int anchor = 0;       ///< where an extended selection began
    int top = 0;
    bool tracking = false;
};

// Multiple and extended selection both keep a selected flag per item.
bool Multi(const wincore::Window& w)
{
    return (w.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool Sorted(const wincore::Window& w)
{
    return (w.style & LBS_SORT) != 0;
}

int ItemHeight()
{
    return 16;
}

void NotifyUser(HWND hwnd, int code)
{
    wincore::Window* w = wincore::Find(hwnd);
    if (!w)
        return;
    // A combo box's list tells its combo; others tell the parent when asked to.
    if (HWND combo = ComboOf(*w)) {
        if (w->IsChild())
            SendMessage(combo, WM_COMMAND, MAKEWPARAM(WORD(w->id), WORD(code)), LPARAM(hwnd));
        return;
    }
    if (w->style & LBS_NOTIFY)
        wincore::Notify(*w, code);
}

int Find(const ListData& d, int start, const char* text, bool exact)
{
    int n = int(d.items.size());
    if (n == 0 || !text)
        return LB_ERR;
    int from = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (from + k) % n;
        const CString& t = d.items[size_t(i)].text;
        if (exact ? CompareNoCase1252(t, text) == 0 : StartsWithNoCase1252(t, text))
            return i;
    }
    return LB_ERR;
}

LRESULT Insert(wincore::Window& w, int at, const char* text)
{
    auto* d = w.Data<ListData>();
    Item item;
    item.text = text ? text : "";
    int n = int(d->items.size());
    if (at < 0 || at > n)
        at = n;
    d->items.insert(d->items.begin() + at, item);
    if (d->current >= at)
        ++d->current;
    if (d->caret >= at && n > 0)
        ++d->caret;
    wincore::Present(w);
    return at;
}

// Selecting by the user: single lists move their one selection, multiple
// lists toggle, extended lists follow the platform's Shift and Ctrl.
void UserSelect(HWND hwnd, int index, bool toggle, bool extend)
{
    wincore::Window* w = wincore::Find(hwnd);
    auto* d = w->Data<ListData>();
    int n = int(d->items.size());
    if (index < 0 || index >= n)
        return;
    bool changed = false;
    if (!Multi(*w)) {
        changed = d->current != index;
        d->current = index;
    } else if (w->style & LBS_MULTIPLESEL) {
        d->items[size_t(index)].selected = !d->items[size_t(index)].selected;
        changed = true;
    } else if (toggle) {
        d->items[size_t(index)].selected = !d->items[size_t(index)].selected;
        d->anchor = index;
        changed = true;
    } else {
        int lo = extend ? std::min(d->anchor, index) : index, hi = extend ? std::max(d->anchor, index) : index;
        for (int i = 0; i < n; ++i) {
            bool want = i >= lo && i <= hi;
            changed = changed || d->items[size_t(i)].selected != want;
            d->items[size_t(i)].selected = want;
        }
        if (!extend)
            d->anchor = index;
    }
    d->caret = index;
    wincore::Present(*w);
    if (changed)
        NotifyUser(hwnd, LBN_SELCHANGE);
}

class ListPresenter : public wincore::Presenter {
public:
    explicit ListPresenter(wincore::Window& w)
    {
        m_list = new QListWidget;
        m_list->setSelectionMode(QAbstractItemView::NoSelection);
        Adopt(w, m_list);
        Sync(w);
    }

    void Sync(wincore::Window& w) override
    {
        auto* d = w.Data<ListData>();
        if (!m_list || !d || !w.redraw)
            return;
        m_list->setGeometry(QRect(QPoint(0, 0), w.rect.size()));
        m_list->setEnabled(!(w.style & WS_DISABLED));
        m_list->setSelectionMode(Multi(w) ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
        while (m_list->count() > int(d->items.size()))
            delete m_list->takeItem(m_list->count() - 1);
        for (size_t i = 0; i < d->items.size(); ++i) {
            QString text = QtTextFromBytes(d->items[i].text);
            if (int(i) >= m_list->count())
                m_list->addItem(text);
            else if (m_list->item(int(i))->text() != text)
                m_list->item(int(i))->setText(text);
            bool sel = Multi(w) ? d->items[i].selected : int(i) == d->current;
            m_list->item(int(i))->setSelected(sel);
        }
        if (d->caret >= 0 && d->caret < m_list->count())
            m_list->setCurrentRow(d->caret, QItemSelectionModel::NoUpdate);
        if (d->top >= 0 && d->top < m_list->count())
            m_list->scrollToItem(m_list->item(d->top), QAbstractItemView::PositionAtTop);
    }

    int ItemAt(const wincore::Window&, QPoint client) const override
    {
        if (!m_list)
            return -1;
        QModelIndex i = m_list->indexAt(m_list->viewport()->mapFrom(m_list, client));
        return i.isValid() ? i.row() : -1;
    }

private:
    QPointer<QListWidget> m_list;
};

} // namespace

void UserSelectItem(HWND list, int index)
{
    if (wincore::Find(list) && wincore::Find(list)->data)
        UserSelect(list, index, false, false);
}

wincore::Presenter* PresentListBox(wincore::Window& w)
{
    return new ListPresenter(w);
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    wincore::Window* w = wincore::Find(hwnd);
    if (!w)
        return 0;
    if (!w->data && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    auto* d = w->Data<ListData>();
    int n = d ? int(d->items.size()) : 0;
    auto valid = [&](WPARAM i) { return int(i) >= 0 && int(i) < n; };
    switch (message) {
    case WM_NCCREATE:
        w->data = std::make_unique<ListData>();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;

    case LB_ADDSTRING: {
        const char* text = reinterpret_cast<LPCSTR>(lParam);
        int at = n;
        if (Sorted(*w)) {
            // Equal texts keep the order they came in: a new one goes last.
            CString t(text);
            auto it = std::upper_bound(d->items.begin(), d->items.end(), t, [](const CString& a, const Item& b) {
                return CompareNoCase1252(a, b.text) < 0;
            });
            at = int(it - d->items.begin());
        }
        return Insert(*w, at, text);
    }
    case LB_INSERTSTRING:
        if (int(wParam) != -1 && (int(wParam) < 0 || int(wParam) > n))
            return LB_ERR;
        return Insert(*w, int(wParam) == -1 ? n : int(wParam), reinterpret_cast<LPCSTR>(lParam));
    case LB_DELETESTRING: {
        if (!valid(wParam))
            return LB_ERR;
        int i = int(wParam);
        d->items.erase(d->items.begin() + i);
        if (d->current == i)
            d->current = -1;
        else if (d->current > i)
            --d->current;
        if (d->caret > i || d->caret >= int(d->items.size()))
            d->caret = std::max(0, d->caret - 1);
        if (d->anchor > i)
            --d->anchor;
        wincore::Present(*w);
        return LRESULT(d->items.size());
    }
    case LB_RESETCONTENT:
        d->items.clear();
        d->current = -1;
        d->caret = d->anchor = d->top = 0;
        wincore::Present(*w);
        return 0;
    case LB_GETCOUNT:
        return n;
    case LB_GETTEXT: {
        if (!valid(wParam))
            return LB_ERR;
        const CString& t = d->items[wParam].text;
        if (auto* buffer = reinterpret_cast<char*>(lParam)) {
            std::memcpy(buffer, t.GetString(), size_t(t.GetLength()) + 1);
        }
        return t.GetLength();
    }
    case LB_GETTEXTLEN:
        return valid(wParam) ? d->items[wParam].text.GetLength() : LB_ERR;
    case LB_GETITEMDATA:
        return valid(wParam) ? LRESULT(d->items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(wParam))
            return LB_ERR;
        d->items[wParam].data = DWORD_PTR(lParam);
        return LB_OKAY;

    case LB_SETCURSEL:
        if (Multi(*w))
            return LB_ERR;
        if (int(wParam) == -1) {
            d->current = -1;
            wincore::Present(*w);
            return LB_ERR;
        }
        if (!valid(wParam))
            return LB_ERR;
        d->current = d->caret = int(wParam);
        if (d->current < d->top)
            d->top = d->current;
        wincore::Present(*w);
        return d->current;
    case LB_GETCURSEL:
        // A multiple-selection list answers its caret, selected or not.
        if (Multi(*w))
            return n == 0 ? LB_ERR : d->caret;
        return d->current < 0 ? LB_ERR : d->current;
    case LB_SETSEL: {
        if (!Multi(*w))
            return LB_ERR;
        int i = int(lParam);
        if (i == -1) {
            for (Item& it : d->items)
                it.selected = wParam != 0;
        } else if (i >= 0 && i < n) {
            d->items[size_t(i)].selected = wParam != 0;
        } else {
            return LB_ERR;
        }
        wincore::Present(*w);
        return LB_OKAY;
    }
    case LB_GETSEL:
        if (!valid(wParam))
            return LB_ERR;
        return Multi(*w) ? (d->items[wParam].selected ? 1 : 0) : (int(wParam) == d->current ? 1 : 0);
    case LB_GETSELCOUNT:
        if (!Multi(*w))
            return LB_ERR;
        return std::count_if(d->items.begin(), d->items.end(), [](const Item& it) { return it.selected; });
    case LB_GETSELITEMS: {
        if (!Multi(*w))
            return LB_ERR;
        auto* out = reinterpret_cast<INT*>(lParam);
        int max = int(wParam), k = 0;
        for (int i = 0; i < n && k < max; ++i)
            if (d->items[size_t(i)].selected)
                out[k++] = i;
        return k;
    }
    case LB_SELITEMRANGE: {
        if (!Multi(*w))
            return LB_ERR;
        int lo = LOWORD(DWORD(lParam)), hi = HIWORD(DWORD(lParam));
        for (int i = std::min(lo, hi); i <= std::max(lo, hi) && i < n; ++i)
            d->items[size_t(i)].selected = wParam != 0;
        wincore::Present(*w);
        return LB_OKAY;
    }
    case LB_SETCARETINDEX:
        if (!valid(wParam))
            return LB_ERR;
        d->caret = int(wParam);
        wincore::Present(*w);
        return LB_OKAY;
    case LB_GETCARETINDEX:
        return d->caret;
    case LB_SETANCHORINDEX:
        if (!valid(wParam))
            return LB_ERR;
        d->anchor = int(wParam);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return d->anchor;
    case LB_GETTOPINDEX:
        return d->top;
    case LB_SETTOPINDEX:
        if (!valid(wParam) && !(n == 0 && wParam == 0))
            return LB_ERR;
        d->top = int(wParam);
        wincore::Present(*w);
        return LB_OKAY;
    case LB_FINDSTRING:
        return Find(*d, int(wParam), reinterpret_cast<LPCSTR>(lParam), false);
    case LB_FINDSTRINGEXACT:
        return Find(*d, int(wParam), reinterpret_cast<LPCSTR>(lParam), true);
    case LB_SELECTSTRING: {
        if (Multi(*w))
            return LB_ERR;
        int i = Find(*d, int(wParam), reinterpret_cast<LPCSTR>(lParam), false);
        if (i == LB_ERR)
            return LB_ERR;
        d->current = d->caret = i;
        wincore::Present(*w);
        return i;
    }
    case LB_GETITEMHEIGHT:
        return ItemHeight();
    case LB_GETITEMRECT: {
        if (!valid(wParam) || !lParam)
            return LB_ERR;
        int y = (int(wParam) - d->top) * ItemHeight();
        *reinterpret_cast<RECT*>(lParam) = RECT{0, y, w->ClientInWindow().width(), y + ItemHeight()};
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        int i = w->presenter ? w->presenter->ItemAt(*w, p + w->ClientInWindow().topLeft()) : -1;
        bool outside = i < 0;
        if (outside)
            i = std::clamp(d->top + p.y() / ItemHeight(), 0, std::max(0, n - 1));
        return MAKELONG(WORD(i), WORD(outside ? 1 : 0));
    }

    case WM_SETREDRAW:
        w->redraw = wParam != 0;
        if (w->redraw)
            wincore::Present(*w);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        bool inside = QRect(QPoint(0, 0), w->ClientInWindow().size()).contains(p);
        if (HWND combo = ComboOf(*w); combo && !w->IsChild()) {
            // The dropped list of a combo box: a click outside closes it.
            if (!inside) {
                SendMessage(combo, ComboListDoneMessage(), FALSE, 0);
                return 0;
            }
        } else {
            SetFocus(hwnd);
        }
        if ((w = wincore::Find(hwnd)) == nullptr)
            return 0;
        int i = w->presenter ? w->presenter->ItemAt(*w, p + w->ClientInWindow().topLeft()) : -1;
        if (i >= 0)
            UserSelect(hwnd, i, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
        if (message == WM_LBUTTONDBLCLK && i >= 0)
            NotifyUser(hwnd, LBN_DBLCLK);
        if ((w = wincore::Find(hwnd)) != nullptr)
            w->Data<ListData>()->tracking = true;
        return 0;
    }
    case WM_LBUTTONUP:
        if (d->tracking) {
            d->tracking = false;
            if (HWND combo = ComboOf(*w); combo && !w->IsChild())
                SendMessage(combo, ComboListDoneMessage(), TRUE, 0);
        }
        return 0;
    case WM_MOUSEWHEEL: {
        int lines = SHORT(HIWORD(DWORD(wParam))) / 40;
        d->top = std::clamp(d->top - lines, 0, std::max(0, n - 1));
        wincore::Present(*w);
        return 0;
    }
    case WM_KEYDOWN: {
        int to = -1, page = std::max(1, w->ClientInWindow().height() / ItemHeight() - 1);
        switch (wParam) {
        case VK_UP: to = d->caret - 1; break;
        case VK_DOWN: to = d->caret + 1; break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        case VK_PRIOR: to = d->caret - page; break;
        case VK_NEXT: to = d->caret + page; break;
        case VK_SPACE:
            if (w->style & LBS_MULTIPLESEL)
                UserSelect(hwnd, d->caret, true, false);
            return 0;
        default:
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        if (n == 0)
            return 0;
        to = std::clamp(to, 0, n - 1);
        if (w->style & LBS_MULTIPLESEL) {
            d->caret = to;
            wincore::Present(*w);
        } else {
            UserSelect(hwnd, to, false, (w->style & LBS_EXTENDEDSEL) && GetKeyState(VK_SHIFT) < 0);
        }
        return 0;
    }
    case WM_CHAR: {
        char ch[2] = {char(wParam), 0};
        if ((unsigned char)ch[0] < 0x20)
            return 0;
        int i = Find(*d, Multi(*w) ? d->caret : d->current, ch, false);
        if (i >= 0)
            UserSelect(hwnd, i, false, false);
        return 0;
    }
    case WM_SETFOCUS:
        NotifyUser(hwnd, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        NotifyUser(hwnd, LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        wincore::Present(*w);
        return 0;
    case WM_PAINT: {
        AskColours(*w, WM_CTLCOLORLISTBOX);
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace controls
