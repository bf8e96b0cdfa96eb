#pragma once
// Vertices of sprites, particle systems and trails for the GL driver (internal to engine/gl): a sprite's
// quad, camera-facing particle billboards and trail ribbons, each renderer with vertex buffers of its
// own, refilled for every camera that draws it. Every face is drawn from both sides. Particles without
// a texture of their own are soft round spots.
#include "engine/gl/GlResources.h"
#include "engine/render/RenderWorld.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::gl {

// What one sprite, particle system or trail draws for a camera.
struct EffectDraw {
    const GpuMesh* mesh = nullptr; // in the proxy's localToWorld space
    GLuint texture = 0;
    Color color = Color::white; // the material's; vertex colours carry the rest
};

class Effects {
public:
    // Builds the proxy's vertices for `cam`; false when it draws nothing (no sprite, no particles, a
    // trail of fewer than two points). Counts what it prepares in `stats`.
    bool Prepare(Resources& resources, const MeshProxy& p, const CameraProxy& cam, EffectDraw& out,
                 FrameStats& stats);
    // Releases the buffers of renderers that are gone.
    void Sweep();
    void Stop();
    // Vertex arrays and buffers held.
    void Count(GpuObjectCounts& counts) const;

private:
    struct Entry {
        Ref<Renderer> owner;
        GpuMesh mesh;
        // What the texture and the sprite quad were made from.
        Ref<Material> material;
        std::string textureKey;
        Ref<Texture> texture;
        Ref<Sprite> sprite;
        Rect spriteRect;
        Vector2 pivot;
        float pixelsPerUnit = 0;
        Color tint;
        bool flipX = false, flipY = false, built = false;
    };
    Texture* TextureOf(Entry& e, const MeshProxy& p);
    void Upload(Entry& e);
    GLuint Spot();

    std::unordered_map<std::uint64_t, Entry> entries;
    GLuint spot = 0;
    std::vector<float> vertices; // scratch: 12 floats a vertex, as GlResources lays meshes out
    std::vector<GLuint> indices;
};

} // namespace engine::gl
