/*
 * Draws a frame of the render world with OpenGL ES. DrawFrame syncs the world, sweeps caches of
 * assets that are gone, then visits the base cameras in order, each followed by its overlay stack.
 * For each camera, DrawCamera turns visible proxies into Items through AddItem, sorts them into
 * the opaque and transparent lists and issues them with DrawItems, then hands over to the UI. The
 * lists, caches and counters are file-wide, so there is one driver per process and its calls must
 * come from the thread that holds the GL context. Start must succeed before a frame is drawn or
 * read back.
 */
#include "engine/gl/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/gl/GlEffects.h"
#include "engine/gl/GlResources.h"
#include "engine/gl/GlUi.h"
#include "engine/render/Camera.h"
#include "engine/content/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderWorld.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool started = false;
gl::Resources resources;
gl::Effects effects;
// Reset when DrawFrame accepts a frame; a call turned away for its size leaves the previous
// numbers in place.
FrameStats stats;

// A material's texture, resolved once for its key (a failed load is not retried every frame).
struct MaterialState {
    // Asset and key together say whether the cached texture still applies; see MaterialTexture.
    Ref<Material> asset;
    std::string key;
    Ref<Texture> texture;
};
std::unordered_map<std::uint64_t, MaterialState> materialStates;

// One draw call. It holds raw pointers into the render world, the resource caches and the effects,
// whose vertices are refilled for the next camera, so an Item is good only for the camera it was
// built for.
struct Item {
    const MeshProxy* proxy = nullptr;
    const gl::GpuMesh* mesh = nullptr;
    const gl::Program* program = nullptr;
    GLuint texture = 0;
    Color color = Color::white;
    Vector3 emission;
    Vector2 uvScale = Vector2(1, 1); // the material's main texture tiling
    bool lit = false, skinned = false, lightOff = false;
    float depth = 0;
};
std::vector<Item> opaque, transparent;

struct SunLight {
    bool on = false;
    // Unit vector from the surface towards the light, the opposite of the direction the light
    // shines in.
    Vector3 toLight;
    // Already multiplied by the intensity, so the shader needs no separate factor.
    Color color = Color::black;
    int cullingMask = 0;
};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Any one sign is enough: the shader's name, a surface float or a keyword. A _Mode of 1 still
// counts as opaque, while 2 and above blend.
bool IsTransparent(const Material& m) {
    if (Contains(m.shader, "Transparent") || Contains(m.shader, "Fade")) return true;
    if (m.GetFloat("_Surface") >= 1 || m.GetFloat("_Mode") >= 2) return true;
    return m.IsKeywordEnabled("_SURFACE_TYPE_TRANSPARENT") || m.IsKeywordEnabled("_ALPHABLEND_ON");
}

// Lit is the default: a shader whose name has none of these parts gets lighting. The match is
// case-sensitive.
bool IsLit(const Material& m) {
    return !Contains(m.shader, "Unlit") && !Contains(m.shader, "Sprites") && !Contains(m.shader, "UI/");
}

// The material must not be null. A new texture assigned to it changes the key, which resolves the
// texture again; otherwise the stored result is returned, even when it is null.
Texture* MaterialTexture(Material* m) {
    MaterialState& s = materialStates[gl::KeyOf(m)];
    if (s.asset.get() != m || s.key != m->mainTexture.key()) {
        s.asset = m;
        s.key = m->mainTexture.key();
        s.texture = m->mainTexture.get();
    }
    return s.texture.get();
}

Texture* BlockTexture(const MeshProxy& p) {
    if (!p.hasBlock) return nullptr;
    // The first name that is set wins, so _BaseMap hides _MainTex. A null result makes AddItem use
    // the material's own texture.
    for (const char* name : {"_BaseMap", "_MainTex"})
        if (p.block.HasTexture(name)) return p.block.GetTexture(name);
    return nullptr;
}

// Frustum planes (a, b, c, d with the inside positive) of a view-projection matrix.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& m) {
        const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each bound
        // is a sum or difference of the w row and another row, which gives the plane directly in
        // world space.
        const Vector4 list[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) {
            // With a unit normal, the plane equation yields a distance in world units that Sees
            // can compare with a radius. A zero normal is left as it is to avoid dividing by zero.
            const float len = Vector3(list[i].x, list[i].y, list[i].z).magnitude();
            planes[i] = len > 0 ? list[i] * (1.0f / len) : list[i];
        }
    }
    bool Sees(const Bounds& b) const {
        // Tests the sphere around the box, which can keep an object just outside but does not drop
        // one that reaches inside. Extents (1, 2, 2) give radius 3: a centre 4 units behind a
        // plane is culled, one 2.5 units behind is kept.
        const float radius = b.extents.magnitude();
        for (const Vector4& p : planes)
            if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w < -radius) return false;
        return true;
    }
};

