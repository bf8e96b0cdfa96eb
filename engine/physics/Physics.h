/*
 * Declares the static calls through which game code steps the physics world, queries it and sets
 * its layer rules. A nearest-hit query answers yes or no and describes the hit in a RaycastHit
 * that the caller supplies. The All and plain Overlap forms return a new vector, while the
 * NonAlloc forms take storage the caller owns and answer with an int. Queries and steps work on
 * the same colliders, so SyncTransforms is needed by hand only where neither a query nor a step
 * comes first.
 */
#pragma once
// The physics module's settings and queries. Every query first brings moved colliders up to date, so
// a collider moved by script is seen at once. A query's layer mask chooses the layers it sees; its
// trigger choice says whether trigger colliders count.
//
// Shape casts report shapes that already overlap the cast's start with distance 0 and point zero.
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Ray.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {

struct RaycastHit {
    Vector3 point;
    // Unit length for a real contact. When a shape cast starts inside the collider there is no
    // surface to report, so this is the reversed cast direction: a cast along (0, -1, 0) gives (0,
    // 1, 0).
    Vector3 normal;
    // Measured along the normalized direction in world units, so the length of the direction
    // passed in does not scale it.
    float distance = 0;
    // Empty until a query fills the hit in, which is why the accessor below tests it before
    // following it.
    Ref<Collider> collider;

    // Null both for an empty hit and for a collider that has no attached body, so callers must
    // test the answer even after a successful query.
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform* transform() const;
};

class Physics {
public:
    // Means no limit of the caller's own. The world still cuts every ray and sweep to its
    // kMaxQueryDistance, because an infinite end point could not be computed with.
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Has all bits set but bit 2, which makes the value -5. Casts use it by default and so pass
    // through objects on layer 2.
    static constexpr int DefaultRaycastLayers = kDefaultRaycastLayers;
    // The value -1 has all 32 bits set. The overlap queries default to this mask, so unlike casts
    // they do find objects on layer 2.
    static constexpr int AllLayers = kAllLayers;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Whether queries see triggers when they ask for the global default (true unless changed).
    static bool queriesHitTriggers;

    // With two arguments this turns collisions between the layers off; pass false to turn them on
    // again. The flag has the opposite sense to the one PhysicsWorld::SetLayersCollide takes. Ray,
    // shape and overlap queries go by their own masks and do not consult this setting.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Brings colliders and bodies whose transforms changed up to date (queries do this themselves).
    static void SyncTransforms();
    // Runs one step of `step` seconds (the frame loop runs them at its fixed-step stage).
    static void Simulate(float step);

    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // The third argument here is the distance. An integer mask passed in its place converts
    // silently to a float and limits the length instead, so give the distance explicitly whenever
    // a mask is needed.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Holds at most one entry per collider, the nearest one, even where the ray meets several
    // triangles of the same mesh.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // A span cannot grow, so its size is the upper limit on the hits that can be stored; size it
    // for the busiest place it is used in.
    static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                               float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // A collider already touching the sphere at its start wins over anything further along, even
    // with a maximum distance of 0.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                  std::span<RaycastHit> results, float maxDistance = kInfinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    // Half extents are measured from the centre, so a box of 2 by 1 by 4 is passed as (1, 0.5, 2).
    // The orientation stays fixed for the whole cast.
    static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                        RaycastHit& hit, const Quaternion& orientation = Quaternion::identity,
                        float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                               std::span<RaycastHit> results,
                               const Quaternion& orientation = Quaternion::identity,
                               float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                            int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius,
                                   const Vector3& direction, std::span<RaycastHit> results,
                                   float maxDistance = kInfinity, int layerMask = DefaultRaycastLayers,
                                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // A collider is listed once however many contact points it has with the sphere, and the order
    // of the list carries no meaning.
    static std::vector<Collider*>
    OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                     int layerMask = AllLayers,
                                     QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity,
                                             int layerMask = AllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents,
                                  std::span<Collider*> results,
                                  const Quaternion& orientation = Quaternion::identity,
                                  int layerMask = AllLayers,
                                  QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask = AllLayers,
                   QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static int OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                      std::span<Collider*> results, int layerMask = AllLayers,
                                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The point of `collider` nearest to `point` (the point itself when inside).
    static Vector3 ClosestPoint(const Vector3& point, const Collider* collider);
    // Whether the two colliders, placed at the given poses, overlap; if so the direction to move A and
    // the distance that separate them.
    static bool ComputePenetration(const Collider* colliderA, const Vector3& positionA,
                                   const Quaternion& rotationA, const Collider* colliderB,
                                   const Vector3& positionB, const Quaternion& rotationB, Vector3& direction,
                                   float& distance);
};

} // namespace engine
