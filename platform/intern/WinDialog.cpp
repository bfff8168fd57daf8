#include "platform/intern/WinDialog.h"

#include "platform/intern/Controls.h"
#include "platform/intern/QtHost.h"
#include "platform/intern/QtWindow.h"
#include "platform/ResourceModule.h"
#include "platform/UiScript.h"
#include "platform/intern/WinSurface.h"
#include "platform/wingdi.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

struct DialogData : wincore::ControlData {
    int baseX = 6;            ///< dialog base units of its font, pixels
    int baseY = 13;
    int defId = 0;
    INT_PTR result = 0;
    bool ended = false;
    bool modal = false;
    HWND lastFocus = nullptr;
    bool kicked = false;      ///< WM_KICKIDLE sent since the last message
};

DialogData* Data(HWND dlg)
{
    wincore::Window* w = wincore::Find(dlg);
    if (!w || !w->cls || w->cls->name != "#32770" || !w->data)
        return nullptr;
    return w->Data<DialogData>();
}

struct Reader {
    const unsigned char* p;
    const unsigned char* end;
    bool ok = true;
    uint32_t Word()
    {
        if (end - p < 2) {
            ok = false;
            return 0;
        }
        uint32_t v = uint32_t(p[0] | (p[1] << 8));
        p += 2;
        return v;
    }
    uint32_t Dword()
    {
        uint32_t lo = Word();
        return lo | (Word() << 16);
    }
    CString Text()
    {
        uint32_t n = Word();
        if (!ok || uint32_t(end - p) < n) {
            ok = false;
            return CString();
        }
        CString s(reinterpret_cast<const char*>(p), int(n));
        p += n;
        return s;
    }
};

const char* ClassName(uint32_t code)
{
    switch (code) {
    case rcformat::classButton: return "Button";
    case rcformat::classEdit: return "Edit";
    case rcformat::classStatic: return "Static";
    case rcformat::classListBox: return "ListBox";
    case rcformat::classComboBox: return "ComboBox";
    case rcformat::classScrollBar: return "ScrollBar";
    default: return nullptr;
    }
}

// The average character width and the height of the dialog font (the
// dialog units of templates are quarters and eighths of them).
void BaseUnits(int points, int& x, int& y)
{
    QtHostEnsureApplication();
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    QFontMetrics fm(f);
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    x = std::max(1, (width / 26 + 1) / 2);
    y = std::max(1, fm.height());
}

int MulDivRound(int v, int num, int den)
{
    long long p = (long long)v * num;
    return int(p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den));
}

// The font of a template, made once per face and size and kept for the
// program's life, as every dialog of that template shares it.
HFONT DialogFont(const CString& face, int points)
{
    static std::map<std::pair<std::string, int>, HFONT> fonts;
    std::string name = face.IsEmpty() ? std::string("MS Shell Dlg") : face.Std();
    auto key = std::make_pair(name, points);
    auto it = fonts.find(key);
    if (it != fonts.end())
        return it->second;
    LOGFONT lf{};
    lf.lfHeight = -((points * 96 + 36) / 72);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    HFONT f = CreateFontIndirect(&lf);
    fonts.emplace(key, f);
    return f;
}

HWND FirstTabItem(HWND dlg)
{
    return GetNextDlgTabItem(dlg, nullptr, FALSE);
}

