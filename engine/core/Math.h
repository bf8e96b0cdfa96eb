/*
 * Gives the engine small value types that hold plain numbers and work by returning new values,
 * with scalar functions at the bottom that the larger types build on. Data widens implicitly, from
 * integer vectors to float vectors and from two components to three or four, while conversions
 * that drop components have to be spelled out. Rotations act on vectors through cross products,
 * and matrices combine a rotation with a translation and a scale; in both cases the right-hand
 * operand of a product is applied first. Float vectors, quaternions, matrices and float colours
 * compare with a tolerance, whereas integer vectors, byte colours and rects compare exactly. The
 * hash specializations at the end let the integer vectors serve as keys in unordered containers.
 */
#pragma once
// Engine math: scalar helpers, vectors, quaternions, matrices, colours and rects.
// Left-handed frame: x right, y up, z forward. Angles are in degrees unless a name says radians.
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

// A namespace-like struct with static members only. The constexpr functions can be used in
// constant expressions; those that call into the standard maths library are left as ordinary
// functions.
struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.401298e-45f; // smallest positive (denormal) float
    static constexpr float Infinity = HUGE_VALF;
    static constexpr float NegativeInfinity = -HUGE_VALF;

    // NaN fails the comparison and comes back unchanged.
    static constexpr float Abs(float f) { return f < 0 ? -f : f; }
    // The argument must be above INT32_MIN, whose positive counterpart does not fit in an int.
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    // A comparison with NaN is false, so b is returned whenever either argument is NaN: Min(NaN,
    // 1) is 1 but Min(1, NaN) is NaN. The float Max behaves the same way.
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    // Expects min <= max. NaN fails both comparisons and passes through unchanged, so callers that
    // need a real number must test for it themselves.
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    // Mixed argument types (Max(0, speed), Clamp(t, 0, 1)) compute in float, like int-to-float promotion;
    // calls with only ints or only floats take the overloads above.
    template <typename A, typename B> static constexpr float Min(A a, B b) {
        // The casts make both arguments float, so this picks the plain float overload; without
        // them the template would call itself again. Integers beyond 2^24 lose precision here:
        // 16777217 becomes 16777216.
        return Min(static_cast<float>(a), static_cast<float>(b));
    }
    template <typename A, typename B> static constexpr float Max(A a, B b) {
        return Max(static_cast<float>(a), static_cast<float>(b));
    }
    // Three separate type parameters let value and the two limits differ in type. One float among
    // ints is enough to land here, and the result is then float even when the value was an int.
    template <typename V, typename A, typename B> static constexpr float Clamp(V value, A min, B max) {
        return Clamp(static_cast<float>(value), static_cast<float>(min), static_cast<float>(max));
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
    // Zero counts as positive, so the result is 1 or -1 and not 0. MoveTowards relies on this only
    // for its direction.
    static constexpr float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }

    // Because t is clamped, the result stays between a and b apart from rounding. Lerp(10, 20,
    // 1.5) gives 20, while LerpUnclamped gives 25.
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        // The test for a != b avoids dividing by zero. A descending range works too:
        // InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75.
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Returning target itself once it is within reach prevents overshoot and rounding drift: from
    // 9 towards 10 with maxDelta 3 the result is exactly 10, while from 0 it is 3. A negative
    // maxDelta fails the first test and moves away from target.
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Remaps t to 3t^2 - 2t^3, which has zero slope at both ends, then blends with it. For t =
    // 0.25 the weight is 0.1875 - 0.03125 = 0.15625, so from 0 to 10 the result is 1.5625. The
    // second line must see the clamped t, since the cubic leaves [0, 1] for inputs far outside it.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float f) { return std::exp(f); }
    static float Log(float f) { return std::log(f); }
    // Change of base: Log(8, 2) is ln 8 / ln 2, about 3. A base of 1 would divide by zero, as its
    // logarithm is 0.
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    // The trigonometric wrappers work in radians, as the standard library does, unlike the angle
    // helpers further down. Multiply degrees by Deg2Rad before Sin, Cos and Tan, and the results
    // of Asin, Acos, Atan and Atan2 by Rad2Deg.
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Tan(float f) { return std::tan(f); }
    // Asin and Acos return NaN outside [-1, 1]. A dot product of unit vectors can stray just past
    // 1 through rounding, so clamp it first.
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    // Takes y before x, and uses both signs to find the quadrant, which Atan(y / x) cannot do.
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    // Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float f) {
        // std::round sends halves away from zero, so exact halves take another path: halving
        // first, rounding, then doubling gives an even number. For 2.5 that is 2 * round(1.25) =
        // 2, for 3.5 it is 2 * round(1.75) = 4.
        if (Abs(f - std::trunc(f)) == 0.5f) return 2.0f * std::round(f * 0.5f);
        return std::round(f);
    }
    // Float to int conversions saturate at the int range; NaN gives 0.
    static int RoundToInt(float f) { return ToInt(Round(f)); }
    // Flooring comes before the conversion because a cast truncates towards zero: -1.5 becomes -2
    // here, but a bare cast would give -1.
    static int FloorToInt(float f) { return ToInt(std::floor(f)); }
    static int CeilToInt(float f) { return ToInt(std::ceil(f)); }

    // Equal within a relative tolerance of 1e-6, or a few denormal steps near zero.
    static constexpr bool Approximately(float a, float b) {
        // The tolerance grows with the larger magnitude: at one million it is about 1, so 1000000
        // and 1000000.5 count as equal. The Epsilon term keeps the tolerance above zero, without
        // which 0 would not equal 0 under the strict comparison. NaN is equal to nothing, and two
        // equal infinities also fail because their difference is NaN.
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // t wrapped into [0, length).
    static float Repeat(float t, float length) {
        // Subtracts the whole number of lengths below t. Flooring, not truncating, makes negative
        // input wrap upwards: for t = -30 and length 360 the floor is -1 and the result 330. The
        // clamp catches rounding that lands outside the limits. length must be positive.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // t bounced back and forth between 0 and length.
    static float PingPong(float t, float length) {
        // Wraps over a full there-and-back trip, then folds the second half. With length 5 and t =
        // 7, Repeat leaves 7 and the result is 5 - |7 - 5| = 3.
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // Shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        // The difference is first wrapped to a full turn, then anything over half a turn is taken
        // the other way round. From 350 to 10 gives -340, wrapped to 20; from 10 to 350 gives 340,
        // turned into -20.
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    // The result is not wrapped back to one turn: halfway from 350 to 10 is 360, not 0.
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        // Within reach it returns target as the caller wrote it. Otherwise it steps towards
        // current + delta, the equivalent of target nearest to current, because moving to target
        // directly could go the long way round: from 350 to 10 with maxDelta 5 gives 355.
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Critically damped spring towards target; never overshoots it.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // currentVelocity is both input and output. Keep one variable for each damped angle and pass
    // the same one on every step.
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // A power of two has a single bit set, and subtracting 1 clears it and sets the bits below: 8
    // & 7 is 0, but 6 & 5 is 4. The test for a positive value comes first because 0 would pass the
    // bit test, and because INT32_MIN - 1 would overflow.
    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

private:
    // Converting an out-of-range float to int is undefined behaviour, so the limits are tested
    // before the cast. The upper limit is written as 2^31 because INT32_MAX has no exact float
    // form. Only NaN differs from itself, which is what the first test detects.
    static int ToInt(float f) {
        if (!(f == f)) return 0;
        if (f >= 2147483648.0f) return INT32_MAX;
        if (f <= -2147483648.0f) return INT32_MIN;
        return static_cast<int>(f);
    }
};

// Vector2 names these types in its constructors before they are defined. The constructor bodies
// need the complete types, so they come after Vector4.
struct Vector3;
struct Vector4;

// Approximate equality of vectors: squared length of the difference below this.
inline constexpr float kVectorEqualSqrDistance = 9.99999944e-11f;

// Two floats with arithmetic that works per component. The operators are friends defined inside
// the class, so they are found only when an operand's type is associated with Vector2.
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    // Explicit because it loses data, and because widening to Vector3 is already implicit: with
    // both directions implicit, Vector2 + Vector3 would be ambiguous. As it stands, such a sum is
    // a Vector3.
    explicit constexpr Vector2(const Vector3& v); // drops z
    explicit constexpr Vector2(const Vector4& v); // drops z and w

    // Only declared here, since a class is still incomplete inside its own body and cannot yet be
    // a constexpr object. The values follow the class.
    static const Vector2 zero, one, up, down, left, right;

    // There is no range check: any index other than 0 refers to y.
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr void Set(float newX, float newY) { x = newX, y = newY; }

    // Needs no square root, so comparing it with a squared distance is cheaper than using
    // magnitude().
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the length is 1e-5 or less.
    Vector2 normalized() const {
        // The threshold avoids dividing by zero or by a length too small to give a dependable
        // direction. (3, 4) has length 5 and becomes (0.6, 0.8).
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    // A vector at or below the length threshold is overwritten with zero, so callers cannot count
    // on length 1 afterwards.
    void Normalize() { *this = normalized(); }
    std::string ToString() const;

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    // t outside [0, 1] extrapolates: between (0, 0) and (10, 0), t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when turning counter-clockwise from `from` to `to`.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    // normal must have unit length, or the removed part is scaled wrongly. For direction (1, -1)
    // and normal (0, 1) the dot product is -1, and (1, -1) + 2 * (0, 1) gives (1, 1).
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // The vector turned 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2& v) { return Vector2(-v.y, v.x); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return Vector2(a.x * b.x, a.y * b.y);
    }
    // Works on each component by itself, so the result may equal neither input: Min((1, 5), (3,
    // 2)) is (1, 2). Min and Max over a set of points therefore give the corners of its bounding
    // box.
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return Vector2(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y));
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return Vector2(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
    }
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) {
        return Vector2(a.x + b.x, a.y + b.y);
    }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) {
        return Vector2(a.x - b.x, a.y - b.y);
    }
    friend constexpr Vector2 operator-(const Vector2& a) { return Vector2(-a.x, -a.y); }
    friend constexpr Vector2 operator*(const Vector2& a, float d) { return Vector2(a.x * d, a.y * d); }
    friend constexpr Vector2 operator*(float d, const Vector2& a) { return Vector2(a.x * d, a.y * d); }
    friend constexpr Vector2 operator/(const Vector2& a, float d) { return Vector2(a.x / d, a.y / d); }
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) {
        return Vector2(a.x * b.x, a.y * b.y);
    }
    // A zero component in b follows float division and gives infinity or NaN in that component
    // only.
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) {
        return Vector2(a.x / b.x, a.y / b.y);
    }
    // The compound operators go through the binary ones, so the arithmetic is written once.
    constexpr Vector2& operator+=(const Vector2& b) { return *this = *this + b; }
    constexpr Vector2& operator-=(const Vector2& b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        // Points closer than about 1e-5 are equal, at any distance from the origin: (1, 0) equals
        // (1.000005, 0). This relation is not transitive, so it does not suit hashing or sorted
        // keys. A vector holding NaN is not equal to itself.
        return (a - b).sqrMagnitude() < kVectorEqualSqrDistance;
    }
};

