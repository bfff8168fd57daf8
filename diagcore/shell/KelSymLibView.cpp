#include "diagcore/shell/KelSymLibView.h"

IMPLEMENT_DYNCREATE(KelSymLibView, CView)
