/*
 * Keeps the tables of proxies that describe renderers, cameras and lights, and fills them from the
 * live components. Components register through the Add functions and hold the returned handle;
 * Sync later copies their current state into the proxies, meshes first, then cameras, then lights.
 * MarkDirty asks for a renderer's materials to be read again at the next Sync. DrawsBefore orders
 * two renderers from the sorting data and camera pose that Sync stored, so it needs a Sync before
 * it.
 */
#include "engine/render/RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

struct World {
    ProxyTable<MeshProxy> meshes;
    ProxyTable<CameraProxy> cameras;
    ProxyTable<LightProxy> lights;
    // Last number given to a camera. Clear leaves it running, so cameras added afterwards still
    // get higher numbers than earlier ones.
    std::uint32_t cameraOrder = 0;
};

// The tables are built on first use, so a registration during static initialisation of another
// source file finds them ready.
World& TheWorld() {
    static World world;
    return world;
}

const StaticReset resetWorld([] { RenderWorld::Clear(); });

void SyncPose(MeshProxy& p, const Transform* t, const Mesh* mesh) {
    p.localToWorld = t->localToWorldMatrix();
    // A negative determinant means the matrix flips handedness: scale (-1, 1, 1) gives -1 and
    // counts as mirrored, while (-1, -1, 1) gives 1 and does not.
    p.mirrored = p.localToWorld.determinant() < 0;
    p.bounds = mesh ? mesh->bounds().Transformed(p.localToWorld) : Bounds(t->position(), Vector3::zero);
}

// Has no change stamp check, unlike the unskinned path: bones can move while the renderer's own
// transform stays still, so the matrices are rebuilt on each call.
void SyncSkin(MeshProxy& p, SkinnedMeshRenderer& r, const Mesh* mesh) {
    // The mesh is drawn in the root bone's space (the renderer's own when it has none).
    const Transform* root = r.rootBone ? r.rootBone.get() : r.transform();
    p.localToWorld = root->localToWorldMatrix();
    p.mirrored = p.localToWorld.determinant() < 0;
    const Matrix4x4 toRoot = p.localToWorld.inverse();
    p.bones.clear();
    if (!mesh) return;
    // A bone needs its bind pose; with 20 bones and 18 bind poses the last two bones are left out.
    const std::size_t n = std::min(r.bones.size(), mesh->bindposes.size());
    p.bones.reserve(n);
    Bounds box;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Transform* bone = r.bones[i].get();
        // A null bone stands in as the root matrix, which becomes the identity (up to rounding)
        // after toRoot, so its vertices stay where the mesh has them in root space.
        const Matrix4x4 world = bone ? bone->localToWorldMatrix() * mesh->bindposes[i] : p.localToWorld;
        p.bones.push_back(toRoot * world);
        // The whole mesh box is moved by each bone and the results joined. A vertex blended from
        // several bones with weights adding up to 1 then lies inside the union, at the cost of a
        // box larger than the real shape.
        const Bounds b = mesh->bounds().Transformed(world);
        if (any) box.Encapsulate(b); else box = b;
        any = true;
    }
    p.bounds = any ? box : mesh->bounds().Transformed(p.localToWorld);
}

// Loads what the renderer names before its proxy is read; `p` may move during the call.
void ResolveAssets(MeshProxy& p) {
    Renderer* r = p.owner;
    GameObject* go = r->gameObject();
    if (!go || !r->isVisible()) return;
    if (!p.skinned && !p.filter) p.filter = go->GetComponent<MeshFilter>();
    MeshFilter* filter = p.skinned ? nullptr : p.filter.get();
    // Copied out before the loading calls, since `p` must not be touched after one of them.
    const bool skinned = p.skinned, dirty = p.dirty;
    // The results are dropped here: the calls are made for the loading they trigger, and SyncMesh
    // asks for the same assets again afterwards.
    if (skinned) static_cast<SkinnedMeshRenderer*>(r)->sharedMesh();
    else if (filter) filter->sharedMesh();
    if (dirty) r->sharedMaterials();
}

