/*
 * Turns a .gltf or .glb file into a tree of GameObjects with meshes, materials and textures added
 * to Assets. The work runs in two stages on one ModelBuilder: Plan walks the node graph, validates
 * it and converts the meshes into private lists, then Make creates the objects and hands the
 * assets over, so a model rejected by Plan leaves nothing in the scene. A shared Context is
 * threaded through the parse steps and holds the first error and the names of features passed
 * over. Indices tie the stages together: a node index leads through nodeSlot to a place in nodes,
 * and the same place in Make's list of created objects. A static initialiser registers the entry
 * point for both extensions.
 */
#include "engine/gltf/GltfModel.h"

#include "engine/content/Assets.h"
#include "engine/content/Catalog.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <set>
#include <tiny_gltf.h>
#include <tuple>
#include <vector>

namespace engine {
namespace {

// glTF to engine: x is mirrored (S = diag(-1, 1, 1)).
Vector3 Point(const double* v) {
    // Serves normals and node translations as well as positions: a mirror treats directions and
    // points alike. (1, 2, 3) becomes (-1, 2, 3).
    return Vector3(-static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}
// S R S for a rotation R: the axis mirrors and the turn reverses.
Quaternion Rotation(const double* q) {
    // glTF stores x, y, z, w. A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0,
    // 0.707), while a turn about x stays as it is.
    return Quaternion(static_cast<float>(q[0]), -static_cast<float>(q[1]), -static_cast<float>(q[2]),
                      static_cast<float>(q[3]));
}
// S M S for a column-major matrix: the elements with exactly one index 0 change sign.
Matrix4x4 Mirrored(const double* m) {
    Matrix4x4 out;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            // Element 12 is column 3, row 0, the x translation, and is negated. Element 0 has both
            // indices 0, so its two sign changes cancel.
            const float v = static_cast<float>(m[col * 4 + row]);
            out(row, col) = (row == 0) != (col == 0) ? -v : v;
        }
    return out;
}

// Every parse step reports here; the first error ends the build.
struct Context {
    // Held by reference, so the parsed model must outlive the context and the builder that owns
    // it.
    const tinygltf::Model& model;
    std::string source; // the file, for messages
    std::vector<std::string> ignored;
    std::string error;

    // Keeps each feature once, in the order first met, so a thousand primitives with the same
    // extra still give one entry in the warning.
    void Ignore(const std::string& what) {
        if (std::find(ignored.begin(), ignored.end(), what) == ignored.end()) ignored.push_back(what);
    }
    // Returns false so that a step can report and leave in one statement. Later reports are
    // dropped, which keeps the message on the first cause.
    bool Fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
};

// An accessor's elements as numbers, `components` a element; normalised integers become [0, 1] or [-1, 1].
bool ReadAccessor(Context& c, int index, std::vector<double>& out, int& components) {
    const tinygltf::Model& m = c.model;
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        return c.Fail(fmt::format("no accessor {}", index));
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    // tinygltf answers -1 for a type it does not know, which the test below turns into an error
    // before the values size anything.
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    if (components <= 0 || size <= 0) return c.Fail(fmt::format("accessor {} has an unknown type", index));
    // Only noted: the base values are still read, without the sparse replacements.
    if (a.sparse.isSparse) c.Ignore("sparse accessors");
    const std::size_t count = a.count;
    out.assign(count * static_cast<std::size_t>(components), 0.0);
    if (a.bufferView < 0) return true; // all zeros
    if (a.bufferView >= static_cast<int>(m.bufferViews.size()))
        return c.Fail(fmt::format("accessor {} names no buffer view", index));
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size()))
        return c.Fail(fmt::format("buffer view {} names no buffer", a.bufferView));
    const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t element = static_cast<std::size_t>(components * size);
    // A stride of 0 means tightly packed: three floats then step by 12 bytes. Interleaved vertex
    // data gives a larger stride.
    const std::size_t stride = view.byteStride ? view.byteStride : element;
    const std::size_t start = view.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride. Three float triples at offset
    // 12 with stride 32 end at 12 + 64 + 12 = 88 and fit a view of 96, where counting three full
    // strides would give 108 and refuse it. The count test comes first because count - 1 would
    // wrap round at zero.
    if (count > 0 && (start + stride * (count - 1) + element > view.byteOffset + view.byteLength ||
                      view.byteOffset + view.byteLength > data.size()))
        return c.Fail(fmt::format("accessor {} reaches past its buffer", index));
    for (std::size_t i = 0; i < count; ++i)
        for (int k = 0; k < components; ++k) {
            const unsigned char* p = data.data() + start + i * stride + static_cast<std::size_t>(k * size);
            double v = 0;
            // The argument only selects the type, and its value is overwritten. memcpy is used
            // because a component may lie at an address not aligned for its type.
            auto load = [p](auto sample) {
                std::memcpy(&sample, p, sizeof sample);
                return sample;
            };
            switch (a.componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT:
                v = load(float{});
                break;
            case TINYGLTF_COMPONENT_TYPE_DOUBLE:
                v = load(double{});
                break;
            case TINYGLTF_COMPONENT_TYPE_BYTE:
                v = load(std::int8_t{});
                // The signed range has one more negative value than positive: -128 / 127 is about
                // -1.008, so it is clamped and both -127 and -128 give -1.
                if (a.normalized) v = std::max(v / 127.0, -1.0);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                v = load(std::uint8_t{});
                if (a.normalized) v /= 255.0;
                break;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
                v = load(std::int16_t{});
                if (a.normalized) v = std::max(v / 32767.0, -1.0);
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
                v = load(std::uint16_t{});
                if (a.normalized) v /= 65535.0;
                break;
            // A double holds each 32-bit integer exactly, so large vertex indices come through
            // unchanged.
            case TINYGLTF_COMPONENT_TYPE_INT:
                v = load(std::int32_t{});
                break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                v = load(std::uint32_t{});
                break;
            default:
                return c.Fail(fmt::format("accessor {} has an unknown component type", index));
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(k)] = v;
        }
    return true;
}

