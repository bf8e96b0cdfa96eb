/*
 * Builds and caches the GL objects behind meshes, textures and shader programs. MeshFor and
 * TextureFor look an asset up by key, return the stored object while it still matches and rebuild
 * it otherwise; failures are remembered too, so they are neither retried nor logged on each draw.
 * Surface programs are compiled on first use, while Start makes the fallback program and the white
 * texture in advance. Sweep frees objects whose asset is gone, and Stop frees the rest. The calls
 * that make or free objects need a current GL context.
 */
#include "engine/gl/GlResources.h"

#include "engine/content/Catalog.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace engine::gl {

namespace {

// The attribute locations and the order of the floats must match the pointers set up in MeshFor.
// The version line is missing here because Build puts it in front, followed by the defines that
// switch on skinning. Skinning happens before the model matrix is applied.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
#ifdef SKINNED
layout(location = 4) in vec4 a_bones;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_bones[MAX_BONES];
#endif
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec2 u_uvScale;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 n = a_normal;
#ifdef SKINNED
    mat4 skin = u_bones[int(a_bones.x)] * a_weights.x + u_bones[int(a_bones.y)] * a_weights.y +
                u_bones[int(a_bones.z)] * a_weights.z + u_bones[int(a_bones.w)] * a_weights.w;
    p = skin * p;
    n = mat3(skin) * n;
#endif
    v_normal = u_normalMatrix * n;
    v_uv = a_uv * u_uvScale;
    v_color = a_color;
    gl_Position = u_viewProj * (u_model * p);
}
)";

// The lit level is a float compared at the midpoints 0.5 and 1.5. Emission is added after
// lighting, so it shows in the dark: a base of 0.8 with ambient 0.2, light 1 and d 0.5 gives 0.8 *
// 0.7 = 0.56 plus emission. u_lightDir must arrive normalized, as only the normal is normalized
// here.
const char* kFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform float u_lit; // 0: unlit, 1: ambient only, 2: ambient and the light
uniform vec3 u_lightDir; // towards the light
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
    vec4 base = texture(u_texture, v_uv) * u_color * v_color;
    vec3 rgb = base.rgb;
    if (u_lit > 0.5) {
        float d = u_lit > 1.5 ? max(dot(normalize(v_normal), u_lightDir), 0.0) : 0.0;
        rgb *= u_ambient + u_lightColor * d;
    }
    o_color = vec4(rgb + u_emission, base.a);
}
)";

// Reads just the position, so it works with any mesh from MeshFor; a skinned mesh appears in its
// unposed shape.
const char* kFallbackVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_viewProj;
uniform mat4 u_model;
void main() { gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0)); }
)";

const char* kFallbackFragment = R"(
precision mediump float;
out vec4 o_color;
void main() { o_color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Returns 0 on failure, which GL never uses as a shader name, and writes the log only then.
GLuint Compile(GLenum type, const std::string& source, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char buffer[1024] = {};
    glGetShaderInfoLog(s, sizeof buffer, nullptr, buffer);
    log = buffer;
    glDeleteShader(s);
    return 0;
}

// Leaves the new texture bound to the active unit, so callers must not count on an earlier
// binding.
GLuint MakeTexture(int w, int h, const unsigned char* rgba, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps; without this line a texture that has none
        // would be incomplete and would not sample its pixels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
}

void Release(GpuMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    GLuint buffers[3] = {m.vbo, m.skinVbo, m.ibo};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    // Zeroed names make a second Release harmless and let MeshFor call it on a fresh entry.
    m.vao = m.vbo = m.skinVbo = m.ibo = 0;
    m.valid = false;
}

} // namespace

