// Named clipboard formats: one number per name for the whole process, the
// same for every spelling of the name in upper or lower case, from 0xC000
// on as the platform numbers them. 0 for a null or empty name.
#pragma once

#include "platform/windef.h"

UINT RegisterClipboardFormatA(const char* name);
#define RegisterClipboardFormat RegisterClipboardFormatA
