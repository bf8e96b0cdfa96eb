/*
 * Runs the audio output from one shared state: either an open SDL device with its mixer, or the
 * null device, which records plays instead. Sources come in through Register and Record; Update
 * then advances them once a frame, settles the new records and hands their voices to the mixer.
 * SDL pulls sound from that same mixer through Callback on its own thread, so the mixer must exist
 * before the device opens and outlive it.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/LeakCheck.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"

#include <SDL.h>
#include <algorithm>
#include <fmt/format.h>
#include <memory>

namespace engine {
namespace {

constexpr int kBufferFrames = 1024;

struct DeviceState {
    AudioDeviceKind kind = AudioDeviceKind::Null;
    std::string description = "null device (not started)";
    SDL_AudioDeviceID sdl = 0;
    std::unique_ptr<Mixer> mixer; // only while the SDL device is open
    // Borrowed, not owned: it must stay alive until Monitor is given null or a reset detaches it.
    Mixer* monitor = nullptr;
    std::vector<Ref<AudioSource>> sources;
    std::vector<PlayedSound> played;
    std::size_t firstUnsettled = 0; // records of the current frame start here
    std::uint64_t nextId = 0;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// The device stays open across a reset; syncing an empty list takes the voices from its mixer.
StaticReset resetAudio([] {
    DeviceState& s = State();
    s.sources.clear();
    s.played.clear();
    s.firstUnsettled = 0;
    s.monitor = nullptr;
    if (s.mixer) s.mixer->Sync({});
});

void Callback(void* user, Uint8* stream, int bytes) {
    // A stereo frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    static_cast<Mixer*>(user)->Render(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}

// SDL is shared with the window: each side inits its subsystem (SDL counts them), and whoever lets go of
// the last one shuts SDL down.
void QuitAudio() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Opens the SDL output; empty on success, else the reason.
std::string OpenSdl(DeviceState& s) {
    // Built before the device because SDL gets its raw address; on an early return the local
    // pointer frees it.
    auto mixer = std::make_unique<Mixer>(AudioDevice::kOutputRate);
    IgnoreLeaksInScope ignore; // the system's audio libraries start here
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("SDL audio: ") + SDL_GetError();
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = AudioDevice::kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = Callback;
    want.userdata = mixer.get();
    // No changes allowed: SDL converts to whatever the hardware takes.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        // The message is copied before QuitAudio, which may shut SDL down and lose it.
        std::string why = std::string("SDL_OpenAudioDevice: ") + SDL_GetError();
        QuitAudio();
        return why;
    }
    s.sdl = id;
    // Moving the unique_ptr leaves the Mixer at the address the callback already holds.
    s.mixer = std::move(mixer);
    s.kind = AudioDeviceKind::Sdl;
    const char* driver = SDL_GetCurrentAudioDriver();
    s.description = fmt::format("SDL device ({}), {} Hz, 2 channels, float, {}-frame buffer",
                                driver ? driver : "?", have.freq, have.samples);
    // SDL opens devices paused, so the first callback can come only after the state above is
    // complete.
    SDL_PauseAudioDevice(id, 0);
    return {};
}

} // namespace

AudioDeviceKind AudioDevice::Start(bool headless) {
    DeviceState& s = State();
    // Besides closing an earlier device, this sets the kind to Null, which the headless and
    // failure paths below rely on.
    Stop();
    if (headless) {
        s.description = "null device (headless)";
    } else if (std::string why = OpenSdl(s); !why.empty()) {
        s.description = "null device (" + why + ")";
    }
    Log::Info("audio: " + s.description);
    return s.kind;
}

void AudioDevice::Stop() {
    DeviceState& s = State();
    if (s.sdl != 0) {
        // Must come before the mixer is reset below, since a callback still running would use it.
        SDL_CloseAudioDevice(s.sdl); // waits for a running callback
        QuitAudio();
        s.sdl = 0;
    }
    s.mixer.reset();
    s.kind = AudioDeviceKind::Null;
    s.description = "null device (stopped)";
}

AudioDeviceKind AudioDevice::Kind() {
    return State().kind;
}

const std::string& AudioDevice::Description() {
    return State().description;
}

std::uint64_t AudioDevice::FramesMixed() {
    const DeviceState& s = State();
    return s.mixer ? s.mixer->framesRendered() : 0;
}

void AudioDevice::SetApplicationPaused(bool paused) {
    DeviceState& s = State();
    if (s.sdl != 0) SDL_PauseAudioDevice(s.sdl, paused ? 1 : 0);
}

const std::vector<PlayedSound>& AudioDevice::Played() {
    return State().played;
}

void AudioDevice::Clear() {
    DeviceState& s = State();
    s.played.clear();
    // Goes back with the list: if it stayed at 5, the next 3 records would lie below it and Update
    // would not settle them.
    s.firstUnsettled = 0;
}

void AudioDevice::Monitor(Mixer* mixer) {
    State().monitor = mixer;
}

std::uint64_t AudioDevice::NextVoiceId() {
    // Incremented before use, so the first id is 1; neither Stop nor a reset rewinds the counter,
    // so ids are not reused.
    return ++State().nextId;
}

void AudioDevice::Register(AudioSource* source) {
    // The flag keeps a source from being listed twice; Update clears it on removal so that the
    // source can register again.
    if (source->registered) return;
    source->registered = true;
    State().sources.emplace_back(source);
}

void AudioDevice::Record(AudioSource* source, const AudioClip& clip, float volumeScale, bool oneShot,
                         double delay) {
    DeviceState& s = State();
    if (s.kind != AudioDeviceKind::Null) return;
    PlayedSound p;
    p.clip = clip.name();
    p.source = source->gameObject() ? source->gameObject()->name() : source->name();
    p.audioSource = source;
    p.volumeScale = volumeScale;
    // Provisional until Update settles it. Only the source's volume is clamped: 1.5 with a scale
    // of 0.5 is recorded as 0.5.
    p.volume = std::clamp(source->volume, 0.0f, 1.0f) * volumeScale;
    p.oneShot = oneShot;
    p.loop = !oneShot && source->loop;
    p.mute = source->mute;
    p.delay = static_cast<float>(delay);
    p.time = Time::unscaledTimeAsDouble;
    p.frame = Engine::TraceFrame();
    s.played.push_back(std::move(p));
}

void AudioDevice::Update() {
    DeviceState& s = State();
    // The volume a sound is heard at is the one set by the end of the frame it started in.
    for (std::size_t i = s.firstUnsettled; i < s.played.size(); ++i) {
        PlayedSound& p = s.played[i];
        // A record whose source is already gone keeps the values taken at the call.
        if (AudioSource* src = p.audioSource.get()) {
            p.volume = std::clamp(src->volume, 0.0f, 1.0f) * p.volumeScale;
            p.mute = src->mute;
            p.loop = !p.oneShot && src->loop;
        }
    }
    s.firstUnsettled = s.played.size();

    const double now = Time::unscaledTimeAsDouble;
    std::vector<MixVoice> mix;
    for (std::size_t i = 0; i < s.sources.size();) {
        AudioSource* src = s.sources[i].get();
        // Advancing comes before the voice check, so a source whose last voice ends now leaves the
        // list in this same frame.
        if (src) src->Advance(now);
        if (!src || !src->HasVoices()) {
            if (src) src->registered = false;
            s.sources.erase(s.sources.begin() + static_cast<std::ptrdiff_t>(i));
            // The index stays put, as the erase moved the next source into this slot.
            continue;
        }
        if (s.mixer || s.monitor) src->AppendMixVoices(mix);
        ++i;
    }
    if (s.monitor) s.monitor->Sync(mix);
    // Moved last, because the monitor above needs the list intact.
    if (s.mixer) s.mixer->Sync(std::move(mix));
}

} // namespace engine