// An attribute of `count` elements of `least` to `most` components; false (no error) when absent.
bool ReadAttribute(Context& c, const tinygltf::Primitive& p, const char* name, std::size_t count, int least,
                   int most, std::vector<double>& out, int& components) {
    // False covers both an absent attribute and a failed one, so a caller has to look at c.error
    // to tell them apart. BuildMesh does this after a run of optional attributes.
    auto it = p.attributes.find(name);
    if (it == p.attributes.end()) return false;
    if (!ReadAccessor(c, it->second, out, components)) return false;
    // Attributes are parallel to POSITION, so one with a different element count would give
    // vertices the wrong data or none.
    if (components < least || components > most || out.size() != count * static_cast<std::size_t>(components))
        return c.Fail(fmt::format("attribute {} does not fit its mesh", name));
    return true;
}

// True for a numbered set other than the first: with the prefix TEXCOORD_, TEXCOORD_1 passes,
// while TEXCOORD_0 and NORMAL do not.
bool ExtraSet(const std::string& attribute, const char* prefix) {
    return attribute.rfind(prefix, 0) == 0 && attribute != std::string(prefix) + "0";
}

// One primitive as an engine mesh in the engine's frame; null when it is skipped or fails (see c.error).
std::unique_ptr<Mesh> BuildMesh(Context& c, const tinygltf::Primitive& p, const tinygltf::Skin* skin) {
    // Mode -1 means unset and counts as a triangle list. Other modes return null with no error,
    // which makes PlanNode leave the primitive out and carry on.
    if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) {
        c.Ignore("primitives other than triangle lists");
        return nullptr;
    }
    if (!p.targets.empty()) c.Ignore("morph targets");
    for (const auto& [attribute, accessor] : p.attributes) {
        if (ExtraSet(attribute, "TEXCOORD_")) c.Ignore("extra UV sets");
        if (ExtraSet(attribute, "COLOR_")) c.Ignore("extra colour sets");
        if (ExtraSet(attribute, "JOINTS_")) c.Ignore("more than four bones a vertex");
    }
    auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) {
        c.Fail("a primitive has no POSITION");
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    // Scratch space that each read refills, together with n. Every block must finish converting
    // its values before the next read.
    std::vector<double> values;
    int n = 0;
    if (!ReadAccessor(c, position->second, values, n)) return nullptr;
    if (n != 3) {
        c.Fail("POSITION is not a list of 3D points");
        return nullptr;
    }
    const std::size_t count = values.size() / 3;
    for (std::size_t i = 0; i < count; ++i)
        mesh->vertices.push_back(Point(&values[i * 3]));

    if (ReadAttribute(c, p, "NORMAL", count, 3, 3, values, n))
        for (std::size_t i = 0; i < count; ++i)
            mesh->normals.push_back(Point(&values[i * 3]));
    // v is flipped, since glTF measures it from the top of the image: 0.25 becomes 0.75.
    if (ReadAttribute(c, p, "TEXCOORD_0", count, 2, 2, values, n))
        for (std::size_t i = 0; i < count; ++i)
            mesh->uv.emplace_back(static_cast<float>(values[i * 2]),
                                  1 - static_cast<float>(values[i * 2 + 1]));
    // n is 3 or 4 here and is also the step through the values. Colours without an alpha become
    // opaque.
    if (ReadAttribute(c, p, "COLOR_0", count, 3, 4, values, n))
        for (std::size_t i = 0; i < count; ++i) {
            const double* v = &values[i * static_cast<std::size_t>(n)];
            mesh->colors.emplace_back(static_cast<float>(v[0]), static_cast<float>(v[1]),
                                      static_cast<float>(v[2]), n == 4 ? static_cast<float>(v[3]) : 1.0f);
        }
    if (skin) {
        std::vector<double> weights;
        const int bones = static_cast<int>(skin->joints.size());
        // Both attributes are needed: with one absent, the mesh gets no bone weights. The weights
        // go to their own vector because the joints still occupy values.
        if (ReadAttribute(c, p, "JOINTS_0", count, 4, 4, values, n) &&
            ReadAttribute(c, p, "WEIGHTS_0", count, 4, 4, weights, n)) {
            for (std::size_t i = 0; i < count; ++i) {
                BoneWeight w;
                double sum = 0;
                for (int k = 0; k < 4; ++k) {
                    const double joint = values[i * 4 + static_cast<std::size_t>(k)];
                    const double weight = weights[i * 4 + static_cast<std::size_t>(k)];
                    // Joints are positions in the skin's joint list, not node indices. Make fills
                    // the renderer's bones in that same order, so the range checked here is the
                    // range of that list.
                    if (joint < 0 || joint >= bones) {
                        c.Fail(fmt::format("vertex {} names joint {} of a skin of {}", i, joint, bones));
                        return nullptr;
                    }
                    w.boneIndex[k] = static_cast<int>(joint);
                    w.weight[k] = static_cast<float>(weight);
                    sum += weight;
                }
                // Scales the four weights to a sum of 1: 0.5, 0.5, 0.5, 0.5 sums to 2 and becomes
                // 0.25 each. A vertex whose weights are all zero is left so, which avoids dividing
                // by zero.
                if (sum > 0)
                    for (float& weight : w.weight)
                        weight = static_cast<float>(weight / sum);
                mesh->boneWeights.push_back(w);
            }
        }
        // A failed attribute only returned false above, so the error is checked here, before more
        // of the skin is read.
        if (!c.error.empty()) return nullptr;
        // One matrix a joint, in joint order. Surplus matrices are passed over, too few are an
        // error, and a skin without any gets identities. They are mirrored on both sides because
        // mesh space and joint space both change.
        if (skin->inverseBindMatrices >= 0) {
            if (!ReadAccessor(c, skin->inverseBindMatrices, values, n)) return nullptr;
            if (n != 16 || values.size() < static_cast<std::size_t>(bones) * 16) {
                c.Fail("a skin's inverse bind matrices do not fit its joints");
                return nullptr;
            }
            for (int b = 0; b < bones; ++b)
                mesh->bindposes.push_back(Mirrored(&values[static_cast<std::size_t>(b) * 16]));
        } else {
            mesh->bindposes.assign(static_cast<std::size_t>(bones), Matrix4x4::identity);
        }
    }
    // Catches a failed normal, UV or colour attribute on a mesh without a skin, which skips the
    // check above.
    if (!c.error.empty()) return nullptr;

    std::vector<double> indices;
    // Without indices the vertices are used in stored order, so each three in a row make a
    // triangle.
    if (p.indices >= 0) {
        if (!ReadAccessor(c, p.indices, indices, n)) return nullptr;
        if (n != 1) {
            c.Fail("indices are not scalars");
            return nullptr;
        }
    } else {
        for (std::size_t i = 0; i < count; ++i)
            indices.push_back(static_cast<double>(i));
    }
    if (indices.size() % 3 != 0) {
        c.Fail("a triangle list whose length is not a multiple of 3");
        return nullptr;
    }
    // Done before the triangles are written, so every stored index points at a vertex and the cast
    // to int below starts from a checked value.
    for (double index : indices)
        if (index < 0 || index >= static_cast<double>(count)) {
            c.Fail(fmt::format("index {} past the {} vertices", index, count));
            return nullptr;
        }
    // Mirroring turns the winding round: a, b, c becomes a, c, b.
    for (std::size_t t = 0; t < indices.size(); t += 3)
        for (std::size_t k : {t, t + 2, t + 1})
            mesh->triangles.push_back(static_cast<int>(indices[k]));
    mesh->RecalculateBounds();
    return mesh;
}