// inline lets every source file that includes the header share one object, and constexpr makes the
// value usable during compilation.
inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};

// Three-component counterpart of Vector2, used for points, directions, scales and Euler angles
// alike; nothing in the type tells them apart.
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
    // z keeps its member default of 0.
    constexpr Vector3(float x, float y) : x(x), y(y) {}
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y) {} // z = 0
    explicit constexpr Vector3(const Vector4& v);           // drops w

    static const Vector3 zero, one, up, down, left, right, forward, back;

    // Any index other than 0 or 1 refers to z, without a range check.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr void Set(float newX, float newY, float newZ) { x = newX, y = newY, z = newZ; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero when the length is 1e-5 or less.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }
    std::string ToString() const;

    // Returns a normalized copy and leaves v alone, unlike the member function of the same name
    // without parameters, which changes the object.
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Cross(right, up) == forward, Cross(up, forward) == right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // The result is perpendicular to both inputs and its length is |a| |b| sin of the angle
        // between them, so parallel or zero inputs give zero. Swapping a and b negates it.
        // Quaternion rotation below depends on this order.
        return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }
    // Moves along a straight line. Lerp between two unit directions passes inside the unit sphere,
    // so normalize the result if its length matters.
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Unsigned angle in [0, 180].
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in [-180, 180]: positive when turning from `from` to `to` is clockwise seen from the tip of
    // axis looking back (left-handed), so SignedAngle(forward, right, up) == 90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // As in Vector2, normal must have unit length. The part of direction along normal is reversed
    // and the rest is kept.
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return Vector3(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return Vector3(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
    }
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return Vector3(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    friend constexpr Vector3 operator-(const Vector3& a) { return Vector3(-a.x, -a.y, -a.z); }
    friend constexpr Vector3 operator*(const Vector3& a, float d) {
        return Vector3(a.x * d, a.y * d, a.z * d);
    }
    friend constexpr Vector3 operator*(float d, const Vector3& a) {
        return Vector3(a.x * d, a.y * d, a.z * d);
    }
    friend constexpr Vector3 operator/(const Vector3& a, float d) {
        return Vector3(a.x / d, a.y / d, a.z / d);
    }
    constexpr Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    constexpr Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // The squared differences of all three components are added before the comparison, so the
    // tolerance is a sphere around the point and not a separate limit on each axis.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return (a - b).sqrMagnitude() < kVectorEqualSqrDistance;
    }
};

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
// forward is +z, and with right as +x and up as +y this fixes the left-handed frame that the
// rotations assume.
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};

