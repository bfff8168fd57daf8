// The library document's view: never shown, since no library document
// stays open; it draws nothing.
#pragma once

#include "platform/CView.h"

class KelSymLibView : public CView {
    DECLARE_DYNCREATE(KelSymLibView)
public:
    KelSymLibView() = default;
    void OnDraw(CDC*) override {}
};
