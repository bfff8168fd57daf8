// Until the reader of drawings before 4.10 joins the program, such a
// drawing is given up on, so that its open fails and says so.
#include "app/KeOldDwgLoader.h"

#include "diagcore/model/KelaArchive.h"

BOOL KeLoadOldDrawing(KeDoc&, KelaArchive& ar)
{
    ar.Cancel();
    return FALSE;
}