void FocusControl(HWND control)
{
    SetFocus(control);
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

bool Focusable(HWND h)
{
    wincore::Window* w = wincore::Find(h);
    return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

// Handles posted messages of the dialog's program without waiting: after
// a scripted step, what it posted is done before the next.
void Pump(HWND dlg)
{
    MSG m;
    for (int i = 0; i < 100000; ++i) {
        DialogData* d = Data(dlg);
        if (!d || d->ended || !PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            return;
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            return;
        }
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

HWND StepControl(HWND dlg, const UiStep& s, const char* what)
{
    HWND c = GetDlgItem(dlg, s.id);
    if (!c) {
        CString m;
        m.Format("the script's %s step names control %d, which the dialog does not have", what, s.id);
        UiScript::Fail(m);
    }
    return c;
}

void RunStep(HWND dlg, const UiStep& s)
{
    switch (s.kind) {
    case UiStep::setText: {
        HWND c = StepControl(dlg, s, "typing");
        if (!c)
            return;
        FocusControl(c);
        // A user types into a combo box's edit, which tells the combo.
        HWND into = controls::ComboEdit(c) ? controls::ComboEdit(c) : c;
        SetWindowText(into, s.text);
        return;
    }
    case UiStep::check: {
        HWND c = StepControl(dlg, s, "check");
        if (!c)
            return;
        for (int i = 0; i < 3 && IsWindow(c) && int(SendMessage(c, BM_GETCHECK, 0, 0)) != s.value; ++i)
            SendMessage(c, BM_CLICK, 0, 0);
        if (IsWindow(c) && int(SendMessage(c, BM_GETCHECK, 0, 0)) != s.value) {
            CString m;
            m.Format("clicking button %d does not bring it to state %d", s.id, s.value);
            UiScript::Fail(m);
        }
        return;
    }
    case UiStep::select: {
        HWND c = StepControl(dlg, s, "select");
        if (!c)
            return;
        wincore::Window* w = wincore::Find(c);
        bool combo = w->cls->name.CompareNoCase("ComboBox") == 0;
        int index = s.value;
        if (index < 0)
            index = int(SendMessage(c, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, WPARAM(-1),
                                    LPARAM(s.text.GetString())));
        int count = int(SendMessage(c, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
        if (index < 0 || index >= count) {
            CString m;
            m.Format("control %d has no item \"%s\" (%d) to choose", s.id, s.text.GetString(), s.value);
            UiScript::Fail(m);
            return;
        }
        FocusControl(c);
        if (combo)
            controls::UserChooseItem(c, index);
        else
            controls::UserSelectItem(c, index);
        return;
    }
    case UiStep::press: {
        HWND c = StepControl(dlg, s, "press");
        if (!c)
            return;
        if (!IsWindowEnabled(c) || !IsWindowVisible(c)) {
            CString m;
            m.Format("the script presses button %d, which is disabled or hidden", s.id);
            UiScript::Fail(m);
            return;
        }
        SendMessage(c, BM_CLICK, 0, 0);
        return;
    }
    case UiStep::key: {
        HWND target = GetFocus() ? GetFocus() : dlg;
        MSG down{target, WM_KEYDOWN, WPARAM(s.value), 1, GetTickCount(), POINT{0, 0}};
        if (!IsDialogMessage(dlg, &down))
            DispatchMessage(&down);
        if (IsWindow(target)) {
            MSG up{target, WM_KEYUP, WPARAM(s.value), LPARAM(0xC0000001u), GetTickCount(), POINT{0, 0}};
            if (!IsDialogMessage(dlg, &up))
                DispatchMessage(&up);
        }
        return;
    }
    case UiStep::focus:
        if (HWND c = StepControl(dlg, s, "focus"))
            FocusControl(c);
        return;
    case UiStep::call:
        if (s.action)
            s.action(dlg);
        return;
    }
}

} // namespace

namespace windialog {

bool Template::Read(const unsigned char* data, DWORD size)
{
    Reader r{data, data + size};
    style = r.Dword();
    exStyle = r.Dword();
    x = SHORT(r.Word());
    y = SHORT(r.Word());
    cx = SHORT(r.Word());
    cy = SHORT(r.Word());
    points = int(r.Word());
    face = r.Text();
    caption = r.Text();
    uint32_t count = r.Word();
    controls.clear();
    for (uint32_t i = 0; i < count && r.ok; ++i) {
        Control c;
        c.cls = r.Word();
        c.id = int(r.Word());
        c.style = r.Dword();
        c.exStyle = r.Dword();
        c.x = SHORT(r.Word());
        c.y = SHORT(r.Word());
        c.cx = SHORT(r.Word());
        c.cy = SHORT(r.Word());
        c.text = r.Text();
        controls.push_back(c);
    }
    return r.ok;
}

bool FindTemplate(HINSTANCE module, LPCSTR name, Template& out)
{
    ResourceBytes b;
    return AfxFindResourceBytes(module, rcformat::typeDialog, name, b) && out.Read(b.data, b.size);
}

HWND Create(HINSTANCE module, const Template& t, HWND owner, DLGPROC proc, LPARAM param, bool modal)
{
    int bx, by;
    BaseUnits(t.points > 0 ? t.points : 8, bx, by);
    int w = MulDivRound(t.cx, bx, 4), h = MulDivRound(t.cy, by, 8);
    int x = MulDivRound(t.x, bx, 4), y = MulDivRound(t.y, by, 8);
    DWORD style = t.style & ~WS_VISIBLE;
    bool child = (style & WS_CHILD) != 0;
    if (!child) {
        // Placed from the owner's client area, or centred on it.
        RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner && IsWindow(owner))
            GetWindowRect(owner, &around);
        if (t.style & DS_CENTER) {
            x = (around.left + around.right - w) / 2;
            y = (around.top + around.bottom - h) / 2;
        } else if (!(t.style & DS_ABSALIGN)) {
            POINT o{0, 0};
            if (owner)
                ClientToScreen(owner, &o);
            x += o.x;
            y += o.y;
        }
    }
    HWND dlg = CreateWindowEx(t.exStyle, "#32770", t.caption, style, x, y, w, h, owner, nullptr, module,
                              reinterpret_cast<LPVOID>(param));
    DialogData* d = Data(dlg);
    if (!d)
        return nullptr;
    d->baseX = bx;
    d->baseY = by;
    d->modal = modal;
    SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    HFONT font = DialogFont(t.face, t.points > 0 ? t.points : 8);
    SendMessage(dlg, WM_SETFONT, WPARAM(font), FALSE);
    for (const Control& c : t.controls) {
        const char* cls = ClassName(c.cls);
        HWND ctl = cls ? CreateWindowEx(c.exStyle | WS_EX_NOPARENTNOTIFY, cls, c.text, c.style | WS_CHILD,
                                        MulDivRound(c.x, bx, 4), MulDivRound(c.y, by, 8), MulDivRound(c.cx, bx, 4),
                                        MulDivRound(c.cy, by, 8), dlg, reinterpret_cast<HMENU>(UINT_PTR(c.id)),
                                        module, nullptr)
                       : nullptr;
        if (!ctl || !(d = Data(dlg))) {
            DestroyWindow(dlg);
            return nullptr;
        }
        SendMessage(ctl, WM_SETFONT, WPARAM(font), FALSE);
        if ((d = Data(dlg)) == nullptr)
            return nullptr;
        if ((c.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && c.cls == rcformat::classButton && d->defId == 0)
            d->defId = c.id;
    }
    HWND first = FirstTabItem(dlg);
    LRESULT focus = SendMessage(dlg, WM_INITDIALOG, WPARAM(first), param);
    if (!IsWindow(dlg))
        return nullptr;
    if ((t.style & WS_VISIBLE) || modal)
        ShowWindow(dlg, SW_SHOWNORMAL);
    if (focus && IsWindow(dlg)) {
        first = FirstTabItem(dlg);
        if (first)
            FocusControl(first);
    }
    return IsWindow(dlg) ? dlg : nullptr;
}

INT_PTR RunModal(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param,
                 const std::function<void(bool)>& hook)
{
    Template t;
    if (!FindTemplate(module, name, t))
        return -1;
    UiRequest request;
    request.kind = UiRequest::dialog;
    if (IS_INTRESOURCE(name))
        request.text.Format("%u", unsigned(reinterpret_cast<ULONG_PTR>(name)));
    else
        request.text = name;
    request.caption = t.caption;
    size_t record = 0;
    const UiAnswer* scripted = nullptr;
    UiAnswer answer;
    bool script = UiScript::Running() != FALSE;
    if (script) {
        scripted = UiScript::Ask(request, record);
        if (scripted)
            answer = *scripted;
    } else if (QtHostIsHeadless()) {
        std::fprintf(stderr, "unanswered %s on a headless display\n", UiScript::Describe(request).GetString());
        std::abort();
    }

    owner = owner ? wincore::TopLevelOf(owner) : nullptr;
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    if (hook)
        hook(true);
    HWND dlg = Create(module, t, owner, proc, param, true);
    if (hook)
        hook(false);
    INT_PTR result = -1;
    if (dlg) {
        if (script) {
            char caption[256];
            GetWindowText(dlg, caption, sizeof caption);
            UiScript::Record(record).caption = caption;
            Pump(dlg);
            for (const UiStep& s : answer.steps) {
                DialogData* d = Data(dlg);
                if (!d || d->ended)
                    break;
                RunStep(dlg, s);
                Pump(dlg);
            }
            DialogData* d = Data(dlg);
            if (d && !d->ended) {
                if (scripted)
                    UiScript::Fail("dialog " + request.text + " is still open after its script's steps");
                EndDialog(dlg, IDCANCEL);
            }
        } else {
            MSG m;
            for (;;) {
                DialogData* d = Data(dlg);
                if (!d || d->ended)
                    break;
                if (!PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) && !d->kicked) {
                    d->kicked = true;
                    SendMessage(dlg, WM_KICKIDLE, 0, 0);
                    if (owner)
                        SendMessage(owner, WM_ENTERIDLE, 0, LPARAM(dlg));
                    continue;
                }
                if (!GetMessage(&m, nullptr, 0, 0)) {
                    PostQuitMessage(int(m.wParam));
                    break;
                }
                if ((d = Data(dlg)) != nullptr)
                    d->kicked = false;
                if (!IsDialogMessage(dlg, &m)) {
                    TranslateMessage(&m);
                    DispatchMessage(&m);
                }
            }
        }
        if (DialogData* d = Data(dlg))
            result = d->ended ? d->result : IDCANCEL;
    }
    // The owner comes back before the dialog goes, so it gets the activation.
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (dlg && IsWindow(dlg))
        DestroyWindow(dlg);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    if (script)
        UiScript::Answered(record, result);
    return result;
}

} // namespace windialog

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    return windialog::RunModal(instance, templateName, owner, proc, param, {});
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    windialog::Template t;
    if (!windialog::FindTemplate(instance, templateName, t))
        return nullptr;
    return windialog::Create(instance, t, owner, proc, param, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogData* d = Data(dialog);
    if (!d)
        return FALSE;
    d->result = result;
    d->ended = true;
    if (d->modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    wincore::Window* w = wincore::Find(dlg);
    if (!w)
        return 0;
    if (message == WM_NCCREATE && !w->data)
        w->data = std::make_unique<DialogData>();
    if (auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dlg, DWLP_DLGPROC)); proc && message != WM_NCCREATE) {
        SetWindowLongPtr(dlg, DWLP_MSGRESULT, 0);
        INT_PTR r = proc(dlg, message, wParam, lParam);
        if (r) {
            // These answer in the return value; the rest through DWLP_MSGRESULT.
            if (message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) ||
                message == WM_QUERYENDSESSION)
                return r;
            return IsWindow(dlg) ? GetWindowLongPtr(dlg, DWLP_MSGRESULT) : 0;
        }
        if (!(w = wincore::Find(dlg)))
            return 0;
    }
    DialogData* d = Data(dlg);
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case DM_GETDEFID:
        return d && d->defId ? MAKELRESULT(WORD(d->defId), DC_HASDEFID) : 0;
    case DM_SETDEFID: {
        if (!d)
            return FALSE;
        HWND old = GetDlgItem(dlg, d->defId);
        if (old && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        d->defId = int(wParam);
        HWND now = GetDlgItem(dlg, d->defId);
        if (now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
            SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND to = LOWORD(DWORD(lParam)) ? reinterpret_cast<HWND>(wParam)
                                        : GetNextDlgTabItem(dlg, GetFocus(), wParam != 0);
        if (to)
            FocusControl(to);
        return 0;
    }
    case WM_SETFOCUS: {
        HWND to = d && IsChild(dlg, d->lastFocus) && Focusable(d->lastFocus) ? d->lastFocus : FirstTabItem(dlg);
        if (to)
            SetFocus(to);
        return 0;
    }
    case WM_ACTIVATE:
        if (d && LOWORD(DWORD(wParam)) == 0 && IsChild(dlg, GetFocus()))
            d->lastFocus = GetFocus();
        return 0;
    case WM_COMMAND:
        return 0;
    default:
        return DefWindowProc(dlg, message, wParam, lParam);
    }
}

namespace {

// The dialog's own control holding a window (a combo box for its edit).
HWND DirectChild(HWND dialog, HWND h)
{
    while (h && GetParent(h) != dialog && IsChild(dialog, h))
        h = GetParent(h);
    return h && GetParent(h) == dialog ? h : nullptr;
}

} // namespace

BOOL IsDialogMessage(HWND dialog, LPMSG msg)
{
    if (!msg || !Data(dialog) || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    HWND focus = msg->hwnd;
    HWND control = DirectChild(dialog, focus);
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR;
    if (key) {
        UINT code = UINT(SendMessage(focus, WM_GETDLGCODE, msg->wParam, LPARAM(msg)));
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        bool down = msg->message == WM_KEYDOWN;
        WPARAM k = msg->wParam;
        bool shift = GetKeyState(VK_SHIFT) < 0;
        if ((down && k == VK_TAB) || (!down && k == '\t')) {
            if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
                if (down)
                    if (HWND next = GetNextDlgTabItem(dialog, control, shift))
                        FocusControl(next);
                return TRUE;
            }
        } else if ((down && k == VK_RETURN) || (!down && k == '\r')) {
            if (!wantsAll) {
                if (down) {
                    DialogData* d = Data(dialog);
                    int id = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? GetDlgCtrlID(focus)
                           : d->defId ? d->defId : IDOK;
                    HWND button = GetDlgItem(dialog, id);
                    if (button && !IsWindowEnabled(button))
                        MessageBeep(0);
                    else
                        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), LPARAM(button));
                }
                return TRUE;
            }
        } else if ((down && k == VK_ESCAPE) || (!down && k == 0x1B)) {
            if (!wantsAll || !down) {
                if (down) {
                    HWND cancel = GetDlgItem(dialog, IDCANCEL);
                    if (!cancel || IsWindowEnabled(cancel))
                        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
                }
                return TRUE;
            }
        } else if (down && (k == VK_LEFT || k == VK_RIGHT || k == VK_UP || k == VK_DOWN)) {
            if (!(code & DLGC_WANTARROWS)) {
                HWND next = GetNextDlgGroupItem(dialog, control, k == VK_LEFT || k == VK_UP);
                if (next && next != control) {
                    FocusControl(next);
                    if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
                        wincore::Window* b = wincore::Find(next);
                        if (b && (b->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                            SendMessage(next, BM_CLICK, 0, 0);
                    }
                }
                return TRUE;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogData* d = Data(dialog);
    if (!d || !rect)
        return FALSE;
    rect->left = MulDivRound(rect->left, d->baseX, 4);
    rect->right = MulDivRound(rect->right, d->baseX, 4);
    rect->top = MulDivRound(rect->top, d->baseY, 8);
    rect->bottom = MulDivRound(rect->bottom, d->baseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    int x, y;
    BaseUnits(8, x, y);
    return LONG(MAKELONG(WORD(x), WORD(y)));
}

namespace {

bool TabStop(HWND h)
{
    wincore::Window* w = wincore::Find(h);
    return w && (w->style & WS_TABSTOP) && Focusable(h);
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    wincore::Window* d = wincore::Find(dialog);
    if (!d)
        return nullptr;
    const std::vector<HWND>& kids = d->children;
    int n = int(kids.size());
    if (n == 0)
        return nullptr;
    int at = int(std::find(kids.begin(), kids.end(), control) - kids.begin());
    if (at >= n)
        at = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        int i = previous ? (at - k + 2 * n) % n : (at + k) % n;
        if (TabStop(kids[size_t(i)]))
            return kids[size_t(i)];
    }
    return TabStop(control) ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    wincore::Window* d = wincore::Find(dialog);
    if (!d)
        return nullptr;
    const std::vector<HWND>& kids = d->children;
    auto at = std::find(kids.begin(), kids.end(), control);
    if (at == kids.end())
        return GetNextDlgTabItem(dialog, nullptr, previous);
    auto first = at;
    while (first != kids.begin() && !(wincore::Find(*first)->style & WS_GROUP))
        --first;
    auto last = at + 1;
    while (last != kids.end() && !(wincore::Find(*last)->style & WS_GROUP))
        ++last;
    std::vector<HWND> group(first, last);
    int n = int(group.size()), i = int(at - first);
    for (int k = 1; k <= n; ++k) {
        int j = previous ? (i - k + 2 * n) % n : (i + k) % n;
        if (Focusable(group[size_t(j)]))
            return group[size_t(j)];
    }
    return control;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int bufferMax)
{
    if (buffer && bufferMax > 0)
        buffer[0] = '\0';
    HWND c = GetDlgItem(dialog, id);
    return c ? UINT(GetWindowText(c, buffer, bufferMax)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", int(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    char text[64];
    HWND c = GetDlgItem(dialog, id);
    if (!c || GetWindowText(c, text, sizeof text) >= int(sizeof text) - 1)
        return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + unsigned(*p++ - '0');
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p)
        return 0;
    if (isSigned && (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    return negative ? UINT(-(long long)v) : UINT(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? UINT(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    for (int id = first; id <= last; ++id)
        if (HWND c = GetDlgItem(dialog, id))
            SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wParam, lParam) : 0;
}
