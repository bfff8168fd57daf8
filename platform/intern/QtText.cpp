#include "platform/intern/QtText.h"

#include "platform/Cp1252.h"

#include <QList>

#include <cstring>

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
        out += QChar(cp1252::ToUnicode(b));
    }
    return out;
}

int QtTextByteOf(char32_t c)
{
    return cp1252::ByteOf(c);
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
