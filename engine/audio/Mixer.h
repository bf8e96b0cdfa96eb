#pragma once
// Mixes voices into interleaved stereo floats. The main thread hands it the voice set once a frame
// (Sync); the device thread renders from it (Render). Both lock; Render allocates nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

struct MixVoice {
    std::uint64_t id = 0; // a voice keeps its id from start to stop
    std::shared_ptr<const std::vector<float>> pcm;
    int channels = 1;
    int frequency = 44100;
    double position = 0; // in clip frames; taken only for a new voice or when `seek` is set
    bool seek = false;
    float pitch = 1;
    float gain = 1;   // volume, listener volume and mute together
    float heard = -1; // the gain being applied, gliding to `gain` within a few ms (negative: not yet)
    bool loop = false;
    bool paused = false;
    bool ended = false; // a non-looping voice that ran out
};

class Mixer {
public:
    explicit Mixer(int outputRate) : rate(outputRate) {}

    // Replaces the voice set. A voice whose id was already present keeps its own position (and its end)
    // unless it asks to seek, and glides to its new gain; voices left out stop.
    void Sync(std::vector<MixVoice> next);
    // Writes `frames` stereo frames (left, right) to `out`, clamped to [-1, 1].
    void Render(float* out, int frames);

    // The voices as the mixer has them now (tests).
    std::vector<MixVoice> Voices() const;
    int outputRate() const { return rate; }
    // Frames rendered so far.
    std::uint64_t framesRendered() const { return rendered.load(std::memory_order_relaxed); }

private:
    mutable std::mutex mutex;
    std::vector<MixVoice> voices; // sorted by id
    int rate;
    std::atomic<std::uint64_t> rendered{0};
};

} // namespace engine
