#pragma once
// glTF 2.0 models (.gltf and .glb) as templates. A catalogue "template" entry whose path names a model is
// built once into a prototype, like a template document, and copied by Instantiate:
//
//   root (named after the file) / the scene's nodes, with their names, poses and children
//
// A node with a mesh gets a MeshFilter and a MeshRenderer, or a SkinnedMeshRenderer when it has a skin
// (bones in joint order, the skeleton node as root bone, else the first joint); a mesh of several
// primitives puts each on a child "<node>_<index>". Meshes, materials and textures are kept as data
// assets under "<key>#mesh<m>.<p>", "<key>#material<i>" and "<key>#texture<i>".
//
// Frames: glTF's +X (the asset's left) becomes the engine's -x, so the asset's front stays +z; triangles
// are reversed to stay clockwise seen from the front, and v of the texture coordinates is flipped
// (glTF's origin is the image's top left). Images are not decoded: a texture keeps its image's file,
// relative to the content root. Alpha mode BLEND gives a transparent material: float "_Surface" 1 and
// keyword "_SURFACE_TYPE_TRANSPARENT".
#include "engine/core/GameObject.h"

#include <string>

namespace engine {

struct CatalogEntry;
class Scene;

class GltfModel {
public:
    // The template builder for .gltf and .glb files (registered with Templates). Answers the root made in
    // `scene` under `parent`, or null with `error` naming the file, having made nothing. Parts it does
    // not read (animations, cameras, morph targets, ...) are named in one warning.
    static GameObject* Build(const CatalogEntry& entry, Scene& scene, Transform* parent, std::string& error);
};

} // namespace engine
