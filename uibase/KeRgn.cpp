#include "uibase/KeRgn.h"

KeRgn::~KeRgn()
{
    DeleteObject();
}

BOOL KeRgn::IsEmpty() const
{
    if (!m_hObject)
        return TRUE;
    RECT box;
    return GetRgnBox(&box) == NULLREGION;
}

BOOL KeRgn::Clear()
{
    DeleteObject();
    return CreateRectRgn(0, 0, 0, 0);
}
