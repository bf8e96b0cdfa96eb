#pragma once
// An agent that plans paths on the navigation mesh and moves along them.
//
// The agent keeps a simulated position on the mesh (nextPosition). Each frame, at the navigation stage
// (after Update and the routines), it plans a pending destination, steers toward the next corner of its
// path, accelerates toward the desired velocity and moves its simulated position along the mesh. With
// updatePosition the object's transform follows; without it the game moves the object itself and puts
// the agent where the object is with SetNextPosition (the agent slides there along the mesh).
//
// `destination` reads back the point that was asked for, not the reachable end of the path, so a caller
// can compare its own goal with it. A new destination is planned at the next navigation stage
// (pathPending until then); Warp keeps the destination and plans again from the new place at once.
// An agent off the mesh (none baked, or too far from it) plans nothing: SetDestination answers false.
#include "engine/content/Registry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class NavMeshAgent : public Behaviour {
public:
    COMPONENT_TYPE(NavMeshAgent)

    float speed = 3.5f;         // units a second
    float angularSpeed = 120;   // degrees a second, with updateRotation
    float acceleration = 8;     // units a second squared; 0 or less reaches the speed at once
    float stoppingDistance = 0; // the agent stops this short of the end of its path
    bool updatePosition = true; // the transform follows the simulated position
    bool updateRotation = true; // the transform turns toward the velocity
    bool isStopped = false;     // slows to a halt on its path; false resumes it

    void Visit(Archive& a) override;

    // False when the agent is off the mesh or nothing of the mesh lies near `target`.
    bool SetDestination(const Vector3& target);
    // The destination asked for; the agent's position when it has none.
    Vector3 destination() const;
    bool hasPath() const { return onMesh && !corridor.empty(); }
    bool pathPending() const { return onMesh && pending; }
    // Along the path from the simulated position to its end; 0 without a path.
    float remainingDistance() const { return hasPath() ? remaining : 0; }
    // The next corner of the path; the agent's position without a path.
    Vector3 steeringTarget() const;
    // The velocity the last navigation stage steered toward, from where the agent was before it moved
    // (a game moving the unit by it follows the path as the agent would).
    Vector3 desiredVelocity() const;
    Vector3 velocity() const { return onMesh ? currentVelocity : Vector3::zero; }
    // Forgets the destination and the path.
    void ResetPath();
    // Moves the agent to the mesh point nearest `position` (and the transform with updatePosition);
    // false, and no change, when the mesh is not near it.
    bool Warp(const Vector3& position);
    bool isOnNavMesh() const { return onMesh; }
    // The simulated position (the transform's position when off the mesh).
    Vector3 nextPosition() const;
    // Slides the simulated position along the mesh to `position`; a place on the mesh that the slide
    // does not reach (a teleport) puts the agent there. Ignored off the mesh.
    void SetNextPosition(const Vector3& position);

    // Engine side: the navigation stage (after Update and the routines), and the agents finding their
    // place on a new mesh.
    static void UpdateAll();
    static void MeshChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector3 Here() const;
    Vector3 Desired() const;
    bool Locate(const Vector3& point);
    void Plan();
    void RefreshSteering();
    void MoveSimulated(const Vector3& to);
    void Step(float dt);
    void DropPath();

    bool onMesh = false;
    bool hasTarget = false;
    bool pending = false;
    bool steerIsEnd = false; // the steering target is the end of the path
    Vector3 requested;       // the destination asked for
    Vector3 pathEnd;         // the reachable end of the path
    Vector3 simulated;       // on the mesh
    Vector3 steer;
    Vector3 currentVelocity;
    Vector3 desired;
    float remaining = 0;
    std::uint32_t poly = 0;              // the mesh polygon under `simulated`
    std::vector<std::uint32_t> corridor; // polygons from `poly` to the end of the path
};

} // namespace engine
