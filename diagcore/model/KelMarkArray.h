// The mark ids by which tasks tag the styles, graphics and libraries they
// have touched. Searched from the last element backwards, as ids added
// last are the ones looked for soonest. Never stored.
#pragma once

#include "platform/CDWordArray.h"

class KelMarkArray : public CDWordArray {
public:
    BOOL Find(DWORD id) const;
    // Removes the last occurrence: 0, or -1 when the id is absent.
    int Remove(DWORD id);
};
