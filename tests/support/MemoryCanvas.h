// A memory DC over a bitmap of one colour for pixel tests, through the
// layer alone, and the one meaning of an ink box the tests share.
#pragma once

#include "platform/CDC.h"

#include <functional>

// The box of the device pixels for which inked holds, half-open (left,
// top, right, bottom); all zero when there are none.
RECT BoxWhere(int width, int height, const std::function<bool(int x, int y)>& inked);

class MemoryCanvas {
public:
    explicit MemoryCanvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    // Logical units of scale pixels each, the logical origin at the device
    // point origin.
    void Map(int scale, POINT origin = {0, 0});
    // Runs f with device units in force, the mapping put back afterwards.
    void Device(const std::function<void()>& f);
    // A device pixel, whatever the mapping.
    COLORREF At(int x, int y);
    // Device pixels of that colour.
    int Count(COLORREF c);
    // The box of the pixels that are not the background.
    RECT InkBox();
    // The box of the pixels of that colour.
    RECT BoxOf(COLORREF c);

    const int width, height;
    const COLORREF background;
    CDC dc;
    CBitmap bitmap;

private:
    CBitmap* m_old = nullptr;
};
