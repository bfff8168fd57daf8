// A window for caret tests: its client area is filled with one colour
// whenever it paints, and its backing image is read to see the caret.
#pragma once

#include "platform/CPaintDC.h"
#include "platform/CWnd.h"
#include "platform/Caret.h"
#include "platform/MessageBox.h"
#include "tests/txe/TxeTestSupport.h"

#include <memory>

// The colour is read at paint time: a test sets paper, invalidates the window and pumps messages
// before the image shows it.
class PaintedWindow : public CWnd {
public:
    COLORREF paper = kWhite;
    void OnPaint()
    {
        // Constructing the paint DC validates the window; without it WM_PAINT would keep coming
        // back.
        CPaintDC dc(this);
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, paper);
    }
    DECLARE_MESSAGE_MAP()
};

inline void PumpMessages()
{
    MSG m;
    // The bound ends the loop even when handling messages keeps producing new ones.
    for (int i = 0; i < 100 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i)
        DispatchMessage(&m);
}

class CaretWindow : public testing::Test {
public:
    static constexpr int kSide = 64;

    // The window's image as it is now.
    COLORREF At(int x, int y) const
    {
        // QRgb keeps red in its high colour byte and COLORREF in its low one, so the channels are
        // moved one by one and alpha is dropped.
        const QRgb p = m_image->pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }
    int Count(COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < m_image->height(); ++y)
            for (int x = 0; x < m_image->width(); ++x)
                n += At(x, y) == c;
        return n;
    }
    // One string a row, right and bottom exclusive; a colour missing from Legend shows as '?'.
    std::vector<std::string> Picture(int left, int top, int right, int bottom) const
    {
        std::vector<std::string> rows;
        for (int y = top; y < bottom; ++y) {
            std::string row;
            for (int x = left; x < right; ++x) {
                auto it = Legend().find(At(x, y));
                row += it == Legend().end() ? '?' : it->second;
            }
            rows.push_back(row);
        }
        return rows;
    }
    static std::vector<std::string> Rows(std::initializer_list<const char*> rows)
    {
        return std::vector<std::string>(rows.begin(), rows.end());
    }
    // Paints on the window outside any WM_PAINT.
    void Fill(int x, int y, int cx, int cy, COLORREF c)
    {
        CClientDC dc(&m_wnd);
        dc.FillSolidRect(x, y, cx, cy, c);
    }

protected:
    void SetUp() override
    {
        QtHostEnsureApplication();
        ASSERT_TRUE(m_wnd.CreateEx(0, nullptr, "caret", WS_POPUP | WS_VISIBLE, 0, 0, kSide, kSide, nullptr, nullptr));
        // Delivers the first paint, which the white count below relies on.
        PumpMessages();
        window = m_wnd.m_hWnd;
        HDC dc = GetDC(window);
        // The pointer is used long after this DC is released: At and Count read later drawing
        // through it. Nothing here deletes it.
        m_image = GetImageOfDC(dc);
        ReleaseDC(window, dc);
        ASSERT_NE(m_image, nullptr);
        ASSERT_EQ(m_image->size(), QSize(kSide, kSide));
        ASSERT_EQ(Count(kWhite), kSide * kSide);
    }
    void TearDown() override
    {
        // The result is ignored, since a test may end without a caret.
        DestroyCaret();
        m_wnd.DestroyWindow();
    }

    HWND window = nullptr;
    PaintedWindow m_wnd;

private:
    QImage* m_image = nullptr;   ///< the window's backing image
};
