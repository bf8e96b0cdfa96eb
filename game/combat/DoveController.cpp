/*
 * Runs an idle routine from Start until a fast enough body enters the trigger, then hands the dove
 * to a tween. The isFlying flag separates the two phases: it ends the idle loop and makes later
 * trigger entries return early.
 */
#include "game/combat/DoveController.h"

REGISTER_COMPONENT(DoveController);

void DoveController::Visit(Archive& a) {
    a("anim", anim)("col", col)("rb", rb)("minIdleTime", minIdleTime)("maxIdleTime", maxIdleTime);
    a("transitionDuration", transitionDuration)("speed", speed)("isFlying", isFlying);
}

void DoveController::Start() {
    idleRoutine = StartRoutine(IdlePeckRoutine());
}

Routine DoveController::IdlePeckRoutine() {
    while (!isFlying) {
        if (anim) anim->CrossFade(Random::Range(0.0f, 1.0f) > 0.5f ? "Idle" : "Peck", transitionDuration);
        co_await WaitForSeconds{Random::Range(minIdleTime, maxIdleTime)};
    }
}

void DoveController::OnTriggerEnter(Collider* other) {
    if (isFlying) return;
    Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body || body->velocity().magnitude() < kScareSpeed) return;
    Fly();
}

void DoveController::Fly() {
    isFlying = true;
    // The routine may be in the middle of a wait; stopping it keeps a late crossfade from
    // replacing "Fly".
    StopRoutine(idleRoutine);
    if (anim) anim->Play("Fly");
    if (col) col->SetEnabled(false);
    // Kinematic, so that physics forces and gravity don't pull against the tween.
    if (rb) rb->SetIsKinematic(true);
    // The upward part is at least 1 before normalising, so the goal always lies more than 11 units
    // higher.
    const Vector3 direction =
        Vector3(Random::Range(-1.0f, 1.0f), Random::Range(1.0f, 2.0f), Random::Range(-1.0f, 1.0f))
            .normalized();
    Transform* t = transform();
    const Vector3 goal = t->position() + direction * kFlyDistance;
    // At the default speed of 1 the flight takes 20 seconds.
    const float moveTime = speed > 0 ? kFlyDistance / speed : 0;
    Tweens::Sequence()
        .Append(Tweens::LookAt(t, goal, kTurnTime))
        .Join(Tweens::Move(t, goal, moveTime).SetEase(Ease::OutQuad))
        .OnComplete([self = Ref<DoveController>(this)] {
            if (self) self->gameObject()->SetActive(false);
        })
        .SetLink(gameObject());
}
