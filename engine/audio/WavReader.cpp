/*
 * Decodes WAVE bytes into interleaved floats. The chunks are walked first to find the format and
 * the sample data, then every format field is checked, and only then are samples converted, so the
 * conversion can rely on known widths and whole frames. A damaged format is an error, while a cut
 * or uneven data chunk is kept with a warning. Reading from disk only loads the bytes and passes
 * them to the same decoder.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <limits>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;

// Building the value byte by byte gives little-endian order on any host and needs no alignment,
// which chunk positions do not promise.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

WavResult Fail(std::string why) {
    WavResult r;
    r.error = std::move(why);
    return r;
}

float Sample(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        double v = 0;
        if (f.bits == 32) {
            float x;
            std::uint32_t raw = U32(p);
            std::memcpy(&x, &raw, sizeof x);
            v = x;
        } else {
            std::uint64_t raw =
                static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
            std::memcpy(&v, &raw, sizeof v);
        }
        // NaN and infinities become silence, as one of them would spoil every voice summed with
        // it.
        return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f;
    }
    switch (f.bits) {
    case 8:
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
        // Only the top byte is signed and carries the sign; bytes FF FF FF give 65535 | -65536 =
        // -1.
        const std::int32_t s = p[0] | (p[1] << 8) | (static_cast<std::int8_t>(p[2]) * 65536);
        return static_cast<float>(s / 8388608.0);
    }
    default:
        return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

} // namespace

WavResult DecodeWav(std::span<const std::uint8_t> bytes, PcmData& out) {
    out = PcmData{};
    const std::size_t size = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (size < 12) return Fail(fmt::format("not a WAVE file ({} bytes)", size));
    if (!Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) return Fail("not a RIFF WAVE file");

    const std::uint8_t* fmtChunk = nullptr;
    std::size_t fmtSize = 0;
    std::size_t dataAt = 0, dataSize = 0;
    bool haveData = false, dataCut = false;
    // Starts after the 12-byte RIFF header; the condition guarantees a full 8-byte chunk header,
    // so the subtraction for the available bytes cannot wrap.
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint8_t* chunk = b + at;
        const std::size_t declared = U32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = size - body;
        if (Tag(chunk, "fmt ")) {
            // A format chunk must be complete, and a later one replaces an earlier one; for data
            // the first chunk counts.
            if (declared > available) return Fail("the fmt chunk runs past the end of the file");
            fmtChunk = chunk + 8;
            fmtSize = declared;
        } else if (Tag(chunk, "data") && !haveData) {
            haveData = true;
            dataAt = body;
            dataSize = declared;
            // A declared size beyond the file keeps the bytes that are there, and the warning is
            // given further down.
            if (declared > available) {
                dataSize = available;
                dataCut = true;
            }
        }
        // Nothing can follow a chunk that overruns the file, so the walk ends here with what it
        // has found.
        if (declared > available) break;
        // A 5-byte chunk is followed by one padding byte, so the next header is 6 bytes after the
        // body's start.
        at = body + declared + (declared & 1); // chunks are padded to even sizes
    }
    if (!fmtChunk) return Fail("no fmt chunk");
    if (fmtSize < 16) return Fail(fmt::format("the fmt chunk is too short ({} bytes)", fmtSize));
    if (!haveData) return Fail("no data chunk");

    Format f;
    f.tag = U16(fmtChunk);
    f.channels = U16(fmtChunk + 2);
    f.rate = U32(fmtChunk + 4);
    f.blockAlign = U16(fmtChunk + 12);
    f.bits = U16(fmtChunk + 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID takes 16 bytes from offset 24, hence 40.
        if (fmtSize < 40) return Fail("the extensible fmt chunk is too short");
        f.tag = U16(fmtChunk + 24); // the sub-format GUID starts with the format tag
    }
    if (f.tag == kFormatPcm) {
        if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
            return Fail(fmt::format("{}-bit PCM is not supported", f.bits));
    } else if (f.tag == kFormatFloat) {
        if (f.bits != 32 && f.bits != 64) return Fail(fmt::format("{}-bit float is not supported", f.bits));
    } else {
        return Fail(fmt::format("sample format {} is not supported (PCM or float only)", f.tag));
    }
    if (f.channels < 1 || f.channels > 2)
        return Fail(fmt::format("{} channels are not supported (mono or stereo only)", f.channels));
    if (f.rate < 1 || f.rate > 768000) return Fail(fmt::format("sample rate {} is out of range", f.rate));
    // With channels and bits already checked, a match means at least 1 byte per frame, so the
    // divisions below never divide by zero; 16-bit stereo must give 4.
    if (f.blockAlign != f.channels * f.bits / 8)
        return Fail(fmt::format("block align {} does not match {} channels of {} bits", f.blockAlign,
                                f.channels, f.bits));

    // Rounds down to whole frames: 10 bytes of 4-byte frames give 2, and the last 2 bytes are
    // dropped.
    const std::size_t frames = dataSize / f.blockAlign;
    if (frames == 0) return Fail("the data chunk holds no samples");
    // PcmData reports its frame count as an int, so a larger count could not be represented.
    if (frames > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return Fail("the data chunk is too long");

    WavResult r;
    r.ok = true;
    if (dataCut)
        r.warning = fmt::format("the data chunk is cut short: {} of its frames are kept", frames);
    else if (dataSize % f.blockAlign != 0)
        r.warning = "the data chunk ends inside a frame: the partial frame is dropped";

    out.channels = f.channels;
    out.frequency = static_cast<int>(f.rate);
    out.samples.resize(frames * f.channels);
    const int width = f.bits / 8;
    const std::uint8_t* p = b + dataAt;
    for (std::size_t i = 0; i < out.samples.size(); ++i, p += width)
        out.samples[i] = Sample(p, f);
    return r;
}

WavResult ReadWavFile(const std::filesystem::path& file, PcmData& out) {
    out = PcmData{};
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot open " + file.string());
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    // tellg gives -1 on failure; this must be caught before the unsigned cast, which would turn it
    // into a huge size.
    if (length < 0) return Fail("cannot read " + file.string());
    if (static_cast<std::size_t>(length) > kMaxFileBytes) return Fail("the file is too large");
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    // An empty file skips the read and gets its error from DecodeWav, which names the 0 bytes.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), length))
        return Fail("cannot read " + file.string());
    return DecodeWav(bytes, out);
}

} // namespace engine
