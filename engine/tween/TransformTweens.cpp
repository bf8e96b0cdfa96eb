/*
 * Builds and runs the tweens that move, turn, scale, jump, punch and shake a Transform. The public
 * Tweens functions pass through small factories to Make, which registers a TransformCore and lets
 * the factory fill in its settings. Startup then captures the transform's current state and works
 * out the end, the change or the shake points, and Apply turns progress into a value and writes it
 * back. Startup has to run before Apply, which reads what it stored. A null transform gives a
 * warning and an empty Tween.
 */
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace detail {
namespace {

// Selects the branch in Startup, Apply and the read and write helpers. A new value needs a case in
// Apply, which has no default, and a check that the helpers' defaults, the local position and
// local rotation, suit it.
enum class Property {
    Position,
    LocalPosition,
    Euler,
    LocalEuler,
    Rotation,
    LocalRotation,
    LookAt,
    LocalScale,
    Jump,
    PunchPosition,
    PunchScale,
    PunchRotation,
    ShakePosition,
    ShakeScale,
    ShakeRotation,
};

Vector3 Snap(Vector3 v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
}

// One arc of height 1 per jump, over the uneased progress.
float JumpHeight(float raw, int jumps) {
    // Both ends return exactly 0, so the jump starts and lands on the straight path. Between them,
    // raw 0.375 with 2 jumps gives 0.75, which is 0.75 into the first arc and a height of 4 * 0.75
    // * 0.25 = 0.75.
    if (raw <= 0 || raw >= 1) return 0;
    float u = raw * static_cast<float>(jumps);
    u -= std::floor(u);
    return 4.0f * u * (1.0f - u);
}

// One core serves every property, so each tween uses only some of the fields: vectors work with
// start, end and change, rotations with startQ, endQ, degrees and axisQ, shakes with points.
struct TransformCore final : TweenCore {
    Vector3 ReadVector(const Transform& t) const {
        switch (property) {
        case Property::Position:
        case Property::Jump:
            return t.position();
        case Property::LocalScale:
        case Property::PunchScale:
        case Property::ShakeScale:
            return t.localScale();
        case Property::Euler:
            return t.eulerAngles();
        case Property::LocalEuler:
            return t.localEulerAngles();
        default:
            return t.localPosition();
        }
    }

    // Punch and shake rotations read the local rotation because Apply writes them back with
    // SetLocalRotation.
    Quaternion ReadRotation(const Transform& t) const {
        return property == Property::Rotation || property == Property::LookAt ? t.rotation()
                                                                              : t.localRotation();
    }

    void Startup() override {
        Transform* t = transform.get();
        if (!t) return;
        switch (property) {
        case Property::Rotation:
        case Property::LocalRotation:
        case Property::LookAt:
        case Property::PunchRotation:
        case Property::ShakeRotation: {
            startQ = ReadRotation(*t);
            if (property == Property::LookAt) {
                // For LookAt, `given` is a world point. The direction is taken once, here, so
                // later movement of the object doesn't alter the goal. A point at the object's own
                // position has no direction, and the current rotation is kept.
                Vector3 dir = given - t->position();
                endQ = dir.sqrMagnitude() > 0 ? Quaternion::LookRotation(dir, up) : startQ;
            } else {
                // Multiplying on the right makes a relative turn act about the object's own,
                // already rotated axes.
                endQ = relative ? startQ * givenQ : givenQ;
            }
            if (property == Property::ShakeRotation) MakeShake();
            // The turn that leads from startQ to endQ, so startQ * d equals endQ.
            Quaternion d = Quaternion::Normalize(Quaternion::Inverse(startQ) * endQ);
            // A quaternion and its negative are the same rotation, and a negative w means an angle
            // above 180 degrees. Flipping the signs picks the short way: 270 degrees one way
            // becomes 90 the other.
            if (d.w < 0) d = {-d.x, -d.y, -d.z, -d.w};
            // An angle and an axis let Apply scale the turn by any factor, including those below 0
            // or above 1 that overshooting eases and loop offsets produce.
            d.ToAngleAxis(degrees, axisQ);
            return;
        }
        default:
            break;
        }
        start = ReadVector(*t);
        // A punch swings around its start and comes back to it, so it needs no end or change.
        if (property == Property::PunchPosition || property == Property::PunchScale) return;
        if (property == Property::ShakePosition || property == Property::ShakeScale) {
            MakeShake();
            return;
        }
        if (property == Property::Euler || property == Property::LocalEuler) {
            // A relative turn or FastBeyond360 keeps the full difference, so 720 means two whole
            // turns. Otherwise each axis goes the short way: from 350 to 10 the change is +20 and
            // the end 370, where FastBeyond360 would go back by 340.
            if (relative || mode == RotateMode::FastBeyond360) {
                change = relative ? given : given - start;
            } else {
                change = {Mathf::DeltaAngle(start.x, given.x), Mathf::DeltaAngle(start.y, given.y),
                          Mathf::DeltaAngle(start.z, given.z)};
            }
            end = start + change;
            return;
        }
        if (axis < 0) {
            end = relative ? start + given : given;
        } else {
            // The other two components keep their start value, which leaves their change at zero.
            end = start;
            end[axis] = relative ? start[axis] + given[axis] : given[axis];
        }
        change = end - start;
    }

    // Waypoints of a shake: zero, random offsets that turn back by up to `randomness`, zero.
    void MakeShake() {
        // Vibrato counts segments per second: 10 over 0.5 seconds gives 5 segments and 6 points.
        // At least 2 are kept so that there is one point between the resting ends.
        const int segments = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
        const float spread = std::clamp(randomness, 0.0f, 180.0f);
        // The loop below fills only the inner points, so the first and last stay zero and the
        // shake begins and ends at rest.
        points.assign(static_cast<std::size_t>(segments) + 1, Vector3::zero);
        Vector3 dir = Random::onUnitSphere();
        for (int k = 1; k < segments; ++k) {
            if (k > 1) {
                // A cross product with a random direction gives a random axis at right angles to
                // dir. It vanishes when the two are parallel, so up is tried next, and right
                // covers a dir that is itself vertical.
                Vector3 axisOfTurn = Vector3::Cross(dir, Random::onUnitSphere());
                if (axisOfTurn.sqrMagnitude() < 1e-8f) axisOfTurn = Vector3::Cross(dir, Vector3::up);
                if (axisOfTurn.sqrMagnitude() < 1e-8f) axisOfTurn = Vector3::right;
                // Each point swings to the opposite side of the last, then strays by up to
                // `spread` degrees. A spread of 0 shakes back and forth along one line; 180 allows
                // any turn.
                dir = Quaternion::AngleAxis(Random::Range(-spread, spread), axisOfTurn) * -dir;
            }
            // With 5 segments the inner points fade through 0.8, 0.6, 0.4 and 0.2.
            const float fade =
                fadeOut ? static_cast<float>(segments - k) / static_cast<float>(segments) : 1.0f;
            Vector3 offset = Vector3::Scale(dir, shakeStrength) * fade;
            points[static_cast<std::size_t>(k)] = snapping ? Snap(offset) : offset;
        }
    }

    Vector3 ShakeOffset(float f) const {
        // Relies on MakeShake having left at least three points. With 6 points, f 0.5 gives u 2.5,
        // halfway between points 2 and 3. At f 1, u is 5 and k is capped at 4, so points[k + 1]
        // stays in range and the last point is reached.
        const float u = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
        const std::size_t k = std::min(static_cast<std::size_t>(u), points.size() - 2);
        return Vector3::LerpUnclamped(points[k], points[k + 1], u - static_cast<float>(k));
    }

    // A sine wave along `given` that dies away linearly. With one swing and elasticity 1, f 0.25
    // gives 0.75 of the punch and f 0.75 gives -0.25 of it. Elasticity scales only the swing to
    // the far side, so 0 leaves just the pushes along `given`.
    Vector3 PunchOffset(float f) const {
        f = std::clamp(f, 0.0f, 1.0f);
        const float swings = std::max(1.0f, static_cast<float>(vibrato * duration));
        float wave = std::sin(2.0f * Mathf::PI * swings * f);
        if (wave < 0) wave *= std::clamp(elasticity, 0.0f, 1.0f);
        return given * (wave * (1.0f - f));
    }

    void Apply(float eased, float raw, double loopOffset) override {
        Transform* t = transform.get();
        if (!t) return;
        // Adding loopOffset carries the motion on past the end: eased 0.5 with an offset of 2
        // lands at start + change * 2.5.
        const float f = static_cast<float>(eased + loopOffset);
        // The exact comparisons let the stored end and start be written as they are, free of the
        // rounding in start + change * f.
        const bool atEnd = f == 1.0f;
        const bool atStart = f == 0.0f;
        switch (property) {
        case Property::Position:
        case Property::LocalPosition:
        case Property::LocalScale: {
            Vector3 v = atEnd ? end : (atStart ? start : start + change * f);
            if (snapping) v = Snap(v);
            // A single-axis tween reads the vector again and replaces one component, so tweens of
            // x and y can run on the same transform together. Snapping came first, so the other
            // components aren't rounded.
            if (axis >= 0) {
                Vector3 current = ReadVector(*t);
                current[axis] = v[axis];
                v = current;
            }
            WriteVector(*t, v);
            return;
        }
        case Property::Jump: {
            Vector3 v = atEnd ? end : (atStart ? start : start + change * f);
            // The arc follows raw progress while the travel follows the eased one, so an ease
            // changes the path along the ground and not the rhythm of the jumps. With jumpPower 2
            // and 2 jumps, raw 0.25 is the top of the first arc and adds 2 to y.
            v.y += jumpPower * JumpHeight(raw, jumps);
            WriteVector(*t, snapping ? Snap(v) : v);
            return;
        }
        case Property::Euler:
        case Property::LocalEuler: {
            // Angles are interpolated before the quaternion is built, because a quaternion can't
            // hold more than one turn and a change of 720 would be lost.
            Quaternion q = Quaternion::Euler(atEnd ? end : (atStart ? start : start + change * f));
            if (property == Property::Euler)
                t->SetRotation(q);
            else
                t->SetLocalRotation(q);
            return;
        }
        case Property::Rotation:
        case Property::LocalRotation:
        case Property::LookAt: {
            // Takes a fraction of the captured turn: 90 degrees at f 1.1 gives 99 about the same
            // axis.
            Quaternion q =
                atEnd ? endQ : (atStart ? startQ : startQ * Quaternion::AngleAxis(degrees * f, axisQ));
            if (property == Property::LocalRotation)
                t->SetLocalRotation(q);
            else
                t->SetRotation(q);
            return;
        }
        case Property::PunchPosition:
            // Punches and shakes use `eased` without loopOffset, so each loop plays around the
            // same start. At or past either end the start itself is written, leaving no residue.
            t->SetLocalPosition(eased >= 1 || eased <= 0 ? start : start + PunchOffset(eased));
            return;
        case Property::PunchScale:
            t->SetLocalScale(eased >= 1 || eased <= 0 ? start : start + PunchOffset(eased));
            return;
        case Property::PunchRotation:
            t->SetLocalRotation(eased >= 1 || eased <= 0 ? startQ
                                                         : startQ * Quaternion::Euler(PunchOffset(eased)));
            // The offset is read as Euler angles in degrees and applied about the object's own
            // axes, as in the shake below.
            return;
        case Property::ShakePosition:
            t->SetLocalPosition(eased >= 1 || eased <= 0 ? start : start + ShakeOffset(eased));
            return;
        case Property::ShakeScale:
            t->SetLocalScale(eased >= 1 || eased <= 0 ? start : start + ShakeOffset(eased));
            return;
        case Property::ShakeRotation:
            t->SetLocalRotation(eased >= 1 || eased <= 0 ? startQ
                                                         : startQ * Quaternion::Euler(ShakeOffset(eased)));
            return;
        }
    }

    // Must name the same vector as ReadVector for the properties that reach it, since the
    // single-axis path reads, changes one component and writes back.
    void WriteVector(Transform& t, const Vector3& v) const {
        switch (property) {
        case Property::Position:
        case Property::Jump:
            t.SetPosition(v);
            return;
        case Property::LocalScale:
            t.SetLocalScale(v);
            return;
        default:
            t.SetLocalPosition(v);
            return;
        }
    }

    // Looked up anew in Startup and in each Apply, which do nothing once it yields null.
    Ref<Transform> transform;
    Property property = Property::LocalPosition;
    int axis = -1; // -1: all three
    bool snapping = false;
    RotateMode mode = RotateMode::Fast;
    Vector3 given; // end value, punch, or look-at point
    Quaternion givenQ;
    Vector3 start, end, change;
    Quaternion startQ, endQ;
    // Together with degrees, the turn from startQ to endQ that Startup worked out.
    Vector3 axisQ = Vector3::right;
    float degrees = 0;
    Vector3 up = Vector3::up;
    // Swings of a punch, or segments of a shake, per second of duration.
    int vibrato = 10;
    float elasticity = 1;
    // In degrees; clamped to 0 to 180 when the shake is built.
    float randomness = 90;
    bool fadeOut = true;
    Vector3 shakeStrength;
    std::vector<Vector3> points;
    float jumpPower = 0;
    int jumps = 1;
};

// Returns null when there is no transform, so callers test the result before they set anything on
// it. The pointer doesn't own the core: ownership goes to Register, and the cast relies on
// Register returning that same core.
TransformCore* Make(Transform* t, Property property, float duration) {
    if (!t) {
        Log::Warning("tween: a transform tween needs a transform");
        return nullptr;
    }
    auto core = std::make_unique<TransformCore>();
    core->transform = t;
    core->target = t;
    core->subject = t;
    core->subjectIsTarget = true;
    core->property = property;
    core->duration = std::max(0.0f, duration);
    return static_cast<TransformCore*>(Register(std::move(core)));
}

Tween Handle(TransformCore* c) {
    return c ? c->Handle() : Tween();
}

Tween Vector(Transform* t, Property p, const Vector3& end, float duration, int axis, bool snapping) {
    TransformCore* c = Make(t, p, duration);
    if (c) {
        c->given = end;
        c->axis = axis;
        c->snapping = snapping;
    }
    return Handle(c);
}

Tween Axis(Transform* t, Property p, int axis, float end, float duration, bool snapping) {
    Vector3 v;
    // Only this component is read later, since Startup and Apply look at given[axis] alone when an
    // axis is set.
    v[axis] = end;
    return Vector(t, p, v, duration, axis, snapping);
}

Tween Euler(Transform* t, Property p, const Vector3& end, float duration, RotateMode mode) {
    TransformCore* c = Make(t, p, duration);
    if (c) {
        c->given = end;
        c->mode = mode;
    }
    return Handle(c);
}

Tween Turn(Transform* t, Property p, const Quaternion& end, float duration) {
    TransformCore* c = Make(t, p, duration);
    if (c) c->givenQ = end;
    return Handle(c);
}

Tween Punch(Transform* t, Property p, const Vector3& punch, float duration, int vibrato, float elasticity) {
    TransformCore* c = Make(t, p, duration);
    if (c) {
        c->given = punch;
        // Zero still gives movement: PunchOffset plays at least one swing, as MakeShake keeps at
        // least two segments.
        c->vibrato = std::max(0, vibrato);
        c->elasticity = elasticity;
    }
    return Handle(c);
}

Tween Shake(Transform* t, Property p, float duration, const Vector3& strength, int vibrato, float randomness,
            bool snapping, bool fadeOut) {
    TransformCore* c = Make(t, p, duration);
    if (c) {
        c->shakeStrength = strength;
        c->vibrato = std::max(0, vibrato);
        c->randomness = randomness;
        c->snapping = snapping;
        c->fadeOut = fadeOut;
    }
    return Handle(c);
}

} // namespace
} // namespace detail

