/*
 * Draws the UI canvases with OpenGL ES, one pass at a time. A pass picks and sorts its canvases,
 * has the shared batch turn them into vertices and commands, then uploads and submits these before
 * the next pass refills the same batch. Program, buffers, font atlases, batch and canvas list sit
 * in one file-level state, built on first use and released by StopUi. Camera passes come first in
 * a frame; the overlay pass must come last, because it also closes the batch's frame and drops
 * text layouts nobody drew.
 */
#include "engine/gl/GlUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/LeakCheck.h"
#include "engine/gl/GlResources.h"
#include "engine/gl/UiBatch.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <unordered_map>

namespace engine::gl {
namespace {

using Clock = std::chrono::steady_clock;
// Measures CPU time only; GL calls can return before the GPU has done their work.
double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Texture coordinates are scaled here because glyph quads carry atlas texels while images carry 0
// to 1. With a 512-wide atlas the scale is 1/512, so texel 128 becomes 0.25. The mode travels with
// each vertex, which lets solid and textured quads share a draw call.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform mat4 u_viewProj;
uniform vec2 u_uvScale;
out vec2 v_uv;
out vec4 v_color;
out float v_mode;
void main() {
    v_uv = a_uv * u_uvScale;
    v_color = a_color;
    v_mode = a_mode;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// Mode 0: the texture's colour; 1: a distance-field glyph (0.5 on the outline, smoothed over a screen
// pixel whatever the size); 2: the vertex colour alone.
const char* kUiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_override;
in vec2 v_uv;
in vec4 v_color;
in float v_mode;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    float w = max(fwidth(t.r) * 0.75, 0.001);
    float glyph = smoothstep(0.5 - w, 0.5 + w, t.r);
    vec4 c = v_color;
    if (v_mode < 0.5) c *= t;
    else if (v_mode < 1.5) c.a *= glyph;
    if (u_override.a > 0.0) c.rgb = u_override.rgb;
    if (c.a < 0.002) discard;
    o_color = c;
}
)";

// The GL copy of one font's atlas, with the atlas version last uploaded to it.
struct FontTexture {
    GLuint id = 0;
    std::uint32_t version = 0;
};

// GL names here are valid only in the context that created them. The canvas list is scratch space
// that Sorted refills on each call.
struct State {
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
    GLint viewProj = -1, uvScale = -1, overrideColor = -1, texture = -1;
    bool tried = false;
    std::unordered_map<std::uint64_t, FontTexture> fonts; // by face serial
    UiBatch batch;
    std::vector<Canvas*> canvases;
};
State ui;

// Returns 0 on failure, after logging the driver's message, cut to fit the buffer.
GLuint Compile(GLenum type, const char* source, Resources& resources) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    resources.LogOnce("shader UI", std::string("the UI shader does not build; the UI is not drawn: ") + log);
    glDeleteShader(s);
    return 0;
}

// Builds the program and vertex layout on the first call. Later calls only report whether that
// worked, so a failed build is not retried each frame; StopUi clears the flag and allows another
// try.
bool Ready(Resources& resources) {
    if (ui.tried) return ui.program != 0;
    ui.tried = true;
    GLuint vs = Compile(GL_VERTEX_SHADER, kUiVertex, resources);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kUiFragment, resources) : 0;
    if (vs && fs) {
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (ok) {
            ui.program = p;
        } else {
            resources.LogOnce("shader UI", "the UI shader does not link; the UI is not drawn");
            glDeleteProgram(p);
        }
    }
    // Once linked, the program no longer needs these handles: GL keeps attached shaders until the
    // program itself goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!ui.program) return false;
    ui.viewProj = glGetUniformLocation(ui.program, "u_viewProj");
    ui.uvScale = glGetUniformLocation(ui.program, "u_uvScale");
    ui.overrideColor = glGetUniformLocation(ui.program, "u_override");
    ui.texture = glGetUniformLocation(ui.program, "u_texture");
    // glUniform1i writes to the program in use, so the program is bound first. Unit 0 matches the
    // unit Submit activates.
    glUseProgram(ui.program);
    glUniform1i(ui.texture, 0);

    glGenVertexArrays(1, &ui.vao);
    glBindVertexArray(ui.vao);
    glGenBuffers(1, &ui.vbo);
    glGenBuffers(1, &ui.ibo);
    glBindBuffer(GL_ARRAY_BUFFER, ui.vbo);
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound. Submit relies on this and rebinds only the vertex buffer, whose binding is not
    // stored there.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui.ibo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, mode)));
    glBindVertexArray(0);
    return true;
}

