#pragma once
// The tycoon's character: each frame it walks along the on-screen stick (forward is world +z, right
// world +x) and tells its animation whether it moves.
#include "engine/ui/Joystick.h"
#include "game/Common.h"

namespace Player {

class PlayerMovement;
class PlayerAnimation;
class PlayerCollider;

class PlayerController : public Behaviour {
public:
    COMPONENT_TYPE(Player::PlayerController)

    Ref<engine::Joystick> joystick;
    Ref<PlayerMovement> playerMovement;
    Ref<PlayerAnimation> playerAnimation;
    Ref<PlayerCollider> playerCollider;

    void AddKnockback(Vector3 direction, float force, float duration);

    void Visit(Archive& a) override;

protected:
    void Start() override;
    void Update() override;
};

} // namespace Player