// Collects the active sorting groups from the renderer's own object up to the root, then reverses
// them so that index 0 is the outermost. DrawsBefore relies on that order to compare outer groups
// before inner ones.
void SyncSorting(MeshProxy& p, const Renderer& r, const Transform* t) {
    p.sortingLayer = SortingLayer::ValueOf(r.sortingLayerID, r.sortingLayerName);
    p.sortingOrder = r.sortingOrder;
    p.groups.clear();
    for (; t; t = t->parent()) {
        const SortingGroup* g = t->GetComponent<SortingGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        p.groups.push_back({SortingLayer::ValueOf(g->sortingLayerID, g->sortingLayerName), g->sortingOrder,
                            t->position(), static_cast<std::uint32_t>(g->GetInstanceID())});
    }
    std::reverse(p.groups.begin(), p.groups.end());
}

void SyncMaterials(MeshProxy& p, Renderer& r) {
    if (!p.dirty) return;
    // Cleared before the materials are read, so a MarkDirty that arrives during the read survives
    // until the next Sync.
    p.dirty = false;
    const std::vector<Material*> list = r.sharedMaterials();
    p.materials.assign(list.begin(), list.end());
    p.hasBlock = r.HasPropertyBlock();
    if (p.hasBlock) r.GetPropertyBlock(p.block); else p.block.Clear();
}

// World bounds of particles or trail points.
Bounds PointBounds(const std::vector<DrawPoint>& points, const Vector3& fallback) {
    if (points.empty()) return Bounds(fallback, Vector3::zero);
    Vector3 lo = points[0].position, hi = lo;
    for (const DrawPoint& d : points) {
        // The absolute value keeps the box valid for negative sizes. Points at x = 0 and x = 4,
        // both of size 2, give lo = -1 and hi = 5, hence a centre of 2 and a width of 6.
        const Vector3 half = Vector3::one * (std::abs(d.size) * 0.5f);
        lo = Vector3::Min(lo, d.position - half);
        hi = Vector3::Max(hi, d.position + half);
    }
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

// Sprites, particle systems and trails.
void SyncDrawn(MeshProxy& p, Renderer& r, const Transform* t) {
    p.mesh = nullptr;
    p.missingMesh.clear();
    p.mirrored = false;
    if (p.kind == DrawKind::Sprite) {
        auto& s = static_cast<SpriteRenderer&>(r);
        p.sprite = s.sprite();
        p.tint = s.color;
        p.flipX = s.flipX;
        p.flipY = s.flipY;
        // The matrix is recomputed just when the transform's stamp has moved on; tint, flips and
        // bounds are refreshed regardless, as they can change without the transform.
        if (!p.posed || t->ChangeStamp() != p.stamp) {
            p.posed = true;
            p.stamp = t->ChangeStamp();
            p.localToWorld = t->localToWorldMatrix();
        }
        p.mirrored = p.localToWorld.determinant() < 0;
        p.bounds = s.bounds();
        return;
    }
    // Particle positions are already in world space, so the object's matrix must not be applied to
    // them again.
    p.localToWorld = Matrix4x4::identity;
    p.points.clear();
    if (p.kind == DrawKind::Particles) {
        static std::vector<ParticleSystem::Particle> particles; // scratch, kept to spare allocations
        particles.clear();
        // Without a particle system on the object the list stays empty, and PointBounds falls back
        // to a zero-sized box at the transform.
        if (const ParticleSystem* system = r.GetComponent<ParticleSystem>()) system->GetParticles(particles);
        for (const ParticleSystem::Particle& q : particles)
            p.points.push_back({q.position, q.size, q.color});
    } else {
        static_cast<TrailRenderer&>(r).GetDrawPoints(Time::timeAsDouble, p.points);
    }
    p.bounds = PointBounds(p.points, t->position());
}

// Refreshes one proxy from its owner. ResolveAssets has to run first, because loading in here
// could grow the table and leave `p` dangling.
void SyncMesh(MeshProxy& p) {
    Renderer& r = *p.owner;
    GameObject* go = r.gameObject();
    p.visible = go && r.isVisible();
    // A hidden renderer keeps its old data, so readers must check `visible` first. Its dirty flag
    // also stays set, and the materials are read once it shows again.
    if (!p.visible) return;
    p.layer = go->layer();
    SyncSorting(p, r, go->transform());
    if (p.kind != DrawKind::Mesh) {
        SyncMaterials(p, r);
        SyncDrawn(p, r, go->transform());
        return;
    }

    Mesh* mesh = nullptr;
    std::string missing;
    if (p.skinned) {
        auto& s = static_cast<SkinnedMeshRenderer&>(r);
        mesh = s.sharedMesh();
        // The key is recorded when a mesh was named but could not be obtained; a renderer that
        // names no mesh leaves it empty.
        if (!mesh && !s.sharedMeshKey().empty()) missing = s.sharedMeshKey();
    } else {
        if (!p.filter) p.filter = go->GetComponent<MeshFilter>();
        if (MeshFilter* f = p.filter.get()) {
            mesh = f->sharedMesh();
            if (!mesh && !f->meshKey().empty()) missing = f->meshKey();
        }
    }
    // Compared before p.mesh is overwritten: a new mesh needs new bounds even if the transform has
    // not moved.
    const bool meshChanged = p.mesh.get() != mesh;
    p.mesh = mesh;
    p.missingMesh = std::move(missing);

    SyncMaterials(p, r);

    if (p.skinned) {
        SyncSkin(p, static_cast<SkinnedMeshRenderer&>(r), mesh);
        return;
    }
    const Transform* t = go->transform();
    if (!p.posed || meshChanged || t->ChangeStamp() != p.stamp) {
        p.posed = true;
        p.stamp = t->ChangeStamp();
        SyncPose(p, t, mesh);
    }
}

} // namespace

