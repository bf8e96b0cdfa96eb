#pragma once
// The reward display popup. Declared with the start step its opener calls; its screen comes with its own
// work.
#include "game/Common.h"
#include "game/foundation/UIBase.h"

class UIShowReward : public UIBase {
public:
    COMPONENT_TYPE(UIShowReward)
};