SunLight PickLight() {
    SunLight best;
    // Below zero, so that even a light of intensity 0 can be picked. The comparison below skips
    // equals, so the first of several equally strong lights is used.
    float strongest = -1;
    for (auto& slot : RenderWorld::Lights().Slots()) {
        const LightProxy& l = slot.proxy;
        if (!slot.used || !l.visible || l.type != static_cast<int>(LightType::Directional)) continue;
        if (l.intensity <= strongest) continue;
        strongest = l.intensity;
        best.on = true;
        best.toLight = -l.direction.normalized();
        best.color = l.color * l.intensity;
        best.cullingMask = l.cullingMask;
    }
    return best;
}

void AddItem(const CameraProxy& cam, const MeshProxy& p, const Frustum& frustum) {
    // Layers are bits of the camera's mask: layer 3 is drawn when bit 3, value 8, is set. Masking
    // with 31 keeps the shift and the array index below in range. Objects rejected here are not
    // counted as culled.
    if (!p.visible || !((cam.cullingMask >> (p.layer & 31)) & 1)) return;
    const Vector3 toCenter = p.bounds.center - cam.position;
    const float depth = Vector3::Dot(toCenter, cam.forward);
    // A limit of 0 means no limit. With a centre 40 ahead and 30 to the side, the depth is 40 but
    // the distance is 50, so a limit of 45 culls the object only in spherical mode.
    const float limit = cam.layerCullDistances[static_cast<std::size_t>(p.layer & 31)];
    if ((limit > 0 && (cam.layerCullSpherical ? toCenter.magnitude() : depth) > limit) || !frustum.Sees(p.bounds)) {
        ++stats.culled;
        return;
    }
    if (p.kind != DrawKind::Mesh) { // sprites, particles and trails: unlit and blended
        gl::EffectDraw d;
        Item item;
        item.program = resources.Surface(false);
        if (!item.program || !effects.Prepare(resources, p, cam, d, stats)) return;
        item.proxy = &p;
        item.mesh = d.mesh;
        item.texture = d.texture;
        item.color = d.color;
        item.depth = depth;
        transparent.push_back(item);
        return;
    }
    if (p.materials.empty()) return;

    bool placeholder = false;
    Mesh* mesh = p.mesh.get();
    if (!mesh) {
        // No mesh and no name of a missing one means there is nothing to show; only a named mesh
        // that failed to resolve earns the placeholder.
        if (p.missingMesh.empty()) return;
        resources.LogOnce("missing mesh " + p.missingMesh, "mesh '" + p.missingMesh + "' is missing; drawing magenta");
        placeholder = true;
    }
    const gl::GpuMesh* gpu = mesh ? resources.MeshFor(mesh) : nullptr;
    // Reached both for a missing mesh and for one MeshFor rejects. The cube takes over the proxy's
    // transform, so the fault shows up where the object stands.
    if (!gpu) {
        placeholder = true;
        gpu = resources.MeshFor(Mesh::Primitive(PrimitiveType::Cube));
        if (!gpu) return;
    }
    // Both sides must agree: the proxy supplies bones and the uploaded mesh has a weight stream.
    // The placeholder cube is never skinned.
    bool skinned = p.skinned && gpu->skinned && !p.bones.empty() && !placeholder;
    if (skinned && p.bones.size() > static_cast<std::size_t>(gl::kMaxBones)) {
        resources.LogOnce("bones " + (mesh ? mesh->name() : std::string()),
                          "mesh '" + mesh->name() + "' has more than " + std::to_string(gl::kMaxBones) +
                              " bones; drawing magenta");
        // The shader's bone array has kMaxBones entries, so a larger palette cannot be uploaded.
        // The real mesh is kept and drawn unskinned in magenta.
        skinned = false;
        placeholder = true;
    }

    // One item per material slot, each drawing the mesh's whole index range.
    for (std::size_t i = 0; i < p.materials.size(); ++i) {
        Item item;
        item.proxy = &p;
        item.mesh = gpu;
        item.skinned = skinned;
        item.depth = depth;
        Material* m = p.materials[i].get();
        bool magenta = placeholder || !m;
        if (!m) {
            const std::string owner = p.owner && p.owner->gameObject() ? p.owner->gameObject()->name() : "?";
            resources.LogOnce("no material " + owner, "renderer on '" + owner + "' has no material; drawing magenta");
        }
        bool blend = false;
        if (!magenta) {
            Texture* texture = BlockTexture(p);
            if (!texture) texture = MaterialTexture(m);
            const gl::GpuTexture* t = resources.TextureFor(texture);
            // A null result means no texture and an id of 0 means one without a file; both are
            // drawn white. Only a file that could not be read turns the item magenta.
            magenta = t && t->missing;
            item.texture = t && t->id ? t->id : resources.White();
            item.color = m->color;
            item.uvScale = m->mainTextureScale;
            item.emission = Vector3(m->GetColor("_EmissionColor"));
            // The block overrides the material for this renderer alone. Here the later name wins,
            // so _BaseColor replaces _Color when both are set.
            if (p.hasBlock) {
                for (const char* name : {"_Color", "_BaseColor"})
                    if (p.block.HasColor(name)) item.color = p.block.GetColor(name);
                if (p.block.HasColor("_EmissionColor")) item.emission = Vector3(p.block.GetColor("_EmissionColor"));
            }
            item.lit = IsLit(*m);
            blend = IsTransparent(*m);
        }
        // Gathers the error cases in one look that needs neither lights nor bones. blend is still
        // false for a placeholder or a missing material, so those go to the opaque list.
        if (magenta) {
            item.texture = resources.White();
            item.color = Color::magenta;
            item.emission = Vector3::zero;
            item.lit = false;
            item.skinned = false;
        }
        item.program = resources.Surface(item.skinned);
        // The fallback lacks most of the uniforms; their locations are -1, which GL ignores, so
        // DrawItems can treat it like any other program.
        if (!item.program) {
            item.program = resources.Fallback();
            if (!item.program) continue;
        }
        (blend ? transparent : opaque).push_back(item);
    }
}

