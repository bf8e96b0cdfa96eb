/*
 * Steers a transform round its waypoint list, one step a frame. Update calls MoveAndRotate only
 * when the list has entries, which the modulo there relies on.
 */
#include "game/combat/AutoCartController.h"

REGISTER_COMPONENT(AutoCartController);

void AutoCartController::Visit(Archive& a) {
    a("waypoints", waypoints)("speed", speed)("rotationSpeed", rotationSpeed)("stopDistance", stopDistance);
    a("currentIndex", currentIndex);
}

void AutoCartController::Update() {
    if (!waypoints.empty()) MoveAndRotate();
}

void AutoCartController::MoveAndRotate() {
    const int count = static_cast<int>(waypoints.size());
    // A loaded index may not fit the list, so it restarts at 0.
    if (currentIndex < 0 || currentIndex >= count) currentIndex = 0;
    Transform* waypoint = waypoints[static_cast<std::size_t>(currentIndex)].get();
    Transform* t = transform();
    if (!waypoint) { // a waypoint removed from the scene is skipped
        currentIndex = (currentIndex + 1) % count;
        return;
    }
    Vector3 direction = waypoint->position() - t->position();
    direction.y = 0;
    // A zero direction gives LookRotation nothing to face. At rotationSpeed 5 and a 0.02 s frame,
    // Slerp covers 0.1 of the remaining turn.
    if (direction != Vector3::zero)
        t->SetRotation(Quaternion::Slerp(t->rotation(), Quaternion::LookRotation(direction),
                                         rotationSpeed * Time::deltaTime));
    t->SetPosition(t->position() + t->forward() * speed * Time::deltaTime);
    if (Vector3::Distance(t->position(), waypoint->position()) < stopDistance)
        currentIndex = (currentIndex + 1) % count;
}