using detail::Property;

Tween Tweens::Move(Transform* t, const Vector3& end, float duration, bool snapping) {
    return detail::Vector(t, Property::Position, end, duration, -1, snapping);
}
// Axis indices 0, 1 and 2 stand for x, y and z, here and in the functions below; -1 means the
// whole vector.
Tween Tweens::MoveX(Transform* t, float end, float duration, bool snapping) {
    return detail::Axis(t, Property::Position, 0, end, duration, snapping);
}
Tween Tweens::MoveY(Transform* t, float end, float duration, bool snapping) {
    return detail::Axis(t, Property::Position, 1, end, duration, snapping);
}
Tween Tweens::MoveZ(Transform* t, float end, float duration, bool snapping) {
    return detail::Axis(t, Property::Position, 2, end, duration, snapping);
}
Tween Tweens::LocalMove(Transform* t, const Vector3& end, float duration, bool snapping) {
    return detail::Vector(t, Property::LocalPosition, end, duration, -1, snapping);
}
Tween Tweens::LocalMoveX(Transform* t, float end, float duration, bool snapping) {
    return detail::Axis(t, Property::LocalPosition, 0, end, duration, snapping);
}
Tween Tweens::LocalMoveY(Transform* t, float end, float duration, bool snapping) {
    return detail::Axis(t, Property::LocalPosition, 1, end, duration, snapping);
}
Tween Tweens::LocalMoveZ(Transform* t, float end, float duration, bool snapping) {
    return detail::Axis(t, Property::LocalPosition, 2, end, duration, snapping);
}

