#pragma once
// A weapon's hitbox: armed while an attack swings it. Only what units drive is here so far.
#include "engine/content/Registry.h"
#include "game/Common.h"

class UnitController;

class WeaponCollision : public Behaviour {
public:
    COMPONENT_TYPE(WeaponCollision)

    Ref<UnitController> owner;
    float currentDamage = 0;
    bool isAttacking = false;

    void Initialize(UnitController* owner, float damage);
    void EnableTrigger() { isAttacking = true; }
    void DisableTrigger() { isAttacking = false; }

    void Visit(Archive& a) override { a("owner", owner); }
};
