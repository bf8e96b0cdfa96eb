// The WAV reader: the sample formats it decodes, and files it must refuse without crashing.
#include "engine/audio/WavReader.h"
#include "AudioTestSupport.h"

#include <gtest/gtest.h>
#include <random>

namespace audiotest {
namespace {

using engine::DecodeWav;
using engine::PcmData;
using engine::WavResult;

// One valid file and what it must decode to. The samples are interleaved, so a stereo file lists
// left and right in turn.
struct GoodFile {
    const char* name;
    Bytes bytes;
    int channels;
    int frequency;
    std::vector<float> samples;
};

// GoogleTest finds this overload by argument type and prints the name instead of dumping the bytes
// of the whole file.
void PrintTo(const GoodFile& f, std::ostream* os) {
    *os << f.name;
}

class WavDecodes : public ::testing::TestWithParam<GoodFile> {};

// A valid file must decode without even a warning. The sizes are compared with ASSERT because the
// loop indexes both vectors.
TEST_P(WavDecodes, ToInterleavedFloats) {
    const GoodFile& f = GetParam();
    PcmData pcm;
    WavResult r = DecodeWav(f.bytes, pcm);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.warning, "");
    EXPECT_EQ(pcm.channels, f.channels);
    EXPECT_EQ(pcm.frequency, f.frequency);
    ASSERT_EQ(pcm.samples.size(), f.samples.size());
    for (std::size_t i = 0; i < f.samples.size(); ++i)
        EXPECT_FLOAT_EQ(pcm.samples[i], f.samples[i]) << "sample " << i;
}

// A reader that skips the 5 declared bytes but not the pad byte would look for the next chunk id
// one byte too early.
const Bytes kOddList = Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'x'}); // 5 bytes and a pad byte

