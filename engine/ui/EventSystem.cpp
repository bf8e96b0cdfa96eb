/*
 * Turns the frame's mouse and touch input into events on UI objects. ProcessFrame runs Process on
 * the current system, which refreshes one PointerState per pointer; the pointers map carries
 * press, drag and hover from frame to frame. ProcessPointer raycasts, then handles hover, press,
 * drag and release in that order, each step reading what the earlier ones left in the
 * PointerEventData. RaycastAll, also used by the layer query, filters the enabled graphics through
 * Qualifies and sorts those that pass.
 */
#include "engine/ui/EventSystem.h"

#include "engine/content/Archive.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

#include <algorithm>

namespace engine {

REGISTER_COMPONENT(EventSystem);

namespace {
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}
StaticReset resetSystems([] { Systems().clear(); });

// One graphic that passed the tests, with its sort keys. sorting gives the canvas order; root, the
// outermost enabled canvas, tells whether two paths can be compared at all.
struct Candidate {
    Graphic* graphic;
    const Canvas* sorting;
    const Canvas* root;
    std::vector<int> path; // sibling indices from the root canvas down
};

// Walks up from the graphic once: finds its canvases and checks groups, masks and the raycaster.
bool Qualifies(Graphic* g, const Vector2& point, Candidate& out) {
    const Canvas* nearest = nullptr;
    const Canvas* root = nullptr;
    bool groupsDone = false;
    out.path.clear();
    for (Transform* t = g->transform(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        // The walk goes on past the root canvas to the top object, which adds no index. Graphics
        // under one root share those extra leading indices, so the order is not affected.
        if (t->parent()) out.path.push_back(t->GetSiblingIndex());
        bool ignoreParents = false;
        for (const auto& c : go->AllComponents()) {
            Component* comp = c.get();
            if (auto* canvas = dynamic_cast<Canvas*>(comp)) {
                if (!canvas->enabled()) continue;
                if (!nearest) nearest = canvas;
                root = canvas;
            } else if (auto* group = dynamic_cast<CanvasGroup*>(comp)) {
                if (groupsDone || !group->enabled()) continue;
                if (!group->blocksRaycasts) return false;
                if (group->ignoreParentGroups) ignoreParents = true;
            } else if (auto* mask = dynamic_cast<Mask*>(comp)) {
                if (!mask->enabled() || t == g->transform()) continue;
                auto* rt = dynamic_cast<RectTransform*>(t);
                if (rt && !rt->ContainsScreenPoint(point)) return false;
            } else if (auto* clip = dynamic_cast<RectMask2D*>(comp)) {
                if (!clip->enabled()) continue;
                auto* rt = dynamic_cast<RectTransform*>(t);
                if (rt && !rt->ContainsScreenPoint(point)) return false;
            }
        }
        // Applied after all components of the object, so a second group on the same object still
        // counts. From the next parent up, groups are skipped but masks and canvases are still
        // checked.
        if (ignoreParents) groupsDone = true;
    }
    if (!nearest || !root) return false;
    // A canvas whose raycaster is switched off is not raycast.
    for (const Canvas* c = nearest;;) {
        auto* r = c->GetComponent<GraphicRaycaster>();
        // A canvas without a raycaster passes; a disabled raycaster on the nearest canvas, the
        // root or an enabled canvas between them rejects the graphic.
        if (r && !r->enabled()) return false;
        if (c == root) break;
        Transform* up = c->transform()->parent();
        const Canvas* next = nullptr;
        for (; up && !next; up = up->parent())
            if (auto* cc = up->gameObject()->GetComponent<Canvas>(); cc && cc->enabled()) next = cc;
        if (!next) break;
        c = next;
    }
    std::reverse(out.path.begin(), out.path.end());
    out.graphic = g;
    out.sorting = nearest->SortingCanvas();
    out.root = root;
    return true;
}

} // namespace

GameObject* BaseEventData::selectedObject() const {
    return eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
}

bool ExecuteEvents::Receives(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return b ? b->isActiveAndEnabled() : (c && c->gameObject() && c->gameObject()->activeInHierarchy());
}

// ---- instance

EventSystem* EventSystem::current() {
    // Destroyed systems leave empty references. Only those at the back are dropped here; the
    // others wait for the sweep in SetCurrent or OnDisable.
    auto& list = Systems();
    while (!list.empty() && !list.back())
        list.pop_back();
    return list.empty() ? nullptr : list.back().get();
}

void EventSystem::SetCurrent(EventSystem* system) {
    auto& list = Systems();
    // Removing before appending keeps a system in the list once and moves it to the back. With
    // null, this only sweeps out empty references.
    std::erase_if(list, [system](const Ref<EventSystem>& r) { return !r || r.get() == system; });
    if (system) list.emplace_back(system);
}

void EventSystem::OnEnable() {
    SetCurrent(this);
}

void EventSystem::OnDisable() {
    std::erase_if(Systems(), [this](const Ref<EventSystem>& r) { return !r || r.get() == this; });
    // Objects in the middle of a press, drag or hover get their closing events here, since
    // ProcessFrame skips a disabled system.
    for (auto& [id, p] : pointers)
        ReleasePointer(p.data);
    pointers.clear();
}

EventSystem::~EventSystem() = default;

void EventSystem::Visit(Archive& a) {
    a("pixelDragThreshold", pixelDragThreshold);
    a("sendNavigationEvents", sendNavigationEvents);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // A handler that changes the selection from inside OnDeselect or OnSelect is ignored, which
    // stops the two callbacks from recursing.
    if (selecting) return;
    if (selected.get() == go) return;
    selecting = true;
    BaseEventData data(this);
    if (GameObject* old = selected.get())
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Stored between the two calls: during OnDeselect currentSelectedGameObject() still answers
    // the old object, during OnSelect the new one.
    selected = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
    selecting = false;
}

// ---- raycast

PointerEventData EventSystem::PointerAt(const Vector2& screenPoint) {
    PointerEventData data(current());
    data.position = screenPoint;
    return data;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    const Vector2 point = eventData.position;
    std::vector<Candidate> hits;
    Candidate scratch;
    for (Graphic* g : Graphic::EnabledGraphics()) {
        if (!g->raycastTarget) continue;
        RectTransform* rt = g->CachedRect();
        if (!rt || !rt->ContainsScreenPoint(point)) continue;
        if (g->IsDestroying()) continue;
        if (Qualifies(g, point, scratch)) hits.push_back(scratch);
    }
    // Topmost first: canvas order, then the canvas made later, then hierarchy (later siblings and
    // children are drawn over).
    std::sort(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.sorting->sortingOrder != b.sorting->sortingOrder)
            return a.sorting->sortingOrder > b.sorting->sortingOrder;
        // Paths from different roots count siblings in unrelated hierarchies, so the roots must be
        // settled before paths are compared.
        if (a.root != b.root) return a.root->GetInstanceID() > b.root->GetInstanceID();
        // Vectors compare element by element and a prefix is smaller: a child at {1,0} sorts ahead
        // of its parent at {1}, and a sibling at {2} ahead of both.
        return b.path < a.path;
    });
    results.reserve(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const Candidate& c = hits[i];
        RaycastResult r;
        r.gameObject = c.graphic->gameObject();
        r.module = const_cast<Canvas*>(c.sorting);
        r.sortingOrder = c.sorting->sortingOrder;
        r.sortingLayer = c.sorting->sortingLayerID;
        r.index = static_cast<int>(i);
        r.screenPosition = point;
        r.worldPosition = Vector3(point.x, point.y, c.graphic->transform()->position().z);
        results.push_back(r);
    }
    // Depth: draw order among the hits of one canvas (0 drawn first).
    for (std::size_t i = 0; i < results.size(); ++i) {
        // results[i] and hits[i] are the same hit, topmost first, so later entries of its canvas
        // lie below it. Hits on canvases A, A, B, A get depths 2, 1, 0, 0.
        int below = 0;
        for (std::size_t j = i + 1; j < results.size(); ++j)
            if (hits[j].sorting == hits[i].sorting) ++below;
        results[i].depth = below;
    }
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.seen && it->second.data.pointerCurrentRaycast.isValid();
}

