/*
 * Blends weighted clips and snapshots into one pose per bound transform and writes the result out.
 * A frame runs BeginFrame, then for each layer BeginLayer, the Add calls and EndLayer, and finally
 * Write. The Add calls only accumulate weighted sums in a binding's channels; EndLayer turns those
 * sums into the blended pose, which the next layer builds on. Bindings are addressed by index, and
 * snapshots store these indices too, so they stay meaningful only until the next Bind.
 */
#include "engine/anim/AnimationPose.h"

namespace engine {

// The old transforms keep whatever was last written to them; rest values are taken anew as paths
// are bound again.
void AnimationPose::Bind(Transform* rootTransform) {
    root = rootTransform;
    bindings.clear();
    byPath.clear();
}

// Returns an index and not a reference, because adding a binding can move the others. A path
// without a transform still gets a binding, so its index is stable if the object appears later.
int AnimationPose::Find(const std::string& path) {
    auto it = byPath.find(path);
    if (it != byPath.end()) {
        Binding& b = bindings[it->second];
        // A path not found yet (or whose object died) is looked up again.
        if (!b.target && root) {
            Transform* t = path.empty() ? root.get() : root->Find(path);
            if (t) {
                b.target = t;
                // The blended values are set along with the rest values because BeginFrame may
                // already have run for this frame.
                b.restPosition = b.position = t->localPosition();
                b.restRotation = b.rotation = t->localRotation();
                b.restScale = b.scale = t->localScale();
            }
        }
        return it->second;
    }
    Binding b;
    b.path = path;
    if (root) {
        Transform* t = path.empty() ? root.get() : root->Find(path);
        if (t) {
            b.target = t;
            b.restPosition = t->localPosition();
            b.restRotation = t->localRotation();
            b.restScale = t->localScale();
        }
    }
    // Without a target the rest values are still the defaults of Binding.
    b.position = b.restPosition;
    b.rotation = b.restRotation;
    b.scale = b.restScale;
    bindings.push_back(std::move(b));
    const int index = static_cast<int>(bindings.size()) - 1;
    byPath.emplace(path, index);
    return index;
}

void AnimationPose::BindClip(const AnimationClip& clip) {
    for (const TransformCurve& c : clip.curves) {
        Binding& b = bindings[Find(c.path)];
        // The flags are only ever added to, so a property once animated keeps being written, and
        // returns to rest when no source claims it.
        b.animPosition |= c.HasPosition();
        b.animRotation |= c.HasRotation();
        b.animScale |= c.HasScale();
    }
}

void AnimationPose::BeginFrame() {
    for (Binding& b : bindings) {
        b.position = b.restPosition;
        b.rotation = b.restRotation;
        b.scale = b.restScale;
    }
}

void AnimationPose::BeginLayer() {
    for (Binding& b : bindings) {
        for (Channel& c : b.layer)
            c = Channel{};
        b.layerTouched = false;
    }
}

void AnimationPose::AddRotation(Channel& c, Quaternion q, float w) {
    // Sums on one hemisphere, so q and -q add up instead of cancelling.
    if (c.weight > 0 && Quaternion::Dot(c.q, q) < 0) q = Quaternion(-q.x, -q.y, -q.z, -q.w);
    // The sum is not of unit length; EndLayer normalises it. Identity and its negative at weight
    // 0.5 each add up to (0, 0, 0, 1), where a plain sum would be zero.
    c.q = Quaternion(c.q.x + q.x * w, c.q.y + q.y * w, c.q.z + q.z * w, c.q.w + q.w * w);
    c.weight += w;
}

// Takes clip time that is already wrapped or clamped. A weight of zero or less adds nothing and
// binds nothing.
void AnimationPose::AddClip(const AnimationClip& clip, float t, float weight) {
    if (!(weight > 0)) return;
    for (const TransformCurve& c : clip.curves) {
        const int index = Find(c.path);
        // Taken only after Find, which may have grown the vector.
        Binding& b = bindings[index];
        b.layerTouched = true;
        if (c.HasPosition()) {
            b.animPosition = true;
            b.layer[0].v3 += c.Position(t) * weight;
            b.layer[0].weight += weight;
        }
        if (c.HasRotation()) {
            b.animRotation = true;
            AddRotation(b.layer[1], c.Rotation(t), weight);
        }
        if (c.HasScale()) {
            b.animScale = true;
            b.layer[2].v3 += c.Scale(t) * weight;
            b.layer[2].weight += weight;
        }
    }
}

void AnimationPose::AddSnapshot(const Snapshot& snapshot, float weight) {
    if (!(weight > 0)) return;
    for (const Snapshot::Value& v : snapshot.values) {
        if (v.binding < 0 || v.binding >= static_cast<int>(bindings.size())) continue;
        Binding& b = bindings[v.binding];
        b.layerTouched = true;
        // A snapshot holds all three values of a binding, but only the animated properties take
        // part, so the others are not pulled into the blend.
        if (b.animPosition) {
            b.layer[0].v3 += v.position * weight;
            b.layer[0].weight += weight;
        }
        if (b.animRotation) AddRotation(b.layer[1], v.rotation, weight);
        if (b.animScale) {
            b.layer[2].v3 += v.scale * weight;
            b.layer[2].weight += weight;
        }
    }
}

void AnimationPose::EndLayer(float weight, bool first) {
    for (Binding& b : bindings) {
        if (first) {
            // The share no source claimed goes to the rest value; over-full weights are normalised.
            auto blend3 = [](const Channel& c, const Vector3& rest) {
                if (c.weight <= 0) return rest;
                if (c.weight >= 1) return c.v3 / c.weight;
                return c.v3 + rest * (1 - c.weight);
            };
            b.position = blend3(b.layer[0], b.restPosition);
            b.scale = blend3(b.layer[2], b.restScale);
            // Works on a copy, since the rest rotation is added as one more source to fill the
            // weight up to 1.
            Channel r = b.layer[1];
            if (r.weight > 0 && r.weight < 1) AddRotation(r, b.restRotation, 1 - r.weight);
            if (r.weight > 0)
                b.rotation = r.q.normalized();
            else
                b.rotation = b.restRotation;
            continue;
        }
        // A binding this layer did not touch keeps the pose of the layers below.
        if (!b.layerTouched || !(weight > 0)) continue;
        const Channel& p = b.layer[0];
        if (p.weight > 0)
            b.position = Vector3::Lerp(b.position, p.v3 / p.weight, weight * Mathf::Min(p.weight, 1.0f));
        const Channel& r = b.layer[1];
        if (r.weight > 0)
            b.rotation = Quaternion::Slerp(b.rotation, r.q.normalized(), weight * Mathf::Min(r.weight, 1.0f));
        const Channel& s = b.layer[2];
        if (s.weight > 0)
            b.scale = Vector3::Lerp(b.scale, s.v3 / s.weight, weight * Mathf::Min(s.weight, 1.0f));
    }
}

// The comparison is exact, so a transform that already holds the blended value is not set again.
void AnimationPose::Write() {
    for (Binding& b : bindings) {
        Transform* t = b.target.get();
        if (!t) continue;
        if (b.animPosition && !(t->localPosition().x == b.position.x &&
                                t->localPosition().y == b.position.y && t->localPosition().z == b.position.z))
            t->SetLocalPosition(b.position);
        if (b.animRotation) {
            const Quaternion& q = t->localRotation();
            if (!(q.x == b.rotation.x && q.y == b.rotation.y && q.z == b.rotation.z && q.w == b.rotation.w))
                t->SetLocalRotation(b.rotation);
        }
        if (b.animScale && !(t->localScale().x == b.scale.x && t->localScale().y == b.scale.y &&
                             t->localScale().z == b.scale.z))
            t->SetLocalScale(b.scale);
    }
}

// Reads the blended values, which equal the written pose only between Write and the next
// BeginFrame.
AnimationPose::Snapshot AnimationPose::TakeSnapshot() const {
    Snapshot s;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        if (b.animPosition || b.animRotation || b.animScale)
            s.values.push_back({static_cast<int>(i), b.position, b.rotation, b.scale});
    }
    return s;
}

} // namespace engine
