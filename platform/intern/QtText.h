// Inside the layer only: texts cross to Qt as Unicode and come back as
// Windows-1252 bytes; a character the code page lacks comes back as '?',
// the platform's default character.
#pragma once

#include "platform/CString.h"

#include <QString>

QString QtTextFromBytes(const char* text, int length = -1);
inline QString QtTextFromBytes(const CString& text) { return QtTextFromBytes(text.GetString(), text.GetLength()); }
CString QtTextToBytes(const QString& text);
// The byte of one character, or -1 when the code page lacks it.
int QtTextByteOf(char32_t c);
