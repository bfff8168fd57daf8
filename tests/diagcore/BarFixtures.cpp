#include "tests/diagcore/BarFixtures.h"

#include "platform/CToolBar.h"

#include <gtest/gtest.h>

BarDrawing::BarDrawing(BOOL viewOwns)
{
    CWnd* owner = viewOwns ? static_cast<CWnd*>(d.View()) : nullptr;
    CFrameWnd* frame = Frame();
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->SetActiveView(d.View());
    built = CreateFrameToolBars(frame, owner ? owner : frame, &standard, &shapes, &toolCombo, &sample);
    d.framed->Pump();
}

BarDrawing::~BarDrawing()
{
    // The frame's windows end first, with the bars on them.
    d.framed.reset();
}

void BarDrawing::Idle() const
{
    Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

void BarDrawing::Notify(KeComboBox* combo, int code) const
{
    ::SendMessage(::GetParent(combo->m_hWnd), WM_COMMAND, MAKEWPARAM(WORD(combo->GetDlgCtrlID()), WORD(code)),
                  reinterpret_cast<LPARAM>(combo->m_hWnd));
}

std::vector<std::string> ComboItems(KeComboBox* combo)
{
    std::vector<std::string> out;
    for (int i = 0; i < combo->GetCount(); ++i) {
        CString text;
        combo->GetLBText(i, text);
        out.push_back(text.GetString());
    }
    return out;
}
