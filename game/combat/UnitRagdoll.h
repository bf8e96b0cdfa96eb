/*
 * Holds the rig references that SetRagdoll, ApplyImpact and SplitBody work on.
 */
#pragma once
// Switches a unit's body between animated and physical, and cuts it into three parts.
#include "engine/content/Registry.h"
#include "engine/physics/Physics.h"
#include "game/Common.h"

#include <vector>

class UnitRagdoll : public Behaviour {
public:
    COMPONENT_TYPE(UnitRagdoll)

    std::vector<Ref<Rigidbody>> ragdollBones;
    std::vector<Ref<Collider>> ragdollColliders;
    // Takes the whole impulse of ApplyImpact; the other bones are pulled along only through their
    // joints.
    Ref<Rigidbody> coreBone;
    Ref<Rigidbody> lowerPart;
    Ref<Rigidbody> upperPart;
    Ref<Rigidbody> headPart;
    Ref<GameObject> normalMesh;
    Ref<GameObject> splitMesh;

    Rigidbody* CoreBone() const { return coreBone.get(); }
    Rigidbody* HeadPart() const { return headPart.get(); }

    // True frees the bones and enables their colliders; false makes them kinematic again and
    // disables the colliders.
    void SetRagdoll(bool active);
    void ApplyImpact(Vector3 force);
    // Also swaps normalMesh for splitMesh; Start sets the opposite pair.
    void SplitBody(Vector3 force);
    void SplitPart(Rigidbody* part, Vector3 force);

    void Visit(Archive& a) override;

protected:
    void Start() override;
};
