#pragma once
// What a hit can damage: units and enemy projectiles.
#include "game/Common.h"

class IDamageable {
public:
    virtual ~IDamageable() = default;
    // A hit of `amount` pushing along `hitDirection` (world space, as a rule of unit length);
    // `canSplitBody` asks a dying unit to split its body.
    virtual void TakeDamage(float amount, Vector3 hitDirection, bool canSplitBody) = 0;
    // The object can no longer be hit.
    virtual bool IsDead() = 0;
};
