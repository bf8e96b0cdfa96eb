#pragma once
// An engine object: name, tag, layer, active flag, a transform and components.
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object at the root of the active scene.
    static GameObject* Create(std::string name = "New Game Object");
    // Finds an active object by name (the first in creation order).
    static GameObject* Find(const std::string& name);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    ~GameObject() override;

    void SetName(std::string n) override;
    Transform* transform() const { return transformComponent; }
    const std::string& tag() const { return objectTag; }
    void SetTag(std::string t) { objectTag = std::move(t); }
    bool CompareTag(const std::string& t) const { return objectTag == t; }
    int layer() const { return objectLayer; }
    void SetLayer(int l) { objectLayer = l; }

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    Scene* scene() const;

    // A component derived from Transform (a UI rect) added to an object that has a plain Transform
    // takes its place: pose, parent, children and sibling slot carry over, and the plain one is dropped.
    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>();
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds an already built component (content documents build components by type name).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& AllComponents() const { return components; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Component> c);

    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool active = true;
    Scene* ownScene = nullptr; // meaningful on roots; children take their root's scene
    std::size_t worldIndex = 0; // place in the engine's creation-ordered object list
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform()->childCount(); ++i)
        if (auto* t = transform()->GetChild(i)->gameObject()->template GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    auto own = GetComponents<T>();
    out.insert(out.end(), own.begin(), own.end());
    for (int i = 0; i < transform()->childCount(); ++i) {
        auto sub = transform()->GetChild(i)->gameObject()->template GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponents() const { return owner->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}

} // namespace engine
