/*
 * Turns play calls into voices, at most one main voice plus a list of one-shots, each with its own
 * clock and position. Starting a voice registers the source with the device and records the call.
 * On each frame Advance moves the voices to the new time and drops the finished ones, then
 * AppendMixVoices describes the rest to the mixer. The mixer keeps its own playing position, so a
 * position held here reaches it only when a voice is new or its seek flag is set.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "engine/content/Archive.h"
#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(AudioSource);

namespace {

constexpr double kEndTolerance = 1e-6; // seconds; frame times summed as floats fall just short

double Seconds(const AudioClip& c) {
    const int f = c.frequency();
    return f > 0 ? static_cast<double>(c.samples()) / f : 0.0;
}

// The catalogue key that loads exactly `c`, or empty (a clip made by code).
std::string KeyOf(const AudioClip* c) {
    if (!c || c->key().empty()) return {};
    // A clip counts as catalogued only if the cache holds this very object under its key;
    // otherwise the empty result keeps a different clip from being named in its place.
    return Assets::Cached(c->key()) == c ? c->key() : std::string();
}

} // namespace

void AudioSource::Visit(Archive& a) {
    if (a.IsWriting() && clipOverride) clipAsset.SetKey(KeyOf(clipOverride.get()));
    const std::string before = clipAsset.key();
    a("clip", clipAsset);
    // Reading an unchanged key keeps a clip that was set by pointer; only a different key lets the
    // loaded asset take over.
    if (a.IsReading() && clipAsset.key() != before) clipOverride = nullptr;
    a("volume", volume);
    a("pitch", pitch);
    a("loop", loop);
    a("mute", mute);
    a("playOnAwake", playOnAwake);
    a("spatialBlend", spatialBlend);
    a("ignoreListenerPause", ignoreListenerPause);
}

AudioClip* AudioSource::clip() const {
    if (AudioClip* c = clipOverride.get()) return c;
    return clipAsset.get();
}

void AudioSource::SetClip(AudioClip* c) {
    // Setting the clip that is already playing leaves its voice running; one-shots are not touched
    // in either case.
    if (mainVoice && mainVoice->clip.get() != c) mainVoice.reset();
    clipOverride = c;
    clipAsset.SetKey(KeyOf(c));
}

void AudioSource::SetClip(const AssetRef<AudioClip>& c) {
    AudioClip* resolved = c.get();
    if (mainVoice && mainVoice->clip.get() != resolved) mainVoice.reset();
    clipOverride = nullptr;
    clipAsset = c;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Log::Warning(std::string(what) + ": the audio source on " +
                 (gameObject() ? gameObject()->name() : std::string("?")) + " is not active and enabled");
    return false;
}

AudioSource::Voice AudioSource::NewVoice(AudioClip* c, double delay, float volumeScale) const {
    Voice v;
    v.id = AudioDevice::NextVoiceId();
    v.clip = c;
    // The clock starts at the time of the call, so the first Advance adds only the time passed
    // since then.
    v.clock = Time::unscaledTimeAsDouble;
    v.delay = std::max(delay, 0.0);
    v.volumeScale = volumeScale;
    return v;
}

void AudioSource::Play() {
    StartMain(0);
}

void AudioSource::PlayDelayed(float delay) {
    StartMain(delay);
}

void AudioSource::StartMain(double delay) {
    if (!CanPlay("Play")) return;
    AudioClip* c = clip();
    // The old voice goes before the clip is checked, so playing with no clip or an empty one still
    // stops what was playing.
    mainVoice.reset();
    if (!c || c->samples() == 0) return; // nothing to play (a failed clip logged why)
    // Pause covers the whole source, so starting the clip also lets held one-shots go on.
    paused = false;
    mainVoice = NewVoice(c, delay, 1);
    AudioDevice::Register(this);
    AudioDevice::Record(this, *c, 1, false, mainVoice->delay);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) {
        Log::Warning("PlayOneShot: no clip (on " + (gameObject() ? gameObject()->name() : std::string("?")) +
                     ")");
        return;
    }
    // Unlike StartMain this leaves the pause flag alone: a one-shot added to a paused source waits
    // for UnPause or Play.
    if (!CanPlay("PlayOneShot") || c->samples() == 0) return;
    oneShots.push_back(NewVoice(c, 0, std::max(volumeScale, 0.0f)));
    AudioDevice::Register(this);
    AudioDevice::Record(this, *c, oneShots.back().volumeScale, true, 0);
}

void AudioSource::Stop() {
    mainVoice.reset();
    oneShots.clear();
    paused = false;
}

void AudioSource::Pause() {
    // Pausing a silent source does nothing; otherwise the flag would hold a one-shot started
    // later.
    if (HasVoices()) paused = true;
}

void AudioSource::UnPause() {
    paused = false;
}

bool AudioSource::isPlaying() const {
    if (paused) return false;
    // A voice whose clip is gone stays in place until the next Advance, so the clip is tested as
    // well.
    if (mainVoice && mainVoice->clip) return true;
    return std::any_of(oneShots.begin(), oneShots.end(), [](const Voice& v) { return bool(v.clip); });
}

float AudioSource::time() const {
    if (!mainVoice || !mainVoice->clip) return 0;
    return static_cast<float>(mainVoice->position);
}

void AudioSource::SetTime(float seconds) {
    if (!mainVoice) return;
    AudioClip* c = mainVoice->clip.get();
    if (!c) return;
    const double length = Seconds(*c);
    // Stops two tolerances short of the end, so that seeking does not itself finish the voice: on
    // a 2 s clip, 5 becomes 1.999998, which is still below the end test in Advance.
    mainVoice->position =
        std::clamp(static_cast<double>(seconds), 0.0, std::max(length - kEndTolerance * 2, 0.0));
    mainVoice->seek = true;
}

int AudioSource::timeSamples() const {
    if (!mainVoice) return 0;
    AudioClip* c = mainVoice->clip.get();
    if (!c) return 0;
    // Dividing a sample index by the frequency and multiplying back can land just under the whole
    // number; the small addition keeps floor from returning one sample less than was set.
    return static_cast<int>(std::floor(mainVoice->position * c->frequency() + 1e-6));
}

void AudioSource::SetTimeSamples(int samples) {
    if (!mainVoice) return;
    AudioClip* c = mainVoice->clip.get();
    if (!c || c->frequency() <= 0) return;
    const int last = std::max(c->samples() - 1, 0);
    mainVoice->position = static_cast<double>(std::clamp(samples, 0, last)) / c->frequency();
    mainVoice->seek = true;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::Held() const {
    return paused || (AudioListener::pause && !ignoreListenerPause);
}

void AudioSource::Advance(double now) {
    const bool held = Held();
    const double rate = std::clamp(pitch, 0.0f, 3.0f);
    // False when the voice is over.
    auto step = [&](Voice& v, bool looping) {
        AudioClip* c = v.clip.get();
        if (!c) return false;
        double dt = now - v.clock;
        // The clock moves even while the voice is held, so paused time is discarded instead of
        // being caught up on resuming.
        v.clock = now;
        if (held || dt <= 0) return true;
        // Waiting ignores pitch, and what is left of the step is played: with 0.25 s of delay and
        // a 0.4 s step, the clip moves on by 0.15 s × rate.
        if (v.delay > 0) {
            const double waited = std::min(dt, v.delay);
            v.delay -= waited;
            dt -= waited;
            if (v.delay > 0) return true;
        }
        const double length = Seconds(*c);
        if (length <= 0) return false;
        v.position += dt * rate;
        if (v.position + kEndTolerance >= length) {
            if (!looping) return false;
            // On a 2 s clip, 2.3 wraps to 0.3. A position within the tolerance but still below the
            // length goes to 0, since fmod would leave it at the end.
            v.position = v.position >= length ? std::fmod(v.position, length) : 0.0;
        }
        return true;
    };
    if (mainVoice && !step(*mainVoice, loop)) mainVoice.reset();
    std::erase_if(oneShots, [&](Voice& v) { return !step(v, false); });
    if (!HasVoices()) paused = false;
}

void AudioSource::AppendMixVoices(std::vector<MixVoice>& out) {
    const bool held = Held();
    const float gain =
        mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f);
    auto append = [&](Voice& v, bool looping) {
        AudioClip* c = v.clip.get();
        // A delayed voice stays unknown to the mixer, and its seek flag stays set, until the wait
        // is over.
        if (!c || v.delay > 0) return;
        MixVoice m;
        m.pcm = c->Pcm();
        if (!m.pcm) return;
        m.id = v.id;
        m.channels = c->channels();
        m.frequency = c->frequency();
        // Seconds become clip frames: 0.5 s at 44100 Hz is 22050.
        m.position = v.position * m.frequency;
        m.seek = v.seek;
        m.pitch = std::clamp(pitch, 0.0f, 3.0f);
        m.gain = gain * v.volumeScale;
        m.loop = looping;
        m.paused = held;
        // The request is used up once handed over; left set, it would pull the mixer back to the
        // frame clock's position on every Sync.
        v.seek = false;
        out.push_back(std::move(m));
    };
    if (mainVoice) append(*mainVoice, loop);
    for (Voice& v : oneShots)
        append(v, false);
}

} // namespace engine
