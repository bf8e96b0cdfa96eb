#pragma once
// The notice shown when a boss level is won. Declared with what the in-game screen manager calls; its panel
// comes with its own work.
#include "game/flow/FlowHooks.h"

class DefeatedBossNoti : public BossDefeatedPanel {
public:
    COMPONENT_TYPE(DefeatedBossNoti)
    void Open() override {}
    void Close() override {}
};
