#pragma once
// The units' own player controller: a placeholder component with no fields and no behaviour. The
// joystick-driven one is ::PlayerController (game/combat/PlayerController.h).
#include "game/Common.h"

namespace Units {

class PlayerController : public Behaviour {
public:
    COMPONENT_TYPE(Units::PlayerController)

    void Visit(Archive&) override {}
};

} // namespace Units
