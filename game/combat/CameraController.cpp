/*
 * Poses the camera each LateUpdate in one of three ways: the death fall, an ease back to the rest
 * pose when there is no target, or a look at the target within the pitch and yaw limits. Start has
 * to run first, since it records the local rest pose that the other steps rely on; it also
 * subscribes to the player's events, which OnDestroy undoes. TriggerDeathCamera latches isDead,
 * after which SetTarget and PlayDamageShake do nothing and DeathFallStep sets the pose. The damage
 * shake is a tween on shakeTrs and runs beside all this.
 */
#include "game/combat/CameraController.h"

#include "game/combat/UnitController.h"
#include "game/merge/ScreenPositioner.h"

#include <cmath>

REGISTER_COMPONENT(CameraController);

void CameraController::Visit(Archive& a) {
    a("target", target)("rotationSpeed", rotationSpeed)("player", player)("maxPitchAngle", maxPitchAngle);
    a("maxYawAngle", maxYawAngle)("deathFallDuration", deathFallDuration)("deathHeightOffset",
                                                                          deathHeightOffset);
    a("deathRotationEuler", deathRotationEuler)("rattleMagnitude", rattleMagnitude)("rattleSpeed",
                                                                                    rattleSpeed);
    a("shakeDuration", shakeDuration)("shakeStrength", shakeStrength)("shakeVibrato", shakeVibrato);
    a("shakeRandomness", shakeRandomness)("shakeFadeOut", shakeFadeOut)("shakeTrs", shakeTrs);
    a("playerCam", playerCam)("shadow", shadow)("dynamicObjectCullDistance", dynamicObjectCullDistance);
    a("dynamicLayerIndex", dynamicLayerIndex);
}

// Brings an angle into [-180, 180] so that it can be clamped around zero: 350 becomes -10, where
// clamping 350 itself to 60 would turn the camera to the wrong side.
float CameraController::NormalizeAngle(float angle) {
    while (angle > 180)
        angle -= 360;
    while (angle < -180)
        angle += 360;
    return angle;
}

float CameraController::DeathFallCurve(float t) {
    t = Mathf::Clamp01(t);
    // The slope is 0 at both ends, so the fall starts and lands softly: 0.25 gives about 0.156 and
    // 0.5 gives 0.5.
    return t * t * (3 - 2 * t);
}

namespace {

// Expects t in [0, 1]. The first and second derivatives are 0 at both ends, so the noise shows no
// crease where two lattice cells meet.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// A gradient of the lattice point, from an integer hash.
float Gradient(int ix, int iy, float dx, float dy) {
    // Unsigned arithmetic, because the products overflow: they wrap here, where signed ints would
    // be undefined behaviour. Negative lattice coordinates convert the same way.
    std::uint32_t h =
        static_cast<std::uint32_t>(ix) * 374761393u + static_cast<std::uint32_t>(iy) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low three bits choose one of eight directions, four diagonal and four along the axes.
    // Each case is the dot product of that direction with the offset (dx, dy) from the lattice
    // point.
    switch (h & 7u) {
    case 0:
        return dx + dy;
    case 1:
        return dx - dy;
    case 2:
        return -dx + dy;
    case 3:
        return -dx - dy;
    case 4:
        return dx;
    case 5:
        return -dx;
    case 6:
        return dy;
    default:
        return -dy;
    }
}

} // namespace

float CameraController::PerlinNoise(float x, float y) {
    // floor rather than a plain cast, so negative input lands in the right cell: -0.3 belongs to
    // cell -1 with an offset of 0.7, where a cast would give cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const float a = Mathf::Lerp(Gradient(ix, iy, dx, dy), Gradient(ix + 1, iy, dx - 1, dy), u);
    const float b =
        Mathf::Lerp(Gradient(ix, iy + 1, dx, dy - 1), Gradient(ix + 1, iy + 1, dx - 1, dy - 1), u);
    // Blends the two x blends along y, then maps [-1, 1] to [0, 1]. On a lattice point the offsets
    // and weights are 0, so the result there is exactly 0.5.
    return Mathf::Clamp01((Mathf::Lerp(a, b, v) + 1) * 0.5f);
}

