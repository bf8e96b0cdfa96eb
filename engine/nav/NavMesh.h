#pragma once
// The navigation mesh: one tile baked from the walkable and obstacle surfaces (NavMeshSurface) of the
// loaded scenes. A scene load bakes it again when the new scene has surfaces, or when a scene that gave
// surfaces to the mesh has gone; Bake does it on demand. Agents (NavMeshAgent) find their place on the
// new mesh at once. Recast builds it and Detour answers the queries; neither shows outside engine/nav.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class Scene;

// The agent the mesh is made for, and the resolution of the bake.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;      // the mesh keeps this far from walls and edges
    float agentHeight = 2.0f;      // lower headroom is not walkable
    float agentClimb = 0.4f;       // highest step walked up or down
    float agentSlope = 45;         // steepest walkable slope, degrees
    float voxelSize = 0.5f / 3.0f; // a third of the radius
    float minRegionArea = 2;       // square units; smaller islands are dropped
};

enum class NavMeshPathStatus {
    PathComplete, // the path ends at the target
    PathPartial,  // the target cannot be reached: the path ends at the nearest point reached
    PathInvalid,  // no path (no mesh, or an end too far from it)
};

// The corners of a path on the mesh, from its start to its end.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

class NavMesh {
public:
    static const NavMeshBuildSettings& settings();
    // False (logged, settings unchanged) when a value is not a positive finite number or the slope is
    // not below 90 degrees. The next bake uses them.
    static bool SetSettings(const NavMeshBuildSettings& settings);

    // Bakes from every surface of the active objects in the loaded scenes, replacing the mesh. False when
    // nothing walkable came out or the build failed (logged); there is then no mesh.
    static bool Bake();
    // Drops the mesh; agents are then off it.
    static void Clear();
    static bool IsBaked();
    // Grows with every bake or clear.
    static std::uint32_t Generation();

    // The path from `source` to `target`, each taken to the nearest mesh point around it (as an agent
    // standing there and one asking for it as a destination would). True when a path was found, complete
    // or partial; false with status PathInvalid and no corners otherwise.
    static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path);

    // Engine side: the scene hooks, and the load stage (bakes again once a scene that gave surfaces to
    // the mesh has gone; a single load that replaces it bakes once, with the new scene's surfaces).
    static void InstallSceneHooks();
    static void AfterLoads();

private:
    static void SceneBuilt(Scene* scene);
    static void SceneUnloaded(Scene* scene);
};

} // namespace engine
