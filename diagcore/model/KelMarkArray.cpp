#include "diagcore/model/KelMarkArray.h"

BOOL KelMarkArray::Find(DWORD id) const
{
    for (INT_PTR i = GetSize(); i-- > 0;)
        if (GetAt(i) == id)
            return TRUE;
    return FALSE;
}

int KelMarkArray::Remove(DWORD id)
{
    for (INT_PTR i = GetSize(); i-- > 0;) {
        if (GetAt(i) == id) {
            RemoveAt(i);
            return 0;
        }
    }
    return -1;
}
