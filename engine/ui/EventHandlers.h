#pragma once
// Handler interfaces a component implements to receive pointer events, and their delivery: an event goes
// to the nearest object, from the target up through its parents, with an active and enabled component
// implementing the handler.
#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"

namespace engine {

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};

namespace ExecuteEvents {

// Whether `c` takes events now: a behaviour must be active and enabled.
bool Receives(const Component* c);

template <class Handler> bool CanHandle(const GameObject* go) {
    if (!go) return false;
    for (const auto& c : go->AllComponents())
        if (dynamic_cast<Handler*>(c.get()) && Receives(c.get())) return true;
    return false;
}

// Calls `fn(handler)` on every receiving component of `go` implementing Handler; false when none.
template <class Handler, class F> bool Execute(GameObject* go, F fn) {
    if (!go) return false;
    Ref<GameObject> alive(go);
    // Collected first: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->AllComponents())
        if (dynamic_cast<Handler*>(c.get()) && Receives(c.get())) targets.emplace_back(c.get());
    for (auto& t : targets) {
        if (!alive) break;
        if (Component* c = t.get(); c && Receives(c)) fn(*dynamic_cast<Handler*>(c));
    }
    return !targets.empty();
}

// The object, from `go` up, that would take the event.
template <class Handler> GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Delivers to the handler found from `go` up; answers the object that took it, or null.
template <class Handler, class F> GameObject* ExecuteHierarchy(GameObject* go, F fn) {
    GameObject* target = GetEventHandler<Handler>(go);
    if (target) Execute<Handler>(target, fn);
    return target;
}

} // namespace ExecuteEvents

} // namespace engine
