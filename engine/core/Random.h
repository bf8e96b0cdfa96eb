#pragma once
// Seedable random numbers: xorshift128, so a seed gives the same sequence everywhere.
#include <cstdint>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

// One stream of random numbers. Not thread-safe.
class RandomSource {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
        friend bool operator==(const State&, const State&) = default;
    };

    explicit RandomSource(std::uint32_t seed = 1) { InitState(seed); }

    void InitState(std::uint32_t seed);
    State state() const { return current; }
    void SetState(const State& s);

    // The next raw 32-bit output.
    std::uint32_t NextUInt();

    // [min, max): max is never returned; min when max <= min.
    int Range(int min, int max);
    // [min, max]: both ends included (in either order).
    float Range(float min, float max);
    // Mixed argument types: integers on both sides pick the int range, anything else the float range.
    template <typename A, typename B>
    requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>) auto Range(A min, B max) {
        if constexpr (std::is_integral_v<A> && std::is_integral_v<B>)
            return Range(static_cast<int>(min), static_cast<int>(max));
        else
            return Range(static_cast<float>(min), static_cast<float>(max));
    }

    // [0, 1], both ends included.
    float value();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    Vector3 insideUnitSphere();
    // A uniformly distributed rotation.
    Quaternion rotation();

private:
    State current{};
};

// The game's one random source (seed 1 until InitState is called). Main thread only.
class Random {
public:
    static void InitState(std::uint32_t seed) { Source().InitState(seed); }
    static RandomSource::State state() { return Source().state(); }
    static void SetState(const RandomSource::State& s) { Source().SetState(s); }

    static int Range(int min, int max) { return Source().Range(min, max); }
    static float Range(float min, float max) { return Source().Range(min, max); }
    template <typename A, typename B>
    requires(std::is_arithmetic_v<A>&& std::is_arithmetic_v<B>) static auto Range(A min, B max) {
        return Source().Range(min, max);
    }
    static float value() { return Source().value(); }
    static Vector2 insideUnitCircle() { return Source().insideUnitCircle(); }
    static Vector3 onUnitSphere() { return Source().onUnitSphere(); }
    static Vector3 insideUnitSphere() { return Source().insideUnitSphere(); }
    static Quaternion rotation() { return Source().rotation(); }

    static RandomSource& Source();
};

} // namespace engine
