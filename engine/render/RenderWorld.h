#pragma once
// What a GPU driver draws: handle-keyed proxies of the cameras, renderers (meshes, skinned meshes,
// sprites, particle systems, trails) and lights. Components own a handle and mark their proxy dirty when
// a setter changes it; Sync() brings the proxies up to date (visibility, layer, sorting, and the pose
// when the transform's change stamp moved; the particles and trail points every time).
// Without a driver nobody calls Sync and the world only keeps handles and dirty flags.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Light;
class Mesh;
class MeshFilter;
class Renderer;
class Transform;

struct RenderHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0: no proxy
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RenderHandle&) const = default;
};

enum class DrawKind { Mesh, Sprite, Particles, Trail };

// A sorting group around a renderer: its sorting layer's place, its order in layer and where it stands.
struct SortingLevel {
    int layer = 0;
    int order = 0;
    Vector3 position;
    std::uint32_t group = 0; // the group's instance id
};

// A particle or a trail point in world space (size: a trail's width there).
struct DrawPoint {
    Vector3 position;
    float size = 1;
    Color color = Color::white;
};

struct MeshProxy {
    bool visible = false; // enabled on an active object
    bool skinned = false;
    DrawKind kind = DrawKind::Mesh;
    int layer = 0;
    int sortingLayer = 0; // the sorting layer's place in the draw order
    int sortingOrder = 0;
    std::vector<SortingLevel> groups; // the sorting groups above the renderer, outermost first
    Matrix4x4 localToWorld;
    bool mirrored = false; // negative scale: the faces turn
    Bounds bounds;         // world space
    Ref<Mesh> mesh;
    std::string missingMesh; // the key of a mesh that failed to load
    std::vector<Ref<Material>> materials; // null where a slot holds none
    bool hasBlock = false;
    MaterialPropertyBlock block;
    std::vector<Matrix4x4> bones; // skinned: bone.localToWorld * bindpose, relative to localToWorld
    // Sprites: the sprite (its texture replaces the material's), tint and mirroring, in localToWorld.
    Ref<Sprite> sprite;
    Color tint = Color::white;
    bool flipX = false, flipY = false;
    // Particles (billboards) and trails (a ribbon, oldest point first): localToWorld is the identity.
    std::vector<DrawPoint> points;

    // Sync's own bookkeeping.
    Renderer* owner = nullptr;
    Ref<MeshFilter> filter;
    std::uint32_t stamp = 0;
    bool dirty = true;
    bool posed = false;
};

struct CameraProxy {
    bool visible = false;
    bool overlay = false;
    bool orthographic = false;
    float fieldOfView = 60, orthographicSize = 5, nearClip = 0.3f, farClip = 1000, depth = 0;
    Rect rect = Rect(0, 0, 1, 1);
    int cullingMask = -1;
    int clearFlags = 1; // CameraClearFlags
    Color background;
    std::array<float, 32> layerCullDistances{};
    bool layerCullSpherical = false;
    std::vector<RenderHandle> stack; // overlays drawn after this camera
    Matrix4x4 worldToCamera;
    Vector3 position, forward;
    std::uint32_t order = 0; // enable order, breaks depth ties

    Camera* owner = nullptr;
};

struct LightProxy {
    bool visible = false;
    int type = 0; // LightType
    Color color = Color::white;
    float intensity = 1;
    int cullingMask = -1;
    Vector3 direction = Vector3::forward; // where the light travels

    Light* owner = nullptr;
};

// A slot table: handles stay valid until removed, a removed handle never reaches a newer proxy.
template <class P> class ProxyTable {
public:
    struct Slot {
        P proxy;
        std::uint32_t generation = 0;
        bool used = false;
    };
    RenderHandle Add() {
        std::uint32_t i;
        if (!free.empty()) {
            i = free.back();
            free.pop_back();
        } else {
            i = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        Slot& s = slots[i];
        s.proxy = P{};
        s.used = true;
        s.generation = ++lastGeneration;
        ++count;
        return RenderHandle{i, s.generation};
    }
    P* Get(RenderHandle h) {
        if (!h || h.index >= slots.size()) return nullptr;
        Slot& s = slots[h.index];
        return s.used && s.generation == h.generation ? &s.proxy : nullptr;
    }
    void Remove(RenderHandle h) {
        if (!Get(h)) return;
        slots[h.index].used = false;
        slots[h.index].proxy = P{};
        free.push_back(h.index);
        --count;
    }
    void Clear() {
        slots.clear();
        free.clear();
        count = 0;
    }
    std::vector<Slot>& Slots() { return slots; }
    int size() const { return count; }

private:
    std::vector<Slot> slots;
    std::vector<std::uint32_t> free;
    std::uint32_t lastGeneration = 0;
    int count = 0;
};

class RenderWorld {
public:
    static RenderHandle AddMesh(Renderer* owner, bool skinned);
    static RenderHandle AddRenderer(Renderer* owner, DrawKind kind);
    static RenderHandle AddCamera(Camera* owner);
    static RenderHandle AddLight(Light* owner);
    static void RemoveMesh(RenderHandle& h);
    static void RemoveCamera(RenderHandle& h);
    static void RemoveLight(RenderHandle& h);
    // The renderer's mesh, materials or property block changed.
    static void MarkDirty(RenderHandle h);

    // Brings every proxy up to date; a driver calls it before it draws.
    static void Sync();

    static ProxyTable<MeshProxy>& Meshes();
    static ProxyTable<CameraProxy>& Cameras();
    static ProxyTable<LightProxy>& Lights();
    static CameraProxy* GetCamera(RenderHandle h) { return Cameras().Get(h); }

    // Transparent draw order for a camera: sorting layer, then order in layer, a sorting group sorting
    // its renderers as one unit (at the group's position), then farther first. `depthA`, `depthB`: the
    // renderers' distances along the view axis.
    static bool DrawsBefore(const MeshProxy& a, float depthA, const MeshProxy& b, float depthB, const CameraProxy& cam);

    // Light that reaches every lit surface.
    static inline Color ambientLight = Color(0.25f, 0.25f, 0.25f, 1);

    // Drops every proxy (static reset; handles held by components turn stale).
    static void Clear();
};

} // namespace engine
