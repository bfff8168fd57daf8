#include "platform/MessageBox.h"

#include "platform/CString.h"
#include "platform/intern/QtHost.h"
#include "platform/intern/QtWindow.h"
#include "platform/intern/QtText.h"
#include "platform/ResourceApi.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The buttons of each MB_ type, in the platform's order.
std::vector<int> Buttons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
    }
}

// What a box gives when nobody chose: Cancel when offered, else No, else
// its only or first button.
int Neutral(const std::vector<int>& buttons)
{
    for (int want : {IDCANCEL, IDNO})
        for (int b : buttons)
            if (b == want)
                return b;
    return buttons.front();
}

QMessageBox::StandardButton QtButton(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    case IDTRYAGAIN: return QMessageBox::Retry;
    case IDCONTINUE: return QMessageBox::Ignore;
    default: return QMessageBox::NoButton;
    }
}

int Scripted(LPCSTR text, LPCSTR caption, UINT type)
{
    UiRequest r;
    r.kind = UiRequest::messageBox;
    r.text = text;
    r.caption = caption;
    r.flags = type;
    std::vector<int> buttons = Buttons(type);
    size_t record;
    const UiAnswer* a = UiScript::Ask(r, record);
    int answer = Neutral(buttons);
    if (a) {
        bool offered = false;
        for (int b : buttons)
            offered = offered || b == a->button;
        if (offered) {
            answer = a->button;
        } else {
            CString m;
            m.Format("the script presses button %d, which is not on the %s", a->button,
                     UiScript::Describe(r).GetString());
            UiScript::Fail(m);
        }
    }
    UiScript::Answered(record, answer);
    return answer;
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "Error";
    if (UiScript::Running())
        return Scripted(text, caption, type);
    if (QtHostIsHeadless()) {
        UiRequest r;
        r.text = text;
        r.caption = caption;
        r.flags = type;
        std::fprintf(stderr, "unanswered %s on a headless display\n", UiScript::Describe(r).GetString());
        std::abort();
    }

    QMessageBox box(qtwindow::WidgetOf(owner ? owner : GetActiveWindow()));
    box.setWindowTitle(QtTextFromBytes(caption));
    box.setText(QtTextFromBytes(text));
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    std::vector<int> buttons = Buttons(type);
    std::vector<QPushButton*> shown;
    for (int b : buttons)
        shown.push_back(box.addButton(QtButton(b)));
    size_t def = (type & MB_DEFMASK) >> 8;
    if (def < shown.size())
        box.setDefaultButton(shown[def]);
    qtwindow::ExecModal(box);
    for (size_t i = 0; i < shown.size(); ++i)
        if (box.clickedButton() == shown[i])
            return buttons[i];
    return Neutral(buttons);
}

int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    return MessageBox(nullptr, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    CString text;
    AfxLoadString(promptId, text);
    return AfxMessageBox(text, type, helpId == UINT(-1) ? promptId : helpId);
}
