/*
 * The constructor creates the GDI font; the destructor deletes it.
 */
#include "uibase/KeFont.h"

#include "uibase/KeLogFont.h"

KeFont::KeFont(const KeLogFont& lf)
{
    CreateFontIndirect(&lf);
}

KeFont::~KeFont()
{
    DeleteObject();
}