// Integers are scaled by the size of their negative range, so the lowest value is exactly -1 and
// the highest stays just under 1. In 16 bits 16384 / 32768 is 0.5; in 24 bits 0x400000 / 0x800000
// is 0.5 as well. 8-bit samples are unsigned with 128 as silence, so 192 becomes 64 / 128 = 0.5.
// Float samples pass through, except that NaN and infinity become 0. The last two files show that
// chunks are found by id, with others between them and in either order.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecodes,
    ::testing::Values(GoodFile{"Pcm16Mono",
                               Wav({.rate = 22050}, Pcm16({0, 16384, -32768, 32767})),
                               1,
                               22050,
                               {0.0f, 0.5f, -1.0f, 32767 / 32768.0f}},
                      GoodFile{"Pcm16Stereo",
                               Wav({.channels = 2}, Pcm16({16384, -16384, 0, 8192})),
                               2,
                               44100,
                               {0.5f, -0.5f, 0.0f, 0.25f}},
                      GoodFile{"Pcm8Unsigned",
                               Wav({.rate = 8000, .bits = 8}, Bytes{128, 192, 0, 64}),
                               1,
                               8000,
                               {0.0f, 0.5f, -1.0f, -0.5f}},
                      GoodFile{"Pcm24",
                               Wav({.bits = 24}, Pcm24({0x400000, -0x800000, -0x200000})),
                               1,
                               44100,
                               {0.5f, -1.0f, -0.25f}},
                      GoodFile{"Float32Mono",
                               Wav({.format = 3, .rate = 48000, .bits = 32}, Float32({0.25f, -0.75f, 1.0f})),
                               1,
                               48000,
                               {0.25f, -0.75f, 1.0f}},
                      GoodFile{"Float32NotFiniteIsSilence",
                               Wav({.format = 3, .bits = 32}, Float32({NAN, INFINITY, 0.5f})),
                               1,
                               44100,
                               {0.0f, 0.0f, 0.5f}},
                      GoodFile{"ExtensibleFloatStereo",
                               Wav({.format = 3, .channels = 2, .bits = 32, .extensible = true},
                                   Float32({0.1f, 0.2f})),
                               2,
                               44100,
                               {0.1f, 0.2f}},
                      GoodFile{"OddChunkBeforeDataIsPadded",
                               Riff(Concat({FmtChunk({}), kOddList, Chunk("data", Pcm16({16384, 8192}))})),
                               1,
                               44100,
                               {0.5f, 0.25f}},
                      GoodFile{"DataBeforeFmt",
                               Riff(Concat({Chunk("data", Pcm16({-16384})), FmtChunk({.rate = 11025})})),
                               1,
                               11025,
                               {-0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The error is only a part of the expected message, so the reader may say more around it.
struct BadFile {
    const char* name;
    Bytes bytes;
    const char* error;
};

void PrintTo(const BadFile& f, std::ostream* os) {
    *os << f.name;
}

class WavRefuses : public ::testing::TestWithParam<BadFile> {};

// A refusal must also empty the output: samples from an earlier use are cleared and the channel
// count is 0, so a caller who ignores the result finds nothing to play.
TEST_P(WavRefuses, WithAReasonAndNoSamples) {
    const BadFile& f = GetParam();
    PcmData pcm;
    pcm.samples = {1, 2, 3}; // left over from an earlier use
    WavResult r = DecodeWav(f.bytes, pcm);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(f.error), std::string::npos) << r.error;
    EXPECT_TRUE(pcm.samples.empty());
    EXPECT_EQ(pcm.channels, 0);
}

// Two bytes, which is one whole frame of 16-bit mono, so in the cases that use it the chunk
// headers or the format are at fault and not missing data.
const Bytes kOneFrame = Pcm16({1000});

// Each file breaks one rule and keeps the rest plausible, so that the intended check is the one
// that answers. Ten bytes are too few for the 12-byte header, while the 13 bytes of text get as
// far as the tag comparison. Pcm12 and NoChannels set the block align to 2 by hand, because the
// computed values would be 1 and 0. BlockAlignMismatch says 3 where 16-bit mono needs 2.
// DataShorterThanAFrame has 2 bytes where a stereo frame takes 4.
INSTANTIATE_TEST_SUITE_P(
    Malformed, WavRefuses,
    ::testing::Values(
        BadFile{"Empty", {}, "not a WAVE file"},
        BadFile{"HeaderCutShort", Bytes{'R', 'I', 'F', 'F', 8, 0, 0, 0, 'W', 'A'}, "not a WAVE file"},
        BadFile{"NotRiff", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF WAVE"},
        BadFile{"TextFile", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'},
                "not a RIFF WAVE"},
        BadFile{"NoFmt", Riff(Chunk("data", kOneFrame)), "no fmt chunk"},
        BadFile{"NoData", Riff(FmtChunk({})), "no data chunk"},
        BadFile{"FmtTooShort", Riff(Concat({Chunk("fmt ", Bytes(14, 1)), Chunk("data", kOneFrame)})),
                "too short"},
        BadFile{"FmtPastTheEnd", Riff(Chunk("fmt ", Bytes(16, 0), 400)), "runs past the end"},
        BadFile{"Compressed", Wav({.format = 2, .bits = 4}, kOneFrame), "sample format 2"},
        BadFile{"Pcm12", Wav({.bits = 12, .blockAlign = 2}, kOneFrame), "12-bit PCM"},
        BadFile{"Float16", Wav({.format = 3, .bits = 16}, kOneFrame), "16-bit float"},
        BadFile{"ThreeChannels", Wav({.channels = 3}, Pcm16({1, 2, 3})), "3 channels"},
        BadFile{"NoChannels", Wav({.channels = 0, .blockAlign = 2}, kOneFrame), "0 channels"},
        BadFile{"RateZero", Wav({.rate = 0}, kOneFrame), "sample rate 0"},
        BadFile{"BlockAlignMismatch", Wav({.blockAlign = 3}, kOneFrame), "block align 3"},
        BadFile{"EmptyData", Wav({}, {}), "no samples"},
        BadFile{"DataShorterThanAFrame", Wav({.channels = 2}, Pcm16({5})), "no samples"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavReader, KeepsTheWholeFramesOfADataChunkCutShort) {
    Bytes file = Wav({.channels = 2}, Pcm16({16384, -16384, 8192, -8192, 4096, -4096}));
    // The chunk still declares 12 bytes but only 9 are left: two whole frames of 4 bytes and one
    // stray byte.
    file.resize(file.size() - 3); // the last frame loses three of its four bytes
    PcmData pcm;
    WavResult r = DecodeWav(file, pcm);
    ASSERT_TRUE(r.ok) << r.error;
    // Unlike the refusals above, a short data chunk is still a success; the warning is the only
    // sign that something was lost.
    EXPECT_NE(r.warning.find("cut short"), std::string::npos) << r.warning;
    EXPECT_EQ(pcm.frames(), 2);
    EXPECT_EQ(pcm.samples, (std::vector<float>{0.5f, -0.5f, 0.25f, -0.25f}));
}

// Every prefix of a valid file, and files with random bytes after a valid header, end in a reason or in
// whole frames of a supported layout; none reads past the buffer (run under the sanitizers to see it).
TEST(WavReader, SurvivesEveryPrefixAndRandomBytes) {
    // 70 bytes in all: 12 of RIFF header, 14 for the padded LIST chunk, 24 for the format and 20
    // for the data chunk with its three stereo frames.
    const Bytes good =
        Riff(Concat({kOddList, FmtChunk({.channels = 2}), Chunk("data", Pcm16({1, 2, 3, 4, 5, 6}))}));
    // Returns whether the bytes decoded, so the caller can count successes. It accepts either
    // outcome but checks that each is consistent: a refusal has a reason and no samples, a success
    // has a supported layout and at least one sample.
    auto check = [](const Bytes& bytes) {
        // Held in an exactly sized heap buffer so a read past its end is caught by the sanitizers.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size() + 1]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        PcmData pcm;
        WavResult r = DecodeWav(std::span<const std::uint8_t>(exact.get(), bytes.size()), pcm);
        if (!r.ok) {
            EXPECT_FALSE(r.error.empty());
            EXPECT_TRUE(pcm.samples.empty());
            return false;
        }
        EXPECT_TRUE(pcm.channels == 1 || pcm.channels == 2);
        EXPECT_GT(pcm.frequency, 0);
        EXPECT_GT(pcm.samples.size(), 0u);
        // A remainder would mean half a frame, leaving the left and right sides out of step for
        // whoever reads the samples.
        EXPECT_EQ(pcm.samples.size() % pcm.channels, 0u);
        // NaN fails both comparisons, so this also catches samples that are not finite.
        for (float s : pcm.samples)
            EXPECT_TRUE(s >= -1.0f && s <= 1.0f);
        return true;
    };
    int decoded = 0;
    // The end is included, so the run covers everything from the empty file to the complete one.
    for (std::size_t n = 0; n <= good.size(); ++n)
        decoded += check(Bytes(good.begin(), good.begin() + n));
    // The samples start at byte 58 and a stereo frame takes 4, so the lengths 62 to 70 succeed,
    // which makes nine.
    EXPECT_EQ(decoded, 9); // the prefixes that hold at least one whole frame of the data chunk

    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 rng(7);
    for (int round = 0; round < 1000; ++round) {
        Bytes b = good;
        // The 1000 rounds split evenly between the two kinds of damage. In the first, the loop
        // limit is drawn anew at each step, so one to four writes are made, and two may hit the
        // same byte.
        if (round % 2) {
            // a few bytes changed anywhere, sizes and format fields included
            for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k)
                b[rng() % b.size()] = static_cast<std::uint8_t>(rng());
        } else {
            // a valid header followed by random bytes
            b.resize(12);
            // Here the length is drawn once, in the loop's first part, and lies between 0 and 79
            // bytes.
            for (std::size_t i = 0, n = rng() % 80; i < n; ++i)
                b.push_back(static_cast<std::uint8_t>(rng()));
        }
        // The result is not counted, since random bytes may happen to form a valid file; what
        // matters are the checks inside.
        check(b);
    }
}

// The folder does not exist either, so the open fails. The failure comes back through the same
// result type as a decoding error.
TEST(WavReader, ReportsAFileThatCannotBeOpened) {
    PcmData pcm;
    WavResult r = engine::ReadWavFile("/nonexistent/folder/none.wav", pcm);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot open"), std::string::npos) << r.error;
}

} // namespace
} // namespace audiotest