// Creates the font's texture on first use and uploads the atlas again only when its version has
// changed. Any texture bound here is the one returned, so the caller's record of the bound texture
// stays right.
GLuint FontAtlas(Font& font) {
    FontTexture& t = ui.fonts[font.serial()];
    if (!t.id) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    if (t.version != font.atlasVersion()) {
        t.version = font.atlasVersion();
        glBindTexture(GL_TEXTURE_2D, t.id);
        // Rows are tightly packed single bytes. Under GL's default alignment of 4, a 510-wide
        // atlas would be read as if its rows were 512 bytes long.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.atlas().data());
    }
    return t.id;
}

// Enabled canvases that sort on their own (roots, and nested ones with overrideSorting) whose root
// passes `take`, lowest sorting order first, ties in enable order.
std::vector<Canvas*>& Sorted(const std::function<bool(const Canvas&)>& take) {
    // The result is this shared list, so it holds only until the next call.
    ui.canvases.clear();
    for (Canvas* c : Canvas::AllCanvases()) {
        if (!c->isActiveAndEnabled()) continue;
        const bool root = c->isRootCanvas();
        if (!root && !c->overrideSorting) continue;
        if (take(root ? *c : *c->rootCanvas())) ui.canvases.push_back(c);
    }
    std::stable_sort(ui.canvases.begin(), ui.canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return ui.canvases;
}

// Uploads the whole batch, then replays its commands in order, since later ones paint over earlier
// ones. State is changed only where a command differs from the one before.
void Submit(Resources& resources, const UiView& view, bool depthTest, FrameStats& stats) {
    const UiBatch& b = ui.batch;
    if (b.empty()) return;
    const auto start = Clock::now();
    [[maybe_unused]] IgnoreLeaksInScope driver; // the GL driver keeps the shader variants its first draws build
    glUseProgram(ui.program);
    glBindVertexArray(ui.vao);
    glBindBuffer(GL_ARRAY_BUFFER, ui.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices().size() * sizeof(UiVertex)),
                 b.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices().size() * sizeof(std::uint32_t)),
                 b.indices().data(), GL_STREAM_DRAW);
    glUniformMatrix4fv(ui.viewProj, 1, GL_FALSE, view.viewProj.values);
    glViewport(view.viewport.x, view.viewport.y, view.viewport.w, view.viewport.h);
    // Winding varies: quads run clockwise in their own plane, radial fans either way, and canvases
    // can be seen from behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up properly: 0.5 drawn over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Elements of a canvas often share a plane, so they must not hide one another. Unchanged depth
    // also makes a mask's Pop pass the depth test on the same pixels as its Push.
    glDepthMask(GL_FALSE);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    // A batch without masks needs neither the stencil clear nor the test.
    const bool masks = std::any_of(b.commands().begin(), b.commands().end(),
                                   [](const UiCommand& c) { return c.op == StencilOp::Push; });
    if (masks) {
        // The scissor limits glClear as well, so only this view's area of the stencil buffer is
        // wiped. The write mask applies to the clear too and is opened first.
        glScissor(view.clip.x, view.clip.y, view.clip.w, view.clip.h);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
    } else {
        glDisable(GL_STENCIL_TEST);
    }

    // Impossible starting values make the first command set its texture, scale, tint and scissor
    // whatever earlier passes left behind.
    GLuint bound = ~0u;
    Vector2 scale(-1, -1);
    Color current(0, 0, 0, -1);
    PixelRect clip{-1, -1, -1, -1};
    bool colorOn = true;
    for (const UiCommand& c : b.commands()) {
        // Used for solid commands, whose texel the shader ignores, and for textures that have no
        // GPU copy.
        GLuint texture = resources.White();
        Vector2 uvScale(1, 1);
        Color tint(0, 0, 0, 0);
        if (c.font) {
            texture = FontAtlas(*c.font);
            uvScale = Vector2(1.0f / static_cast<float>(c.font->atlasWidth()),
                              1.0f / static_cast<float>(c.font->atlasHeight()));
        } else if (c.texture) {
            const GpuTexture* t = resources.TextureFor(c.texture);
            // A tint with alpha above zero replaces the colour in the shader but keeps the alpha.
            if (t && t->missing) tint = Color::magenta; // logged once by the resources
            if (t && t->id) texture = t->id;
        }
        if (texture != bound) {
            glBindTexture(GL_TEXTURE_2D, texture);
            bound = texture;
            ++stats.stateChanges;
        }
        if (!(uvScale == scale)) {
            glUniform2f(ui.uvScale, uvScale.x, uvScale.y);
            scale = uvScale;
        }
        if (!(tint == current)) {
            glUniform4f(ui.overrideColor, tint.r, tint.g, tint.b, tint.a);
            current = tint;
        }
        if (!(c.clip == clip)) {
            glScissor(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
            clip = c.clip;
        }
        if (c.colorWrite != colorOn) {
            const GLboolean on = c.colorWrite ? GL_TRUE : GL_FALSE;
            glColorMask(on, on, on, on);
            colorOn = c.colorWrite;
        }
        // Push draws where the stencil equals the outer depth and raises it, children test for the
        // raised value, and Pop lowers it again. For an outermost mask: Push tests 0 and writes 1,
        // children test 1, Pop tests 1 and writes 0.
        if (masks) {
            glStencilFunc(GL_EQUAL, c.stencil, 0xFF);
            const GLenum pass = c.op == StencilOp::Push  ? GL_INCR
                                : c.op == StencilOp::Pop ? GL_DECR
                                                         : GL_KEEP;
            glStencilOp(GL_KEEP, GL_KEEP, pass);
        }
        // The last argument is a byte offset into the bound index buffer: first index 6 means byte
        // 24.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
        ++stats.uiDrawCalls;
    }
    // A batch can end on a Pop, which has colour writes off; left that way, later clears and draws
    // would show nothing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    stats.submitMs += MsSince(start);
}

