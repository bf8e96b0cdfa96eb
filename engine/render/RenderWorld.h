#pragma once
// What a GPU driver draws: handle-keyed proxies of the cameras, mesh renderers, skinned mesh renderers
// and lights. Components own a handle and mark their proxy dirty when a setter changes it; Sync() brings
// the proxies up to date (visibility, layer, and the pose when the transform's change stamp moved).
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

struct MeshProxy {
    bool visible = false; // enabled on an active object
    bool skinned = false;
    int layer = 0;
    int sortingOrder = 0;
    Matrix4x4 localToWorld;
    bool mirrored = false; // negative scale: the faces turn
    Bounds bounds;         // world space
    Ref<Mesh> mesh;
    std::string missingMesh; // the key of a mesh that failed to load
    std::vector<Ref<Material>> materials; // null where a slot holds none
    bool hasBlock = false;
    MaterialPropertyBlock block;
    std::vector<Matrix4x4> bones; // skinned: bone.localToWorld * bindpose, relative to localToWorld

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

    // Light that reaches every lit surface.
    static inline Color ambientLight = Color(0.25f, 0.25f, 0.25f, 1);

    // Drops every proxy (static reset; handles held by components turn stale).
    static void Clear();
};

} // namespace engine
