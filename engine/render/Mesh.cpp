/*
 * Generates the built-in primitive meshes, moves meshes through an Archive and resolves mesh keys.
 * A primitive is built on its first request and then shared from a static cache, which owns it
 * until a reset clears it, so pointers to it must not outlive that reset. The bounds are derived
 * from the vertices and are not stored in documents: reading recomputes them, while code that
 * edits the vertices has to call RecalculateBounds itself.
 */
#include "engine/render/Mesh.h"

#include "engine/content/Archive.h"
#include "engine/content/Assets.h"
#include "engine/core/StaticReset.h"

#include <algorithm>
#include <fmt/format.h>
#include <map>

namespace engine {

REGISTER_DATA_ASSET(Mesh);

namespace {

std::map<std::string, std::unique_ptr<Mesh>>& BuiltinMeshes() {
    static std::map<std::string, std::unique_ptr<Mesh>> meshes;
    return meshes;
}
// Tests may change a built-in mesh; each starts from fresh ones.
const StaticReset resetBuiltins([] { BuiltinMeshes().clear(); });

// `right` and `up` are half extents, so (0.5, 0, 0) gives a side one unit long. Each call adds its
// own four vertices, which lets a cube's faces keep separate flat normals.
void AddQuad(Mesh& m, Vector3 center, Vector3 right, Vector3 up) {
    // Taken before the pushes: it moves the local indices 0 to 3 past the vertices already there,
    // so a cube's second face starts at 4.
    const int base = m.vertexCount();
    const Vector3 normal = Vector3::Cross(up, right).normalized(); // left-handed: faces -forward for a quad
    const Vector3 corners[4] = {center - right - up, center + right - up, center - right + up,
                                center + right + up};
    const Vector2 uvs[4] = {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1)};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(normal);
        m.uv.push_back(uvs[i]);
    }
    // Both triangles share the diagonal 0-3 and run clockwise seen from the side the normal points
    // to.
    for (int i : {0, 3, 1, 3, 0, 2})
        m.triangles.push_back(base + i);
}

// Latitude-longitude rings; a capsule stretches the two halves apart by `stretch`.
void BuildRound(Mesh& m, float radius, float stretch, int rings = 8, int segments = 12) {
    for (int r = 0; r <= rings; ++r) {
        const float polar = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        const float y = Mathf::Cos(polar) * radius, ring = Mathf::Sin(polar) * radius;
        // With 8 rings, rows 0 to 4 move up and rows 5 to 8 down, so the band between rows 4 and 5
        // becomes the capsule's side wall.
        const float offset = r <= rings / 2 ? stretch : -stretch;
        // Runs to `segments` inclusive: the last column repeats the first position with u = 1
        // instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float az = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n(Mathf::Cos(az) * ring, y, Mathf::Sin(az) * ring);
            m.vertices.push_back(n + Vector3(0, offset, 0));
            // Taken before the offset is added, so stretching leaves the normals of a sphere.
            m.normals.push_back(n.normalized());
            m.uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                              1 - static_cast<float>(r) / static_cast<float>(rings));
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * row + s, b = a + row;
            for (int i : {a, a + 1, b, a + 1, b + 1, b})
                m.triangles.push_back(i);
        }
}

std::unique_ptr<Mesh> Build(PrimitiveType type) {
    auto m = std::make_unique<Mesh>();
    m->SetName(Mesh::PrimitiveName(type));
    switch (type) {
    case PrimitiveType::Cube:
        AddQuad(*m, Vector3(0, 0, -0.5f), Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0));
        AddQuad(*m, Vector3(0, 0, 0.5f), Vector3(-0.5f, 0, 0), Vector3(0, 0.5f, 0));
        AddQuad(*m, Vector3(0.5f, 0, 0), Vector3(0, 0, 0.5f), Vector3(0, 0.5f, 0));
        AddQuad(*m, Vector3(-0.5f, 0, 0), Vector3(0, 0, -0.5f), Vector3(0, 0.5f, 0));
        AddQuad(*m, Vector3(0, 0.5f, 0), Vector3(0.5f, 0, 0), Vector3(0, 0, 0.5f));
        AddQuad(*m, Vector3(0, -0.5f, 0), Vector3(0.5f, 0, 0), Vector3(0, 0, -0.5f));
        break;
    case PrimitiveType::Sphere:
        BuildRound(*m, 0.5f, 0);
        break;
    case PrimitiveType::Capsule:
        BuildRound(*m, 0.5f, 0.5f);
        break;
    case PrimitiveType::Cylinder:
        BuildRound(*m, 0.5f, 1.0f, 2, 12); // a coarse stand-in: two caps stretched one unit apart
        break;
    case PrimitiveType::Plane: // 10 x 10 units facing up
        AddQuad(*m, Vector3::zero, Vector3(5, 0, 0), Vector3(0, 0, 5));
        break;
    case PrimitiveType::Quad: // 1 x 1 unit facing -z
        AddQuad(*m, Vector3::zero, Vector3(0.5f, 0, 0), Vector3(0, 0.5f, 0));
        break;
    }
    m->RecalculateBounds();
    return m;
}

} // namespace

