#pragma once
// A clip: keyframed local position, rotation and scale of the animator's object and its descendants,
// and events on its timeline. Document form:
//
//   {"type": "AnimationClip", "fields": {"length": 1, "frameRate": 30, "loop": false,
//     "curves": [{"path": "Arm/Hitbox",
//                 "position": [{"time": 0, "value": [0, 1, 0]}, {"time": 0.5, "value": [1, 1, 0]}],
//                 "euler": [{"time": 0, "value": [0, 0, 0]}], "rotation": [...], "scale": [...]}],
//     "events": [{"time": 0.4, "functionName": "OnHit", "intParameter": 2}]}}
//
// A path is a '/'-separated path of child names below the animator's object ("" is the object itself).
// Keys interpolate linearly, or as a cubic Hermite curve where a key gives "inTangent"/"outTangent"
// (units per second). Euler keys (degrees) interpolate angle by angle, so 0 to 360 is a full turn;
// quaternion keys ("rotation", [x, y, z, w]) take the shorter arc. Euler keys win over quaternion keys
// on the same path. A clip's name is its catalogue key (or the name given in code); overrides find clips
// by it. An absent or zero length is the time of the last key or event.
#include "engine/anim/AnimationEvent.h"
#include "engine/content/DataAsset.h"
#include "engine/content/Registry.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine {

class Archive;

struct Vector3Key {
    float time = 0;
    Vector3 value;
    Vector3 inTangent;
    Vector3 outTangent;
    bool hasTangents = false;

    void Visit(Archive& a);
};

struct QuaternionKey {
    float time = 0;
    Quaternion value = Quaternion::identity;

    void Visit(Archive& a) { a("time", time)("value", value); }
};

struct TransformCurve {
    std::string path;
    std::vector<Vector3Key> position;
    std::vector<QuaternionKey> rotation;
    std::vector<Vector3Key> euler;
    std::vector<Vector3Key> scale;

    bool HasPosition() const { return !position.empty(); }
    bool HasRotation() const { return !euler.empty() || !rotation.empty(); }
    bool HasScale() const { return !scale.empty(); }
    Vector3 Position(float t) const;
    Quaternion Rotation(float t) const;
    Vector3 Scale(float t) const;

    void Visit(Archive& a) {
        a("path", path)("position", position)("rotation", rotation)("euler", euler)("scale", scale);
    }
};

class AnimationClip : public DataAsset {
public:
    DATA_ASSET_TYPE(AnimationClip)

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName) { SetName(std::move(clipName)); }

    float length = 0;
    float frameRate = 60;
    bool loop = false;
    std::vector<TransformCurve> curves; // keys in time order (the Add* calls and reading keep them so)
    std::vector<AnimationEvent> events; // in time order

    bool isLooping() const { return loop; }
    bool empty() const { return curves.empty(); }

    // Building in code: each call keeps the keys sorted and stretches the length to cover the key.
    void AddPositionKey(const std::string& path, float time, const Vector3& value);
    void AddEulerKey(const std::string& path, float time, const Vector3& degrees);
    void AddRotationKey(const std::string& path, float time, const Quaternion& value);
    void AddScaleKey(const std::string& path, float time, const Vector3& value);
    void AddEvent(AnimationEvent e);
    // The curve of `path`, made when missing.
    TransformCurve& Curve(const std::string& path);
    const TransformCurve* FindCurve(const std::string& path) const;
    // Sorts keys and events by time, and sets a missing length from them.
    void Prepare();

    // Clip time of `time` (seconds since the start, any number of loops): wrapped when looping,
    // clamped to [0, length] otherwise.
    float WrapTime(double time, bool looping) const;
    // The events playback reached going from `from` to `to` (seconds since the start, loops counted;
    // looping: on every loop), in playback order: those in (from, to], or [from, to] with includeStart
    // (a state just entered fires its events at its start time). Reverse playback (to < from) takes
    // [to, from), latest first.
    void CollectEvents(double from, double to, bool looping, std::vector<const AnimationEvent*>& out,
                       bool includeStart = false) const;

    void Visit(Archive& a) override;
};

} // namespace engine