ProxyTable<MeshProxy>& RenderWorld::Meshes() { return TheWorld().meshes; }
ProxyTable<CameraProxy>& RenderWorld::Cameras() { return TheWorld().cameras; }
ProxyTable<LightProxy>& RenderWorld::Lights() { return TheWorld().lights; }

RenderHandle RenderWorld::AddMesh(Renderer* owner, bool skinned) {
    RenderHandle h = Meshes().Add();
    MeshProxy* p = Meshes().Get(h);
    p->owner = owner;
    p->skinned = skinned;
    return h;
}

RenderHandle RenderWorld::AddRenderer(Renderer* owner, DrawKind kind) {
    RenderHandle h = AddMesh(owner, false);
    Meshes().Get(h)->kind = kind;
    return h;
}

// True when `a` is drawn before `b`: lower layer first, then lower order, then the farther one,
// then the lower group id. For example, a renderer of order 50 inside a group of order 0 still
// comes before a loose renderer of order 1 on the same layer, because level 0 compares the group's
// order with 1.
bool RenderWorld::DrawsBefore(const MeshProxy& a, float depthA, const MeshProxy& b, float depthB,
                              const CameraProxy& cam) {
    // Level i of a renderer: its i-th sorting group, or the renderer itself past its groups.
    auto level = [&](const MeshProxy& p, std::size_t i, float depth) {
        if (i < p.groups.size()) {
            const SortingLevel& g = p.groups[i];
            // Distance along the camera's view direction to the group's own position, so members
            // of one group share it whatever their own depths are.
            const float distance = Vector3::Dot(g.position - cam.position, cam.forward);
            return std::tuple(g.layer, g.order, distance, g.group);
        }
        return std::tuple(p.sortingLayer, p.sortingOrder, depth, 0u);
    };
    // Ends because a level past a renderer's groups has group 0, which never continues. Two
    // renderers equal in all respects compare 0 < 0, so neither comes before the other, as a sort
    // needs.
    for (std::size_t i = 0;; ++i) {
        const auto [layerA, orderA, distanceA, groupA] = level(a, i, depthA);
        const auto [layerB, orderB, distanceB, groupB] = level(b, i, depthB);
        if (layerA != layerB) return layerA < layerB;
        if (orderA != orderB) return orderA < orderB;
        if (groupA != 0 && groupA == groupB) continue; // the same group: its members sort inside it
        if (distanceA != distanceB) return distanceA > distanceB;
        return groupA < groupB; // keeps each group's members together
    }
}

