// The framework's toolbar: the platform's, with its frame part painted
// white under the bar's own background.
#pragma once

#include "platform/CToolBar.h"

class KelToolBar : public CToolBar {
public:
    KelToolBar() = default;

    void EraseNonClient();
    void OnNcPaint();

    DECLARE_MESSAGE_MAP()
};
