/*
 * Turns sprites, particle systems and trails into GPU meshes, one cached entry per owner. Prepare
 * picks the texture, fills the shared `vertices` and `indices` scratch lists through a Build
 * function, and has Upload copy them into the entry's buffers. Sprite quads are rebuilt only when
 * their inputs change, while particles and trails depend on the camera and are rebuilt on each
 * call. Sweep frees entries whose owner is gone, and Stop frees everything. All but Count need the
 * GL context current.
 */
#include "engine/gl/GlEffects.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

// The twelve floats must match the attribute sizes and offsets set in Upload, and BuildParticles
// divides by the same twelve to count vertices.
void PushVertex(std::vector<float>& out, const Vector3& p, float u, float v, const Color& c) {
    const float values[12] = {p.x, p.y, p.z, 0, 0, -1, u, v, c.r, c.g, c.b, c.a};
    out.insert(out.end(), values, values + 12);
}

// Two triangles over the quad a b c d (in order round it), once for each side.
void PushQuad(std::vector<GLuint>& out, GLuint a, GLuint b, GLuint c, GLuint d) {
    // The last six indices are the same two triangles wound the other way, so with back-face
    // culling on, one set still shows from either side.
    const GLuint list[12] = {a, b, c, a, c, d, a, c, b, a, d, c};
    out.insert(out.end(), list, list + 12);
}

// The quad lies in the sprite's local XY plane and needs no camera, which is why Prepare can cache
// it.
void BuildSprite(const MeshProxy& p, const Texture* texture, std::vector<float>& v, std::vector<GLuint>& i) {
    const Sprite& s = *p.sprite;
    const Bounds b = s.bounds();
    float x0 = b.center.x - b.extents.x, x1 = b.center.x + b.extents.x;
    float y0 = b.center.y - b.extents.y, y1 = b.center.y + b.extents.y;
    // Mirrors about the local origin, not the quad's centre: edges -1 and 3 become 1 and -3, and
    // each keeps its own u.
    if (p.flipX) std::tie(x0, x1) = std::pair(-x0, -x1);
    if (p.flipY) std::tie(y0, y1) = std::pair(-y0, -y1);
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (texture && texture->width > 0 && texture->height > 0) {
        const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        // The rectangle is in texture pixels: 32 to 64 on a texture 128 wide gives u from 0.25 to
        // 0.5. Without a usable texture the whole 0 to 1 range stays.
        u0 = s.rect.xMin() / w;
        u1 = s.rect.xMax() / w;
        v0 = s.rect.yMin() / h;
        v1 = s.rect.yMax() / h;
    }
    PushVertex(v, Vector3(x0, y0, 0), u0, v0, p.tint);
    PushVertex(v, Vector3(x0, y1, 0), u0, v1, p.tint);
    PushVertex(v, Vector3(x1, y1, 0), u1, v1, p.tint);
    PushVertex(v, Vector3(x1, y0, 0), u1, v0, p.tint);
    PushQuad(i, 0, 1, 2, 3);
}

// The rows of the world-to-camera rotation are the camera's axes in world space, 0 for right and 1
// for up.
Vector3 CameraAxis(const CameraProxy& cam, int row) {
    const Vector4 r = cam.worldToCamera.GetRow(row);
    return Vector3(r.x, r.y, r.z).normalized();
}

void BuildParticles(const MeshProxy& p, const CameraProxy& cam, std::vector<float>& v,
                    std::vector<GLuint>& i) {
    const Vector3 right = CameraAxis(cam, 0), up = CameraAxis(cam, 1);
    for (const DrawPoint& d : p.points) {
        const float h = d.size * 0.5f;
        // Written this way round so that a NaN size is skipped along with zero and negative ones.
        if (!(h > 0)) continue;
        // Counted from the buffer rather than the loop, because skipped points add no vertices.
        // With 48 floats present the next quad starts at vertex 4.
        const GLuint at = static_cast<GLuint>(v.size() / 12);
        const Vector3 r = right * h, u = up * h;
        PushVertex(v, d.position - r - u, 0, 0, d.color);
        PushVertex(v, d.position - r + u, 0, 1, d.color);
        PushVertex(v, d.position + r + u, 1, 1, d.color);
        PushVertex(v, d.position + r - u, 1, 0, d.color);
        PushQuad(i, at, at + 1, at + 2, at + 3);
    }
}

