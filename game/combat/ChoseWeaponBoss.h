#pragma once
// The boss room's finisher choice. Declared with what the in-game screen manager calls; its panel comes with
// its own work.
#include "game/flow/FlowHooks.h"

class ChoseWeaponBoss : public BossChoicePanel {
public:
    COMPONENT_TYPE(ChoseWeaponBoss)
    void Open(Sprite* /*weapon1*/, Sprite* /*weapon2*/) override {}
};
