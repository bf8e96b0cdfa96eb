/*
 * Implements the interactive controls: a base that tints a graphic by state, and a button, toggle
 * and slider on top of it. Pointer and selection handlers set the `pressed`, `hovered` and
 * `selected` flags, and ApplyState turns them into one state and fades the target to its colour. A
 * toggle registers with its group while enabled, and the group switches the others off when one
 * comes on. A slider turns the pointer's position into a share of its range, stores the clamped
 * value and shows it through the anchors of its fill and handle.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/Archive.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(Selectable);
REGISTER_COMPONENT(Button);
REGISTER_COMPONENT(Toggle);
REGISTER_COMPONENT(ToggleGroup);
REGISTER_COMPONENT(Slider);

// ---- Selectable

void ColorBlock::Visit(Archive& a) {
    a("normalColor", normalColor);
    a("highlightedColor", highlightedColor);
    a("pressedColor", pressedColor);
    a("selectedColor", selectedColor);
    a("disabledColor", disabledColor);
    a("colorMultiplier", colorMultiplier);
    a("fadeDuration", fadeDuration);
}

void Selectable::SetInteractable(bool value) {
    if (isInteractable == value) return;
    isInteractable = value;
    // Otherwise the control could come back looking pressed when made interactable again.
    if (!value) pressed = false;
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    return isInteractable && CanvasGroup::AllowsInteraction(gameObject());
}

Image* Selectable::image() const {
    return dynamic_cast<Image*>(target.get());
}

// The order of the tests is the priority: a selected control under the pointer shows Selected, not
// Highlighted, and a press outranks both.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed) return SelectionState::Pressed;
    if (selected) return SelectionState::Selected;
    if (hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = target.get();
    if (!g || transition != Transition::ColorTint) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
    case SelectionState::Normal:
        c = colors.normalColor;
        break;
    case SelectionState::Highlighted:
        c = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        c = colors.pressedColor;
        break;
    case SelectionState::Selected:
        c = colors.selectedColor;
        break;
    case SelectionState::Disabled:
        c = colors.disabledColor;
        break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // While the event system is in the middle of changing the selection, a nested request is
    // dropped.
    if (es && !es->alreadySelecting()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (IsInteractable()) Select();
    // Set even when not interactable; currentSelectionState tests Disabled first, so the press
    // doesn't show.
    pressed = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pressed = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered = false;
    ApplyState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    selected = true;
    ApplyState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    selected = false;
    ApplyState(false);
}

void Selectable::Awake() {
    // A target that is already set wins over the graphic found on the object.
    if (!target) target = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UiBehaviour::OnEnable();
    // Instant, so the control doesn't fade in from whatever tint it had before.
    ApplyState(true);
}

void Selectable::OnDisable() {
    pressed = hovered = false;
    // Gives up the selection if this object holds it. `selected` is cleared afterwards in any
    // case, which also covers having no event system.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
    selected = false;
}

void Selectable::Visit(Archive& a) {
    a("interactable", isInteractable);
    a("transition", transition);
    a("colors", colors);
    a("targetGraphic", target);
}

// ---- Button

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle

void Toggle::SetGroup(ToggleGroup* g) {
    // Leaves the old group before the reference is replaced. An inactive toggle just keeps the new
    // reference and registers in OnEnable.
    if (ToggleGroup* old = toggleGroup.get()) old->UnregisterToggle(this);
    toggleGroup = g;
    if (g && IsActive()) {
        g->RegisterToggle(this);
        if (on) g->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    checkmark = g;
    ShowGraphic();
}

void Toggle::Set(bool value, bool notify) {
    if (on == value) return;
    ToggleGroup* g = toggleGroup.get();
    // In a group that must keep one on, the one that is on stays on.
    if (!value && g && IsActive() && !g->allowSwitchOff && g->AnyTogglesOn()) {
        // Refuses to switch off if this is the single one on. If two are on, as may happen after
        // allowSwitchOff is changed, one of them can still go off.
        auto others = g->ActiveToggles();
        if (others.size() == 1 && others[0] == this) return;
    }
    on = value;
    // `on` is already set and the group goes first, so the other toggles are off before this one's
    // listeners run.
    if (on && g && IsActive()) g->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = checkmark.get()) {
        Color t = g->tintColor();
        // Shows or hides the checkmark through alpha alone, leaving its colour and its object's
        // active state as they are.
        t.a = on ? 1.0f : 0.0f;
        g->SetTintColor(t);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!on);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = toggleGroup.get()) {
        g->RegisterToggle(this);
        // Visit writes `on` without telling the group, so the conflict is settled here, silently:
        // among several toggles that are on, the last one enabled stays on.
        if (on) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    // A disabled toggle keeps its `on` value but no longer counts in the group.
    if (ToggleGroup* g = toggleGroup.get()) g->UnregisterToggle(this);
}

void Toggle::Visit(Archive& a) {
    Selectable::Visit(a);
    a("isOn", on);
    a("toggleTransition", toggleTransition);
    a("graphic", checkmark);
    a("group", toggleGroup);
}

// ---- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    // Also drops references to toggles that are gone. The search below keeps a toggle from being
    // listed twice when SetGroup and OnEnable both register it.
    std::erase_if(toggles, [](const Ref<Toggle>& t) { return !t; });
    for (auto& t : toggles)
        if (t.get() == toggle) return;
    toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    // Works on a copy because listeners may enable or disable toggles, which changes the list
    // during the loop.
    auto copy = toggles;
    for (auto& t : copy) {
        Toggle* other = t.get();
        if (!other || other == toggle || !other->on) continue;
        // Written directly, since Set could refuse to switch off a toggle in a group that must
        // keep one on.
        other->on = false;
        other->ShowGraphic();
        if (sendCallback) other->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& t : toggles)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& t : toggles)
        if (t && t->isOn()) return t.get();
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool was = allowSwitchOff;
    // Lifted for the loop, or Set would refuse to switch off the last toggle that is on. The
    // previous setting is put back afterwards.
    allowSwitchOff = true;
    auto copy = toggles;
    for (auto& t : copy)
        if (t) t->Set(false, sendCallback);
    allowSwitchOff = was;
}

void ToggleGroup::Visit(Archive& a) {
    a("allowSwitchOff", allowSwitchOff);
}

// ---- Slider

float Slider::ClampValue(float v) const {
    // The ends may be given in reverse: with minimum 10 and maximum 0, a value of 12 becomes 10.
    float lo = std::min(minimum, maximum), hi = std::max(minimum, maximum);
    float c = Mathf::Clamp(v, lo, hi);
    if (whole) c = Mathf::Round(c);
    return c;
}

void Slider::Set(float v, bool notify) {
    float c = ClampValue(v);
    // The value is the same but the range may not be: with 5 in 0..10, moving the minimum to -10
    // shifts the share from 0.5 to 0.75. So the visuals are refreshed, without an event.
    if (c == current) {
        UpdateVisuals();
        return;
    }
    current = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(current);
}

void Slider::SetMinValue(float v) {
    minimum = v;
    Set(current, true);
}
void Slider::SetMaxValue(float v) {
    maximum = v;
    Set(current, true);
}
void Slider::SetWholeNumbers(bool v) {
    whole = v;
    Set(current, true);
}
void Slider::SetDirection(Direction d) {
    dir = d;
    UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* r) {
    fill = r;
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handle = r;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range has no share to compute, so it counts as the low end.
    if (Mathf::Approximately(minimum, maximum)) return 0;
    return Mathf::InverseLerp(minimum, maximum, current);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(minimum, maximum, v));
}

// Expresses the value as anchors, so fill and handle follow their parents' size. At a share of
// 0.25 the fill spans 0..0.25, or 0.75..1 when reversed; the handle has both anchors at one point
// on the axis. Across the axis both span the whole parent.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* f = fill.get()) {
        Vector2 lo = Vector2::zero, hi = Vector2::one;
        if (reversed())
            lo[a] = 1 - n;
        else
            hi[a] = n;
        f->SetAnchorMin(lo);
        f->SetAnchorMax(hi);
    }
    if (RectTransform* h = handle.get()) {
        Vector2 lo = Vector2::zero, hi = Vector2::one;
        lo[a] = hi[a] = reversed() ? 1 - n : n;
        h->SetAnchorMin(lo);
        h->SetAnchorMax(hi);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The area the handle (or else the fill) slides in.
    RectTransform* area = nullptr;
    // The parent is used because anchors are shares of the parent's rect, so the pointer's share
    // of it matches where UpdateVisuals puts the handle.
    if (RectTransform* h = handle.get()) area = dynamic_cast<RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fill.get()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) area = rectTransform();
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocal(eventData.position, local)) return;
    Rect r = area->rect();
    float length = r.size()[axis()];
    if (length <= 0) return;
    // With the area from -100 and 200 long, a local 50 gives 0.75, or 0.25 when reversed. A
    // pointer past either end holds that end.
    float t = Mathf::Clamp01((local[axis()] - r.min()[axis()]) / length);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
    Selectable::OnPointerDown(eventData);
    // The value jumps to the pointer on the press itself, before any drag.
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsActive() || !IsInteractable() || eventData.button != PointerEventData::InputButton::Left) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets the slider follow the pointer from the smallest movement instead of waiting for a drag
    // distance.
    eventData.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Visit stores the value as read, so it is brought into range here, without an event.
    current = ClampValue(current);
    UpdateVisuals();
}

void Slider::Visit(Archive& a) {
    Selectable::Visit(a);
    a("fillRect", fill);
    a("handleRect", handle);
    a("direction", dir);
    a("minValue", minimum);
    a("maxValue", maximum);
    a("wholeNumbers", whole);
    a("value", current);
}

} // namespace engine
