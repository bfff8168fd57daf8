// The child frame of a drawing. Its toolbar tips come from the active
// task (through the main frame), and closing it stops the drawing
// template's idle pass, whose lists may change under it.
#pragma once

#include "platform/CMDIFrameWnd.h"

struct NMHDR;

class KelMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNCREATE(KelMDIChildWnd)
public:
    KelMDIChildWnd() = default;
    ~KelMDIChildWnd() override = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void OnClose();
    void OnPaint() { Default(); }
    // TTN_NEEDTEXTA and TTN_NEEDTEXTW: the part of the command's text
    // after its line feed, cut to the request's 80 characters.
    BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};
