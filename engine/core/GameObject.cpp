/*
 * Finds engine objects by name or tag and keeps an object's components, transform and active flag
 * in step. Both AddComponent forms go through Attach, which sets the owner and name, then either
 * stores the component and reports it to the engine or lets ReplaceTransform put a derived
 * transform in the plain one's slot. Hierarchy activity and scene are worked out on request by
 * walking up the transforms.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

GameObject* GameObject::Create(std::string name) {
    return Engine::Get().CreateObject(std::move(name), SceneManager::GetActiveScene());
}

// Skips objects that are being destroyed as well as inactive ones, and returns null when nothing
// matches.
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
    // Each component holds its own copy of the name, so a rename has to reach all of them.
    for (auto& c : components) c->objectName = objectName;
}

bool GameObject::activeInHierarchy() const {
    // One inactive ancestor makes the whole branch below it inactive, whatever the lower flags
    // say.
    for (const Transform* t = transformComponent; t; t = t->parent())
        if (!t->gameObject()->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    // Must be read before the flag changes, because activeInHierarchy counts this object's own
    // flag; the engine is handed the old state.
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
    // The swap below needs the current transform to be exactly a Transform. Once a derived one is
    // in place, a further transform is stored like an ordinary component and transformComponent
    // stays as it is.
    auto* t = dynamic_cast<Transform*>(raw);
    // A derived transform (a UI rect) takes the place of the plain one.
    if (t && transformComponent && typeid(*transformComponent) == typeid(Transform) &&
        typeid(*t) != typeid(Transform)) {
        ReplaceTransform(std::move(c));
        return;
    }
    components.push_back(std::move(c));
    if (t && !transformComponent) transformComponent = t;
    Engine::Get().Attached(raw);
}

void GameObject::ReplaceTransform(std::unique_ptr<Component> c) {
    auto* next = static_cast<Transform*>(c.get());
    Transform* old = transformComponent;
    next->localPos = old->localPos;
    next->localRot = old->localRot;
    next->localScl = old->localScl;
    next->parentTransform = old->parentTransform;
    next->children = std::move(old->children);
    old->children.clear();
    // Children and parent still point at the old transform, so both links must move before it is
    // destroyed below. Replacing in place keeps the sibling index.
    for (Transform* child : next->children) child->parentTransform = next;
    if (Transform* p = next->parentTransform) std::replace(p->children.begin(), p->children.end(), old, next);
    next->changeStamp = old->changeStamp;
    next->MarkChanged();
    transformComponent = next;
    for (auto& slot : components)
        if (slot.get() == old) {
            slot = std::move(c); // the plain transform goes; weak references to it read null
            break;
        }
    next->TookOverPose();
}

} // namespace engine

namespace engine {
Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }
const std::string& Component::tag() const { return owner->tag(); }
bool Component::CompareTag(const std::string& t) const { return owner && owner->CompareTag(t); }
} // namespace engine
