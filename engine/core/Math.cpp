/*
 * Computes smoothing, angles, rotations, 4x4 matrices, colour parsing and text forms for the
 * engine's value types. Much of the rotation code widens float input to double, works there and
 * rounds back at the end, often through MakeNormalized, which yields unit quaternions. Vector
 * types share templates for SmoothDamp and MoveTowards. Zero-length axes, directions and
 * quaternions, and singular matrices, are caught before they can cause a division by zero. No
 * state is kept between calls: the smoothing velocity belongs to the caller, who must pass the
 * same variable each step.
 */
#include "engine/core/Math.h"

#include <cstdio>

namespace engine {
namespace {

// Double-precision 3-vector for the few computations that lose too much in float.
struct D3 {
    double x, y, z;
};

D3 ToD3(const Vector3& v) {
    return {v.x, v.y, v.z};
}
double Dot3(const D3& a, const D3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
D3 Cross3(const D3& a, const D3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length3(const D3& a) {
    return std::sqrt(Dot3(a, a));
}
D3 Scaled(const D3& a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}

// Scales the four parts to unit length in double before rounding to float. All zeros have no
// direction to keep, so they give the identity.
Quaternion MakeNormalized(double x, double y, double z, double w) {
    double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0) return Quaternion::identity;
    return Quaternion(static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
                      static_cast<float>(w / n));
}

// Rotation whose matrix has the orthonormal columns r (x axis), u (y axis), f (z axis).
Quaternion FromBasis(const D3& r, const D3& u, const D3& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    // For a rotation matrix the trace is 4w² - 1, so s equals 4w. The identity has trace 3, which
    // gives s = 4 and w = 0.25 * 4 = 1.
    if (trace > 0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        return MakeNormalized((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s);
    }
    // With a trace of zero or less, w may be close to zero and a poor divisor, so the largest
    // diagonal entry picks x, y or z instead. Half a turn around x has the diagonal 1, -1, -1: s =
    // 2 * sqrt(4) = 4 and x = 1.
    if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        return MakeNormalized(0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    }
    if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        return MakeNormalized((m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s);
    }
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    return MakeNormalized((m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s);
}

// Degrees into [0, 360), with -0 turned into 0.
float WrapDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    // A tiny negative angle such as -1e-9 becomes just under 360 in double and rounds to 360 in
    // float, hence the second check below; -90 simply becomes 270.
    float f = static_cast<float>(d) + 0.0f;
    return f >= 360.0f ? 0.0f : f;
}

// Unsigned angle between two vectors in degrees, accurate near 0 and 180.
float AngleBetween(const D3& a, const D3& b) {
    // Either vector being nearly zero leaves the angle undefined, and 0 is returned. Otherwise the
    // cross length and the dot product both carry the factor |a||b|, so atan2 needs no normalized
    // input.
    if (Dot3(a, a) * Dot3(b, b) < 1e-30) return 0;
    return static_cast<float>(std::atan2(Length3(Cross3(a, b)), Dot3(a, b)) *
                              (180.0 / 3.14159265358979323846));
}

// Critically damped spring step shared by the vector types; Mathf::SmoothDamp is the scalar twin,
// so a change to the formula belongs in both. With deltaTime 0, decay is 1 and temp is zero, so
// the position and velocity come back unchanged.
template <typename V>
V SmoothDampVector(const V& current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Rational approximation of exp(-x). At x = 1 it gives 1 / 2.715 = 0.3683, against 0.3679 for
    // the exponential, and it stays between 0 and 1 for any positive x.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V originalTarget = target;
    // Limiting the distance to maxSpeed * smoothTime limits the speed. The working target is then
    // moved to match the shortened distance, while originalTarget keeps the real one for the
    // overshoot test.
    const V change = V::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const V temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // A positive dot product means the output lies beyond the real target as seen from the start,
    // so it snaps there and the velocity is cleared to stop it swinging back.
    if (V::Dot(originalTarget - current, output - originalTarget) > 0) {
        output = originalTarget;
        currentVelocity = V();
    }
    return output;
}

template <typename V> V MoveTowardsVector(const V& current, const V& target, float maxDistanceDelta) {
    const V delta = target - current;
    const float sqr = delta.sqrMagnitude();
    // Equal points return early because the division below needs a length above zero. The sign
    // test matters because squaring hides it: with a distance of 3 and a delta of -5, 9 <= 25
    // would snap to the target, whereas a negative delta is meant to move away from it.
    if (sqr == 0 || (maxDistanceDelta >= 0 && sqr <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + delta / std::sqrt(sqr) * maxDistanceDelta;
}

// Unused trailing arguments are ignored by snprintf, so one helper serves two to four values. Text
// that does not fit the buffer is cut off but still terminated.
std::string Format(const char* format, double a, double b, double c = 0, double d = 0) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

std::string FormatInts(const char* format, int a, int b, int c = 0, int d = 0) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// Accepts both letter cases; -1 marks a character that is not a hex digit, which callers must
// check before doing arithmetic with it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

// Mathf

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Both sides equal means the output has reached or passed the target in the direction of
    // travel. From 0 towards 10, an output of 10.2 gives true on both sides and snaps to 10;
    // coming from above, any output not greater than the target snaps.
    if ((originalTarget - current > 0) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // The target is rebuilt relative to current, so the step follows the angular difference and
    // the result is not wrapped. If DeltaAngle gives 20 from 350 to 10, the value is damped
    // towards 370.
    return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                      deltaTime);
}

// Vectors

std::string Vector2::ToString() const {
    return Format("(%.2f, %.2f)", x, y);
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    // Comparing squared lengths leaves a vector already within the limit untouched, with no
    // rounding from a rescale.
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    return AngleBetween({from.x, from.y, 0}, {to.x, to.y, 0});
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the 2D cross product, positive for a counter-clockwise turn with y up:
    // from (1, 0) to (0, 1) it is 1, giving +90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector3::ToString() const {
    return Format("(%.2f, %.2f, %.2f)", x, y, z);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    return AngleBetween(ToD3(from), ToD3(to));
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis only decides the sign and its length does not matter: x to y is +90 around +z and
    // -90 around -z.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    // Dividing by the squared length lets onNormal have any length. Projecting (3, 4, 0) on (0, 2,
    // 0) gives 8 / 4 = 2 and so (0, 4, 0).
    const float sqr = Dot(onNormal, onNormal);
    if (sqr < Mathf::Epsilon) return zero;
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    // Since Project returns zero for a near-zero normal, v comes back unchanged in that case.
    return v - Project(v, planeNormal);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::string Vector4::ToString() const {
    return Format("(%.2f, %.2f, %.2f, %.2f)", x, y, z, w);
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    return MoveTowardsVector(current, target, maxDistanceDelta);
}

std::string Vector2Int::ToString() const {
    return FormatInts("(%d, %d)", x, y);
}

std::string Vector3Int::ToString() const {
    return FormatInts("(%d, %d, %d)", x, y, z);
}

// Quaternion

Quaternion Quaternion::Euler(float x, float y, float z) {
    constexpr double halfDegToRad = 3.14159265358979323846 / 360.0;
    const double hx = x * halfDegToRad, hy = y * halfDegToRad, hz = z * halfDegToRad;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz expanded.
    return Quaternion(
        static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
        static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz));
}

Vector3 Quaternion::eulerAngles() const {
    const double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (n == 0) return Vector3::zero;
    const double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
    // Rotation matrix R = Ry * Rx * Rz: m12 = -sin(ex), m02/m22 give ey, m10/m11 give ez.
    const double m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qw * qz),
                 m02 = 2 * (qx * qz + qw * qy);
    const double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz),
                 m12 = 2 * (qy * qz - qw * qx);
    const double m22 = 1 - 2 * (qx * qx + qy * qy);
    // This is the size of cos(ex) and never negative, so ex falls between -90 and 90 before
    // wrapping, and an x of -10 is reported as 350.
    const double cosX = std::hypot(m10, m11);
    const double ex = std::atan2(-m12, cosX);
    double ey, ez;
    if (cosX > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: only y - z (or y + z) is defined; put it all in y.
        ez = 0;
        // At x = 90, m01 and m00 are the sine and cosine of y - z; at x = -90, -m01 and m00 are
        // those of y + z. So angles (90, 30, 10) come back as about (90, 20, 0), the same rotation
        // with other numbers.
        ey = -m12 > 0 ? std::atan2(m01, m00) : std::atan2(-m01, m00);
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return Vector3(WrapDegrees(ex * toDeg), WrapDegrees(ey * toDeg), WrapDegrees(ez * toDeg));
}

Quaternion Quaternion::normalized() const {
    return MakeNormalized(x, y, z, w);
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    const double s = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    // Since s is not negative, the angle runs from 0 to 360, and passes 180 when w is negative.
    angle = static_cast<float>(2.0 * std::atan2(s, double(q.w)) * (180.0 / 3.14159265358979323846));
    // With almost no vector part the axis cannot be recovered, so a fixed one is given. The angle
    // is reset too, because w = -1 would otherwise report 360 for no rotation.
    if (s < 1e-7) {
        angle = 0;
        axis = Vector3::right;
    } else {
        axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
    }
}

std::string Quaternion::ToString() const {
    return Format("(%.5f, %.5f, %.5f, %.5f)", x, y, z, w);
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const D3 a = ToD3(axis);
    const double length = Length3(a);
    if (length == 0) return identity;
    const double half = angle * (3.14159265358979323846 / 360.0);
    // Dividing by the length here normalizes the axis in the same step. For 90 degrees around (0,
    // 2, 0), s is 0.7071 / 2 and y becomes 0.7071.
    const double s = std::sin(half) / length;
    return Quaternion(static_cast<float>(a.x * s), static_cast<float>(a.y * s), static_cast<float>(a.z * s),
                      static_cast<float>(std::cos(half)));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    D3 f = ToD3(forward);
    const double fLength = Length3(f);
    if (fLength == 0) return identity;
    f = Scaled(f, 1.0 / fLength);
    const D3 up = ToD3(upwards);
    D3 r = Cross3(up, f);
    const double rLength = Length3(r);
    // The right axis vanishes when forward is parallel to upwards or upwards is zero, and roll is
    // then undefined. The shortest turn from the default forward is used instead; scaling the
    // limit by the length of up makes the test independent of that length.
    if (rLength <= 1e-9 * Length3(up)) return FromToRotation(Vector3::forward, forward);
    r = Scaled(r, 1.0 / rLength);
    // f and r are perpendicular unit vectors, so their cross product is already a unit up axis. It
    // replaces upwards, which need not be perpendicular to forward.
    return FromBasis(r, Cross3(f, r), f);
}

Quaternion Quaternion::FromToRotation(const Vector3& fromDirection, const Vector3& toDirection) {
    D3 from = ToD3(fromDirection), to = ToD3(toDirection);
    const double fromLength = Length3(from), toLength = Length3(to);
    if (fromLength == 0 || toLength == 0) return identity;
    from = Scaled(from, 1.0 / fromLength);
    to = Scaled(to, 1.0 / toLength);
    const double d = Dot3(from, to);
    const D3 c = Cross3(from, to);
    // For opposite directions the half-way quaternion below would shrink to almost nothing,
    // leaving no usable axis, so they are handled apart.
    if (d < 0 && Dot3(c, c) < 1e-20) {
        // Opposite directions: half a turn around any axis perpendicular to from.
        D3 axis = Cross3({1, 0, 0}, from);
        // The first cross product vanishes when from lies along x, and y then serves instead.
        if (Dot3(axis, axis) < 1e-6) axis = Cross3({0, 1, 0}, from);
        axis = Scaled(axis, 1.0 / Length3(axis));
        return Quaternion(static_cast<float>(axis.x), static_cast<float>(axis.y), static_cast<float>(axis.z),
                          0);
    }
    // Half-way quaternion: (from x to, 1 + from . to), normalized.
    return MakeNormalized(c.x, c.y, c.z, 1.0 + d);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqr = Dot(q, q);
    if (sqr == 0) return identity;
    // Dividing the conjugate by the squared length gives a true inverse even when q is not of unit
    // length.
    return Quaternion(-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain. Below roughly 0.16 degrees the result is exactly 0, which
    // RotateTowards relies on.
    const float d = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& qa, const Quaternion& qb, float t) {
    const Quaternion a = qa.normalized();
    Quaternion b = qb.normalized();
    double cosTheta = Dot(a, b);
    // Negating b keeps its rotation but chooses the shorter of the two arcs.
    if (cosTheta < 0) {
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        cosTheta = -cosTheta;
    }
    double wa = 1.0 - t, wb = t;
    // Close to 1, sinTheta nears zero and the division loses accuracy, so the plain linear weights
    // are kept. Otherwise the weights turn at constant speed: for rotations 90 degrees apart theta
    // is 45, and at t = 0.5 both weights are about 0.541.
    if (cosTheta < 0.9999) {
        const double theta = std::acos(cosTheta);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return MakeNormalized(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Flipping the sign of b's weight takes the shorter arc, as in SlerpUnclamped. Blending
    // straight and then normalizing is cheaper, but the turning speed varies with t.
    const float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
    const float wa = 1.0f - t, wb = t * sign;
    return MakeNormalized(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target once Angle treats the two as equal.
    if (angle == 0) return to;
    // For rotations 90 degrees apart and a limit of 30, t is 1/3. Only the upper end is capped, so
    // a negative limit turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

// Matrix4x4

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    // The fourth component of 1 makes translation count, and dividing by the resulting w applies
    // the perspective of a projection matrix.
    const Vector4 v = *this * Vector4(p.x, p.y, p.z, 1.0f);
    return Vector3(v.x / v.w, v.y / v.w, v.z / v.w);
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& q, const Vector3& scale) {
    const float sqr = Quaternion::Dot(q, q);
    // Dividing by the squared length makes a non-unit quaternion act as a pure rotation; an
    // all-zero one gives s = 0 and therefore no rotation.
    const float s = sqr > 0 ? 2.0f / sqr : 0.0f;
    const float xx = q.x * q.x * s, yy = q.y * q.y * s, zz = q.z * q.z * s;
    const float xy = q.x * q.y * s, xz = q.x * q.z * s, yz = q.y * q.z * s;
    const float wx = q.w * q.x * s, wy = q.w * q.y * s, wz = q.w * q.z * s;
    Matrix4x4 m;
    // Each rotation column is multiplied by one scale factor, so points are scaled first, then
    // rotated, then moved. The bottom row is not written here and stays as default construction
    // left it.
    m(0, 0) = (1 - yy - zz) * scale.x;
    m(1, 0) = (xy + wz) * scale.x;
    m(2, 0) = (xz - wy) * scale.x;
    m(0, 1) = (xy - wz) * scale.y;
    m(1, 1) = (1 - xx - zz) * scale.y;
    m(2, 1) = (yz + wx) * scale.y;
    m(0, 2) = (xz + wy) * scale.z;
    m(1, 2) = (yz - wx) * scale.z;
    m(2, 2) = (1 - xx - yy) * scale.z;
    m(0, 3) = position.x;
    m(1, 3) = position.y;
    m(2, 3) = position.z;
    return m;
}

namespace {
// 2x2 minors of the top two rows (s) and bottom two rows (c) of a 4x4 matrix.
struct Minors {
    double s[6], c[6];
    explicit Minors(const Matrix4x4& m) {
        // Entries are widened to double before multiplying, so the subtractions lose less
        // precision. Both arrays list the column pairs in the order 01, 02, 03, 12, 13, 23.
        auto a = [&m](int r, int col) { return double(m(r, col)); };
        s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
        s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
        s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
        s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
        s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
        s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
        c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
        c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
        c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
        c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
        c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
        c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    }
    double Determinant() const {
        // Each top minor meets the bottom minor of the other two columns, so the indices add up to
        // 5: s[0] covers columns 0 and 1, c[5] columns 2 and 3.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};
} // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(Minors(*this).Determinant());
}

Matrix4x4 Matrix4x4::inverse() const {
    const Minors mi(*this);
    const double det = mi.Determinant();
    // Only an exact zero or a non-finite determinant counts as singular, and the zero matrix is
    // the answer then. A uniform scale of 0.001 has a determinant near 1e-9 and must still invert.
    if (det == 0 || !std::isfinite(det)) return zero;
    const double* s = mi.s;
    const double* c = mi.c;
    auto a = [this](int r, int col) { return double((*this)(r, col)); };
    const double inv = 1.0 / det;
    Matrix4x4 r;
    // Transposed cofactors divided by the determinant. The first two columns combine upper-row
    // entries with c, the last two lower-row entries with s, so each minor is computed once and
    // reused.
    r(0, 0) = float((a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]) * inv);
    r(0, 1) = float((-a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]) * inv);
    r(0, 2) = float((a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]) * inv);
    r(0, 3) = float((-a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]) * inv);
    r(1, 0) = float((-a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]) * inv);
    r(1, 1) = float((a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]) * inv);
    r(1, 2) = float((-a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]) * inv);
    r(1, 3) = float((a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]) * inv);
    r(2, 0) = float((a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]) * inv);
    r(2, 1) = float((-a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]) * inv);
    r(2, 2) = float((a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]) * inv);
    r(2, 3) = float((-a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]) * inv);
    r(3, 0) = float((-a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]) * inv);
    r(3, 1) = float((a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]) * inv);
    r(3, 2) = float((-a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]) * inv);
    r(3, 3) = float((a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]) * inv);
    return r;
}

