#pragma once
// Bumping into an object tagged "Building" knocks the character back, away from it.
#include "game/Common.h"

namespace Player {

class PlayerController;

class PlayerCollider : public Behaviour {
public:
    COMPONENT_TYPE(Player::PlayerCollider)

    static constexpr float kBumpForce = 5;
    static constexpr float kBumpDuration = 0.5f;

    Ref<PlayerController> owner;

    void Init(PlayerController* controller) { owner = controller; }

    void Visit(Archive& a) override { a("owner", owner); }

protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace Player
