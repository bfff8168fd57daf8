// The status bar: a row of text panes along the bottom of a frame. Pane 0,
// the message pane (ID_SEPARATOR), takes the room the others leave and
// shows the frame's message texts; every other pane is named by an
// indicator id whose string gives its initial text and its width, and is
// brought up to date by that id's update handler at idle.
#pragma once

#include "platform/CToolBar.h"

#include <vector>

#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CStatusBar : public CControlBar {
public:
    CStatusBar() = default;
    ~CStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; an indicator whose string is missing fails (the
    // panes made stand, with empty texts).
    BOOL SetIndicators(const UINT* ids, int count);

    int GetCount() const { return int(m_panes.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    // In client coordinates; empty for an index out of range.
    void GetItemRect(int index, LPRECT rect) const;

    // As wide as the frame's client area, one line of text high.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    void OnPaint();
    // The window text is the message pane's.
    LRESULT OnSetText(WPARAM, LPARAM text);
    LRESULT OnGetText(WPARAM size, LPARAM buffer);
    LRESULT OnGetTextLength(WPARAM, LPARAM);

private:
    struct Pane {
        UINT id = 0;
        UINT style = SBPS_NORMAL;
        int width = 0;    ///< pixels, not counting the message pane's stretch
        CString text;
    };
    std::vector<Pane> m_panes;

    DECLARE_MESSAGE_MAP()
};
