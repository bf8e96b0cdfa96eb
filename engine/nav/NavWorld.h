#pragma once
// Detour's side of the navigation mesh, for the files of engine/nav only.
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::nav_detail {

// A baked mesh and the query that searches it.
struct NavWorld {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    NavMeshBuildSettings settings; // those it was baked with

    NavWorld() = default;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;
    ~NavWorld();
};

// World-space triangles to bake, each walkable or an obstacle.
struct NavGeometry {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<bool> obstacle; // one a triangle
};

// Null when nothing walkable came out (`error` left empty) or the build failed (`error` says why).
std::unique_ptr<NavWorld> BuildWorld(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                     std::string* error);

// The baked mesh; null when there is none.
const NavWorld* CurrentWorld();

inline const float* Raw(const Vector3& v) {
    return &v.x;
}

} // namespace engine::nav_detail
