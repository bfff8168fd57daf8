#include "cadimport/CadText.h"

void CadMeasureOpen(HWND) {}
void CadMeasureClose() {}
BOOL CadCanMeasure() { return FALSE; }

BOOL CadTextBox(const LOGFONT&, double, const char*, CadExtents* box)
{
    *box = CadExtents();
    return FALSE;
}
