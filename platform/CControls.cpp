#include "platform/CControls.h"

namespace {

CString TextOf(const CWnd& w, UINT lenMessage, UINT textMessage, int index)
{
    CString t;
    int n = int(w.SendMessage(lenMessage, WPARAM(index)));
    if (n < 0)
        return t;
    char* p = t.GetBuffer(n);
    w.SendMessage(textMessage, WPARAM(index), LPARAM(p));
    t.ReleaseBuffer(n);
    return t;
}

} // namespace

BOOL CButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("Button", text, style, rect, parent, id);
}

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("Static", text, style, rect, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("Edit", nullptr, style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL)
{
    SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
}

void CEdit::GetSel(int& start, int& end) const
{
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, WPARAM(&s), LPARAM(&e));
    start = int(s);
    end = int(e);
}

int CEdit::GetLine(int line, LPSTR buffer, int bufferMax) const
{
    if (!buffer || bufferMax < 2)
        return 0;
    *reinterpret_cast<WORD*>(buffer) = WORD(bufferMax);
    return int(SendMessage(EM_GETLINE, WPARAM(line), LPARAM(buffer)));
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("ListBox", nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const
{
    text = TextOf(*this, LB_GETTEXTLEN, LB_GETTEXT, index);
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const
{
    DWORD r = DWORD(SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(WORD(point.x), WORD(point.y))));
    outside = HIWORD(r) != 0;
    return LOWORD(r);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("ComboBox", nullptr, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const
{
    text = TextOf(*this, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}
