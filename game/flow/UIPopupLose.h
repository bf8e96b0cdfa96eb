#pragma once
// The lose popup. Declared with the start step its opener calls; its screen comes with its own work.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIPopupLose : public UIBase {
public:
    COMPONENT_TYPE(UIPopupLose)
    void LoadData() {}
};
