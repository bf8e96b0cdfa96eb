#pragma once
// Detour's side of the navigation mesh, for the files of engine/nav only.
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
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

// How far around a point the agent looks for the mesh: to stand on it, and to reach a destination.
inline Vector3 StandExtents(const NavWorld& w) {
    return Vector3(2 * w.settings.agentRadius, w.settings.agentHeight, 2 * w.settings.agentRadius);
}
inline Vector3 GoalExtents(const NavWorld& w) {
    const float side = std::max(2.0f, 4 * w.settings.agentRadius);
    return Vector3(side, 2 * w.settings.agentHeight, side);
}

inline bool Nearest(const NavWorld& w, const Vector3& point, const Vector3& extents, dtPolyRef& ref,
                    Vector3& on) {
    ref = 0;
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return false;
    const dtStatus status = w.query->findNearestPoly(Raw(point), Raw(extents), &w.filter, &ref, &on.x);
    return dtStatusSucceed(status) && ref != 0;
}
} // namespace engine::nav_detail
