/*
 * Holds a clip's samples as one buffer of interleaved floats, either made by code or read from a
 * WAV file on first use. The getters go through Ensure, which calls LoadAudioData unless the state
 * is Loaded, so even a const call may read a file and change the mutable fields. SetData and
 * UnloadAudioData replace or drop the clip's own pointer, so a buffer handed out earlier by Pcm
 * stays as its holder knew it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/WavReader.h"
#include "engine/content/Archive.h"
#include "engine/content/Catalog.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

REGISTER_DATA_ASSET(AudioClip);

namespace {
constexpr int kMaxChannels = 2;
constexpr int kMaxFrequency = 768000;
} // namespace

// A changed path drops the old file's samples, and also clears a Failed state, so a corrected path
// gets a fresh load.
void AudioClip::Visit(Archive& a) {
    const std::string before = file;
    a("file", file);
    if (a.IsReading() && file != before && !generated) UnloadAudioData();
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels,
                                             int frequency) {
    if (lengthSamples <= 0 || channels < 1 || channels > kMaxChannels || frequency < 1 ||
        frequency > kMaxFrequency) {
        Log::Error(fmt::format("AudioClip::Create(\"{}\"): {} samples, {} channels, {} Hz is out of range",
                               name, lengthSamples, channels, frequency));
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->generated = true;
    clip->channelCount = channels;
    clip->rate = frequency;
    // The length is widened before multiplying, because 1500000000 stereo frames make 3000000000
    // floats, more than an int holds.
    clip->pcm =
        std::make_shared<std::vector<float>>(static_cast<std::size_t>(lengthSamples) * channels, 0.0f);
    clip->state = AudioDataLoadState::Loaded;
    return clip;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (!Ensure() || !pcm) return false;
    // The clamp keeps a negative offset from wrapping to a huge index; the next line then refuses
    // it. Frame 100 of a stereo clip starts at float 200.
    const std::size_t start = static_cast<std::size_t>(std::max(offsetSamples, 0)) * channelCount;
    if (offsetSamples < 0 || start >= pcm->size()) return false;
    // Copy on write: a mixer may be reading the current samples.
    if (pcm.use_count() > 1) pcm = std::make_shared<std::vector<float>>(*pcm);
    // A stereo clip of 1000 frames holds 2000 floats, so from frame 990 only 20 fit: passing 50
    // writes 20 and returns false.
    const std::size_t n = std::min(data.size(), pcm->size() - start);
    std::copy_n(data.begin(), n, pcm->begin() + static_cast<std::ptrdiff_t>(start));
    return n == data.size();
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (!Ensure() || !pcm) return false;
    const std::size_t start = static_cast<std::size_t>(std::max(offsetSamples, 0)) * channelCount;
    if (offsetSamples < 0 || start >= pcm->size()) return false;
    const std::size_t n = std::min(data.size(), pcm->size() - start);
    std::copy_n(pcm->begin() + static_cast<std::ptrdiff_t>(start), n, data.begin());
    return n == data.size();
}

float AudioClip::length() const {
    const int f = frequency();
    return f > 0 ? static_cast<float>(static_cast<double>(samples()) / f) : 0.0f;
}

int AudioClip::samples() const {
    if (!Ensure() || !pcm || channelCount == 0) return 0;
    return static_cast<int>(pcm->size() / channelCount);
}

int AudioClip::channels() const {
    return Ensure() ? channelCount : 0;
}

int AudioClip::frequency() const {
    return Ensure() ? rate : 0;
}

bool AudioClip::LoadAudioData() const {
    if (state == AudioDataLoadState::Loaded) return true;
    // A failure sticks until UnloadAudioData, so getters called repeatedly neither reread the file
    // nor log again.
    if (state == AudioDataLoadState::Failed) return false;
    state = AudioDataLoadState::Loading;
    auto fail = [this](const std::string& why) {
        Log::Error(fmt::format("audio clip \"{}\": {}", name(), why));
        state = AudioDataLoadState::Failed;
        pcm.reset();
        channelCount = rate = 0;
        return false;
    };
    if (file.empty()) return fail("names no file");
    // An absolute `file` replaces the root here, as the path operator discards its left side.
    const std::filesystem::path path = Catalog::Root() / file;
    PcmData data;
    WavResult r = ReadWavFile(path, data);
    if (!r.ok) return fail(path.string() + ": " + r.error);
    if (!r.warning.empty())
        Log::Warning(fmt::format("audio clip \"{}\": {}: {}", name(), path.string(), r.warning));
    channelCount = data.channels;
    rate = data.frequency;
    pcm = std::make_shared<std::vector<float>>(std::move(data.samples));
    state = AudioDataLoadState::Loaded;
    return true;
}

void AudioClip::UnloadAudioData() {
    // Generated samples have no file to come back from.
    if (generated) return;
    pcm.reset();
    channelCount = rate = 0;
    state = AudioDataLoadState::Unloaded;
}

std::shared_ptr<const std::vector<float>> AudioClip::Pcm() const {
    // A file that loads with no samples also gives null, so callers have one empty case to check.
    if (!Ensure() || !pcm || pcm->empty()) return nullptr;
    return pcm;
}

} // namespace engine