void CameraController::Start() {
    localInitialRotation = transform()->localRotation();
    localInitialPosition = transform()->localPosition();
    // A random start between 0 and 100 along the noise, so the death rattle does not repeat the
    // same wobble each time.
    perlinNoiseOffset = Random::Range(0.0f, 1.0f) * 100;
    if (player) {
        player->OnDieEvent.Add(this, &CameraController::OnPLayerDie);
        player->OnTakeDameEvent.Add(this, &CameraController::PlayDamageShake);
    }
    Merge3D::ScreenPositioner* positioner = Merge3D::ScreenPositioner::Instance();
    // Without a positioner this passes null, which AddOverlayCamera ignores.
    AddOverlayCamera(positioner ? positioner->mainCamera.get() : nullptr);
    CullingLayerDistance();
}

void CameraController::OnDestroy() {
    if (player) {
        player->OnDieEvent.Remove(this, &CameraController::OnPLayerDie);
        player->OnTakeDameEvent.Remove(this, &CameraController::PlayDamageShake);
    }
    RemoveFromMainStack();
}

void CameraController::AddOverlayCamera(Camera* camera) {
    if (!playerCam || !camera) return;
    for (auto& c : playerCam->cameraStack)
        if (c.get() == camera) return;
    playerCam->cameraStack.emplace_back(camera);
}

void CameraController::RemoveFromMainStack() {
    // Empties the whole stack, including any camera that was not added by AddOverlayCamera.
    if (playerCam) playerCam->cameraStack.clear();
}

void CameraController::CullingLayerDistance() {
    if (!playerCam) return;
    playerCam->layerCullDistances.fill(1000);
    // An index outside 0 to 31 leaves every layer at 1000 and keeps the write inside the array.
    if (dynamicLayerIndex >= 0 && dynamicLayerIndex < 32)
        playerCam->layerCullDistances[static_cast<std::size_t>(dynamicLayerIndex)] =
            dynamicObjectCullDistance;
    playerCam->layerCullSpherical = true;
}

void CameraController::SetTarget(Transform* newTarget, bool onlyRotateY) {
    if (isDead) return;
    target = newTarget;
    isOnlyRotateY = onlyRotateY;
}

void CameraController::DoToDefault() {
    if (playerCam) Tweens::LocalRotate(playerCam->transform(), Vector3(kPlayPitch, 0, 0), kToDefaultTime);
    if (shadow) engine::RenderTweens::Fade(shadow.get(), 0, kToDefaultTime);
}

void CameraController::PlayDamageShake() {
    if (isDead || !shakeTrs) return;
    if (damageShakeTween) {
        // The running shake is finished before a new one starts, so that the new one does not take
        // a half-tilted pose as its base and let the tilt build up over quick hits.
        damageShakeTween.Complete();
        damageShakeTween.Kill();
    }
    damageShakeTween = Tweens::ShakeRotation(shakeTrs.get(), shakeDuration, Vector3::one * shakeStrength,
                                             shakeVibrato, shakeRandomness, false, shakeFadeOut);
}

void CameraController::OnPLayerDie(UnitController*) {
    TriggerDeathCamera();
}

void CameraController::TriggerDeathCamera() {
    // The fall begins once; a second call would restart it from a half-fallen pose.
    if (isDead) return;
    isDead = true;
    target = nullptr;
    startDeathPosition = transform()->localPosition();
    startDeathRotation = transform()->localRotation();
    // Measured from the rest position, not from the current one: a rest height of 1.6 with an
    // offset of -1.5 ends at 0.1.
    targetDeathPosition = localInitialPosition + Vector3(0, deathHeightOffset, 0);
    targetDeathRotation = Quaternion::Euler(deathRotationEuler);
    deathTimeCounter = 0;
}

