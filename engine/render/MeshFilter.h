#pragma once
// Holds the mesh a mesh renderer draws: a catalogue key or a built-in primitive name ("Cube", ...).
#include "engine/content/Registry.h"
#include "engine/core/Component.h"
#include "engine/render/AssetSlot.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    COMPONENT_TYPE(MeshFilter)

    Mesh* sharedMesh() const { return slot.get(); }
    void SetSharedMesh(Mesh* m) { slot.Set(m); }
    // This filter's own copy of the mesh, made on first use (an empty mesh when none).
    Mesh* mesh();
    void SetMesh(Mesh* m) { slot.Set(m); }
    void SetMeshKey(std::string key) { slot.SetKey(std::move(key)); }
    // The catalogue key given (empty for a mesh set at run time).
    const std::string& meshKey() const { return slot.key(); }

    void Visit(Archive& a) override { slot.Visit(a, "mesh"); }

private:
    AssetSlot<Mesh> slot;
    std::unique_ptr<Mesh> instance;
};

} // namespace engine
