#pragma once
// Inside the content module: scene and template documents checked, planned into detached objects, then
// built into the world. Loading is atomic: everything that can fail happens before the first object is
// created.
#include "engine/content/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace engine::content_detail {

// An object's own members.
struct ObjectHeader {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1; // index of the parent in the list; -1 for a root
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one;
};

struct DocComponent {
    std::string type;
    std::int64_t id = 0; // 0: nothing can refer to it
    bool enabled = true;
    const nlohmann::ordered_json* fields = nullptr; // into ParsedDocument::json; null when absent
};

struct DocObject {
    std::int64_t id = 0;
    ObjectHeader header;
    std::vector<DocComponent> components;
};

// A document checked for everything but its components' fields (read when it is planned).
struct ParsedDocument {
    std::string source; // the file, for messages
    nlohmann::ordered_json json;
    std::vector<DocObject> objects;
    int root = -1; // templates: the root object

    ParsedDocument() = default;
    ParsedDocument(const ParsedDocument&) = delete;
    ParsedDocument& operator=(const ParsedDocument&) = delete;
};

// Reads and checks a document file: JSON, ids, parents, component types, object members.
std::shared_ptr<const ParsedDocument> ReadDocument(const std::filesystem::path& file, bool isTemplate,
                                                   std::string* error);
// Checks doc.json and fills doc.objects.
bool CheckDocument(ParsedDocument& doc, bool isTemplate, std::string* error);

struct PlannedObject {
    ObjectHeader header;
    std::vector<std::unique_ptr<Component>> components;
};

// A reference bound once the objects exist: to an object (or its transform) or to a component.
struct Fixup {
    RefField field;
    int object = -1;
    Component* component = nullptr;
};

// Objects and detached components with their fields read; nothing of it is in the world.
struct BuildPlan {
    std::vector<PlannedObject> objects;
    std::vector<Fixup> fixups;
};

// Makes the components and reads their fields; an error names the file, object, component and field.
bool PlanDocument(const ParsedDocument& doc, BuildPlan& plan, std::string* error);

// The steps of building a plan, in this order, inside Engine::BeginBatch/EndBatch. Roots go under
// `parent` when one is given. The returned objects follow the plan's order.
std::vector<GameObject*> CreateObjects(BuildPlan& plan, Scene* scene, Transform* parent);
void BindFixups(BuildPlan& plan, const std::vector<GameObject*>& made);
void AttachComponents(BuildPlan& plan, const std::vector<GameObject*>& made);
std::vector<GameObject*> Materialize(BuildPlan& plan, Scene* scene, Transform* parent);

} // namespace engine::content_detail
