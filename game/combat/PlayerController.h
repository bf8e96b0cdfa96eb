#pragma once
// Drives a unit from an on-screen joystick, attacking on its own: each frame the unit moves along the
// stick (its axes taken as world x and z) and then attacks whatever is in range.
#include "engine/ui/Joystick.h"
#include "game/Common.h"

class UnitController;

class PlayerController : public Behaviour {
public:
    COMPONENT_TYPE(PlayerController)

    Ref<UnitController> unit;
    Ref<engine::Joystick> joystick;

    void Visit(Archive& a) override;

protected:
    void Update() override;
};
