/*
 * Moves a capsule on request and records what the move touched and how fast it really went. The
 * collision work is done by PhysicsWorld.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/content/Archive.h"
#include "engine/core/Time.h"

namespace engine {

REGISTER_COMPONENT(CharacterController);

void CharacterController::SetRadius(float r) {
    capsuleRadius = r;
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    capsuleHeight = h;
    ShapeChanged();
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    const Vector3 before = transform()->position();
    lastFlags =
        isActiveAndEnabled() ? PhysicsWorld::Get().MoveController(this, motion) : CollisionFlags::None;
    // A disabled controller still moves, by the full motion and without collisions, and reports no
    // contact.
    if (!isActiveAndEnabled()) transform()->SetPosition(before + motion);
    const float dt = Time::deltaTime;
    // Taken from the distance really covered: a motion of 0.1 stopped after 0.05 in a 0.02 second
    // frame gives 2.5.
    lastVelocity = dt > 0 ? (transform()->position() - before) / dt : Vector3::zero;
    return lastFlags;
}

void CharacterController::Visit(Archive& a) {
    Collider::Visit(a);
    a("radius", capsuleRadius);
    a("height", capsuleHeight);
    a("slopeLimit", slopeLimit);
    if (a.IsReading()) ShapeChanged();
}

} // namespace engine