Tween Tweens::Rotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
    return detail::Euler(t, Property::Euler, end, duration, mode);
}
Tween Tweens::LocalRotate(Transform* t, const Vector3& end, float duration, RotateMode mode) {
    return detail::Euler(t, Property::LocalEuler, end, duration, mode);
}
// Goes the short way round, never more than 180 degrees. For whole turns, use Rotate with
// FastBeyond360.
Tween Tweens::RotateQuaternion(Transform* t, const Quaternion& end, float duration) {
    return detail::Turn(t, Property::Rotation, end, duration);
}
Tween Tweens::LocalRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
    return detail::Turn(t, Property::LocalRotation, end, duration);
}
Tween Tweens::LookAt(Transform* t, const Vector3& towards, float duration, const Vector3& up) {
    detail::TransformCore* c = detail::Make(t, Property::LookAt, duration);
    if (c) {
        // The point is kept as it is, because the rotation towards it depends on where the object
        // stands at Startup.
        c->given = towards;
        c->up = up;
    }
    return detail::Handle(c);
}

Tween Tweens::Scale(Transform* t, const Vector3& end, float duration) {
    return detail::Vector(t, Property::LocalScale, end, duration, -1, false);
}
Tween Tweens::Scale(Transform* t, float end, float duration) {
    return detail::Vector(t, Property::LocalScale, Vector3(end, end, end), duration, -1, false);
}
Tween Tweens::ScaleX(Transform* t, float end, float duration) {
    return detail::Axis(t, Property::LocalScale, 0, end, duration, false);
}
Tween Tweens::ScaleY(Transform* t, float end, float duration) {
    return detail::Axis(t, Property::LocalScale, 1, end, duration, false);
}
Tween Tweens::ScaleZ(Transform* t, float end, float duration) {
    return detail::Axis(t, Property::LocalScale, 2, end, duration, false);
}

