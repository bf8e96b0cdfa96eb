#pragma once
// Small value types of the physics module: force modes, constraints, query choices, layer masks.
#include "engine/content/Archive.h"

#include <string>

namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Whether a query sees trigger colliders: the global default (Physics::queriesHitTriggers), or not.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Axes a rigid body may not move along or turn about (flags).
enum class RigidbodyConstraints {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Where a character controller's last move touched something (flags).
enum class CollisionFlags { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// A set of the 32 object layers, one bit each.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    void Visit(Archive& a) { a("value", value); }

    // The layer's number by name (-1 when unnamed) and the name of a number (empty when unnamed).
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    template <class... Names> static int GetMask(const Names&... names) {
        int mask = 0;
        ((mask |= BitOf(NameToLayer(std::string(names)))), ...);
        return mask;
    }
    // Names a layer (project settings); layers 0 to 5 carry the built-in names.
    static void SetLayerName(int layer, std::string name);

private:
    static int BitOf(int layer) { return layer >= 0 && layer < 32 ? static_cast<int>(1u << layer) : 0; }
};

// Every layer but "Ignore Raycast" (2).
constexpr int kDefaultRaycastLayers = ~(1 << 2);
constexpr int kAllLayers = -1;

// A joint limit in degrees.
struct SoftJointLimit {
    float limit = 0;
    void Visit(Archive& a) { a("limit", limit); }
};

} // namespace engine
