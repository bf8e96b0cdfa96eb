#pragma once
// The popup that celebrates a weapon level reached for the first time. Declared with what the in-game screen
// manager calls; its panel comes with its own work.
#include "game/flow/FlowHooks.h"

class NewItemMergeUI : public NewItemPanel {
public:
    COMPONENT_TYPE(NewItemMergeUI)
    void Open(Sprite* /*item*/) override {}
};
