/*
 * Keeps the list of enabled canvases, fits root canvases to the screen and answers the scale,
 * alpha and interaction questions that depend on a canvas or group's place in the tree.
 * ForceUpdateCanvases drives the layout: it fits each active root, refreshes its rects, then runs
 * the layout pass. The fit takes its scale from a CanvasScaler on the same object if one is
 * enabled, else from the canvas's own value. Group queries walk from an object up through its
 * parents and read live state, so nothing has to be invalidated when a group changes.
 */
#include "engine/ui/Canvas.h"

#include "engine/content/Archive.h"
#include "engine/core/StaticReset.h"
#include "engine/input/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

REGISTER_COMPONENT(Canvas);
REGISTER_COMPONENT(CanvasScaler);
REGISTER_COMPONENT(CanvasGroup);
REGISTER_COMPONENT(GraphicRaycaster);
REGISTER_COMPONENT(Mask);
REGISTER_COMPONENT(RectMask2D);

namespace {
std::vector<Canvas*>& Listed() {
    static auto* list = new std::vector<Canvas*>; // never destroyed: canvases may outlive static state
    return *list;
}
StaticReset resetCanvases([] { Listed().clear(); });

bool Enabled(const Behaviour* b) {
    return b && b->enabled();
}
} // namespace

// ---- Canvas

bool Canvas::isRootCanvas() const {
    // The walk starts at the parent and skips disabled canvases, so disabling an outer canvas
    // turns the nearest enabled ones below it into roots.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

// Nested canvases that neither override sorting nor are roots are passed over. With root A, plain
// B inside it and plain C inside B, C sorts by A; if B overrides, C sorts by B.
const Canvas* Canvas::SortingCanvas() const {
    if (overrideSorting) return this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled())
            if (c->overrideSorting || c->isRootCanvas()) return c;
    return this;
}

float Canvas::scaleFactor() const {
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled())
        return scaler->ComputeScale(static_cast<float>(Screen::width), static_cast<float>(Screen::height),
                                    Screen::dpi);
    return ownScale;
}

void Canvas::Visit(Archive& a) {
    a("renderMode", renderMode);
    a("sortingOrder", sortingOrder);
    a("sortingLayerID", sortingLayerID);
    a("overrideSorting", overrideSorting);
    a("pixelPerfect", pixelPerfect);
    a("planeDistance", planeDistance);
    a("referencePixelsPerUnit", referencePixelsPerUnit);
    a("worldCamera", worldCamera);
}

void Canvas::OnEnable() {
    // The flag keeps a canvas from being listed twice, and lets both OnDisable and the destructor
    // remove it.
    if (!listed) {
        Listed().push_back(this);
        listed = true;
    }
    if (isRootCanvas()) FitScreen();
    if (RectTransform* rt = rectTransform()) {
        rt->RefreshChain();
        rt->RefreshTree();
    }
}

void Canvas::OnDisable() {
    if (listed) std::erase(Listed(), this);
    listed = false;
}

Canvas::~Canvas() {
    if (listed) std::erase(Listed(), this);
}

// This is the live list, not a copy: enabling or disabling a canvas while iterating over it
// invalidates the iterators.
const std::vector<Canvas*>& Canvas::AllCanvases() {
    return Listed();
}

void Canvas::FitScreen() {
    RectTransform* rt = rectTransform();
    if (!rt || renderMode == RenderMode::WorldSpace) return; // a world-space canvas keeps its own rect
    float scale = scaleFactor();
    // Written as a negated test so that NaN is caught along with zero and negative scales; the
    // division by scale below relies on it.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    Vector2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
    // Only what differs is set, so an unchanged canvas keeps every cached hit rect below it.
    Transform* parent = rt->parent();
    // Dividing by the parent's world scale makes the canvas's world scale come out as `scale`: 2
    // under a parent scaled by 4 gives a local 0.5. A zero axis counts as 1 to avoid dividing by
    // zero.
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one;
    Vector3 localScale(scale / (parentScale.x != 0 ? parentScale.x : 1),
                       scale / (parentScale.y != 0 ? parentScale.y : 1),
                       scale / (parentScale.z != 0 ? parentScale.z : 1));
    if (!(rt->localScale() == localScale)) rt->SetLocalScale(localScale);
    if (!(rt->rotation() == Quaternion::identity)) rt->SetRotation(Quaternion::identity);
    // With both anchors at the same point the parent's rect adds nothing to the size, so sizeDelta
    // is the whole size: 1920x1080 at scale 2 gives 960x540.
    if (!(rt->anchorMin() == Vector2::zero)) rt->SetAnchorMin(Vector2::zero);
    if (!(rt->anchorMax() == Vector2::zero)) rt->SetAnchorMax(Vector2::zero);
    if (!(rt->pivot() == Vector2(0.5f, 0.5f))) rt->SetPivot(Vector2(0.5f, 0.5f));
    Vector2 size = screen / scale;
    if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
    Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0);
    if (!parent) {
        if (!(rt->anchoredPosition() == Vector2(centre))) rt->SetAnchoredPosition(Vector2(centre));
    } else if ((rt->position() - centre).sqrMagnitude() > 1e-6f) {
        rt->SetPosition(centre);
    }
}

