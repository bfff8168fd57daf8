#include "platform/intern/QtText.h"

#include <QList>

#include <cstring>

namespace {

// Unicode of the bytes 0x80 to 0x9F; the holes of the code page keep the
// C1 control of the same number, as the platform's conversion does.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString QtTextFromBytes(const char* text, int length)
{
    if (!text)
        return QString();
    if (length < 0)
        length = int(std::strlen(text));
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        unsigned char b = (unsigned char)text[i];
        out += (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

int QtTextByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

CString QtTextToBytes(const QString& text)
{
    CString out;
    for (uint c : text.toUcs4()) {
        int b = QtTextByteOf(c);
        out += char(b < 0 ? '?' : b);
    }
    return out;
}
