/*
 * Drives the character from the joystick. The controller's Update turns the stick into a world
 * direction and hands it to the movement, which walks, falls and turns, and tells the animation
 * whether the stick is tilted. Building collisions go the other way: the collider calls the
 * controller, which starts a fading push in the movement.
 */
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "game/tycoon/Player/PlayerAnimation.h"
#include "game/tycoon/Player/PlayerCollider.h"
#include "game/tycoon/Player/PlayerController.h"
#include "game/tycoon/Player/PlayerMovement.h"

#include <cmath>

REGISTER_COMPONENT(Player::PlayerController);
REGISTER_COMPONENT(Player::PlayerMovement);
REGISTER_COMPONENT(Player::PlayerAnimation);
REGISTER_COMPONENT(Player::PlayerCollider);

namespace Player {

// ---- PlayerController

void PlayerController::Start() {
    // Gives the collider its way back to this controller; without an owner it ignores collisions.
    if (PlayerCollider* c = playerCollider.get()) c->Init(this);
}

void PlayerController::Update() {
    Vector3 direction = Vector3::zero;
    Vector2 stick = Vector2::zero;
    if (engine::Joystick* j = joystick.get()) stick = j->Direction();
    // Normalizing drops the tilt's strength: a stick at (0.3, 0.4) gives (0.6, 0, 0.8), so the
    // character walks at full moveSpeed.
    direction = (Vector3::forward * stick.y + Vector3::right * stick.x).normalized();
    if (PlayerMovement* m = playerMovement.get()) m->Move(direction);
    if (PlayerAnimation* a = playerAnimation.get()) a->UpdateAnimation(stick != Vector2::zero);
}

void PlayerController::AddKnockback(Vector3 direction, float force, float duration) {
    if (PlayerMovement* m = playerMovement.get()) m->AddKnockback(direction, force, duration);
}

void PlayerController::Visit(Archive& a) {
    a("joystick", joystick)("playerMovement", playerMovement)("playerAnimation", playerAnimation);
    a("playerCollider", playerCollider);
}

// ---- PlayerMovement

void PlayerMovement::Move(Vector3 direction) {
    engine::CharacterController* cc = characterController.get();
    if (!cc) return;
    const float dt = Time::deltaTime;
    // Fall speed builds up in the air; on the ground a downward speed is reset to groundPull,
    // which keeps the controller pressed to the floor instead of carrying the old fall over.
    if (!cc->isGrounded())
        playerVelocity.y += gravity * dt;
    else if (playerVelocity.y < 0)
        playerVelocity.y = groundPull;
    cc->Move(Vector3(direction.x * moveSpeed, playerVelocity.y, direction.z * moveSpeed) * dt);
    // Without input the character keeps its last heading.
    if (direction.magnitude() >= 0.1f) {
        // The yaw is measured from +z toward +x, so direction (1, 0, 0) gives 90 degrees. At 720
        // degrees per second, a frame of 1/60 s turns at most 12.
        const float heading = Mathf::Atan2(direction.x, direction.z) * Mathf::Rad2Deg;
        const float yaw = Mathf::MoveTowardsAngle(transform()->eulerAngles().y, heading, rotationSpeed * dt);
        transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    }
}

void PlayerMovement::AddKnockback(Vector3 direction, float force, float duration) {
    const Vector3 d = direction.normalized();
    // The running tween is stopped first, or two tweens would write knockbackForce at once.
    knockbackTween.Kill(false);
    knockbackForce = Vector3(d.x * force, std::fabs(d.y) * force, d.z * force);
    knockbackTween = Tweens::To<Vector3>([this] { return knockbackForce; },
                                         [this](Vector3 v) { knockbackForce = v; }, Vector3::zero, duration)
                         .SetEase(Ease::OutQuad)
                         .SetTarget(this)
                         .OnUpdate([this] {
                             // This move adds to the walking one, so the player can still steer
                             // during a push.
                             engine::CharacterController* cc = characterController.get();
                             if (cc && cc->enabled()) cc->Move(knockbackForce * Time::deltaTime);
                         })
                         .OnComplete([this] { knockbackTween = Tween(); });
}

void PlayerMovement::HandleEnvironmentalPush() {
    engine::CharacterController* cc = characterController.get();
    if (!cc) return;
    const Vector3 p = cc->transform()->position();
    const Quaternion r = cc->transform()->rotation();
    const float radius = cc->radius();
    // The position is taken as the capsule's foot: the end spheres sit one radius above it and one
    // radius below the top.
    for (Collider* other :
         Physics::OverlapCapsule(p + Vector3::up * radius, p + Vector3::up * (cc->height() - radius), radius,
                                 LayerMask::GetMask("Building"))) {
        if (!other || other == cc || other->isTrigger()) continue;
        Vector3 dir;
        float distance = 0;
        if (Physics::ComputePenetration(cc, p, r, other, other->transform()->position(),
                                        other->transform()->rotation(), dir, distance))
            cc->Move(Vector3(dir.x * distance * 10, 0, dir.z * distance * 10));
    }
}

void PlayerMovement::Visit(Archive& a) {
    a("moveSpeed", moveSpeed)("gravity", gravity)("groundPull", groundPull)("playerVelocity", playerVelocity);
    a("rotationSpeed", rotationSpeed)("characterController", characterController);
}

// ---- PlayerCollider

void PlayerCollider::OnCollisionEnter(const engine::Collision& collision) {
    GameObject* other = collision.gameObject();
    PlayerController* controller = owner.get();
    if (!other || !controller || !other->CompareTag("Building")) return;
    // Points from the building's origin to the character, not from the point of contact.
    const Vector3 away = controller->transform()->position() - other->transform()->position();
    controller->AddKnockback(away, kBumpForce, kBumpDuration);
}

} // namespace Player
