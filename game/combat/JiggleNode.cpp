/*
 * A damped spring for one bone: Setup records the bone's pose relative to its target, and Step
 * pulls the bone back toward that pose every late frame.
 */
#include "game/combat/JiggleNode.h"

#include <algorithm>

REGISTER_COMPONENT(JiggleNode);

void JiggleNode::Visit(Archive& a) {
    a("target", target)("stiffness", stiffness)("damping", damping)("velocity", velocity);
    a("localOffset", localOffset)("localRotationOffset", localRotationOffset);
}

void JiggleNode::Setup(Transform* targetBone) {
    target = targetBone;
    if (!targetBone) return;
    // Taken from the current pose, so the chain must be at rest when this runs.
    localOffset = targetBone->InverseTransformPoint(transform()->position());
    localRotationOffset = Quaternion::Inverse(targetBone->rotation()) * transform()->rotation();
}

void JiggleNode::LateUpdate() {
    Step(Time::deltaTime);
}

void JiggleNode::Step(float dt) {
    if (!target) return;
    dt = std::min(dt, kMaxStep);
    Transform* t = transform();
    const Vector3 goal = target->TransformPoint(localOffset);
    velocity += stiffness * (goal - t->position()) * dt;
    // With damping 10 and the longest step of 1/30 s, about two thirds of the velocity remains.
    velocity *= 1 - damping * dt;
    t->SetPosition(t->position() + velocity * dt);
    t->SetRotation(target->rotation() * localRotationOffset);
}
