// A bitmap that deletes its bitmap when destroyed.
#pragma once

#include "platform/CGdiObject.h"

class KeBitmap : public CBitmap {
public:
    KeBitmap() = default;
    ~KeBitmap() override;
};