// A ribbon through the points, as wide as each point's size, turned across the line of sight.
void BuildTrail(const MeshProxy& p, const CameraProxy& cam, std::vector<float>& v, std::vector<GLuint>& i) {
    const std::vector<DrawPoint>& pts = p.points;
    const std::size_t n = pts.size();
    Vector3 side = CameraAxis(cam, 0);
    for (std::size_t k = 0; k < n; ++k) {
        // The direction runs from the previous point to the next one, clamped at both ends, so the
        // first point uses only the segment after it.
        const Vector3 along = pts[std::min(k + 1, n - 1)].position - pts[k > 0 ? k - 1 : 0].position;
        // Under an orthographic camera all lines of sight are parallel, so the camera's position
        // plays no part.
        const Vector3 toEye = cam.orthographic ? -cam.forward : cam.position - pts[k].position;
        const Vector3 across = Vector3::Cross(along, toEye);
        // The cross product vanishes when neighbouring points coincide or the ribbon runs straight
        // towards the eye, and normalizing it would give no usable direction.
        if (across.sqrMagnitude() > 1e-12f) side = across.normalized(); // else keep the last one
        const Vector3 half = side * (pts[k].size * 0.5f);
        // Spread by point number, not by distance: five points get 0, 0.25, 0.5, 0.75 and 1.
        const float u = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0;
        PushVertex(v, pts[k].position - half, u, 0, pts[k].color);
        PushVertex(v, pts[k].position + half, u, 1, pts[k].color);
        if (k > 0) {
            // Each point adds exactly two vertices, so for k = 3 the quad joins 4 and 5 to 6 and
            // 7, passed as 4, 5, 7, 6 to go round its edge.
            const GLuint a = static_cast<GLuint>(2 * (k - 1));
            PushQuad(i, a, a + 1, a + 3, a + 2);
        }
    }
}

} // namespace

// Resolves the texture again only when the sprite, material or texture key differs from what the
// entry remembers. A texture in the property block beats the material's and is read afresh each
// time.
Texture* Effects::TextureOf(Entry& e, const MeshProxy& p) {
    if (Sprite* s = p.sprite.get()) {
        if (e.sprite.get() != s || e.textureKey != s->texture.key() || e.material) {
            e.sprite = s;
            e.material = nullptr;
            e.textureKey = s->texture.key();
            e.texture = s->texture.get();
            e.built = false; // its size sets the quad's uv
        }
        return e.texture.get();
    }
    if (p.hasBlock)
        for (const char* name : {"_BaseMap", "_MainTex"})
            if (p.block.HasTexture(name)) return p.block.GetTexture(name);
    Material* m = p.materials.empty() ? nullptr : p.materials[0].get();
    if (!m) return nullptr;
    if (e.material.get() != m || e.textureKey != m->mainTexture.key()) {
        e.material = m;
        e.textureKey = m->mainTexture.key();
        e.texture = m->mainTexture.get();
    }
    return e.texture.get();
}

