/*
 * Runs an edit control whose text lives in the window record, with selection, limit and one undo
 * step in EditData; a Qt widget only displays them. Key, clipboard and message handlers change the
 * record, and Present then brings the widget into line. Typing, pasting and deleting go through
 * Replace, which applies the limit, saves the undo text and notifies the parent, while WM_SETTEXT
 * and undo write the text directly. Positions count characters of the record, where a line break
 * is the two characters "\r\n"; EditPresenter converts them to and from the widget's. WM_NCCREATE
 * has to come first, because it makes the EditData.
 */
#include "platform/intern/Controls.h"

#include "platform/intern/QtText.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace controls {

namespace {

// Before EM_LIMITTEXT the user may type this many characters.
constexpr int kDefaultLimit = 32767;
// Stands for a limit of 0 in EM_LIMITTEXT and caps larger values, so that the limit fits an int.
constexpr int kNoLimit = 0x7FFFFFFE;

struct EditData : wincore::ControlData {
    // The selection lies between anchor, the end that stays, and caret, the end that moves. Either
    // may be the greater: anchor 7 and caret 3 select from 3 to 7. When they are equal nothing is
    // selected.
    int anchor = 0;
    int caret = 0;
    int limit = kDefaultLimit;
    bool modified = false;
    // Tells whether undoText counts; an empty undoText can be a real earlier state.
    bool canUndo = false;
    CString undoText;
    bool tracking = false;     ///< selecting with the mouse
    bool settingText = false;  ///< inside WM_SETTEXT
};

bool Multiline(const wincore::Window& w)
{
    return (w.style & ES_MULTILINE) != 0;
}

int SelStart(const EditData& d)
{
    return std::min(d.anchor, d.caret);
}

int SelEnd(const EditData& d)
{
    return std::max(d.anchor, d.caret);
}

// A handler of EN_UPDATE may destroy the window, so it is looked up again for EN_CHANGE. Callers
// must treat their own window and data pointers as stale afterwards.
void Changed(HWND hwnd)
{
    if (wincore::Window* w = wincore::Find(hwnd))
        wincore::Notify(*w, EN_UPDATE);
    if (wincore::Window* w = wincore::Find(hwnd))
        wincore::Notify(*w, EN_CHANGE);
}

// Replaces the selection with `text`, cut to the limit when `limited`
// (typing, EM_REPLACESEL); EN_MAXTEXT when something was cut.
bool Replace(HWND hwnd, CString text, bool limited, bool undoable)
{
    wincore::Window* w = wincore::Find(hwnd);
    auto* d = w->Data<EditData>();
    int s = SelStart(*d), e = SelEnd(*d);
    // Room left once the selection is gone. With a limit of 10, 8 characters and 3 of them
    // selected it is 10 - (8 - 3) = 5, so a text of 7 is cut to 5.
    int room = d->limit - (w->text.GetLength() - (e - s));
    bool cut = false;
    // The room is negative when WM_SETTEXT has put in more than the limit allows; it then counts
    // as 0.
    if (limited && text.GetLength() > std::max(0, room)) {
        text = text.Left(std::max(0, room));
        cut = true;
    }
    // Nothing fits, so the text and the selection stay as they are and only EN_MAXTEXT goes out.
    if (cut && text.IsEmpty()) {
        wincore::Notify(*w, EN_MAXTEXT);
        return false;
    }
    // Keeps the whole old text, a single step back. A change that is not undoable leaves the
    // earlier undo text in place.
    if (undoable) {
        d->undoText = w->text;
        d->canUndo = true;
    }
    w->text = w->text.Left(s) + text + w->text.Mid(e);
    // The caret ends up behind the inserted text with nothing selected.
    d->anchor = d->caret = s + text.GetLength();
    d->modified = true;
    wincore::Present(*w);
    Changed(hwnd);
    // Comes after the change notifications, which may have destroyed the window.
    if (cut)
        if ((w = wincore::Find(hwnd)) != nullptr)
            wincore::Notify(*w, EN_MAXTEXT);
    return true;
}

// Lines of a multiline edit end with "\r\n".
std::vector<int> LineStarts(const CString& t)
{
    // There is at least one line, even in an empty text. "ab\r\ncd" gives the starts 0 and 4, and
    // a text that ends in a break has an empty last line.
    std::vector<int> starts{0};
    for (int i = 0; i + 1 < t.GetLength(); ++i)
        if (t[i] == '\r' && t[i + 1] == '\n')
            starts.push_back(i + 2);
    return starts;
}

int LineOf(const CString& t, int index)
{
    std::vector<int> s = LineStarts(t);
    return int(std::upper_bound(s.begin(), s.end(), index) - s.begin()) - 1;
}

int LineLength(const CString& t, int line)
{
    std::vector<int> s = LineStarts(t);
    if (line < 0 || size_t(line) >= s.size())
        return 0;
    int end = size_t(line) + 1 < s.size() ? s[size_t(line) + 1] - 2 : t.GetLength();
    return end - s[size_t(line)];
}

// Clamps the target, so callers may pass caret - 1 or caret + 1 at either end of the text. Without
// extend the anchor follows and the selection collapses.
void MoveCaret(wincore::Window& w, int to, bool extend)
{
    auto* d = w.Data<EditData>();
    to = std::clamp(to, 0, w.text.GetLength());
    d->caret = to;
    if (!extend)
        d->anchor = to;
    wincore::Present(w);
}

void CopySelection(wincore::Window& w)
{
    auto* d = w.Data<EditData>();
    // An empty selection leaves the clipboard as it was, and a password edit gives nothing away to
    // it.
    if (SelStart(*d) == SelEnd(*d) || (w.style & ES_PASSWORD))
        return;
    if (QApplication::clipboard())
        QApplication::clipboard()->setText(QtTextFromBytes(w.text.Mid(SelStart(*d), SelEnd(*d) - SelStart(*d))));
}

// Shows the record in one of two widgets, picked by the multiline style when the presenter is
// made. The widget is read-only, so the user cannot change its text behind the record's back:
// input changes the record first and arrives here through Sync.
class EditPresenter : public wincore::Presenter {
public:
    explicit EditPresenter(wincore::Window& w)
    {
        if (Multiline(w)) {
            m_text = new QPlainTextEdit;
            m_text->setReadOnly(true);
            Adopt(w, m_text);
        } else {
            m_line = new QLineEdit;
            m_line->setReadOnly(true);
            Adopt(w, m_line);
        }
        Sync(w);
    }

