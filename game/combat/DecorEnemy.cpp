/*
 * Waits for a moving body to enter the trigger, then deals the owner one blow of its full maxHp,
 * directed away from that body.
 */
#include "game/combat/DecorEnemy.h"

#include "game/combat/UnitController.h"
#include "game/combat/UnitStatsSO.h"

REGISTER_COMPONENT(DecorEnemy);

void DecorEnemy::Visit(Archive& a) {
    a("owner", owner)("rb", rb)("col", col);
}

void DecorEnemy::Awake() {
    if (rb) rb->Sleep();
}

void DecorEnemy::OnTriggerEnter(Collider* other) {
    Rigidbody* body = other ? other->attachedRigidbody() : nullptr;
    if (!body || !(body->velocity().magnitude() > 0)) return;
    // Switched off before the damage, so a second body can't deliver the blow again.
    if (col) col->SetEnabled(false);
    Vector3 direction = transform()->position() - other->transform()->position();
    direction = direction.magnitude() > 0.00001f ? direction.normalized() : Vector3::zero;
    UnitStatsSO* stats = owner ? owner->Stats() : nullptr;
    if (owner) owner->TakeDamage(stats ? stats->maxHp : 0, direction, false);
}
