#pragma once
// Reads RIFF WAVE files: PCM 8, 16, 24 and 32-bit integers and 32 or 64-bit floats, one or two channels,
// any rate. Samples come out as interleaved floats in [-1, 1].
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct PcmData {
    int channels = 0;
    int frequency = 0;
    std::vector<float> samples; // interleaved, channels per frame

    int frames() const { return channels > 0 ? static_cast<int>(samples.size() / channels) : 0; }
};

struct WavResult {
    bool ok = false;
    std::string error;   // why it failed
    std::string warning; // what was repaired (a data chunk cut short keeps its whole frames)
};

// Decodes a whole file held in memory. On failure `out` is left empty.
WavResult DecodeWav(std::span<const std::uint8_t> bytes, PcmData& out);
// Reads and decodes a file.
WavResult ReadWavFile(const std::filesystem::path& file, PcmData& out);

} // namespace engine
