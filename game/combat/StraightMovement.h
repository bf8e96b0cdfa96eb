#pragma once
// A shot carried by physics in a straight line toward its target point.
#include "engine/content/Registry.h"
#include "game/combat/ProjectileMovementBase.h"

class StraightMovement : public ProjectileMovementBase {
public:
    COMPONENT_TYPE(StraightMovement)

    Ref<Rigidbody> rb; // found on the same object at creation
    bool isLookAt = true;

    void InitMovement(Vector3 targetPoint) override;

    void Visit(Archive& a) override {
        ProjectileMovementBase::Visit(a);
        a("isLookAt", isLookAt);
    }

protected:
    void Awake() override;
};
