#pragma once
// How a player's shot flies once it is fired toward a point.
#include "game/Common.h"

class ProjectileMovementBase : public Behaviour {
public:
    float speed = 20;

    virtual void InitMovement(Vector3 targetPoint) = 0;

    void Visit(Archive& a) override { a("speed", speed); }
};
