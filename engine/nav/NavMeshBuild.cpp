// The Recast pipeline: triangles to voxels, walkable spans, regions, contours and polygons, then one
// Detour tile.
#include "engine/nav/NavWorld.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::nav_detail {
namespace {

// BuildWorld hands the vertex array to Recast as one flat float pointer, so padding or an extra
// member in Vector3 would shift every vertex after the first.
static_assert(sizeof(Vector3) == 3 * sizeof(float), "vertices are handed to Recast as float triples");

// Columns per side beyond which a bake is refused: the grid alone would take hundreds of megabytes.
constexpr int kMaxGridSide = 2048;
// BuildWorld sets this bit on walkable polygons and tells the query filter to require it. The two
// uses must agree, or path searches would find no polygon to stand on.
constexpr unsigned short kWalkFlag = 1;
// Size of the node pool given to the path query. A search that runs out of nodes ends with the
// best partial path it has found.
constexpr int kMaxSearchNodes = 2048;

// Keeps the first error Recast logs during a build, which Fail then appends to its own message.
class Context : public rcContext {
public:
    Context() : rcContext(true) {}
    std::string firstError;

protected:
    // Warnings and progress messages are dropped, and so are errors after the first.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && firstError.empty())
            firstError.assign(msg, static_cast<std::size_t>(len));
    }
};

// Recast objects come from its own rcAlloc functions and must go back through the matching rcFree
// function, so each unique_ptr below needs a deleter of its own instead of plain delete.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Returns null in every case, so a failing stage can simply return the result of this call. The
// text is `what` alone, or `what`, a colon and Recast's first error when one was logged.
std::unique_ptr<NavWorld> Fail(std::string* error, const std::string& what, const Context& ctx) {
    if (error) *error = ctx.firstError.empty() ? what : what + ": " + ctx.firstError;
    return nullptr;
}

} // namespace