    void Sync(wincore::Window& w) override
    {
        auto* d = w.Data<EditData>();
        QString text = QtTextFromBytes(w.text);
        if (m_line) {
            m_line->setGeometry(QRect(QPoint(0, 0), w.rect.size()));
            m_line->setEnabled(!(w.style & WS_DISABLED));
            m_line->setFrame((w.style & WS_BORDER) || (w.exStyle & WS_EX_CLIENTEDGE));
            m_line->setEchoMode((w.style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
            m_line->setAlignment((w.style & ES_RIGHT) ? Qt::AlignRight : (w.style & ES_CENTER) ? Qt::AlignHCenter
                                                                                                 : Qt::AlignLeft);
            if (m_line->text() != text)
                m_line->setText(text);
            if (d) {
                // setSelection takes a start and a signed length: anchor 7 and caret 3 give -4,
                // which leaves the cursor at 3.
                if (d->anchor == d->caret)
                    m_line->setCursorPosition(d->caret);
                else
                    m_line->setSelection(d->anchor, d->caret - d->anchor);
            }
        } else if (m_text) {
            m_text->setGeometry(QRect(QPoint(0, 0), w.rect.size()));
            m_text->setEnabled(!(w.style & WS_DISABLED));
            QString plain = text;
            plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // Setting the text again would reset the document and its scroll position, so it is
            // done only on a real change.
            if (m_text->toPlainText() != plain)
                m_text->setPlainText(plain);
            if (d) {
                // "\r\n" is one character in the widget: count lines off.
                auto toWidget = [&](int i) { return i - LineOf(w.text, i); };
                QTextCursor c = m_text->textCursor();
                c.setPosition(toWidget(d->anchor));
                c.setPosition(toWidget(d->caret), QTextCursor::KeepAnchor);
                m_text->setTextCursor(c);
            }
        }
    }

    // The character position under a client point.
    int ItemAt(const wincore::Window& w, QPoint client) const override
    {
        if (m_line)
            return m_line->cursorPositionAt(client);
        if (m_text) {
            // The text area wants coordinates of its viewport, which can be offset from the widget
            // by the frame.
            int widget = m_text->cursorForPosition(m_text->viewport()->mapFrom(m_text, client)).position();
            // Back to the record's positions, "\r\n" being two there.
            int i = 0, seen = 0;
            // Each step passes one widget character, which is two in the record at a line break.
            // For "ab\r\ncd" and widget position 3, i goes 1, 2, 4.
            while (i < w.text.GetLength() && seen < widget) {
                i += (w.text[i] == '\r' && i + 1 < w.text.GetLength() && w.text[i + 1] == '\n') ? 2 : 1;
                ++seen;
            }
            return i;
        }
        return 0;
    }

private:
    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_text;
};

// Typed characters: the control keys for the clipboard and undo, then
// what a read-only, numeric or case-folding edit lets through.
LRESULT OnEditChar(HWND hwnd, wincore::Window* w, EditData* d, WPARAM wParam)
{
    const bool readOnly = (w->style & ES_READONLY) != 0;
    char ch = char(wParam);
    // Ctrl+C arrives as character 3, and X, V and Z below as 24, 22 and 26. Copying comes before
    // the read-only test because it changes nothing.
    if (ch == 3) {
        CopySelection(*w);
        return 0;
    }
    if (ch == 24 && !readOnly) {
        SendMessage(hwnd, WM_CUT, 0, 0);
        return 0;
    }
    if (ch == 22 && !readOnly) {
        SendMessage(hwnd, WM_PASTE, 0, 0);
        return 0;
    }
    if (ch == 26) {
        SendMessage(hwnd, EM_UNDO, 0, 0);
        return 0;
    }
    if (readOnly)
        return 0;
    if (ch == '\b') {
        // Without a selection, backspace first selects the character before the caret, or both
        // halves of a line break, and Replace then deletes it. At position 0 there is nothing to
        // delete.
        if (SelStart(*d) == SelEnd(*d)) {
            if (d->caret == 0)
                return 0;
            int back = (d->caret >= 2 && w->text[d->caret - 1] == '\n' && w->text[d->caret - 2] == '\r') ? 2 : 1;
            d->anchor = d->caret - back;
        }
        Replace(hwnd, "", false, true);
        return 0;
    }
    // A single-line edit swallows Enter. A multiline one takes "\r\n" as one text, so LineStarts
    // finds the new line.
    if (ch == '\r') {
        if (Multiline(*w))
            Replace(hwnd, "\r\n", true, true);
        return 0;
    }
    // Drops the other control characters, such as Tab. The cast matters where char is signed:
    // characters from 0x80 up would otherwise be negative and be dropped too.
    if ((unsigned char)ch < 0x20)
        return 0;
    if ((w->style & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(0);
        return 0;
    }
    if (w->style & ES_UPPERCASE)
        ch = Upper1252(ch);
    else if (w->style & ES_LOWERCASE)
        ch = Lower1252(ch);
    Replace(hwnd, CString(ch), true, true);
    return 0;
}

// Caret keys, delete and insert; the keys a combo box owns go to it.
LRESULT OnEditKeyDown(HWND hwnd, wincore::Window* w, EditData* d, UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool readOnly = (w->style & ES_READONLY) != 0;
    // GetKeyState is negative while the key is held down.
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (wParam) {
    case VK_LEFT:
        // Without Shift, an arrow key first collapses a selection to its edge on that side: with 3
        // to 7 selected, left goes to 3 and right to 7.
        MoveCaret(*w, (!shift && d->anchor != d->caret) ? SelStart(*d) : d->caret - 1, shift);
        return 0;
    case VK_RIGHT:
        MoveCaret(*w, (!shift && d->anchor != d->caret) ? SelEnd(*d) : d->caret + 1, shift);
        return 0;
    case VK_HOME: {
        std::vector<int> s = LineStarts(w->text);
        // Home and End keep to the caret's line in a multiline edit and take in the whole text
        // otherwise.
        MoveCaret(*w, Multiline(*w) ? s[size_t(LineOf(w->text, d->caret))] : 0, shift);
        return 0;
    }
    case VK_END: {
        int line = LineOf(w->text, d->caret);
        MoveCaret(*w, Multiline(*w) ? LineStarts(w->text)[size_t(line)] + LineLength(w->text, line)
                                    : w->text.GetLength(), shift);
        return 0;
    }
    case VK_UP:
    case VK_DOWN: {
        // Inside a combo box these keys step the list's selection instead of moving the caret.
        if (HWND combo = ComboOf(*w))
            return SendMessage(combo, message, wParam, lParam);
        if (!Multiline(*w))
            return 0;
        std::vector<int> s = LineStarts(w->text);
        // The column is carried over to the new line but cut to its length: from column 9 onto a
        // line of 4 characters the caret lands at 4.
        int line = LineOf(w->text, d->caret), col = d->caret - s[size_t(line)];
        int to = line + (wParam == VK_UP ? -1 : 1);
        if (to >= 0 && size_t(to) < s.size())
            MoveCaret(*w, s[size_t(to)] + std::min(col, LineLength(w->text, to)), shift);
        return 0;
    }
    case VK_F4:
    case VK_PRIOR:
    case VK_NEXT:
        if (HWND combo = ComboOf(*w))
            return SendMessage(combo, message, wParam, lParam);
        return 0;
    case VK_DELETE:
        if (readOnly)
            return 0;
        if (shift) {
            SendMessage(hwnd, WM_CUT, 0, 0);
            return 0;
        }
        if (SelStart(*d) == SelEnd(*d)) {
            if (d->caret >= w->text.GetLength())
                return 0;
            // A line break is deleted whole; half of one left behind would no longer count as a
            // break in LineStarts.
            bool pair = w->text[d->caret] == '\r' && d->caret + 1 < w->text.GetLength() &&
                        w->text[d->caret + 1] == '\n';
            d->anchor = d->caret + (pair ? 2 : 1);
        }
        Replace(hwnd, "", false, true);
        return 0;
    case VK_INSERT:
        // The older clipboard keys: Shift+Insert pastes and Ctrl+Insert copies, as Shift+Delete
        // above cuts.
        if (shift && !readOnly)
            SendMessage(hwnd, WM_PASTE, 0, 0);
        else if (GetKeyState(VK_CONTROL) < 0)
            CopySelection(*w);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

wincore::Presenter* PresentEdit(wincore::Window& w)
{
    return new EditPresenter(w);
}

// Until WM_NCCREATE has made the data, other messages get the default handling. The pointers
// fetched at the top may be stale after Replace or Changed, so the branches return soon after
// those calls.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    wincore::Window* w = wincore::Find(hwnd);
    if (!w)
        return 0;
    if (!w->data && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    auto* d = w->Data<EditData>();
    const bool readOnly = (w->style & ES_READONLY) != 0;
    switch (message) {
    case WM_NCCREATE:
        w->data = std::make_unique<EditData>();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // With ES_WANTRETURN a multiline edit asks for all keys, so that Enter reaches it and does
        // not press the dialog's default button.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS |
               ((Multiline(*w) && (w->style & ES_WANTRETURN)) ? DLGC_WANTALLKEYS : 0);
    case WM_SETTEXT: {
        // Whatever the limit: it holds back only the user.
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        d->anchor = d->caret = 0;
        d->modified = false;
        // The undo text belongs to the replaced content and must not come back over the new one.
        d->canUndo = false;
        wincore::Present(*w);
        // A multiline edit gets its text set without EN_UPDATE or EN_CHANGE.
        if (!Multiline(*w))
            Changed(hwnd);
        return TRUE;
    }
    case EM_GETSEL: {
        DWORD s = DWORD(SelStart(*d)), e = DWORD(SelEnd(*d));
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = s;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = e;
        // The packed result holds only 16 bits for each end, so larger positions are capped at
        // 65535; the two pointers receive the full values.
        return MAKELONG(WORD(std::min<DWORD>(s, 0xFFFF)), WORD(std::min<DWORD>(e, 0xFFFF)));
    }
    case EM_SETSEL: {
        int n = w->text.GetLength();
        int s = int(wParam), e = int(lParam);
        // A start of -1 only drops the selection and leaves the caret in place.
        if (s == -1) {
            d->anchor = d->caret;
        } else {
            // Negative or too large values mean the end of the text, so 0 and -1 select
            // everything. The start may lie beyond the end, as the caret always takes the second
            // value.
            if (s < 0 || s > n)
                s = n;
            if (e < 0 || e > n)
                e = n;
            d->anchor = s;
            d->caret = e;
        }
        wincore::Present(*w);
        return 0;
    }
    case EM_REPLACESEL:
        // The limit applies here as it does to typing; wParam only decides whether the change can
        // be undone.
        Replace(hwnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", true, wParam != 0);
        return 0;
    case EM_LIMITTEXT:
        // A limit of 0 lifts the limit. Text that is already longer is not cut.
        d->limit = wParam ? int(std::min<WPARAM>(wParam, kNoLimit)) : kNoLimit;
        return 0;
    case EM_GETLIMITTEXT:
        return d->limit;
    case EM_GETMODIFY:
        return d->modified;
    case EM_SETMODIFY:
        d->modified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
        wincore::Present(*w);
        return TRUE;
    case EM_CANUNDO:
        return d->canUndo;
    case EM_UNDO:
    case WM_UNDO: {
        if (!d->canUndo)
            return FALSE;
        // The two texts change places, so a second undo brings back what the first one took away.
        CString now = w->text;
        w->text = d->undoText;
        d->undoText = now;
        d->anchor = d->caret = w->text.GetLength();
        wincore::Present(*w);
        Changed(hwnd);
        return TRUE;
    }
    case EM_EMPTYUNDOBUFFER:
        d->canUndo = false;
        d->undoText.Empty();
        return 0;
    case EM_GETLINECOUNT:
        return Multiline(*w) ? LRESULT(LineStarts(w->text).size()) : 1;
    case EM_LINEINDEX: {
        std::vector<int> s = LineStarts(w->text);
        // A line of -1 asks for the line the caret is on. A line that does not exist gives -1.
        int line = int(wParam) == -1 ? LineOf(w->text, d->caret) : int(wParam);
        return line >= 0 && size_t(line) < s.size() ? s[size_t(line)] : -1;
    }
    case EM_LINELENGTH: {
        int index = int(wParam);
        if (index == -1)
            return w->text.GetLength() - (SelEnd(*d) - SelStart(*d));
        // Takes a character position, not a line number: in "ab\r\ncd" position 5 gives 2, the
        // length of "cd".
        return LineLength(w->text, LineOf(w->text, std::clamp(index, 0, w->text.GetLength())));
    }
    case EM_LINEFROMCHAR: {
        int index = int(wParam) == -1 ? d->caret : std::clamp(int(wParam), 0, w->text.GetLength());
        return LineOf(w->text, index);
    }
    case EM_GETLINE: {
        std::vector<int> s = LineStarts(w->text);
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || size_t(wParam) >= s.size())
            return 0;
        // The caller leaves the buffer's size in its first WORD, which has to be read before the
        // copy overwrites it. No terminator is written; the result tells the length.
        int room = *reinterpret_cast<WORD*>(buffer);
        int n = std::min(room, LineLength(w->text, int(wParam)));
        std::memcpy(buffer, w->text.GetString() + s[size_t(wParam)], size_t(n));
        return n;
    }
    case EM_GETFIRSTVISIBLELINE:
        return 0;
    case EM_SCROLLCARET:
        return TRUE;
    case WM_CHAR:
        return OnEditChar(hwnd, w, d, wParam);
    case WM_KEYDOWN:
        return OnEditKeyDown(hwnd, w, d, message, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Alt with an arrow key opens or closes the list when the edit is part of a combo box.
        if (wParam == VK_DOWN || wParam == VK_UP)
            if (HWND combo = ComboOf(*w))
                return SendMessage(combo, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_COPY:
        CopySelection(*w);
        return 0;
    case WM_CUT:
        if (readOnly)
            return 0;
        CopySelection(*w);
        if (SelStart(*d) != SelEnd(*d))
            Replace(hwnd, "", false, true);
        return 0;
    case WM_CLEAR:
        if (!readOnly && SelStart(*d) != SelEnd(*d))
            Replace(hwnd, "", false, true);
        return 0;
    case WM_PASTE:
        if (!readOnly && QApplication::clipboard()) {
            CString t = QtTextToBytes(QApplication::clipboard()->text());
            // A single-line edit takes only the first line of what is pasted: "ab\r\ncd" inserts
            // "ab".
            if (!Multiline(*w)) {
                int nl = t.FindOneOf("\r\n");
                if (nl >= 0)
                    t = t.Left(nl);
            }
            if (!t.IsEmpty())
                Replace(hwnd, t, true, true);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        // Taking the focus notifies the parent, so both pointers are fetched again.
        if ((w = wincore::Find(hwnd)) == nullptr)
            return 0;
        d = w->Data<EditData>();
        QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // The mouse point is relative to the client area while the widget covers the whole window,
        // hence the offset. Without a presenter the caret goes to the end of the text.
        int at = w->presenter ? w->presenter->ItemAt(*w, p + w->ClientInWindow().topLeft()) : w->text.GetLength();
        MoveCaret(*w, at, (wParam & MK_SHIFT) != 0);
        d->tracking = true;
        // Keeps the mouse messages coming while the selection is dragged beyond the window.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (d->tracking && w->presenter) {
            QPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // Extends from the anchor set when the button went down.
            MoveCaret(*w, w->presenter->ItemAt(*w, p + w->ClientInWindow().topLeft()), true);
        }
        return 0;
    case WM_LBUTTONUP:
        if (d->tracking) {
            d->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        d->anchor = 0;
        d->caret = w->text.GetLength();
        wincore::Present(*w);
        return 0;
    case WM_SETFOCUS:
        wincore::Notify(*w, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        wincore::Notify(*w, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        wincore::Present(*w);
        return 0;
    case WM_PAINT: {
        // A read-only or disabled edit asks for the colours of static text, as the platform's
        // does.
        AskColours(*w, (readOnly || (w->style & WS_DISABLED)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
        PAINTSTRUCT ps;
        // Nothing is drawn between the two calls; they only mark the window as painted, and the
        // widget shows the text.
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