// Percent escapes of a URI path decoded.
std::string DecodeUri(const std::string& uri) {
    std::string out;
    for (std::size_t i = 0; i < uri.size(); ++i) {
        // "a%20b.png" becomes "a b.png". A percent sign without two hex digits after it is kept as
        // it stands, and testing the digits first keeps stoi from throwing.
        if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(uri[i]);
        }
    }
    return out;
}

// Never returns null: a texture whose source is out of range comes back blank, and its material
// still refers to it by key.
std::unique_ptr<Texture> BuildTexture(Context& c, const tinygltf::Texture& t, const std::string& modelPath) {
    auto texture = std::make_unique<Texture>();
    if (t.source < 0 || t.source >= static_cast<int>(c.model.images.size())) return texture;
    const tinygltf::Image& image = c.model.images[static_cast<std::size_t>(t.source)];
    // tinygltf gives an undecoded image the size -1, which becomes 0 here.
    texture->width = std::max(image.width, 0);
    texture->height = std::max(image.height, 0);
    // An image without a uri or with a data: uri gets no file and is reported as ignored. Other
    // uris are relative to the model's folder: "../tex/a%20b.png" beside models/car/car.gltf gives
    // models/tex/a b.png.
    if (image.uri.empty() || image.uri.rfind("data:", 0) == 0)
        c.Ignore("embedded images");
    else
        texture->file = (std::filesystem::path(modelPath).parent_path() / DecodeUri(image.uri))
                            .lexically_normal()
                            .generic_string();
    return texture;
}