// Four floats with no fixed meaning: it serves as a homogeneous vector, a matrix row or column, or
// colour channels.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z) {}
    constexpr Vector4(float x, float y) : x(x), y(y) {}
    // With w = 0 a matrix product treats the vector as a direction and ignores translation. To
    // transform a point that way, pass w = 1 explicitly.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z) {} // w = 0
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y) {}         // z = w = 0

    static const Vector4 zero, one;

    // Any index outside 0 to 2 refers to w. The matrix row and column setters copy through this
    // operator.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX, y = newY, z = newZ, w = newW;
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const {
        // w counts towards the length, so this is not the way to turn a homogeneous vector into a
        // point; that takes a division by w.
        float m = magnitude();
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
    }
    void Normalize() { *this = normalized(); }
    std::string ToString() const;

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return Vector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                       a.w + (b.w - a.w) * t);
    }
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return Vector4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
    }
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return Vector4(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                       Mathf::Min(a.w, b.w));
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return Vector4(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                       Mathf::Max(a.w, b.w));
    }

    friend constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
        return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
    }
    friend constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
    }
    friend constexpr Vector4 operator-(const Vector4& a) { return Vector4(-a.x, -a.y, -a.z, -a.w); }
    friend constexpr Vector4 operator*(const Vector4& a, float d) {
        return Vector4(a.x * d, a.y * d, a.z * d, a.w * d);
    }
    friend constexpr Vector4 operator*(float d, const Vector4& a) { return a * d; }
    friend constexpr Vector4 operator/(const Vector4& a, float d) {
        return Vector4(a.x / d, a.y / d, a.z / d, a.w / d);
    }
    constexpr Vector4& operator+=(const Vector4& b) { return *this = *this + b; }
    constexpr Vector4& operator-=(const Vector4& b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Matrix and colour equality are built on this comparison and inherit its tolerance.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return (a - b).sqrMagnitude() < kVectorEqualSqrDistance;
    }
};

inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};

// These bodies read members of Vector3 and Vector4, so they can stand only after both classes are
// complete.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}
constexpr Vector2::Vector2(const Vector4& v) : x(v.x), y(v.y) {}
constexpr Vector3::Vector3(const Vector4& v) : x(v.x), y(v.y), z(v.z) {}

// Integer vector for exact coordinates such as grid cells. Equality has no tolerance, which is
// what allows it to be a hash key.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}

    static const Vector2Int zero, one, up, down, left, right;

    // Implicit, so an integer vector can be passed where a Vector2 is expected. Components beyond
    // 2^24 in magnitude may be rounded by the conversion.
    constexpr operator Vector2() const { return Vector2(static_cast<float>(x), static_cast<float>(y)); }
    explicit constexpr operator Vector3() const {
        return Vector3(static_cast<float>(x), static_cast<float>(y));
    }

    // Computed in int, so the squares and their sum must fit: components up to 32767 in magnitude
    // do, as 2 * 32767^2 is 2147352578. For larger values convert to Vector2 first.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    std::string ToString() const;

    static float Distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).magnitude(); }
    // Both arguments are ints, so the int overload of Mathf::Min is chosen and no value passes
    // through float.
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return Vector2Int(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y));
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return Vector2Int(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y));
    }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) {
        return Vector2Int(a.x * b.x, a.y * b.y);
    }
    // Exact halves go to the even neighbour and out-of-range values saturate, as in Mathf: (2.5,
    // 3.5) becomes (2, 4).
    static Vector2Int RoundToInt(const Vector2& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)};
    }
    // Suits mapping a position to a grid cell, since cells keep the same size across zero: -0.5
    // falls in cell -1 and 0.5 in cell 0.
    static Vector2Int FloorToInt(const Vector2& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)};
    }
    static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }

    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) {
        return Vector2Int(a.x + b.x, a.y + b.y);
    }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) {
        return Vector2Int(a.x - b.x, a.y - b.y);
    }
    friend constexpr Vector2Int operator-(const Vector2Int& a) { return Vector2Int(-a.x, -a.y); }
    // The factor is an int, so a float passed here is truncated before multiplying. To scale by a
    // fraction, convert to Vector2 first.
    friend constexpr Vector2Int operator*(const Vector2Int& a, int d) { return Vector2Int(a.x * d, a.y * d); }
    friend constexpr Vector2Int operator*(int d, const Vector2Int& a) { return Vector2Int(a.x * d, a.y * d); }
    constexpr Vector2Int& operator+=(const Vector2Int& b) { return *this = *this + b; }
    constexpr Vector2Int& operator-=(const Vector2Int& b) { return *this = *this - b; }
    constexpr Vector2Int& operator*=(int d) { return *this = *this * d; }
    // Must agree with the std::hash specialization at the end: vectors that are equal here need
    // equal hashes.
    friend constexpr bool operator==(const Vector2Int& a, const Vector2Int& b) {
        return a.x == b.x && a.y == b.y;
    }
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

