/*
 * Releases the bitmap while the CBitmap base is still intact.
 */
#include "uibase/KeBitmap.h"

KeBitmap::~KeBitmap()
{
    DeleteObject();
}
