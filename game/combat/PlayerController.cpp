/*
 * Gives the unit one move and one attack attempt per frame, and does nothing while no unit is set.
 */
#include "game/combat/PlayerController.h"

#include "game/combat/UnitController.h"

REGISTER_COMPONENT(PlayerController);

void PlayerController::Update() {
    UnitController* u = unit.get();
    if (!u) return;
    // Without a joystick the direction stays zero.
    Vector3 direction = Vector3::zero;
    if (engine::Joystick* stick = joystick.get())
        direction = Vector3(stick->Horizontal(), 0, stick->Vertical());
    u->Move(direction, true);
    u->AutoAttack();
}

void PlayerController::Visit(Archive& a) {
    a("unit", unit)("joystick", joystick);
}