RenderHandle RenderWorld::AddCamera(Camera* owner) {
    RenderHandle h = Cameras().Add();
    CameraProxy* p = Cameras().Get(h);
    p->owner = owner;
    // Numbers start at 1 and grow with each registration, which records the order in which cameras
    // were added.
    p->order = ++TheWorld().cameraOrder;
    return h;
}

RenderHandle RenderWorld::AddLight(Light* owner) {
    RenderHandle h = Lights().Add();
    Lights().Get(h)->owner = owner;
    return h;
}

void RenderWorld::RemoveMesh(RenderHandle& h) {
    Meshes().Remove(h);
    // The caller's handle is reset too, so it no longer refers to the removed slot.
    h = {};
}
void RenderWorld::RemoveCamera(RenderHandle& h) {
    Cameras().Remove(h);
    h = {};
}
void RenderWorld::RemoveLight(RenderHandle& h) {
    Lights().Remove(h);
    h = {};
}

void RenderWorld::MarkDirty(RenderHandle h) {
    // A handle without a proxy is ignored.
    if (MeshProxy* p = Meshes().Get(h)) p->dirty = true;
}

void RenderWorld::Sync() {
    // Resolving a renderer's mesh or materials can build a model, whose renderers add proxies: the table
    // may grow, so go by index and take each proxy again once its assets are resolved.
    auto& meshes = Meshes();
    // The size is read again on each pass, so a proxy added at a later index while assets load is
    // synced in this same call.
    for (std::size_t i = 0; i < meshes.Slots().size(); ++i) {
        if (!meshes.Slots()[i].used) continue;
        ResolveAssets(meshes.Slots()[i].proxy);
        // Checked a second time because resolving assets may have freed this very slot.
        if (meshes.Slots()[i].used) SyncMesh(meshes.Slots()[i].proxy);
    }

    for (auto& slot : Cameras().Slots()) {
        if (!slot.used) continue;
        CameraProxy& p = slot.proxy;
        Camera& c = *p.owner;
        p.visible = c.gameObject() && c.isActiveAndEnabled();
        // As with renderers, a hidden camera keeps its earlier values and just `visible` is
        // current.
        if (!p.visible) continue;
        p.overlay = c.renderType == CameraRenderType::Overlay;
        p.orthographic = c.orthographic;
        p.fieldOfView = c.fieldOfView;
        p.orthographicSize = c.orthographicSize;
        p.nearClip = c.nearClipPlane;
        p.farClip = c.farClipPlane;
        p.depth = c.depth;
        p.rect = c.rect;
        p.cullingMask = c.cullingMask;
        p.clearFlags = static_cast<int>(c.clearFlags);
        p.background = c.backgroundColor;
        p.layerCullDistances = c.layerCullDistances;
        p.layerCullSpherical = c.layerCullSpherical;
        p.stack.clear();
        // Stacked cameras are stored as handles in list order, with null entries skipped. An entry
        // may still name a camera that is hidden.
        for (const Ref<Camera>& o : c.cameraStack)
            if (o) p.stack.push_back(o->renderHandle());
        p.worldToCamera = c.worldToCameraMatrix();
        // DrawsBefore measures sorting group distances from this position along this forward
        // vector.
        p.position = c.transform()->position();
        p.forward = c.transform()->forward();
    }

    for (auto& slot : Lights().Slots()) {
        if (!slot.used) continue;
        LightProxy& p = slot.proxy;
        Light& l = *p.owner;
        p.visible = l.gameObject() && l.isActiveAndEnabled();
        if (!p.visible) continue;
        p.type = static_cast<int>(l.type);
        p.color = l.color;
        p.intensity = l.intensity;
        p.cullingMask = l.cullingMask;
        p.direction = l.transform()->forward();
    }
}

// Drops the proxies without touching their owners and puts the ambient light back to its dark grey
// default.
void RenderWorld::Clear() {
    World& w = TheWorld();
    w.meshes.Clear();
    w.cameras.Clear();
    w.lights.Clear();
    ambientLight = Color(0.25f, 0.25f, 0.25f, 1);
}

} // namespace engine
