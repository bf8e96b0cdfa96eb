#pragma once
// A capsule moved by script: Move slides it along what it hits and keeps it out of solids. It is a
// collider of its own (upright, `height` end to end, `radius`, around `center`) that bodies bump into
// and triggers see.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CharacterController : public Collider {
public:
    COMPONENT_TYPE(CharacterController)

    float radius() const { return capsuleRadius; }
    void SetRadius(float r);
    float height() const { return capsuleHeight; }
    void SetHeight(float h);
    float slopeLimit = 45; // degrees: steeper ground counts as a wall

    // Moves by `motion`, sliding along surfaces; answers where it touched.
    CollisionFlags Move(const Vector3& motion);
    bool isGrounded() const { return HasFlag(lastFlags, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return lastFlags; }
    // The speed of the last move.
    const Vector3& velocity() const { return lastVelocity; }

    void Visit(Archive& a) override;

private:
    float capsuleRadius = 0.5f;
    float capsuleHeight = 2;
    CollisionFlags lastFlags = CollisionFlags::None;
    Vector3 lastVelocity = Vector3::zero;
};

} // namespace engine
