/*
 * Hands the body over to physics and back, and can cut it into lower, upper and head parts. A
 * reference left unset is skipped, so a partly filled rig still works.
 */
#include "game/combat/UnitRagdoll.h"

REGISTER_COMPONENT(UnitRagdoll);

void UnitRagdoll::Visit(Archive& a) {
    a("ragdollBones", ragdollBones)("ragdollColliders", ragdollColliders)("coreBone", coreBone);
    a("lowerPart", lowerPart)("upperPart", upperPart)("headPart", headPart);
    a("normalMesh", normalMesh)("splitMesh", splitMesh);
}

void UnitRagdoll::Start() {
    if (normalMesh) normalMesh->SetActive(true);
    if (splitMesh) splitMesh->SetActive(false);
}

void UnitRagdoll::SetRagdoll(bool active) {
    for (auto& bone : ragdollBones)
        if (bone) bone->SetIsKinematic(!active);
    for (auto& collider : ragdollColliders)
        if (collider) collider->SetEnabled(active);
}

void UnitRagdoll::ApplyImpact(Vector3 force) {
    if (coreBone) coreBone->AddForce(force, ForceMode::Impulse);
}

void UnitRagdoll::SplitBody(Vector3 force) {
    SplitPart(lowerPart, Vector3::zero);
    // With a force of 200 the upper part gets 100 to 200 and the head 50 to 100. VelocityChange
    // ignores mass.
    SplitPart(upperPart, force / Random::Range(1.0f, 2.0f));
    SplitPart(headPart, force / Random::Range(2.0f, 4.0f));
    if (normalMesh) normalMesh->SetActive(false);
    if (splitMesh) splitMesh->SetActive(true);
}

void UnitRagdoll::SplitPart(Rigidbody* part, Vector3 force) {
    if (!part) return;
    // Leaving the bone hierarchy stops the part from following its old parent; destroying the
    // joint below releases it from the connected body.
    part->transform()->SetParent(transform(), true);
    part->AddForce(force, ForceMode::VelocityChange);
    if (auto* joint = part->GetComponent<CharacterJoint>()) Destroy(joint);
}