void SetCameraUniforms(const gl::Program& p, const Matrix4x4& viewProj, const SunLight& light) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.values);
    // With no light the colour is black, so the direction has no effect and just has to be a valid
    // unit vector.
    const Vector3 dir = light.on ? light.toLight : Vector3::up;
    const Color c = light.on ? light.color : Color::black;
    glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(p.lightColor, c.r, c.g, c.b);
    const Color a = RenderWorld::ambientLight;
    glUniform3f(p.ambient, a.r, a.g, a.b);
}

void DrawItems(const std::vector<Item>& items, const Matrix4x4& viewProj, const SunLight& light) {
    const gl::Program* program = nullptr;
    // Uniform values stay with their program, so the camera's values are set once per program in
    // this call, even if sorting makes the list switch back and forth.
    std::vector<const gl::Program*> primed;
    // Values no real binding has, so the first item sets everything, whatever state earlier calls
    // left behind.
    GLuint texture = ~0u, vao = ~0u;
    int front = -1;
    for (const Item& item : items) {
        if (item.program != program) {
            program = item.program;
            glUseProgram(program->id);
            if (std::find(primed.begin(), primed.end(), program) == primed.end()) {
                SetCameraUniforms(*program, viewProj, light);
                primed.push_back(program);
            }
            ++stats.stateChanges;
        }
        if (item.texture != texture) {
            texture = item.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
            ++stats.stateChanges;
        }
        if (item.mesh->vao != vao) {
            vao = item.mesh->vao;
            glBindVertexArray(vao);
            ++stats.stateChanges;
        }
        const MeshProxy& p = *item.proxy;
        // A mirroring transform reverses the winding of triangles. Without swapping the front
        // face, culling would remove the near side and show the inside.
        const int wantFront = p.mirrored ? 1 : 0;
        if (wantFront != front) {
            front = wantFront;
            glFrontFace(front ? GL_CCW : GL_CW); // clockwise triangles face the viewer
        }
        const Matrix4x4& model = p.localToWorld;
        // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2
        // turns the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0),
        // whose dot product is still 0.
        const Matrix4x4 inv = model.inverse().transpose();
        const float normal[9] = {inv(0, 0), inv(1, 0), inv(2, 0), inv(0, 1), inv(1, 1),
                                 inv(2, 1), inv(0, 2), inv(1, 2), inv(2, 2)};
        glUniformMatrix4fv(program->model, 1, GL_FALSE, model.values);
        glUniformMatrix3fv(program->normalMatrix, 1, GL_FALSE, normal);
        glUniform4f(program->color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform3f(program->emission, item.emission.x, item.emission.y, item.emission.z);
        glUniform2f(program->uvScale, item.uvScale.x, item.uvScale.y);
        // 0: unlit, 1: ambient only (outside the light's mask), 2: ambient and the light.
        const bool sunlit = light.on && (light.cullingMask >> (p.layer & 31) & 1);
        // The shift binds tighter than the mask: for layer 3 and a culling mask of 8, 8 >> 3 & 1
        // is 1, so a lit item gets 2.
        glUniform1f(program->lit, item.lit ? (sunlit ? 2.0f : 1.0f) : 0.0f);
        // AddItem sets skinned only when the proxy has bones, so the first element exists.
        if (item.skinned)
            glUniformMatrix4fv(program->bones, static_cast<GLsizei>(p.bones.size()), GL_FALSE, p.bones[0].values);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
}

// The height must be at least 1, which DrawFrame checks, because the aspect divides by it.
void DrawCamera(const CameraProxy& cam, int x, int y, int w, int h, const SunLight& light) {
    ++stats.cameras;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // Keeps the projection from dividing by zero: near stays positive and far stays beyond it.
    // Near 0 and far 0 become 0.0001 and 0.0011.
    const float nearClip = std::max(cam.nearClip, 1e-4f);
    const float farClip = std::max(cam.farClip, nearClip + 1e-3f);
    Matrix4x4 projection;
    if (cam.orthographic) {
        // The size is half the view's height: size 5 at aspect 2 shows an area 20 wide and 10
        // high.
        const float hh = cam.orthographicSize, hw = cam.orthographicSize * aspect;
        projection = Matrix4x4::Ortho(-hw, hw, -hh, hh, nearClip, farClip);
    } else {
        projection = Matrix4x4::Perspective(std::clamp(cam.fieldOfView, 1e-2f, 179.0f), aspect, nearClip, farClip);
    }
    const Matrix4x4 viewProj = projection * cam.worldToCamera;
    const Frustum frustum(viewProj);

    // Building and drawing must alternate camera by camera, since effects refill the same vertex
    // buffers for the next one.
    const auto prepare = Clock::now();
    opaque.clear();
    transparent.clear();
    for (auto& slot : RenderWorld::Meshes().Slots())
        if (slot.used) AddItem(cam, slot.proxy, frustum);

    // Opaque: grouped by program and texture, front to back within a group.
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        // The order of program addresses means nothing in itself; it only puts equal programs side
        // by side to save binds.
        if (a.program != b.program) return a.program < b.program;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.depth < b.depth;
    });
    // Transparent: by sorting layer, order and group, then back to front.
    std::stable_sort(transparent.begin(), transparent.end(), [&cam](const Item& a, const Item& b) {
        // When neither item goes before the other, the stable sort keeps slot order, so ties do
        // not swap places from frame to frame.
        return RenderWorld::DrawsBefore(*a.proxy, a.depth, *b.proxy, b.depth, cam);
    });
    stats.prepareMs += MsSince(prepare);

    const auto submit = Clock::now();
    glViewport(x, y, w, h);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a second material of the same mesh can draw over the first.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    DrawItems(opaque, viewProj, light);
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that blending does not thin out the target's alpha. Drawing
        // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are still hidden by opaque ones but write no depth, so they do not cut
        // holes into each other.
        glDepthMask(GL_FALSE);
        DrawItems(transparent, viewProj, light);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Unbound so that a later index buffer binding cannot change the last mesh's vertex array.
    glBindVertexArray(0);
    stats.submitMs += MsSince(submit);
    gl::DrawCameraUi(resources, cam, viewProj, x, y, w, h, stats);
}