// Three-component counterpart of Vector2Int, with the same exact equality and implicit widening to
// its float type.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z) : x(x), y(y), z(z) {}
    constexpr Vector3Int(int x, int y) : x(x), y(y) {}

    static const Vector3Int zero, one, up, down, left, right, forward, back;

    constexpr operator Vector3() const {
        return Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }

    // The sum must fit in int: three components of up to 26754 in magnitude do. Distance goes
    // through this too, so the limit applies to the difference of its points.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    std::string ToString() const;

    static float Distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).magnitude(); }
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return Vector3Int(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z));
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return Vector3Int(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z));
    }
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return Vector3Int(a.x * b.x, a.y * b.y, a.z * b.z);
    }
    // Rounds each component on its own, with halves to even, so the result is the nearest grid
    // point.
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
    // Rounds towards negative infinity, so (-0.5, 0.5, 1.5) becomes (-1, 0, 1).
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }

    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        return Vector3Int(a.x + b.x, a.y + b.y, a.z + b.z);
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
        return Vector3Int(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a) { return Vector3Int(-a.x, -a.y, -a.z); }
    friend constexpr Vector3Int operator*(const Vector3Int& a, int d) {
        return Vector3Int(a.x * d, a.y * d, a.z * d);
    }
    friend constexpr Vector3Int operator*(int d, const Vector3Int& a) { return a * d; }
    constexpr Vector3Int& operator+=(const Vector3Int& b) { return *this = *this + b; }
    constexpr Vector3Int& operator-=(const Vector3Int& b) { return *this = *this - b; }
    constexpr Vector3Int& operator*=(int d) { return *this = *this * d; }
    // Exact on all three components; the hash for this type reads the same three and nothing else.
    friend constexpr bool operator==(const Vector3Int& a, const Vector3Int& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

// A rotation as a unit quaternion (x, y, z vector part, w scalar part). Default: identity.
struct Quaternion {
    // For a turn by some angle, x, y, z hold the unit axis times the sine of half the angle and w
    // the cosine of half the angle. A quarter turn around y is about (0, 0.7071, 0, 0.7071).
    float x = 0;
    float y = 0;
    float z = 0;
    // The default of 1 makes a fresh quaternion the identity; all four components at zero would
    // not be a rotation.
    float w = 1;

    constexpr Quaternion() = default;
    // Stores the components as given, without normalizing. The caller has to supply unit length,
    // on which the operators below depend.
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    constexpr void Set(float newX, float newY, float newZ, float newW) {
        x = newX, y = newY, z = newZ, w = newW;
    }

    // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation.
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
    // Rounding makes long chains of products drift away from unit length. Renormalize now and then
    // when a rotation is accumulated step by step.
    void Normalize() { *this = normalized(); }
    // Angle in degrees [0, 360] and unit axis; the axis is +x for the identity.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    std::string ToString() const;

    // Rotation by z degrees around z, then x around x, then y around y (q = qy * qx * qz).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Rotation of angle degrees around axis: clockwise seen from the axis tip (left-handed);
    // AngleAxis(90, up) turns forward into right. A zero axis gives the identity.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Rotation turning +z to forward with +y as close to upwards as possible; zero forward gives identity.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up);
    // Shortest rotation turning direction from into direction to.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }
    // For unit quaternions the absolute value is the cosine of half the angle between the
    // rotations: 1 means the same rotation, 0 a half turn apart. The sign carries no meaning for
    // the rotation, as q and -q turn vectors alike.
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalized linear interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta, never past to.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Composition: (a * b) * v == a * (b * v).
    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        // The order of operands matters: b is applied first, then a. Two quarter turns around y,
        // with y = w = 0.7071 in both, give y = 0.5 + 0.5 = 1 and w = 0.5 - 0.5 = 0, which is a
        // half turn. Unit inputs give a unit result apart from rounding.
        return Quaternion(
            a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    }
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        // v + 2w (u x v) + 2 u x (u x v), with u the vector part.
        const Vector3 u(q.x, q.y, q.z);
        // Computing t once saves a repeated cross product. For a quarter turn around y and v = (0,
        // 0, 1), u is (0, 0.7071, 0) and t is (1.4142, 0, 0); w * t adds (1, 0, 0) and u x t adds
        // (0, 0, -1), leaving (1, 0, 0). The formula holds only for unit q.
        const Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    // Same rotation within about 0.16 degrees (q and -q are the same rotation).
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        // The dot product is the cosine of half the angle, hence the small angle quoted above for
        // a threshold so near 1. The absolute value makes q equal to -q. Both operands must have
        // unit length, otherwise the dot product measures their size as well.
        return Mathf::Abs(Dot(a, b)) > 1.0f - 1e-6f;
    }
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

// 4x4 matrix, column-major storage, acting on column vectors (M * v). Default: identity.
struct Matrix4x4 {
    // Element (row, col) is values[col * 4 + row].
    float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Starts as the identity through the member default, so code that fills in only some elements
    // keeps ones on the rest of the diagonal.
    constexpr Matrix4x4() = default;
    // Takes whole columns, matching the storage order. Translation belongs in column3, and the
    // rows as usually written on paper have to be transposed first.
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2,
                        const Vector4& column3)
        : values{column0.x, column0.y, column0.z, column0.w, column1.x, column1.y, column1.z, column1.w,
                 column2.x, column2.y, column2.z, column2.w, column3.x, column3.y, column3.z, column3.w} {}

    static const Matrix4x4 identity, zero;

    // row and col must each be 0 to 3; neither is checked. Element (0, 3), the x translation, is
    // values[12].
    constexpr float& operator()(int row, int col) { return values[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return values[col * 4 + row]; }
    // The flat index follows storage, so it runs down the columns: m[1] is row 1, column 0.
    constexpr float& operator[](int index) { return values[index]; }
    constexpr float operator[](int index) const { return values[index]; }
    constexpr float Get(int row, int col) const { return values[col * 4 + row]; }
    constexpr void Set(int row, int col, float value) { values[col * 4 + row] = value; }
    // A column is four neighbouring floats, whereas GetRow has to step by 4 to collect one element
    // from each column.
    constexpr Vector4 GetColumn(int col) const {
        return Vector4(values[col * 4], values[col * 4 + 1], values[col * 4 + 2], values[col * 4 + 3]);
    }
    constexpr Vector4 GetRow(int row) const {
        return Vector4(values[row], values[4 + row], values[8 + row], values[12 + row]);
    }
    constexpr void SetColumn(int col, const Vector4& v) {
        for (int r = 0; r < 4; ++r)
            values[col * 4 + r] = v[r];
    }
    constexpr void SetRow(int row, const Vector4& v) {
        for (int c = 0; c < 4; ++c)
            values[c * 4 + row] = v[c];
    }

    // Full transform of a point, with the projective divide.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform of a point (the bottom row is ignored).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        const Matrix4x4& m = *this;
        // Treats p as having w = 1, which is why column 3 is added unscaled. For a matrix with
        // bottom row 0, 0, 0, 1 nothing is lost by skipping that row, but a perspective projection
        // needs MultiplyPoint.
        return Vector3(m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                       m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                       m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3));
    }
    // Direction transform: rotation and scale only.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        const Matrix4x4& m = *this;
        // Column 3 is left out, so translation has no effect. The result is not normalized, and
        // under uneven scale a surface normal needs the inverse transpose of the matrix instead.
        return Vector3(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
                       m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                       m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z);
    }
    // The inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    // Builds a new matrix, because writing in place would overwrite elements still to be read. The
    // identity in t is only a starting value: the loops assign all 16 elements.
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                t(r, c) = (*this)(c, r);
        return t;
    }
    float determinant() const;

    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // Translate, Rotate and Scale pass neutral values for the other two parts, so TRS is the one
    // place that defines the layout. Note that the neutral scale is one; a zero scale would
    // collapse everything.
    static Matrix4x4 Translate(const Vector3& v) { return TRS(v, Quaternion::identity, Vector3::one); }
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::zero, q, Vector3::one); }
    static Matrix4x4 Scale(const Vector3& v) { return TRS(Vector3::zero, Quaternion::identity, v); }
    // Projections in the OpenGL convention: view space looks down -z, clip-space z in [-1, 1].
    static Matrix4x4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // Applies b first, then a. With a moving by 1 along x and b doubling, the point (1, 1, 1) goes
    // to (3, 2, 2); with the operands swapped it goes to (4, 2, 2).
    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 m;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                // Element (r, c) is row r of a times column c of b. Sums go into a separate
                // matrix, so m = m * n works although the target is also an operand.
                float sum = 0;
                for (int k = 0; k < 4; ++k)
                    sum += a(r, k) * b(k, c);
                m(r, c) = sum;
            }
        return m;
    }
    // Keeps the resulting w and does not divide by it, so a projected point still has to be
    // divided by the caller. An input w of 0 cancels the translation column.
    friend constexpr Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
        return Vector4(m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z + m(0, 3) * v.w,
                       m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z + m(1, 3) * v.w,
                       m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z + m(2, 3) * v.w,
                       m(3, 0) * v.x + m(3, 1) * v.y + m(3, 2) * v.z + m(3, 3) * v.w);
    }
    // Column by column approximate equality.
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        // The tolerance applies to each column separately and is absolute, so it is strict for
        // matrices with large translations, where float steps can exceed 1e-5.
        for (int c = 0; c < 4; ++c)
            if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
        return true;
    }
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
// The columns are spelled out because an empty initializer would give the identity.
inline constexpr Matrix4x4 Matrix4x4::zero{Vector4(), Vector4(), Vector4(), Vector4()};

