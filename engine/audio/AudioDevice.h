#pragma once
// The audio output: an SDL audio device that mixes every playing source, or a null device that mixes
// nothing and records what was played (headless runs, tests, machines without sound). Until Start is
// called the null device is in place. Either way the sources' playback state follows the frame clock.
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;
class Mixer;

enum class AudioDeviceKind { Null, Sdl };

// One Play, PlayDelayed or PlayOneShot, as the null device saw it.
struct PlayedSound {
    std::string clip;   // the clip's name (its catalogue key for content clips)
    std::string source; // the name of the source's object
    Ref<AudioSource> audioSource;
    float volume = 1;      // the source's volume × volumeScale, as it stood at the end of that frame
    float volumeScale = 1; // PlayOneShot's scale (1 otherwise)
    bool oneShot = false;
    bool loop = false;
    bool mute = false;
    float delay = 0; // PlayDelayed
    double time = 0; // unscaled time of the call
    long frame = 0;
};

class AudioDevice {
public:
    // Opens the SDL device (44.1 kHz stereo float) unless `headless`; falls back to the null device when
    // it cannot. Logs the choice once. A second call closes the first device.
    static AudioDeviceKind Start(bool headless);
    // Closes the SDL device (the null device stays in place).
    static void Stop();
    static AudioDeviceKind Kind();
    static bool IsNull() { return Kind() == AudioDeviceKind::Null; }
    // "SDL device ..." or "null device ..." as logged.
    static const std::string& Description();
    // Frames the SDL device has mixed since it opened (0 for the null device).
    static std::uint64_t FramesMixed();
    // Pauses the output while the application is paused.
    static void SetApplicationPaused(bool paused);

    // What the null device was asked to play, oldest first.
    static const std::vector<PlayedSound>& Played();
    static void Clear();

    // The frame hook: advances every playing source to the engine's unscaled time, settles this frame's
    // records and hands the voices to the mixer.
    static void Update();

    // Also hands every frame's voices to `mixer` (null to stop), so a test can render what the SDL device
    // would play. A reset detaches it.
    static void Monitor(Mixer* mixer);

    static constexpr int kOutputRate = 44100;

private:
    friend class AudioSource;
    static std::uint64_t NextVoiceId();
    static void Register(AudioSource* source);
    static void Record(AudioSource* source, const AudioClip& clip, float volumeScale, bool oneShot,
                       double delay);
};

} // namespace engine