// The field of view is vertical, as aspect divides only x. The view looks along -z and depth maps
// to -1 at the near plane and 1 at the far plane: with planes 1 and 3, z = -3 gives 6 - 3 = 3,
// divided by w = 3.
Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fieldOfViewDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 m = zero;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    m(2, 2) = (zFar + zNear) / (zNear - zFar);
    m(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    m(3, 2) = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m;
    // Each axis is scaled to a width of 2 and shifted to centre on 0. With left 0 and right 800, x
    // becomes x / 400 - 1, so 0 maps to -1 and 800 to 1.
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    m(2, 2) = -2.0f / (zFar - zNear);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return m;
}

// Colours and rects

std::string Color::ToString() const {
    return Format("RGBA(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
}

// Accepts # followed by 3, 4, 6 or 8 hex digits. Without alpha digits the colour is opaque, and on
// failure the output colour is left untouched because it is assigned only at the end.
bool Color::TryParseHtml(const std::string& text, Color& color) {
    if (text.size() < 2 || text[0] != '#') return false;
    const std::size_t digits = text.size() - 1;
    std::uint8_t channels[4] = {0, 0, 0, 255};
    if (digits == 3 || digits == 4) {
        for (std::size_t i = 0; i < digits; ++i) {
            const int v = HexDigit(text[1 + i]);
            if (v < 0) return false;
            // Multiplying by 17 repeats the digit, so 8 becomes 136 (hex 88) and f becomes 255.
            channels[i] = static_cast<std::uint8_t>(v * 17);
        }
    } else if (digits == 6 || digits == 8) {
        for (std::size_t i = 0; i < digits / 2; ++i) {
            const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
            if (hi < 0 || lo < 0) return false;
            channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
    } else {
        return false;
    }
    color = Color32(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::string Color32::ToString() const {
    return FormatInts("RGBA(%d, %d, %d, %d)", r, g, b, a);
}

std::string Rect::ToString() const {
    return Format("(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", x, y, width, height);
}

} // namespace engine
