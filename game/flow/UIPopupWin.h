#pragma once
// The win popup. Declared with the start step its opener calls; its screen comes with its own work.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIPopupWin : public UIBase {
public:
    COMPONENT_TYPE(UIPopupWin)
    void LoadData() {}
};
