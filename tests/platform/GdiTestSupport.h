// An image DC for pixel tests: a white (or given) image of a given size
// with a CDC drawing into it, and readable pictures of what was drawn.
#pragma once

#include "platform/CDC.h"
#include "platform/intern/QtDC.h"
#include "platform/intern/QtHost.h"
#include "tests/support/MemoryCanvas.h"

#include <QImage>

#include <map>
#include <string>
#include <vector>

class ImageDC {
public:
    ImageDC(int width, int height, COLORREF background = RGB(255, 255, 255),
            const gdi::DeviceCaps* caps = nullptr)
        : image(width, height, QImage::Format_RGB32)
    {
        QtHostEnsureApplication();
        Fill(background);
        dc.Attach(CreateImageDC(&image, caps));
    }

    void Fill(COLORREF c) { image.fill(0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c)); }

    COLORREF At(int x, int y) const
    {
        const QRgb p = image.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    }

    int Count(COLORREF c) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += At(x, y) == c;
        return n;
    }

    // The box of the pixels that are not the background (see BoxWhere).
    RECT InkBox(COLORREF background) const
    {
        return BoxWhere(image.width(), image.height(), [&](int x, int y) { return At(x, y) != background; });
    }

    // Rows [top, bottom) of columns [left, right), one character a pixel:
    // the legend's character for its colour, '?' for any other.
    std::vector<std::string> Picture(const std::map<COLORREF, char>& legend, int left, int top,
                                     int right, int bottom) const
    {
        std::vector<std::string> rows;
        for (int y = top; y < bottom; ++y) {
            std::string row;
            for (int x = left; x < right; ++x) {
                auto it = legend.find(At(x, y));
                row += it == legend.end() ? '?' : it->second;
            }
            rows.push_back(row);
        }
        return rows;
    }

    QImage image;   ///< declared first: the DC draws into it
    CDC dc;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

inline const std::map<COLORREF, char>& Legend()
{
    static const std::map<COLORREF, char> legend = {
        {kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'}, {kBlue, 'b'}, {kGrey, 'g'},
    };
    return legend;
}
