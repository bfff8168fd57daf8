// Fixtures of the text-editing tests: an image DC with a font selected,
// a library buffer that frees itself, and image comparison.
#pragma once

#include "tests/platform/GdiTestSupport.h"
#include "txe/txe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

// The font a text is typed in: face, character height, escapement
// matching the angle.
inline LOGFONT TextFont(const char* face, LONG height, int angle = 0)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfEscapement = angle * 10;
    lf.lfOrientation = angle * 10;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// An image DC with a font selected; a text drawn at the centre stays on it.
class TextCanvas : public ImageDC {
public:
    TextCanvas(int width, int height, const LOGFONT& lf, COLORREF background = kWhite)
        : ImageDC(width, height, background)
    {
        font.CreateFontIndirect(&lf);
        old = dc.SelectObject(&font);
        dc.SetBkColor(background);
    }
    ~TextCanvas() { dc.SelectObject(old); }

    HDC Hdc() const { return dc.GetSafeHdc(); }
    POINT Centre() const { return POINT{image.width() / 2, image.height() / 2}; }

    CFont font;
    CFont* old = nullptr;
};

// A library buffer holding a text, freed at the end of the test.
class TxeText {
public:
    explicit TxeText(const std::string& text)
    {
        buf = const_cast<char*>(text.c_str());
        EXPECT_TRUE(txe_InitTextString(&buf));
    }
    ~TxeText() { TXE_FreeBuffer(buf); }
    TxeText(const TxeText&) = delete;
    TxeText& operator=(const TxeText&) = delete;

    std::string Str() const { return buf; }
    WORD Length() const { return WORD(std::strlen(buf)); }

    char* buf = nullptr;
};

// Pixels in which two images differ.
inline int Differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return n;
}

// A point of the text's own frame (from the origin, before turning)
// turned by angle degrees counter-clockwise on a screen whose y runs down.
struct FramePoint {
    double x, y;
};
inline FramePoint Turn(FramePoint p, int angle)
{
    const double r = angle * std::acos(-1.0) / 180;
    return FramePoint{p.x * std::cos(r) + p.y * std::sin(r), p.y * std::cos(r) - p.x * std::sin(r)};
}
inline FramePoint Unturn(FramePoint p, int angle)
{
    return Turn(p, -angle);
}

inline std::string Shown(const std::string& s)
{
    std::string out;
    for (char c : s)
        out += c == '\r' ? std::string("\\r") : std::string(1, c);
    return out;
}

constexpr int kAngles[] = {0, 90, 30, -135};
