#pragma once
// The settings popup. Declared with the start step its opener calls; its screen comes with its own work.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIPopupSetting : public UIBase {
public:
    COMPONENT_TYPE(UIPopupSetting)
    void LoadInGame() {}
    void LoadInHome() {}
};