// Properties the file leaves out or sets to nothing useful are not written, so the material keeps
// its own defaults. An empty textureKey means no texture.
std::unique_ptr<Material> BuildMaterial(Context& c, const tinygltf::Material& gm,
                                        const std::string& textureKey) {
    auto m = std::make_unique<Material>();
    const auto& pbr = gm.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
        m->SetColor("_BaseColor", Color(static_cast<float>(pbr.baseColorFactor[0]),
                                        static_cast<float>(pbr.baseColorFactor[1]),
                                        static_cast<float>(pbr.baseColorFactor[2]),
                                        static_cast<float>(pbr.baseColorFactor[3])));
    // Stores a key, not a pointer, so it must be spelled exactly as the key under which
    // MaterialFor adds the texture.
    if (!textureKey.empty()) m->mainTexture.SetKey(textureKey);
    // glTF's default emission is black, so the property is set only when some channel is above
    // zero.
    if (gm.emissiveFactor.size() == 3 &&
        (gm.emissiveFactor[0] > 0 || gm.emissiveFactor[1] > 0 || gm.emissiveFactor[2] > 0))
        m->SetColor("_EmissionColor",
                    Color(static_cast<float>(gm.emissiveFactor[0]), static_cast<float>(gm.emissiveFactor[1]),
                          static_cast<float>(gm.emissiveFactor[2]), 1));
    // Blending sets both the property and the keyword. A masked material is built like an opaque
    // one and noted.
    if (gm.alphaMode == "BLEND") {
        m->SetFloat("_Surface", 1);
        m->EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
    } else if (gm.alphaMode == "MASK") {
        c.Ignore("alpha masks");
    }
    return m;
}

