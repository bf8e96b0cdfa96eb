/*
 * Sets the rigidbody's velocity once, toward the point given at launch, so the shot does not
 * follow a target that moves later.
 */
#include "game/combat/StraightMovement.h"

REGISTER_COMPONENT(StraightMovement);

void StraightMovement::Awake() {
    rb = GetComponent<Rigidbody>();
}

void StraightMovement::InitMovement(Vector3 targetPoint) {
    if (!rb) return;
    const Vector3 dir = (targetPoint - transform()->position()).normalized();
    if (isLookAt && dir != Vector3::zero) transform()->SetRotation(Quaternion::LookRotation(dir));
    rb->SetVelocity(Vector3::zero);
    rb->SetVelocity(dir * speed);
}
