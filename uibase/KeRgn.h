// A device region that deletes its region when destroyed.
#pragma once

#include "platform/CGdiObject.h"

class KeRgn : public CRgn {
public:
    KeRgn() = default;
    ~KeRgn() override;

    // TRUE when no region is made or its bounding box is empty.
    BOOL IsEmpty() const;
    // Deletes the region and makes a new empty rectangular one (0, 0, 0,
    // 0); FALSE when it cannot be made.
    BOOL Clear();
};