// tinygltf calls this for image data it has loaded. Returning true without decoding lets the load
// go on, whereas false would make it fail.
bool NoImageDecoding(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*,
                     int, void*) {
    return true; // images keep their uri; the renderer reads the files
}

// The model read and planned; nothing is made until everything checked.
class ModelBuilder {
public:
    // The model and the entry are kept by reference and must stay alive until Build returns.
    ModelBuilder(const tinygltf::Model& model, const CatalogEntry& entry)
        : c{model, entry.file.string(), {}, {}}, entry(entry) {}

    // Meant for one call on each builder: Make moves the planned meshes out, so a second run would
    // have none to hand over.
    GameObject* Build(Scene& scene, Transform* parent, std::string& error) {
        if (!Plan()) {
            error = fmt::format("{}: {}", c.source, c.error);
            return nullptr;
        }
        GameObject* root = Make(scene, parent);
        // Read only after Make, because materials and textures are built there and add their own
        // entries, such as alpha masks and embedded images.
        if (!c.ignored.empty()) {
            std::string list;
            for (const std::string& what : c.ignored)
                list += (list.empty() ? "" : ", ") + what;
            Log::Warning(fmt::format("{}: ignored {}", c.source, list));
        }
        return root;
    }

private:
    // One node of the scene with the meshes it shows. A mesh with a single primitive sits on the
    // node's own object, and one with several gets a child object for each primitive kept.
    struct PlannedNode {
        int node = -1;
        int parent = -1;                                // into nodes; -1 under the root
        std::vector<std::pair<std::string, int>> parts; // object name (empty: the node itself), mesh slot
    };

    bool Plan() {
        const tinygltf::Model& m = c.model;
        if (!m.animations.empty()) c.Ignore("animations");
        if (!m.cameras.empty()) c.Ignore("cameras");
        for (const std::string& extension : m.extensionsUsed)
            c.Ignore("extension " + extension);
        std::vector<int> roots;
        // An unset or out-of-range default scene falls back to the first. A file without scenes
        // starts from the nodes that no other node lists as a child.
        if (!m.scenes.empty()) {
            const int s = m.defaultScene >= 0 && m.defaultScene < static_cast<int>(m.scenes.size())
                              ? m.defaultScene
                              : 0;
            roots = m.scenes[static_cast<std::size_t>(s)].nodes;
        } else {
            std::vector<bool> child(m.nodes.size());
            for (const tinygltf::Node& n : m.nodes)
                for (int k : n.children)
                    if (k >= 0 && k < static_cast<int>(child.size()))
                        child[static_cast<std::size_t>(k)] = true;
            for (std::size_t i = 0; i < m.nodes.size(); ++i)
                if (!child[i]) roots.push_back(static_cast<int>(i));
        }
        // Must be sized before the walk, since PlanNode both tests and fills it.
        nodeSlot.assign(m.nodes.size(), -1);
        for (int r : roots)
            if (!PlanNode(r, -1)) return false;
        // Waits until the whole graph is walked, as a joint may lie in any branch. Make looks
        // joints up without testing them and relies on this check, which covers every skin, even
        // one no node uses.
        for (std::size_t i = 0; i < m.skins.size(); ++i)
            for (int joint : m.skins[i].joints)
                if (joint < 0 || joint >= static_cast<int>(nodeSlot.size()) ||
                    nodeSlot[static_cast<std::size_t>(joint)] < 0)
                    return c.Fail(fmt::format("skin {} names node {} outside the scene", i, joint));
        return true;
    }

