/*
 * Samples keyframed transform curves at a given time and finds the events that playback has
 * passed. The Add calls insert each key in time order, and Visit runs Prepare after reading to
 * sort everything at once. The binary search behind Position, Rotation and Scale relies on that
 * order, so code that fills the vectors itself has to call Prepare. WrapTime turns running
 * playback time into the clip time the samplers take, while CollectEvents works on the unwrapped
 * time so that it can tell loops apart.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/content/Archive.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

REGISTER_DATA_ASSET(AnimationClip);

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool IsSet(const Vector3& v) {
    return !std::isnan(v.x);
}

template <class K> bool ByTime(const K& a, const K& b) {
    return a.time < b.time;
}

// Index of the last key at or before t (keys sorted, non-empty); -1 before the first.
template <class K> int KeyBefore(const std::vector<K>& keys, float t) {
    // The search finds the first key after t, and one step back is the key wanted: keys at 0, 0.5
    // and 1 with t = 0.5 give 2 - 1 = 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

// Times outside the keys hold the first or last value; nothing is extrapolated.
Vector3 Evaluate(const std::vector<Vector3Key>& keys, float t, const Vector3& fallback) {
    if (keys.empty()) return fallback;
    int i = KeyBefore(keys, t);
    if (i < 0) return keys.front().value;
    if (i >= static_cast<int>(keys.size()) - 1) return keys.back().value;
    const Vector3Key& a = keys[i];
    const Vector3Key& b = keys[i + 1];
    const float span = b.time - a.time;
    // Sorted keys always give a positive span here, since b lies after t; the check keeps unsorted
    // ones from dividing by zero.
    if (span <= 0) return b.value;
    const float s = (t - a.time) / span;
    if (!a.hasTangents && !b.hasTangents) return Vector3::LerpUnclamped(a.value, b.value, s);
    // Cubic Hermite; a key without tangents takes the straight slope of the segment.
    const Vector3 slope = (b.value - a.value) / span;
    const Vector3 m0 = a.hasTangents ? a.outTangent : slope;
    const Vector3 m1 = b.hasTangents ? b.inTangent : slope;
    const float s2 = s * s, s3 = s2 * s;
    // At s = 0 only h00 is 1 and at s = 1 only h01 is, so the curve passes through both keys.
    // Tangents are per second, hence their factor span below.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return a.value * h00 + m0 * (h10 * span) + b.value * h01 + m1 * (h11 * span);
}

// A key at an already used time goes after the existing ones, so the latest added wins from that
// time on.
template <class K> void InsertSorted(std::vector<K>& keys, K key) {
    auto it = std::upper_bound(keys.begin(), keys.end(), key, ByTime<K>);
    keys.insert(it, std::move(key));
}

} // namespace

void Vector3Key::Visit(Archive& a) {
    a("time", time)("value", value);
    if (a.IsReading()) {
        // NaN marks a tangent the document leaves out. If just one of the two is given it serves
        // for both sides; if neither is, the key stays linear and both become zero.
        inTangent = outTangent = Vector3(kNaN, kNaN, kNaN);
        a("inTangent", inTangent)("outTangent", outTangent);
        hasTangents = IsSet(inTangent) || IsSet(outTangent);
        if (!IsSet(inTangent)) inTangent = hasTangents ? outTangent : Vector3::zero;
        if (!IsSet(outTangent)) outTangent = inTangent;
    } else if (hasTangents) {
        a("inTangent", inTangent)("outTangent", outTangent);
    }
}

Vector3 TransformCurve::Position(float t) const {
    return Evaluate(position, t, Vector3::zero);
}

Vector3 TransformCurve::Scale(float t) const {
    return Evaluate(scale, t, Vector3::one);
}

Quaternion TransformCurve::Rotation(float t) const {
    // Euler angles are interpolated before the conversion, which is what allows turns of more than
    // half a circle.
    if (!euler.empty()) return Quaternion::Euler(Evaluate(euler, t, Vector3::zero));
    if (rotation.empty()) return Quaternion::identity;
    int i = KeyBefore(rotation, t);
    if (i < 0) return rotation.front().value.normalized();
    if (i >= static_cast<int>(rotation.size()) - 1) return rotation.back().value.normalized();
    const QuaternionKey& a = rotation[i];
    const QuaternionKey& b = rotation[i + 1];
    const float span = b.time - a.time;
    if (span <= 0) return b.value.normalized();
    return Quaternion::Slerp(a.value.normalized(), b.value.normalized(), (t - a.time) / span);
}

// The reference points into curves, so adding another curve can invalidate it.
TransformCurve& AnimationClip::Curve(const std::string& path) {
    for (TransformCurve& c : curves)
        if (c.path == path) return c;
    curves.push_back(TransformCurve{path});
    return curves.back();
}

const TransformCurve* AnimationClip::FindCurve(const std::string& path) const {
    for (const TransformCurve& c : curves)
        if (c.path == path) return &c;
    return nullptr;
}

void AnimationClip::AddPositionKey(const std::string& path, float time, const Vector3& value) {
    InsertSorted(Curve(path).position, Vector3Key{time, value});
    length = std::max(length, time);
}

void AnimationClip::AddEulerKey(const std::string& path, float time, const Vector3& degrees) {
    InsertSorted(Curve(path).euler, Vector3Key{time, degrees});
    length = std::max(length, time);
}

void AnimationClip::AddRotationKey(const std::string& path, float time, const Quaternion& value) {
    InsertSorted(Curve(path).rotation, QuaternionKey{time, value});
    length = std::max(length, time);
}

void AnimationClip::AddScaleKey(const std::string& path, float time, const Vector3& value) {
    InsertSorted(Curve(path).scale, Vector3Key{time, value});
    length = std::max(length, time);
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // The time has to be read before e is moved from.
    length = std::max(length, e.time);
    InsertSorted(events, std::move(e));
}

// The stable sort keeps keys of equal time in their given order. A positive length is left alone
// even when keys lie beyond it; otherwise keys ending at 0.5 and an event at 0.4 give a length of
// 0.5.
void AnimationClip::Prepare() {
    float last = 0;
    auto sortKeys = [&last](auto& keys) {
        std::stable_sort(keys.begin(), keys.end(), ByTime<typename std::decay_t<decltype(keys)>::value_type>);
        if (!keys.empty()) last = std::max(last, keys.back().time);
    };
    for (TransformCurve& c : curves) {
        sortKeys(c.position);
        sortKeys(c.rotation);
        sortKeys(c.euler);
        sortKeys(c.scale);
    }
    sortKeys(events);
    if (!(length > 0)) length = last;
}

void AnimationClip::Visit(Archive& a) {
    a("length", length)("frameRate", frameRate)("loop", loop)("curves", curves)("events", events);
    if (a.IsReading() && !a.Failed()) {
        if (length < 0) return a.Fail("a clip's length must not be negative");
        Prepare();
    }
}

float AnimationClip::WrapTime(double time, bool looping) const {
    if (!(length > 0)) return 0;
    if (looping) {
        // fmod keeps the sign of time, so reverse playback needs the shift: -0.25 in a clip of
        // length 1 becomes 0.75. A time of exactly one length wraps to 0.
        double wrapped = std::fmod(time, static_cast<double>(length));
        if (wrapped < 0) wrapped += length;
        return static_cast<float>(wrapped);
    }
    return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(length)));
}

// The pointers added to out refer to this clip's events and last only while that vector is
// unchanged.
void AnimationClip::CollectEvents(double from, double to, bool looping,
                                  std::vector<const AnimationEvent*>& out, bool includeStart) const {
    if (events.empty() || (from == to && !includeStart)) return;
    const bool forward = to >= from;
    auto reached = [&](double t) {
        if (forward) return (includeStart ? t >= from : t > from) && t <= to;
        return (includeStart ? t <= from : t < from) && t >= to;
    };
    const std::size_t first = out.size();
    if (!looping || !(length > 0)) {
        for (const AnimationEvent& e : events)
            if (reached(e.time)) out.push_back(&e);
    } else {
        const double len = length;
        // Each loop the range touches is tried in turn. With length 1, an event at 0.4 and a step
        // from 0.9 to 1.5, loops 0 and 1 offer 0.4 and 1.4, and only 1.4 lies in the range.
        double startLoop = std::floor(std::min(from, to) / len),
               endLoop = std::floor(std::max(from, to) / len);
        // A huge step fires each event a bounded number of times.
        if (endLoop - startLoop > 16) startLoop = endLoop - 16;
        for (double k = startLoop; k <= endLoop; k += 1)
            for (const AnimationEvent& e : events)
                if (e.time <= len && reached(k * len + e.time)) out.push_back(&e);
    }
    // Only the entries added by this call are turned round; out may already hold others.
    if (!forward) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

} // namespace engine
