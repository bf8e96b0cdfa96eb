#pragma once
// A cart that drives round a loop of waypoints: it turns toward the next one and drives where it
// faces, so it curves into each waypoint, then goes on to the next (after the last, the first).
#include "engine/content/Registry.h"
#include "game/Common.h"

#include <vector>

class AutoCartController : public Behaviour {
public:
    COMPONENT_TYPE(AutoCartController)

    std::vector<Ref<Transform>> waypoints;
    float speed = 5; // units a second
    float rotationSpeed = 5;
    float stopDistance = 0.1f;
    int currentIndex = 0; // the waypoint being driven to

    void MoveAndRotate();

    void Visit(Archive& a) override;

protected:
    void Update() override;
};