    bool PlanNode(int index, int parent) {
        const tinygltf::Model& m = c.model;
        if (index < 0 || index >= static_cast<int>(m.nodes.size()))
            return c.Fail(fmt::format("no node {}", index));
        // glTF nodes form a tree. The slot is recorded before the children are visited, so a loop
        // leading back to this node stops here and does not recurse forever.
        if (nodeSlot[static_cast<std::size_t>(index)] >= 0)
            return c.Fail(fmt::format("node {} is reached twice", index));
        const tinygltf::Node& n = m.nodes[static_cast<std::size_t>(index)];
        if (n.camera >= 0) c.Ignore("cameras");
        if (!n.weights.empty()) c.Ignore("morph targets");
        // The slot is the place the node takes when it is pushed further down. Nothing in between
        // may add to nodes, or parent and nodeSlot would point at the wrong entry.
        const int slot = static_cast<int>(nodes.size());
        nodeSlot[static_cast<std::size_t>(index)] = slot;
        PlannedNode planned;
        planned.node = index;
        planned.parent = parent;
        // A skin of -1 passes the upper-bound test below and means the mesh is not skinned.
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(m.meshes.size()))
                return c.Fail(fmt::format("node {} names no mesh {}", index, n.mesh));
            if (n.skin >= static_cast<int>(m.skins.size()))
                return c.Fail(fmt::format("node {} names no skin {}", index, n.skin));
            const tinygltf::Mesh& mesh = m.meshes[static_cast<std::size_t>(n.mesh)];
            for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
                const int meshSlot = MeshFor(n.mesh, static_cast<int>(p), n.skin);
                // -1 stands for two cases: with an error set the plan fails, without one the
                // primitive was merely skipped.
                if (meshSlot < 0) {
                    if (!c.error.empty()) return false;
                    continue;
                }
                // The name depends on how many primitives the mesh has, not on how many were kept.
                // If Body has two and the first is skipped, the other is still Body_1.
                planned.parts.emplace_back(
                    mesh.primitives.size() == 1 ? std::string() : fmt::format("{}_{}", NodeName(index), p),
                    meshSlot);
            }
        }
        // Pushed before its children, so a parent comes before its descendants. If node 5 has
        // children 2 and 7, the list is 5, 2, 7 and both children have parent 0. Make needs this
        // order to find the parent's object already created.
        nodes.push_back(std::move(planned));
        for (int child : n.children)
            if (!PlanNode(child, slot)) return false;
        return true;
    }

    // The engine mesh of one primitive with one skin, built once.
    int MeshFor(int mesh, int primitive, int skin) {
        // The skin is part of the identity because bone weights are checked against it and bind
        // poses come from it. Nodes sharing mesh and skin share one engine mesh.
        const auto id = std::make_tuple(mesh, primitive, skin);
        if (auto it = meshIds.find(id); it != meshIds.end()) return it->second;
        const tinygltf::Primitive& p =
            c.model.meshes[static_cast<std::size_t>(mesh)].primitives[static_cast<std::size_t>(primitive)];
        const tinygltf::Skin* s = skin >= 0 ? &c.model.skins[static_cast<std::size_t>(skin)] : nullptr;
        std::unique_ptr<Mesh> built = BuildMesh(c, p, s);
        // The -1 is remembered too, so a skipped primitive is not tried again for the next node.
        if (!built) return meshIds[id] = -1;
        // Only the upper bound is tested: a negative index means no material and leads MaterialFor
        // to its default one.
        if (p.material >= static_cast<int>(c.model.materials.size())) {
            c.Fail(fmt::format("mesh {} names no material {}", mesh, p.material));
            return -1;
        }
        // Mesh 2, primitive 0 with skin 1 gives a key ending in "#mesh2.0 skin1", so each planned
        // mesh of a model has its own key.
        meshes.push_back({std::move(built), p.material,
                          fmt::format("{}#mesh{}.{}{}", entry.key, mesh, primitive,
                                      skin >= 0 ? fmt::format(" skin{}", skin) : "")});
        return meshIds[id] = static_cast<int>(meshes.size()) - 1;
    }

    // Unnamed nodes are called by index, such as Node4.
    std::string NodeName(int index) const {
        const std::string& name = c.model.nodes[static_cast<std::size_t>(index)].name;
        return name.empty() ? fmt::format("Node{}", index) : name;
    }

    // Builds each material on first use and adds it to Assets. Meshes without a material share a
    // single default under index -1.
    Material* MaterialFor(int index) {
        if (auto it = materials.find(index); it != materials.end()) return it->second;
        std::unique_ptr<Material> m;
        if (index < 0) {
            m = std::make_unique<Material>();
        } else {
            const tinygltf::Material& gm = c.model.materials[static_cast<std::size_t>(index)];
            std::string textureKey;
            const int t = gm.pbrMetallicRoughness.baseColorTexture.index;
            if (t >= 0 && t < static_cast<int>(c.model.textures.size())) {
                textureKey = fmt::format("{}#texture{}", entry.key, t);
                // Several materials may use one texture. insert reports true only the first time,
                // so the texture is added once while each material gets the key.
                if (textures.insert(t).second)
                    Assets::Add(textureKey,
                                BuildTexture(c, c.model.textures[static_cast<std::size_t>(t)], entry.path));
            }
            m = BuildMaterial(c, gm, textureKey);
        }
        const std::string key =
            index < 0 ? entry.key + "#material" : fmt::format("{}#material{}", entry.key, index);
        // Ownership passes to Assets, so the pointer kept and returned is the one Add gives back;
        // m is empty after the move.
        auto* made = static_cast<Material*>(Assets::Add(key, std::move(m)));
        materials[index] = made;
        return made;
    }

    void SetPose(Transform* t, const tinygltf::Node& n) {
        // A matrix takes precedence over separate translation, rotation and scale. It is split up
        // by its first three columns, the node's axes, whose lengths are the scale.
        if (n.matrix.size() == 16) {
            const Matrix4x4 m = Mirrored(n.matrix.data());
            const Vector3 x(m(0, 0), m(1, 0), m(2, 0)), y(m(0, 1), m(1, 1), m(2, 1)),
                z(m(0, 2), m(1, 2), m(2, 2));
            Vector3 scale(x.magnitude(), y.magnitude(), z.magnitude());
            // A negative triple product means the matrix reflects, which a rotation cannot
            // express, so the sign goes to the x scale. For diag(-2, 1, 1) the product is -2,
            // giving scale (-2, 1, 1). The rotation comes from z and y alone, so it is the
            // identity here.
            if (Vector3::Dot(Vector3::Cross(x, y), z) < 0) scale.x = -scale.x;
            t->SetLocalPosition(Vector3(m(0, 3), m(1, 3), m(2, 3)));
            // Guards the divisions: an axis flattened to zero length has no direction, and the
            // rotation is then left untouched.
            if (scale.y > 0 && scale.z > 0)
                t->SetLocalRotation(Quaternion::LookRotation(z / scale.z, y / scale.y));
            t->SetLocalScale(scale);
            return;
        }
        if (n.translation.size() == 3) t->SetLocalPosition(Point(n.translation.data()));
        if (n.rotation.size() == 4) t->SetLocalRotation(Rotation(n.rotation.data()).normalized());
        // Scale is not mirrored, because the two sign changes cancel on the diagonal of a matrix.
        if (n.scale.size() == 3)
            t->SetLocalScale(Vector3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                     static_cast<float>(n.scale[2])));
    }

    // Works in three steps: all node objects, then all meshes, then the renderers. Renderers come
    // last because a skin's bones may belong to nodes later in the list.
    GameObject* Make(Scene& scene, Transform* parent) {
        Engine& engine = Engine::Get();
        // An extra object named after the file stands above the model's own root nodes, so a file
        // with several roots still returns one object.
        GameObject* root = engine.CreateObject(entry.file.stem().string(), &scene);
        if (parent) root->transform()->SetParent(parent, false);
        std::vector<GameObject*> made;
        for (const PlannedNode& p : nodes) {
            GameObject* go = engine.CreateObject(NodeName(p.node), &scene);
            SetPose(go->transform(), c.model.nodes[static_cast<std::size_t>(p.node)]);
            go->transform()->SetParent(p.parent < 0 ? root->transform()
                                                    : made[static_cast<std::size_t>(p.parent)]->transform(),
                                       false);
            made.push_back(go);
        }
        std::vector<Mesh*> assets;
        // The list matches meshes place for place, so a mesh slot works for both. Only the mesh is
        // moved out, and the material index is still read below.
        for (PlannedMesh& m : meshes)
            assets.push_back(static_cast<Mesh*>(Assets::Add(m.key, std::move(m.mesh))));
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const tinygltf::Node& n = c.model.nodes[static_cast<std::size_t>(nodes[i].node)];
            for (const auto& [name, slot] : nodes[i].parts) {
                GameObject* holder = made[i];
                if (!name.empty()) {
                    holder = engine.CreateObject(name, &scene);
                    holder->transform()->SetParent(made[i]->transform(), false);
                }
                Mesh* mesh = assets[static_cast<std::size_t>(slot)];
                Material* material = MaterialFor(meshes[static_cast<std::size_t>(slot)].material);
                if (n.skin >= 0) {
                    const tinygltf::Skin& skin = c.model.skins[static_cast<std::size_t>(n.skin)];
                    auto* r = holder->AddComponent<SkinnedMeshRenderer>();
                    r->SetSharedMesh(mesh);
                    r->SetSharedMaterial(material);
                    // The order must stay that of skin.joints: the vertices' bone indices and the
                    // bind poses both count along it.
                    for (int joint : skin.joints)
                        r->bones.emplace_back(
                            made[static_cast<std::size_t>(nodeSlot[static_cast<std::size_t>(joint)])]
                                ->transform());
                    // The skeleton node is optional and not checked by Plan, so it is used only if
                    // it lies in the scene. Otherwise the first joint serves, and a skin with no
                    // joints leaves the root bone unset.
                    const int rootNode = skin.skeleton >= 0 &&
                                                 skin.skeleton < static_cast<int>(nodeSlot.size()) &&
                                                 nodeSlot[static_cast<std::size_t>(skin.skeleton)] >= 0
                                             ? skin.skeleton
                                             : (skin.joints.empty() ? -1 : skin.joints[0]);
                    if (rootNode >= 0)
                        r->rootBone =
                            made[static_cast<std::size_t>(nodeSlot[static_cast<std::size_t>(rootNode)])]
                                ->transform();
                } else {
                    holder->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
                    holder->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
                }
            }
        }
        return root;
    }

    // A converted mesh waiting for Make. The planner owns it until then, so a failed plan frees it
    // with the builder.
    struct PlannedMesh {
        std::unique_ptr<Mesh> mesh;
        int material = -1;
        std::string key;
    };

    Context c;
    const CatalogEntry& entry;
    std::vector<PlannedNode> nodes;
    std::vector<int> nodeSlot; // node index to its place in `nodes`; -1 outside the scene
    // Mesh, primitive and skin index to a place in `meshes`; -1 for a primitive that was skipped.
    std::map<std::tuple<int, int, int>, int> meshIds;
    std::vector<PlannedMesh> meshes;
    std::map<int, Material*> materials;
    // Texture indices already added to Assets.
    std::set<int> textures;
};

