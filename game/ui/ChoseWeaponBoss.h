#pragma once
// The boss room's finisher choice. Declared with what the in-game screen manager calls; its panel comes with
// its own work.
#include "game/Common.h"

class ChoseWeaponBoss : public Behaviour {
public:
    COMPONENT_TYPE(ChoseWeaponBoss)
    void Open(Sprite* /*weapon1*/, Sprite* /*weapon2*/) {}
};
