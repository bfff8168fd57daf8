// A combo box that counts how often its list is emptied: each refill
// empties it first, so the count tells refills apart from passes that
// leave the list alone.
#pragma once

#include "uibase/KeComboBox.h"

class CountingCombo : public KeComboBox {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CB_RESETCONTENT)
            ++resets;
        return KeComboBox::WindowProc(message, wParam, lParam);
    }
    int resets = 0;
};
