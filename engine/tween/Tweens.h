#pragma once
// Creating and controlling tweens. Every tween first updates on the tween stage after its creation; the
// stage runs once a frame, after routines.
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>

namespace engine {

class Object;
class Transform;

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, int> ||
    std::same_as<T, Vector2> || std::same_as<T, Vector3> || std::same_as<T, Vector4> ||
    std::same_as<T, Quaternion> || std::same_as<T, Color>;

enum class RotateMode {
    Fast,          // each euler angle takes its shortest way to the end
    FastBeyond360, // euler angles move by the full difference (a 360 turns once around)
};

struct Tweens {
    // Tweens whatever `getter` and `setter` reach, from the value read when the tween starts (after its
    // delay) to `endValue`. Quaternions take the shortest arc.
    template <TweenValue T>
    static Tween To(std::function<std::type_identity_t<T>()> getter,
                    std::function<void(std::type_identity_t<T>)> setter, T endValue, float duration);
    // The same, with a target: killed when the target is destroyed, found by Kill(target).
    template <TweenValue T>
    static Tween ToTarget(Object* target, std::function<std::type_identity_t<T>()> getter,
                          std::function<void(std::type_identity_t<T>)> setter, T endValue, float duration);
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls `fn` once `delay` seconds have passed (at the end of every loop, when looped).
    static Tween DelayedCall(float delay, TweenCallback fn, bool ignoreTimeScale = false);
    static engine::Sequence Sequence();

    // Kills every tween whose target or link is `target` and returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    // Completes every tween whose target or link is `target` and returns how many.
    static int Complete(const Object* target);
    static int KillAll(bool complete = false);
    // Whether a tween whose target or link is `target` is alive and not complete.
    static bool IsTweening(const Object* target);
    // Tweens alive outside sequences (a sequence counts once).
    static int ActiveCount();
    // The tween stage: advances scaled tweens by Time::deltaTime and unscaled ones by
    // Time::unscaledDeltaTime.
    static void Update();

    // Transform tweens: their target is the transform. Positions, rotations and scales read as they are
    // when the tween starts. Single-axis tweens leave the other axes to whoever else moves them.
    static Tween Move(Transform* t, const Vector3& end, float duration, bool snapping = false);
    static Tween MoveX(Transform* t, float end, float duration, bool snapping = false);
    static Tween MoveY(Transform* t, float end, float duration, bool snapping = false);
    static Tween MoveZ(Transform* t, float end, float duration, bool snapping = false);
    static Tween LocalMove(Transform* t, const Vector3& end, float duration, bool snapping = false);
    static Tween LocalMoveX(Transform* t, float end, float duration, bool snapping = false);
    static Tween LocalMoveY(Transform* t, float end, float duration, bool snapping = false);
    static Tween LocalMoveZ(Transform* t, float end, float duration, bool snapping = false);
    // Euler angles in degrees.
    static Tween Rotate(Transform* t, const Vector3& end, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform* t, const Vector3& end, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween RotateQuaternion(Transform* t, const Quaternion& end, float duration);
    static Tween LocalRotateQuaternion(Transform* t, const Quaternion& end, float duration);
    // Turns the forward axis towards a world point (read when the tween starts).
    static Tween LookAt(Transform* t, const Vector3& towards, float duration,
                        const Vector3& up = Vector3::up);
    // Local scale.
    static Tween Scale(Transform* t, const Vector3& end, float duration);
    static Tween Scale(Transform* t, float end, float duration);
    static Tween ScaleX(Transform* t, float end, float duration);
    static Tween ScaleY(Transform* t, float end, float duration);
    static Tween ScaleZ(Transform* t, float end, float duration);
    // World position along an arc of `numJumps` hops of height `jumpPower`.
    static Tween Jump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration,
                      bool snapping = false);

    // Punches swing around the start value towards `punch` (and back by `elasticity` of it, 0..1),
    // `vibrato` swings a second, dying out to end exactly at the start value. Local position, local
    // scale, local rotation (euler degrees).
    static Tween PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                            float elasticity = 1);
    static Tween PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    // Shakes move between random offsets within `strength` (per axis), `vibrato` offsets a second, each
    // turning back from the last by up to `randomness` degrees (0..180); the offsets shrink to nothing
    // when `fadeOut`, and the tween ends exactly at the start value. Random numbers come from Random.
    static Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, float strength = 90, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato = 10,
                            float randomness = 90, bool snapping = false, bool fadeOut = true);
};

} // namespace engine