// LateUpdate reads and writes local rotations, so the world offset is turned into the parent's
// axes first. The target must not be null; LateUpdate checks it before calling.
Vector3 CameraController::TargetInParentSpace() const {
    const Vector3 v = target->position() - transform()->position();
    Transform* parent = transform()->parent();
    return parent ? parent->InverseTransformDirection(v) : v;
}

void CameraController::LateUpdate() {
    // The share of the remaining angle covered in this frame: at 60 frames a second and speed 5 it
    // is about 0.083, so the turn slows as it nears its goal.
    const float step = Time::deltaTime * rotationSpeed;
    if (isDead) {
        DeathFallStep();
        return;
    }
    if (!target) {
        transform()->SetLocalRotation(
            Quaternion::Slerp(transform()->localRotation(), localInitialRotation, step));
        return;
    }
    const Vector3 v = TargetInParentSpace();
    if (isOnlyRotateY) {
        // A target almost straight above or below gives no usable yaw, so the camera holds still.
        // The limit is a squared distance, about 0.03 units.
        if (v.x * v.x + v.z * v.z <= 0.001f) return;
        // x comes first because yaw is measured from the z axis: (1, 0, 1) gives 45 degrees, and
        // (-1, 0, 0) gives -90, clamped to -60 at the default limit.
        const float yaw =
            Mathf::Clamp(NormalizeAngle(Mathf::Atan2(v.x, v.z) * Mathf::Rad2Deg), -maxYawAngle, maxYawAngle);
        // Keeps the rest pitch, so the target's height does not tilt the view in this mode.
        const float pitch = localInitialRotation.eulerAngles().x;
        transform()->SetLocalRotation(
            Quaternion::Slerp(transform()->localRotation(), Quaternion::Euler(pitch, yaw, 0), step));
        return;
    }
    // A zero offset has no direction to look along.
    if (v == Vector3::zero) return;
    const Vector3 e = Quaternion::LookRotation(v).eulerAngles();
    // An angle of 300 has to become -60 before the clamp, which then gives -45 at the default
    // limit; clamped directly it would end at +45.
    const float pitch = Mathf::Clamp(NormalizeAngle(e.x), -maxPitchAngle, maxPitchAngle);
    const float yaw = Mathf::Clamp(NormalizeAngle(e.y), -maxYawAngle, maxYawAngle);
    transform()->SetLocalRotation(
        Quaternion::Slerp(transform()->localRotation(), Quaternion::Euler(pitch, yaw, 0), step));
}

void CameraController::DeathFallStep() {
    // Once the time is up the exact end pose is written on every frame, which leaves no trace of
    // the rattle. A duration of 0 lands here on the first step.
    if (deathTimeCounter >= deathFallDuration) {
        transform()->SetLocalPosition(targetDeathPosition);
        transform()->SetLocalRotation(targetDeathRotation);
        return;
    }
    deathTimeCounter += Time::deltaTime;
    const float c = DeathFallCurve(deathFallDuration > 0 ? deathTimeCounter / deathFallDuration : 1);
    transform()->SetLocalPosition(startDeathPosition +
                                  (targetDeathPosition - startDeathPosition) * Mathf::Clamp01(c));
    const Quaternion r = Quaternion::Slerp(startDeathRotation, targetDeathRotation, c);
    const float s = static_cast<float>(Time::time()) * rattleSpeed + perlinNoiseOffset;
    // The two samples run along different axes of the noise, so pitch and roll wobble
    // independently.
    const float p = PerlinNoise(s, 0), q = PerlinNoise(0, s);
    // The rattle dies out as the fall completes. Halfway through, with a magnitude of 5, a is 2.5,
    // and since the noise is centred by subtracting 0.5 each angle stays within 1.25 degrees.
    const float a = (1 - c) * rattleMagnitude;
    transform()->SetLocalRotation(r * Quaternion::Euler(a * (p - 0.5f), 0, a * (q - 0.5f)));
}
