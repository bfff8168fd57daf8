// A font made from a font description, deleted when destroyed.
#pragma once

#include "platform/CGdiObject.h"

class KeLogFont;

class KeFont : public CFont {
public:
    KeFont() = default;   // no font yet
    explicit KeFont(const KeLogFont& lf);
    ~KeFont() override;
};
