#pragma once
// Copies of templates (by catalogue key) and of live objects with their subtrees. References inside what
// is copied point into the copy; references to anything else stay as they were. The copy's root is named
// after its original with "(Clone)". Creation handlers run once every field of the copy is set; Start
// comes on the next frame as usual. Without a parent the copy goes to the active scene at the original's
// world pose; with one, under it at the original's local pose; a given position and rotation are world
// values. Failures are logged and answer null, having created nothing.
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <concepts>
#include <functional>
#include <string>

namespace engine {

struct CatalogEntry;
class Scene;

GameObject* Instantiate(const std::string& templateKey, Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templateKey, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const AssetRef<GameObject>& templateRef, Transform* parent = nullptr);
GameObject* Instantiate(const AssetRef<GameObject>& templateRef, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
// Clones a live object and its subtree through the fields its components visit.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

namespace content_detail {
// Clones the object of `original`; answers the copy's counterpart of `original`.
Component* InstantiateCopyOf(Component* original, Transform* parent, const Vector3* position,
                             const Quaternion* rotation);
} // namespace content_detail

// Clones the component's object (and subtree); answers the same component of the copy.
template <class T>
requires std::derived_from<T, Component> T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(content_detail::InstantiateCopyOf(original, parent, nullptr, nullptr));
}
template <class T>
requires std::derived_from<T, Component> T*
Instantiate(T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) {
    return static_cast<T*>(content_detail::InstantiateCopyOf(original, parent, &position, &rotation));
}

// Instantiates the template and answers the T on its root.
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const AssetRef<T>& templateRef,
                                                        Transform* parent = nullptr) {
    GameObject* copy = Instantiate(templateRef.key(), parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}
template <class T>
requires std::derived_from<T, Component> T* Instantiate(const AssetRef<T>& templateRef,
                                                        const Vector3& position, const Quaternion& rotation,
                                                        Transform* parent = nullptr) {
    GameObject* copy = Instantiate(templateRef.key(), position, rotation, parent);
    return copy ? copy->GetComponent<T>() : nullptr;
}

class Templates {
public:
    // The template's prototype: built once from the document and kept inactive, out of every scene, so
    // its creation handlers never run and it never updates. Read its values or instantiate it; do not
    // change it. Null, with a logged error, when the template is missing or fails to load.
    static GameObject* Prototype(const std::string& key);
    // Whether `go` belongs to a prototype.
    static bool IsPrototype(const GameObject* go);
    // Forgets parsed templates and destroys the prototypes (static reset).
    static void Clear();

    // Builds a template from a file that is not a document (a model): makes its objects in `scene` under
    // `parent`, inside the caller's batch, and answers the root; or answers null with `error` set, having
    // made nothing.
    using Builder = std::function<GameObject*(const CatalogEntry& entry, Scene& scene, Transform* parent,
                                              std::string& error)>;
    // Template files whose name ends with `extension` (".glb", any case) are built by `builder`.
    static void SetBuilder(const std::string& extension, Builder builder);
};

template <> struct AssetLoader<GameObject> {
    static GameObject* Load(const std::string& key) { return Templates::Prototype(key); }
};

// A template referred to by a component type: the component on the prototype's root.
template <class T>
requires std::derived_from<T, Component>
struct AssetLoader<T> {
    static T* Load(const std::string& key) {
        GameObject* prototype = Templates::Prototype(key);
        return prototype ? prototype->GetComponent<T>() : nullptr;
    }
};

} // namespace engine
