/*
 * Holds what the control classes share: case folding for Windows-1252 text, the question to a
 * parent for a control's colours, and the placing of a control's Qt picture in its window.
 * RegisterControlClasses ties the built-in class names to their window procedures and, dialogs
 * aside, to the functions that make their pictures. CreateWindowEx runs it before it looks a class
 * up, and repeated calls do nothing.
 */
#include "platform/intern/Controls.h"

#include "platform/intern/QtWindow.h"
#include "platform/intern/WinSurface.h"

#include <QWidget>

namespace controls {

namespace {

unsigned char Fold(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    // Accented capitals lie 32 below their small letters; 0xD7 is the multiplication sign, not a
    // letter.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    // These pairs are not 32 apart, so they are listed one by one; 0x9F, for instance, goes with
    // 0xFF.
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

} // namespace

char Lower1252(char c)
{
    return char(Fold((unsigned char)c));
}

char Upper1252(char c)
{
    unsigned char u = (unsigned char)c;
    if (u >= 'a' && u <= 'z')
        return char(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return char(u - 32);
    switch (u) {
    case 0x9A: return char(0x8A);
    case 0x9C: return char(0x8C);
    case 0x9E: return char(0x8E);
    case 0xFF: return char(0x9F);
    default: return c;
    }
}

int CompareNoCase1252(const CString& a, const CString& b)
{
    int n = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < n; ++i) {
        // Folded as unsigned bytes, or those from 0x80 up would sort before ASCII where char is
        // signed.
        unsigned char x = Fold((unsigned char)a[i]), y = Fold((unsigned char)b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal so far, the shorter text comes first: "ab" sorts before "abc".
    return a.GetLength() == b.GetLength() ? 0 : (a.GetLength() < b.GetLength() ? -1 : 1);
}

bool StartsWithNoCase1252(const CString& text, const char* prefix)
{
    CString p(prefix);
    if (p.GetLength() > text.GetLength())
        return false;
    return CompareNoCase1252(text.Left(p.GetLength()), p) == 0;
}

HWND ComboOf(const wincore::Window& w)
{
    return wincore::Find(w.combo) ? w.combo : nullptr;
}

HBRUSH AskColours(wincore::Window& w, UINT ctlColorMessage)
{
    HWND to = ComboOf(w);
    if (!to)
        to = w.IsChild() ? w.parent : nullptr;
    // Kept apart from w, as the handler of the message may destroy the window.
    HWND self = w.hwnd;
    HDC dc = wincore::MakeWindowDC(w, nullptr);
    HBRUSH b = to ? reinterpret_cast<HBRUSH>(SendMessage(to, ctlColorMessage, WPARAM(dc), LPARAM(self)))
                  : wincore::DefaultControlBrush(ctlColorMessage, dc);
    wincore::FreeWindowDC(self, dc);
    return b;
}

UINT ComboListDoneMessage()
{
    static const UINT m = RegisterWindowMessage("layer: combo list done");
    return m;
}

void Adopt(wincore::Window& w, QWidget* picture)
{
    QWidget* host = qtwindow::HostOf(w);
    if (!host)
        return;
    picture->setParent(host);
    picture->setGeometry(QRect(QPoint(0, 0), w.rect.size()));
    qtwindow::AdoptInput(picture);
    // Qt hides a widget when it gets a new parent, so it has to be shown again.
    picture->show();
}

} // namespace controls

namespace wincore {

void RegisterControlClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSystemClass("Button", controls::ButtonProc, CS_DBLCLKS | CS_PARENTDC, controls::PresentButton);
    RegisterSystemClass("Static", controls::StaticProc, CS_PARENTDC, controls::PresentStatic);
    RegisterSystemClass("Edit", controls::EditProc, CS_DBLCLKS | CS_PARENTDC, controls::PresentEdit);
    RegisterSystemClass("ListBox", controls::ListBoxProc, CS_DBLCLKS | CS_PARENTDC, controls::PresentListBox);
    RegisterSystemClass("ComboLBox", controls::ListBoxProc, CS_DBLCLKS | CS_SAVEBITS, controls::PresentListBox);
    RegisterSystemClass("ComboBox", controls::ComboBoxProc, CS_DBLCLKS | CS_PARENTDC, controls::PresentComboBox);
    // Three pointer-sized slots of window extra: 24 bytes where LONG_PTR has 8.
    RegisterSystemClass("#32770", DefDlgProc, CS_SAVEBITS | CS_DBLCLKS, nullptr)->wndExtra = 3 * int(sizeof(LONG_PTR));
}

} // namespace wincore
