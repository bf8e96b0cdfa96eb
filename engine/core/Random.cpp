#include "engine/core/Random.h"

namespace engine {

namespace {
// A bijective 32-bit mixer: nearby seeds give unrelated state words.
std::uint32_t Mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}
} // namespace

void RandomSource::InitState(std::uint32_t seed) {
    // Mix(0) is the only zero output, so at most one word can be zero.
    constexpr std::uint32_t step = 0x9E3779B9u;
    current.s0 = Mix(seed + step);
    current.s1 = Mix(seed + step * 2u);
    current.s2 = Mix(seed + step * 3u);
    current.s3 = Mix(seed + step * 4u);
}

void RandomSource::SetState(const State& s) {
    // An all-zero state would only ever produce zeros.
    if (s.s0 == 0 && s.s1 == 0 && s.s2 == 0 && s.s3 == 0) {
        InitState(0);
        return;
    }
    current = s;
}

std::uint32_t RandomSource::NextUInt() {
    std::uint32_t t = current.s0 ^ (current.s0 << 11);
    current.s0 = current.s1;
    current.s1 = current.s2;
    current.s2 = current.s3;
    current.s3 = current.s3 ^ (current.s3 >> 19) ^ t ^ (t >> 8);
    return current.s3;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    const std::uint32_t span = static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min);
    // Multiply-high maps the output onto [0, span) from its high bits; rejecting the few products
    // whose low word falls below 2^32 mod span keeps every offset equally likely.
    std::uint64_t product = std::uint64_t(NextUInt()) * span;
    if (static_cast<std::uint32_t>(product) < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (static_cast<std::uint32_t>(product) < threshold)
            product = std::uint64_t(NextUInt()) * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float RandomSource::Range(float min, float max) {
    const float t = value();
    const float r = min * (1.0f - t) + max * t;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    return Mathf::Clamp(r, lo, hi);
}

float RandomSource::value() {
    return static_cast<float>(NextUInt() >> 9) / 8388607.0f;
}

Vector2 RandomSource::insideUnitCircle() {
    for (;;) {
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        if (x * x + y * y <= 1.0f) return Vector2(x, y);
    }
}

Vector3 RandomSource::onUnitSphere() {
    // Uniform height and angle give a uniform point on the sphere.
    const double z = Range(-1.0f, 1.0f);
    const double angle = value() * 6.283185307179586;
    const double r = std::sqrt(std::fmax(0.0, 1.0 - z * z));
    return Vector3(static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)),
                   static_cast<float>(z));
}

Vector3 RandomSource::insideUnitSphere() {
    for (;;) {
        // Drawn one statement at a time: argument evaluation order is unspecified.
        const float x = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float z = Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return Vector3(x, y, z);
    }
}

Quaternion RandomSource::rotation() {
    const double u1 = value();
    const double a = value() * 6.283185307179586;
    const double b = value() * 6.283185307179586;
    const double s1 = std::sqrt(1.0 - u1), s2 = std::sqrt(u1);
    return Quaternion(static_cast<float>(s1 * std::sin(a)), static_cast<float>(s1 * std::cos(a)),
                      static_cast<float>(s2 * std::sin(b)), static_cast<float>(s2 * std::cos(b)))
        .normalized();
}

RandomSource& Random::Source() {
    static RandomSource source(1);
    return source;
}

} // namespace engine