bool EventSystem::IsPointerOverLayer(int layer, int pointerId) const {
    auto it = pointers.find(pointerId);
    if (it == pointers.end() || !it->second.seen) return false;
    std::vector<RaycastResult> hits;
    // Casts again at the stored position, so objects shown or hidden since the last Process count
    // as they are now.
    RaycastAll(it->second.data, hits);
    for (const RaycastResult& h : hits)
        if (h.gameObject && h.gameObject->layer() == layer) return true;
    return false;
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    auto it = pointers.find(pointerId);
    // Points into the map, so it holds until the entry is erased: for a touch, in the first
    // Process without that finger.
    return it == pointers.end() || !it->second.seen ? nullptr : &it->second.data;
}

// ---- frame

void EventSystem::ProcessFrame() {
    Canvas::ForceUpdateCanvases();
    if (EventSystem* es = current(); es && es->isActiveAndEnabled()) es->Process();
}

void EventSystem::Process() {
    for (auto& [id, p] : pointers)
        p.seen = false;

    // Pointer 0: the mouse or the first finger. It delivers the events.
    {
        // Stored under kMousePointerId, which is -1 and not 0. Process marks it seen each time, so
        // its press and drag state lasts across frames.
        PointerState& p = pointers[kMousePointerId];
        p.seen = true;
        PointerEventData& d = p.data;
        d.eventSystem = this;
        d.pointerId = kMousePointerId;
        Vector2 pos(Input::mousePosition());
        d.delta = pos - d.position;
        d.position = pos;
        d.scrollDelta = Input::mouseScrollDelta();
        // A finger hovers nothing once lifted; a mouse hovers wherever it is.
        if (Input::touchCount() > 0)
            touchDriven = true;
        else if (!(Input::mousePositionDelta() == Vector3::zero) || Input::GetMouseButton(0))
            touchDriven = false;
        ProcessPointer(d, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0));
    }
    // Touches: tracked for IsPointerOverGameObject(fingerId); pointer 0 already delivered their events.
    for (const Touch& t : Input::touches()) {
        PointerState& p = pointers[t.fingerId];
        p.seen = true;
        p.data.eventSystem = this;
        p.data.pointerId = t.fingerId;
        p.data.delta = t.deltaPosition;
        p.data.position = t.position;
        std::vector<RaycastResult> hits;
        RaycastAll(p.data, hits);
        p.data.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    }
    for (auto it = pointers.begin(); it != pointers.end();)
        it = it->second.seen ? std::next(it) : pointers.erase(it);
}

