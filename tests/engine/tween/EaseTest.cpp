/*
 * Checks the easing curves against a table of known values. Each table entry runs through two
 * parameterised tests, one for the start, middle and end of the curve and one that walks along it
 * looking for jumps. A separate test covers progress outside 0 to 1 and the default curve. The
 * curves are pure functions of progress, so no engine fixture or clock is needed.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    const char* name;
    float half; // value at 0.5, from the textbook formula
};

// Back uses the overshoot 1.70158 (and 1.70158 * 1.525 in-out); elastic the period 0.3 (0.45 in-out).
const EaseCase kCases[] = {
    {Ease::Linear, "Linear", 0.5f},
    {Ease::InSine, "InSine", 0.29289322f},
    {Ease::OutSine, "OutSine", 0.70710678f},
    {Ease::InOutSine, "InOutSine", 0.5f},
    {Ease::InQuad, "InQuad", 0.25f},
    {Ease::OutQuad, "OutQuad", 0.75f},
    {Ease::InOutQuad, "InOutQuad", 0.5f},
    {Ease::InCubic, "InCubic", 0.125f},
    {Ease::OutCubic, "OutCubic", 0.875f},
    {Ease::InOutCubic, "InOutCubic", 0.5f},
    {Ease::InQuart, "InQuart", 0.0625f},
    {Ease::OutQuart, "OutQuart", 0.9375f},
    {Ease::InOutQuart, "InOutQuart", 0.5f},
    {Ease::InQuint, "InQuint", 0.03125f},
    {Ease::OutQuint, "OutQuint", 0.96875f},
    {Ease::InOutQuint, "InOutQuint", 0.5f},
    {Ease::InExpo, "InExpo", 0.03125f},
    {Ease::OutExpo, "OutExpo", 0.96875f},
    {Ease::InOutExpo, "InOutExpo", 0.5f},
    {Ease::InCirc, "InCirc", 0.13397460f},
    {Ease::OutCirc, "OutCirc", 0.86602540f},
    {Ease::InOutCirc, "InOutCirc", 0.5f},
    {Ease::InBack, "InBack", -0.08769750f},
    {Ease::OutBack, "OutBack", 1.08769750f},
    {Ease::InOutBack, "InOutBack", 0.5f},
    {Ease::InElastic, "InElastic", -0.015625f},
    {Ease::OutElastic, "OutElastic", 1.015625f},
    {Ease::InOutElastic, "InOutElastic", 0.5f},
    {Ease::InBounce, "InBounce", 0.234375f},
    {Ease::OutBounce, "OutBounce", 0.765625f},
    {Ease::InOutBounce, "InOutBounce", 0.5f},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, StartsAtZeroPassesHalfAndEndsAtOne) {
    const EaseCase& c = GetParam();
    // Both ends are compared exactly: an animated value has to land on its target and not a
    // rounding error beside it. Only the middle is given a tolerance.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-5f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
}

// The curve stays continuous where piecewise eases switch formula.
TEST_P(EaseTable, HasNoJumps) {
    const EaseCase& c = GetParam();
    // The steepest circular step is the last one of InCirc: at 0.999 the value is 1 - sqrt(1 -
    // 0.998001), about 0.9553, so it climbs 0.0447 in a single step. A tighter limit or fewer
    // steps would fail correct curves.
    const float limit = 0.05f; // circ and elastic are steep, a wrong branch jumps far more
    float previous = Evaluate(c.ease, 0.0f);
    for (int i = 1; i <= 1000; ++i) {
        float now = Evaluate(c.ease, static_cast<float>(i) / 1000.0f);
        ASSERT_LT(std::fabs(now - previous), limit) << "at " << i / 1000.0f;
        previous = now;
    }
}

INSTANTIATE_TEST_SUITE_P(Eases, EaseTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, ClampsProgressAndDefaultsToOutQuad) {
    // Back curves leave the range quickly, so they show a missing clamp clearly: unclamped,
    // OutBack at -1 would give about -13.8 and InBack at 2 about 14.8.
    EXPECT_EQ(Evaluate(Ease::OutBack, -1.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::InBack, 2.0f), 1.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

} // namespace
