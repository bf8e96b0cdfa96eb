/*
 * Pins the numeric behaviour of the math types: scalar helpers, vectors, quaternions, matrices,
 * colours and rectangles. Tables of inputs with worked results are run through a function, and a
 * failing row is named in the message. The helpers at the top compare raw components within a
 * tolerance, so the library's own approximate equality does not decide those results. The
 * expectations fix the conventions callers depend on: angles in degrees, a left-handed frame,
 * Euler turns in the order z, x, y, and matrices applied to column vectors.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <type_traits>
#include <vector>

using namespace engine;

namespace {

// Nine significant digits tell any two floats apart, so a value just outside the tolerance is
// visible in the message.
std::string Str(const Vector3& v) {
    std::ostringstream s;
    s.precision(9);
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

std::string Str(const Quaternion& q) {
    std::ostringstream s;
    s.precision(9);
    s << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return s.str();
}

// The tolerance is absolute and applies to each component. A NaN component fails, because
// comparisons with NaN are false. The result carries both vectors, so EXPECT_TRUE can print them.
testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << Str(actual) << " expected " << Str(expected);
}

// Same rotation (q and -q are the same), independent of the code under test.
testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f) {
    // For unit quaternions this is the cosine of half the angle between the rotations, and the
    // absolute value folds q and -q together. The default tolerance of 1e-5 therefore accepts
    // about half a degree.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (1.0f - std::fabs(dot) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << Str(a) << " vs " << Str(b) << " (dot " << dot << ")";
}

testing::AssertionResult NearIdentity(const Matrix4x4& m, float tolerance) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > tolerance)
                return testing::AssertionFailure() << "element (" << r << ", " << c << ") is " << m(r, c);
    return testing::AssertionSuccess();
}

float Length(const Quaternion& q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

// Angles equal modulo 360.
testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
    // The remainder is the signed distance to the nearest multiple of 360, so 359.9995 against 0
    // counts as 0.0005 apart.
    const float d = std::fabs(std::remainder(actual - expected, 360.0f));
    if (d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual << " expected " << expected << " (mod 360)";
}

} // namespace

// ---- Mathf ----

TEST(MathfTest, RoundHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    // 0.49999997 is the largest float below one half: adding 0.5 and taking the floor would give
    // 1, because the sum itself rounds up. 8388607.5 is the largest float that still has a
    // fraction, and its tie goes to the even 8388608.
    const Case cases[] = {
        {0.5f, 0}, {1.5f, 2}, {2.5f, 2},   {3.5f, 4},        {-0.5f, 0},   {-1.5f, -2},          {-2.5f, -2},
        {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}, {1e9f, 1e9f}, {8388607.5f, 8388608}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(MathfTest, FloorCeilAndSaturatingIntConversions) {
    // Floor goes towards negative infinity, where a plain cast to int would truncate -0.5 to 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.7f), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.1f), 3);
    // Casting an out-of-range float or NaN to int is undefined in C++, so these results need
    // explicit handling: limits for large values, zero for NaN.
    EXPECT_EQ(Mathf::RoundToInt(1e10f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e10f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathfTest, Approximately) {
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance grows with the values: 0.5 apart is equal at one million, while 0.001 apart at
    // 100 is not. Next to zero the window is so narrow that 1e-40 already counts as different.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},      {1e6f, 1e6f + 0.5f, true},
        {100.0f, 100.001f, false},  {0.0f, Mathf::Epsilon, true}, {0.0f, 1e-40f, false},
        {-1.0f, 1.0f, false},       {0.0f, -0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(MathfTest, SignClampLerpAndPowerOfTwo) {
    // Zero counts as positive, and so does negative zero.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0.0f, 3.0f), 0.0f);
    // Mixed int and float arguments stay in float instead of truncating.
    EXPECT_EQ(Mathf::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(Mathf::Max(0, 2.5f), 2.5f);
    EXPECT_EQ(Mathf::Min(2.5f, 3), 2.5f);
    // Two ints must give an int, so integer callers do not pass through float.
    static_assert(std::is_same_v<decltype(Mathf::Max(1, 2)), int>);
    // The factor is clamped to 0..1, so 1.5 lands on the end value; the unclamped form gives 10 +
    // 10 * 1.5 = 25.
    EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
    EXPECT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // Equal ends leave no range to divide by, and the result is 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
    // The curve t * t * (3 - 2 * t) at 0.5 is 0.25 * 2 = 0.5, hence 5.
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 2.0f), 10.0f);
    // The step is given as a positive size and takes its direction from the target.
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 30), 10);
    for (int p : {1, 2, 64, 1 << 30})
        EXPECT_TRUE(Mathf::IsPowerOfTwo(p)) << p;
    // Zero and INT_MIN have at most one bit set, so a bit test alone would accept them. Being
    // positive is part of the condition.
    for (int n : {0, 3, 6, -2, INT_MIN})
        EXPECT_FALSE(Mathf::IsPowerOfTwo(n)) << n;
}

TEST(MathfTest, WrappingAndAngles) {
    // Negative input wraps upwards: -1 + 3 = 2, where fmod would return -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::Repeat(7, 3), 1);
    // With length 3 the motion repeats after 6: 4 is one past the turn and reads 3 - 1 = 2, and 7
    // is one into the next round.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::PingPong(7, 3), 1);

    struct Case {
        float current, target, delta;
    };
    // The result is the shortest signed turn: 350 to 10 is +20, not -340. An exact half turn comes
    // out as +180, and whole turns drop out, so 720 to 5 is 5.
    const Case deltas[] = {{10, 350, -20}, {350, 10, 20},  {0, 180, 180},
                           {0, 540, 180},  {0, -181, 179}, {720, 5, 5}};
    for (const Case& c : deltas)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " -> " << c.target;

    // Halfway along the +20 turn is 360, so the comparison has to ignore whole turns.
    EXPECT_TRUE(SameAngle(Mathf::LerpAngle(350, 10, 0.5f), 0));
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370); // clamped: the target, unwrapped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The step exceeds the remaining 20 degrees, so the target comes back as given, 10 and not
    // 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershoot) {
    // The velocity is passed by reference and carries the motion from one call to the next, so
    // each new motion below sets it again first.
    float position = 0, velocity = 0, previous = 0;
    // 300 steps of 1/60 s are five seconds, long against the 0.3 s smoothing time. No step may
    // pass the target or move back.
    for (int i = 0; i < 300; ++i) {
        position = Mathf::SmoothDamp(position, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(position, 10.0f);
        ASSERT_GE(position, previous);
        previous = position;
    }
    EXPECT_NEAR(position, 10, 0.01f);

    // Speed limit: one second at 2 units/s covers about 2 units.
    position = 0, velocity = 0;
    // The target is far enough away for the speed limit to govern. The lower bound leaves room for
    // the ramp-up from rest.
    for (int i = 0; i < 60; ++i)
        position = Mathf::SmoothDamp(position, 100, velocity, 0.3f, 2.0f, 1.0f / 60.0f);
    EXPECT_GT(position, 1.0f);
    EXPECT_LT(position, 2.2f);

    // Arriving fast: the step that would pass the target stops on it.
    velocity = 300;
    // At 300 units per second a step of 0.1 s would run far past 10. The velocity is cleared as
    // well, or the next call would carry the value off the target again.
    EXPECT_EQ(Mathf::SmoothDamp(0, 10, velocity, 0.3f, Mathf::Infinity, 0.1f), 10);
    EXPECT_EQ(velocity, 0);
    Vector3 velocity3(0, 0, 300);
    EXPECT_TRUE(
        Near(Vector3::SmoothDamp(Vector3::zero, Vector3(0, 0, 10), velocity3, 0.3f, Mathf::Infinity, 0.1f),
             Vector3(0, 0, 10)));
    EXPECT_TRUE(Near(velocity3, Vector3::zero));

    // A zero step at the target keeps everything finite.
    velocity = 0;
    // With no time passing, a velocity worked out as distance over time would be 0 / 0.
    EXPECT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0), 5);
    EXPECT_EQ(velocity, 0);
}

// ---- Vectors ----

static_assert(Vector3::forward.z == 1 && Vector3::left.x == -1 && Vector2::down.y == -1,
              "constants are usable at compile time");

TEST(VectorTest, EqualityIsApproximate) {
    // A difference of 1e-6 counts as equal and 1e-4 does not, so == suits computed positions but
    // is no exact comparison.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
    EXPECT_FALSE(Vector2(1, 2) == Vector2(1.0001f, 2));
}

TEST(VectorTest, CrossFollowsLeftHandedFrame) {
    struct Case {
        Vector3 a, b, cross;
    };
    // Swapping the operands flips the sign, as the fourth row shows. The last row by components:
    // 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    const Case cases[] = {{Vector3::right, Vector3::up, Vector3::forward},
                          {Vector3::up, Vector3::forward, Vector3::right},
                          {Vector3::forward, Vector3::right, Vector3::up},
                          {Vector3::up, Vector3::right, Vector3::back},
                          {Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(-3, 6, -3)}};
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Vector3::Cross(c.a, c.b), c.cross)) << Str(c.a) << " x " << Str(c.b);
}

TEST(VectorTest, LengthAndNormalization) {
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).magnitude(), 13);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 12).sqrMagnitude(), 169);
    EXPECT_TRUE(Near(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0)));
    EXPECT_TRUE(Near(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero)); // too short to have a direction
    Vector2 v(0, -5);
    // Normalize changes the vector in place, whereas normalized() returns a new one.
    v.Normalize();
    EXPECT_EQ(v.x, 0);
    EXPECT_FLOAT_EQ(v.y, -1);
    // The length of 50 is scaled down to 5 with the direction kept; the shorter vector below comes
    // back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5), Vector3(0, 3, 4)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5), Vector3(0, 3, 0)));
}

TEST(VectorTest, AnglesAndSignedAngles) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180);
    // Length does not matter and the result is exactly 0. A cosine rounded slightly above 1 would
    // turn an arc cosine into NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::forward, Vector3::forward * 5), 0);
    // A zero vector has no direction, and the angle is defined as 0.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::forward), 0);
    // Small angles stay accurate.
    const float small = 0.01f * Mathf::Deg2Rad;
    // The cosine of 0.01 degrees is about 1 - 1.5e-8, which rounds to 1 in float, so an angle
    // taken from the cosine alone would read 0.
    EXPECT_NEAR(Vector3::Angle(Vector3::forward, Vector3(std::sin(small), 0, std::cos(small))), 0.01f, 1e-4f);

    struct Case {
        Vector3 from, to, axis;
        float angle;
    };
    // The sign tells whether the cross product of from and to points along the axis. Reversing the
    // axis or swapping the vectors negates it.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, Vector3::up, 90},
        {Vector3::forward, Vector3::left, Vector3::up, -90},
        {Vector3::forward, Vector3::right, Vector3::down, -90},
        {Vector3::right, Vector3::forward, Vector3::up, -90},
        {Vector3::up, Vector3::forward, Vector3::right, 90},
        {Vector3(1, 0, 1), Vector3(1, 0, -1), Vector3::up, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.angle, 1e-4f)
            << Str(c.from) << " -> " << Str(c.to) << " around " << Str(c.axis);

    // In the plane, a positive angle is counterclockwise, from x towards y.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2(1, 1), Vector2(-1, 1)), 90);
}

TEST(VectorTest, ProjectionAndReflection) {
    // The length of the direction divides out, so up * 5 gives the same projection as up. A zero
    // direction yields zero, not a division by zero.
    EXPECT_TRUE(Near(Vector3::Project(Vector3(1, 2, 3), Vector3::up * 5), Vector3(0, 2, 0)));
    EXPECT_TRUE(Near(Vector3::Project(Vector3(1, 2, 3), Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(1, 2, 3), Vector3::up * 2), Vector3(1, 0, 3)));
    // The part along the normal is reversed: the dot product is -1, so (1, -1, 0) gains 2 * up and
    // becomes (1, 1, 0).
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0)));
    const Vector2 r = Vector2::Reflect(Vector2(2, -3), Vector2::up);
    EXPECT_FLOAT_EQ(r.x, 2);
    EXPECT_FLOAT_EQ(r.y, 3);
}

TEST(VectorTest, InterpolationAndSteps) {
    const Vector3 a(0, 0, 0), b(10, 20, -10);
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 5, -2.5f)));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, 3), b));
    EXPECT_TRUE(Near(Vector3::Lerp(a, b, -3), a));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(a, b, 2), b * 2));
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, Vector3(0, 0, 10), 3), Vector3(0, 0, 3)));
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, Vector3(0, 0, 10), 30), Vector3(0, 0, 10)));
    EXPECT_TRUE(Near(Vector3::Scale(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(4, 10, 18)));
    // Min and Max work per component, so the result can mix both vectors and equal neither.
    EXPECT_TRUE(Near(Vector3::Min(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(Vector3::Max(Vector3(1, 5, 3), Vector3(4, 2, 6)), Vector3(4, 5, 6)));

    Vector3 position, velocity;
    // Five simulated seconds against a smoothing time of 0.2 s; the wide tolerance allows for a
    // remaining gap.
    for (int i = 0; i < 300; ++i)
        position = Vector3::SmoothDamp(position, b, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_TRUE(Near(position, b, 1e-2f));
}

TEST(VectorTest, ConversionsAndIntVectors) {
    // Widening fills z with 0, and narrowing drops the extra components.
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_EQ(fromTwo.z, 0);
    const Vector2 dropped(Vector3(1, 2, 3));
    EXPECT_EQ(dropped.x, 1);
    EXPECT_EQ(dropped.y, 2);
    const Vector3 fromFour(Vector4(1, 2, 3, 4));
    EXPECT_EQ(fromFour.z, 3);

    // By parts: (3, -2) + (0, 2) - (-1, 0) = (4, 0).
    const Vector2Int cell = Vector2Int(3, -2) + Vector2Int::up * 2 - Vector2Int::left;
    EXPECT_EQ(cell, Vector2Int(4, 0));
    const Vector2 asFloat = cell;
    EXPECT_EQ(asFloat.x, 4.0f);
    EXPECT_EQ(Vector3Int(1, 2, 3) * 2, Vector3Int(2, 4, 6));
    // Halves go to the even neighbour per component: 0.5 to 0, 1.5 to 2, -2.5 to -2.
    EXPECT_EQ(Vector3Int::RoundToInt(Vector3(0.5f, 1.5f, -2.5f)), Vector3Int(0, 2, -2));
    EXPECT_EQ(Vector2Int::FloorToInt(Vector2(-0.5f, 1.9f)), Vector2Int(-1, 1));
    const Vector3 asFloat3 = Vector3Int(1, 2, 3);
    EXPECT_TRUE(Near(asFloat3, Vector3(1, 2, 3)));
}

// ---- Quaternion ----

TEST(QuaternionTest, EulerRotatesBasisVectorsInThisFrame) {
    struct Case {
        Vector3 euler, in, out;
    };
    // A positive x turn tips forward down, and a positive y turn swings it right. The last row
    // traces the order: right goes to up by z, to forward by x, and back to right by y.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{90, 0, 0}, Vector3::up, Vector3::forward},
        {{-90, 0, 0}, Vector3::forward, Vector3::up},
        {{0, 180, 0}, Vector3::forward, Vector3::back},
        // Order: z first, then x, then y.
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        {{0, 90, 90}, Vector3::up, Vector3::forward},
        {{90, 0, 90}, Vector3::right, Vector3::forward},
        {{90, 90, 90}, Vector3::right, Vector3::right},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out))
            << "Euler" << Str(c.euler) << " * " << Str(c.in);
        // The matrix has to agree with the quaternion, so code may switch between the two forms.
        EXPECT_TRUE(Near(Matrix4x4::Rotate(Quaternion::Euler(c.euler)).MultiplyVector(c.in), c.out))
            << "matrix of Euler" << Str(c.euler);
    }
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up) * Vector3::forward, Vector3::right));
    // The axis need not be unit length.
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::up * 7) * Vector3::forward, Vector3::right));
}

TEST(QuaternionTest, EulerComposesAxisRotationsZThenXThenY) {
    const Vector3 angles[] = {{10, 20, 30}, {-45, 120, 75}, {170, -30, 300}, {89, 1, -89}};
    const Vector3 probe(0.3f, -0.7f, 1.1f);
    for (const Vector3& e : angles) {
        // The rightmost factor acts first, so z is written last.
        const Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                                    Quaternion::AngleAxis(e.x, Vector3::right) *
                                    Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed)) << Str(e);
        // (a * b) * v == a * (b * v)
        const Quaternion qy = Quaternion::AngleAxis(e.y, Vector3::up);
        const Quaternion rest =
            Quaternion::AngleAxis(e.x, Vector3::right) * Quaternion::AngleAxis(e.z, Vector3::forward);
        // Rotating by a product must equal rotating step by step. Parent and child rotations can
        // be combined only because this holds.
        EXPECT_TRUE(Near((qy * rest) * probe, qy * (rest * probe))) << Str(e);
    }
}

TEST(QuaternionTest, EulerAnglesReadBackInto0To360) {
    struct Case {
        Vector3 in, out;
    };
    // An x angle beyond a quarter turn comes back in another form: (120, 0, 0) reads as (60, 180,
    // 180), the same rotation. Looking straight down, y and z turn about one vertical line and
    // merge into 30 - 10 = 20; looking straight up they add, 0 + 40 = 40.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{45, 370, -10}, {45, 10, 350}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89, 200, 300}, {271, 200, 300}},
        {{120, 0, 0}, {60, 180, 180}},
        {{0, 0, 360}, {0, 0, 0}},
        // Straight up or down: the turn about the vertical lands in y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 10}, {90, 20, 0}},
        {{-90, 0, 40}, {270, 40, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.eulerAngles();
        // SameAngle treats 0 and 360 as equal, so the half-open range needs its own check.
        for (float component : {e.x, e.y, e.z}) {
            EXPECT_GE(component, 0.0f) << Str(c.in);
            EXPECT_LT(component, 360.0f) << Str(c.in);
        }
        EXPECT_TRUE(SameAngle(e.x, c.out.x, 2e-3f)) << "x of " << Str(c.in) << " read " << Str(e);
        EXPECT_TRUE(SameAngle(e.y, c.out.y, 2e-3f)) << "y of " << Str(c.in) << " read " << Str(e);
        EXPECT_TRUE(SameAngle(e.z, c.out.z, 2e-3f)) << "z of " << Str(c.in) << " read " << Str(e);
        // The angles may differ from the input, but they must rebuild the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << Str(c.in);
    }
}

TEST(QuaternionTest, LookRotation) {
    struct Case {
        Vector3 forward, up;
    };
    // The rows mix directions that are not unit length, up hints that are not perpendicular to
    // them, and a hint pointing down.
    const Case cases[] = {
        {Vector3::right, Vector3::up},      {Vector3(3, 3, 0), Vector3::up},
        {Vector3(0, 0, -2), Vector3::up},   {Vector3(0.3f, -0.5f, 0.8f), Vector3(0, 1, 0.2f)},
        {Vector3::forward, Vector3::right}, {Vector3(-1, 0.2f, 0.1f), Vector3(0, -3, 0)}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        const Vector3 f = c.forward.normalized();
        // The hint only settles the roll: its part along the viewing direction is removed, and
        // what remains is the expected up. Right is then up cross forward in this frame.
        const Vector3 u = Vector3::ProjectOnPlane(c.up, f).normalized();
        EXPECT_NEAR(Length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(q * Vector3::forward, f)) << Str(c.forward);
        EXPECT_TRUE(Near(q * Vector3::up, u)) << Str(c.forward) << " up " << Str(c.up);
        EXPECT_TRUE(Near(q * Vector3::right, Vector3::Cross(u, f))) << Str(c.forward);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
    // With right as the up hint, up has to turn onto right, a z turn of -90 that is written as
    // 270.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::right),
                             Quaternion::Euler(0, 0, 270)));
    // A zero direction gives no orientation and falls back to identity.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero), Quaternion::identity));
    // Looking along the up hint still looks the right way.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::down * 3) * Vector3::forward, Vector3::down));
}

TEST(QuaternionTest, FromToRotationAndInverse) {
    struct Case {
        Vector3 from, to;
    };
    // For opposite vectors the cross product is zero and offers no axis, so one has to be chosen
    // another way. The last row is nearly opposite, where that product is tiny but not zero.
    const Case cases[] = {
        {Vector3::forward, Vector3::right},       {Vector3::up, Vector3::down * 2},
        {Vector3::right, Vector3::left},          {Vector3(1, 2, 3), Vector3(1, 2, 3)},
        {Vector3(1, 2, 3), Vector3(-3, 0.5f, 2)}, {Vector3::forward, Vector3(1e-4f, 0, -1)}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Length(q), 1.0f, 1e-6f);
        // A rotation keeps length, so both sides are compared as unit vectors.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << Str(c.from) << " -> " << Str(c.to);
    }
    EXPECT_TRUE(SameRotation(Quaternion::FromToRotation(Vector3::forward, Vector3::right),
                             Quaternion::Euler(0, 90, 0)));

    const Quaternion q = Quaternion::Euler(20, -70, 135);
    const Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
}

TEST(QuaternionTest, SlerpClampsAndTakesTheShortArc) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::up);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::up)));
    // Factors outside 0..1 are clamped; the unclamped form below continues the turn to 2 * 90 =
    // 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::AngleAxis(180, Vector3::up)));
    // -b is the same rotation: the halfway point must still be 45 degrees, not 135.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up)));
    // Nearly equal rotations interpolate smoothly.
    const Quaternion tiny = Quaternion::AngleAxis(0.01f, Vector3::right);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Slerp(a, Quaternion::AngleAxis(1, Vector3::right), 0.5f), a),
                0.5f, 1e-2f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, tiny, 1), tiny, 1e-7f));

    const Quaternion lerped = Quaternion::Lerp(a, b, 5);
    EXPECT_TRUE(SameRotation(lerped, b));
    // A plain blend of quaternions 90 degrees apart shrinks to about 0.92 at the midpoint, so the
    // result has to be normalised again.
    EXPECT_NEAR(Length(Quaternion::Lerp(a, b, 0.5f)), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::AngleAxis(45, Vector3::up)));
}

TEST(QuaternionTest, AngleRotateTowardsAndEquality) {
    const Quaternion target = Quaternion::AngleAxis(90, Vector3(1, 1, 0));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, target), 90, 1e-3f);
    const Quaternion negTarget(-target.x, -target.y, -target.z, -target.w);
    // Both signs describe one rotation, so their angle is 0 and not a full turn.
    EXPECT_EQ(Quaternion::Angle(target, negTarget), 0);

    // A limit of 30 covers a third of the 90 degrees and leaves 60. A limit of 200 stops at the
    // target and does not swing past it.
    const Quaternion step = Quaternion::RotateTowards(Quaternion::identity, target, 30);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, step), 30, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, target), 60, 1e-2f);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(Quaternion::identity, target, 200), target));

    EXPECT_TRUE(target == negTarget);
    // Equality tolerates 0.05 degrees but not a whole degree.
    EXPECT_TRUE(Quaternion::AngleAxis(0.05f, Vector3::up) == Quaternion::identity);
    EXPECT_FALSE(Quaternion::AngleAxis(1, Vector3::up) == Quaternion::identity);
    EXPECT_TRUE(Quaternion() == Quaternion::identity);

    float angle = 0;
    Vector3 axis;
    // The axis goes in with length 2 and comes back as a unit vector.
    Quaternion::AngleAxis(130, Vector3(0, 2, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 130, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::up));
}

// ---- Matrix4x4 ----

TEST(MatrixTest, TrsTimesInverseIsIdentity) {
    struct Case {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    // The last two rows scale unevenly and the last also mirrors x, so transposing the rotation
    // part would not be a correct inverse.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                          {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}},
                          {{-5, 0.5f, 100}, {-80, 170, 45}, {2, 0.5f, 3}},
                          {{7, -7, 7}, {0, 90, 0}, {-1, 1, 4}}};
    for (const Case& c : cases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        const Matrix4x4 inv = m.inverse();
        // Float rounding grows with the translation (100 units here).
        EXPECT_TRUE(NearIdentity(m * inv, 1e-4f)) << Str(c.position);
        EXPECT_TRUE(NearIdentity(inv * m, 1e-4f)) << Str(c.position);
        const Vector3 p(0.25f, -3, 2);
        EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f)) << Str(c.position);
    }
}

TEST(MatrixTest, TrsScalesThenRotatesThenMoves) {
    const Vector3 position(1, 2, 3), scale(2, 3, 4);
    const Quaternion rotation = Quaternion::Euler(30, 60, -15);
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    const Vector3 p(1, -1, 0.5f);
    // The expected point is built step by step without a matrix: scale, rotate, then add the
    // position.
    const Vector3 expected = position + rotation * Vector3::Scale(scale, p);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-5f));
    EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-5f));
    // A direction ignores the translation.
    EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(scale, p), 1e-5f));
    // Column-major storage, column vectors: the translation is column 3.
    EXPECT_EQ(m(0, 3), 1);
    EXPECT_EQ(m.Get(2, 3), 3);
    // The flat index is column * 4 + row, so 12 and 14 are the x and z of the translation.
    EXPECT_EQ(m[12], 1);
    EXPECT_EQ(m[14], 3);
    EXPECT_EQ(m.GetRow(3).w, 1);
    // 2 * 3 * 4 = 24: a rotation has determinant 1, and the translation adds nothing.
    EXPECT_NEAR(m.determinant(), 24, 1e-3f);

    // The product applies the right-hand matrix first.
    const Matrix4x4 a = Matrix4x4::Translate(Vector3(10, 0, 0));
    const Matrix4x4 b = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    // Forward first turns to (1, 0, 0) and then moves to (11, 0, 0). In the other order (10, 0, 1)
    // is turned about the origin and ends at (1, 0, -10).
    EXPECT_TRUE(Near((a * b).MultiplyPoint3x4(Vector3::forward), Vector3(11, 0, 0)));
    EXPECT_TRUE(Near((b * a).MultiplyPoint3x4(Vector3::forward), Vector3(1, 0, -10)));
}

TEST(MatrixTest, TransposeInverseOfSingularAndGeneral) {
    const Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 3));
    const Matrix4x4 t = m.transpose();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(t.GetColumn(i) == m.GetRow(i)) << i;
    // Flattening y cannot be undone. The zero matrix is the answer for a singular input, so
    // callers can test for it.
    EXPECT_TRUE(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse() == Matrix4x4::zero);

    // The bottom row of a projection is not (0, 0, 0, 1), so a shortcut for affine matrices would
    // fail here.
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.3f, 1000);
    EXPECT_TRUE(NearIdentity(p * p.inverse(), 1e-5f));
    // Every element non-zero, so each cofactor term counts.
    const Matrix4x4 dense(Vector4(2, 1, 0.5f, 3), Vector4(-1, 4, 2, 0.25f), Vector4(0.5f, -2, 5, 1),
                          Vector4(3, 1, -1, 2));
    EXPECT_TRUE(NearIdentity(dense * dense.inverse(), 1e-5f));
    EXPECT_TRUE(NearIdentity(dense.inverse() * dense, 1e-5f));
}

TEST(MatrixTest, ProjectionsMapToClipCube) {
    const float fov = 60, aspect = 16.0f / 9.0f, zNear = 0.3f, zFar = 100;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // These projections look along -z, unlike Vector3::forward, and map near to -1 and far to 1.
    // MultiplyPoint includes the division by w that this needs.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zNear)).z, -1, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -zFar)).z, 1, 1e-4f);
    // The field of view is vertical: at distance 10 half the height is tan(30°) * 10, about 5.77,
    // and the aspect ratio widens x from there.
    const float d = 10, halfHeight = std::tan(fov * 0.5f * Mathf::Deg2Rad) * d;
    const Vector3 corner = p.MultiplyPoint(Vector3(aspect * halfHeight, halfHeight, -d));
    EXPECT_NEAR(corner.x, 1, 1e-4f);
    EXPECT_NEAR(corner.y, 1, 1e-4f);

    // The arguments are left, right, bottom, top, near and far, with near and far as positive
    // distances along -z.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 6, -1, 3, 0.5f, 20);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -1, -0.5f)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(6, 3, -20)), Vector3(1, 1, 1)));
}

// ---- Color ----

TEST(ColorTest, TryParseHtml) {
    struct Case {
        const char* text;
        bool ok;
        Color32 color;
    };
    // In the short forms a digit is doubled: F80 means FF8800, or 255, 136, 0, and a fourth digit
    // 8 gives alpha 136. Other lengths, a missing # and embedded spaces are rejected.
    const Case cases[] = {
        {"#FF0000", true, {255, 0, 0, 255}},
        {"#00ff0080", true, {0, 255, 0, 128}},
        {"#1A2b3C", true, {26, 43, 60, 255}},
        {"#F80", true, {255, 136, 0, 255}},
        {"#F808", true, {255, 136, 0, 136}},
        {"FF0000", false, {}},
        {"#GG0000", false, {}},
        {"#FF000", false, {}},
        {"#FF0000FF00", false, {}},
        {"#", false, {}},
        {"", false, {}},
        {"#FF 000", false, {}},
    };
    for (const Case& c : cases) {
        // Starts from a colour that no row parses to, so a failed parse that still wrote its
        // output is noticed.
        Color parsed = Color::magenta;
        EXPECT_EQ(Color::TryParseHtml(c.text, parsed), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(Color32(parsed), c.color) << c.text;
        else
            EXPECT_TRUE(parsed == Color::magenta) << c.text << " changed the colour";
    }
}

TEST(ColorTest, Color32ConversionsRoundAndClamp) {
    // Rounding matters: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 = 63.75 becomes 64, where
    // truncation would give 127 and 63.
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 0.25f)), Color32(255, 128, 0, 64));
    EXPECT_EQ(Color32(Color(2, -1, 0.2f, 1)), Color32(255, 0, 51, 255));
    // All 256 byte values must survive the trip through float, so repeated conversion does not
    // make a colour drift.
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        const Color32 original(byte, byte, byte, byte);
        EXPECT_EQ(Color32(Color(original)), original) << v;
    }
    EXPECT_EQ(Color(1, 0, 0).a, 1);
    EXPECT_EQ(Color().a, 1);
}

TEST(ColorTest, LerpAndOperators) {
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 4) == Color::white);
    EXPECT_TRUE(Color::Lerp(Color::clear, Color::red, -1) == Color::clear);
    // The scalar multiplies alpha too, so halving a colour also makes it half transparent.
    EXPECT_TRUE(Color::red * 0.5f == Color(0.5f, 0, 0, 0.5f));
    // The product is taken per channel. Its green of 235/255 and blue of 4/255 show that yellow
    // here is not plain (1, 1, 0).
    EXPECT_TRUE(Color::yellow * Color::cyan == Color(0, 0.921568632f, 0.0156862754f, 1));
    EXPECT_TRUE(Color::gray == Color::grey);
    EXPECT_FALSE(Color::red == Color::magenta);
}

// ---- Rect ----

TEST(RectTest, ContainsIsHalfOpen) {
    const Rect r(0, 0, 10, 5);
    struct Case {
        Vector2 point;
        bool inside;
    };
    // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
    // border of two adjoining rectangles lies in only one of them.
    const Case cases[] = {{{0, 0}, true},  {{9.99f, 4.99f}, true}, {{10, 2}, false},
                          {{5, 5}, false}, {{-0.01f, 2}, false},   {{5, 2.5f}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;

    // Negative sizes describe the same area from the opposite corner. It contains nothing by
    // default; passing true puts the edges in order first.
    const Rect flipped(10, 5, -10, -5);
    EXPECT_FALSE(flipped.Contains(Vector2(5, 2)));
    EXPECT_TRUE(flipped.Contains(Vector2(5, 2), true));
}

TEST(RectTest, OverlapsAndEdges) {
    const Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_FALSE(a.Overlaps(Rect(10, 0, 5, 5))); // touching edges
    EXPECT_FALSE(a.Overlaps(Rect(20, 20, 1, 1)));
    EXPECT_TRUE(a.Overlaps(Rect(2, 2, 1, 1))); // contained
    // This one runs from x = 15 back to 5, so it meets the square only when inverted sizes are
    // allowed.
    EXPECT_FALSE(a.Overlaps(Rect(15, 5, -10, 2)));
    EXPECT_TRUE(a.Overlaps(Rect(15, 5, -10, 2), true));

    Rect m = Rect::MinMaxRect(1, 2, 4, 8);
    // The arguments are edges, not sizes: 4 - 1 = 3 wide and 8 - 2 = 6 high.
    EXPECT_EQ(m, Rect(1, 2, 3, 6));
    EXPECT_TRUE(m.center() == Vector2(2.5f, 5));
    // Moving the left edge keeps the right one at 4, so the width grows from 3 to 4.
    m.SetXMin(0);
    EXPECT_EQ(m.xMax(), 4);
    EXPECT_EQ(m.width, 4);
}