void EventSystem::ProcessPointer(PointerEventData& d, bool pressed, bool released, bool held) {
    std::vector<RaycastResult> hits;
    RaycastAll(d, hits);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    // touchDriven keeps its value in frames with neither a touch nor mouse activity, so after a
    // finger lifts nothing is hovered until the mouse moves or is pressed. The release frame still
    // counts as hovering, so a finger's exit comes after the up and click handlers.
    bool hovering = held || released || !touchDriven;

    HandleEnterExit(d, hovering ? over : nullptr);
    if (pressed) ProcessPress(d);
    // In the press frame pressPosition has just been set to position, so the distance is 0 and no
    // drag starts unless the threshold is 0 or a handler turned useDragThreshold off.
    if (held || released) ProcessDrag(d);
    if (released) ProcessRelease(d);
    if (released && touchDriven) HandleEnterExit(d, nullptr);
    if (d.IsScrolling() && over) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

void EventSystem::ProcessPress(PointerEventData& d) {
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    d.eligibleForClick = true;
    d.delta = Vector2::zero;
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.Reset();

    GameObject* target = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no down handler the click handler becomes the press target, so an object that only
    // handles clicks can still match in ProcessRelease.
    if (!target) target = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Pressing where nothing selectable is clears the selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (!selectable) SetSelectedGameObject(nullptr);

    d.pointerPress = target;
    d.rawPointerPress = over;
    d.pointerClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    d.clickTime = 0;
    // The nearest object with a drag handler is chosen once per press; the begin and end events go
    // to that object alone and do not climb to its parents.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths are compared. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
        // 100, which is enough to start the drag.
        bool far = (d.pressPosition - d.position).sqrMagnitude() >= threshold * threshold;
        if (d.useDragThreshold && !far) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (!d.dragging || !d.IsPointerMoving()) return;
    // Once dragging, the press is over: no click follows.
    if (GameObject* press = d.pointerPress.get(); press && press != d.pointerDrag.get()) {
        // Reached when the press target is not the dragged object, such as a button inside a
        // scrolling list. If one object is both, its press stays and a click can still follow on
        // release.
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (GameObject* dr = d.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(dr, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessRelease(PointerEventData& d) {
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (GameObject* press = d.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    GameObject* press = d.pointerPress.get();
    // The click handler under the release must be the pressed object. Pressing one child of a
    // button and releasing over another still clicks, since both lead up to the button.
    if (press && press == clickHandler && d.eligibleForClick) {
        ++d.clickCount;
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    } else if (over && d.dragging) {
        // Sent only when no click was, and before OnEndDrag, while pointerDrag still names the
        // dragged object.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(d); });
    }
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerClick = nullptr;
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* old = d.pointerEnter.get();
    if (old == newEnter) return;
    // The deepest object both chains share gets neither event.
    GameObject* common = nullptr;
    // Moving from C in A/B/C to D in A/D makes A the common object: C and B get exit, D gets
    // enter, and A stays entered. With either end null, the whole chain of the other is notified.
    if (old && newEnter)
        for (Transform* t = old->transform(); t && !common; t = t->parent())
            if (newEnter->transform()->IsChildOf(t)) common = t->gameObject();
    for (Transform* t = old ? old->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == common) break;
        ExecuteEvents::Execute<IPointerExitHandler>(t->gameObject(),
                                                    [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    }
    // Switched between the two loops: exit handlers find the object being left in pointerEnter,
    // enter handlers the new one.
    d.pointerEnter = newEnter;
    for (Transform* t = newEnter ? newEnter->transform() : nullptr; t; t = t->parent()) {
        if (t->gameObject() == common) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(t->gameObject(),
                                                     [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    }
}

void EventSystem::ReleasePointer(PointerEventData& d) {
    // Ends the gesture without a click or a drop: up, then end of drag, then exit for the whole
    // hovered chain.
    if (GameObject* press = d.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    HandleEnterExit(d, nullptr);
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
}

} // namespace engine
