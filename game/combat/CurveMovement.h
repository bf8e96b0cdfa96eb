#pragma once
// A shot that bends to one side on its way: a quadratic Bezier curve from where it starts to its target
// point, the control point beside the middle of the line; past the end it flies on along its forward
// direction.
#include "engine/content/Registry.h"
#include "game/combat/ProjectileMovementBase.h"

class CurveMovement : public ProjectileMovementBase {
public:
    COMPONENT_TYPE(CurveMovement)

    float curveOffset = 3;
    bool randomDirection = true;
    bool curveRight = true;
    Vector3 p0, p1, p2; // start, control and end point
    float progress = 0; // 0 to 1 along the curve
    float totalDistance = 0;
    bool isMoving = false;

    void InitMovement(Vector3 targetPoint) override;
    static Vector3 GetBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2);

    void Visit(Archive& a) override {
        ProjectileMovementBase::Visit(a);
        a("curveOffset", curveOffset)("randomDirection", randomDirection)("curveRight", curveRight);
    }

protected:
    void Update() override;
};