void Clear(bool color, bool depth, const Color& background) {
    GLbitfield bits = 0;
    if (color) {
        glClearColor(background.r, background.g, background.b, background.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth) {
        // GL applies the depth mask to clears too; with writes off, the depth buffer would keep
        // its old contents.
        glDepthMask(GL_TRUE);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (bits) glClear(bits);
}

void SweepMaterials() {
    // Erasing drops the entry's reference to its texture along with it.
    for (auto it = materialStates.begin(); it != materialStates.end();)
        it = it->second.asset ? std::next(it) : materialStates.erase(it);
}

} // namespace

bool GlRenderer::Start(std::string* error) {
    if (started) return true;
    // The version is encoded as major times ten plus minor, so 30 stands for 3.0.
    if (epoxy_gl_version() < 30) {
        if (error) *error = "OpenGL ES 3.0 is not available";
        return false;
    }
    if (!resources.Start(error)) {
        // Releases whatever was made before the failure, so Start can be tried again.
        resources.Stop();
        return false;
    }
    started = true;
    return true;
}

void GlRenderer::Stop() {
    if (!started) return;
    gl::StopUi();
    effects.Stop();
    resources.Stop();
    materialStates.clear();
    // The items point at meshes the calls above have just freed, so the lists must not outlive
    // them.
    opaque.clear();
    transparent.clear();
    started = false;
}

bool GlRenderer::IsStarted() { return started; }

GpuObjectCounts GlRenderer::ObjectCounts() {
    GpuObjectCounts counts = started ? resources.Counts() : GpuObjectCounts{};
    if (started) effects.Count(counts);
    return counts;
}

FrameStats GlRenderer::LastFrame() { return stats; }

void GlRenderer::DrawFrame(int width, int height) {
    if (!started || width < 1 || height < 1) return;
    stats = {};
    const auto sync = Clock::now();
    RenderWorld::Sync();
    // The sweeps come after the sync and before any item is built, because erasing a cache entry
    // would invalidate pointers held by items.
    resources.Sweep();
    effects.Sweep();
    SweepMaterials();
    stats.prepareMs += MsSince(sync);

    // A clear is limited by the scissor box, so it is switched off to blacken the whole target,
    // including areas no camera covers.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    Clear(true, true, Color::black);

    std::vector<const CameraProxy*> bases;
    for (auto& slot : RenderWorld::Cameras().Slots())
        if (slot.used && slot.proxy.visible && !slot.proxy.overlay) bases.push_back(&slot.proxy);
    std::sort(bases.begin(), bases.end(), [](const CameraProxy* a, const CameraProxy* b) {
        // Lower depth draws first and order settles ties, so later cameras paint over earlier
        // ones.
        return a->depth != b->depth ? a->depth < b->depth : a->order < b->order;
    });

    const SunLight light = PickLight();
    glEnable(GL_SCISSOR_TEST);
    for (const CameraProxy* base : bases) {
        const Rect& r = base->rect;
        // Rounds edges rather than sizes, so adjoining views share an edge with no gap or overlap.
        // At width 101, views split at 0.5 meet at pixel 51 and are 51 and 50 wide.
        const int x0 = static_cast<int>(std::lround(std::clamp(r.xMin(), 0.0f, 1.0f) * static_cast<float>(width)));
        const int x1 = static_cast<int>(std::lround(std::clamp(r.xMax(), 0.0f, 1.0f) * static_cast<float>(width)));
        const int y0 = static_cast<int>(std::lround(std::clamp(r.yMin(), 0.0f, 1.0f) * static_cast<float>(height)));
        const int y1 = static_cast<int>(std::lround(std::clamp(r.yMax(), 0.0f, 1.0f) * static_cast<float>(height)));
        const int w = x1 - x0, h = y1 - y0;
        if (w < 1 || h < 1) continue;
        // Confines the clears of this camera and its overlays to its own rectangle, which a
        // viewport alone would not do.
        glScissor(x0, y0, w, h);
        const auto flags = static_cast<CameraClearFlags>(base->clearFlags);
        // A skybox camera is cleared to its background colour, just like a solid one.
        const bool color = flags == CameraClearFlags::SolidColor || flags == CameraClearFlags::Skybox;
        Clear(color, flags != CameraClearFlags::Nothing, base->background);
        DrawCamera(*base, x0, y0, w, h, light);
        // Overlays draw into the base camera's viewport over its colour, each with a fresh depth.
        for (RenderHandle handle : base->stack) {
            // A stack entry is a handle that may no longer resolve, or may name a camera that is
            // hidden or not an overlay; such entries are skipped.
            const CameraProxy* overlay = RenderWorld::GetCamera(handle);
            if (!overlay || !overlay->visible || !overlay->overlay) continue;
            Clear(false, static_cast<CameraClearFlags>(overlay->clearFlags) != CameraClearFlags::Nothing, Color::black);
            DrawCamera(*overlay, x0, y0, w, h, light);
        }
    }
    gl::DrawOverlayUi(resources, width, height, stats);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(0);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!started || width < 1 || height < 1) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> flipped(row * height);
    // Makes rows tightly packed, as the flip below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from row 2.
    rgba.resize(flipped.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(flipped.data() + (height - 1 - y) * row, row, rgba.data() + y * row);
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::WriteScreenshot(const std::filesystem::path& file, int width, int height, std::string* error) {
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(width, height, rgba)) {
        if (error) *error = "the frame could not be read back";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace engine
