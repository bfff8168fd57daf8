/*
 * Finds bitmap and toolbar resources in a module and turns their encoded image bytes into layer
 * bitmaps, by way of QImage and CreateBitmap.
 */
#include "platform/intern/QtHost.h"
#include "platform/ResourceApi.h"
#include "platform/ResourceModule.h"
#include "platform/wingdi.h"

#include <QImage>

namespace {

HBITMAP BitmapOf(const unsigned char* data, DWORD size)
{
    QtHostEnsureApplication();
    QImage image;
    if (size == 0 || !image.loadFromData(data, int(size)))
        return nullptr;
    // Decoding may give another pixel format; RGB32 fixes four bytes a pixel, so the rows carry no
    // padding.
    image = image.convertToFormat(QImage::Format_RGB32);
    // Rows of four bytes a pixel, blue first: what CreateBitmap takes.
    return CreateBitmap(image.width(), image.height(), 1, 32, image.constBits());
}

} // namespace

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name)
{
    ResourceBytes b;
    if (!AfxFindResourceBytes(module, rcformat::typeBitmap, name, b))
        return nullptr;
    return BitmapOf(b.data, b.size);
}

BOOL LoadToolbarResource(HINSTANCE module, LPCSTR name, ToolbarResource& out)
{
    out = ToolbarResource{};
    ResourceBytes b;
    if (!AfxFindResourceBytes(module, rcformat::typeToolbar, name, b) || b.size < 6)
        return FALSE;
    // Words are stored low byte first: the bytes 0x10, 0x00 read as 16.
    auto word = [&](DWORD at) { return UINT(b.data[at] | (b.data[at + 1] << 8)); };
    out.buttonWidth = int(word(0));
    out.buttonHeight = int(word(2));
    UINT count = word(4);
    // Three header words, then the commands, then the image: with 4 commands it starts at 6 + 8 =
    // 14.
    DWORD imageAt = 6 + 2 * count;
    if (imageAt > b.size)
        return FALSE;
    for (UINT i = 0; i < count; ++i)
        out.commands.push_back(word(6 + 2 * i));
    out.image = BitmapOf(b.data + imageAt, b.size - imageAt);
    return out.image != nullptr;
}
