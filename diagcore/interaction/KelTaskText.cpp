#include "diagcore/interaction/KelTaskText.h"

#include "diagcore/interaction/KelSelectMgr.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/Caret.h"
#include "platform/CDC.h"
#include "platform/CGdiObject.h"
#include "platform/VirtualKeys.h"
#include "platform/WinUser.h"
#include "txe/txe.h"
#include "uibase/KeFont.h"

#include <cstring>

KelTaskText::KelTaskText(KelView* view) : KelTask(view)
{
    if (Kel2Draw* draw = GetDraw())
        draw->GetDC()->SetBkMode(OPAQUE);
    if (KelOptions* options = GetOptions(); options && options->GetBackgroundMode() == TRANSPARENT)
        m_flags |= flagTransparent;
}

KelTaskText::~KelTaskText()
{
    KillMarkerTimer();
    if (m_buf)
        TXE_FreeBuffer(m_buf);
    if (Kel2Draw* draw = GetDraw())
        draw->GetDC()->SelectStockObject(SYSTEM_FONT);
    delete m_pFont;
    delete m_pText;
}

BOOL KelTaskText::InitBuffer(const char* text)
{
    // The library copies what the pointer enters at.
    char* buf = const_cast<char*>(text);
    if (!txe_InitTextString(&buf))
        return FALSE;
    m_buf = buf;
    return TRUE;
}

KelGraphicText* KelTaskText::ReleaseText()
{
    KelGraphicText* text = m_pText;
    m_pText = nullptr;
    return text;
}

void KelTaskText::MakeFont()
{
    Kel2Draw* draw = GetDraw();
    if (!draw || !m_pText)
        return;
    CDC* dc = draw->GetDC();
    dc->SelectStockObject(SYSTEM_FONT);
    delete m_pFont;
    m_pFont = new KeFont(m_pText->GetLogFont());
    dc->SelectObject(m_pFont);
}

// ---- The library's arguments

HDC KelTaskText::Dc() const
{
    Kel2Draw* draw = GetDraw();
    return draw ? draw->GetDC()->GetSafeHdc() : nullptr;
}

POINT KelTaskText::Origin() const
{
    const KePoint p = m_pText ? m_pText->GetPosition() : KePoint(0, 0);
    return POINT{p.x, p.y};
}

WORD KelTaskText::HAlign() const
{
    return m_pText ? m_pText->GetHorizontalAlign() : WORD(KelTextStyle::alignLeft);
}

WORD KelTaskText::VAlign() const
{
    return m_pText ? m_pText->GetVerticalAlign() : WORD(KelTextStyle::alignTop);
}

int KelTaskText::Angle() const
{
    return m_pText ? m_pText->GetOrientation() : 0;
}

DWORD KelTaskText::Colour() const
{
    KelOptions* options = GetOptions();
    return options ? options->GetTextEditColor() : 0;
}

BOOL KelTaskText::IsViewFocused() const
{
    KelView* view = GetView();
    return view && ::GetFocus() == view->GetSafeHwnd();
}

// ---- The caret

void KelTaskText::CreateCaret()
{
    KelView* view = GetView();
    if (view && m_buf)
        txe_CreateAndDisplayCaret(view->GetSafeHwnd(), Dc(), m_buf, Origin(), m_pos, HAlign(), VAlign(), Angle(), 1);
}

void KelTaskText::DestroyCaret()
{
    CaretState caret;
    KelView* view = GetView();
    // Only ours: another window may have made one since.
    if (view && GetCaretState(&caret) && caret.window == view->GetSafeHwnd())
        ::DestroyCaret();
}

void KelTaskText::HideCaret()
{
    if (KelView* view = GetView())
        ::HideCaret(view->GetSafeHwnd());
}

void KelTaskText::ShowCaret()
{
    if (KelView* view = GetView())
        ::ShowCaret(view->GetSafeHwnd());
}

void KelTaskText::SetCaret()
{
    if (m_buf)
        txe_SetCaret_ByInsertionPos(Dc(), m_buf, Origin(), m_pos, HAlign(), VAlign(), Angle());
}

void KelTaskText::TakeOffset()
{
    if (m_buf)
        txe_GetPrefHorizPosOffset_ByInsertionPos(Dc(), m_buf, m_pos, HAlign(), VAlign(), &m_prefX);
}