// RGBA colour with float channels; alpha defaults to 1 (opaque).
struct Color {
    // Channels are not limited to [0, 1]: arithmetic may leave the range, and clamping happens
    // only on conversion to Color32.
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // Explicit while the opposite conversion is implicit, so an expression mixing Color and
    // Vector4 has a single reading, as Vector4.
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr operator Vector4() const { return Vector4(r, g, b, a); }

    static const Color white, black, red, green, blue, yellow, clear, gray, grey, cyan, magenta;

    std::string ToString() const;

    // Alpha is interpolated along with the other channels, and no premultiplication is applied.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return Color(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                     x.a + (y.a - x.a) * t);
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case). On failure returns false
    // and leaves color unchanged.
    static bool TryParseHtml(const std::string& text, Color& color);

    // Sums alpha as well and does not clamp: white + white has all four channels at 2.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
    }
    // Multiplies channel by channel, as in tinting: white leaves the other colour unchanged, and
    // alphas multiply too.
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a);
    }
    // Alpha is scaled too, so halving an opaque colour also makes it half transparent. Restore a
    // afterwards to change brightness alone.
    friend constexpr Color operator*(const Color& x, float d) {
        return Color(x.r * d, x.g * d, x.b * d, x.a * d);
    }
    friend constexpr Color operator*(float d, const Color& x) { return x * d; }
    friend constexpr Color operator/(const Color& x, float d) {
        return Color(x.r / d, x.g / d, x.b / d, x.a / d);
    }
    constexpr Color& operator+=(const Color& y) { return *this = *this + y; }
    constexpr Color& operator-=(const Color& y) { return *this = *this - y; }
    constexpr Color& operator*=(float d) { return *this = *this * d; }
    // Uses the Vector4 tolerance of about 1e-5, far finer than one 8-bit step of 1/255, so colours
    // that differ here can still convert to the same Color32.
    friend constexpr bool operator==(const Color& x, const Color& y) { return Vector4(x) == Vector4(y); }
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
// Not the pure (1, 1, 0): green is 235/255 and blue 4/255, so as Color32 it is (255, 235, 4, 255).
inline constexpr Color Color::yellow{1, 0.921568632f, 0.0156862754f, 1};
// Black with zero alpha. This differs from a default Color, which is opaque black.
inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};

