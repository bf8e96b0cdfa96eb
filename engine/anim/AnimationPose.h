#pragma once
// The transforms an animator moves and the pose blended onto them each frame. Sources (clips at a time,
// or a snapshot of an earlier pose) are added with weights; a property a source leaves alone takes the
// value the transform had when it was first bound (its rest value) for that source's share, so a child
// that only the attack clip moves returns to rest when another clip plays.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AnimationPose {
public:
    // A pose kept apart from the transforms, to fade out of (an interrupted or repeated cross-fade).
    struct Snapshot {
        struct Value {
            int binding;
            Vector3 position;
            Quaternion rotation;
            Vector3 scale;
        };
        std::vector<Value> values;
        bool empty() const { return values.empty(); }
    };

    // Forgets every binding; `root` is the animator's transform.
    void Bind(Transform* root);
    // Binds every path the clip animates (taking rest values of new ones).
    void BindClip(const AnimationClip& clip);

    // Blending: layers in order, each a set of weighted sources.
    void BeginFrame();
    void BeginLayer();
    void AddClip(const AnimationClip& clip, float clipTime, float weight);
    void AddSnapshot(const Snapshot& snapshot, float weight);
    // The first layer replaces the rest pose; later ones blend over it by `weight` where they animate.
    void EndLayer(float weight, bool first);
    // Writes the blended pose onto the bound transforms (only values that changed).
    void Write();

    // The last written pose of every animated property.
    Snapshot TakeSnapshot() const;

    int BindingCount() const { return static_cast<int>(bindings.size()); }

private:
    struct Channel {
        float weight = 0;
        Vector3 v3;
        Quaternion q{0, 0, 0, 0};
    };
    struct Binding {
        std::string path;
        Ref<Transform> target;
        bool animPosition = false, animRotation = false, animScale = false;
        Vector3 restPosition;
        Quaternion restRotation = Quaternion::identity;
        Vector3 restScale = Vector3::one;
        Channel layer[3]; // this layer's sums: position, rotation, scale
        Vector3 position; // the blended pose
        Quaternion rotation = Quaternion::identity;
        Vector3 scale = Vector3::one;
        bool layerTouched = false;
    };
    int Find(const std::string& path);
    static void AddRotation(Channel& c, Quaternion q, float w);

    Ref<Transform> root;
    std::vector<Binding> bindings;
    std::unordered_map<std::string, int> byPath;
};

} // namespace engine
