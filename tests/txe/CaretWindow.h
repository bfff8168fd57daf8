// A stand-in window for caret tests: the window DC hooks give a DC over a
// test image for one made-up handle, so the caret's drawing shows there.
#pragma once

#include "platform/Caret.h"
#include "platform/MessageBox.h"
#include "tests/txe/TxeTestSupport.h"

#include <memory>

class CaretWindow : public testing::Test {
public:
    static inline const HWND kWindow = reinterpret_cast<HWND>(0x1234);

    static ImageDC& Window() { return *s_window; }

    static std::vector<std::string> Picture(int left, int top, int right, int bottom)
    {
        return s_window->Picture(Legend(), left, top, right, bottom);
    }
    static std::vector<std::string> Rows(std::initializer_list<const char*> rows)
    {
        return std::vector<std::string>(rows.begin(), rows.end());
    }

protected:
    void SetUp() override
    {
        s_window = std::make_unique<ImageDC>(64, 64);
        SetWindowDcHooks(&GetDc, &ReleaseDc);
    }
    void TearDown() override
    {
        DestroyCaret();
        SetWindowDcHooks(nullptr, nullptr);
        s_window.reset();
    }

private:
    static HDC GetDc(HWND window)
    {
        return window == kWindow ? CreateImageDC(&s_window->image, nullptr, window) : nullptr;
    }
    static int ReleaseDc(HWND, HDC dc) { return DeleteDC(dc); }

    static inline std::unique_ptr<ImageDC> s_window;
};
