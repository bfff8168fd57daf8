// Control bars and the toolbar. A control bar is a child of a frame that
// the frame lays out along its edges (docked in rows on a side, or by its
// own alignment when not docked); its commands go to its owner, and the
// idle command-UI pass brings its items up to date through the owner.
//
// The toolbar draws its buttons itself from one bitmap of images side by
// side; a separator may carry an id and a width and hold a child control
// (a combo box) in its place.
#pragma once

#include "platform/AfxRes.h"
#include "platform/CRect.h"
#include "platform/CWnd.h"

#include <vector>

class CFrameWnd;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;

// ---- Bar styles (the bar's own, not the window's)
#define CBRS_FLOATING 0x0001L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_ALL 0x0040FFFFL
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)
#define CBRS_NOALIGN 0x00000000L

// ---- Toolbar control styles, button styles and states
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
#define TBSTYLE_TOOLTIPS 0x0100
#define TBSTYLE_WRAPABLE 0x0200
#define TBSTYLE_FLAT 0x0800
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define ID_SEPARATOR 0

// ---- Toolbar messages
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_CUSTOMIZE (WM_USER + 27)
#define TB_GETITEMRECT (WM_USER + 29)

class CControlBar : public CWnd {
public:
    CControlBar() = default;
    ~CControlBar() override;

    void SetBarStyle(DWORD style);
    DWORD GetBarStyle() const { return m_dwStyle; }
    // Room kept inside the bar around its items, in pixels.
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0);
    void SetBorders(const RECT& borders) { SetBorders(borders.left, borders.top, borders.right, borders.bottom); }
    // The sides (CBRS_ALIGN_) the bar may be docked on; 0 for none.
    void EnableDocking(DWORD style) { m_dwDockStyle = style & CBRS_ALIGN_ANY; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    BOOL IsVisible() const;
    // The frame that lays the bar out (its parent frame when made).
    CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
    // The dock bar id the bar is docked in (AFX_IDW_DOCKBAR_), 0 when not
    // docked; its row there and its place in the row.
    UINT GetDockSide() const { return m_nDockSide; }
    int GetDockRow() const { return m_nDockRow; }
    int GetDockPosition() const { return m_nDockPos; }
    void SetDock(UINT side, int row, int position);

    // The bar's size when laid out along the frame's top or bottom.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // Brings the bar's items up to date through target.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
    // Updates the child controls of the bar by their ids; controls that are
    // not buttons are not disabled for want of a handler.
    void UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

protected:
    friend class CFrameWnd;
    DWORD m_dwStyle = 0;         ///< CBRS_ styles
    DWORD m_dwDockStyle = 0;     ///< sides it may dock on
    int m_cxLeftBorder = 6, m_cxRightBorder = 6, m_cyTopBorder = 1, m_cyBottomBorder = 1;
    CFrameWnd* m_pDockSite = nullptr;
    UINT m_nDockSide = 0;
    int m_nDockRow = 0;
    int m_nDockPos = 0;

    DECLARE_MESSAGE_MAP()
};

class CToolBar : public CControlBar {
public:
    CToolBar() = default;
    ~CToolBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
    // ctrlStyle: TBSTYLE_; style: the window's WS_ styles and the CBRS_ ones.
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    // The images, side by side, of a bitmap resource found along the chain.
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCSTR name);
    // One item per id; ID_SEPARATOR makes a separator, each button takes
    // the next image. Null ids make count separators to fill in later.
    BOOL SetButtons(const UINT* ids, int count);
    // A toolbar resource: image size, ids and bitmap together.
    BOOL LoadToolBar(UINT id);
    BOOL LoadToolBar(LPCSTR name);
    void SetSizes(SIZE button, SIZE image);

    int GetCount() const { return int(m_items.size()); }
    UINT GetItemID(int index) const;
    // In client coordinates; empty for an index out of range.
    void GetItemRect(int index, LPRECT rect) const;
    int CommandToIndex(UINT id) const;
    // For a separator, image is its width in pixels.
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    UINT GetButtonStyle(int index) const;
    // Repaints the button only when the style changes.
    void SetButtonStyle(int index, UINT style);
    // The item under a client point, -1 when none.
    int HitTestButton(CPoint point) const;
    // The tip text of a command: the part of its string after the line
    // feed; empty when the string has none.
    static CString GetTipText(UINT id);
    // The button last seen under the mouse while tips or fly-by are on
    // (-1 none), and its tip text.
    int GetHotItem() const { return m_hotItem; }
    const CString& GetHotTipText() const { return m_hotTip; }

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnDeleteButton(WPARAM index, LPARAM);
    LRESULT OnButtonCount(WPARAM, LPARAM);
    LRESULT OnGetItemRect(WPARAM index, LPARAM rect);
    // TB_CUSTOMIZE: the layer's customise dialog over the bar's buttons as
    // first customised (available) and as they are (current); its changes
    // hold for the bar's life.
    LRESULT OnCustomize(WPARAM, LPARAM);

private:
    friend class CToolBarCustomizeDlg;
    struct Item {
        UINT id = 0;
        UINT style = 0;   ///< TBBS_ style and state
        int image = 0;    ///< image index; a separator's width
    };
    // The items changed by the customise dialog: laid out, shown and the
    // frame's layout redone.
    void ItemsChanged();
    void Layout();
    void InvalidateItem(int index);
    void SetHot(int index);
    // The owner frame's answer to TTN_NEEDTEXTA, else GetTipText.
    CString AskTipText(UINT id) const;

    std::vector<Item> m_items;
    std::vector<Item> m_original;  ///< as first customised; empty before
    std::vector<CRect> m_rects;    ///< per item, client coordinates
    HBITMAP m_hbmImages = nullptr; ///< owned
    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    DWORD m_ctrlStyle = 0;
    int m_pressed = -1;
    int m_hotItem = -1;
    CString m_hotTip;

    DECLARE_MESSAGE_MAP()
};