bool Resources::Build(Program& p, const std::string& name, const char* defines) {
    const std::string head = std::string("#version 300 es\n") + defines;
    std::string log;
    // The sources are chosen by the address of the program, so the fallback must be built in its
    // own member and not in a copy.
    const bool fallbackProgram = &p == &fallback;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + (fallbackProgram ? kFallbackVertex : kVertex), log);
    // Skipped when the vertex shader failed, which keeps that first error in the log.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, head + (fallbackProgram ? kFallbackFragment : kFragment), log) : 0;
    GLuint id = 0;
    if (vs && fs) {
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buffer[1024] = {};
            glGetProgramInfoLog(id, sizeof buffer, nullptr, buffer);
            log = buffer;
            glDeleteProgram(id);
            id = 0;
        }
    }
    // A shader attached to a linked program is only marked for deletion and goes when the program
    // does.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!id) {
        LogOnce("shader " + name, "shader '" + name + "' does not build; drawing magenta: " + log);
        return false;
    }
    // The program is filled in only after a successful link, so an id of 0 means it cannot be
    // used; Surface relies on this.
    p.id = id;
    // A uniform the program lacks gets location -1, and GL ignores writes to it, so one set of
    // fields serves the surface, skinned and fallback programs.
    p.viewProj = glGetUniformLocation(id, "u_viewProj");
    p.model = glGetUniformLocation(id, "u_model");
    p.normalMatrix = glGetUniformLocation(id, "u_normalMatrix");
    p.color = glGetUniformLocation(id, "u_color");
    p.emission = glGetUniformLocation(id, "u_emission");
    p.lit = glGetUniformLocation(id, "u_lit");
    p.uvScale = glGetUniformLocation(id, "u_uvScale");
    p.lightDir = glGetUniformLocation(id, "u_lightDir");
    p.lightColor = glGetUniformLocation(id, "u_lightColor");
    p.ambient = glGetUniformLocation(id, "u_ambient");
    p.texture = glGetUniformLocation(id, "u_texture");
    p.bones = glGetUniformLocation(id, "u_bones");
    // A sampler can be set only while its program is in use. Unit 0 is the one DrawCamera
    // activates, so the value never has to be set again.
    glUseProgram(id);
    if (p.texture >= 0) glUniform1i(p.texture, 0);
    return true;
}

bool Resources::Start(std::string* error) {
    // Only the fallback decides whether the driver can start; if a surface program fails later,
    // meshes can still be drawn with this one.
    if (!Build(fallback, "fallback", "")) {
        if (error) *error = "the fallback shader does not build";
        return false;
    }
    const unsigned char w[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, w, false);
    return true;
}

const Program* Resources::Surface(bool skinned) {
    Program& p = skinned ? skinnedSurface : surface;
    bool& tried = skinned ? skinnedTried : surfaceTried;
    // Marked before building, so a shader that fails is compiled once and not on each request.
    // Stop clears the mark.
    if (!tried) {
        tried = true;
        const std::string defines = "#define SKINNED\n#define MAX_BONES " + std::to_string(kMaxBones) + "\n";
        Build(p, skinned ? "Standard (skinned)" : "Standard", skinned ? defines.c_str() : "");
    }
    return p.id ? &p : nullptr;
}

void Resources::Stop() {
    for (auto& [key, m] : meshes)
        Release(m);
    meshes.clear();
    for (auto& [key, t] : textures)
        if (t.id) glDeleteTextures(1, &t.id);
    textures.clear();
    for (Program* p : {&surface, &skinnedSurface, &fallback})
        if (p->id) glDeleteProgram(p->id);
    // Back to the initial state, so a later Start builds everything anew and problems are logged
    // again.
    surface = skinnedSurface = fallback = Program{};
    surfaceTried = skinnedTried = false;
    if (white) glDeleteTextures(1, &white);
    white = 0;
    logged.clear();
}

void Resources::LogOnce(const std::string& key, const std::string& text) {
    // The insertion succeeds only the first time a key is seen; later calls with that key are
    // silent even if the text differs.
    if (logged.insert(key).second) Log::Error(text);
}