// 8-bit RGBA colour; alpha defaults to 255.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
        : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to [0, 1], scaled to 255 and rounded (halves to even).
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Dividing by 255 maps 255 to exactly 1. Converting a byte colour to Color and back returns
    // the same bytes, since the rounding absorbs the float error.
    constexpr operator Color() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    std::string ToString() const;

    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

private:
    static std::uint8_t ToByte(float f) {
        // Clamping before scaling keeps the integer within 0 to 255, so the narrowing cast cannot
        // wrap. 0.5 gives 127.5, which rounds to the even 128; NaN passes the clamp and becomes 0
        // in RoundToInt.
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f));
    }
};

// Axis-aligned rectangle from (x, y) with width and height.
struct Rect {
    // (x, y) is the minimum corner as long as width and height are not negative. Negative sizes
    // are stored as given, and then xMax() or yMax() lies below the matching minimum.
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static const Rect zero;

    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        // Takes two corners where the constructor takes a corner and a size: MinMaxRect(1, 2, 4,
        // 6) has width 3 and height 4. Corners in the wrong order produce negative sizes.
        return Rect(xmin, ymin, xmax - xmin, ymax - ymin);
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return Vector2(x, y); }
    constexpr Vector2 size() const { return Vector2(width, height); }
    constexpr Vector2 center() const { return Vector2(x + width / 2.0f, y + height / 2.0f); }
    constexpr Vector2 min() const { return Vector2(xMin(), yMin()); }
    constexpr Vector2 max() const { return Vector2(xMax(), yMax()); }

    // The setters of an edge keep the opposite edge in place.
    constexpr void SetXMin(float v) { width += x - v, x = v; }
    // height is updated before y because it needs the old y. With y = 2 and height = 5, setting 3
    // gives height 4 and y 3, so the far edge stays at 7.
    constexpr void SetYMin(float v) { height += y - v, y = v; }
    // Only the size changes; a v below x leaves a negative width.
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }
    constexpr void SetPosition(const Vector2& p) { x = p.x, y = p.y; }
    constexpr void SetSize(const Vector2& s) { width = s.x, height = s.y; }
    // Moves the rect without resizing it, so set the size before the centre when changing both.
    constexpr void SetCenter(const Vector2& c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }

    // Minimum edges inclusive, maximum edges exclusive.
    constexpr bool Contains(const Vector2& p) const {
        // Half-open limits mean that a point on the edge shared by two adjacent rects belongs to
        // one of them only. A rect with zero or negative width or height contains no point.
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }
    // z is ignored.
    constexpr bool Contains(const Vector3& p) const { return Contains(Vector2(p)); }
    // With allowInverse, a rect of negative width or height is treated as its flipped equivalent.
    constexpr bool Contains(const Vector2& p, bool allowInverse) const {
        return (allowInverse ? Ordered() : *this).Contains(p);
    }
    // True when the interiors intersect (touching edges do not overlap).
    constexpr bool Overlaps(const Rect& o) const {
        // The rects overlap when each begins before the other ends on both axes. (0, 0, 2, 2) and
        // (2, 0, 2, 2) fail because 2 < 2 is false. Both sizes are expected to be non-negative;
        // otherwise use the overload with allowInverse.
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    constexpr bool Overlaps(const Rect& o, bool allowInverse) const {
        // Both rects are put in order, since a flipped one on either side would upset the
        // comparisons.
        return allowInverse ? Ordered().Overlaps(o.Ordered()) : Overlaps(o);
    }
    std::string ToString() const;

    // Compares the stored fields exactly, so two rects covering the same area, one of them
    // flipped, are not equal.
    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }

