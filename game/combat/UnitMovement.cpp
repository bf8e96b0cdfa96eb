/*
 * Moves a unit by writing its transform, with the navigation agent used for the route alone.
 * MoveTo chooses a ground direction, ApplyMovement takes the step, turns the visual root and
 * reports the new position to the agent. Init has to run first, because it sets the owner that
 * supplies speeds and blocks movement.
 */
#include "game/combat/UnitMovement.h"

#include "game/combat/UnitAnimation.h"
#include "game/combat/UnitController.h"
#include "game/combat/UnitStatsSO.h"

REGISTER_COMPONENT(UnitMovement);

namespace {

// Unit direction toward `to` in the ground plane (y dropped after normalising); zero when too short.
Vector3 GroundDirection(const Vector3& from, const Vector3& to) {
    // Because y goes after normalising, a height difference shortens the result: from the origin
    // to (3, 4, 0) it is (0.6, 0, 0), which walks at 60% of full speed.
    Vector3 dir = (to - from).normalized();
    return Vector3(dir.x, 0, dir.z);
}

} // namespace

void UnitMovement::Visit(Archive& a) {
    a("agent", agent)("visualTrs", visualTrs)("owner", owner);
}

void UnitMovement::Init(UnitController* ownerController) {
    owner = ownerController;
    if (!agent) return;
    // With both flags off the agent leaves the transform alone; otherwise it would compete with
    // ApplyMovement over the position.
    agent->updatePosition = false;
    agent->updateRotation = false;
    if (owner && owner->Stats()) agent->speed = owner->Stats()->moveSpeed;
}

// IsDead() also holds during a knockdown, so a unit lying on the ground cannot walk either.
bool UnitMovement::Blocked() const {
    return owner && (owner->IsDead() || owner->IsAttacking());
}

float UnitMovement::MoveSpeed() const {
    UnitStatsSO* stats = owner ? owner->Stats() : nullptr;
    return stats ? stats->moveSpeed : 0;
}

float UnitMovement::RotateSpeed() const {
    UnitStatsSO* stats = owner ? owner->Stats() : nullptr;
    return stats ? stats->rotateSpeed : 0;
}

void UnitMovement::MoveTo(Vector3 destination) {
    if (Blocked()) return;
    const Vector3 here = transform()->position();
    // Without a usable agent the unit heads straight for the goal, with no path around obstacles.
    if (!agent || !agent->isOnNavMesh()) {
        ApplyMovement(GroundDirection(here, destination), true);
        return;
    }
    agent->isStopped = false;
    if (Vector3::Distance(agent->destination(), destination) > kRepathDistance)
        agent->SetDestination(destination);
    // No step is taken until the new path is ready, since steeringTarget belongs to that path.
    if (agent->pathPending()) return;
    const Vector3 dir = GroundDirection(here, agent->steeringTarget());
    if (dir != Vector3::zero) ApplyMovement(dir, true);
}

void UnitMovement::ApplyMovement(Vector3 direction, bool isUpdateMove) {
    if (Blocked()) return;
    const bool moving = direction.magnitude() > kMoveThreshold;
    if (moving) {
        transform()->SetPosition(transform()->position() + direction * MoveSpeed() * Time::deltaTime);
        Rotate(direction);
    }
    if (isUpdateMove && owner && owner->UnitAnim()) owner->UnitAnim()->UpdateMove(moving);
    if (agent) agent->SetNextPosition(transform()->position());
}

// The zero direction makes ApplyMovement report "not moving" to the animation, but a dead or
// attacking unit returns early there and keeps its current animation.
void UnitMovement::StopMoving() {
    if (agent && agent->isOnNavMesh()) agent->isStopped = true;
    ApplyMovement(Vector3::zero, true);
}

void UnitMovement::Rotate(Vector3 direction) {
    if (!visualTrs || direction == Vector3::zero) return;
    // Eases out instead of turning at a fixed rate: a rotate speed of 5 with a 0.02 s frame covers
    // 10% of the remaining angle.
    visualTrs->SetRotation(Quaternion::Slerp(visualTrs->rotation(), Quaternion::LookRotation(direction),
                                             RotateSpeed() * Time::deltaTime));
}

bool UnitMovement::RotateTo(Vector3 direction) {
    if (!visualTrs) return false;
    const Quaternion goal = Quaternion::LookRotation(direction);
    visualTrs->SetRotation(Quaternion::Slerp(visualTrs->rotation(), goal, RotateSpeed() * Time::deltaTime));
    // Measured after this call's turn; the threshold means within about 0.16 degrees of the goal.
    return Quaternion::Dot(goal, visualTrs->rotation()) > kFacingDot;
}

void UnitMovement::FaceTarget(Vector3 targetPos) {
    if (!visualTrs) return;
    const Vector3 v = GroundDirection(visualTrs->position(), targetPos);
    if (v != Vector3::zero) visualTrs->SetRotation(Quaternion::LookRotation(v));
}

void UnitMovement::Warp(Vector3 position) {
    if (agent && agent->isOnNavMesh()) agent->Warp(position);
}

void UnitMovement::ForceRotateVisual(Quaternion rotation) {
    if (visualTrs) visualTrs->SetRotation(rotation);
}
