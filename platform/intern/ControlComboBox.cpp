/*
 * Runs a combo box as a window procedure over two helper windows: an edit that holds the typed
 * text and a list that holds the items. Messages sent to the combo are turned into list or edit
 * messages, and what those two report comes back as WM_COMMAND and goes out to the parent as CBN_
 * notifications. A user's choice runs through UserChose, which copies the list's selection into
 * the edit, refreshes the widget and then notifies. A notification can end with the combo
 * destroyed, which is why the window is so often looked up again by its handle. WM_NCCREATE
 * attaches the data everything else relies on, and WM_CREATE makes the two parts.
 */
#include "platform/intern/Controls.h"

#include "platform/intern/QtText.h"

#include <QComboBox>

#include <algorithm>

namespace controls {

namespace {

// A combo box is an edit (id 1001, unless it is a drop-down list) and a
// list: a child list (id 1000) for the simple style, otherwise a popup
// list shown under it when dropped. The items live in the list; the
// combo's messages go on to it.
struct ComboData : wincore::ControlData {
    // Null for a drop-down list; the message code tests this pointer rather than the style to tell
    // the two cases apart.
    HWND edit = nullptr;
    // Made for every kind in WM_CREATE. A popup list is not the combo's child, so WM_DESTROY has
    // to destroy it.
    HWND list = nullptr;
    // Stays false for the simple style, as ShowDropDown returns early for it.
    bool dropped = false;
    bool settingEdit = false;   ///< the combo writes its edit: no CBN_EDITCHANGE
    // True from CBN_SETFOCUS until CBN_KILLFOCUS, so that focus moving between the combo and its
    // own parts is not reported again.
    bool focused = false;
    bool extendedUi = false;   ///< the down arrow drops the list; kept for the asking
};

// The low two bits hold the kind as a number, not as separate flags: simple is 1, drop-down 2,
// drop-down list 3. Compare with ==, since a test of the simple bit alone would also match 3.
UINT Kind(const wincore::Window& w)
{
    return w.style & 0x3;
}

bool HasEdit(const wincore::Window& w)
{
    return Kind(w) == CBS_SIMPLE || Kind(w) == CBS_DROPDOWN;
}

// The drop button is as wide as a vertical scroll bar; Layout keeps the edit clear of it.
int ButtonWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

// The selection field's height. A drop-down's window is its field alone:
// the height it is made or moved with is its list's, as the platform's.
constexpr int kFieldHeight = 21;

// A simple combo lower than 21 gives its whole height to the field: at a height of 15 the edit is
// 15 high and nothing is left for the list.
int FieldHeight(const wincore::Window& w)
{
    return Kind(w) == CBS_SIMPLE ? std::min(w.rect.height(), kFieldHeight) : kFieldHeight;
}

// Needs a living combo with its data attached, as the lookup is not checked. Does nothing for a
// drop-down list, whose text is drawn by the presenter.
void SetEditSilently(HWND combo, const CString& text)
{
    wincore::Window* w = wincore::Find(combo);
    auto* d = w->Data<ComboData>();
    if (!d->edit)
        return;
    // While this is up, WM_COMMAND drops whatever the edit reports, so text written by the combo
    // is not taken for typing.
    d->settingEdit = true;
    SetWindowText(d->edit, text);
    // From 0 to -1 selects the whole text, so the next typed character replaces it.
    SendMessage(d->edit, EM_SETSEL, 0, -1);
    // The combo may be gone after the two sends, so the flag is cleared through a fresh lookup and
    // not through d.
    if ((w = wincore::Find(combo)) != nullptr)
        w->Data<ComboData>()->settingEdit = false;
}

CString ItemText(HWND list, int index)
{
    int n = int(SendMessage(list, LB_GETTEXTLEN, WPARAM(index), 0));
    // The list answers with a negative length for an index it does not have; that becomes an empty
    // string.
    if (n < 0)
        return CString();
    CString t;
    // GetBuffer(n) provides n characters and one more for the terminator that LB_GETTEXT writes.
    char* p = t.GetBuffer(n);
    SendMessage(list, LB_GETTEXT, WPARAM(index), LPARAM(p));
    t.ReleaseBuffer(n);
    return t;
}

// Places the child parts only; a popup list gets its place each time ShowDropDown opens it. A
// simple combo with a client area of 100 by 120 gets an edit of 100 by 21 and, below it, a list 99
// high.
void Layout(wincore::Window& w)
{
    auto* d = w.Data<ComboData>();
    QSize size = w.ClientInWindow().size();
    if (d->edit) {
        // A combo narrower than its button would give a negative width, hence the lower bound of
        // 0.
        int width = Kind(w) == CBS_SIMPLE ? size.width() : std::max(0, size.width() - ButtonWidth());
        MoveWindow(d->edit, 0, 0, width, FieldHeight(w), TRUE);
    }
    if (d->list && Kind(w) == CBS_SIMPLE)
        MoveWindow(d->list, 0, FieldHeight(w), size.width(), std::max(0, size.height() - FieldHeight(w)), TRUE);
}

// Opens or closes the popup list. A call that asks for the state the combo is already in returns
// at once, so the parent gets no second CBN_DROPDOWN or CBN_CLOSEUP.
void ShowDropDown(HWND hwnd, bool show)
{
    wincore::Window* w = wincore::Find(hwnd);
    auto* d = w->Data<ComboData>();
    if (Kind(*w) == CBS_SIMPLE || d->dropped == show || !d->list)
        return;
    HWND list = d->list;
    if (show) {
        // The parent is told before the items are counted, so a list it fills on this notification
        // opens at the right height.
        wincore::Notify(*w, CBN_DROPDOWN);
        if ((w = wincore::Find(hwnd)) == nullptr)
            return;
        RECT r;
        GetWindowRect(hwnd, &r);
        int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
        // Room for one to eight rows of 16, plus 4: no items give 20, three give 52, twenty give
        // 132.
        int height = std::clamp(count, 1, 8) * 16 + 4;
        // The list opens right under the combo in screen coordinates, at the same width. It is
        // neither activated here nor by SW_SHOWNA below, so the keyboard focus stays with the
        // combo.
        SetWindowPos(list, nullptr, r.left, r.bottom, r.right - r.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
        w->Data<ComboData>()->dropped = true;
        ShowWindow(list, SW_SHOWNA);
        // With the capture the list also gets mouse messages from outside its own window.
        SetCapture(list);
    } else {
        // Cleared before the capture is released and the list hidden, so that a close asked for
        // during those calls finds nothing left to do.
        d->dropped = false;
        // Another window may have taken the capture since; only the list's own is given up.
        if (GetCapture() == list)
            ReleaseCapture();
        ShowWindow(list, SW_HIDE);
        if ((w = wincore::Find(hwnd)) != nullptr)
            wincore::Notify(*w, CBN_CLOSEUP);
    }
}

// The user chose item `index` (from the list, or with the arrow keys).
void UserChose(HWND hwnd, int index, bool fromList)
{
    wincore::Window* w = wincore::Find(hwnd);
    auto* d = w->Data<ComboData>();
    // When the choice comes from the list, its selection has already moved and this reads the new
    // index, so only fromList below makes the notification go out.
    int old = int(SendMessage(d->list, LB_GETCURSEL, 0, 0));
    // With fromList set, index is not used: the list's own selection counts.
    if (!fromList)
        SendMessage(d->list, LB_SETCURSEL, WPARAM(index), 0);
    // Reads back what the list accepted. If nothing is selected the edit keeps its text.
    index = int(SendMessage(d->list, LB_GETCURSEL, 0, 0));
    if (index >= 0)
        SetEditSilently(hwnd, ItemText(d->list, index));
    if ((w = wincore::Find(hwnd)) == nullptr)
        return;
    wincore::Present(*w);
    // A key or typed letter reports only a real change, while picking the same item again in the
    // list is reported too. The edit already shows the new text at this point.
    if (index != old || fromList)
        wincore::Notify(*w, CBN_SELCHANGE);
}

// Shows the combo as a QComboBox with a single item, the text of the field; the real items stay in
// the list window. A simple combo gets no widget, and Sync then returns at once.
class ComboPresenter : public wincore::Presenter {
public:
    explicit ComboPresenter(wincore::Window& w)
    {
        if (Kind(w) == CBS_SIMPLE)
            return;
        m_box = new QComboBox;
        // Sync only rewrites item 0, so it has to exist before the first Sync.
        m_box->addItem(QString());
        Adopt(w, m_box);
        Sync(w);
    }

    void Sync(wincore::Window& w) override
    {
        auto* d = w.Data<ComboData>();
        if (!m_box || !d)
            return;
        m_box->setGeometry(QRect(QPoint(0, 0), w.rect.size()));
        m_box->setEnabled(!(w.style & WS_DISABLED));
        QString shown;
        // With an edit the item stays empty, because the edit shows the text itself. The list is
        // still null if Sync runs before WM_CREATE has made it.
        if (!d->edit && d->list) {
            int i = int(SendMessage(d->list, LB_GETCURSEL, 0, 0));
            if (i >= 0)
                shown = QtTextFromBytes(ItemText(d->list, i));
        }
        m_box->setItemText(0, shown);
    }

private:
    // Becomes null by itself when Qt deletes the widget, which Sync checks for.
    QPointer<QComboBox> m_box;
};

// F4 drops the list down, Enter and Escape end it, and the moving keys
// step the selection, telling the parent at once while the list is up.
LRESULT OnComboKeyDown(HWND hwnd, ComboData* d, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Also serves a combo with an edit, whose edit passes on the up, down, page and F4 keys.
    int n = int(SendMessage(d->list, LB_GETCOUNT, 0, 0));
    int cur = int(SendMessage(d->list, LB_GETCURSEL, 0, 0));
    switch (wParam) {
    case VK_F4:
        ShowDropDown(hwnd, !d->dropped);
        return 0;
    case VK_RETURN:
    case VK_ESCAPE:
        // wParam of the done message tells acceptance from cancelling: Enter sends 1, Escape 0.
        if (d->dropped)
            SendMessage(hwnd, ComboListDoneMessage(), wParam == VK_RETURN, 0);
        return 0;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: {
        if (n == 0)
            return 0;
        // The page keys step by eight, the most rows the popup is sized for. From item 2, page up
        // gives -6, which the clamp below turns into 0.
        int to = wParam == VK_UP ? cur - 1 : wParam == VK_DOWN ? cur + 1 : wParam == VK_HOME ? 0
               : wParam == VK_END ? n - 1 : wParam == VK_PRIOR ? cur - 8 : cur + 8;
        // With nothing selected, each of these keys picks the first item, even End.
        if (cur < 0)
            to = 0;
        to = std::clamp(to, 0, n - 1);
        if (to != cur) {
            UserChose(hwnd, to, false);
            // With the list closed a step is final and is reported as such at once; with the list
            // down, Enter or Escape settles it later.
            if (!d->dropped)
                if (wincore::Window* w = wincore::Find(hwnd))
                    wincore::Notify(*w, CBN_SELENDOK);
        }
        return 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

// Acts out a choice by the user, so that the parent gets the usual run of notifications. For a
// closed drop-down and a valid index these are CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELCHANGE and
// CBN_SELENDOK; a simple combo sends just the last two.
void UserChooseItem(HWND combo, int index)
{
    wincore::Window* w = wincore::Find(combo);
    if (!w || !w->data)
        return;
    bool drop = Kind(*w) != CBS_SIMPLE;
    if (drop)
        ShowDropDown(combo, true);
    if ((w = wincore::Find(combo)) == nullptr)
        return;
    SendMessage(w->Data<ComboData>()->list, LB_SETCURSEL, WPARAM(index), 0);
    if (drop) {
        SendMessage(combo, ComboListDoneMessage(), TRUE, 0);
    } else {
        UserChose(combo, index, true);
        if ((w = wincore::Find(combo)) != nullptr)
            wincore::Notify(*w, CBN_SELENDOK);
    }
}

// Gives null for a window of another class and for a drop-down list. The class has to be checked
// before the data is read as ComboData, because other controls keep their own type there.
HWND ComboEdit(HWND combo)
{
    wincore::Window* w = wincore::Find(combo);
    if (!w || !w->data || w->cls->name.CompareNoCase("ComboBox") != 0)
        return nullptr;
    return w->Data<ComboData>()->edit;
}

wincore::Presenter* PresentComboBox(wincore::Window& w)
{
    return new ComboPresenter(w);
}

// Until WM_NCCREATE has made the data, other messages get the default handling. w and d are
// fetched once at the top, so after a call that can reach the parent, look the window up again
// before using either.
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    wincore::Window* w = wincore::Find(hwnd);
    if (!w)
        return 0;
    if (!w->data && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    auto* d = w->Data<ComboData>();
    if (message == ComboListDoneMessage()) {
        // A list that is already closed has been settled, so a late message does not report a
        // second choice.
        if (!d->dropped)
            return 0;
        // Read before closing, since CBN_CLOSEUP goes to the parent, which may change the list.
        int index = int(SendMessage(d->list, LB_GETCURSEL, 0, 0));
        ShowDropDown(hwnd, false);
        if (wParam && index >= 0) {
            UserChose(hwnd, index, true);
            if ((w = wincore::Find(hwnd)) != nullptr)
                wincore::Notify(*w, CBN_SELENDOK);
        } else if ((w = wincore::Find(hwnd)) != nullptr) {
            // Also reached when the choice is accepted but nothing is selected.
            wincore::Notify(*w, CBN_SELENDCANCEL);
        }
        return 0;
    }
    switch (message) {
    case WM_NCCREATE:
        w->data = std::make_unique<ComboData>();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE: {
        // Sorting is the list's work, so the style is passed on to it.
        DWORD sort = (w->style & CBS_SORT) ? LBS_SORT : 0;
        HINSTANCE inst = w->instance;
        if (HasEdit(*w)) {
            DWORD es = WS_CHILD | WS_VISIBLE | ((w->style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                       ((w->style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((w->style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
            // The 1 by 1 size is provisional; Layout sets the real one once both parts exist.
            HWND edit = CreateWindowEx(0, "Edit", "", es, 0, 0, 1, 1, hwnd,
                                       reinterpret_cast<HMENU>(UINT_PTR(IDC_COMBOEDIT)), inst, nullptr);
            // The combo can be gone after making a child; -1 from WM_CREATE makes the creation
            // fail.
            if ((w = wincore::Find(hwnd)) == nullptr)
                return -1;
            if (wincore::Window* e = wincore::Find(edit))
                e->combo = hwnd;
            w->Data<ComboData>()->edit = edit;
        }
        HWND list;
        if (Kind(*w) == CBS_SIMPLE) {
            list = CreateWindowEx(0, "ComboLBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | sort, 0, 0, 1, 1,
                                  hwnd, reinterpret_cast<HMENU>(UINT_PTR(IDC_COMBOLIST)), inst, nullptr);
        } else {
            // A popup is not clipped to the combo or its parent, so it can hang below both. It has
            // no control id, and WM_COMMAND knows it by its handle.
            list = CreateWindowEx(WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER | WS_VSCROLL | sort, 0, 0,
                                  1, 1, hwnd, nullptr, inst, nullptr);
        }
        if ((w = wincore::Find(hwnd)) == nullptr)
            return -1;
        if (wincore::Window* l = wincore::Find(list))
            l->combo = hwnd;
        w->Data<ComboData>()->list = list;
        Layout(*w);
        return 0;
    }
    case WM_DESTROY:
        // A child list is destroyed along with the combo; the popup has to be destroyed here.
        if (d->list && !(wincore::Find(d->list) && wincore::Find(d->list)->IsChild()))
            DestroyWindow(d->list);
        return 0;
    case WM_SIZE:
        // Drop-down kinds are forced back to the field's height: one made 100 by 200 becomes 100
        // by 21. The resize brings another WM_SIZE, which passes this test and does the layout.
        if (Kind(*w) != CBS_SIMPLE && w->rect.height() != kFieldHeight) {
            SetWindowPos(hwnd, nullptr, 0, 0, w->rect.width(), kFieldHeight,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        Layout(*w);
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog to leave arrow keys and characters to the combo instead of using them to
        // move between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;

    // The items are the list's.
    case CB_ADDSTRING: return SendMessage(d->list, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return SendMessage(d->list, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        LRESULT r = SendMessage(d->list, LB_DELETESTRING, wParam, lParam);
        // The deleted item may have been the selected one, so the shown text is fetched anew.
        wincore::Present(*w);
        return r;
    }
    case CB_GETCOUNT: return SendMessage(d->list, LB_GETCOUNT, 0, 0);
    case CB_GETLBTEXT: return SendMessage(d->list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return SendMessage(d->list, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA: return SendMessage(d->list, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA: return SendMessage(d->list, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING: return SendMessage(d->list, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return SendMessage(d->list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_GETTOPINDEX: return SendMessage(d->list, LB_GETTOPINDEX, 0, 0);
    case CB_GETITEMHEIGHT: return SendMessage(d->list, LB_GETITEMHEIGHT, 0, 0);
    case CB_GETCURSEL: return SendMessage(d->list, LB_GETCURSEL, 0, 0);
    case CB_RESETCONTENT:
        SendMessage(d->list, LB_RESETCONTENT, 0, 0);
        SetEditSilently(hwnd, "");
        if ((w = wincore::Find(hwnd)) != nullptr)
            wincore::Present(*w);
        return CB_OKAY;
    // A selection set by message sends no CBN_SELCHANGE; that is kept for the user's choices in
    // UserChose.
    case CB_SETCURSEL: {
        LRESULT r = SendMessage(d->list, LB_SETCURSEL, wParam, 0);
        // An index past the end, like -1, leaves nothing selected.
        if (r == LB_ERR)
            SendMessage(d->list, LB_SETCURSEL, WPARAM(-1), 0);
        SetEditSilently(hwnd, r == LB_ERR ? CString() : ItemText(d->list, int(r)));
        if ((w = wincore::Find(hwnd)) != nullptr)
            wincore::Present(*w);
        return r == LB_ERR ? CB_ERR : r;
    }
    case CB_SELECTSTRING: {
        LRESULT i = SendMessage(d->list, LB_FINDSTRING, wParam, lParam);
        if (i == LB_ERR)
            return CB_ERR;
        // Goes through CB_SETCURSEL so that the edit and the widget follow the list.
        return SendMessage(hwnd, CB_SETCURSEL, WPARAM(i), 0);
    }
    case CB_SHOWDROPDOWN:
        ShowDropDown(hwnd, wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return d->dropped;
    case CB_SETEXTENDEDUI:
        d->extendedUi = wParam != 0;
        return CB_OKAY;
    case CB_GETEXTENDEDUI:
        return d->extendedUi;
    case CB_GETDROPPEDCONTROLRECT:
        if (!lParam)
            return CB_ERR;
        if (Kind(*w) == CBS_SIMPLE || !d->list)
            GetWindowRect(hwnd, reinterpret_cast<RECT*>(lParam));
        else
            GetWindowRect(d->list, reinterpret_cast<RECT*>(lParam));
        return CB_OKAY;
    case CB_LIMITTEXT:
        if (!d->edit)
            return CB_ERR;
        SendMessage(d->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return d->edit ? SendMessage(d->edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!d->edit)
            return CB_ERR;
        // Both ends are packed into 16-bit halves, and the SHORT casts keep their sign. An lParam
        // of 0xFFFF0000 thus means start 0 and end -1, the whole text.
        SendMessage(d->edit, EM_SETSEL, WPARAM(SHORT(LOWORD(DWORD(lParam)))), LPARAM(SHORT(HIWORD(DWORD(lParam)))));
        return TRUE;

    case WM_SETTEXT:
        // With an edit any text is taken and the list's selection stays as it is. A drop-down list
        // accepts only the exact text of an item, which it then selects.
        if (d->edit) {
            SetEditSilently(hwnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
            return TRUE;
        } else {
            LRESULT i = SendMessage(d->list, LB_FINDSTRINGEXACT, WPARAM(-1), lParam);
            if (i == LB_ERR)
                return CB_ERR;
            SendMessage(hwnd, CB_SETCURSEL, WPARAM(i), 0);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (d->edit)
            return SendMessage(d->edit, message, wParam, lParam);
        else {
            int i = int(SendMessage(d->list, LB_GETCURSEL, 0, 0));
            CString t = i >= 0 ? ItemText(d->list, i) : CString();
            if (message == WM_GETTEXTLENGTH)
                return t.GetLength();
            auto* buffer = reinterpret_cast<char*>(lParam);
            int max = int(wParam);
            if (!buffer || max <= 0)
                return 0;
            // One place is kept for the terminator: "Hello" into a buffer of 4 gives "Hel" and the
            // result 3.
            int n = std::min(t.GetLength(), max - 1);
            std::memcpy(buffer, t.GetString(), size_t(n));
            buffer[n] = '\0';
            return n;
        }
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        if (d->edit)
            SendMessage(d->edit, WM_SETFONT, wParam, lParam);
        if (d->list)
            SendMessage(d->list, WM_SETFONT, wParam, lParam);
        return 0;
    case WM_ENABLE:
        if (d->edit)
            EnableWindow(d->edit, BOOL(wParam));
        if (d->list)
            EnableWindow(d->list, BOOL(wParam));
        wincore::Present(*w);
        return 0;

    // What its own edit and list report.
    case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lParam);
        int code = HIWORD(DWORD(wParam));
        // The meaning of a code depends on who sent it, so the sender's handle is tested first.
        if (from == d->edit) {
            if (d->settingEdit)
                return 0;
            if (code == EN_UPDATE)
                wincore::Notify(*w, CBN_EDITUPDATE);
            else if (code == EN_CHANGE)
                wincore::Notify(*w, CBN_EDITCHANGE);
            else if (code == EN_SETFOCUS && !d->focused) {
                d->focused = true;
                wincore::Notify(*w, CBN_SETFOCUS);
            } else if (code == EN_KILLFOCUS) {
                // Focus that moves to the combo or its list has not left the control, so the
                // parent hears nothing.
                HWND to = GetFocus();
                if (to != hwnd && to != d->list) {
                    d->focused = false;
                    // Closing first puts CBN_CLOSEUP ahead of CBN_KILLFOCUS.
                    ShowDropDown(hwnd, false);
                    if ((w = wincore::Find(hwnd)) != nullptr)
                        wincore::Notify(*w, CBN_KILLFOCUS);
                }
            }
        } else if (from == d->list) {
            // The list has already moved its selection, so the index of 0 passed on is a mere
            // filler.
            if (code == LBN_SELCHANGE)
                UserChose(hwnd, 0, true);
            else if (code == LBN_DBLCLK)
                wincore::Notify(*w, CBN_DBLCLK);
        }
        return 0;
    }

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (d->edit)
            SetFocus(d->edit);
        else
            SetFocus(hwnd);
        // Setting the focus notifies the parent, hence the new lookup before the list is toggled.
        if ((w = wincore::Find(hwnd)) != nullptr && Kind(*w) != CBS_SIMPLE)
            ShowDropDown(hwnd, !w->Data<ComboData>()->dropped);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            ShowDropDown(hwnd, !d->dropped);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        return OnComboKeyDown(hwnd, d, message, wParam, lParam);
    case WM_CHAR:
        // Without an edit, a typed character selects the next item that begins with it. The search
        // starts after the current item and wraps round, so repeated presses go through the
        // matches.
        if (!d->edit && (unsigned char)wParam >= 0x20) {
            char ch[2] = {char(wParam), 0};
            int cur = int(SendMessage(d->list, LB_GETCURSEL, 0, 0));
            int i = int(SendMessage(d->list, LB_FINDSTRING, WPARAM(cur), LPARAM(ch)));
            if (i >= 0 && i != cur)
                UserChose(hwnd, i, false);
        }
        return 0;
    case WM_SETFOCUS:
        // CBN_SETFOCUS then comes from the edit's own EN_SETFOCUS, handled in WM_COMMAND.
        if (d->edit) {
            SetFocus(d->edit);
        } else if (!d->focused) {
            d->focused = true;
            wincore::Notify(*w, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS: {
        HWND to = reinterpret_cast<HWND>(wParam);
        if (!d->edit && to != d->list) {
            d->focused = false;
            ShowDropDown(hwnd, false);
            if ((w = wincore::Find(hwnd)) != nullptr)
                wincore::Notify(*w, CBN_KILLFOCUS);
        }
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Its parts' colours are asked of the combo box's parent.
        if (w->IsChild())
            return SendMessage(w->parent, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: {
        // An edit asks for its colours itself when it is painted; without one the combo asks for
        // the field's.
        if (!d->edit)
            AskColours(*w, WM_CTLCOLOREDIT);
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