void Canvas::ForceUpdateCanvases() {
    auto canvases = Listed(); // a copy: refreshing may enable or disable nothing, but be safe
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        c->FitScreen();
        if (RectTransform* rt = c->rectTransform()) rt->RefreshTree();
    }
    // Runs after the loop so that layout sees every root at its new size.
    ui_detail::RunLayout();
}

// ---- CanvasScaler

float CanvasScaler::ComputeScale(float w, float h, float dpi) const {
    switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
        return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
        // A reference side of zero would divide by zero below.
        if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
        float sx = w / referenceResolution.x;
        float sy = h / referenceResolution.y;
        switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and
            // 0.5 at match 0.5 give 2^0 = 1, where a plain average would give 1.25.
            float logW = std::log2(sx);
            float logH = std::log2(sy);
            return std::pow(2.0f, Mathf::LerpUnclamped(logW, logH, Mathf::Clamp01(matchWidthOrHeight)));
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the canvas at least as large as the reference on both axes.
            // For 800x600 on a 1600x600 screen the scale is 1 and the canvas 1600x600; Shrink
            // takes 2 and gets 800x300.
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        }
        return 1;
    }
    case ScaleMode::ConstantPhysicalSize: {
        // A dpi of zero or less counts as unknown and takes the fallback; 192 dpi against a
        // default of 96 scales by 2.
        float d = dpi > 0 ? dpi : fallbackScreenDPI;
        return defaultSpriteDPI > 0 ? d / defaultSpriteDPI : 1;
    }
    }
    return 1;
}

void CanvasScaler::Visit(Archive& a) {
    a("uiScaleMode", uiScaleMode);
    a("scaleFactor", scaleFactor);
    a("referenceResolution", referenceResolution);
    a("screenMatchMode", screenMatchMode);
    a("matchWidthOrHeight", matchWidthOrHeight);
    a("referencePixelsPerUnit", referencePixelsPerUnit);
    a("defaultSpriteDPI", defaultSpriteDPI);
    a("fallbackScreenDPI", fallbackScreenDPI);
}

// ---- CanvasGroup

void CanvasGroup::Visit(Archive& a) {
    a("alpha", groupAlpha);
    a("interactable", interactable);
    a("blocksRaycasts", blocksRaycasts);
    a("ignoreParentGroups", ignoreParentGroups);
    // Reading writes the field directly, past the clamp in SetAlpha, so the 0..1 range is restored
    // here.
    if (a.IsReading()) groupAlpha = Mathf::Clamp01(groupAlpha);
}

namespace {
// Calls `f` on enabled groups from `go` upwards. A false from `f` ends the walk at once, while
// ignoreParentGroups ends it only after the other groups on the same object have been called. A
// disabled group is skipped entirely, its ignoreParentGroups included.
template <class F> void ForGroupsUp(const GameObject* go, F f) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!Enabled(g)) continue;
            if (!f(*g)) return;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) return;
    }
}
} // namespace

// Two nested groups at 0.5 give 0.25; a null object or one without groups gives 1.
float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    ForGroupsUp(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    // The assignment is also the return value, so the first group that refuses stops the walk and
    // leaves `ok` false.
    ForGroupsUp(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    ForGroupsUp(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

// ---- raycaster and masks

void GraphicRaycaster::Visit(Archive& a) {
    a("ignoreReversedGraphics", ignoreReversedGraphics);
}
void Mask::Visit(Archive& a) {
    a("showMaskGraphic", showMaskGraphic);
}
void RectMask2D::Visit(Archive& a) {
    a("padding", padding);
}

} // namespace engine