namespace {

// A fixed-size array as a JSON array of exactly its length.
template <class T, std::size_t N> void VisitArray(Archive& a, const char* name, T (&values)[N]) {
    // Reading goes into a copy, so a list of the wrong length fails and leaves `values` as it was.
    std::vector<T> list(values, values + N);
    a(name, list);
    if (!a.IsReading() || a.Failed()) return;
    if (list.size() != N) return a.Fail(fmt::format("{} needs {} numbers", name, N));
    std::copy(list.begin(), list.end(), values);
}

template <class T> void VisitIfAny(Archive& a, const char* name, std::vector<T>& list) {
    // Only writing skips an empty list; reading has to visit the field to find out whether the
    // document has it.
    if (a.IsWriting() && list.empty()) return;
    a(name, list);
}

} // namespace

void BoneWeight::Visit(Archive& a) {
    VisitArray(a, "boneIndex", boneIndex);
    VisitArray(a, "weight", weight);
}

void Mesh::Visit(Archive& a) {
    a("vertices", vertices);
    a("normals", normals);
    a("uv", uv);
    a("triangles", triangles);
    VisitIfAny(a, "colors", colors);
    VisitIfAny(a, "boneWeights", boneWeights);
    if (!a.IsWriting() || !bindposes.empty()) {
        std::vector<std::vector<float>> poses;
        for (const Matrix4x4& m : bindposes)
            poses.emplace_back(m.values, m.values + 16);
        a("bindposes", poses);
        if (a.IsReading() && !a.Failed()) {
            // Filled apart and moved in at the end: if the second pose has 12 numbers, the read
            // fails at bindposes[1] and the old bind poses stay.
            std::vector<Matrix4x4> read(poses.size());
            for (std::size_t i = 0; i < poses.size(); ++i) {
                if (poses[i].size() != 16) return a.Fail(fmt::format("bindposes[{}] needs 16 numbers", i));
                std::copy(poses[i].begin(), poses[i].end(), read[i].values);
            }
            bindposes = std::move(read);
        }
    }
    if (a.IsReading()) RecalculateBounds();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        meshBounds = Bounds();
        return;
    }
    // Starts as a point at the first vertex so that the origin is not drawn in: vertices at x = 5
    // and x = 7 span 5 to 7, not 0 to 7.
    meshBounds = Bounds(vertices[0], Vector3::zero);
    for (const Vector3& v : vertices)
        meshBounds.Encapsulate(v);
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
    colors.clear();
    boneWeights.clear();
    bindposes.clear();
    meshBounds = Bounds();
}

// The caller owns the copy. A new per-vertex list has to be added here, in Clear and in Visit.
std::unique_ptr<Mesh> Mesh::Clone() const {
    auto m = std::make_unique<Mesh>();
    m->SetName(name() + " Instance");
    m->vertices = vertices;
    m->normals = normals;
    m->uv = uv;
    m->triangles = triangles;
    m->colors = colors;
    m->boneWeights = boneWeights;
    m->bindposes = bindposes;
    m->meshBounds = meshBounds;
    return m;
}

const char* Mesh::PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "";
}

Mesh* Mesh::Primitive(PrimitiveType type) {
    auto& meshes = BuiltinMeshes();
    auto& slot = meshes[PrimitiveName(type)];
    // The lookup creates an empty entry, so this builds once; later callers get the same object,
    // and a change to it shows for all of them.
    if (!slot) slot = Build(type);
    return slot.get();
}

Mesh* Mesh::Builtin(const std::string& name) {
    // Names match exactly, so "cube" finds nothing. A new primitive needs an entry here as well as
    // in PrimitiveName and Build.
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder,
                            PrimitiveType::Cube, PrimitiveType::Plane, PrimitiveType::Quad})
        if (name == PrimitiveName(t)) return Primitive(t);
    return nullptr;
}

Mesh* AssetLoader<Mesh>::Load(const std::string& key) {
    if (Mesh* builtin = Mesh::Builtin(key)) return builtin;
    return Assets::Load<Mesh>(key);
}

} // namespace engine
