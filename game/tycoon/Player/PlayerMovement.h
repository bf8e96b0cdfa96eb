#pragma once
// Moves the character through its character controller: walking at `moveSpeed`, falling under `gravity`,
// turning toward the heading, and knock-backs that fade out.
#include "game/Common.h"

namespace engine {
class CharacterController;
}

namespace Player {

class PlayerMovement : public Behaviour {
public:
    COMPONENT_TYPE(Player::PlayerMovement)

    // Editor fields.
    float moveSpeed = 5;
    float gravity = -20;
    float groundPull = -2;
    Vector3 playerVelocity;    // only the vertical part is used
    float rotationSpeed = 720; // degrees per second
    Ref<engine::CharacterController> characterController;

    void Move(Vector3 direction);
    // A push along `direction` (its vertical part always up) that fades to nothing over `duration`; a new
    // one replaces the one running.
    void AddKnockback(Vector3 direction, float force, float duration);
    // Moves the character out of the "Building" layer's colliders it overlaps.
    void HandleEnvironmentalPush();

    bool IsKnockedBack() const { return knockbackTween.IsActive(); }

    void Visit(Archive& a) override;

private:
    Tween knockbackTween;
    Vector3 knockbackForce;
};

} // namespace Player
