#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject* GameObject::Create(std::string name) {
    return Engine::Get().CreateObject(std::move(name), SceneManager::GetActiveScene());
}

GameObject* GameObject::Find(const std::string& name) {
    for (auto& go : Engine::Get().Objects())
        if (!go->IsDestroying() && go->name() == name && go->activeInHierarchy()) return go.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& go : Engine::Get().Objects())
        if (!go->IsDestroying() && go->objectTag == tag && go->activeInHierarchy()) out.push_back(go.get());
    return out;
}

GameObject::~GameObject() {
    // Components go first, the transform last, so none outlives the object it points to.
    while (components.size() > 1) components.pop_back();
    components.clear();
}

void GameObject::SetName(std::string n) {
    objectName = std::move(n);
    for (auto& c : components) c->objectName = objectName;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transformComponent; t; t = t->parent())
        if (!t->gameObject()->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    bool was = activeInHierarchy();
    active = value;
    Engine::Get().HierarchyActivityChanged(this, was);
}

Scene* GameObject::scene() const {
    Transform* r = transformComponent ? transformComponent->root() : nullptr;
    return r ? r->gameObject()->ownScene : ownScene;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->owner = this;
    c->objectName = objectName;
    Component* raw = c.get();
    components.push_back(std::move(c));
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transformComponent) transformComponent = t;
    Engine::Get().Attached(raw);
}

} // namespace engine

namespace engine {
Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }
const std::string& Component::tag() const { return owner->tag(); }
bool Component::CompareTag(const std::string& t) const { return owner && owner->CompareTag(t); }
} // namespace engine
