#pragma once
// Scene and template documents:
//
//   {"objects": [{"id": 1, "name": "Root", "tag": "Untagged", "layer": 0, "active": true, "parent": 0,
//                 "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//                 "components": [{"type": "TimerSystem", "id": 10, "enabled": true, "fields": {...}}]}]}
//
// Omitted members take these defaults (name "GameObject"). Poses are local to the parent; "rotation" is
// in euler degrees. "parent" 0 or absent makes a root. Object ids are required, component ids only where
// something refers to the component; ids are unique in the document. Fields refer to objects and
// components of the same document with {"ref": ID} (an object id where a Transform is wanted names the
// object's transform). A template has exactly one root object.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class Documents {
public:
    // The scene builder: builds the scene document `key` into `scene`, inside the caller's batch. Throws
    // std::runtime_error with a message naming the file, object and field, having created nothing.
    static void BuildScene(Scene& scene, const std::string& key);
    // Installs BuildScene with SceneManager::SetBuilder.
    static void InstallSceneBuilder();

    // Writes the objects (each with its subtree) as a document. A reference to an object outside them
    // is written as null; components without a registered type are left out (with a warning).
    static nlohmann::ordered_json Write(const std::vector<GameObject*>& roots);
};

} // namespace engine
