#pragma once
// A sound: a WAV file in content named by its asset document ({"type": "AudioClip", "fields": {"file":
// "sounds/click.wav"}}), read on first use, or samples made by code (Create + SetData).
#include "engine/content/Assets.h" // the loader behind AssetRef<AudioClip>
#include "engine/content/DataAsset.h"
#include "engine/content/Registry.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip : public DataAsset {
public:
    DATA_ASSET_TYPE(AudioClip)
    std::string file; // WAV file relative to the content root (or absolute)

    void Visit(Archive& a) override;

    // A silent clip of `lengthSamples` frames; null (logged) for a length, channel count (1 or 2) or
    // frequency out of range. The caller owns it; sources that hold it see it vanish when it is deleted.
    static std::unique_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels,
                                             int frequency);

    // Interleaved samples from frame `offsetSamples` on. Writes what fits; false when anything was left
    // out or the clip has no data.
    bool SetData(std::span<const float> data, int offsetSamples);
    bool GetData(std::span<float> data, int offsetSamples) const;

    // These read the file on first use; a clip that failed to load is empty (length 0).
    float length() const;
    int samples() const; // frames per channel
    int channels() const;
    int frequency() const;

    AudioDataLoadState loadState() const { return state; }
    // Reads the file now; false (logged once) when it cannot be read.
    bool LoadAudioData() const;
    // Drops the samples of a file clip (the next use reads it again); generated clips keep theirs.
    void UnloadAudioData();

    // The samples, shared with the mixer (never changed while shared). Null when empty.
    std::shared_ptr<const std::vector<float>> Pcm() const;

private:
    bool Ensure() const { return state == AudioDataLoadState::Loaded || LoadAudioData(); }

    mutable AudioDataLoadState state = AudioDataLoadState::Unloaded;
    mutable std::shared_ptr<std::vector<float>> pcm;
    mutable int channelCount = 0;
    mutable int rate = 0;
    bool generated = false;
};

} // namespace engine