private:
    constexpr Rect Ordered() const {
        Rect o = *this;
        // The corner must move before the sign of width changes: x = 5 with width -3 becomes x = 2
        // with width 3, covering the same span.
        if (o.width < 0) o.x += o.width, o.width = -o.width;
        if (o.height < 0) o.y += o.height, o.height = -o.height;
        return o;
    }
};

inline constexpr Rect Rect::zero{0, 0, 0, 0};

} // namespace engine

// Specializations of std::hash must be declared outside namespace engine. This one makes
// Vector2Int usable in unordered containers without naming a hasher.
template <> struct std::hash<engine::Vector2Int> {
    std::size_t operator()(const engine::Vector2Int& v) const noexcept {
        // Packs x into the upper and y into the lower 32 bits, so different vectors give different
        // 64-bit keys. Going through uint32_t first stops a negative y from sign-extending over x:
        // (1, -1) packs to 0x00000001FFFFFFFF. x is widened before the shift, as shifting a 32-bit
        // value by 32 is undefined.
        return std::hash<std::uint64_t>()((std::uint64_t(std::uint32_t(v.x)) << 32) | std::uint32_t(v.y));
    }
};

template <> struct std::hash<engine::Vector3Int> {
    std::size_t operator()(const engine::Vector3Int& v) const noexcept {
        // Three 32-bit components do not fit in 64 bits, so they are mixed instead of packed;
        // different vectors can collide, and the container then tells them apart with operator==.
        std::uint64_t h = std::uint32_t(v.x);
        // Multiplying before each addition makes the position of a component count; plain sums
        // would give (1, 2, 0) and (2, 1, 0) the same hash. The arithmetic is unsigned, so
        // overflow wraps in a defined way.
        h = h * 0x9E3779B97F4A7C15ull + std::uint32_t(v.y);
        h = h * 0x9E3779B97F4A7C15ull + std::uint32_t(v.z);
        return std::hash<std::uint64_t>()(h);
    }
};
