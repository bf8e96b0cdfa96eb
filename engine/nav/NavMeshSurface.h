#pragma once
// Marks an object's geometry for the navigation mesh: ground to walk on, or an obstacle to keep out of.
// The geometry is the object's MeshFilter mesh or a box in the object's local space, taken to world
// space when the mesh is baked.
#include "engine/content/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

enum class NavMeshSurfaceKind { Walkable = 0, Obstacle = 1 };
enum class NavMeshSurfaceSource { Mesh = 0, Box = 1 };

class NavMeshSurface : public Component {
public:
    COMPONENT_TYPE(NavMeshSurface)

    NavMeshSurfaceKind kind = NavMeshSurfaceKind::Walkable;
    NavMeshSurfaceSource source = NavMeshSurfaceSource::Mesh;
    Vector3 center = Vector3::zero; // the box, in local space
    Vector3 size = Vector3::one;

    void Visit(Archive& a) override;

    // Appends this surface's world-space triangles (three indices each, clockwise seen from the front).
    // False when it has none: a mesh source without a mesh.
    bool CollectTriangles(std::vector<Vector3>& vertices, std::vector<int>& triangles) const;
};

} // namespace engine
