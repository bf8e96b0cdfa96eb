#pragma once
// Walks a unit by hand along its navigation agent's path (the agent only plans and is fed the unit's
// position) and turns the unit's visual root.
#include "engine/content/Registry.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Common.h"

class UnitController;

class UnitMovement : public Behaviour {
public:
    COMPONENT_TYPE(UnitMovement)

    static constexpr float kRepathDistance = 0.5f; // a goal that moved less keeps the current path
    static constexpr float kMoveThreshold = 0.1f;
    static constexpr float kFacingDot = 0.999999f;

    Ref<NavMeshAgent> agent; // may be missing
    Ref<Transform> visualTrs;
    Ref<UnitController> owner;

    void Init(UnitController* ownerController);
    void MoveTo(Vector3 destination);
    void StopMoving();
    void ApplyMovement(Vector3 direction, bool isUpdateMove);
    void Rotate(Vector3 direction);
    bool RotateTo(Vector3 direction);
    void FaceTarget(Vector3 targetPos);
    void Warp(Vector3 position);
    void ForceRotateVisual(Quaternion rotation);

    void Visit(Archive& a) override;

private:
    bool Blocked() const;
    float MoveSpeed() const;
    float RotateSpeed() const;
};
