/*
 * Maps linear progress to eased progress, one formula per curve. Evaluate settles both ends first,
 * so the formulas only see values strictly between 0 and 1 and need not be exact at the limits.
 * In-out curves squeeze the in curve into the first half and the out curve into the second,
 * meeting at 0.5. Bounce and elastic share the helpers above Evaluate.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
// Larger than kBack because InOutBack halves its result: the overshoot stays near 0.1, as in
// InBack and OutBack.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticInOutPeriod = 0.45f;

// Four parabolas that meet at height 1. Since n is d squared, the first reaches 1 at t = 1 / d;
// the later ones dip to 0.75, 0.9375 and 0.984375. At t = 0.5 the second gives 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    // A quarter-period shift puts the sine at -1 when u is 0, so the curve arrives at exactly 1.
    float s = period / 4.0f;
    float u = t - 1.0f;
    return -std::exp2(10.0f * u) * std::sin((u - s) * 2.0f * kPi / period);
}

// InElastic mirrored: equals 1 - InElastic(1 - t). It starts at 0 and swings around 1 as the
// exponential fades.
float OutElastic(float t, float period) {
    float s = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * 2.0f * kPi / period) + 1.0f;
}

} // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine:
        return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        // The same as 1 - (1 - t) squared: 0.5 gives 0.75.
        return t * (2.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
        // Half of (2t) cubed, hence the factor 4; the quartic and quintic forms get 8 and 16 the
        // same way.
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = 1.0f - t;
        return 1.0f - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = 1.0f - t;
        return 1.0f - 16.0f * u * u * u * u * u;
    }
    case Ease::InExpo:
        // Tends to 2^-10, about 0.001, as t nears 0; the early return supplies the true 0.
        return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
        return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InCirc:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        // Runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of about
        // 0.933.
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InBack:
        // Dips to about -0.1 near t = 0.42 before rising.
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
        float u = t - 1.0f;
        return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
    }
    case Ease::InOutBack: {
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
        u -= 2.0f;
        return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case Ease::InElastic:
        return InElastic(t, kElasticPeriod);
    case Ease::OutElastic:
        return OutElastic(t, kElasticPeriod);
    case Ease::InOutElastic:
        if (t < 0.5f) return 0.5f * InElastic(2.0f * t, kElasticInOutPeriod);
        return 0.5f * OutElastic(2.0f * t - 1.0f, kElasticInOutPeriod) + 0.5f;
    case Ease::InBounce:
        // The out curve turned around in both time and value.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        // At t = 0.25 this is 0.5 * (1 - 0.765625), about 0.117.
        if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

} // namespace engine
