#pragma once
// The give-up popup. Declared with the start step its opener calls; its screen comes with its own work.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIPopupGiveUp : public UIBase {
public:
    COMPONENT_TYPE(UIPopupGiveUp)
    void LoadData(bool /*isRetry*/) {}
};