GpuMesh* Resources::MeshFor(Mesh* mesh) {
    if (!mesh) return nullptr;
    GpuMesh& g = meshes[KeyOf(mesh)];
    // Compares the asset, the array sizes and the address of the vertex storage, which is cheap
    // enough for each draw, rather than the contents.
    const bool current = g.asset.get() == mesh && g.vertexCount == mesh->vertices.size() &&
                         g.triangleCount == mesh->triangles.size() && g.colorCount == mesh->colors.size() &&
                         g.weightCount == mesh->boneWeights.size() && g.data == mesh->vertices.data();
    if (current) return g.valid ? &g : nullptr;

    Release(g);
    // Recorded before the checks below, so a rejected mesh counts as current next time and returns
    // null at once.
    g.asset = mesh;
    g.vertexCount = mesh->vertices.size();
    g.triangleCount = mesh->triangles.size();
    g.colorCount = mesh->colors.size();
    g.weightCount = mesh->boneWeights.size();
    g.data = mesh->vertices.data();
    const std::size_t n = g.vertexCount;
    // An index outside the vertex array would make the GPU read past the buffer, so a single bad
    // one rejects the whole mesh.
    const bool badIndex = std::any_of(mesh->triangles.begin(), mesh->triangles.end(),
                                      [n](int i) { return i < 0 || static_cast<std::size_t>(i) >= n; });
    // A mesh with vertices but no triangles passes and simply draws nothing.
    if (n == 0 || mesh->triangles.size() % 3 != 0 || badIndex) {
        LogOnce("mesh " + std::to_string(KeyOf(mesh)),
                "mesh '" + mesh->name() + "' has no drawable triangles; drawing magenta");
        return nullptr;
    }

    std::vector<float> data(n * 12);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &data[i * 12];
        const Vector3& p = mesh->vertices[i];
        // Short or absent arrays are filled in per vertex. White is the neutral vertex colour
        // because the shader multiplies by it.
        const Vector3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vector3::zero;
        const Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2::zero;
        const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white;
        const float values[12] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::copy_n(values, 12, v);
    }
    std::vector<GLuint> indices(mesh->triangles.begin(), mesh->triangles.end());

    glGenVertexArrays(1, &g.vao);
    // The vertex array records the attribute pointers and the index buffer bound from here on, so
    // it has to be bound first.
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    // A vertex takes 48 bytes, with position, normal, uv and colour starting at bytes 0, 12, 24
    // and 32.
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 2, 4}, offsets[4] = {0, 3, 6, 8};
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offsets[a] * sizeof(float))));
    }
    // Needs a weight entry for each vertex; with any other count the mesh is drawn unskinned.
    g.skinned = mesh->boneWeights.size() == n;
    if (g.skinned) {
        std::vector<float> skin(n * 8);
        for (std::size_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                const int bone = mesh->boneWeights[i].boneIndex[k];
                // Keeps the index within the shader's bone array. Indices are stored as floats,
                // followed by the four weights, and the shader converts them back to int.
                skin[i * 8 + k] = static_cast<float>(std::clamp(bone, 0, kMaxBones - 1));
                skin[i * 8 + 4 + k] = mesh->boneWeights[i].weight[k];
            }
        glGenBuffers(1, &g.skinVbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.skinVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skin.size() * sizeof(float)), skin.data(), GL_STATIC_DRAW);
        for (GLuint a = 4; a < 6; ++a) {
            glEnableVertexAttribArray(a);
            // Location 4 starts at byte 0 and location 5 at (5 - 4) * 4 * 4 = 16, past the four
            // bone indices.
            glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                                  reinterpret_cast<const void*>(static_cast<std::uintptr_t>((a - 4) * 4 * sizeof(float))));
        }
    }
    glGenBuffers(1, &g.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbound only after the index buffer is attached, since that binding belongs to the vertex
    // array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(indices.size());
    g.valid = true;
    return &g;
}

GpuTexture* Resources::TextureFor(Texture* texture) {
    if (!texture) return nullptr;
    GpuTexture& g = textures[KeyOf(texture)];
    // Also matches a failed load or an empty file name, so the disk is not read again until the
    // name changes.
    if (g.asset.get() == texture && g.file == texture->file) return &g;
    if (g.id) glDeleteTextures(1, &g.id);
    // Starts from a clean entry, which also clears the missing mark of the previous file.
    g = GpuTexture{};
    g.asset = texture;
    g.file = texture->file;
    if (texture->file.empty()) return &g; // a plain colour: drawn white
    const std::filesystem::path path = Catalog::Root() / texture->file;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1); // uv (0, 0) is the image's bottom left
    // Asks for four channels whatever the file holds, to match the RGBA upload in MakeTexture.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        g.missing = true;
        LogOnce("texture " + std::to_string(KeyOf(texture)),
                "texture '" + texture->name() + "': cannot read " + path.string() + "; drawing magenta");
        return &g;
    }
    g.id = MakeTexture(w, h, pixels, true);
    // GL has copied the pixels by now, so they can be freed.
    stbi_image_free(pixels);
    return &g;
}

// Must not run while items are waiting to be drawn, because they point into these entries.
void Resources::Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.asset) {
            ++it;
            continue;
        }
        Release(it->second);
        it = meshes.erase(it);
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.asset) {
            ++it;
            continue;
        }
        if (it->second.id) glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
    }
}

GpuObjectCounts Resources::Counts() const {
    GpuObjectCounts c;
    // Rejected meshes keep an entry without GL names and add nothing. A plain mesh counts two
    // buffers and a skinned one three.
    for (const auto& [key, m] : meshes) {
        c.meshes += m.vao ? 1 : 0;
        c.buffers += (m.vbo ? 1 : 0) + (m.skinVbo ? 1 : 0) + (m.ibo ? 1 : 0);
    }
    for (const auto& [key, t] : textures)
        c.textures += t.id ? 1 : 0;
    c.textures += white ? 1 : 0;
    for (const Program* p : {&surface, &skinnedSurface, &fallback})
        c.programs += p->id ? 1 : 0;
    return c;
}

} // namespace engine::gl
