#pragma once
// GPU objects behind the render world's assets (internal to engine/gl): programs, meshes and textures,
// each cached by its asset and released once the asset is gone.
#include "engine/gl/GlRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine::gl {

constexpr int kMaxBones = 48;

struct Program {
    GLuint id = 0;
    GLint viewProj = -1, model = -1, normalMatrix = -1, color = -1, emission = -1, lit = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, texture = -1, bones = -1, uvScale = -1;
};

struct GpuMesh {
    Ref<Mesh> asset;
    GLuint vao = 0, vbo = 0, skinVbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool valid = false;   // uploaded and drawable
    bool skinned = false; // has bone weights
    // What the upload saw, so an edited mesh uploads again.
    std::size_t vertexCount = 0, triangleCount = 0, colorCount = 0, weightCount = 0;
    const void* data = nullptr;
};

struct GpuTexture {
    Ref<Texture> asset;
    GLuint id = 0;
    bool missing = false;
    std::string file;
};

class Resources {
public:
    bool Start(std::string* error);
    void Stop();

    // Programs: the lit/unlit surface (plain or skinned) and the magenta fallback. Null when it did not build.
    const Program* Surface(bool skinned);
    const Program* Fallback() { return fallback.id ? &fallback : nullptr; }

    // The mesh's GPU copy, uploaded or refreshed as needed; null (logged once) when it cannot be drawn.
    GpuMesh* MeshFor(Mesh* mesh);
    // The texture's GPU copy; marked missing (logged once) when its file cannot be read.
    GpuTexture* TextureFor(Texture* texture);
    GLuint White() const { return white; }

    // Releases what belongs to assets that are gone.
    void Sweep();
    GpuObjectCounts Counts() const;

    // Logs `text` the first time `key` is seen (until Stop).
    void LogOnce(const std::string& key, const std::string& text);

private:
    bool Build(Program& p, const std::string& name, const char* defines);
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    Program surface, skinnedSurface, fallback;
    bool surfaceTried = false, skinnedTried = false;
    GLuint white = 0;
    std::unordered_set<std::string> logged;
};

inline std::uint64_t KeyOf(const Object* o) {
    return (static_cast<std::uint64_t>(o->SlotIndex()) << 32) | o->SlotGeneration();
}

} // namespace engine::gl