// Returns false when there is nothing to draw, leaving `out` untouched. A trail needs two points
// to have a segment, particles need one.
bool Effects::Prepare(Resources& resources, const MeshProxy& p, const CameraProxy& cam, EffectDraw& out,
                      FrameStats& stats) {
    if (!p.owner) return false;
    if (p.kind == DrawKind::Sprite ? !p.sprite : p.points.size() < (p.kind == DrawKind::Trail ? 2u : 1u))
        return false;
    Entry& e = entries[KeyOf(p.owner)];
    if (!e.owner) e.owner = p.owner;
    Texture* texture = TextureOf(e, p);

    vertices.clear();
    indices.clear();
    if (p.kind == DrawKind::Sprite) {
        const Sprite& s = *p.sprite;
        // Tint is compared because it is baked into the vertices. A changed texture shows up
        // through `built`, which TextureOf clears. When all match, the uploaded mesh is used
        // again.
        const bool same = e.built && e.spriteRect == s.rect && e.pivot == s.pivot &&
                          e.pixelsPerUnit == s.pixelsPerUnit && e.tint == p.tint && e.flipX == p.flipX &&
                          e.flipY == p.flipY;
        if (!same) {
            BuildSprite(p, texture, vertices, indices);
            e.spriteRect = s.rect;
            e.pivot = s.pivot;
            e.pixelsPerUnit = s.pixelsPerUnit;
            e.tint = p.tint;
            e.flipX = p.flipX;
            e.flipY = p.flipY;
            Upload(e);
        }
        ++stats.sprites;
    } else if (p.kind == DrawKind::Particles) {
        BuildParticles(p, cam, vertices, indices);
        Upload(e);
        ++stats.particleSystems;
        stats.particles += static_cast<int>(p.points.size());
    } else {
        BuildTrail(p, cam, vertices, indices);
        Upload(e);
        ++stats.trails;
    }
    // Catches particle systems in which no point had a positive size.
    if (!e.mesh.valid || e.mesh.indexCount == 0) return false;

    Material* m = p.materials.empty() ? nullptr : p.materials[0].get();
    // Refers to the entry's own mesh, so it must not be used once Sweep has erased that entry.
    out.mesh = &e.mesh;
    out.color = m ? m->color : Color::white;
    // The loop does not stop at a match, so `_BaseColor` wins when the block holds both; either
    // one replaces the material's colour.
    if (p.hasBlock)
        for (const char* name : {"_Color", "_BaseColor"})
            if (p.block.HasColor(name)) out.color = p.block.GetColor(name);
    const GpuTexture* t = resources.TextureFor(texture);
    out.texture = t && t->id ? t->id : resources.White();
    // Particles without a texture get the soft round spot instead of a solid white square.
    if (!t && p.kind == DrawKind::Particles) out.texture = Spot();
    if (t && t->missing) out.color = Color::magenta;
    return true;
}

// Built on first use and kept until Stop. The colour is white throughout and only alpha varies, so
// the vertex colours can tint it.
GLuint Effects::Spot() {
    if (spot) return spot;
    constexpr int n = 64;
    std::vector<unsigned char> rgba(n * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to the range -1 to 1: column 0 gives about -0.984 and column 63
            // about 0.984.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                        dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            // At distance 0.7 from the centre this gives 0.5, and the smooth curve below keeps it
            // at half alpha. From distance 1 outwards alpha is 0.
            const float a =
                std::clamp((1 - std::sqrt(dx * dx + dy * dy)) / 0.6f, 0.0f, 1.0f); // solid inside 0.4
            rgba[(y * n + x) * 4 + 3] = static_cast<unsigned char>(std::lround(a * a * (3 - 2 * a) * 255));
        }
    glGenTextures(1, &spot);
    glBindTexture(GL_TEXTURE_2D, spot);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mipmaps, and with only level 0 uploaded the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return spot;
}

void Effects::Upload(Entry& e) {
    GpuMesh& g = e.mesh;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        // Must be bound before the attribute pointers are set, since each one records the array
        // buffer bound at that moment.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const GLsizei stride = 12 * sizeof(float);
        const int sizes[4] = {3, 3, 2, 4}, offsets[4] = {0, 3, 6, 8};
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(
                a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsets[a] * sizeof(float))));
        }
        // The vertex array remembers this binding, so the branch below only has to bind the array
        // to get its index buffer back.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    // Allocates the storage anew, so the mesh may grow or shrink between calls.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STREAM_DRAW);
    // Unbound so that a later index buffer binding elsewhere does not change this vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
    g.valid = true;
    e.built = true;
}

void Effects::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner) {
            ++it;
            continue;
        }
        GpuMesh& g = it->second.mesh;
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
        for (GLuint b : {g.vbo, g.ibo})
            if (b) glDeleteBuffers(1, &b);
        it = entries.erase(it);
    }
}

void Effects::Stop() {
    // With the owners cleared, Sweep treats every entry as abandoned and frees its GL objects.
    for (auto& [key, e] : entries)
        e.owner = nullptr;
    Sweep();
    if (spot) glDeleteTextures(1, &spot);
    // Zero makes Spot build the texture again if it is asked for after a stop.
    spot = 0;
}

// Adds to the totals passed in without clearing them, so several holders can report into one.
void Effects::Count(GpuObjectCounts& counts) const {
    for (const auto& [key, e] : entries) {
        counts.meshes += e.mesh.vao ? 1 : 0;
        counts.buffers += (e.mesh.vbo ? 1 : 0) + (e.mesh.ibo ? 1 : 0);
    }
    counts.textures += spot ? 1 : 0;
}

} // namespace engine::gl
