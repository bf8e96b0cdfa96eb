/*
 * Sums the voices into stereo output, resampling each by linear interpolation and gliding its
 * gain. Render advances position, end and applied gain inside the stored set, and Sync carries
 * them into the next set by id, so playback runs on smoothly while the main thread replaces
 * everything else. One mutex guards the set between the two.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kGainGlideSeconds = 0.002; // smooths volume steps between frames
} // namespace

void Mixer::Sync(std::vector<MixVoice> next) {
    std::sort(next.begin(), next.end(), [](const MixVoice& a, const MixVoice& b) { return a.id < b.id; });
    {
        std::lock_guard lock(mutex);
        auto old = voices.begin();
        for (MixVoice& v : next) {
            // Both sets are sorted by id, so one forward pass pairs them: with old 3, 5, 8 and new
            // 5, 9, voice 5 keeps its state, 9 starts fresh, and 3 and 8 are dropped.
            while (old != voices.end() && old->id < v.id)
                ++old;
            if (old != voices.end() && old->id == v.id) {
                v.heard = old->heard;
                // A seek takes the new position and clears the end, but the applied gain above is
                // kept so the loudness does not jump.
                if (!v.seek) {
                    v.position = old->position;
                    v.ended = old->ended;
                }
            }
            v.seek = false;
        }
        voices.swap(next);
    }
    // `next` now holds the old set: its samples are released here, outside the lock.
}

void Mixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex);
    for (MixVoice& v : voices) {
        if (v.paused || v.ended || !v.pcm || v.channels < 1) continue;
        const std::vector<float>& pcm = *v.pcm;
        const int ch = v.channels;
        const std::size_t length = pcm.size() / ch;
        if (length == 0) continue;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 moves by 0.5 in a 44100 Hz
        // output.
        const double step = static_cast<double>(v.frequency) * std::max(v.pitch, 0.0f) / rate;
        double pos = v.position;
        // A voice not yet heard starts at its full gain, so its attack is not faded.
        float heard = v.heard < 0 ? v.gain : v.heard;
        // The share of the remaining gap closed per output frame, about 1.1% at 44100 Hz, which
        // closes some 63% of it in 2 ms.
        const float glide = static_cast<float>(1.0 - std::exp(-1.0 / (kGainGlideSeconds * rate)));
        for (int i = 0; i < frames; ++i) {
            if (pos >= static_cast<double>(length)) {
                if (!v.loop) {
                    v.ended = true;
                    break;
                }
                pos = std::fmod(pos, static_cast<double>(length));
            }
            const std::size_t a = static_cast<std::size_t>(pos);
            std::size_t b = a + 1;
            // The last frame blends into the first when looping; otherwise it blends with itself,
            // which avoids reading past the data.
            if (b >= length) b = v.loop ? 0 : a;
            const float t = static_cast<float>(pos - static_cast<double>(a));
            const float* sa = &pcm[a * ch];
            const float* sb = &pcm[b * ch];
            const float left = sa[0] + (sb[0] - sa[0]) * t;
            const float right = ch > 1 ? sa[1] + (sb[1] - sa[1]) * t : left;
            heard += (v.gain - heard) * glide;
            out[2 * i] += left * heard;
            out[2 * i + 1] += right * heard;
            pos += step;
        }
        v.position = pos;
        v.heard = heard;
    }
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
    rendered.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

std::vector<MixVoice> Mixer::Voices() const {
    std::lock_guard lock(mutex);
    return voices;
}

} // namespace engine