// Also runs for a world that BuildWorld gives up half way: Detour's free functions accept null.
// The query goes first because it points into the mesh.
NavWorld::~NavWorld() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Runs the stages in order, each reading the one before. The intermediate results sit in
// unique_ptrs, so every early return releases them. The caller must supply vertex indices that are
// in range and one obstacle entry for each triangle, since neither is checked here.
std::unique_ptr<NavWorld> BuildWorld(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                     std::string* error) {
    // Cleared up front because a null result with an empty error means that nothing was walkable,
    // and a stale message would turn that into a failure.
    if (error) error->clear();
    const int triCount = static_cast<int>(geometry.triangles.size() / 3);
    if (triCount == 0) return nullptr;
    Context ctx;

    rcConfig cfg{};
    cfg.cs = settings.voxelSize;
    cfg.ch = settings.voxelSize * 0.5f;
    cfg.walkableSlopeAngle = settings.agentSlope;
    // Recast wants these in voxels. Height and radius round up and climb rounds down, so the agent
    // is never taken for smaller or more able than it is. With a voxel size of 0.25, ch is 0.125:
    // a height of 2 gives 16, a climb of 0.4 gives 3 (from 3.2) and a radius of 0.3 gives 2 (from
    // 1.2).
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    // 12 world units expressed in voxels: 48 at a voxel size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // The setting is in square world units and Recast counts cells: an area of 2 at a voxel size
    // of 0.25 becomes 32 cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    // Already a cell count, so the area it covers changes with the voxel size: 25 square units at
    // 0.25, but 6.25 at 0.125.
    cfg.mergeRegionArea = 20 * 20;
    // Detour refuses to make a tile from polygons with more corners than this.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    // Bounds of the vertices the triangles use (surfaces may carry stray or unused ones).
    Vector3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max());
    // The box starts inside out, so the first vertex replaces both corners.
    Vector3 hi = -lo;
    for (int index : geometry.triangles) {
        lo = Vector3::Min(lo, geometry.vertices[index]);
        hi = Vector3::Max(hi, geometry.vertices[index]);
    }
    std::copy(Raw(lo), Raw(lo) + 3, cfg.bmin);
    std::copy(Raw(hi), Raw(hi) + 3, cfg.bmax);
    // Checked before rcCalcGridSize turns the sides into ints and before any grid memory is taken.
    // At a voxel size of 0.25 the limit is 512 units a side.
    const double sideX = (hi.x - lo.x) / cfg.cs, sideZ = (hi.z - lo.z) / cfg.cs;
    if (sideX > kMaxGridSide || sideZ > kMaxGridSide) {
        if (error)
            *error = "the surfaces span " + std::to_string(hi.x - lo.x) + " x " +
                     std::to_string(hi.z - lo.z) + " units, more than " + std::to_string(kMaxGridSide) +
                     " voxels a side";
        return nullptr;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Geometry that is flat along x or z, such as a single upright wall, can round to zero
    // columns, but the grid needs at least one.
    cfg.width = std::max(cfg.width, 1);
    cfg.height = std::max(cfg.height, 1);

    // There is at least one triangle here, and its indices refer to vertices, so the array is not
    // empty.
    const float* verts = Raw(geometry.vertices.front());
    const int vertCount = static_cast<int>(geometry.vertices.size());
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_NULL_AREA);
    // Only triangles within the slope limit are marked; the rest keep the null area they started
    // with.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertCount, geometry.triangles.data(),
                            triCount, areas.data());
    // Must follow the marking above, which would otherwise make the flat top of an obstacle
    // walkable. Obstacles are still rasterised below, so they take up space in the grid and block
    // what they cover.
    for (int i = 0; i < triCount; ++i)
        if (geometry.obstacle[static_cast<std::size_t>(i)]) areas[static_cast<std::size_t>(i)] = RC_NULL_AREA;

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, "no room for the voxel grid", ctx);
    if (!rcRasterizeTriangles(&ctx, verts, vertCount, geometry.triangles.data(), areas.data(), triCount,
                              *solid, cfg.walkableClimb))
        return Fail(error, "the surfaces could not be voxelised", ctx);
    // The order matters: this filter can make spans walkable, so it runs before the two that take
    // walkability away at ledges and under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail(error, "the walkable spans could not be built", ctx);
    // The compact field holds all that the later stages need, so the voxel grid is released early
    // to lower the peak memory.
    solid.reset();
    // Erosion pulls the walkable area back from walls and edges by the agent's radius, so a path
    // for a point keeps the whole agent clear. The regions grow from the distance field, which
    // must therefore be built first. The border size is 0 because the mesh is a single tile
    // without neighbours.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(error, "the walkable regions could not be built", ctx);

    std::unique_ptr<rcContourSet, ContourFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail(error, "the region outlines could not be built", ctx);
    std::unique_ptr<rcPolyMesh, PolyMeshFree> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return Fail(error, "the polygons could not be built", ctx);
    if (polys->npolys == 0) return nullptr; // nothing walkable
    // The detail mesh samples its heights from the compact field, so `chf` has to live until this
    // is done.
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return Fail(error, "the surface heights could not be built", ctx);

    // The query filter tests these flags and not the area, so a polygon left at 0 can't be
    // entered.
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // Only borrows the arrays of `polys` and `detail`. dtCreateNavMeshData copies them into one
    // block, so both may be freed when this function returns.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the voxel counts of the same names in `cfg`.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    // The block belongs to this function until the mesh's init succeeds.
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return Fail(error, "the navigation tile could not be made (too many vertices or polygons)", ctx);

    auto world = std::make_unique<NavWorld>();
    world->settings = settings;
    world->mesh = dtAllocNavMesh();
    if (!world->mesh) {
        dtFree(data);
        return Fail(error, "no room for the navigation mesh", ctx);
    }
    // DT_TILE_FREE_DATA makes the mesh free the block with its tile, but only once init has
    // succeeded. On failure it is still ours to free.
    if (dtStatusFailed(world->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail(error, "the navigation tile could not be loaded", ctx);
    }
    world->query = dtAllocNavMeshQuery();
    // From here on a plain return is enough: the destructor of `world` releases the query, the
    // mesh and the tile data.
    if (!world->query || dtStatusFailed(world->query->init(world->mesh, kMaxSearchNodes)))
        return Fail(error, "the path search could not be set up", ctx);
    world->filter.setIncludeFlags(kWalkFlag);
    world->filter.setExcludeFlags(0);
    return world;
}

} // namespace engine::nav_detail
