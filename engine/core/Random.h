#pragma once
// The game's one seedable random source. Integer ranges exclude the maximum; float ranges include both
// ends. The generator is our own, so a seed gives the same numbers on every standard library.
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed);

    std::uint32_t NextUInt();
    float value();                       // [0, 1]
    int Range(int min, int max);         // [min, max), min when max <= min
    float Range(float min, float max);   // [min, max]
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    Vector3 onUnitSphere();
    Quaternion rotation();

private:
    std::uint32_t s[4] = {};
};

class Random {
public:
    static void InitState(std::uint32_t seed) { source.Seed(seed); }
    static float value() { return source.value(); }
    static int Range(int min, int max) { return source.Range(min, max); }
    static float Range(float min, float max) { return source.Range(min, max); }
    static Vector2 insideUnitCircle() { return source.insideUnitCircle(); }
    static Vector3 insideUnitSphere() { return source.insideUnitSphere(); }
    static Vector3 onUnitSphere() { return source.onUnitSphere(); }
    static Quaternion rotation() { return source.rotation(); }
    static RandomSource& Source() { return source; }

private:
    static inline RandomSource source{1};
};

} // namespace engine
