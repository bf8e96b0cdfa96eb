/*
 * Saves and loads the settings of a navigation surface and turns its geometry into world-space
 * triangles. CollectTriangles picks the cube or the object's mesh, transforms its vertices and
 * appends the usable triangles to arrays the caller may share between several surfaces.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/content/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <cmath>

namespace engine {

REGISTER_COMPONENT(NavMeshSurface);

void NavMeshSurface::Visit(Archive& a) {
    a("kind", kind);
    a("source", source);
    a("center", center);
    a("size", size);
}

bool NavMeshSurface::CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const {
    const Mesh* mesh = nullptr;
    if (source == NavMeshSurfaceSource::Box) {
        mesh = Mesh::Primitive(PrimitiveType::Cube);
    } else if (const MeshFilter* filter = GetComponent<MeshFilter>()) {
        mesh = filter->sharedMesh();
    }
    if (!mesh) return false;

    Matrix4x4 toWorld = transform()->localToWorldMatrix();
    // The box is placed in local space first and then follows the object's own transform.
    if (source == NavMeshSurfaceSource::Box)
        toWorld = toWorld * Matrix4x4::TRS(center, Quaternion::identity, size);
    // A mirroring transform turns the faces inside out; swapping two corners keeps their fronts.
    const bool mirrored = toWorld.determinant() < 0;

    // Mesh indices are shifted by what the array already holds: with 8 vertices present, index 2
    // is stored as 10. Every vertex is appended, even those of skipped triangles, so the shift
    // stays right.
    const int base = static_cast<int>(vertices.size());
    for (const Vector3& v : mesh->vertices)
        vertices.push_back(toWorld.MultiplyPoint3x4(v));
    const int count = mesh->vertexCount();
    const auto& tris = mesh->triangles;
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        // Must precede the lookups below, which would read outside this mesh's vertices.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        const Vector3& pa = vertices[base + a];
        const Vector3& pb = vertices[base + b];
        const Vector3& pc = vertices[base + c];
        bool finite = true;
        for (const Vector3* p : {&pa, &pb, &pc})
            finite = finite && std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
        if (!finite) continue;
        if (mirrored) std::swap(b, c);
        triangles.push_back(base + a);
        triangles.push_back(base + b);
        triangles.push_back(base + c);
    }
    return true;
}

} // namespace engine