Tween Tweens::Jump(Transform* t, const Vector3& end, float jumpPower, int numJumps, float duration,
                   bool snapping) {
    detail::TransformCore* c = detail::Make(t, Property::Jump, duration);
    if (c) {
        c->given = end;
        c->jumpPower = jumpPower;
        // With zero jumps the arc would be flat, so at least one is made.
        c->jumps = std::max(1, numJumps);
        c->snapping = snapping;
    }
    return detail::Handle(c);
}

Tween Tweens::PunchPosition(Transform* t, const Vector3& punch, float duration, int vibrato,
                            float elasticity) {
    return detail::Punch(t, Property::PunchPosition, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform* t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return detail::Punch(t, Property::PunchScale, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform* t, const Vector3& punch, float duration, int vibrato,
                            float elasticity) {
    return detail::Punch(t, Property::PunchRotation, punch, duration, vibrato, elasticity);
}

// Uses the same strength on all three axes; the vector overload can hold an axis still with a 0.
Tween Tweens::ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                         fadeOut);
}
Tween Tweens::ShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    return detail::Shake(t, Property::ShakePosition, duration, strength, vibrato, randomness, snapping,
                         fadeOut);
}
Tween Tweens::ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut) {
    return ShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                         fadeOut);
}
// Strength is in degrees about each axis, and snapping rounds the offsets to whole degrees.
Tween Tweens::ShakeRotation(Transform* t, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    return detail::Shake(t, Property::ShakeRotation, duration, strength, vibrato, randomness, snapping,
                         fadeOut);
}
Tween Tweens::ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                         bool snapping, bool fadeOut) {
    return ShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                      fadeOut);
}
// Offsets are added to the starting local scale. Snapping rounds them to whole units, so a
// strength of 0.4 with snapping on shows no shake.
Tween Tweens::ShakeScale(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness,
                         bool snapping, bool fadeOut) {
    return detail::Shake(t, Property::ShakeScale, duration, strength, vibrato, randomness, snapping, fadeOut);
}

} // namespace engine
