/*
 * Turns the time elapsed on numbered tracks into a sprite frame and a scale pulse. SetAnimation
 * puts a fresh entry on a track and poses it at once; from then on Update feeds the frame's time
 * to Advance, which moves the entries on, poses them and then reports finished passes. Pose finds
 * the animation by name on each call, so entries hold no pointer into the list.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/content/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(SkeletonGraphic);

void SkeletonGraphic::Visit(Archive& a) {
    Image::Visit(a);
    a("animations", animations);
    a("startingAnimation", startingAnimation);
    a("startingLoop", startingLoop);
    a("unscaledTime", unscaledTime);
    a("timeScale", timeScale);
}

void SkeletonGraphic::Awake() {
    if (!startingAnimation.empty()) SetAnimation(0, startingAnimation, startingLoop);
}

// The first match wins when names repeat. The pointer leads into `animations`, so it holds only
// until that vector changes.
const SkeletonGraphic::AnimationData* SkeletonGraphic::FindAnimation(const std::string& name) const {
    for (const AnimationData& data : animations)
        if (data.name == name) return &data;
    return nullptr;
}

std::shared_ptr<SkeletonGraphic::TrackEntry> SkeletonGraphic::SetAnimation(int track, const std::string& name,
                                                                           bool loop) {
    const AnimationData* data = FindAnimation(name);
    if (!data || track < 0) {
        Log::Error("SkeletonGraphic " + gameObject()->name() + ": no animation \"" + name + "\"");
        return nullptr;
    }
    // Setting track 2 on an empty list leaves tracks 0 and 1 null, which Advance skips.
    if (static_cast<int>(tracks.size()) <= track) tracks.resize(static_cast<std::size_t>(track) + 1);
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = name;
    entry->loop = loop;
    entry->duration = std::max(data->duration, 0.0f);
    tracks[static_cast<std::size_t>(track)] = entry;
    Pose(*entry);
    return entry;
}

std::shared_ptr<SkeletonGraphic::TrackEntry> SkeletonGraphic::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks.size())) return nullptr;
    return tracks[static_cast<std::size_t>(track)];
}

void SkeletonGraphic::Update() {
    Advance((unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * timeScale);
}

void SkeletonGraphic::Advance(float delta) {
    // A negative timeScale therefore freezes the tracks instead of rewinding them.
    if (delta < 0) delta = 0;
    // Held by value: a Complete handler may set a new animation on the same track.
    const std::vector<std::shared_ptr<TrackEntry>> playing = tracks;
    for (std::size_t track = 0; track < playing.size(); ++track) {
        const std::shared_ptr<TrackEntry>& entry = playing[track];
        if (!entry) continue;
        const float before = entry->trackTime;
        entry->trackTime += delta;
        int passes = 0;
        // With no length to divide by, the entry completes once, on the first step that moves
        // time, even when looping.
        if (entry->duration <= 0) {
            passes = before == 0 && entry->trackTime > 0 ? 1 : 0;
        } else if (entry->loop) {
            // Counts the loop ends crossed: with duration 0.5, going from 0.4 to 1.6 gives 3 - 0,
            // so Complete fires three times in one step.
            passes = static_cast<int>(std::floor(entry->trackTime / entry->duration)) -
                     static_cast<int>(std::floor(before / entry->duration));
        } else {
            passes = before < entry->duration && entry->trackTime >= entry->duration ? 1 : 0;
        }
        // A handler run for an earlier track may have replaced this entry; it still gets its time
        // and Complete, but must not draw over its successor.
        if (GetCurrent(static_cast<int>(track)) == entry) Pose(*entry);
        for (int i = 0; i < passes; ++i)
            entry->Complete.Invoke(entry.get());
    }
}

// The frame and pulse at the entry's time; the last track that plays wins.
void SkeletonGraphic::Pose(const TrackEntry& entry) {
    const AnimationData* data = FindAnimation(entry.animation);
    if (!data) return;
    float phase = 1; // 0..1 through the current pass
    if (entry.duration > 0) {
        const float t = entry.loop ? std::fmod(entry.trackTime, entry.duration)
                                   : std::min(entry.trackTime, entry.duration);
        phase = t / entry.duration;
    }
    if (!data->frames.empty()) {
        const std::size_t count = data->frames.size();
        // With 4 frames, phase 0.6 gives index 2; phase 1 would give 4, so it is held at the last
        // frame, 3.
        const std::size_t index =
            std::min(count - 1, static_cast<std::size_t>(phase * static_cast<float>(count)));
        if (Sprite* s = data->frames[index].get()) SetSprite(s);
    }
    if (data->pulse == 0) return;
    // Taken once only: reading it again in mid-pulse would make the swollen scale the new rest.
    if (!posed) { // the scale the pulses swing around
        restScale = transform()->localScale();
        posed = true;
    }
    transform()->SetLocalScale(restScale * (1 + data->pulse * std::sin(phase * Mathf::PI)));
}

} // namespace engine
