/*
 * Keeps one baked mesh for the whole program, with the settings for the next bake and the scenes
 * that gave it triangles. Bake gathers the live surfaces into one triangle list, has BuildWorld
 * turn it into a mesh, and Install swaps that in and makes the agents find their place again.
 * Unloading a source scene only sets a mark; the next scene built, or AfterLoads, then bakes.
 * CalculatePath reads the current mesh and changes nothing but the path it is given.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {
namespace {

struct State {
    NavMeshBuildSettings settings;
    std::unique_ptr<nav_detail::NavWorld> world;
    std::set<int> sources; // handles of the scenes whose surfaces the mesh was baked from
    bool dirty = false;    // a source scene has gone
    std::uint32_t generation = 0;
};

State& Nav() {
    static State state;
    return state;
}
const StaticReset resetNav([] {
    // Read before the state is replaced, since a fresh State counts from 0 again: after 7 comes 8,
    // not 0.
    const std::uint32_t generation = Nav().generation + 1; // agents of a past test never match
    Nav() = State();
    Nav().generation = generation;
});

bool Usable(float v) {
    return std::isfinite(v) && v > 0;
}

// Active surfaces of the loaded scenes, in creation order.
std::vector<NavMeshSurface*> LiveSurfaces(const Scene* only = nullptr) {
    std::vector<NavMeshSurface*> out;
    for (const auto& go : Engine::Get().Objects()) {
        if (go->IsDestroying() || !go->activeInHierarchy()) continue;
        Scene* scene = go->scene();
        // Skipping objects without a scene lets Bake take the scene's handle unchecked.
        if (!scene || (only && scene != only)) continue;
        for (NavMeshSurface* surface : go->GetComponents<NavMeshSurface>())
            out.push_back(surface);
    }
    return out;
}

// The new world must be in place before MeshChanged, because the agents look it up through
// CurrentWorld. The assignment destroys the old world, so polygon references into it are void from
// here on. A null world is valid and puts the agents off the mesh.
void Install(std::unique_ptr<nav_detail::NavWorld> world) {
    Nav().world = std::move(world);
    ++Nav().generation;
    NavMeshAgent::MeshChanged();
}

} // namespace

namespace nav_detail {
const NavWorld* CurrentWorld() {
    return Nav().world.get();
}
} // namespace nav_detail

const NavMeshBuildSettings& NavMesh::settings() {
    return Nav().settings;
}

bool NavMesh::SetSettings(const NavMeshBuildSettings& s) {
    // Climb and region area may be 0; the other values must be above 0. NaN and infinity fail
    // isfinite.
    const bool ok = Usable(s.agentRadius) && Usable(s.agentHeight) && std::isfinite(s.agentClimb) &&
                    s.agentClimb >= 0 && Usable(s.agentSlope) && s.agentSlope < 90 && Usable(s.voxelSize) &&
                    std::isfinite(s.minRegionArea) && s.minRegionArea >= 0;
    if (!ok) {
        Log::Error("navigation mesh settings refused: every size must be a positive number and the slope "
                   "below 90 degrees");
        return false;
    }
    Nav().settings = s;
    return true;
}

bool NavMesh::Bake() {
    State& nav = Nav();
    // Cleared whatever the outcome, so AfterLoads does not repeat a failed bake at each call.
    nav.dirty = false;
    nav.sources.clear();
    nav_detail::NavGeometry geometry;
    for (NavMeshSurface* surface : LiveSurfaces()) {
        const std::size_t before = geometry.triangles.size();
        if (!surface->CollectTriangles(geometry.vertices, geometry.triangles)) {
            Log::Warning("navigation surface " + surface->gameObject()->name() + " has no mesh to bake");
            continue;
        }
        // resize fills only the entries it adds, so earlier surfaces keep their flag: after 2
        // walkable triangles, an obstacle of 12 sets entries 2 to 13.
        geometry.obstacle.resize(geometry.triangles.size() / 3,
                                 surface->kind == NavMeshSurfaceKind::Obstacle);
        if (geometry.triangles.size() > before) nav.sources.insert(surface->gameObject()->scene()->handle());
    }
    std::string error;
    auto world = nav_detail::BuildWorld(geometry, nav.settings, &error);
    if (!world && !error.empty())
        Log::Error("navigation mesh bake failed: " + error);
    else if (!world && !geometry.triangles.empty())
        Log::Warning("navigation mesh: the surfaces hold no walkable area");
    // Taken before the move, which leaves `world` null.
    const bool baked = world != nullptr;
    // A failed bake installs null too, so the old mesh does not outlive it.
    Install(std::move(world));
    return baked;
}

void NavMesh::Clear() {
    Nav().sources.clear();
    Nav().dirty = false;
    Install(nullptr);
}

bool NavMesh::IsBaked() {
    return Nav().world != nullptr;
}

std::uint32_t NavMesh::Generation() {
    return Nav().generation;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) {
    using namespace nav_detail;
    constexpr int kMaxPolys = 256;
    constexpr int kMaxCorners = 256;
    path.ClearCorners();
    const NavWorld* w = CurrentWorld();
    if (!w) return false;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vector3 start;
    Vector3 end;
    // The start is searched in a smaller box than the goal: with radius 0.5 and height 2, up to 1
    // sideways and 2 vertically, against 2 and 4.
    if (!Nearest(*w, source, StandExtents(*w), startRef, start)) return false;
    if (!Nearest(*w, target, GoalExtents(*w), endRef, end)) return false;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(w->query->findPath(startRef, endRef, Raw(start), Raw(end), &w->filter, polys, &count,
                                          kMaxPolys)) ||
        count == 0)
        return false;
    // findPath also succeeds when the goal is out of reach, ending at the polygon nearest to it,
    // so only the last polygon tells a complete path from a partial one.
    const bool complete = polys[count - 1] == endRef;
    if (!complete) w->query->closestPointOnPoly(polys[count - 1], Raw(end), &end.x, nullptr);
    float points[kMaxCorners * 3];
    int corners = 0;
    if (dtStatusFailed(w->query->findStraightPath(Raw(start), Raw(end), polys, count, points, nullptr,
                                                  nullptr, &corners, kMaxCorners)) ||
        corners == 0)
        return false;
    for (int i = 0; i < corners; ++i)
        path.corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

void NavMesh::InstallSceneHooks() {
    SceneManager::AddBuiltHook(&NavMesh::SceneBuilt);
    SceneManager::AddUnloadedHook(&NavMesh::SceneUnloaded);
}

void NavMesh::SceneBuilt(Scene* scene) {
    // The new scene's surfaces only decide whether to bake; Bake itself gathers those of every
    // loaded scene and clears the mark.
    if (Nav().dirty || !LiveSurfaces(scene).empty()) Bake();
}

void NavMesh::SceneUnloaded(Scene* scene) {
    // The old mesh stays in use until the next bake.
    if (Nav().sources.count(scene->handle())) Nav().dirty = true;
}

void NavMesh::AfterLoads() {
    if (Nav().dirty) Bake();
}

} // namespace engine
