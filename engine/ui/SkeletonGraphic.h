#pragma once
// A skeletal-animation graphic for the UI, drawn as an image whose sprite follows the animation playing
// on its tracks. Each named animation is a run of sprite frames spread over its duration, with an
// optional scale pulse of the rect; the frame clock (scaled time, or unscaled when asked) advances it
// headless too. An entry reports Complete at the end of every pass: once for a single play (which then
// holds its last frame), at every loop otherwise.
#include "engine/core/Event.h"
#include "engine/ui/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SkeletonGraphic : public Image {
public:
    COMPONENT_TYPE(SkeletonGraphic)

    struct AnimationData {
        std::string name;
        float duration = 1;
        std::vector<AssetRef<Sprite>> frames; // none: the image's own sprite stays
        float pulse = 0;                      // scale goes 1 -> 1 + pulse -> 1 over one pass
        void Visit(Archive& a) {
            a("name", name);
            a("duration", duration);
            a("frames", frames);
            a("pulse", pulse);
        }
    };

    struct TrackEntry {
        std::string animation;
        bool loop = false;
        float duration = 0;
        float trackTime = 0; // seconds since the entry was set
        Event<TrackEntry*> Complete;
        // A single play that has reached its end.
        bool IsComplete() const { return !loop && trackTime >= duration; }
    };

    std::vector<AnimationData> animations;
    std::string startingAnimation; // set on track 0 when the graphic wakes; empty for none
    bool startingLoop = true;
    bool unscaledTime = false;
    float timeScale = 1;

    // Replaces what plays on `track` and shows its first frame. Null, logged, for an unknown name.
    // The entry stays valid while someone holds it, also once replaced.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    // What plays on `track`, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    const AnimationData* FindAnimation(const std::string& name) const;

    // Advances every track by `delta` seconds; Update calls it with the frame's time.
    void Advance(float delta);

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Pose(const TrackEntry& entry);

    std::vector<std::shared_ptr<TrackEntry>> tracks;
    Vector3 restScale = Vector3::one;
    bool posed = false;
};

} // namespace engine
