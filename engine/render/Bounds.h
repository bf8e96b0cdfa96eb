/*
 * Stores a box as centre and half extents and derives corners and full size on demand. Growing the
 * box goes through SetMinMax, which turns two corners back into that form, so Encapsulate and
 * Transformed rely on the same conversion.
 */
#pragma once
// An axis-aligned box by centre and half extents.
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Takes the full size, not the half extents: a size of 4 along an axis is stored as 2.
    constexpr Bounds(const Vector3& center, const Vector3& size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3& lo, const Vector3& hi) {
        extents = (hi - lo) * 0.5f;
        center = lo + extents;
    }
    constexpr void Encapsulate(const Vector3& p) {
        SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
    }
    constexpr void Encapsulate(const Bounds& b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    constexpr bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that only touch count as intersecting, because the comparisons include equality.
    constexpr bool Intersects(const Bounds& b) const {
        const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z &&
               hi.z >= blo.z;
    }
    // The box around this one carried through `m` (all eight corners).
    Bounds Transformed(const Matrix4x4& m) const {
        // Starts from a zero-size box at the transformed centre, which lies midway between
        // opposite transformed corners and so does not enlarge the result.
        Bounds out(m.MultiplyPoint3x4(center), Vector3::zero);
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner(i & 1 ? extents.x : -extents.x, i & 2 ? extents.y : -extents.y,
                                 i & 4 ? extents.z : -extents.z);
            out.Encapsulate(m.MultiplyPoint3x4(center + corner));
        }
        return out;
    }
};

} // namespace engine
