/*
 * InitMovement fixes the three curve points and starts the flight; Update then advances progress
 * and places the object each frame.
 */
#include "game/combat/CurveMovement.h"

REGISTER_COMPONENT(CurveMovement);

Vector3 CurveMovement::GetBezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
    const float u = 1 - t;
    return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

void CurveMovement::InitMovement(Vector3 targetPoint) {
    progress = 0;
    p0 = transform()->position();
    p2 = targetPoint;
    totalDistance = (p2 - p0).magnitude();
    const Vector3 dir = (p2 - p0).normalized();
    // For a target straight along +z this gives +x, so a positive offset bends to the right.
    const Vector3 side = Vector3::Cross(Vector3::up, dir).normalized();
    float offset = curveRight ? curveOffset : -curveOffset;
    if (randomDirection) offset = Random::value() > 0.5f ? curveOffset : -curveOffset;
    // The curve passes halfway to its control point: an offset of 3 bulges 1.5 units at the
    // middle.
    p1 = (p0 + p2) / 2 + side * offset;
    isMoving = true;
}

void CurveMovement::Update() {
    if (!isMoving) return;
    // Progress is measured against the straight distance: at speed 10 over 20 units, a 0.1 second
    // frame adds 0.05.
    if (progress < 1) {
        // A target point at the start is reached at once.
        progress = totalDistance > 0 ? Mathf::Clamp01(progress + speed / totalDistance * Time::deltaTime) : 1;
        transform()->SetPosition(GetBezierPoint(progress, p0, p1, p2));
        return;
    }
    transform()->SetPosition(transform()->position() + transform()->forward() * (speed * Time::deltaTime));
}
