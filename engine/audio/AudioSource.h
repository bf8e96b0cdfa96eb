#pragma once
// Plays clips: one clip of its own (Play, Stop, Pause, looping) and any number of one-shots on top.
// Playback follows the engine's unscaled frame time (the time scale does not slow it); a non-looping
// clip stops by itself at its end. The device mixes what the sources play.
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

struct MixVoice;

class AudioSource : public Behaviour {
public:
    COMPONENT_TYPE(AudioSource)
    float volume = 1; // clamped to [0, 1] when mixed
    float pitch = 1;  // playback rate, clamped to [0, 3]
    bool loop = false;
    bool mute = false;       // a muted source still plays (and advances), silently
    bool playOnAwake = true; // plays its clip whenever it becomes active and enabled
    float spatialBlend = 0;  // kept for content; sources are mixed in 2D
    bool ignoreListenerPause = false;

    void Visit(Archive& a) override;

    // The clip Play uses; changing it stops the clip playing (one-shots go on).
    AudioClip* clip() const;
    void SetClip(AudioClip* c);
    void SetClip(const AssetRef<AudioClip>& c);

    // Plays the clip from its start (restarting it); nothing without a clip or with an empty one. A source
    // that is not active and enabled refuses (a warning).
    void Play();
    // Plays the clip after `delay` seconds of unscaled time.
    void PlayDelayed(float delay);
    // Plays `c` once at volume × volumeScale, over whatever else the source plays.
    void PlayOneShot(AudioClip* c, float volumeScale = 1);
    void PlayOneShot(const AssetRef<AudioClip>& c, float volumeScale = 1) {
        PlayOneShot(c.get(), volumeScale);
    }
    // Stops the clip and every one-shot.
    void Stop();
    // Holds everything the source plays; isPlaying is false until UnPause (or Play).
    void Pause();
    void UnPause();

    // The clip or a one-shot is playing (or waiting on PlayDelayed), and the source is not paused.
    bool isPlaying() const;
    // Position of the clip in seconds (0 when it is not playing).
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioDevice;
    struct Voice {
        std::uint64_t id = 0;
        Ref<AudioClip> clip;
        double position = 0; // seconds into the clip
        double clock = 0;    // the unscaled time it was last advanced to
        double delay = 0;    // seconds left before it starts
        float volumeScale = 1;
        bool seek = true; // the mixer takes its position
    };

    bool CanPlay(const char* what) const;
    void StartMain(double delay);
    Voice NewVoice(AudioClip* c, double delay, float volumeScale) const;
    bool Held() const;
    // Moves every voice to `now`; drops those that ended or lost their clip.
    void Advance(double now);
    void AppendMixVoices(std::vector<MixVoice>& out);
    bool HasVoices() const { return mainVoice.has_value() || !oneShots.empty(); }

    AssetRef<AudioClip> clipAsset;
    Ref<AudioClip> clipOverride;
    std::optional<Voice> mainVoice;
    std::vector<Voice> oneShots;
    bool paused = false;
    bool registered = false;
};

} // namespace engine
