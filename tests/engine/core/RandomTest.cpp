/*
 * Checks a seedable random source, and the static facade over one shared source, for
 * repeatability, bounds and even spread. Sequence tests run sources from equal seeds side by side
 * or replay a saved state, so the order and number of draws matter as much as the values.
 * Distribution tests draw thousands of samples from fixed seeds and compare counts, extremes or
 * averages with loose limits. Given fixed seeds, a result outside a limit points to a changed
 * generator or mapping, not bad luck.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

using namespace engine;

TEST(RandomTest, SameSeedGivesSameSequence) {
    RandomSource a(42), b(42), c(43);
    int differences = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::uint32_t va = a.NextUInt();
        ASSERT_EQ(va, b.NextUInt()) << i;
        if (va != c.NextUInt()) ++differences;
    }
    // Two unrelated 32-bit streams agree on a given draw about once in four billion, so the limit
    // still leaves room for a few chance matches.
    EXPECT_GT(differences, 990);

    // Re-seeding restarts the sequence, through every kind of draw.
    RandomSource r(7);
    // The order of these draws is part of the check: they share one stream, so a kind of draw that
    // restarted differently would also shift the ones after it.
    auto draw = [&r] {
        std::vector<float> v;
        v.push_back(static_cast<float>(r.Range(0, 1000)));
        v.push_back(r.value());
        v.push_back(r.Range(-2.0f, 2.0f));
        v.push_back(r.onUnitSphere().x);
        v.push_back(r.insideUnitCircle().y);
        v.push_back(r.rotation().w);
        return v;
    };
    const std::vector<float> first = draw();
    r.InitState(7);
    EXPECT_EQ(draw(), first);
}

TEST(RandomTest, KnownOutputsForSeedOne) {
    // Pinned so that saved seeds and replays mean the same on every build.
    RandomSource r;
    // The default-constructed source must produce the seed 1 sequence, since the checks below
    // return to it with InitState(1).
    const std::uint32_t expected[] = {0xe8570218u, 0x1e01bc81u, 0x7db7d39cu, 0x6a32b132u, 0x3a2539aeu};
    for (std::uint32_t e : expected)
        EXPECT_EQ(r.NextUInt(), e);

    r.InitState(1);
    // These follow the top bit of the raw outputs: 0xe8570218 has it set and gives 1, while
    // 0x1e01bc81 does not and gives 0.
    const int coins[] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1};
    for (int e : coins)
        EXPECT_EQ(r.Range(0, 2), e);
    r.InitState(1);
    // The first raw output divided by 2^32: 0xe8570218 / 4294967296 is about 0.907578.
    EXPECT_FLOAT_EQ(r.value(), 0.9075777f);
}

TEST(RandomTest, FacadeUsesOneSeedableSource) {
    // The facade's source is shared by the whole process, so seeding it here removes the effect of
    // tests that ran earlier.
    Random::InitState(99);
    RandomSource reference(99);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Random::Range(-10, 10), reference.Range(-10, 10));
        EXPECT_EQ(Random::value(), reference.value());
    }
    EXPECT_EQ(&Random::Source(), &Random::Source());

    // Restoring the state must replay both draws in order, which shows that it holds the position
    // in the stream and not just the seed.
    const RandomSource::State saved = Random::state();
    const float a = Random::value(), b = Random::value();
    Random::SetState(saved);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::value(), b);
}

TEST(RandomTest, IntRangeExcludesMaxAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 1}, {0, 2}, {-3, 3}, {0, 10}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    RandomSource r(5);
    for (const Case& c : cases) {
        // One bucket per allowed value, so {-3, 3} gets six. Widening to long long keeps the
        // subtraction from overflowing if a case with a very wide span is added.
        std::vector<int> counts(static_cast<std::size_t>(static_cast<long long>(c.max) - c.min), 0);
        for (int i = 0; i < 5000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
            // The offset from min is the index: with min -3, a draw of -1 lands in bucket 2. The
            // fatal asserts above stop an out-of-range draw from writing outside the vector.
            ++counts[static_cast<std::size_t>(static_cast<long long>(v) - c.min)];
        }
        for (std::size_t k = 0; k < counts.size(); ++k)
            EXPECT_GT(counts[k], 0) << c.min + static_cast<int>(k);
    }
}

TEST(RandomTest, IntRangeEdgeCasesAndBalance) {
    RandomSource r(11);
    // An empty or inverted range returns min, so Range(7, 3) gives 7.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(7, 3), 7);
    EXPECT_EQ(Random::Range(5, 5), 5);

    // The full int span neither overflows nor sticks to one sign.
    int negative = 0;
    for (int i = 0; i < 1000; ++i)
        if (r.Range(INT_MIN, INT_MAX) < 0) ++negative;
    EXPECT_GT(negative, 400);
    EXPECT_LT(negative, 600);

    // Ten buckets of 100000 draws: each near 10000 (about 95 standard deviation).
    int counts[10] = {};
    for (int i = 0; i < 100000; ++i)
        ++counts[r.Range(0, 10)];
    // The tolerance of 500 is a little over five standard deviations.
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(counts[k], 10000, 500) << k;

    // Early draws after small seeds are not stuck on one side.
    int ones = 0;
    // A new source per seed means that just the first draw counts. A fair split gives about 100
    // ones, with a deviation near 7.
    for (std::uint32_t seed = 1; seed <= 200; ++seed)
        ones += RandomSource(seed).Range(0, 2);
    EXPECT_GT(ones, 70);
    EXPECT_LT(ones, 130);
}

TEST(RandomTest, FloatRangesStayWithinBounds) {
    struct Case {
        float min, max;
    };
    // Includes reversed bounds, an empty interval, a very wide one, and one so narrow that it
    // spans about 16 float steps, where rounding can land on the upper bound.
    const Case cases[] = {{0, 1}, {-5, 5}, {0.1f, 0.3f}, {3, -2}, {2, 2}, {-1e30f, 1e30f}, {1000, 1000.001f}};
    RandomSource r(3);
    for (const Case& c : cases) {
        const float lo = std::fmin(c.min, c.max), hi = std::fmax(c.min, c.max);
        // Starting each extreme at the opposite bound lets the first draw replace it. For {-5, 5}
        // the lowest draw must then reach -4.9 and the highest 4.9.
        float seenLow = hi, seenHigh = lo;
        for (int i = 0; i < 5000; ++i) {
            const float v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo) << c.min << ".." << c.max;
            ASSERT_LE(v, hi) << c.min << ".." << c.max;
            seenLow = std::fmin(seenLow, v);
            seenHigh = std::fmax(seenHigh, v);
        }
        // Spread over the whole interval, not a corner of it.
        EXPECT_LE(seenLow, lo + (hi - lo) * 0.01f) << c.min << ".." << c.max;
        EXPECT_GE(seenHigh, hi - (hi - lo) * 0.01f) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 5000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }

    // Mixed argument types pick the float range unless both are integers.
    static_assert(std::is_same_v<decltype(r.Range(0, 2.5f)), float>);
    static_assert(std::is_same_v<decltype(Random::Range(0.5, 2)), float>);
    // Signed and unsigned integers may be mixed and still select the int overload, whose max is
    // excluded.
    static_assert(std::is_same_v<decltype(r.Range(0u, 5)), int>);
    const float mixed = r.Range(0, 2.5f);
    EXPECT_GE(mixed, 0.0f);
    EXPECT_LE(mixed, 2.5f);
}

TEST(RandomTest, GeometricDrawsAreInShapeAndSpread) {
    RandomSource r(17);
    Vector3 sphereSum, ballSum;
    Vector2 circleSum;
    int octants[8] = {};
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const Vector2 c = r.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        circleSum += c;

        const Vector3 s = r.onUnitSphere();
        ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
        sphereSum += s;
        // The signs form a three-bit index: positive x and z with a negative y gives 1 + 4 = 5.
        ++octants[(s.x > 0) + 2 * (s.y > 0) + 4 * (s.z > 0)];

        const Vector3 b = r.insideUnitSphere();
        ASSERT_LE(b.sqrMagnitude(), 1.0f);
        ballSum += b;

        const Quaternion q = r.rotation();
        ASSERT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    }
    // Directions without bias cancel out, so the averages shrink towards zero as n grows. For unit
    // vectors the typical length is 1 / sqrt(20000), about 0.007, well under the limit.
    EXPECT_LT((circleSum / n).magnitude(), 0.02f);
    EXPECT_LT((sphereSum / n).magnitude(), 0.03f);
    EXPECT_LT((ballSum / n).magnitude(), 0.02f);
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(octants[k], n / 8, n / 8 / 10) << k;

    // Random rotations point forward in every direction, not a favoured one.
    Vector3 forwardSum;
    // Turning one fixed vector by uniform rotations must spread it evenly over the sphere, so the
    // limit for unit vectors applies here too.
    for (int i = 0; i < n; ++i)
        forwardSum += r.rotation() * Vector3::forward;
    EXPECT_LT((forwardSum / n).magnitude(), 0.03f);
}