// Discards the previous batch, so that one must be submitted before this is called. Canvas order
// becomes paint order.
void Build(const UiView& view, const std::vector<Canvas*>& canvases, FrameStats& stats) {
    const auto start = Clock::now();
    ui.batch.Begin(view);
    for (Canvas* c : canvases)
        ui.batch.AddCanvas(c);
    stats.prepareMs += MsSince(start);
}

} // namespace

void DrawCameraUi(Resources& resources, const CameraProxy& camera, const Matrix4x4& viewProj, int x, int y,
                  int w, int h, FrameStats& stats) {
    if (!camera.owner || !Ready(resources)) return;
    const PixelRect rect{x, y, w, h};
    // Both lists in this function are the same shared vector, so the world canvases must be built
    // and submitted before the second Sorted call overwrites them.
    auto& world = Sorted([&](const Canvas& c) {
        return c.renderMode == RenderMode::WorldSpace &&
               ((camera.cullingMask >> (c.gameObject()->layer() & 31)) & 1);
    });
    if (!world.empty()) {
        const UiView view{viewProj, rect, rect};
        Build(view, world, stats);
        // Depth testing is on so that nearer scene geometry hides world-space canvases.
        Submit(resources, view, true, stats);
    }
    auto& screen = Sorted([&](const Canvas& c) {
        return c.renderMode == RenderMode::ScreenSpaceCamera && c.worldCamera.get() == camera.owner;
    });
    if (!screen.empty()) {
        // The canvas is laid out against the screen; it fills the camera's viewport.
        const Matrix4x4 ortho = Matrix4x4::Ortho(0, static_cast<float>(Screen::width), 0,
                                                 static_cast<float>(Screen::height), -10000, 10000);
        const UiView view{ortho, rect, rect};
        Build(view, screen, stats);
        Submit(resources, view, false, stats);
    }
    // The last command drawn may have left a smaller clip in the scissor.
    glScissor(x, y, w, h); // the camera's stack goes on in its viewport
}

void DrawOverlayUi(Resources& resources, int width, int height, FrameStats& stats) {
    if (!Ready(resources)) return;
    auto& overlays = Sorted([](const Canvas& c) {
        return c.renderMode == RenderMode::ScreenSpaceOverlay ||
               (c.renderMode == RenderMode::ScreenSpaceCamera && !c.worldCamera);
    });
    if (!overlays.empty()) {
        const PixelRect full{0, 0, width, height};
        const UiView view{
            Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -10000, 10000),
            full, full};
        Build(view, overlays, stats);
        Submit(resources, view, false, stats);
    }
    // Runs even when there are no overlays, and must run once per frame after all camera passes. A
    // second call with no drawing in between would find every cached layout stamped with an older
    // frame and drop them all.
    ui.batch.EndFrame();
}

// Needs the GL context that made these objects to be current.
void StopUi() {
    if (ui.program) glDeleteProgram(ui.program);
    if (ui.vao) glDeleteVertexArrays(1, &ui.vao);
    GLuint buffers[2] = {ui.vbo, ui.ibo};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    for (auto& [serial, t] : ui.fonts)
        if (t.id) glDeleteTextures(1, &t.id);
    ui.fonts.clear();
    ui.program = ui.vao = ui.vbo = ui.ibo = 0;
    // Lets the next draw build everything again, uniform locations included.
    ui.tried = false;
    // A new batch also drops the cached text layouts and the font pointers they hold.
    ui.batch = UiBatch();
}

} // namespace engine::gl