void KelTaskText::PositionAt(const KePoint& point)
{
    if (!m_buf)
        return;
    txe_GetInsertionPos_Mouse(Dc(), m_buf, Origin(), POINT{point.x, point.y}, HAlign(), VAlign(), Angle(), &m_pos);
    TakeOffset();
}

BOOL KelTaskText::ClickOnText(const KePoint& point)
{
    return m_buf && txe_Mouse_OnLeftButtonDown(Dc(), m_buf, Origin(), HAlign(), VAlign(), Angle(),
                                               POINT{point.x, point.y}, &m_pos, &m_prefX);
}

void KelTaskText::Warn()
{
    KelOptions* options = GetOptions();
    if (options && options->IsTextBeepWarningOn())
        txe_WarningBeep();
}

// ---- The text

void KelTaskText::AddToChangedRect(const KeRect& r)
{
    if (r.IsRectEmpty())
        return;
    if (m_changed.IsRectEmpty())
        m_changed = r;
    else
        m_changed |= r;
}

void KelTaskText::RefreshText()
{
    if (!m_pText || !m_buf)
        return;
    m_pText->SetText(m_buf);
    m_pText->CalcAndUpdateDisplayEnclosure(GetDraw());
    AddToChangedRect(m_pText->GetDisplayEnclosure());
}

void KelTaskText::DrawText(BOOL erase)
{
    Kel2Draw* draw = GetDraw();
    if (!draw || !m_pText || !m_buf)
        return;
    m_pText->SetText(m_buf);
    m_pText->Draw(draw, erase);
    // Drawing a text selects its own font and then the one before: ours.
}

void KelTaskText::TakeTextOff(BOOL redraw)
{
    DestroyCaret();
    const BOOL shown = IsTaskOnDisplay();
    SetTaskOnDisplay(FALSE);
    if (redraw && shown)
        DrawText(TRUE);
    RefreshText();
    GetBag().AddRegionLP(GetChangedRect());
}

void KelTaskText::ShowSelection()
{
    if (KelDoc* doc = GetDocument())
        doc->GetSelectionMgr().Update();
    MaintainRefPoint();
    if (KelGraphicRef* ref = GetRefPoint(); ref && GetDraw())
        ref->Draw(GetDraw(), FALSE);
}

void KelTaskText::Draw()
{
    if (!IsTaskOnDisplay())
        return;
    DrawText(FALSE);
    if (IsUIFeedbackOnScreen())
        DrawMarker();
}

// ---- Starting

KeRect KelTaskText::ClientRectLP() const
{
    KelView* view = GetView();
    if (!view)
        return KeRect(0, 0, 0, 0);
    RECT client{};
    view->GetClientRect(&client);
    KePoint a(client.left, client.top), b(client.right, client.bottom);
    DPtoLP(a);
    DPtoLP(b);
    KeRect r(a.x, a.y, b.x, b.y);
    r.OrderRect();
    return r;
}

void KelTaskText::ChooseLeader()
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return;
    KelGraphicList selected;
    doc->GetGraphicList().GetListOfSelectedGraphics(selected);
    if (selected.GetCount() != 1)
        return;
    auto* g = static_cast<KelGraphic*>(selected.GetHead());
    const KeRect client = ClientRectLP();
    const KeRect enclosure = g->GetDisplayEnclosure();
    if (g->IsType(KelGraphic::typeSymbol)) {
        KeRect visible;
        if (!visible.IntersectRect(&enclosure, &client))
            return;
        m_markerBox = visible;
        m_start = KePoint((visible.left + visible.right) / 2, (visible.top + visible.bottom) / 2);
        m_target = KePoint((enclosure.left + enclosure.right) / 2, (enclosure.top + enclosure.bottom) / 2);
    } else if (g->IsType(KelGraphic::typeStream)) {
        KeRect box = enclosure;
        KeRect inside;
        const BOOL within = inside.IntersectRect(&enclosure, &client) && inside == enclosure;
        if (!within && !static_cast<KelGraphicLine*>(g)->GetFirstIntersectRect(box, client))
            return;
        m_markerBox = box;
        m_start = KePoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        m_target = m_start;
    } else {
        return;
    }
    m_pLeader = g;
    m_bAutoCentre = FALSE;
    SetupUIFeedback();
}

