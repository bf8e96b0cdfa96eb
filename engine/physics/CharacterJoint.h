#pragma once
// Ties this object's rigid body to `connectedBody` (or to the world when none) at `anchor`, letting it
// twist about `axis` within the twist limits and swing within the swing limits (degrees). Destroying
// or disabling the joint frees the body.
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>

namespace engine {

class Rigidbody;
struct JointProxy;

class CharacterJoint : public Behaviour {
public:
    COMPONENT_TYPE(CharacterJoint)
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor = Vector3::zero; // in this object's space
    Vector3 axis = Vector3::right;  // twist axis, this object's space
    Vector3 swingAxis = Vector3::up;
    SoftJointLimit lowTwistLimit{-20};
    SoftJointLimit highTwistLimit{70};
    SoftJointLimit swing1Limit{40};
    SoftJointLimit swing2Limit{40};
    bool enableCollision = false;

    // Rebuilds the constraint from the fields at the next step.
    void Refresh();
    void Visit(Archive& a) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<JointProxy> proxy;
};

} // namespace engine
