/*
 * Builds WAV files in memory and sets up a playing environment for the audio tests. The byte
 * helpers nest: samples become a data body, Chunk wraps a body with its id and size, Riff puts the
 * file header before the chunks, and Wav joins it all for the common case. Sizes and format fields
 * can be set to values that contradict the content, which is how malformed files are made. The
 * fixture starts the null device before it creates a source with a half second clip, and stops the
 * device before the engine is torn down.
 */
#pragma once
// WAV files built byte by byte (independent of the reader under test), generated clips, and a fixture
// with the null device started and a source on an object.
#include "EngineFixture.h"
#include "engine/audio/Audio.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

using Bytes = std::vector<std::uint8_t>;

// WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
// machine: 0x1234 becomes 34 12.
inline void Put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A chunk with its declared size (the real size unless given) and the pad byte of odd sizes.
inline Bytes Chunk(const char* id, const Bytes& body, std::int64_t declared = -1) {
    // Exactly four characters are read, so shorter ids need their space, as in "fmt ".
    Bytes b(id, id + 4);
    Put32(b, static_cast<std::uint32_t>(declared < 0 ? static_cast<std::int64_t>(body.size()) : declared));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte keeps the next chunk on an even offset and is not counted in the size written
    // above.
    if (body.size() % 2) b.push_back(0);
    return b;
}

// The defaults describe plain 16-bit mono PCM at 44100 Hz, so a test names only the fields that
// differ, in the order declared here.
struct Fmt {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    int blockAlign = -1; // -1: channels × bits / 8
    bool extensible = false;
};

inline Bytes FmtChunk(const Fmt& f) {
    Bytes b;
    // Stereo at 16 bits gives 2 * 16 / 8 = 4. The division rounds down, so 12-bit mono would give
    // 1 and needs an explicit blockAlign.
    const std::uint16_t align =
        static_cast<std::uint16_t>(f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8);
    // The extensible form puts its own tag here and moves the real one into the sub-format below.
    Put16(b, f.extensible ? 0xFFFE : f.format);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * align);
    Put16(b, align);
    Put16(b, f.bits);
    if (f.extensible) {
        // 22 bytes follow: 2 for the valid bits, 4 for the mask and 16 for the GUID.
        Put16(b, 22);       // extension size
        Put16(b, f.bits);   // valid bits
        Put32(b, 0);        // channel mask
        Put16(b, f.format); // sub-format GUID: the tag, then the fixed tail
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), tail, tail + 14);
    }
    return Chunk("fmt ", b);
}

inline Bytes Riff(const Bytes& chunks) {
    Bytes b{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8 bytes of id and size but counts the 4 of "WAVE".
    Put32(b, static_cast<std::uint32_t>(4 + chunks.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

inline Bytes Pcm16(std::initializer_list<int> samples) {
    Bytes b;
    for (int s : samples)
        Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
    return b;
}
// Only the low three bytes are kept, so -0x800000 becomes 00 00 80.
inline Bytes Pcm24(std::initializer_list<std::int32_t> samples) {
    Bytes b;
    for (std::int32_t s : samples)
        for (int i = 0; i < 3; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(s) >> (8 * i)));
    return b;
}
inline Bytes Float32(std::initializer_list<float> samples) {
    Bytes b;
    for (float s : samples) {
        std::uint32_t raw;
        std::memcpy(&raw, &s, 4);
        Put32(b, raw);
    }
    return b;
}

// A whole file: the format and the data chunk.
inline Bytes Wav(const Fmt& f, const Bytes& data) {
    return Riff(Concat({FmtChunk(f), Chunk("data", data)}));
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A mono sine clip of `seconds` at 44.1 kHz.
inline std::unique_ptr<engine::AudioClip> Tone(const std::string& name, double seconds,
                                               int frequency = 44100) {
    // Rounding keeps a product that lands just below a whole number from losing a sample.
    const int n = static_cast<int>(std::lround(seconds * frequency));
    auto clip = engine::AudioClip::Create(name, n, 1, frequency);
    std::vector<float> data(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        data[static_cast<std::size_t>(i)] = static_cast<float>(0.5 * std::sin(i * 0.06));
    clip->SetData(data, 0);
    return clip;
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioDevice::Start(true);
        engine::AudioDevice::Clear();
        object = engine::GameObject::Create("Speaker");
        source = object->AddComponent<engine::AudioSource>();
        clip = Tone("Half Second", 0.5);
        source->SetClip(clip.get());
    }
    // The time scale is static, so a test that changes it would otherwise affect the next one.
    void TearDown() override {
        engine::AudioDevice::Stop();
        engine::Time::timeScale = 1;
        EngineTest::TearDown();
    }

    const std::vector<engine::PlayedSound>& Played() const { return engine::AudioDevice::Played(); }

    engine::GameObject* object = nullptr;
    engine::AudioSource* source = nullptr;
    // The fixture owns the clip and the source only gets a raw pointer, so a test can delete the
    // clip during playback with reset().
    std::unique_ptr<engine::AudioClip> clip;
};

} // namespace audiotest
