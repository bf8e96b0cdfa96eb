#pragma once
// Stats of one unit kind, shared by every unit of that kind.
#include "engine/content/Content.h"
#include "game/Common.h"

class UnitStatsSO : public DataAsset {
public:
    DATA_ASSET_TYPE(UnitStatsSO)

    float maxHp = 100;
    float damage = 10;     // of the unit's own hitboxes that carry no weapon asset
    float moveSpeed = 5;   // units a second; also the agent's speed
    float rotateSpeed = 5; // slerp factor a second
    float attackDelay = 1.2f;
    float rangeAttackDelay = 0;
    float attackRadius = 2;
    float detectRadius = 7;

    void Visit(Archive& a) override {
        a("maxHp", maxHp)("damage", damage)("moveSpeed", moveSpeed)("rotateSpeed", rotateSpeed);
        a("attackDelay", attackDelay)("rangeAttackDelay", rangeAttackDelay)("attackRadius", attackRadius);
        a("detectRadius", detectRadius);
    }
};
