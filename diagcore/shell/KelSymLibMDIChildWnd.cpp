#include "diagcore/shell/KelSymLibMDIChildWnd.h"

IMPLEMENT_DYNCREATE(KelSymLibMDIChildWnd, CMDIChildWnd)
