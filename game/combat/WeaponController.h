#pragma once
// The player's first-person arm holding the equipped weapon.
#include "engine/content/Registry.h"
#include "game/Common.h"

class WeaponController : public Behaviour {
public:
    COMPONENT_TYPE(WeaponController)
    void Visit(Archive&) override {}
};
