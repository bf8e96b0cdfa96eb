#pragma once
// The event system: once a frame (after input updates) it lays out the canvases, raycasts pointer 0 and
// every touch against the UI and delivers pointer events through the handler interfaces. The current
// instance is the one enabled last; without one, nothing is delivered.
//
// "Is the pointer over UI on layer N":
//   std::vector<RaycastResult> hits;
//   EventSystem::current()->RaycastAll(EventSystem::PointerAt(Input::mousePosition()), hits);
//   for (auto& h : hits) if (h.gameObject->layer() == N) ...
// or EventSystem::current()->IsPointerOverLayer(N).
#include "engine/ui/EventData.h"
#include "engine/ui/UiBehaviour.h"

#include <map>
#include <vector>

namespace engine {

class EventSystem : public UiBehaviour {
public:
    COMPONENT_TYPE(EventSystem)
    static constexpr int kMousePointerId = -1;

    // The current event system, or null.
    static EventSystem* current();
    static void SetCurrent(EventSystem* system);

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

    // Every UI element under the event's position, topmost first: higher canvas sortingOrder first, then
    // (for equal orders) the canvas made later; within a canvas later siblings before earlier ones and
    // children before their parents. Graphics count when enabled in an active object under an enabled
    // canvas, with raycastTarget on, not under a canvas group that lets raycasts through, and inside
    // every mask above them. Static: it needs no instance.
    static void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    // An event at a screen point, for RaycastAll.
    static PointerEventData PointerAt(const Vector2& screenPoint);

    // Whether pointer 0 (kMousePointerId) or the touch of that fingerId is over a UI element.
    bool IsPointerOverGameObject() const { return IsPointerOverGameObject(kMousePointerId); }
    bool IsPointerOverGameObject(int pointerId) const;
    // Whether a UI element of that layer is under the pointer (any of the hits, not only the topmost).
    bool IsPointerOverLayer(int layer, int pointerId = kMousePointerId) const;

    GameObject* currentSelectedGameObject() const { return selected.get(); }
    // Sends deselect to the old selection and select to the new one.
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting; }

    // The state kept for a pointer (null when it is not known this frame).
    const PointerEventData* GetPointerEventData(int pointerId) const;

    // The frame's work: canvases, then pointers. Installed as a frame hook by UiRuntime.
    static void ProcessFrame();
    void Process();

    void Visit(Archive& a) override;
    ~EventSystem() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        PointerEventData data;
        bool seen = false;
    };
    void ProcessPointer(PointerEventData& data, bool pressed, bool released, bool held);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ReleasePointer(PointerEventData& data);

    std::map<int, PointerState> pointers;
    Ref<GameObject> selected;
    bool selecting = false;
    bool touchDriven = false; // pointer 0 last came from a finger
};

} // namespace engine
