#pragma once
// A body moved by the simulation: its colliders (on its object and children without a body of their
// own) give its shape. Its pose is written back to the transform after every step; moving the transform
// by script teleports it. A kinematic body is moved only by script (MovePosition for a swept move).
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

struct BodyProxy;

class Rigidbody : public Behaviour {
public:
    COMPONENT_TYPE(Rigidbody)
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return bodyMass; }
    void SetMass(float m);
    float drag() const { return linearDrag; }
    void SetDrag(float d);
    float angularDrag() const { return turnDrag; }
    void SetAngularDrag(float d);
    bool isKinematic() const { return kinematic; }
    void SetIsKinematic(bool value);
    bool useGravity() const { return gravity; }
    void SetUseGravity(bool value);
    RigidbodyConstraints constraints() const { return frozen; }
    void SetConstraints(RigidbodyConstraints c);
    // Sweeps against solids so a fast body does not pass through them.
    bool continuous() const { return continuousDetection; }
    void SetContinuous(bool value);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const; // radians per second
    void SetAngularVelocity(const Vector3& w);
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to nothing at `radius` (0: no fall-off);
    // `upwardsModifier` lifts the push's origin below the body.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);
    // Moves the body to the pose at the next step (a kinematic body pushes what lies in its way).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void PropertiesChanged();

    float bodyMass = 1;
    float linearDrag = 0;
    float turnDrag = 0.05f;
    bool kinematic = false;
    bool gravity = true;
    bool continuousDetection = false;
    bool sleepRequested = false; // asleep from its first step, even when asked before it was simulated
    RigidbodyConstraints frozen = RigidbodyConstraints::None;
    Vector3 pendingVelocity = Vector3::zero; // kept while the body is not in the world
    Vector3 pendingAngularVelocity = Vector3::zero;
    std::unique_ptr<BodyProxy> proxy;
};

} // namespace engine