// Runs during static initialisation for its side effect. Nothing reads the variable, hence the
// attribute.
[[maybe_unused]] const bool registered = [] {
    Templates::SetBuilder(".gltf", &GltfModel::Build);
    Templates::SetBuilder(".glb", &GltfModel::Build);
    return true;
}();

} // namespace

GameObject* GltfModel::Build(const CatalogEntry& entry, Scene& scene, Transform* parent, std::string& error) {
    tinygltf::TinyGLTF loader;
    // Has to be set before loading, as the loader calls it while parsing.
    loader.SetImageLoader(&NoImageDecoding, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    const std::string file = entry.file.string();
    // Lower-cased so that a file ending in .GLB is still read as binary. Any other extension is
    // read as JSON text. The cast to unsigned char is needed because tolower is undefined for
    // negative values.
    std::string extension = entry.file.extension().string();
    for (char& ch : extension)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool binary = extension == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, file);
    if (!ok) {
        // Loader messages may end in line breaks, which would split the single-line error. With no
        // message left, a general one is used.
        while (!err.empty() && (err.back() == '\n' || err.back() == ' '))
            err.pop_back();
        error = fmt::format("{}: {}", file, err.empty() ? "not a glTF model" : err);
        return nullptr;
    }
    // The model is a local that the builder only refers to, so planning and making both finish
    // within this statement.
    return ModelBuilder(model, entry).Build(scene, parent, error);
}

} // namespace engine
