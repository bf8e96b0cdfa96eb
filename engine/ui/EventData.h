#pragma once
// What the event system hands to handlers: raycast hits and a pointer's state.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class EventSystem;

// One UI element under a screen point.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Canvas> module; // the canvas raycast through (its root canvas, or a nested one with its own sorting)
    int depth = 0;      // draw order among the hits of one canvas: higher is drawn later, on top
    int sortingOrder = 0; // of the canvas that sorts the element
    int sortingLayer = 0;
    int index = 0;      // place in the answer, 0 topmost
    float distance = 0; // overlay canvases: always 0
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* system = nullptr) : eventSystem(system) {}
    virtual ~BaseEventData() = default;
    void Use() { used = true; }
    bool isUsed() const { return used; }
    void Reset() { used = false; }
    EventSystem* currentInputModule() const { return eventSystem; }
    GameObject* selectedObject() const;

    EventSystem* eventSystem = nullptr;

protected:
    bool used = false;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    using BaseEventData::BaseEventData;

    int pointerId = -1; // -1: pointer 0 (the mouse or the first finger); else a touch's fingerId
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;    // what took the press (or would take the click)
    Ref<GameObject> rawPointerPress; // what was under the pointer at the press
    Ref<GameObject> lastPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerClick;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }
};

} // namespace engine