void KelTaskText::StartTyping(const KePoint* point)
{
    SetFirstContactMade(TRUE);
    ChooseLeader();
    KePoint start;
    if (point) {
        start = *point;
    } else if (m_pLeader) {
        start = m_start;
    } else {
        const KeRect client = ClientRectLP();
        start = KePoint((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    }
    DeselectDocument();
    if (m_pText)
        m_pText->SetPosition(start);
    SetTaskOnDisplay(TRUE);
    CreateCaret();
}

// ---- Typing

void KelTaskText::OnChar(UINT ch, UINT, UINT)
{
    if (ch == VK_BACK || ch == VK_TAB || ch == VK_RETURN || ::GetKeyState(VK_CONTROL) < 0)
        return;
    if (!m_buf || !Dc())
        return;
    HideCaret();
    RemoveUIFeedback();
    if (txe_InsertChar_AndRedraw(Dc(), &m_buf, m_pos, Origin(), HAlign(), VAlign(), Angle(), Colour(), char(ch),
                                 IsTransparent(), IsInsertMode(), 1)) {
        ++m_pos;
        TakeOffset();
        SetCaret();
        if (!IsInsertMode())
            RefreshText();
    } else {
        // Refused (the text is as long as it may be): it stays as it was.
        Warn();
    }
    ShowCaret();
}

void KelTaskText::OnKeyDown(UINT ch, UINT, UINT)
{
    if (!m_buf || !Dc())
        return;
    const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
    if (ctrl && ch != VK_HOME && ch != VK_END)
        return;
    const WORD length = WORD(std::strlen(m_buf));
    BOOL moved = FALSE;       // the caret goes to the new position
    BOOL keepOffset = FALSE;  // Up and Down keep the preferred offset
    HideCaret();
    switch (ch) {
    case VK_BACK:
        RemoveUIFeedback();
        RefreshText();
        if (m_pos > 0 &&
            txe_DeleteChar_AndRedraw(Dc(), &m_buf, WORD(m_pos - 1), Origin(), HAlign(), VAlign(), Angle(), Colour(), 1)) {
            --m_pos;
            moved = TRUE;
        } else {
            Warn();
        }
        RefreshText();
        break;
    case VK_DELETE:
        RemoveUIFeedback();
        RefreshText();
        if (m_pos < length &&
            txe_DeleteChar_AndRedraw(Dc(), &m_buf, m_pos, Origin(), HAlign(), VAlign(), Angle(), Colour(), 1))
            moved = TRUE;
        else
            Warn();
        RefreshText();
        break;
    case VK_RETURN:
        RemoveUIFeedback();
        if (IsInsertMode()) {
            if (txe_InsertLineTerminator_AndRedraw(Dc(), &m_buf, m_pos, Origin(), HAlign(), VAlign(), Angle(),
                                                   Colour(), 1)) {
                ++m_pos;
                moved = TRUE;
            } else {
                Warn();
            }
        } else if (txe_GetInsertionPos_StartOfNextLine(m_buf, &m_pos)) {
            moved = TRUE;
        } else {
            // On the last line in overwrite mode: whatever the option.
            txe_WarningBeep();
        }
        break;
    case VK_HOME:
        if (ctrl) {
            moved = m_pos != 0;
            m_pos = 0;
        } else {
            moved = txe_GetInsertionPos_StartOfLine(m_buf, &m_pos);
        }
        if (!moved)
            Warn();
        break;
    case VK_END:
        if (ctrl) {
            moved = m_pos != length;
            m_pos = length;
        } else {
            moved = txe_GetInsertionPos_EndOfLine(m_buf, &m_pos);
        }
        if (!moved)
            Warn();
        break;
    case VK_LEFT:
        if (m_pos > 0) {
            --m_pos;
            moved = TRUE;
        } else {
            Warn();
        }
        break;
    case VK_RIGHT:
        if (m_pos < length) {
            ++m_pos;
            moved = TRUE;
        } else {
            Warn();
        }
        break;
    case VK_UP:
    case VK_DOWN:
        keepOffset = TRUE;
        moved = ch == VK_UP
                    ? txe_GetInsertionPos_CaretUp(Dc(), m_buf, Origin().x, HAlign(), VAlign(), m_prefX, &m_pos)
                    : txe_GetInsertionPos_CaretDown(Dc(), m_buf, Origin().x, HAlign(), VAlign(), m_prefX, &m_pos);
        if (!moved)
            Warn();
        break;
    case VK_INSERT:
        m_flags ^= flagInsert;
        break;
    default:
        break;
    }
    if (moved) {
        if (!keepOffset)
            TakeOffset();
        SetCaret();
    }
    ShowCaret();
}

void KelTaskText::UpdateCursor(KePoint)
{
    if (HCURSOR cursor = ::LoadCursor(nullptr, IDC_IBEAM))
        ::SetCursor(cursor);
}

// ---- Focus and pausing

void KelTaskText::OnSetFocus()
{
    SetTaskWndInFocus(TRUE);
    if (IsTaskOnDisplay())
        CreateCaret();
}

void KelTaskText::OnKillFocus()
{
    DestroyCaret();
    RemoveUIFeedback();
    SetTaskWndInFocus(FALSE);
}

void KelTaskText::PauseTask()
{
    DestroyCaret();
    RemoveUIFeedback();
    RefreshText();
    SetPaused(TRUE);
}

void KelTaskText::ResumeTask()
{
    SetPaused(FALSE);
    if (IsTaskOnDisplay() && IsViewFocused())
        CreateCaret();
}

void KelTaskText::OnChangeDCAttrib()
{
    KelTask::OnChangeDCAttrib();
    if (IsTaskOnDisplay())
        CreateCaret();
}

// ---- Styles and fonts

template <class Change> void KelTaskText::Restyle(Change change, BOOL fontChanged)
{
    if (!m_pText)
        return;
    HideCaret();
    RemoveUIFeedback();
    // Both extents reach the repaint at the end.
    RefreshText();
    if (IsTaskOnDisplay())
        DrawText(TRUE);
    change();
    if (fontChanged)
        MakeFont();
    RefreshText();
    if (IsTaskOnDisplay()) {
        DrawText(FALSE);
        SetCaret();
    }
    ShowCaret();
}

void KelTaskText::SetLogFont(const KeLogFont& font)
{
    Restyle([&] { m_pText->SetLogFont(font); }, TRUE);
}

void KelTaskText::SetTextAlignment(WORD alignment)
{
    Restyle([&] { m_pText->SetAlignment(alignment); }, FALSE);
}

void KelTaskText::ChangeTextStyle(KelTextStyle* base, KelTextStyle* used)
{
    Restyle([&] { m_pText->SetStyles(base, used); }, TRUE);
}

void KelTaskText::GetLogFont(KeLogFont& font)
{
    if (m_pText)
        font = m_pText->GetLogFont();
}

DWORD KelTaskText::GetTextColor()
{
    return m_pText ? m_pText->GetTextColor() : 0;
}

void KelTaskText::SetTextColor(DWORD color)
{
    if (m_pText)
        m_pText->SetTextColor(color);
}

WORD KelTaskText::GetTextAlignment()
{
    return m_pText ? m_pText->GetAlignment() : 0;
}

BOOL KelTaskText::GetStyles(KelGraphicStyle*& base, KelGraphicStyle*& used)
{
    if (!m_pText)
        return FALSE;
    m_pText->GetStyles(base, used);
    return TRUE;
}

BOOL KelTaskText::IsUsingStylesForGrType(DWORD types)
{
    return (types & KelGraphic::typeText) != 0;
}

// ---- The marker

void KelTaskText::SetupUIFeedback()
{
    ResetTimeOutCount();
    KelView* view = GetView();
    if (view && view->SetTimer(kMarkerTimer, kMarkerPeriod, nullptr))
        SetTimerRunning(TRUE);
}

void KelTaskText::KillMarkerTimer()
{
    if (!IsTimerRunning())
        return;
    if (KelView* view = GetView(); view && view->GetSafeHwnd())
        view->KillTimer(kMarkerTimer);
    SetTimerRunning(FALSE);
}

void KelTaskText::OnTimer(UINT id)
{
    if (id != kMarkerTimer || !IsTimerRunning())
        return;
    if (IsTaskOnDisplay() && IsTaskWndInFocus() && !IsPaused()) {
        DrawMarker();
        ToggleUIFeedbackOnScreen();
    }
    AdvanceTimeOutCount();
}

void KelTaskText::RemoveUIFeedback()
{
    if (!IsUIFeedbackOnScreen())
        return;
    DrawMarker();
    SetUIFeedbackOnScreen(FALSE);
}

void KelTaskText::DrawMarker()
{
    Kel2Draw* draw = GetDraw();
    if (!draw || !m_pLeader)
        return;
    CDC* dc = draw->GetDC();
    CPen pen(PS_DOT, 0, RGB(0, 0, 0));
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    dc->Rectangle(&m_markerBox);
    dc->MoveTo(m_start.x, m_start.y);
    dc->LineTo(m_target.x, m_target.y);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}
