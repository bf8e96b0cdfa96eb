#pragma once
// A component: a piece of an engine object with its editor fields.
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class Archive;
class Behaviour;
class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Lists the component's editor fields once; the same visitor reads, writes and remaps them.
    virtual void Visit(Archive&) {}

    // The registered type name used by content documents (empty for unregistered types).
    virtual const char* TypeName() const { return ""; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner = nullptr;
    Behaviour* behaviour = nullptr; // this, when it is a behaviour (set on attach; spares the frame a cast)
};

} // namespace engine
