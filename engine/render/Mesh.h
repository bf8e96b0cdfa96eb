#pragma once
// Triangle meshes: an asset of vertices and triangles, and the built-in primitives by name.
#include "engine/content/AssetRef.h"
#include "engine/content/DataAsset.h"
#include "engine/content/Registry.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// Up to four bones that move a vertex, with weights that sum to 1.
struct BoneWeight {
    int boneIndex[4] = {0, 0, 0, 0};
    float weight[4] = {0, 0, 0, 0};

    void Visit(Archive& a); // {"boneIndex": [4 ints], "weight": [4 numbers]}
};

class Mesh : public DataAsset {
public:
    DATA_ASSET_TYPE(Mesh)
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;          // three vertex indices a triangle, clockwise seen from the front
    std::vector<Color> colors;           // one a vertex, or none
    std::vector<BoneWeight> boneWeights; // one a vertex for a skinned mesh, or none
    std::vector<Matrix4x4> bindposes;    // one a bone: mesh space to the bone's space in the bind pose

    // Documents hold colours, bone weights and bind poses (16 numbers, column by column) only when
    // the mesh has them.

    void Visit(Archive& a) override;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    const Bounds& bounds() const { return meshBounds; }
    void RecalculateBounds();
    void Clear();
    std::unique_ptr<Mesh> Clone() const;

    // The shared built-in mesh: "Cube", "Sphere", "Capsule", "Cylinder", "Plane" or "Quad" (null otherwise).
    static Mesh* Builtin(const std::string& name);
    static Mesh* Primitive(PrimitiveType type);
    static const char* PrimitiveName(PrimitiveType type);

private:
    Bounds meshBounds;
};

// Mesh keys name a built-in primitive first, then a catalogue asset.
template <> struct AssetLoader<Mesh> { static Mesh* Load(const std::string& key); };

} // namespace engine
